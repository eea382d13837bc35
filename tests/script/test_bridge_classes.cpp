// Script classes and instances: members, static storage, construction order, calls,
// conversions to bases and interface calls.
#include <gtest/gtest.h>

#include "bridge_support.h"
#include "script/SType.h"
#include "script/VKS_Type_Class.h"

namespace gs::bridge_test {
namespace {

const HostType* CallbackType() {
    static const HostType* t = DefineDelegateType("BridgeTest.ClassCallback", CoreTypes().Int32, {CoreTypes().Int32});
    return t;
}

class BridgeClasses : public ::testing::Test {
protected:
    Ref<VKS_Type_Class> Class(const char* name, bool isInterface = false) {
        auto c = MakeRef<VKS_Type_Class>(String(name), isInterface, String("classes.cs"));
        e.env->RegType(Ref<IVKS_Type>(c));
        return c;
    }
    IVKS_Type* T(VKType* id) { return e.env->GetType(id); }
    void Field(VKS_Type_Class& c, const char* name, IVKS_Type* type, bool isStatic = false, VKS_ExprPtr init = nullptr) {
        SType::Member m;
        m.type = Ref<IVKS_Type>(type);
        m.bStatic = isStatic;
        m.expr_defvalue = std::move(init);
        c.stype()->AddMember(Sym(name), m);
    }
    void Method(VKS_Type_Class& c, const char* name, std::vector<std::pair<const char*, IVKS_Type*>> params,
                VKS_ExprPtr body, bool isStatic = false) {
        SType::Function f;
        f.bStatic = isStatic;
        for (auto& [n, t] : params) {
            f._paramnames.push_back(Sym(n));
            f._paramtypes.push_back(Ref<IVKS_Type>(t));
        }
        f.expr_runtime = std::move(body);
        c.stype()->functions[Sym(name)] = std::move(f);
    }
    VKS_CellRef New(VKS_Type_Class& c, VKS_CellList* args = nullptr) { return c.stype()->New(*e.ctx, args); }
    static VKS_CellRef& FieldCell(const VKS_CellRef& inst, const char* name) {
        return *inst->value.As<SInstance>()->FindMember(Sym(name));
    }

