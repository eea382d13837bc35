// Call, construction, array, index, member, static and lambda nodes over host types and
// hand-made script classes: name resolution of bare calls, null-object texts, array
// creation rules, instance-class dispatch, call-site caches and lambda capture.
#include "node_support.h"

#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Delegate.h"
#include "script/SType.h"
#include "script/VKS_IntFunction.h"
#include "script/VKS_Type_Class.h"

namespace gs::node_test {
namespace {

class Widget : public Object {
public:
    GS_HOST_OBJECT(Widget)
    int32_t m = 0;
    int32_t Twice(int32_t v) const { return v * 2 + m; }
    static int32_t Add(int32_t a, int32_t b) { return a + b; }
    static int32_t level;
};
int32_t Widget::level = 0;

const HostType* WidgetType() {
    static const HostType* t = [] {
        bind<Widget>("NodeTest.Widget")
            .ctor<>()
            .field("m", &Widget::m)
            .method("Twice", &Widget::Twice)
            .static_method("Add", &Widget::Add)
            .static_field("level", &Widget::level);
        return TypeOf<Widget>();
    }();
    return t;
}

const HostType* IntFnType() {
    static const HostType* t = DefineDelegateType("NodeTest.IntFn", CoreTypes().Object, {CoreTypes().Int32});
    return t;
}

VKType* Int() { return CoreIds().Int32; }

class NodesCall : public ::testing::Test {
protected:
    NodesCall() {
        e.Reg(WidgetType(), "Widget");
        e.Reg(CoreTypes().Int32->MakeArrayType(), "int[]");
    }
    VKS_CellRef Run(const VKS_ExprPtr& n) {
        keep_.push_back(n);
        return n->ComputeValue(*e.ctx);
    }
    void Let(const char* n, VKType* t, Value v) { e.ctx->DefineAndSet(Sym(n), t, std::move(v)); }
    Ref<IVKS_Type> Kw(const char* k) { return Ref<IVKS_Type>(e.env->GetTypeByKeyword(String(k))); }
    Ref<VKS_Type_Class> Class(const char* name) {
        auto c = MakeRef<VKS_Type_Class>(String(name), false, String("nodes.cs"));
        e.env->RegType(Ref<IVKS_Type>(c));
        return c;
    }
    static void Method(VKS_Type_Class& c, const char* name, VKS_ExprPtr body, bool isStatic) {
        SType::Function f;
        f.bStatic = isStatic;
        f.expr_runtime = std::move(body);
        c.stype()->functions[Sym(name)] = std::move(f);
    }
    static void Field(VKS_Type_Class& c, const char* name, IVKS_Type* type) {
        SType::Member m;
        m.type = Ref<IVKS_Type>(type);
        c.stype()->AddMember(Sym(name), m);
    }
    static VKS_ExprPtr Call(const char* name, std::initializer_list<VKS_ExprPtr> args = {}) {
        return With(std::make_shared<VKS_Expression_Function>(Sym(name)), args);
    }
    static VKS_ExprPtr Member(VKS_ExprPtr obj, const char* name) {
        return With(std::make_shared<VKS_Expression_MemberFind>(Sym(name)), {obj});
    }
    static std::shared_ptr<VKS_Expression_MemberFunction> MCall(VKS_ExprPtr obj, const char* name,
                                                                std::initializer_list<VKS_ExprPtr> args = {}) {
        auto n = With(std::make_shared<VKS_Expression_MemberFunction>(Sym(name)), {obj});
        for (const auto& a : args) n->Add(a);
        return n;
    }
    BridgeEnv e;
    std::vector<VKS_ExprPtr> keep_;
};

TEST_F(NodesCall, BareNamesResolveClassMethodThenDelegateThenGlobal) {
    // Top-level code: trace is the global function and answers Void.
    EXPECT_EQ(Run(Call("trace", {S("hi")})).Get(), VKS_ContentValue::Void().Get());
    ASSERT_FALSE(e.logger->plain.empty());
    EXPECT_EQ(e.logger->plain.back(), "trace:hi");

    // Inside a class with its own trace, the class method runs instead.
    auto cls = Class("Host");
    Method(*cls, "trace", Blk({Return(I(11))}), true);
    auto ctx = e.env->CreateContent();
    ctx->CallType = Ref<SType>(cls->stype());
    VKS_ExprPtr call = Call("trace", {S("hi")});
    VKS_CellRef r = call->ComputeValue(*ctx);
    EXPECT_EQ(IntOf(r), 11);
    EXPECT_EQ(r->breakBlock, 0);

    // A variable with a host delegate is invoked with the raw argument values.
    auto dele = Delegate::FromFunction(IntFnType(), [](std::span<const Value> a) -> Value {
        int32_t v = a[0].AsInt32();
        return v < 0 ? Value() : Value(v * 2);
    });
    Let("cb", VKType::From(IntFnType()), Value(dele));
    r = Run(Call("cb", {I(4)}));
    EXPECT_EQ(r->type, Int());
    EXPECT_EQ(IntOf(r), 8);
    r = Run(Call("cb", {I(-1)}));
    EXPECT_EQ(r->type, nullptr);
    EXPECT_TRUE(r->value.IsNull());

    // A lambda in a var variable is no host delegate: the global lookup fails.
    Run(Def(CoreIds().Var, "f", With(std::make_shared<VKS_Expression_Lambda>(), {Blk({}), Blk({})})));
    EXPECT_EQ(Msg([&] { Run(Call("f")); }), "找不到函数:f");
    EXPECT_EQ(Msg([&] { Run(Call("nothing")); }), "找不到函数:nothing");
}

TEST_F(NodesCall, ErrorsInACalledMethodLeaveTheCallOnTheStack) {
    auto cls = Class("Failing");
    Method(*cls, "Boom", Blk({Throw(S("x"))}), true);
    auto ctx = e.env->CreateContent();
    ctx->CallType = Ref<SType>(cls->stype());
    VKS_ExprPtr call = Call("Boom");
    EXPECT_THROW(call->ComputeValue(*ctx), Exception);
    ASSERT_FALSE(ctx->stackExpr().empty());
    EXPECT_EQ(ctx->stackExpr().back(), call.get());
}

TEST_F(NodesCall, ACallSiteRunsTheMethodItsClassHasNow) {
    // One node, run for two classes and across a class whose methods are replaced.
    auto a = Class("SiteA");
    auto b = Class("SiteB");
    Method(*a, "F", Blk({Return(I(1))}), true);
    Method(*b, "F", Blk({Return(I(2))}), true);
    VKS_ExprPtr call = Call("F");
    auto in = [&](VKS_Type_Class& c) {
        auto ctx = e.env->CreateContent();
        ctx->CallType = Ref<SType>(c.stype());
        return IntOf(call->ComputeValue(*ctx));
    };
    EXPECT_EQ(in(*a), 1);
    EXPECT_EQ(in(*b), 2);
    EXPECT_EQ(in(*a), 1);
    a->stype()->functions.clear();
    Method(*a, "G", Blk({Return(I(7))}), true);
    Method(*a, "F", Blk({Return(I(3))}), true);
    EXPECT_EQ(in(*a), 3);
    // A method gone from the class: the bare name falls through to the global functions.
    a->stype()->functions.clear();
    EXPECT_EQ(Msg([&] { in(*a); }), "找不到函数:F");
}

TEST_F(NodesCall, RunawayRecursionFailsInsteadOfOverflowingTheStack) {
    // static int Down(int n) { if (n < 1) return 0; return Down(n - 1) + 1; }
    auto cls = Class("Rec");
    Method(*cls, "Down",
           Blk({If(Lt(Get("n"), I(1)), Return(I(0))), Return(Math(u'+', Call("Down", {Math(u'-', Get("n"), I(1))}), I(1)))}),
           true);
    cls->stype()->functions[Sym("Down")]._paramnames.push_back(Sym("n"));
    cls->stype()->functions[Sym("Down")]._paramtypes.push_back(Ref<IVKS_Type>(e.env->GetType(Int())));
    auto ctx = e.env->CreateContent();
    ctx->CallType = Ref<SType>(cls->stype());
    VKS_ExprPtr deep = Call("Down", {I(900)});
    EXPECT_EQ(IntOf(deep->ComputeValue(*ctx)), 900);
    auto ctx2 = e.env->CreateContent();
    ctx2->CallType = Ref<SType>(cls->stype());
    VKS_ExprPtr runaway = Call("Down", {I(1000000)});
    EXPECT_EQ(Msg([&] { runaway->ComputeValue(*ctx2); }), "调用嵌套过深:Call|Down(params[1)");
    // The count unwinds with the error: the same depth works again.
    auto ctx3 = e.env->CreateContent();
    ctx3->CallType = Ref<SType>(cls->stype());
    EXPECT_EQ(IntOf(deep->ComputeValue(*ctx3)), 900);
}

TEST_F(NodesCall, OnlyMethodsThatComputeOnIntsAloneHaveAnIntForm) {
    auto cls = Class("Pure");
    auto param = [&](const char* method, const char* name) {
        cls->stype()->functions[Sym(method)]._paramnames.push_back(Sym(name));
        cls->stype()->functions[Sym(method)]._paramtypes.push_back(Ref<IVKS_Type>(e.env->GetType(Int())));
    };
    Field(*cls, "f", e.env->GetType(Int()));
    // Down(n) calls itself; Twice(n) calls Down; Field(n) reads a field; Host(n) calls a
    // host method; Loose(n) may fall off its end.
    Method(*cls, "Down",
           Blk({If(Lt(Get("n"), I(1)), Return(I(0))), Return(Math(u'+', Call("Down", {Math(u'-', Get("n"), I(1))}), I(1)))}),
           true);
    Method(*cls, "Twice", Blk({Return(Math(u'*', Call("Down", {Get("n")}), I(2)))}), true);
    Method(*cls, "Field", Blk({Return(Math(u'+', Get("f"), Get("n")))}), true);
    Method(*cls, "Host", Blk({Return(Call("Nowhere", {Get("n")}))}), true);
    Method(*cls, "Loose", Blk({If(Lt(Get("n"), I(1)), Return(I(0)))}), true);
    for (const char* m : {"Down", "Twice", "Field", "Host", "Loose"}) param(m, "n");
    const SType& st = *cls->stype();
    auto form = [&](const char* m) { return VKS_IntFunction::For(st, *st.functions.Find(Sym(m))); };
    ASSERT_NE(form("Down"), nullptr);
    ASSERT_NE(form("Twice"), nullptr);
    EXPECT_EQ(form("Field"), nullptr);
    EXPECT_EQ(form("Host"), nullptr);
    int64_t args[1] = {21}, out = 0;
    EXPECT_TRUE(form("Twice")->Call(args, 1, out));
    EXPECT_EQ(out, 42);
    // Past the call depth limit the form gives up and leaves the failure to the nodes.
    args[0] = 5000;
    EXPECT_FALSE(form("Down")->Call(args, 1, out));
    // Falling off the end answers nothing: no answer from the form either.
    ASSERT_NE(form("Loose"), nullptr);
    args[0] = 5;
    EXPECT_FALSE(form("Loose")->Call(args, 1, out));
    // A changed class gets forms of its own records.
    cls->stype()->functions.clear();
    Method(*cls, "Down", Blk({Return(Math(u'-', Get("n"), I(1)))}), true);
    param("Down", "n");
    ASSERT_NE(form("Down"), nullptr);
    args[0] = 8;
    EXPECT_TRUE(form("Down")->Call(args, 1, out));
    EXPECT_EQ(out, 7);
}

TEST_F(NodesCall, ALongChainOfCallsGetsNoIntFormAndStillRuns) {
    // M0 calls M1 calls ... M999, which answers 7: compiled together they would recurse
    // natively a thousand deep.
    auto cls = Class("Chain");
    constexpr int kLength = 1000;
    for (int i = 0; i < kLength; ++i) {
        std::string name = "M" + std::to_string(i), next = "M" + std::to_string(i + 1);
        VKS_ExprPtr body = i + 1 < kLength ? Blk({Return(Call(next.c_str()))}) : Blk({Return(I(7))});
        Method(*cls, name.c_str(), std::move(body), true);
    }
    const SType& st = *cls->stype();
    EXPECT_EQ(VKS_IntFunction::For(st, *st.functions.Find(Sym("M0"))), nullptr);
    // The last few do have one.
    EXPECT_NE(VKS_IntFunction::For(st, *st.functions.Find(Sym("M990"))), nullptr);
}

TEST_F(NodesCall, Arrays) {
    auto arr = [&](VKS_ExprPtr count, std::initializer_list<VKS_ExprPtr> inits) {
        auto n = std::make_shared<VKS_Expression_FunctionNewArray>(Kw("int[]"));
        n->Add(count);
        for (const auto& i : inits) n->Add(i);
        return n;
    };
    VKS_CellRef a = Run(arr(nullptr, {I(5), I(6)}));
    auto* array = a->value.As<ArrayObject>();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Count(), 2);
    a = Run(arr(I(3), {I(9)}));
    EXPECT_EQ(a->value.As<ArrayObject>()->Count(), 3);
    EXPECT_EQ(Msg([&] { Run(arr(I(0), {})); }), "不能创建0长度数组");
    EXPECT_EQ(Msg([&] { Run(arr(nullptr, {})); }), "不能创建0长度数组");
    EXPECT_EQ(ErrClass([&] { Run(arr(L(2), {})); }), "System.InvalidCastException");
    // new int[2]{5, 6, 7}: made with two elements, fails storing the third.
    EXPECT_NE(ErrClass([&] { Run(arr(I(2), {I(5), I(6), I(7)})); }), "<no error>");
    // Reading and writing elements.
    Let("arr", a->type, a->value);
    Run(With(std::make_shared<VKS_Expression_IndexSetValue>(), {Get("arr"), I(1), I(12)}));
    EXPECT_EQ(IntOf(Run(With(std::make_shared<VKS_Expression_IndexFind>(), {Get("arr"), I(1)}))), 12);
    EXPECT_EQ(IntOf(Run(With(std::make_shared<VKS_Expression_IndexFind>(), {Get("arr"), I(0)}))), 9);
    // An object node that answers no cell at all is reported with both texts.
    EXPECT_EQ(Msg([&] { Run(With(std::make_shared<VKS_Expression_IndexFind>(), {Def(Int(), "q"), I(0)})); }),
              "调用空对象的方法:Define|Int32 q:IndexFind[]|");
}

TEST_F(NodesCall, HostMembersAndStatics) {
    Run(Def(VKType::From(WidgetType()), "w", std::make_shared<VKS_Expression_FunctionNew>(Kw("Widget"))));
    auto* w = e.ctx->Get(Sym("w"))->value.As<Widget>();
    ASSERT_NE(w, nullptr);
    Run(With(std::make_shared<VKS_Expression_MemberSetValue>(Sym("m")), {Get("w"), I(4)}));
    EXPECT_EQ(w->m, 4);
    // a.m++ on 4 stores 5 and yields 5.
    VKS_CellRef r = Run(With(std::make_shared<VKS_Expression_MemberMath>(Sym("m"), u'+'), {Get("w")}));
    EXPECT_EQ(IntOf(r), 5);
    EXPECT_EQ(w->m, 5);
    EXPECT_EQ(IntOf(Run(Member(Get("w"), "m"))), 5);

    // Member calls: the first run searches and caches, later runs reuse the record.
    auto call = MCall(Get("w"), "Twice", {I(10)});
    EXPECT_EQ(IntOf(Run(call)), 25);
    const MethodCache* first = call->cache();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->info, nullptr);
    EXPECT_FALSE(first->cachefail);
    EXPECT_EQ(IntOf(Run(call)), 25);
    EXPECT_EQ(call->cache(), first);
    EXPECT_EQ(Msg([&] { Run(MCall(Def(Int(), "nn"), "f")); }), "调用空对象的方法:Define|Int32 nn:MemberCall|a.f");

