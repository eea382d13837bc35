// Cost of a bound method call by name through a cached lookup, and of a Value copy.
#include <benchmark/benchmark.h>

#include "platform/reflect/Bind.h"

using namespace gs;

namespace {

class BenchTarget : public Object {
public:
    GS_HOST_OBJECT(BenchTarget)
    int32_t total = 0;
    int32_t Add(int32_t n) { return total += n; }
    float Mix(float a, int32_t b) { return a * static_cast<float>(b); }
};

const HostType* Bound() {
    static const HostType* t = bind<BenchTarget>("Bench.Target")
                                   .ctor<>()
                                   .method("Add", &BenchTarget::Add)
                                   .method("Mix", &BenchTarget::Mix)
                                   .type();
    return t;
}

// The per-call-site cache of the script engine: the method found once by name and types.
void BM_CachedMethodCall(benchmark::State& state) {
    const HostType* t = Bound();
    Value obj = t->CreateInstance({});
    const MethodInfo* m = t->GetMethod(String("Add"), {CoreTypes().Int32});
    Value args[1] = {Value(int32_t(1))};
    for (auto _ : state) {
        Value r = m->Invoke(obj, std::span<const Value>(args, 1));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CachedMethodCall);

// Two arguments, one widened at the call (Int16 -> Int32).
void BM_CachedMethodCallWidening(benchmark::State& state) {
    const HostType* t = Bound();
    Value obj = t->CreateInstance({});
    const MethodInfo* m = t->GetMethod(String("Mix"), {CoreTypes().Single, CoreTypes().Int32});
    Value args[2] = {Value(1.5f), Value(int16_t(3))};
    for (auto _ : state) {
        Value r = m->Invoke(obj, std::span<const Value>(args, 2));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CachedMethodCallWidening);

// The uncached road: lookup by name and argument types with the binder, then the call.
void BM_LookupAndCall(benchmark::State& state) {
    const HostType* t = Bound();
    Value obj = t->CreateInstance({});
    String name("Add");
    Value args[1] = {Value(int32_t(1))};
    for (auto _ : state) {
        const MethodInfo* m = t->GetMethod(name, {args[0].Type()});
        Value r = m->Invoke(obj, std::span<const Value>(args, 1));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LookupAndCall);

void BM_ValueCopyInt(benchmark::State& state) {
    Value src(int32_t(42));
    for (auto _ : state) {
        Value copy(src);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_ValueCopyInt);

void BM_ValueCopyString(benchmark::State& state) {
    Value src(String("some text"));
    for (auto _ : state) {
        Value copy(src);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_ValueCopyString);

void BM_ValueCopyObject(benchmark::State& state) {
    Value src = Bound()->CreateInstance({});
    for (auto _ : state) {
        Value copy(src);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_ValueCopyObject);

}  // namespace