    BridgeEnv e;
};

TEST_F(BridgeClasses, InitialisersRunBeforeTheConstructor) {
    auto box = Class("Box");
    Field(*box, "a", T(CoreIds().Int32), false, Fn([](VKS_Content&) { return IntCell(1); }));
    Field(*box, "s", T(CoreIds().String));
    int32_t seenInCtor = -1;
    Method(*box, "Box", {}, Fn([&](VKS_Content& c) {
               seenInCtor = c.Get(Sym("a"))->value.AsInt32();
               c.Set(Sym("a"), Value(int32_t(2)));
               return VKS_CellRef();
           }));
    VKS_CellRef inst = New(*box);
    EXPECT_EQ(inst->type, box->type());
    EXPECT_EQ(seenInCtor, 1);
    EXPECT_EQ(FieldCell(inst, "a")->value.AsInt32(), 2);
    EXPECT_TRUE(FieldCell(inst, "s")->value.IsNull());
    EXPECT_EQ(FieldCell(inst, "s")->type, CoreIds().String);
    // Reads through the table copy the cell; writes keep its identity.
    VKS_ContentValue* before = FieldCell(inst, "a").Get();
    EXPECT_TRUE(box->stype()->MemberValueSet(*e.ctx, inst->value, Sym("a"), Value(int32_t(5))));
    EXPECT_EQ(FieldCell(inst, "a").Get(), before);
    VKS_CellRef read = box->stype()->MemberValueGet(*e.ctx, inst->value, Sym("a"));
    EXPECT_NE(read.Get(), before);
    EXPECT_EQ(read->value.AsInt32(), 5);
    // A class without a constructor ignores construction arguments.
    auto plain = Class("Plain");
    VKS_CellList args{IntCell(1), IntCell(2)};
    EXPECT_NE(New(*plain, &args)->value.As<SInstance>(), nullptr);
}

TEST_F(BridgeClasses, ArgumentsAreBoundNeitherCountedNorConverted) {
    auto c = Class("Calls");
    VKS_CellRef seenX;
    Method(*c, "f", {{"x", T(CoreIds().Int32)}, {"y", T(CoreIds().Int32)}}, Fn([](VKS_Content&) { return VKS_CellRef(); }));
    Method(*c, "g", {{"x", T(CoreIds().Single)}}, Fn([&](VKS_Content& ctx) {
               seenX = ctx.Get(Sym("x"));
               return VKS_CellRef();
           }));
    VKS_CellRef inst = New(*c);
    VKS_CellList one{IntCell(1)};
    EXPECT_THROW(c->stype()->MemberCall(*e.ctx, inst->value, Sym("f"), &one), ArgumentOutOfRangeException);
    VKS_CellList three{IntCell(1), IntCell(2), IntCell(3)};
    EXPECT_NO_THROW(c->stype()->MemberCall(*e.ctx, inst->value, Sym("f"), &three));
    EXPECT_THROW(c->stype()->MemberCall(*e.ctx, inst->value, Sym("f"), nullptr), NullReferenceException);
    c->stype()->MemberCall(*e.ctx, inst->value, Sym("g"), &one);
    ASSERT_NE(seenX, nullptr);
    EXPECT_EQ(seenX->type, CoreIds().Single);
    EXPECT_EQ(seenX->value.Kind(), ValueKind::Int32);
}

TEST_F(BridgeClasses, ResultsLoseTheReturnMarker) {
    auto c = Class("Results");
    Method(*c, "ret", {}, Fn([](VKS_Content&) {
               VKS_CellRef r = IntCell(3);
               r->breakBlock = VKS_ContentValue::kReturn;
               return r;
           }));
    Method(*c, "empty", {}, nullptr);
    VKS_CellRef inst = New(*c);
    VKS_CellRef r = c->stype()->MemberCall(*e.ctx, inst->value, Sym("ret"), nullptr);
    EXPECT_EQ(r->value.AsInt32(), 3);
    EXPECT_EQ(r->breakBlock, 0);
    EXPECT_EQ(c->stype()->MemberCall(*e.ctx, inst->value, Sym("empty"), nullptr), nullptr);
    // Every call runs in a new context over the caller's environment, with the class set.
    Method(*c, "who", {}, Fn([](VKS_Content& ctx) {
               EXPECT_EQ(ctx.CallName().ToUtf8(), "(classes.cs)Results:who");
               EXPECT_NE(ctx.CallThis, nullptr);
               return VKS_CellRef();
           }));
    c->stype()->MemberCall(*e.ctx, inst->value, Sym("who"), nullptr);
    EXPECT_TRUE(e.ctx->stackContent().empty());
}

TEST_F(BridgeClasses, StaticAndInstanceMethodsAreNotInterchangeable) {
    auto c = Class("Kinds");
    Method(*c, "S", {}, Fn([](VKS_Content& ctx) {
               EXPECT_EQ(ctx.CallThis, nullptr);
               return IntCell(1);
           }), true);
    Method(*c, "M", {}, Fn([](VKS_Content&) { return IntCell(2); }));
    VKS_CellRef inst = New(*c);
    MethodCache cache;
    EXPECT_EQ(c->stype()->StaticCall(*e.ctx, Sym("S"), nullptr, &cache)->value.AsInt32(), 1);
    EXPECT_TRUE(cache.cachefail);
    EXPECT_THROW(c->stype()->MemberCall(*e.ctx, inst->value, Sym("S"), nullptr), NotImplementedException);
    EXPECT_THROW(c->stype()->StaticCall(*e.ctx, Sym("M"), nullptr), NotImplementedException);
    EXPECT_THROW(c->stype()->StaticCall(*e.ctx, Sym("nothing"), nullptr), NotImplementedException);
    EXPECT_THROW(c->stype()->StaticCallCache(*e.ctx, nullptr, &cache), NotImplementedException);
    EXPECT_THROW(c->stype()->IndexGet(*e.ctx, inst->value, Value(int32_t(0))), NotImplementedException);
    EXPECT_TRUE(c->stype()->hasMemberCall(Sym("S")));
    EXPECT_FALSE(c->stype()->hasMemberCall(Sym("x")));
}

TEST_F(BridgeClasses, FieldHoldingAHostDelegateIsCalledLikeAMethod) {
    auto c = Class("Holder");
    e.Reg(CallbackType(), "ClassCallback");
    Field(*c, "onDone", T(VKType::From(CallbackType())));
    VKS_CellRef inst = New(*c);
    FieldCell(inst, "onDone")->value =
        Value(Delegate::FromFunction(CallbackType(), [](std::span<const Value> a) { return Value(a[0].AsInt32() * 2); }));
    VKS_CellList args{IntCell(3)};
    VKS_CellRef r = c->stype()->MemberCall(*e.ctx, inst->value, Sym("onDone"), &args);
    EXPECT_EQ(r->value.AsInt32(), 6);
    EXPECT_EQ(r->type, CoreIds().Int32);
}

TEST_F(BridgeClasses, StaticStorageIsBuiltOnceAndSurvivesNewInstances) {
    auto c = Class("Counter");
    int inits = 0;
    Field(*c, "count", T(CoreIds().Int32), true, Fn([&](VKS_Content&) {
              ++inits;
              return IntCell(0);
          }));
    Field(*c, "ratio", T(CoreIds().Single), true);
    // Reading a static before any instance builds the storage.
    EXPECT_EQ(c->stype()->StaticValueGet(*e.ctx, Sym("count"))->value.AsInt32(), 0);
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(c->stype()->StaticValueSet(*e.ctx, Sym("count"), Value(int32_t(1))));
    New(*c);
    New(*c);
    EXPECT_EQ(c->stype()->StaticValueGet(*e.ctx, Sym("count"))->value.AsInt32(), 1);
    EXPECT_EQ(inits, 1);
    // Writes convert towards the declared type.
    c->stype()->StaticValueSet(*e.ctx, Sym("ratio"), Value(int32_t(2)));
    EXPECT_EQ(c->stype()->StaticValueGet(*e.ctx, Sym("ratio"))->value.Kind(), ValueKind::Single);
    EXPECT_THROW(c->stype()->StaticValueGet(*e.ctx, Sym("missing")), NotImplementedException);
    EXPECT_THROW(c->stype()->StaticValueSet(*e.ctx, Sym("missing"), Value()), NotImplementedException);
}

TEST_F(BridgeClasses, StaticInitialiserReachingALaterStaticFails) {
    auto c = Class("Order");
    SType* st = nullptr;
    Field(*c, "first", T(CoreIds().Int32), true, Fn([&](VKS_Content& ctx) {
              return st->StaticValueGet(ctx, Sym("later"));
          }));
    Field(*c, "later", T(CoreIds().Int32), true, Fn([](VKS_Content&) { return IntCell(5); }));
    st = c->stype();
    EXPECT_THROW(st->StaticValueGet(*e.ctx, Sym("first")), NotImplementedException);
    // Built up to the failing field, and never again.
    ASSERT_NE(st->staticMemberInstance, nullptr);
    EXPECT_TRUE(st->staticMemberInstance->empty());
    EXPECT_THROW(st->StaticValueGet(*e.ctx, Sym("later")), NotImplementedException);
}

TEST_F(BridgeClasses, ConversionsFollowTheBaseListOnly) {
    auto actor = Class("Actor");
    auto hero = Class("Hero");
    auto item = Class("Item");
    Field(*actor, "hp", T(CoreIds().Int32));
    hero->SetBaseType({Ref<IVKS_Type>(actor)});
    VKS_CellRef h = New(*hero);
    EXPECT_TRUE(hero->ConvertTo(*e.ctx, h->value, actor->type()).ReferenceEquals(h->value));
    EXPECT_TRUE(hero->ConvertTo(*e.ctx, h->value, CoreIds().Object).ReferenceEquals(h->value));
    EXPECT_TRUE(hero->ConvertTo(*e.ctx, h->value, hero->type()).ReferenceEquals(h->value));
    EXPECT_THROW(hero->ConvertTo(*e.ctx, h->value, item->type()), NotImplementedException);
    // Asked of Actor (the declared type), Hero is no listed base.
    EXPECT_THROW(actor->ConvertTo(*e.ctx, h->value, hero->type()), NotImplementedException);
    // Hero does not inherit Actor's fields.
    EXPECT_THROW(hero->stype()->MemberValueGet(*e.ctx, h->value, Sym("hp")), NotImplementedException);
    // Identity comparisons only.
    VKS_CellRef h2 = New(*hero);
    EXPECT_TRUE(hero->MathLogic(*e.ctx, logictoken::equal, h->value, *h));
    EXPECT_FALSE(hero->MathLogic(*e.ctx, logictoken::equal, h->value, *h2));
    EXPECT_TRUE(hero->MathLogic(*e.ctx, logictoken::not_equal, h->value, *h2));
    EXPECT_THROW(hero->MathLogic(*e.ctx, logictoken::less, h->value, *h2), NotImplementedException);
    VKType* rt = nullptr;
    EXPECT_THROW(hero->Math2Value(*e.ctx, u'+', h->value, *h2, rt), NotImplementedException);
}

TEST_F(BridgeClasses, InstanceFieldWritesConvertOtherClasses) {
    auto actor = Class("Actor2");
    auto hero = Class("Hero2");
    auto party = Class("Party");
    hero->SetBaseType({Ref<IVKS_Type>(actor)});
    Field(*party, "leader", actor.Get());
    VKS_CellRef p = New(*party);
    VKS_CellRef h = New(*hero);
    EXPECT_TRUE(party->stype()->MemberValueSet(*e.ctx, p->value, Sym("leader"), h->value));
    EXPECT_TRUE(FieldCell(p, "leader")->value.ReferenceEquals(h->value));
    EXPECT_EQ(FieldCell(p, "leader")->type, actor->type());
    auto item = Class("Item2");
    VKS_CellRef it = New(*item);
    EXPECT_THROW(party->stype()->MemberValueSet(*e.ctx, p->value, Sym("leader"), it->value), NotImplementedException);
    EXPECT_THROW(party->stype()->MemberValueSet(*e.ctx, Value(), Sym("leader"), it->value), NullReferenceException);
}

TEST_F(BridgeClasses, InterfaceCallsRunTheInstancesOwnMethod) {
    auto ishow = Class("IShow", true);
    Method(*ishow, "Show", {{"n", T(CoreIds().Int32)}}, nullptr);
    auto panel = Class("Panel");
    panel->SetBaseType({Ref<IVKS_Type>(ishow)});
    Method(*panel, "Show", {{"count", T(CoreIds().Int32)}}, Fn([](VKS_Content& ctx) {
               EXPECT_EQ(ctx.CallType->Name.ToUtf8(), "Panel");
               // Bound by the interface's record.
               return ctx.Get(Sym("n"));
           }));
    VKS_CellRef p = New(*panel);
    VKS_CellRef v = Cell(ishow->type(), p->value);   // a variable of interface type
    VKS_CellList args{IntCell(9)};
    VKS_CellRef r = ishow->stype()->MemberCall(*e.ctx, v->value, Sym("Show"), &args);
    EXPECT_EQ(r->value.AsInt32(), 9);
    auto bare = Class("Bare");
    bare->SetBaseType({Ref<IVKS_Type>(ishow)});
    VKS_CellRef b = New(*bare);
    EXPECT_THROW(ishow->stype()->MemberCall(*e.ctx, b->value, Sym("Show"), &args), KeyNotFoundException);
    EXPECT_THROW(ishow->stype()->MemberCall(*e.ctx, Value(), Sym("Show"), &args), NullReferenceException);
}

TEST_F(BridgeClasses, FailuresInsideConstructionAndUnregisteredFieldTypes) {
    auto c = Class("Breaks");
    Method(*c, "Breaks", {}, Fn([](VKS_Content&) -> VKS_CellRef { throw InvalidOperationException(String("ctor")); }));
    EXPECT_THROW(New(*c), InvalidOperationException);
    // The failed call's context stays on the caller's stack for the dump.
    EXPECT_EQ(e.ctx->stackContent().size(), 1u);
    auto d = Class("Untyped");
    SType::Member m;   // type never registered
    d->stype()->AddMember(Sym("x"), m);
    EXPECT_THROW(New(*d), NullReferenceException);
}

}  // namespace
}  // namespace gs::bridge_test
