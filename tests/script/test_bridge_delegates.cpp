// Delegates, lambdas and events across the host boundary.
#include <gtest/gtest.h>

#include "bridge_support.h"
#include "platform/reflect/Gc.h"
#include "script/RegHelper_Dele.h"
#include "script/RegHelper_TypeFunction.h"
#include "script/SType.h"
#include "script/VKS_Type_Class.h"

namespace gs::bridge_test {
namespace {

// Host object with one event for each handler shape the tests attach: onClick is bound as void(),
// onValue as void(int). Tests attach script handlers through Op and then raise the events directly
// from C++.
class Button : public Object {
public:
    GS_HOST_OBJECT(Button)
    Event onClick;
    Event onValue;
};

// Delegate types shared by the tests. The pointers stay the same for the whole process, so
// VKType::From on one of them gives the same script id wherever it is used.
struct DeleTypes {
    const HostType* voidFn;   // void()
    const HostType* intFn;    // void(int)
    const HostType* intToInt; // int(int)
};

// The function-local static makes the initializer run once, on the first call, however many tests
// ask. Repeating it would define the same type names again, so tests get their types from here
// instead of defining their own.
const DeleTypes& Dt() {
    static DeleTypes t = [] {
        DeleTypes d;
        d.voidFn = DefineDelegateType("BridgeTest.VoidCallback", CoreTypes().Void, {});
        d.intFn = DefineDelegateType("BridgeTest.ValueCallback", CoreTypes().Void, {CoreTypes().Int32});
        d.intToInt = DefineDelegateType("BridgeTest.IntMap", CoreTypes().Int32, {CoreTypes().Int32});
        // Button is bound after voidFn and intFn exist, because each event registration takes its
        // delegate type as an argument.
        bind<Button>("BridgeTest.Button")
            .ctor<>()
            .event("onClick", &Button::onClick, d.voidFn)
            .event("onValue", &Button::onValue, d.intFn);
        return d;
    }();
    return t;
}

// Script ids for the two callable values a script can hold. The id placed on a cell decides which
// script type handles it in Op and ToDelegate, so a method reference under LambdaId would be sent
// to the wrong conversion.
VKType* FnId() { return VKType::From(EngineTypes().DeleFunction); }
VKType* LambdaId() { return VKType::From(EngineTypes().DeleLambda); }

// Fixture with a script class Hero whose Int32 member clicks records what its handlers did. Tests
// therefore check a handler's effect by reading Clicks on the instance it was bound to.
class BridgeDelegates : public ::testing::Test {
protected:
    // The instances are created last, after clicks and the four methods are on the class. Clicks
    // dereferences the member lookup without a check, so an instance lacking that member would
    // crash the test instead of failing it.
    void SetUp() override {
        Dt();
        Register(e);
        hero = MakeRef<VKS_Type_Class>(String("Hero"), false, String("hero.cs"));
        e.env->RegType(Ref<IVKS_Type>(hero));
        SType& s = *hero->stype();
        SType::Member clicks;
        clicks.type = Ref<IVKS_Type>(e.env->GetType(CoreIds().Int32));
        s.AddMember(Sym("clicks"), clicks);
        // Get hands back the member's own cell, not a copy of its value. Writing cell->value
        // therefore changes the instance the method is bound to, and that is what Clicks reads
        // afterwards.
        AddMethod("OnClick", {}, Fn([](VKS_Content& c) {
                      VKS_CellRef cell = c.Get(Sym("clicks"));
                      cell->value = Value(cell->value.AsInt32() + 1);
                      return VKS_CellRef();
                  }));
        // Adds the argument to the counter instead of replacing it, so the total also shows that
        // no call was lost: 5 followed by 6 must leave 11.
        AddMethod("OnValue", {"v"}, Fn([](VKS_Content& c) {
                      VKS_CellRef cell = c.Get(Sym("clicks"));
                      cell->value = Value(cell->value.AsInt32() + c.Get(Sym("v"))->value.AsInt32());
                      return VKS_CellRef();
                  }));
        // Used behind a one-argument delegate: a receives the argument and b has no cell at all.
        // GetQuiet answers nullptr for a missing name, so the check runs inside the call, where
        // the parameters are visible.
        AddMethod("TwoParams", {"a", "b"}, Fn([](VKS_Content& c) {
                      c.Get(Sym("clicks"))->value = c.Get(Sym("a"))->value;
                      EXPECT_EQ(c.GetQuiet(Sym("b")), nullptr);
                      return VKS_CellRef();
                  }));
        // The return type has to be written out: a lambda that only throws would otherwise be
        // deduced as returning void.
        AddMethod("Boom", {}, Fn([](VKS_Content&) -> VKS_CellRef { throw InvalidOperationException(String("boom")); }));
        instA = New();
        instB = New();
    }
    // Takes the environment as a parameter because the identity test prepares a second one with
    // the same host types.
    void Register(BridgeEnv& env) {
        env.Reg(TypeOf<Button>(), "Button");
        env.Reg(Dt().voidFn, "VoidCallback");
        env.Reg(Dt().intFn, "ValueCallback");
        env.Reg(Dt().intToInt, "IntMap");
    }
    // Writes the function straight into Hero's table, with Int32 as the type of each parameter.
    // Adding a name that is already there replaces the earlier function.
    void AddMethod(const char* name, std::vector<const char*> params, VKS_ExprPtr body) {
        SType::Function f;
        for (const char* p : params) {
            f._paramnames.push_back(Sym(p));
            f._paramtypes.push_back(Ref<IVKS_Type>(e.env->GetType(CoreIds().Int32)));
        }
        f.expr_runtime = std::move(body);
        hero->stype()->functions[Sym(name)] = std::move(f);
    }
    // Passing nullptr means there are no constructor arguments. The new object comes back inside a
    // cell and is unwrapped to a SInstance reference.
    Ref<SInstance> New() { return Ref<SInstance>(hero->stype()->New(*e.ctx, nullptr)->value.As<SInstance>()); }
    static int32_t Clicks(const Ref<SInstance>& i) { return (*i->FindMember(Sym("clicks")))->value.AsInt32(); }