    // Statics.
    auto widget = Kw("Widget");
    auto scall = With(std::make_shared<VKS_Expression_StaticFunction>(widget, Sym("Add")), {I(2), I(3)});
    EXPECT_EQ(IntOf(Run(scall)), 5);
    EXPECT_EQ(IntOf(Run(scall)), 5);
    EXPECT_NE(scall->cache()->info, nullptr);
    Widget::level = 1;
    Run(With(std::make_shared<VKS_Expression_StaticSetValue>(widget, Sym("level")), {I(7)}));
    EXPECT_EQ(Widget::level, 7);
    r = Run(std::make_shared<VKS_Expression_StaticMath>(widget, Sym("level"), u'-'));
    EXPECT_EQ(IntOf(r), 6);
    EXPECT_EQ(Widget::level, 6);
    EXPECT_EQ(IntOf(Run(std::make_shared<VKS_Expression_StaticFind>(widget, Sym("level")))), 6);
    // A type left unresolved at compile time fails when run.
    EXPECT_EQ(ErrClass([&] { Run(std::make_shared<VKS_Expression_StaticFind>(nullptr, Sym("x"))); }),
              "System.NullReferenceException");
    EXPECT_EQ(ErrClass([&] { Run(std::make_shared<VKS_Expression_FunctionNew>(nullptr)); }),
              "System.NullReferenceException");
}

