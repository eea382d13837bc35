// Cost of a bound method call by name through a cached lookup, and of a Value copy.
#include <benchmark/benchmark.h>

#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"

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

namespace {

// A params call against the plain call of the same arity: the difference is the array the
// invoke builds for the expanded form.
const HostType* ParamsBound() {
    static const HostType* t = [] {
        auto b = bind_static("Bench.Params");
        b.static_method("Sum3", [](int32_t a, int32_t b2, int32_t c) { return a + b2 + c; });
        ParameterInfo p;
        p.name = String("values");
        p.type = CoreTypes().Int32->MakeArrayType(1);
        p.isParams = true;
        b.mutable_type()->AddMethod(String("SumN"), true, CoreTypes().Int32, {p}, [](const Value&, const Value* a) {
            int32_t s = 0;
            if (auto* arr = a[0].As<ArrayObject>())
                for (int32_t i = 0; i < arr->Length(); ++i) s += arr->Get(i).AsInt32();
            return Value(s);
        });
        return b.type();
    }();
    return t;
}

void BM_PlainCallThreeArgs(benchmark::State& state) {
    const MethodInfo* m = ParamsBound()->GetMethod(String("Sum3"), {CoreTypes().Int32, CoreTypes().Int32, CoreTypes().Int32});
    Value args[3] = {Value(int32_t(1)), Value(int32_t(2)), Value(int32_t(3))};
    for (auto _ : state) {
        Value r = m->Invoke(Value(), std::span<const Value>(args, 3));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_PlainCallThreeArgs);

void BM_ParamsCallThreeArgs(benchmark::State& state) {
    const MethodInfo* m = ParamsBound()->GetMethod(String("SumN"), {CoreTypes().Int32, CoreTypes().Int32, CoreTypes().Int32});
    Value args[3] = {Value(int32_t(1)), Value(int32_t(2)), Value(int32_t(3))};
    for (auto _ : state) {
        Value r = m->Invoke(Value(), std::span<const Value>(args, 3));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ParamsCallThreeArgs);

// What the params call adds: one int[3] built and filled.
void BM_NewIntArrayThree(benchmark::State& state) {
    const HostType* e = CoreTypes().Int32;
    for (auto _ : state) {
        Ref<ArrayObject> a(new ArrayObject(e, {3}));
        for (int32_t i = 0; i < 3; ++i) a->Set(i, Value(i));
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_NewIntArrayThree);

// String.Format through reflection with three arguments (the overload of three objects).
void BM_StringFormatThreeArgs(benchmark::State& state) {
    RegisterStandardTypes();
    const CoreTypeSet& c = CoreTypes();
    const MethodInfo* m = c.String->GetMethod(String("Format"), {c.String, c.Int32, c.Int32, c.String});
    Value args[4] = {Value("{0}-{1}:{2}"), Value(int32_t(123)), Value(int32_t(369)), Value("ab")};
    for (auto _ : state) {
        Value r = m->Invoke(Value(), std::span<const Value>(args, 4));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_StringFormatThreeArgs);

}  // namespace