    // Builds a new DeleFunction on every call. When two conversions still give the same delegate,
    // that identity comes from a cache behind the conversion and not from the reference object.
    // inst may be null, which stands for a reference made with no current instance.
    VKS_CellRef Ref_(const Ref<SInstance>& inst, const char* method) {
        return Cell(FnId(), Value(MakeRef<DeleFunction>(Ref<SType>(hero->stype()), inst, Sym(method))));
    }
    // The lambda is tied to the fixture's context at this moment, so variables it should see must
    // be defined in e.ctx before this call.
    VKS_CellRef Lambda(VKS_ExprList params, VKS_ExprPtr body) {
        return Cell(LambdaId(), Value(MakeRef<DeleLambda>(*e.ctx, params, std::move(body))));
    }
    // left <code> right through the script type of the left cell, as the operator nodes do.
    Value Op(BridgeEnv& env, char16_t code, VKS_CellRef left, VKS_CellRef right, VKType** rt = nullptr) {
        // The result type starts as Int32, not null, so that a null seen by the caller proves
        // Math2Value cleared it. The right cell is dereferenced and must not be null, while the
        // left cell may hold a null value because its type alone selects the operator code.
        VKType* r = CoreIds().Int32;
        Value v = env.env->GetType(left->type)->Math2Value(*env.ctx, code, left->value, *right, r);
        if (rt) *rt = r;
        return v;
    }
    // Reads the event as a script would, through the member table. Inside the fixture this name
    // hides the host class Event.
    VKS_CellRef Event(const Ref<Button>& b, const char* name) {
        return e.Table(TypeOf<Button>()).MemberValueGet(*e.ctx, Value(b), Sym(name));
    }
    // The source cell's script type performs the conversion, so this one helper covers method
    // references and lambdas. The environment is a parameter because the resulting delegate
    // depends on it.
    Value ToDelegate(BridgeEnv& env, VKS_CellRef src, const HostType* deleType) {
        return env.env->GetType(src->type)->ConvertTo(*env.ctx, src->value, VKType::From(deleType));
    }

