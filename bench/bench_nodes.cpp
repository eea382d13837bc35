// The expression nodes on hand-built trees of the loops, fib, list and method programs of
// bench/programs (no compiler involved): what the node layer itself costs per program.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>

#include "platform/reflect/Collections.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Literals.h"
#include "script/VKS_Nodes_Call.h"
#include "script/VKS_Nodes_Flow.h"
#include "script/VKS_Nodes_Ops.h"
#include "script/VKS_Type_Class.h"
#include "script/VKType.h"

namespace {

using namespace gs;

class NullLogger final : public IVKS_Logger {
public:
    void Log(const String&) override {}
    void Log_Warn(const String&) override {}
    void Log_Error(const String&) override {}
};

VKS_Symbol Sym(const char* s) { return VKS_Symbol::Intern(s); }
VKS_ExprPtr I(int32_t v) { return std::make_shared<VKS_Value_Value<int32_t>>(v); }
template <class N>
std::shared_ptr<N> With(std::shared_ptr<N> n, std::initializer_list<VKS_ExprPtr> kids) {
    for (const auto& k : kids) n->listParam()->push_back(k);
    return n;
}
VKS_ExprPtr Blk(std::initializer_list<VKS_ExprPtr> kids) { return With(std::make_shared<VKS_Expression_Block>(0, 0, 0, 0), kids); }
VKS_ExprPtr Def(VKType* t, const char* n, VKS_ExprPtr init) { return With(std::make_shared<VKS_Expression_Define>(t, Sym(n)), {init}); }
VKS_ExprPtr Get(const char* n) { return std::make_shared<VKS_Expression_GetValue>(Sym(n)); }
VKS_ExprPtr Set(const char* n, VKS_ExprPtr v) { return With(std::make_shared<VKS_Expression_SetValue>(Sym(n)), {v}); }
VKS_ExprPtr M(char16_t op, VKS_ExprPtr a, VKS_ExprPtr b) { return With(std::make_shared<VKS_Expression_Math2Value>(op), {a, b}); }
VKS_ExprPtr Lt(VKS_ExprPtr a, VKS_ExprPtr b) {
    return With(std::make_shared<VKS_Expression_Math2ValueLogic>(logictoken::less), {a, b});
}
VKS_ExprPtr Inc(const char* n) { return std::make_shared<VKS_Expression_SelfOp>(Sym(n), u'+'); }
VKS_ExprPtr For(VKS_ExprPtr a, VKS_ExprPtr b, VKS_ExprPtr c, VKS_ExprPtr d) {
    return With(std::make_shared<VKS_Expression_LoopFor>(), {a, b, c, d});
}
VKS_ExprPtr Ret(VKS_ExprPtr v) { return With(std::make_shared<VKS_Expression_LoopReturn>(), {v}); }
VKS_ExprPtr Call(const char* f, std::initializer_list<VKS_ExprPtr> args) {
    return With(std::make_shared<VKS_Expression_Function>(Sym(f)), args);
}
VKS_ExprPtr MCall(VKS_ExprPtr obj, const char* f, std::initializer_list<VKS_ExprPtr> args) {
    auto n = With(std::make_shared<VKS_Expression_MemberFunction>(Sym(f)), {obj});
    for (const auto& a : args) n->Add(a);
    return n;
}

struct Env {
    Env() : env(MakeRef<VKS_Environment>(std::make_shared<NullLogger>())) {}
    Ref<VKS_Environment> env;
};

int32_t RunTree(Env& e, const VKS_ExprPtr& tree, const char* result) {
    Ref<VKS_Content> ctx = e.env->CreateContent();
    ctx->DepthAdd();
    ctx->Define(Sym(result), CoreIds().Int32);
    tree->ComputeValue(*ctx);
    return ctx->Get(Sym(result))->value.AsInt32();
}

// for i < 2000, for j < 2000: sum = sum + (i * j + j) % 7
void BM_Nodes_Loops(benchmark::State& state) {
    Env e;
    VKType* i32 = CoreIds().Int32;
    auto inner = For(Def(i32, "j", I(0)), Lt(Get("j"), I(2000)), Inc("j"),
                     Blk({Set("sum", M(u'+', Get("sum"), M(u'%', M(u'+', M(u'*', Get("i"), Get("j")), Get("j")), I(7))))}));
    auto tree = Blk({Set("sum", I(0)), For(Def(i32, "i", I(0)), Lt(Get("i"), I(2000)), Inc("i"), Blk({inner}))});
    for (auto _ : state) benchmark::DoNotOptimize(RunTree(e, tree, "sum"));
}
BENCHMARK(BM_Nodes_Loops)->Unit(benchmark::kMillisecond);

// static int Fib(int n) { if (n < 2) { return n; } return Fib(n - 1) + Fib(n - 2); }  Fib(30)
void BM_Nodes_Fib(benchmark::State& state) {
    Env e;
    auto cls = MakeRef<VKS_Type_Class>(String("Program"), false, String("fib.cs"));
    e.env->RegType(Ref<IVKS_Type>(cls));
    SType::Function f;
    f.bStatic = true;
    f._paramnames.push_back(Sym("n"));
    f._paramtypes.push_back(Ref<IVKS_Type>(e.env->GetType(CoreIds().Int32)));
    f.expr_runtime = Blk({With(std::make_shared<VKS_Expression_LoopIf>(), {Lt(Get("n"), I(2)), Blk({Ret(Get("n"))})}),
                          Ret(M(u'+', Call("Fib", {M(u'-', Get("n"), I(1))}), Call("Fib", {M(u'-', Get("n"), I(2))})))});
    cls->stype()->functions[Sym("Fib")] = std::move(f);
    auto call = Call("Fib", {I(30)});
    for (auto _ : state) {
        Ref<VKS_Content> ctx = e.env->CreateContent();
        ctx->CallType = Ref<SType>(cls->stype());
        benchmark::DoNotOptimize(call->ComputeValue(*ctx));
    }
}
BENCHMARK(BM_Nodes_Fib)->Unit(benchmark::kMillisecond);

// The list program: 3 rounds of 100000 Add, an indexed sum and a foreach sum.
void BM_Nodes_List(benchmark::State& state) {
    Env e;
    VKType* i32 = CoreIds().Int32;
    Ref<IVKS_Type> listInt(e.env->GetTypeByKeyword(String("List<int>")));
    auto round = Blk({
        Def(listInt->type(), "list", std::make_shared<VKS_Expression_FunctionNew>(listInt)),
        For(Def(i32, "i", I(0)), Lt(Get("i"), I(100000)), Inc("i"), Blk({MCall(Get("list"), "Add", {Get("i")})})),
        Def(i32, "sum", I(0)),
        For(Def(i32, "i", I(0)), Lt(Get("i"), With(std::make_shared<VKS_Expression_MemberFind>(Sym("Count")), {Get("list")})),
            Inc("i"),
            Blk({Set("sum", M(u'+', Get("sum"), M(u'%', With(std::make_shared<VKS_Expression_IndexFind>(), {Get("list"), Get("i")}), I(1000))))})),
        With(std::make_shared<VKS_Expression_LoopForEach>(),
             {std::make_shared<VKS_Expression_Define>(i32, Sym("v")), Get("list"),
              Blk({Set("sum", M(u'+', Get("sum"), M(u'%', Get("v"), I(10))))})}),
        Set("check", M(u'+', M(u'+', Get("check"), M(u'%', Get("sum"), I(1000003))),
                       With(std::make_shared<VKS_Expression_MemberFind>(Sym("Count")), {Get("list")}))),
    });
    auto tree = Blk({Set("check", I(0)), For(Def(i32, "r", I(0)), Lt(Get("r"), I(3)), Inc("r"), round)});
    for (auto _ : state) benchmark::DoNotOptimize(RunTree(e, tree, "check"));
}
BENCHMARK(BM_Nodes_List)->Unit(benchmark::kMillisecond);

// The method program: c.Add(i % 10) a million times on a script instance, then c.Get().
void BM_Nodes_Method(benchmark::State& state) {
    Env e;
    VKType* i32 = CoreIds().Int32;
    auto cls = MakeRef<VKS_Type_Class>(String("Counter"), false, String("method.cs"));
    e.env->RegType(Ref<IVKS_Type>(cls));
    SType::Member total;
    total.type = Ref<IVKS_Type>(e.env->GetType(i32));
    total.expr_defvalue = I(0);
    cls->stype()->AddMember(Sym("total"), total);
    SType::Function add;
    add._paramnames.push_back(Sym("v"));
    add._paramtypes.push_back(Ref<IVKS_Type>(e.env->GetType(i32)));
    add.expr_runtime = Blk({Set("total", M(u'+', Get("total"), Get("v")))});
    cls->stype()->functions[Sym("Add")] = std::move(add);
    SType::Function get;
    get.expr_runtime = Blk({Ret(Get("total"))});
    cls->stype()->functions[Sym("Get")] = std::move(get);
    Ref<IVKS_Type> counter(cls.Get());
    auto tree = Blk({Def(cls->type(), "c", std::make_shared<VKS_Expression_FunctionNew>(counter)),
                     For(Def(i32, "i", I(0)), Lt(Get("i"), I(1000000)), Inc("i"),
                         Blk({MCall(Get("c"), "Add", {M(u'%', Get("i"), I(10))})})),
                     Set("out", MCall(Get("c"), "Get", {}))});
    for (auto _ : state) benchmark::DoNotOptimize(RunTree(e, tree, "out"));
}
BENCHMARK(BM_Nodes_Method)->Unit(benchmark::kMillisecond);

}  // namespace
