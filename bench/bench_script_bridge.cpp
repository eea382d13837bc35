// The host bridge on its hot paths: a host method call through a call site's cache, a
// script method call in a new context, and a host delegate over a script method invoked
// with host values.
#include <benchmark/benchmark.h>

#include "platform/reflect/Bind.h"
#include "script/RegHelper_Type.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKS_Dele.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Type_Class.h"
#include "script/VKType.h"

namespace {

using namespace gs;

// Four benchmarks time calls across the border between host and script. Each builds its own
// Fixture: an environment with a host type and a host delegate type registered, a context, and a
// script class put together by hand instead of parsed. Two of them call a BenchPoint method
// through the type's function table, with and without a filled cache. The other two run AddBody
// through the script method "Bump", once by name and once behind a host delegate. Setup stays
// outside the timed loops, and the sums grow from pass to pass.
class BenchPoint : public Object {
public:
    GS_HOST_OBJECT(BenchPoint)
    int32_t x = 0;
    int32_t Add(int32_t d) { return x += d; }
};

class NullLogger final : public IVKS_Logger {
public:
    void Log(const String&) override {}
    void Log_Warn(const String&) override {}
    void Log_Error(const String&) override {}
};

// A method body that adds its argument to a field: what a small handler does.
class AddBody final : public VKS_ExpressionBase {
public:
    // Both names are interned once here, so ComputeValue looks cells up by ready symbols and not
    // by text.
    AddBody() : VKS_ExpressionBase(0, 0, 0, 0), field_(VKS_Symbol::Intern("total")), arg_(VKS_Symbol::Intern("v")) {}
    VKS_ExprList* listParam() override { return nullptr; }
    // The sum is written into the cell found under "total", and that same cell is the result: with
    // total 5 and v 1 it holds 6 afterwards.
    VKS_CellRef ComputeValue(VKS_Content& c) override {
        c.InStack(this);
        VKS_CellRef f = c.Get(field_);
        f->value = Value(f->value.AsInt32() + c.Get(arg_)->value.AsInt32());
        c.OutStack(this);
        return f;
    }
    String ToString() const override { return String("Add|"); }

private:
    VKS_Symbol field_, arg_;
};

struct Fixture {
    Fixture() {
        // Each benchmark makes a Fixture, but the host type is bound once per process; the static
        // initializer runs for the first one only.
        static const bool bound = [] {
            bind<BenchPoint>("Bench.Point").ctor<>().method("Add", &BenchPoint::Add);
            return true;
        }();
        (void)bound;
        deleType = DefineDelegateType("Bench.IntHandler", CoreTypes().Void, {CoreTypes().Int32});
        env = MakeRef<VKS_Environment>(std::make_shared<NullLogger>());
        env->RegType(Ref<IVKS_Type>(RegHelper_Type::MakeType(TypeOf<BenchPoint>(), String("Point"))));
        env->RegType(Ref<IVKS_Type>(RegHelper_Type::MakeType(deleType, String("IntHandler"))));
        ctx = env->CreateContent();
        cls = MakeRef<VKS_Type_Class>(String("Counter"), false, String("bench.cs"));
        // The class is registered while still empty. The member and function added below reach it
        // because cls refers to the same object.
        env->RegType(Ref<IVKS_Type>(cls));
        SType::Member total;
        total.type = Ref<IVKS_Type>(env->GetType(CoreIds().Int32));
        cls->stype()->AddMember(VKS_Symbol::Intern("total"), total);
        SType::Function f;
        f._paramnames.push_back(VKS_Symbol::Intern("v"));
        f._paramtypes.push_back(Ref<IVKS_Type>(env->GetType(CoreIds().Int32)));
        f.expr_runtime = std::make_shared<AddBody>();
        cls->stype()->functions[VKS_Symbol::Intern("Bump")] = f;
        // Made last, when the class already has its field and its method.
        instance = cls->stype()->New(*ctx, nullptr)->value;
    }
    const HostType* deleType;
    Ref<VKS_Environment> env;
    Ref<VKS_Content> ctx;
    Ref<VKS_Type_Class> cls;
    Value instance;
};

void BM_HostMethodCall(benchmark::State& state) {
    Fixture fx;
    Ref<BenchPoint> p = MakeRef<BenchPoint>();
    Value self(p);
    IVKS_TypeFunction* table = fx.env->GetType(VKType::From(TypeOf<BenchPoint>()))->function();
    VKS_Symbol name = VKS_Symbol::Intern("Add");
    MethodCache cache;
    VKS_CellList args{VKS_ContentValue::New(CoreIds().Int32, Value(int32_t(1)))};
    table->MemberCall(*fx.ctx, self, name, &args, &cache);   // the first run searches
    // No name is passed: the method comes from the cache, so the searching call above has to run
    // first.
    for (auto _ : state) benchmark::DoNotOptimize(table->MemberCallCache(*fx.ctx, self, &args, &cache));
}
BENCHMARK(BM_HostMethodCall);

void BM_HostMethodFullSearch(benchmark::State& state) {
    Fixture fx;
    Ref<BenchPoint> p = MakeRef<BenchPoint>();
    Value self(p);
    IVKS_TypeFunction* table = fx.env->GetType(VKType::From(TypeOf<BenchPoint>()))->function();
    VKS_Symbol name = VKS_Symbol::Intern("Add");
    VKS_CellList args{VKS_ContentValue::New(CoreIds().Int32, Value(int32_t(1)))};
    // Same call without a cache argument; the gap to BM_HostMethodCall is what the cache saves.
    for (auto _ : state) benchmark::DoNotOptimize(table->MemberCall(*fx.ctx, self, name, &args));
}
BENCHMARK(BM_HostMethodFullSearch);

void BM_ScriptMethodCall(benchmark::State& state) {
    Fixture fx;
    VKS_Symbol name = VKS_Symbol::Intern("Bump");
    VKS_CellList args{VKS_ContentValue::New(CoreIds().Int32, Value(int32_t(1)))};
    for (auto _ : state) benchmark::DoNotOptimize(fx.cls->stype()->MemberCall(*fx.ctx, fx.instance, name, &args));
}
BENCHMARK(BM_ScriptMethodCall);

void BM_DelegateInvoke(benchmark::State& state) {
    Fixture fx;
    Ref<DeleFunction> ref = MakeRef<DeleFunction>(Ref<SType>(fx.cls->stype()), Ref<SInstance>(fx.instance.As<SInstance>()),
                                                  VKS_Symbol::Intern("Bump"));
    // The conversion to the host delegate type is done once, before the loop, so only Invoke is
    // timed.
    Value d = fx.env->GetType(VKType::From(EngineTypes().DeleFunction))
                  ->ConvertTo(*fx.ctx, Value(ref), VKType::From(fx.deleType));
    // A plain pointer to the delegate held by d, so d must live as long as the loop.
    const Delegate* dele = d.As<Delegate>();
    Value arg(int32_t(1));
    for (auto _ : state) benchmark::DoNotOptimize(dele->Invoke({arg}));
}
BENCHMARK(BM_DelegateInvoke);

}  // namespace