    BridgeEnv e;
    Ref<VKS_Type_Class> hero;
    Ref<SInstance> instA, instB;
};

TEST_F(BridgeDelegates, MethodReferenceAddedAndRemovedFromAnEvent) {
    Ref<Button> b = MakeRef<Button>();
    // The result of Op is ignored: for an event, plus attaches the handler to the host object
    // itself.
    Op(e, u'+', Event(b, "onClick"), Ref_(instA, "OnClick"));
    b->onClick.Raise({});
    EXPECT_EQ(Clicks(instA), 1);
    // A new reference to the same method of the same instance removes the same delegate.
    Op(e, u'-', Event(b, "onClick"), Ref_(instA, "OnClick"));
    EXPECT_TRUE(b->onClick.IsEmpty());
    b->onClick.Raise({});
    EXPECT_EQ(Clicks(instA), 1);
}

TEST_F(BridgeDelegates, LambdaRemovedWithAnotherLambdaStaysAttached) {
    Ref<Button> b = MakeRef<Button>();
    int calls = 0;
    auto body = Fn([&calls](VKS_Content&) { ++calls; return VKS_CellRef(); });
    // The same lambda cell is used for plus and minus, and the handler still stays attached. A
    // method reference behaves differently, since a new one finds the delegate that was added
    // before.
    VKS_CellRef lam = Lambda({}, body);
    Op(e, u'+', Event(b, "onClick"), lam);
    Op(e, u'-', Event(b, "onClick"), lam);
    EXPECT_FALSE(b->onClick.IsEmpty());
    b->onClick.Raise({});
    EXPECT_EQ(calls, 1);
}

TEST_F(BridgeDelegates, DelegateVariableCombineAndRemove) {
    // A null delegate variable. The cell's type still says VoidCallback, which is how plus finds
    // the delegate operator without a value to look at.
    VKS_CellRef var = Cell(VKType::From(Dt().voidFn), Value());
    // += on null gives the method's cached delegate; a second += lists it twice.
    Value d1 = Op(e, u'+', var, Ref_(instA, "OnClick"));
    ASSERT_NE(d1.As<Delegate>(), nullptr);
    EXPECT_EQ(d1.As<Delegate>()->InvocationList().size(), 1u);
    // Op returns the combined delegate and does not store it in var, so each step wraps the
    // previous result in a new cell of the same type. The list goes from null to 1 entry, to 2,
    // back to 1, and then to null.
    Value d2 = Op(e, u'+', Cell(var->type, d1), Ref_(instA, "OnClick"));
    ASSERT_EQ(d2.As<Delegate>()->InvocationList().size(), 2u);
    d2.As<Delegate>()->Invoke({});
    // One Invoke runs both entries of the list, and both are the same method of instA, so the
    // counter goes from 0 to 2.
    EXPECT_EQ(Clicks(instA), 2);
    Value d3 = Op(e, u'-', Cell(var->type, d2), Ref_(instA, "OnClick"));
    EXPECT_EQ(d3.As<Delegate>()->InvocationList().size(), 1u);
    // Removing the last entry gives a null value and not a delegate with an empty list, so the
    // variable is back where it started.
    EXPECT_TRUE(Op(e, u'-', Cell(var->type, d3), Ref_(instA, "OnClick")).IsNull());
}

TEST_F(BridgeDelegates, OnlyPlusAndMinusAndEventPlusAnswersTheEvent) {
    Ref<Button> b = MakeRef<Button>();
    for (char16_t code : {u'*', u'/', u'%'}) {
        EXPECT_THROW(Op(e, code, Event(b, "onClick"), Ref_(instA, "OnClick")), NotSupportedException);
        EXPECT_THROW(Op(e, code, Cell(VKType::From(Dt().voidFn), Value()), Ref_(instA, "OnClick")), NotSupportedException);
    }
    // The refused operators must not have attached the handler before throwing.
    EXPECT_TRUE(b->onClick.IsEmpty());
    VKType* rt = CoreIds().Int32;
    VKS_CellRef ev = Event(b, "onClick");
    Value r = Op(e, u'+', ev, Ref_(instA, "OnClick"), &rt);
    // Plus on an event answers the very event value it was given, with the result type cleared to
    // null. An assignment form can then write the same event back.
    EXPECT_TRUE(r.ReferenceEquals(ev->value));
    EXPECT_EQ(rt, nullptr);
    EXPECT_FALSE(b->onClick.IsEmpty());
    // A left operand that is neither delegate, event nor null.
    Ref<Button> other = MakeRef<Button>();
    // Pairs the delegate type's operator with a Button value. The right operand is a valid method
    // reference, so the left value is what causes the exception.
    VKType* dt = VKType::From(Dt().voidFn);
    VKType* ignored = nullptr;
    EXPECT_THROW(e.env->GetType(dt)->Math2Value(*e.ctx, u'+', Value(other), *Ref_(instA, "OnClick"), ignored),
                 NotSupportedException);
}

TEST_F(BridgeDelegates, MethodReferenceIdentityPerInstanceAndEnvironment) {
    // The two references are separate objects, yet both conversions must answer one delegate.
    // Minus relies on this to find what plus added.
    Value a1 = ToDelegate(e, Ref_(instA, "OnClick"), Dt().voidFn);
    Value a2 = ToDelegate(e, Ref_(instA, "OnClick"), Dt().voidFn);
    Value b1 = ToDelegate(e, Ref_(instB, "OnClick"), Dt().voidFn);
    EXPECT_TRUE(a1.ReferenceEquals(a2));
    EXPECT_FALSE(a1.ReferenceEquals(b1));
    EXPECT_FALSE(a1.Equals(b1));
    // Another delegate type gives another delegate.
    Value v1 = ToDelegate(e, Ref_(instA, "OnValue"), Dt().intFn);
    EXPECT_FALSE(v1.ReferenceEquals(a1));
    // A second environment keeps its own delegate, which runs there.
    BridgeEnv other;
    Register(other);
    other.env->RegType(Ref<IVKS_Type>(hero));
    Value o1 = ToDelegate(other, Ref_(instA, "OnClick"), Dt().voidFn);
    EXPECT_FALSE(o1.ReferenceEquals(a1));
    EXPECT_TRUE(o1.ReferenceEquals(ToDelegate(other, Ref_(instA, "OnClick"), Dt().voidFn)));
    // A reference made where no instance was current lives in the class's table.
    Value s1 = ToDelegate(e, Ref_(nullptr, "OnClick"), Dt().voidFn);
    EXPECT_TRUE(s1.ReferenceEquals(ToDelegate(e, Ref_(nullptr, "OnClick"), Dt().voidFn)));
    // One entry after several conversions: the delegates made for instA and instB are not kept in
    // the class's table, so only the reference without an instance counts here.
    EXPECT_EQ(hero->stype()->deles.size(), 1u);
}

// A handler of this one shape must not break the host code that calls it, so its failure ends as a
// single warning holding both the header and the original message.
TEST_F(BridgeDelegates, ParameterlessVoidLambdaSwallowsButWarns) {
    auto boom = Fn([](VKS_Content&) -> VKS_CellRef { throw InvalidOperationException(String("lambda broke")); });
    Value d = ToDelegate(e, Lambda({}, boom), Dt().voidFn);
    EXPECT_NO_THROW(d.As<Delegate>()->Invoke({}));
    ASSERT_EQ(e.logger->warn.size(), 1u);
    EXPECT_NE(e.logger->warn[0].find("Dump Call lambda in:"), std::string::npos);
    EXPECT_NE(e.logger->warn[0].find("lambda broke"), std::string::npos);
    // Every other shape re-raises after a plain-level line.
    Value d1 = ToDelegate(e, Lambda({std::make_shared<NameNode>("x")}, boom), Dt().intFn);
    EXPECT_THROW(d1.As<Delegate>()->Invoke({Value(int32_t(1))}), InvalidOperationException);
    ASSERT_EQ(e.logger->plain.size(), 1u);
    // rfind with position 0 can match only at the start, so comparing with 0 tests for a prefix.
    // The rest of the dump is left unchecked.
    EXPECT_EQ(e.logger->plain[0].rfind("Dump Call lambda in:\n", 0), 0u);
    // A method reference re-raises even behind the void() delegate that swallows for lambdas. The
    // plain count is 2 because the lambda's line from above is still in the log.
    Value m = ToDelegate(e, Ref_(instA, "Boom"), Dt().voidFn);
    EXPECT_THROW(m.As<Delegate>()->Invoke({}), InvalidOperationException);
    ASSERT_EQ(e.logger->plain.size(), 2u);
    EXPECT_EQ(e.logger->plain[1].rfind("Dump Call in:Hero::Boom\n", 0), 0u);
}

TEST_F(BridgeDelegates, FailedLambdaCallClosesItsScope) {
    // Captured by reference, so one delegate can fail on its first call and succeed on the later
    // ones.
    bool fail = true;
    auto body = Fn([&fail](VKS_Content& c) -> VKS_CellRef {
        // Defined before the throw on purpose. If the failed call left its scope open, the next
        // call would find x or local already defined and throw again.
        c.DefineAndSet(Sym("local"), CoreIds().Int32, Value(int32_t(1)));
        if (fail) throw InvalidOperationException(String("first call fails"));
        return nullptr;
    });
    Value d = ToDelegate(e, Lambda({std::make_shared<NameNode>("x")}, body), Dt().intFn);
    EXPECT_THROW(d.As<Delegate>()->Invoke({Value(int32_t(1))}), InvalidOperationException);
    fail = false;
    EXPECT_NO_THROW(d.As<Delegate>()->Invoke({Value(int32_t(2))}));
    // The third call shows that a successful call closes its scope too.
    EXPECT_NO_THROW(d.As<Delegate>()->Invoke({Value(int32_t(3))}));
}

TEST_F(BridgeDelegates, ParameterCountMismatches) {
    // A parameterless method behind a one-parameter delegate: out of range on every call.
    Value d = ToDelegate(e, Ref_(instA, "OnClick"), Dt().intFn);
    EXPECT_THROW(d.As<Delegate>()->Invoke({Value(int32_t(1))}), ArgumentOutOfRangeException);
    EXPECT_THROW(d.As<Delegate>()->Invoke({Value(int32_t(1))}), ArgumentOutOfRangeException);
    // One plain line per failed call, so the second failure is reported like the first and not
    // remembered silently.
    EXPECT_EQ(e.logger->plain.size(), 2u);
    // Two parameters: the second stays undefined.
    Value two = ToDelegate(e, Ref_(instA, "TwoParams"), Dt().intFn);
    two.As<Delegate>()->Invoke({Value(int32_t(42))});
    EXPECT_EQ(Clicks(instA), 42);
    // A lambda parameter named like a captured variable is already defined.
    e.ctx->DefineAndSet(Sym("taken"), CoreIds().Int32, Value(int32_t(0)));
    Value clash = ToDelegate(e, Lambda({std::make_shared<NameNode>("taken")}, Fn([](VKS_Content&) { return VKS_CellRef(); })),
                             Dt().intFn);
    // Two passes, because the error has to repeat: the first failure must not change what the
    // second call sees.
    for (int i = 0; i < 2; ++i) {
        try {
            clash.As<Delegate>()->Invoke({Value(int32_t(1))});
            // ADD_FAILURE records the problem and lets the loop go on, where FAIL would return
            // from the test.
            ADD_FAILURE();
        } catch (const Exception& ex) {
            EXPECT_NE(ex.Message().ToUtf8().find("已经定义过"), std::string::npos);
        }
    }
}

TEST_F(BridgeDelegates, ResultShapes) {
    Value value;
    // The cell gets n's type, Int32, whatever value holds at the time. The last case is therefore
    // a String inside an Int32 cell, and it fails when the result is turned into the delegate's
    // int.
    auto body = Fn([&value](VKS_Content& c) { return Cell(c.Get(Sym("n"))->type, value); });
    Value d = ToDelegate(e, Lambda({std::make_shared<DeclNode>("n", CoreIds().Int32)}, body), Dt().intToInt);
    value = Value(int32_t(7));
    EXPECT_EQ(d.As<Delegate>()->Invoke({Value(int32_t(1))}).AsInt32(), 7);
    value = Value();
    // A null result passes through unchanged even though the delegate returns Int32; it does not
    // become 0 and does not throw.
    EXPECT_TRUE(d.As<Delegate>()->Invoke({Value(int32_t(1))}).IsNull());
    value = Value(String("text"));
    EXPECT_THROW(d.As<Delegate>()->Invoke({Value(int32_t(1))}), InvalidCastException);
    // The typed declaration is recorded on the lambda value.
    VKS_CellRef lam = Lambda({std::make_shared<DeclNode>("n", CoreIds().Int32)}, body);
    EXPECT_EQ(lam->value.As<DeleLambda>()->paramTypes[0], CoreTypes().Int32);
}

TEST_F(BridgeDelegates, ReenteredLambdaHandlerFailsInTheInnerCall) {
    // Declared before the body that invokes it and filled in afterwards. The capture by reference
    // lets the body see the finished delegate.
    Value self;
    int depth = 0;
    auto body = Fn([&](VKS_Content&) -> VKS_CellRef {
        // Only the outer call, at depth 1, re-enters. Its p is still defined, so binding p = 2
        // fails, and the exception passes through the outer call as nothing there catches it.
        if (++depth == 1) self.As<Delegate>()->Invoke({Value(int32_t(2))});
        return nullptr;
    });
    self = ToDelegate(e, Lambda({std::make_shared<NameNode>("p")}, body), Dt().intFn);
    try {
        self.As<Delegate>()->Invoke({Value(int32_t(1))});
        FAIL();
    } catch (const Exception& ex) {
        EXPECT_NE(ex.Message().ToUtf8().find("已经定义过"), std::string::npos);
    }
}

TEST_F(BridgeDelegates, LambdaValueChecksItsParameters) {
    // The parameter list holds an ordinary expression instead of a name or a declaration, so the
    // constructor refuses it before a delegate is ever requested.
    VKS_ExprList bad{Fn([](VKS_Content&) { return IntCell(1); })};
    try {
        MakeRef<DeleLambda>(*e.ctx, bad, Fn([](VKS_Content&) { return VKS_CellRef(); }));
        FAIL();
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message().ToUtf8(), "DeleLambda 参数不正确");
    }
    VKS_ExprList ab{std::make_shared<NameNode>("a"), std::make_shared<NameNode>("b")};
    Ref<DeleLambda> lam = MakeRef<DeleLambda>(*e.ctx, ab, std::make_shared<FnNode>([](VKS_Content&) { return VKS_CellRef(); }, 12, 30));
    // The key begins with the parameter names joined by underscores, followed by the two numbers
    // given to the body node, 12 and 30. Lambdas with equal parameter names but other body numbers
    // thus get other keys.
    EXPECT_EQ(lam->GetKey().ToUtf8(), "a_b_12_30_1_1");
}

// Closures share the cells visible where the lambda was made: a variable declared before a
// loop is one cell for every pass, one declared in the pass is a new cell each time.
TEST_F(BridgeDelegates, ClosuresInALoopShareOuterCellsAndKeepTheirOwn) {
    e.ctx->DepthAdd();
    e.ctx->DefineAndSet(Sym("total"), CoreIds().Int32, Value(int32_t(0)));
    std::vector<Value> handlers;
    for (int32_t pass = 0; pass < 3; ++pass) {
        // A scope per pass lets i be defined anew. Without the matching DepthRemove, the second
        // pass would find i already defined.
        e.ctx->DepthAdd();
        e.ctx->DefineAndSet(Sym("i"), CoreIds().Int32, Value(pass * 10));
        auto body = Fn([](VKS_Content& c) {
            VKS_CellRef total = c.Get(Sym("total"));
            total->value = Value(total->value.AsInt32() + c.Get(Sym("i"))->value.AsInt32() + c.Get(Sym("x"))->value.AsInt32());
            return VKS_CellRef();
        });
        // Made while the pass's scope is open. The handlers run after it has closed, so each one
        // has to keep its own cell for i alive.
        handlers.push_back(ToDelegate(e, Lambda({std::make_shared<NameNode>("x")}, body), Dt().intFn));
        e.ctx->DepthRemove();
    }
    // The handlers add 0 + 1, 10 + 1 and 20 + 1 to the one shared total, which gives 33.
    for (const Value& h : handlers) h.As<Delegate>()->Invoke({Value(int32_t(1))});
    EXPECT_EQ(e.ctx->Get(Sym("total"))->value.AsInt32(), 0 + 10 + 20 + 3);
    // An assignment outside is seen inside, and a later definition is not.
    e.ctx->Set(Sym("total"), Value(int32_t(100)));
    e.ctx->DefineAndSet(Sym("late"), CoreIds().Int32, Value(int32_t(5)));
    int32_t seen = 0;
    Value probe = ToDelegate(e, Lambda({}, Fn([&](VKS_Content& c) {
                                 seen = c.Get(Sym("total"))->value.AsInt32();
                                 return VKS_CellRef();
                             })),
                             Dt().voidFn);
    probe.As<Delegate>()->Invoke({});
    EXPECT_EQ(seen, 100);
    // The first handler still has i = 0, so with x = 0 the total stays 100. Had it shared the last
    // pass's cell, the result would be 120.
    handlers[0].As<Delegate>()->Invoke({Value(int32_t(0))});
    EXPECT_EQ(e.ctx->Get(Sym("total"))->value.AsInt32(), 100);
}

TEST_F(BridgeDelegates, LambdaDoesNotSeeLaterDefinitions) {
    VKS_CellRef lam = Lambda({}, Fn([](VKS_Content& c) {
                                 EXPECT_EQ(c.GetQuiet(Sym("afterwards")), nullptr);
                                 return VKS_CellRef();
                             }));
    // Defined after the lambda is made but before it is converted and invoked, which shows that
    // visibility is fixed at creation and not at conversion or call.
    e.ctx->DefineAndSet(Sym("afterwards"), CoreIds().Int32, Value(int32_t(1)));
    ToDelegate(e, lam, Dt().voidFn).As<Delegate>()->Invoke({});
}

TEST_F(BridgeDelegates, MethodReferenceToNonDelegateTypeFails) {
    // Button is a registered host type but not a delegate type, so there is nothing a method
    // reference could become.
    EXPECT_ANY_THROW(ToDelegate(e, Ref_(instA, "OnClick"), TypeOf<Button>()));
    VKType* rt = nullptr;
    try {
        // Here the method reference is the left operand, so its own script type is asked to add.
        // It has no operators and reports the operator code with the right operand's type and
        // value.
        e.env->GetType(FnId())->Math2Value(*e.ctx, u'+', Ref_(instA, "OnClick")->value, *IntCell(1), rt);
        FAIL();
    } catch (const NotImplementedException& ex) {
        EXPECT_EQ(ex.Message().ToUtf8(), "code:+ right:+System.Int32=1");
    }
}

TEST_F(BridgeDelegates, EventHandlerWithArgumentsRunsInANewContext) {
    Ref<Button> b = MakeRef<Button>();
    Op(e, u'+', Event(b, "onValue"), Ref_(instA, "OnValue"));
    b->onValue.Raise({Value(int32_t(5))});
    // A second Raise can bind v again, so the first call's v is gone. The counter goes 0, 5, 11 on
    // instA, while instB of the same class stays untouched.
    b->onValue.Raise({Value(int32_t(6))});
    EXPECT_EQ(Clicks(instA), 11);
    EXPECT_EQ(Clicks(instB), 0);
}

// Every invoke shape binds its arguments by the lambda's names and, with a result, answers
// the body's value.
TEST_F(BridgeDelegates, TheEightShapes) {
    const HostType* i32 = CoreTypes().Int32;
    // One row per supported combination of result kind and parameter count, with the shape the
    // adapter must choose for it.
    struct Case {
        const char* name;
        const HostType* result;
        int params;
        VKS_DeleShape shape;
    };
    const Case cases[] = {
        {"BridgeTest.S0", CoreTypes().Void, 0, VKS_DeleShape::Action0},
        {"BridgeTest.S1", CoreTypes().Void, 1, VKS_DeleShape::Action1},
        {"BridgeTest.S2", CoreTypes().Void, 2, VKS_DeleShape::Action2},
        {"BridgeTest.S3", CoreTypes().Void, 3, VKS_DeleShape::Action3},
        {"BridgeTest.R0", i32, 0, VKS_DeleShape::NonVoidAction0},
        {"BridgeTest.R1", i32, 1, VKS_DeleShape::NonVoidAction1},
        {"BridgeTest.R2", i32, 2, VKS_DeleShape::NonVoidAction2},
        {"BridgeTest.R3", i32, 3, VKS_DeleShape::NonVoidAction3},
    };
    const char* names[] = {"p0", "p1", "p2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looked up before it is defined, because the type stays registered after the test ends
        // and a repeated run in the same process would otherwise define it twice.
        const HostType* t = HostType::Find(String(c.name));
        if (!t) t = DefineDelegateType(c.name, c.result, std::vector<const HostType*>(static_cast<std::size_t>(c.params), i32));
        // The adapter is created by hand, not through the environment helper, so its chosen shape
        // can be checked before it is registered.
        Ref<RegHelper_Type> adapter = RegHelper_Type::MakeType(t, String(c.name));
        auto* dele = dynamic_cast<RegHelper_Dele*>(adapter.Get());
        ASSERT_NE(dele, nullptr);
        EXPECT_EQ(dele->Shape(), c.shape);
        e.env->RegType(Ref<IVKS_Type>(adapter));
        // Starts at -1 while the body starts at 100, so even a shape without parameters shows
        // whether the body ran.
        int32_t sum = -1;
        VKS_ExprList params;
        for (int i = 0; i < c.params; ++i) params.push_back(std::make_shared<NameNode>(names[i]));
        int n = c.params;
        auto body = Fn([&sum, n, &names](VKS_Content& ctx) {
            sum = 100;
            for (int i = 0; i < n; ++i) {
                VKS_CellRef v = ctx.Get(Sym(names[i]));
                EXPECT_EQ(v->type, CoreIds().Int32);
                sum += v->value.AsInt32();
            }
            return IntCell(sum);
        });
        Value d = ToDelegate(e, Lambda(params, body), t);
        std::vector<Value> args;
        for (int i = 0; i < c.params; ++i) args.push_back(Value(int32_t(i + 1)));
        Value r = d.As<Delegate>()->Invoke(args);
        // The arguments are 1 up to the parameter count: three parameters give 100 + 3 * 4 / 2 =
        // 106, and none gives 100.
        EXPECT_EQ(sum, 100 + c.params * (c.params + 1) / 2);
        // The body answers a cell in both cases. A void delegate drops it and returns null, while
        // the others pass the sum on.
        if (c.result == i32) EXPECT_EQ(r.AsInt32(), sum);
        else EXPECT_TRUE(r.IsNull());
    }
    // The shapes end at three parameters, so a fourth is refused when the adapter is made, not at
    // the first call.
    EXPECT_THROW(RegHelper_Type::MakeType(DefineDelegateType("BridgeTest.S4", CoreTypes().Void, {i32, i32, i32, i32}),
                                          String("S4")),
                 Exception);
}

// An instance and the delegate cached from its method hold each other; once nothing else
// holds them, the cycle collector frees both.
TEST_F(BridgeDelegates, InstanceAndItsCachedDelegateAreCollected) {
    // Declared outside the block so it outlives both strong references, inst and d, without
    // keeping the instance alive.
    WeakRef<SInstance> weak;
    {
        Ref<SInstance> inst = New();
        weak = WeakRef<SInstance>(inst);
        Value d = ToDelegate(e, Ref_(inst, "OnClick"), Dt().voidFn);
        ASSERT_FALSE(d.IsNull());
    }
    // Still alive with no outside reference, so the cycle is real and reference counting alone
    // does not free it. Without this check the last expectation would prove nothing about the
    // collector.
    EXPECT_TRUE(weak.IsAlive());
    CollectCycles();
    EXPECT_FALSE(weak.IsAlive());
}

// A re-entered call that fails unwinds only what it opened: the outer call, which catches
// the failure, finishes with its own nodes and scope intact.
TEST_F(BridgeDelegates, FailedInnerCallLeavesTheOuterCallIntact) {
    Value self;
    int depth = 0;
    bool innerFailed = false;
    auto body = Fn([&](VKS_Content& c) -> VKS_CellRef {
        if (++depth == 1) {
            try {
                self.As<Delegate>()->Invoke({Value(int32_t(2))});
            } catch (const Exception&) {
                innerFailed = true;
            }
            // The outer p must still be 1: the failed inner call may neither overwrite it with 2
            // nor remove it while unwinding.
            EXPECT_EQ(c.Get(Sym("p"))->value.AsInt32(), 1);
        }
        return nullptr;
    });
    self = ToDelegate(e, Lambda({std::make_shared<NameNode>("p")}, body), Dt().intFn);
    EXPECT_NO_THROW(self.As<Delegate>()->Invoke({Value(int32_t(1))}));
    EXPECT_TRUE(innerFailed);
    // The next call raises depth to 6, so it skips the nested part. It passes only if the earlier
    // calls left no p defined.
    depth = 5;
    EXPECT_NO_THROW(self.As<Delegate>()->Invoke({Value(int32_t(3))}));
}

}  // namespace
}  // namespace gs::bridge_test