TEST_F(NodesCall, ScriptInstancesAnswerWithTheirOwnClass) {
    auto cls = Class("Pet");
    Field(*cls, "m", e.env->GetType(Int()));
    Method(*cls, "Speak", Blk({Return(Math(u'+', Get("m"), I(100)))}), false);
    VKS_CellRef inst = cls->stype()->New(*e.ctx, nullptr);
    // Held in a variable of type object.
    Let("o", CoreIds().Object, inst->value);
    Run(With(std::make_shared<VKS_Expression_MemberSetValue>(Sym("m")), {Get("o"), I(4)}));
    EXPECT_EQ(IntOf(Run(Member(Get("o"), "m"))), 4);
    auto call = MCall(Get("o"), "Speak");
    EXPECT_EQ(IntOf(Run(call)), 104);
    // A script class marks the record failed: every run makes a full call.
    ASSERT_NE(call->cache(), nullptr);
    EXPECT_TRUE(call->cache()->cachefail);
    EXPECT_EQ(IntOf(Run(call)), 104);
    // o.m++ asks the table of object, which has no such member.
    EXPECT_EQ(ErrClass([&] { Run(With(std::make_shared<VKS_Expression_MemberMath>(Sym("m"), u'+'), {Get("o")})); }),
              "System.NullReferenceException");
}

