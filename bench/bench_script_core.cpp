// Script runtime core: one binary operation as the operator nodes run it (script type of
// the left cell from the environment, then Math2Value / MathLogic, then a result cell),
// and variable access through the context.
#include <benchmark/benchmark.h>

#include <memory>

#include "script/VKS_Content.h"
#include "script/VKS_Environment.h"
#include "script/VKType.h"

using namespace gs;

namespace {

// Times the smallest steps of the script runtime. BinaryOp and Compare take two ready cells, find
// the left cell's type in the environment, let it compute, and wrap the answer in a new cell; the
// short BM_ functions only choose operands and operator. Two more benchmarks work on a context's
// variables, reading them and opening and closing scopes. Each run has a fresh Setup, created
// before its loop.
class QuietLogger : public IVKS_Logger {
public:
    void Log(const String&) override {}
    void Log_Warn(const String&) override {}
    void Log_Error(const String&) override {}
};

// The order of the members matters: they are initialized as declared, and content is created from
// env.
struct Setup {
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(std::make_shared<QuietLogger>());
    Ref<VKS_Content> content = env->CreateContent();
};

// The left operand alone picks the type that computes. For Int32 3 and Double 0.25 the Int32 type
// receives the mixed pair.
void BinaryOp(benchmark::State& state, VKS_CellRef l, VKS_CellRef r, char16_t op) {
    Setup s;
    for (auto _ : state) {
        IVKS_Type* t = s.env->GetType(l->type);
        // Handed to Math2Value to receive the result's type, which the new cell then needs. It
        // starts as null on each pass, so no type is carried over.
        VKType* rt = nullptr;
        Value v = t->Math2Value(*s.content, op, l->value, *r, rt);
        VKS_CellRef cell = VKS_ContentValue::New(rt, std::move(v));
        benchmark::DoNotOptimize(cell.Get());
    }
    state.SetItemsProcessed(state.iterations());
}

void Compare(benchmark::State& state, VKS_CellRef l, VKS_CellRef r) {
    Setup s;
    for (auto _ : state) {
        IVKS_Type* t = s.env->GetType(l->type);
        bool b = t->MathLogic(*s.content, logictoken::less, l->value, *r);
        // A comparison yields Bool whatever the operand types are, so no result type has to come
        // back from MathLogic.
        VKS_CellRef cell = VKS_ContentValue::New(CoreIds().Bool, Value(b));
        benchmark::DoNotOptimize(cell.Get());
    }
    state.SetItemsProcessed(state.iterations());
}

VKS_CellRef cell(VKType* t, Value v) { return VKS_ContentValue::New(t, std::move(v)); }

void BM_IntAdd(benchmark::State& state) {
    BinaryOp(state, cell(CoreIds().Int32, Value(int32_t(12345))), cell(CoreIds().Int32, Value(int32_t(678))), u'+');
}
void BM_IntDivide(benchmark::State& state) {
    // 12345 / 7 leaves a remainder of 4, so this is not an exact division.
    BinaryOp(state, cell(CoreIds().Int32, Value(int32_t(12345))), cell(CoreIds().Int32, Value(int32_t(7))), u'/');
}
void BM_DoubleAdd(benchmark::State& state) {
    BinaryOp(state, cell(CoreIds().Double, Value(0.1)), cell(CoreIds().Double, Value(0.2)), u'+');
}
void BM_IntPlusDouble(benchmark::State& state) {
    // Here the operator is a multiplication, 3 * 0.25, with different types left and right.
    BinaryOp(state, cell(CoreIds().Int32, Value(int32_t(3))), cell(CoreIds().Double, Value(0.25)), u'*');
}
void BM_IntCompare(benchmark::State& state) {
    Compare(state, cell(CoreIds().Int32, Value(int32_t(5))), cell(CoreIds().Int32, Value(int32_t(9))));
}
void BM_DoubleCompare(benchmark::State& state) {
    Compare(state, cell(CoreIds().Double, Value(1.5)), cell(CoreIds().Double, Value(2.5)));
}

// A function-sized variable table: read one of 8 locals.
void BM_VariableGet(benchmark::State& state) {
    Setup s;
    std::vector<VKS_Symbol> names;
    for (int i = 0; i < 8; ++i) names.push_back(VKS_Symbol::Intern(String("local") + Value(int32_t(i)).ToString()));
    s.content->DepthAdd();
    for (const VKS_Symbol& n : names) s.content->DefineAndSet(n, CoreIds().Int32, Value(int32_t(1)));
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask walks the 8 names in a ring: i = 9 gives index 1. It works because the count is
        // a power of two.
        VKS_CellRef c = s.content->Get(names[i++ & 7]);
        benchmark::DoNotOptimize(c.Get());
    }
    state.SetItemsProcessed(state.iterations());
}

// Open a scope, define two variables, close it: the cost a loop body's block pays per pass.
void BM_ScopeDefineRemove(benchmark::State& state) {
    Setup s;
    VKS_Symbol a = VKS_Symbol::Intern("a"), b = VKS_Symbol::Intern("b");
    for (auto _ : state) {
        s.content->DepthAdd();
        s.content->DefineAndSet(a, CoreIds().Int32, Value(int32_t(1)));
        s.content->DefineAndSet(b, CoreIds().Int32, Value(int32_t(2)));
        // Closing the scope is what lets the next pass define a and b afresh instead of piling up
        // open scopes.
        s.content->DepthRemove();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_IntAdd);
BENCHMARK(BM_IntDivide);
BENCHMARK(BM_DoubleAdd);
BENCHMARK(BM_IntPlusDouble);
BENCHMARK(BM_IntCompare);
BENCHMARK(BM_DoubleCompare);
BENCHMARK(BM_VariableGet);
BENCHMARK(BM_ScopeDefineRemove);
