// Variable and statement nodes: declarations and their errors, loops and their markers,
// scopes of lone bodies, try/catch by class and the restored state, throw.
#include "node_support.h"

#include "platform/reflect/Collections.h"
#include "platform/reflect/Errors.h"

namespace gs::node_test {
namespace {

VKType* Int() { return CoreIds().Int32; }

class NodesFlow : public ::testing::Test {
protected:
    // Nodes are kept alive: a failed run leaves them on the context's node stack.
    VKS_CellRef Run(const VKS_ExprPtr& n) {
        keep_.push_back(n);
        return n->ComputeValue(*e.ctx);
    }
    int32_t Var(const char* n) { return IntOf(e.ctx->Get(Sym(n))); }
    BridgeEnv e;
    std::vector<VKS_ExprPtr> keep_;
};

TEST_F(NodesFlow, ForBreakSkipsTheStepContinueRunsIt) {
    // for (int i = 0; i < 10; i++) { if (i == 2) continue; if (i == 3) break; count += 1; }
    Run(Def(Int(), "count", I(0)));
    auto body = Blk({If(Eq(Get("i"), I(2)), Continue()), If(Eq(Get("i"), I(3)), Break()), AddTo(Get("count"), I(1))});
    Probe steps;
    auto stepBoth = Blk({steps.Node(), Inc("i")});
    EXPECT_EQ(Run(For(Def(Int(), "i", I(0)), Lt(Get("i"), I(10)), stepBoth, body)), nullptr);
    EXPECT_EQ(steps.runs, 3);   // after 0, 1 and the continue at 2; not after the break
    EXPECT_EQ(Var("count"), 2);
    EXPECT_EQ(e.ctx->GetQuiet(Sym("i")), nullptr);   // the loop's scope is closed
}

TEST_F(NodesFlow, LoopsAndMarkers) {
    // do { break; } while (probe) never evaluates the condition.
    Probe cond;
    Run(DoWhile(Blk({Break()}), cond.Node([](VKS_Content&) { return Cell(CoreIds().Bool, Value(true)); })));
    EXPECT_EQ(cond.runs, 0);

    // while (true) { for (;;) { return 7; } } answers the return cell through both loops.
    VKS_CellRef r = Run(Blk({While(B(true), Blk({For(nullptr, nullptr, nullptr, Blk({Return(I(7))}))}))}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->breakBlock, VKS_ContentValue::kReturn);
    EXPECT_EQ(IntOf(r), 7);

    // return without value: void type, no value; the returned variable's cell carries no marker.
    r = Run(Return());
    EXPECT_EQ(r->type, VKType::From(CoreTypes().Void));
    EXPECT_TRUE(r->value.IsNull());
    Run(Def(Int(), "v", I(3)));
    r = Run(Return(Get("v")));
    EXPECT_EQ(e.ctx->Get(Sym("v"))->breakBlock, 0);
    EXPECT_NE(r.Get(), e.ctx->Get(Sym("v")).Get());

    // do-while counts down and stops when the condition turns false.
    Run(Def(Int(), "n", I(3)));
    Run(DoWhile(AddTo(Get("n"), I(1), u'-'), Cmp(logictoken::more, Get("n"), I(0))));
    EXPECT_EQ(Var("n"), 0);
}

TEST_F(NodesFlow, LoneBodiesGetAScopeOfTheirOwn) {
    // if (true) int a = 1;  — a is gone after the branch; a while body declaring per pass works.
    Run(If(B(true), Def(Int(), "a", I(1))));
    EXPECT_EQ(e.ctx->GetQuiet(Sym("a")), nullptr);
    Run(Def(Int(), "k", I(0)));
    Run(While(Lt(Get("k"), I(3)), Blk({Def(Int(), "inner", Get("k")), Inc("k")})));
    EXPECT_EQ(Var("k"), 3);
    // Declaring in a nested block a name an enclosing scope holds fails.
    EXPECT_EQ(Msg([&] { Run(Blk({Def(Int(), "k", I(1))})); }), "System.Int32:k已经定义过");
    EXPECT_EQ(Msg([&] { Run(Def(Int(), "k")); }), "已经定义过");
}

TEST_F(NodesFlow, VariableErrorsAndConditions) {
    EXPECT_EQ(Msg([&] { Run(Get("nope")); }), "值nope没有定义过");
    EXPECT_EQ(Msg([&] { Run(Set("nope", I(1))); }).rfind("值没有定义过nope", 0), 0u);
    EXPECT_EQ(e.ctx->GetQuiet(Sym("nope")), nullptr);
    EXPECT_EQ(ErrClass([&] { Run(If(I(1), Blk({}))); }), "System.InvalidCastException");
    EXPECT_EQ(ErrClass([&] { Run(If(Def(Int(), "c"), Blk({}))); }), "System.NullReferenceException");
    EXPECT_EQ(ErrClass([&] { Run(Def(Int(), "d", Def(Int(), "x"))); }), "System.NullReferenceException");
    // A condition typed object holding true is accepted by if.
    e.ctx->DefineAndSet(Sym("o"), CoreIds().Object, Value(true));
    EXPECT_EQ(IntOf(Run(If(Get("o"), Return(I(4))))), 4);
}

TEST_F(NodesFlow, DeclarationsConvertAndVarFixesItsType) {
    // int x = 5L converts; double d = 1 converts.
    Run(Def(Int(), "x", L(5)));
    EXPECT_EQ(e.ctx->Get(Sym("x"))->value.Kind(), ValueKind::Int32);
    Run(Def(CoreIds().Double, "d", I(1)));
    EXPECT_EQ(e.ctx->Get(Sym("d"))->value.Kind(), ValueKind::Double);

    // var v = f(); in a loop: int first, long later -> converted to int on later runs.
    int pass = 0;
    auto decl = Def(CoreIds().Var, "v", Fn([&](VKS_Content&) {
                        return pass++ == 0 ? IntCell(1) : Cell(CoreIds().Int64, Value(int64_t(2)));
                    }));
    EXPECT_EQ(decl->ToString(), String("Define|var v="));
    Run(Blk({decl}));
    EXPECT_EQ(decl->value_type(), Int());
    Run(Def(CoreIds().Int64, "marker"));
    auto probe = Blk({decl, Fn([&](VKS_Content& c) {
                          EXPECT_EQ(c.Get(Sym("v"))->value.Kind(), ValueKind::Int32);
                          EXPECT_EQ(c.Get(Sym("v"))->type, Int());
                          return VKS_CellRef();
                      })});
    Run(probe);

    // var s = null keeps var until the first non-null value assigned.
    auto s = Def(CoreIds().Var, "s", Null());
    Run(s);
    EXPECT_EQ(s->value_type(), CoreIds().Var);
    EXPECT_EQ(e.ctx->Get(Sym("s"))->type, CoreIds().Var);
    Run(Set("s", Null()));
    EXPECT_EQ(e.ctx->Get(Sym("s"))->type, CoreIds().Var);
    Run(Set("s", I(4)));
    EXPECT_EQ(e.ctx->Get(Sym("s"))->type, Int());
    // A typed variable converts assigned values to its type.
    Run(Set("x", L(9)));
    EXPECT_EQ(e.ctx->Get(Sym("x"))->value.Kind(), ValueKind::Int32);
    EXPECT_EQ(Var("x"), 9);
}

TEST_F(NodesFlow, ForEachOverCollectionsAndTexts) {
    auto list = MakeRef<ListObject>(ArrayListType());
    list->Add(Value());
    list->Add(Value(int32_t(3)));
    list->Add(Value(int32_t(4)));
    e.ctx->DefineAndSet(Sym("list"), VKType::From(ArrayListType()), Value(list));
    Run(Def(Int(), "sum", I(0)));
    std::vector<VKType*> seen;
    auto body = Blk({Fn([&](VKS_Content& c) {
                         seen.push_back(c.Get(Sym("x"))->type);
                         return VKS_CellRef();
                     }),
                     If(Eq(Get("x"), Null()), Continue()), If(Eq(Get("x"), I(4)), Break()), AddTo(Get("sum"), Get("x"))});
    EXPECT_EQ(Run(ForEach(Def(CoreIds().Var, "x"), Get("list"), body)), nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], CoreIds().Var);   // var until the first non-null element
    EXPECT_EQ(seen[1], Int());
    EXPECT_EQ(Var("sum"), 3);
    EXPECT_EQ(e.ctx->GetQuiet(Sym("x")), nullptr);

    // A string enumerates its characters; a return leaves the loop with its cell.
    VKS_CellRef r = Run(ForEach(Def(CoreIds().Char, "ch"), S("ab"),
                                If(Eq(Get("ch"), std::make_shared<VKS_Value_Value<char16_t>>(u'b')), Return(I(1)))));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->breakBlock, VKS_ContentValue::kReturn);