TEST_F(NodesCall, LambdasShareCellsThatExistedWhenMade) {
    // int a = 0; for (int p = 0; p < 2; p++) { int b = p; made.Add(() => {}); }
    Run(Def(Int(), "a", I(0)));
    std::vector<Ref<DeleLambda>> made;
    auto lambda = With(std::make_shared<VKS_Expression_Lambda>(), {Blk({Get("x")}), Blk({})});
    auto keep = Fn([&](VKS_Content& c) {
        VKS_CellRef l = lambda->ComputeValue(c);
        EXPECT_EQ(l->type, VKType::From(EngineTypes().DeleLambda));
        made.push_back(Ref<DeleLambda>(l->value.As<DeleLambda>()));
        return VKS_CellRef();
    });
    Run(For(Def(Int(), "p", I(0)), Lt(Get("p"), I(2)), Inc("p"), Blk({Def(Int(), "b", Get("p")), keep, Def(Int(), "later", I(1))})));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->paramNames.size(), 1u);
    EXPECT_EQ(made[0]->content->Get(Sym("a")).Get(), made[1]->content->Get(Sym("a")).Get());
    EXPECT_EQ(made[0]->content->Get(Sym("a")).Get(), e.ctx->Get(Sym("a")).Get());
    EXPECT_NE(made[0]->content->Get(Sym("b")).Get(), made[1]->content->Get(Sym("b")).Get());
    EXPECT_EQ(IntOf(made[1]->content->Get(Sym("b"))), 1);
    EXPECT_EQ(made[0]->content->GetQuiet(Sym("later")), nullptr);
    // A parameter node that is neither a name nor a declaration is refused.
    EXPECT_EQ(Msg([&] { Run(With(std::make_shared<VKS_Expression_Lambda>(), {Blk({I(1)}), Blk({})})); }),
              "DeleLambda 参数不正确");
}

