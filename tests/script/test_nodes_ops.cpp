// Operator nodes: evaluation order and shared cells, && / || short-circuit, comparisons with
// bool and null operands, the conditional, negation, x++, compound assignments (members,
// statics and indexed elements written back), is / as / casts.
#include "node_support.h"

#include <limits>

#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"

namespace gs::node_test {
namespace {

class Counter : public Object {
public:
    GS_HOST_OBJECT(Counter)
    int32_t n = 0;
    static int32_t total;
};
int32_t Counter::total = 0;

const HostType* CounterType() {
    static const HostType* t = [] {
        bind<Counter>("NodeTest.Counter").ctor<>().field("n", &Counter::n).static_field("total", &Counter::total);
        return TypeOf<Counter>();
    }();
    return t;
}

VKType* Int() { return CoreIds().Int32; }

class NodesOps : public ::testing::Test {
protected:
    VKS_CellRef Run(const VKS_ExprPtr& n) {
        keep_.push_back(n);
        return n->ComputeValue(*e.ctx);
    }
    int32_t Var(const char* n) { return IntOf(e.ctx->Get(Sym(n))); }
    void Let(const char* n, VKType* t, Value v) { e.ctx->DefineAndSet(Sym(n), t, std::move(v)); }
    BridgeEnv e;
    std::vector<VKS_ExprPtr> keep_;
};

TEST_F(NodesOps, OperandsAreVariablesOwnCells) {
    // x + x++ with x = 3 gives 8: both operands are x's cell, read after the increment.
    Let("x", Int(), Value(int32_t(3)));
    EXPECT_EQ(IntOf(Run(Math(u'+', Get("x"), Inc("x")))), 8);
    // x++ yields the new value as x's own cell: a later x = 9 shows through it.
    VKS_CellRef r = Run(Inc("x"));
    EXPECT_EQ(IntOf(r), 5);
    Run(Set("x", I(9)));
    EXPECT_EQ(IntOf(r), 9);
    // y = -x leaves x; !b leaves b and answers a new cell.
    Run(Def(Int(), "y", With(std::make_shared<VKS_Expression_NegativeValue>(), {Get("x")})));
    EXPECT_EQ(Var("y"), -9);
    EXPECT_EQ(Var("x"), 9);
    Let("b", CoreIds().Bool, Value(true));
    VKS_CellRef nb = Run(With(std::make_shared<VKS_Expression_NegativeLogic>(), {Get("b")}));
    EXPECT_FALSE(nb->value.AsBool());
    EXPECT_TRUE(e.ctx->Get(Sym("b"))->value.AsBool());
    // -b of a byte is an int; x-- on a byte stays a byte.
    Let("by", CoreIds().Byte, Value(uint8_t(7)));
    VKS_CellRef neg = Run(With(std::make_shared<VKS_Expression_NegativeValue>(), {Get("by")}));
    EXPECT_EQ(neg->type, Int());
    EXPECT_EQ(neg->value.AsInt32(), -7);
    Run(std::make_shared<VKS_Expression_SelfOp>(Sym("by"), u'-'));
    EXPECT_EQ(e.ctx->Get(Sym("by"))->value.Kind(), ValueKind::Byte);
    EXPECT_EQ(e.ctx->Get(Sym("by"))->value.AsUInt64(), 6u);
}

// The int shortcut must agree with the int type itself, failures included.
TEST_F(NodesOps, IntShortcutAgreesWithTheIntType) {
    const int32_t mx = std::numeric_limits<int32_t>::max(), mn = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t a;
        char16_t op;
        int32_t b;
    };
    const Case cases[] = {{mx, u'+', 1}, {mn, u'-', 1}, {mx, u'*', 2}, {mn, u'/', -1}, {7, u'/', 0}, {7, u'%', 0},
                          {-7, u'/', 2}, {-7, u'%', 2}, {mn, u'%', -1}, {3, u'*', -4}, {mx, u'-', mx}};
    IVKS_Type& intType = *e.env->GetType(Int());
    auto outcome = [](const std::function<VKS_CellRef()>& f) -> std::string {
        try {
            VKS_CellRef c = f();
            return std::string(c->type ? c->type->ToString().ToUtf8() : "?") + ":" + c->value.ToString().ToUtf8();
        } catch (const Exception& x) {
            return std::string("error ") + x.ClassName();
        }
    };
    for (const Case& c : cases) {
        std::string viaNode = outcome([&] { return Run(Math(c.op, I(c.a), I(c.b))); });
        std::string viaType = outcome([&] {
            VKType* rt = nullptr;
            VKS_CellRef right = IntCell(c.b);
            Value v = intType.Math2Value(*e.ctx, c.op, Value(c.a), *right, rt);
            return VKS_ContentValue::New(rt, v);
        });
        EXPECT_EQ(viaNode, viaType) << c.a << " " << char(c.op) << " " << c.b;
    }
    // int.MinValue negated is no int: the general way decides.
    std::string negMin = outcome([&] { return Run(With(std::make_shared<VKS_Expression_NegativeValue>(), {I(mn)})); });
    std::string mulMin = outcome([&] { return Run(Math(u'*', I(mn), I(-1))); });
    EXPECT_EQ(negMin, mulMin);
}

TEST_F(NodesOps, AndOrShortCircuit) {
    Probe f;
    auto call = f.Node([](VKS_Content&) { return Cell(CoreIds().Bool, Value(true)); });
    auto andNode = [&](VKS_ExprPtr a, VKS_ExprPtr b) {
        return With(std::make_shared<VKS_Expression_Math2ValueAndOr>(u'&'), {a, b});
    };
    auto orNode = [&](VKS_ExprPtr a, VKS_ExprPtr b) {
        return With(std::make_shared<VKS_Expression_Math2ValueAndOr>(u'|'), {a, b});
    };
    EXPECT_FALSE(Run(andNode(B(false), call))->value.AsBool());
    EXPECT_TRUE(Run(orNode(B(true), call))->value.AsBool());
    EXPECT_EQ(f.runs, 0);
    EXPECT_TRUE(Run(andNode(B(true), call))->value.AsBool());
    EXPECT_TRUE(Run(orNode(B(false), call))->value.AsBool());
    EXPECT_EQ(f.runs, 2);
    VKS_CellRef r = Run(andNode(call, B(false)));
    EXPECT_EQ(r->type, CoreIds().Bool);
    EXPECT_FALSE(r->value.AsBool());
    EXPECT_EQ(ErrClass([&] { Run(andNode(I(1), B(true))); }), "System.InvalidCastException");
    EXPECT_EQ(ErrClass([&] { Run(orNode(B(false), Null())); }), "System.NullReferenceException");
}

TEST_F(NodesOps, ComparisonsWithBoolAndNull) {
    EXPECT_TRUE(Run(Cmp(logictoken::equal, B(true), B(true)))->value.AsBool());
    EXPECT_TRUE(Run(Cmp(logictoken::not_equal, B(true), B(false)))->value.AsBool());
    EXPECT_FALSE(Run(Cmp(logictoken::not_equal, B(false), B(false)))->value.AsBool());
    EXPECT_EQ(Msg([&] { Run(Cmp(logictoken::less, B(true), B(false))); }), "bool 不支持此运算符");
    // x == null: true for no value, false for any value.
    Let("x", CoreIds().String, Value());
    EXPECT_TRUE(Run(Eq(Get("x"), Null()))->value.AsBool());
    Run(Set("x", S("a")));
    EXPECT_FALSE(Run(Eq(Get("x"), Null()))->value.AsBool());
    EXPECT_TRUE(Run(Cmp(logictoken::not_equal, Null(), Get("x")))->value.AsBool());
    EXPECT_TRUE(Run(Eq(Null(), Null()))->value.AsBool());
    // x < null: a bool cell without a value, which a condition refuses.
    VKS_CellRef lt = Run(Lt(Get("x"), Null()));
    EXPECT_EQ(lt->type, CoreIds().Bool);
    EXPECT_TRUE(lt->value.IsNull());
    EXPECT_EQ(ErrClass([&] { Run(If(Lt(Get("x"), Null()), Blk({}))); }), "System.NullReferenceException");
    // Numbers compare by the left type's rules, mixed widths included.
    EXPECT_TRUE(Run(Lt(I(2), L(3)))->value.AsBool());
    EXPECT_TRUE(Run(Cmp(logictoken::more_equal, D(2.5), I(2)))->value.AsBool());
    // null + "a" is "nulla".
    EXPECT_EQ(Run(Math(u'+', Null(), S("a")))->value.AsString(), String("nulla"));
    EXPECT_EQ(Run(Math(u'+', S("n="), I(4)))->value.AsString(), String("n=4"));
}

TEST_F(NodesOps, ConditionalWantsABoolTypedCell) {
    auto cond = [](VKS_ExprPtr k, VKS_ExprPtr a, VKS_ExprPtr b) {
        return With(std::make_shared<VKS_Expression_Math3Value>(), {k, a, b});
    };
    Let("v", Int(), Value(int32_t(1)));
    Probe other;
    VKS_CellRef r = Run(cond(B(true), Get("v"), other.Node()));
    EXPECT_EQ(r.Get(), e.ctx->Get(Sym("v")).Get());   // the chosen child's own cell
    EXPECT_EQ(other.runs, 0);
    Let("o", CoreIds().Object, Value(true));
    EXPECT_EQ(Msg([&] { Run(cond(Get("o"), I(1), I(2))); }), "三元表达式要求条件为bool型");
    EXPECT_EQ(Msg([&] { Run(cond(Null(), I(1), I(2))); }), "三元表达式要求条件为bool型");
}

TEST_F(NodesOps, CompoundAssignments) {
    // Variables: the result goes into the variable's cell, converted to its type.
    Let("i", Int(), Value(int32_t(10)));
    EXPECT_EQ(Run(AddTo(Get("i"), I(5))), nullptr);
    EXPECT_EQ(Var("i"), 15);
    Run(AddTo(Get("i"), L(2), u'*'));
    EXPECT_EQ(e.ctx->Get(Sym("i"))->value.Kind(), ValueKind::Int32);
    EXPECT_EQ(Var("i"), 30);
    Let("s", CoreIds().String, Value(String("a")));
    Run(AddTo(Get("s"), I(1)));
    EXPECT_EQ(e.ctx->Get(Sym("s"))->value.AsString(), String("a1"));

    // A member target: f().n += 1 evaluates f twice and writes through the member table.
    e.Reg(CounterType(), "Counter");
    auto counter = MakeRef<Counter>();
    counter->n = 4;
    Probe f;
    auto fNode = f.Node([&](VKS_Content&) { return Cell(VKType::From(CounterType()), Value(counter)); });
    Run(AddTo(With(std::make_shared<VKS_Expression_MemberFind>(Sym("n")), {fNode}), I(3)));
    EXPECT_EQ(counter->n, 7);
    EXPECT_EQ(f.runs, 2);
    // An object expression that answers nothing on the second run is reported.
    int calls = 0;
    auto once = Fn([&](VKS_Content&) { return calls++ == 0 ? Cell(VKType::From(CounterType()), Value(counter)) : VKS_CellRef(); });
    auto addNode = AddTo(With(std::make_shared<VKS_Expression_MemberFind>(Sym("n")), {once}), I(1));
    EXPECT_EQ(Msg([&] { Run(addNode); }), "调用空对象的方法:Fn|:MathSelfOp|+");

    // A static target.
    Counter::total = 1;
    auto counterType = Ref<IVKS_Type>(e.env->GetType(VKType::From(CounterType())));
    Run(AddTo(std::make_shared<VKS_Expression_StaticFind>(counterType, Sym("total")), I(41)));
    EXPECT_EQ(Counter::total, 42);

    // An indexed target is stored back through the indexer, a and i evaluated once.
    auto list = MakeRef<ListObject>(ListType(CoreTypes().Int32));
    list->Add(Value(int32_t(1)));
    list->Add(Value(int32_t(2)));
    Let("list", VKType::From(ListType(CoreTypes().Int32)), Value(list));
    Let("k", Int(), Value(int32_t(0)));
    auto index = With(std::make_shared<VKS_Expression_IndexFind>(), {Get("list"), Inc("k")});   // list[++k]
    Run(AddTo(index, I(40)));
    EXPECT_EQ(list->Items()[1].AsInt32(), 42);
    EXPECT_EQ(list->Items()[0].AsInt32(), 1);
    EXPECT_EQ(Var("k"), 1);
}

TEST_F(NodesOps, IsAndConversions) {
    auto is = [](VKS_ExprPtr a, VKType* t) { return With(std::make_shared<VKS_Expression_TypeCheck>(t), {a}); };
    auto as = [](VKS_ExprPtr a, VKType* t) { return With(std::make_shared<VKS_Expression_TypeConvert>(t), {a}); };
    EXPECT_TRUE(Run(is(I(5), CoreIds().Double))->value.AsBool());
    EXPECT_FALSE(Run(is(S("abc"), Int()))->value.AsBool());
    VKS_CellRef c = Run(as(S("abc"), Int()));
    EXPECT_EQ(c->type, Int());
    EXPECT_TRUE(c->value.IsNull());
    c = Run(as(I(5), CoreIds().Double));
    EXPECT_EQ(c->type, CoreIds().Double);
    EXPECT_EQ(c->value.AsDouble(), 5.0);
    c = Run(as(D(2.75), CoreIds().Int64));
    EXPECT_EQ(c->value.Kind(), ValueKind::Int64);
}

TEST(NodesOpsText, NodeTexts) {
    struct Case {
        VKS_ExprPtr node;
        const char* text;
    };
    const Case cases[] = {
        {Math(u'%', nullptr, nullptr), "Math2Value|a%b"},
        {std::make_shared<VKS_Expression_Math2ValueAndOr>(u'&'), "Math2ValueAndOr|a&b"},
        {std::make_shared<VKS_Expression_Math2ValueLogic>(logictoken::less_equal), "Math2ValueLogic|aless_equalb"},
        {std::make_shared<VKS_Expression_Math3Value>(), "Math3Value|a?b:c"},
        {std::make_shared<VKS_Expression_NegativeLogic>(), "(!)|"},
        {std::make_shared<VKS_Expression_NegativeValue>(), "(-)|"},
        {std::make_shared<VKS_Expression_SelfOp>(Sym("x"), u'-'), "MathSelfOp|x-"},
        {std::make_shared<VKS_Expression_SelfOpWithValue>(u'*'), "MathSelfOp|*"},
        {std::make_shared<VKS_Expression_TypeCheck>(CoreIds().Double), "convert<Double>"},
        {std::make_shared<VKS_Expression_TypeConvert>(CoreIds().String), "convert<String>"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.node->ToString().ToUtf8(), c.text);
    EXPECT_EQ(std::make_shared<VKS_Expression_SelfOp>(Sym("x"), u'+')->listParam(), nullptr);
}

}  // namespace
}  // namespace gs::node_test