    EXPECT_EQ(ErrClass([&] { Run(ForEach(Def(Int(), "y"), I(5), Blk({}))); }), "System.NullReferenceException");
    EXPECT_EQ(ErrClass([&] { Run(ForEach(Def(Int(), "y2"), Null(), Blk({}))); }), "System.NullReferenceException");
    EXPECT_EQ(ErrClass([&] { Run(ForEach(Get("list"), Get("list"), Blk({}))); }), "System.NullReferenceException");
}

VKS_ExprPtr Raise(std::function<void()> f) {
    return Fn([f](VKS_Content&) -> VKS_CellRef {
        f();
        return nullptr;
    });
}

TEST_F(NodesFlow, TryCatchesByClassInClauseOrder) {
    VKType* argEx = VKType::From(HostTypeOfException(ArgumentException()));
    VKType* argNull = VKType::From(HostTypeOfException(ArgumentNullException()));
    Run(Def(Int(), "which", I(0)));
    auto tryNode = [&](VKS_ExprPtr body, VKType* first, VKType* second) {
        return With(std::make_shared<VKS_Expression_LoopTry>(),
                    {body, Def(first, "e1"), Set("which", I(1)), Def(second, "e2"), Set("which", I(2))});
    };
    auto throwsNull = Raise([] { throw ArgumentNullException(String("p")); });
    // A derived error runs the first clause even though the second names its exact class.
    Run(tryNode(throwsNull, argEx, argNull));
    EXPECT_EQ(Var("which"), 1);
    // object matches every error; an interface type never does.
    Run(Set("which", I(0)));
    Run(tryNode(throwsNull, VKType::From(CoreTypes().Object), argNull));
    EXPECT_EQ(Var("which"), 1);
    Run(Set("which", I(0)));
    Run(tryNode(throwsNull, VKType::From(EnumerableInterface()), argNull));
    EXPECT_EQ(Var("which"), 2);
    // No clause matches: the same error goes on, with its class and message.
    auto io = Raise([] { throw IOException(String("disk")); });
    try {
        Run(tryNode(io, argEx, argNull));
        FAIL();
    } catch (const IOException& x) {
        EXPECT_EQ(x.Message(), String("disk"));
    }
    // The clause variable holds the error object.
    Run(Blk({With(std::make_shared<VKS_Expression_LoopTry>(),
                  {throwsNull, Def(argEx, "err"), Fn([&](VKS_Content& c) {
                       auto* obj = c.Get(Sym("err"))->value.As<ExceptionObject>();
                       EXPECT_NE(obj, nullptr);
                       if (obj) {
                           EXPECT_EQ(std::string(obj->Get().ClassName()), "System.ArgumentNullException");
                       }
                       return VKS_CellRef();
                   })})}));
}

TEST_F(NodesFlow, TryAnswersNothingAndRestoresTheState) {
    // { try { return 1; } catch (object e) {} return 2; } answers 2.
    auto method = Blk({With(std::make_shared<VKS_Expression_LoopTry>(),
                            {Blk({Return(I(1))}), Def(CoreIds().Object, "e"), Blk({})}),
                       Return(I(2))});
    EXPECT_EQ(IntOf(Run(method)), 2);

    // The failed body's variables stay declared while the clause runs, and are gone after.
    auto failing = Blk({Def(Int(), "t", I(1)), Blk({Def(Int(), "u", I(2)), Throw(I(5))})});
    std::size_t stackBefore = e.ctx->stackExpr().size();
    int32_t depthBefore = e.ctx->Depth();
    auto clauseSeesT = Blk({Fn([&](VKS_Content& c) {
        EXPECT_NE(c.GetQuiet(Sym("t")), nullptr);
        EXPECT_NE(c.GetQuiet(Sym("u")), nullptr);
        EXPECT_GT(c.stackExpr().size(), stackBefore + 2);
        return VKS_CellRef();
    })});
    auto t = With(std::make_shared<VKS_Expression_LoopTry>(), {failing, Def(CoreIds().Object, "ex"), clauseSeesT});
    EXPECT_EQ(Run(t), nullptr);
    EXPECT_EQ(e.ctx->GetQuiet(Sym("t")), nullptr);
    EXPECT_EQ(e.ctx->GetQuiet(Sym("u")), nullptr);
    EXPECT_EQ(e.ctx->GetQuiet(Sym("ex")), nullptr);
    EXPECT_EQ(e.ctx->stackExpr().size(), stackBefore);
    EXPECT_EQ(e.ctx->Depth(), depthBefore);
    // ... so the same code runs again without "已经定义过".
    EXPECT_EQ(Run(t), nullptr);

    // A clause declaring a name the failed body still holds raises the declaration error.
    auto clash = With(std::make_shared<VKS_Expression_LoopTry>(),
                      {failing, Def(CoreIds().Object, "ex"), Blk({Def(Int(), "t", I(3))})});
    EXPECT_EQ(Msg([&] { Run(clash); }), "System.Int32:t已经定义过");
}

TEST_F(NodesFlow, ThrowWrapsValuesAndRaisesErrorObjectsAsTheyAre) {
    EXPECT_EQ(Msg([&] { Run(Throw(I(5))); }), "<System.Int32>5");
    EXPECT_EQ(ErrClass([&] { Run(Throw(I(5))); }), "System.Exception");
    EXPECT_EQ(ErrClass([&] { Run(std::make_shared<VKS_Expression_Throw>()); }), "System.IndexOutOfRangeException");
    EXPECT_EQ(ErrClass([&] { Run(Throw(Def(Int(), "z"))); }), "System.NullReferenceException");
    auto obj = WrapException(std::make_shared<KeyNotFoundException>(String("k")));
    e.ctx->DefineAndSet(Sym("err"), VKType::From(obj->GetType()), Value(obj));
    EXPECT_EQ(ErrClass([&] { Run(Throw(Get("err"))); }), "System.Collections.Generic.KeyNotFoundException");
    EXPECT_EQ(Msg([&] { Run(Throw(Get("err"))); }), "k");
}

TEST_F(NodesFlow, ErrorsLeaveTheNodeOnTheStack) {
    auto bad = Get("missing");
    auto ifNode = If(B(true), Blk({bad}));
    EXPECT_THROW(Run(ifNode), Exception);
    const auto& st = e.ctx->stackExpr();
    ASSERT_EQ(st.size(), 3u);   // if, block, read
    EXPECT_EQ(st[0], ifNode.get());
    EXPECT_EQ(st[2], bad.get());
}

TEST_F(NodesFlow, OneTreeServesContextsWithOtherLayouts) {
    // The same nodes run in contexts whose variables sit at other places.
    auto read = Get("x");
    auto inc = Inc("x");
    auto assign = Set("x", I(7));
    auto other = e.env->CreateContent();
    e.ctx->DefineAndSet(Sym("x"), Int(), Value(int32_t(1)));
    other->DefineAndSet(Sym("a"), Int(), Value(int32_t(100)));
    other->DefineAndSet(Sym("b"), Int(), Value(int32_t(200)));
    other->DefineAndSet(Sym("x"), Int(), Value(int32_t(2)));
    EXPECT_EQ(IntOf(read->ComputeValue(*e.ctx)), 1);
    EXPECT_EQ(IntOf(read->ComputeValue(*other)), 2);
    EXPECT_EQ(IntOf(inc->ComputeValue(*other)), 3);
    EXPECT_EQ(IntOf(inc->ComputeValue(*e.ctx)), 2);
    assign->ComputeValue(*other);
    EXPECT_EQ(IntOf(other->Get(Sym("x"))), 7);
    EXPECT_EQ(IntOf(other->Get(Sym("a"))), 100);
    EXPECT_EQ(IntOf(e.ctx->Get(Sym("x"))), 2);
    // A context without the variable falls back to the context's own lookup and error.
    auto empty = e.env->CreateContent();
    empty->DefineAndSet(Sym("y"), Int(), Value(int32_t(0)));
    EXPECT_EQ(Msg([&] { read->ComputeValue(*empty); }), "值x没有定义过");
}

TEST(NodesFlowText, NodeTexts) {
    struct Case {
        VKS_ExprPtr node;
        const char* text;
    };
    const Case cases[] = {
        {Def(CoreIds().Int32, "x"), "Define|Int32 x"},
        {Def(CoreIds().Int32, "x", I(1)), "Define|Int32 x="},
        {Get("x"), "GetValue|x"},
        {Set("x", I(1)), "SetValue|x="},
        {If(B(true), nullptr), "If|"},
        {For(nullptr, nullptr, nullptr, nullptr), "For|"},
        {ForEach(nullptr, nullptr, nullptr), "ForEach|"},
        {While(nullptr, nullptr), "While|"},
        {DoWhile(nullptr, nullptr), "Do{}While|"},
        {Break(), "break;"},
        {Continue(), "continue;"},
        {Return(), "return|"},
        {std::make_shared<VKS_Expression_LoopTry>(), "Try|"},
        {Throw(nullptr), "throw|"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.node->ToString().ToUtf8(), c.text);
    EXPECT_EQ(Get("x")->listParam(), nullptr);
    EXPECT_EQ(Break()->listParam(), nullptr);
    EXPECT_EQ(Continue()->listParam(), nullptr);
    EXPECT_NE(Def(CoreIds().Int32, "x")->listParam(), nullptr);
}

}  // namespace
}  // namespace gs::node_test