TEST(NodesCallText, NodeTexts) {
    Ref<IVKS_Type> none;
    struct Case {
        VKS_ExprPtr node;
        const char* text;
    };
    auto withArgs = [](std::shared_ptr<VKS_ExpressionList> n, int count) {
        for (int i = 0; i < count; ++i) n->Add(I(i));
        return n;
    };
    const Case cases[] = {
        {withArgs(std::make_shared<VKS_Expression_Function>(Sym("f")), 2), "Call|f(params[2)"},
        {withArgs(std::make_shared<VKS_Expression_FunctionNew>(none), 0), "new|(params[0)"},
        {withArgs(std::make_shared<VKS_Expression_FunctionNewArray>(none), 3), "new|(params[3)"},
        {std::make_shared<VKS_Expression_IndexFind>(), "IndexFind[]|"},
        {std::make_shared<VKS_Expression_IndexSetValue>(), "IndexSet[]=|"},
        {std::make_shared<VKS_Expression_Lambda>(), "()=>{}|"},
        {std::make_shared<VKS_Expression_MemberFind>(Sym("m")), "MemberFind|a.m"},
        {std::make_shared<VKS_Expression_MemberFunction>(Sym("f")), "MemberCall|a.f"},
        {std::make_shared<VKS_Expression_MemberMath>(Sym("m"), u'+'), "VKS_Expression_MemberMath|a.m |+"},
        {std::make_shared<VKS_Expression_MemberSetValue>(Sym("m")), "MemberSetvalue|a.m"},
        {std::make_shared<VKS_Expression_StaticFind>(none, Sym("s")), "StaticFind|.s"},
        {std::make_shared<VKS_Expression_StaticFunction>(none, Sym("f")), "StaticCall|.f"},
        {std::make_shared<VKS_Expression_StaticMath>(none, Sym("s"), u'-'), "StaticMath|.s |-"},
        {std::make_shared<VKS_Expression_StaticSetValue>(none, Sym("s")), "StaticSetvalue|.s="},
    };
    for (const auto& c : cases) EXPECT_EQ(c.node->ToString().ToUtf8(), c.text);
    EXPECT_EQ(std::make_shared<VKS_Expression_StaticFind>(none, Sym("s"))->listParam(), nullptr);
    BridgeEnv e;
    auto intType = Ref<IVKS_Type>(e.env->GetTypeByKeyword(String("int")));
    EXPECT_EQ(std::make_shared<VKS_Expression_StaticFind>(intType, Sym("MaxValue"))->ToString().ToUtf8(),
              "StaticFind|int.MaxValue");
}

}  // namespace
}  // namespace gs::node_test
