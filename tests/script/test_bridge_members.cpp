// Host member calls through RegHelper_TypeFunction: search orders, conversions and caches.
#include <gtest/gtest.h>

#include "bridge_support.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/ReflectionErrors.h"
#include "script/RegHelper_TypeFunction.h"

namespace gs::bridge_test {
namespace {

// ---- host types ----

class MBase : public Object {
public:
    GS_HOST_OBJECT(MBase)
    static int32_t Make(int32_t v) { return v * 10; }
    // Takes a byte, so an int argument has to be converted first. This is the ancestor case that
    // needs the slow search.
    static int32_t Scale(uint8_t v) { return v * 2; }
    static int32_t Fails(int32_t) { throw InvalidOperationException(String("base static failed")); }
    // Process-wide state: a test that writes it must put back 7, the value the first read expects.
    static int32_t baseCounter;
};
int32_t MBase::baseCounter = 7;

// Declares no members of its own, so whatever a lookup finds on it came from MBase.
class MDerived : public MBase {
public:
    GS_HOST_OBJECT(MDerived)
};

// Host type carrying most of the lookup cases: overloads, narrowing parameters, defaults, an event
// and generic methods. Speak answers 1 here and 2 in Other, so the result tells which type's
// method ran.
class Calc : public Object {
public:
    GS_HOST_OBJECT(Calc)
    Calc() = default;
    explicit Calc(int32_t s) : seed(s) {}
    int32_t seed = 0;
    float ratio = 0.5f;
    int32_t Speak() const { return 1; }
    float GetRatio() const { return ratio; }
    void SetRatio(float r) { ratio = r; }
    Event onChanged;
};

// Shares the method name Speak with Calc but no base beyond Object, so running Calc's method on it
// would be a call on the wrong type.
class Other : public Object {
public:
    GS_HOST_OBJECT(Other)
    int32_t Speak() const { return 2; }
};

// Has no Hello of its own. The method exists only on the interface it is bound to, which makes it
// the case for the interface search.
class Greeter : public Object {
public:
    GS_HOST_OBJECT(Greeter)
};

struct HostTypes {
    const HostType* iface = nullptr;
    const HostType* intFn = nullptr;
};

// Binds the host types once per process, on the first call. Order matters inside: intFn is needed
// by Calc's event, and the interface must be registered before Greeter refers to it.
const HostTypes& Types() {
    static HostTypes t = [] {
        HostTypes h;
        h.intFn = DefineDelegateType("BridgeTest.IntCallback", CoreTypes().Void, {CoreTypes().Int32});
        bind<MBase>("BridgeTest.MBase")
            .static_method("Make", &MBase::Make)
            .static_method("Scale", &MBase::Scale)
            .static_method("Fails", &MBase::Fails)
            .static_field("baseCounter", &MBase::baseCounter);
        bind<MDerived>("BridgeTest.MDerived").base<MBase>();

        // The interface has no C++ class behind it, so its type is built by hand, with a null base
        // and a body attached directly to Hello.
        HostType* iface = HostType::Create(String("IGreeter"), String("BridgeTest"), TypeFlags::Interface | TypeFlags::Abstract, nullptr);
        iface->AddMethod(String("Hello"), false, CoreTypes().String, {}, [](const Value&, const Value*) {
            return Value(String("hello from interface"));
        });
        HostType::Register(iface);
        h.iface = iface;
        bind<Greeter>("BridgeTest.Greeter").interface_(iface).ctor<>();

        // The bound functions return values that show which one ran: Byte adds 1000, and Name and
        // Pick put a prefix on their text. The two get_twice overloads make a read of the member
        // twice ambiguous.
        bind<Calc>("BridgeTest.Calc")
            .ctor<>()
            .ctor<int32_t>()
            .field("seed", &Calc::seed)
            .property("ratio", &Calc::GetRatio, &Calc::SetRatio)
            .method("Speak", &Calc::Speak)
            .method("get_twice", [](Calc& c) { return c.seed * 2; })
            .method("get_twice", [](Calc& c, int32_t k) { return c.seed * k; })
            .event("onChanged", &Calc::onChanged, h.intFn)
            .static_method("Byte", [](uint8_t v) { return static_cast<int32_t>(v) + 1000; })
            .static_method("Name", [](int32_t) { return String("int"); })
            .static_method("Name", [](String s) { return String("string:") + s; })
            .static_method("Greet", [](String who, int32_t times) { return who + String("x") + Value(times).ToString(); },
                           {arg("who"), arg("times") = Value(int32_t(2))})
            .static_method("Pick", [](uint8_t a, uint8_t b) { return String("bytes") + Value(a + b).ToString(); })
            .static_method("Pick", [](int16_t a, String b) { return String("short,") + b + Value(a).ToString(); });
        // Get<T>(): answers the text of T; Wrap<T>(T x, int n): T's name and n.
        ParameterInfo p0, p1;
        // Stands for the first type argument, which is known only once the method is closed. The
        // second parameter stays a plain Int32 whatever T is.
        p0.type = GenericParameterType(0);
        p1.type = CoreTypes().Int32;
        bind<Calc>("BridgeTest.Calc")
            .generic_method("Get", 1, CoreTypes().String, {},
                            [](std::span<const HostType* const> ta) -> MethodBody {
                                // The pointer is copied out of the span and captured by value,
                                // because the returned body runs later, when the span may no
                                // longer be valid. The closing true makes Get static; Wrap leaves
                                // it out and is called on an instance.
                                const HostType* t = ta[0];
                                return [t](const Value&, const Value*) { return Value(t->FullName()); };
                            }, true)
            .generic_method("Wrap", 1, CoreTypes().String, {p0, p1}, [](std::span<const HostType* const> ta) -> MethodBody {
                const HostType* t = ta[0];
                return [t](const Value&, const Value* a) {
                    return Value(t->Name() + String(":") + a[0].ToString() + String(",") + a[1].ToString());
                };
            });
        bind<Other>("BridgeTest.Other").ctor<>().method("Speak", &Other::Speak);
        return h;
    }();
    return t;
}

class BridgeMembers : public ::testing::Test {
protected:
    // Types() comes first, since the registrations below need the host types it binds.
    void SetUp() override {
        Types();
        e.Reg(TypeOf<Calc>(), "Calc");
        e.Reg(TypeOf<MBase>(), "MBase");
        e.Reg(TypeOf<MDerived>(), "MDerived");
        e.Reg(TypeOf<Other>(), "Other");
        e.Reg(TypeOf<Greeter>(), "Greeter");
        e.Reg(Types().intFn, "IntCallback");
    }
    // Runs a full static call by name. A cache stands for the record a script call site would
    // keep; with nullptr nothing is remembered for a later call.
    VKS_CellRef Static(const HostType* t, const char* fn, VKS_CellList args, MethodCache* cache = nullptr) {
        return e.Table(t).StaticCall(*e.ctx, Sym(fn), &args, cache);
    }
    BridgeEnv e;
};

// The int argument reaches a byte-only method through the int type's conversion; the call
// site is marked slow and later runs convert the same way.
TEST_F(BridgeMembers, SlowSearchConvertsNarrowingAndCachesIt) {
    // 200 fits a byte, so the converted call answers 200 + 1000 = 1200.
    MethodCache cache;
    VKS_CellRef r = Static(TypeOf<Calc>(), "Byte", {IntCell(200)}, &cache);
    EXPECT_EQ(r->value.AsInt32(), 1200);
    EXPECT_EQ(r->type, CoreIds().Int32);
    ASSERT_NE(cache.info, nullptr);
    EXPECT_TRUE(cache.slow);
    // The cached call gets no method name; it takes the method from the record. A new int, 5, must
    // be converted again to give 1005, which is what the slow mark is for.
    VKS_CellList again{IntCell(5)};
    EXPECT_EQ(e.Table(TypeOf<Calc>()).StaticCallCache(*e.ctx, &again, &cache)->value.AsInt32(), 1005);
    // Out of range: the conversion gives null, the only candidate runs unconverted and the
    // platform refuses the int.
    EXPECT_THROW(Static(TypeOf<Calc>(), "Byte", {IntCell(300)}), ArgumentException);
}

TEST_F(BridgeMembers, NullArgumentPicksReferenceOverload) {
    // Null cannot be an int, so the String overload is chosen although it is registered second.
    // Null text joins as empty, leaving just the prefix.
    VKS_CellRef r = Static(TypeOf<Calc>(), "Name", {NullCell()});
    EXPECT_EQ(r->value.AsString().ToUtf8(), "string:");
    EXPECT_EQ(Static(TypeOf<Calc>(), "Name", {IntCell(1)})->value.AsString().ToUtf8(), "int");
}

// Two overloads: the first converts its first parameter and then rejects the second; the
// second overload starts from a fresh copy of the arguments.
TEST_F(BridgeMembers, SecondOverloadGetsFreshArguments) {
    // In the first overload 3 becomes a byte but "z" cannot. If that byte were kept, the second
    // overload would not start from the script's int; with a fresh copy, 3 becomes a short and
    // gives "short,z3".
    VKS_CellRef r = Static(TypeOf<Calc>(), "Pick", {IntCell(3), StrCell("z")});
    EXPECT_EQ(r->value.AsString().ToUtf8(), "short,z3");
    // Both ints convert to bytes, so the first overload already matches and answers 3 + 4.
    EXPECT_EQ(Static(TypeOf<Calc>(), "Pick", {IntCell(3), IntCell(4)})->value.AsString().ToUtf8(), "bytes7");
}

TEST_F(BridgeMembers, OptionalTrailingParameterGetsItsDefault) {
    MethodCache cache;
    EXPECT_EQ(Static(TypeOf<Calc>(), "Greet", {StrCell("a")}, &cache)->value.AsString().ToUtf8(), "ax2");
    EXPECT_TRUE(cache.slow);
    // One argument again: the cached call must fill in times = 2 by itself, giving "b", "x" and
    // "2".
    VKS_CellList args{StrCell("b")};
    EXPECT_EQ(e.Table(TypeOf<Calc>()).StaticCallCache(*e.ctx, &args, &cache)->value.AsString().ToUtf8(), "bx2");
}

TEST_F(BridgeMembers, AncestorStaticsAndTheirConversions) {
    // Make is found on the base with an exact int match: 4 * 10 = 40, and the record is not marked
    // slow.
    MethodCache cache;
    EXPECT_EQ(Static(TypeOf<MDerived>(), "Make", {IntCell(4)}, &cache)->value.AsInt32(), 40);
    EXPECT_FALSE(cache.slow);
    // Needs int -> byte: the base's own slow search converts.
    MethodCache slow;
    EXPECT_EQ(Static(TypeOf<MDerived>(), "Scale", {IntCell(21)}, &slow)->value.AsInt32(), 42);
    EXPECT_TRUE(slow.slow);
    // Static fields up the chain; unknown names end in not implemented at the root.
    EXPECT_EQ(e.Table(TypeOf<MDerived>()).StaticValueGet(*e.ctx, Sym("baseCounter"))->value.AsInt32(), 7);
    // Setting through the derived type's table changes the base's C++ variable itself, as the
    // direct read shows.
    EXPECT_TRUE(e.Table(TypeOf<MDerived>()).StaticValueSet(*e.ctx, Sym("baseCounter"), Value(int32_t(9))));
    EXPECT_EQ(MBase::baseCounter, 9);
    // Restores the shared static, because a repeated run in the same process reads it first and
    // expects 7.
    MBase::baseCounter = 7;
    // A static read of an unknown name throws, unlike a member read on an instance, which answers
    // no cell.
    EXPECT_THROW(e.Table(TypeOf<MDerived>()).StaticValueGet(*e.ctx, Sym("nothing")), NotImplementedException);
}

TEST_F(BridgeMembers, NotFoundNamesTheTypeAndLeavesTheCallSiteToSearchAgain) {
    MethodCache cache;
    try {
        Static(TypeOf<Calc>(), "Missing", {IntCell(1)}, &cache);
        FAIL();
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message().ToUtf8(), "函数不存在function:BridgeTest.Calc.Missing");
    }
    // No method was recorded, so a later run of this call site has nothing stale to execute.
    EXPECT_EQ(cache.info, nullptr);
    EXPECT_TRUE(cache.cachefail);   // the node starts over with a full call
}

// A member call site that cached one host type's method and then meets a receiver of an
// unrelated type makes a full call instead of running the cached method on it.
TEST_F(BridgeMembers, CachedCallChecksTheReceiver) {
    Ref<Calc> calc = MakeRef<Calc>();
    Ref<Other> other = MakeRef<Other>();
    MethodCache cache;
    VKS_CellList none;
    EXPECT_EQ(e.Table(TypeOf<Calc>()).MemberCall(*e.ctx, Value(calc), Sym("Speak"), &none, &cache)->value.AsInt32(), 1);
    // Kept to show that the record was really replaced after the receiver changed, and not just
    // bypassed.
    const MethodInfo* calcSpeak = cache.info;
    // The record still holds Calc's Speak when the Other object arrives. The answer 2 comes from a
    // full call, which also stores Other's method.
    EXPECT_EQ(e.Table(TypeOf<Other>()).MemberCallCache(*e.ctx, Value(other), &none, &cache)->value.AsInt32(), 2);
    EXPECT_NE(cache.info, calcSpeak);
    // Now the record holds Other's method, so the check has to work in this direction too and
    // bring the answer back to 1.
    EXPECT_EQ(e.Table(TypeOf<Calc>()).MemberCallCache(*e.ctx, Value(calc), &none, &cache)->value.AsInt32(), 1);
    // A record never filled by a full call has nothing to run.
    MethodCache empty;
    EXPECT_THROW(e.Table(TypeOf<Calc>()).MemberCallCache(*e.ctx, Value(calc), &none, &empty), Exception);
}

TEST_F(BridgeMembers, InterfaceMethodsAreFoundAfterTheType) {
    // Greeter is bound with an interface and a constructor but no methods, so Hello can be found
    // only by going on to its interfaces.
    Ref<Greeter> g = MakeRef<Greeter>();
    VKS_CellList none;
    VKS_CellRef r = e.Table(TypeOf<Greeter>()).MemberCall(*e.ctx, Value(g), Sym("Hello"), &none);
    EXPECT_EQ(r->value.AsString().ToUtf8(), "hello from interface");
}

TEST_F(BridgeMembers, GenericMethodsAreClosedByKeywordAndCachedByFullKey) {
    // The cast to the concrete table gives access to the size of its cache of closed generic
    // methods.
    auto& table = static_cast<RegHelper_TypeFunction&>(e.Table(TypeOf<Calc>()));
    MethodCache c1, c2;
    // The type argument is part of the function name, written as the script keyword. The result is
    // the host type's full name, which shows what the keyword resolved to.
    EXPECT_EQ(Static(TypeOf<Calc>(), "Get<int>", {}, &c1)->value.AsString().ToUtf8(), "System.Int32");
    EXPECT_EQ(Static(TypeOf<Calc>(), "Get<string>", {}, &c2)->value.AsString().ToUtf8(), "System.String");
    // Each type argument closes its own method, so the two call sites must hold different records.
    EXPECT_NE(c1.info, c2.info);
    EXPECT_EQ(table.GenericCacheSize(), 2u);
    // Without a call-site record the table has to find the closed method itself. The size staying
    // at 2 shows it reused the first one.
    EXPECT_EQ(Static(TypeOf<Calc>(), "Get<int>", {})->value.AsString().ToUtf8(), "System.Int32");
    EXPECT_EQ(table.GenericCacheSize(), 2u);
    // Instance generic: the open parameter accepts any argument, the fixed one must match.
    Ref<Calc> calc = MakeRef<Calc>();
    // T is long, yet the int 5 is accepted for it. The text shows the name of T, then both
    // arguments.
    VKS_CellList args{IntCell(5), IntCell(6)};
    VKS_CellRef r = table.MemberCall(*e.ctx, Value(calc), Sym("Wrap<long>"), &args);
    EXPECT_EQ(r->value.AsString().ToUtf8(), "Int64:5,6");
    // The second parameter is a fixed Int32, and a string cannot fill it, so the call is refused.
    VKS_CellList wrong{IntCell(5), StrCell("x")};
    EXPECT_THROW(table.MemberCall(*e.ctx, Value(calc), Sym("Wrap<long>"), &wrong), Exception);
}

TEST_F(BridgeMembers, ConstructionByArguments) {
    // One int selects the constructor that stores the seed. Null for the argument list selects the
    // default constructor, which leaves seed at 0.
    VKS_CellList one{IntCell(42)};
    VKS_CellRef r = e.Table(TypeOf<Calc>()).New(*e.ctx, &one);
    EXPECT_EQ(r->type, VKType::From(TypeOf<Calc>()));
    EXPECT_EQ(r->value.As<Calc>()->seed, 42);
    EXPECT_EQ(e.Table(TypeOf<Calc>()).New(*e.ctx, nullptr)->value.As<Calc>()->seed, 0);
    // Arguments no constructor takes are an error, not a default object.
    VKS_CellList two{IntCell(1), IntCell(2)};
    EXPECT_THROW(e.Table(TypeOf<Calc>()).New(*e.ctx, &two), Exception);
}

TEST_F(BridgeMembers, FieldsPropertiesAndTheirCaches) {
    auto& table = static_cast<RegHelper_TypeFunction&>(e.Table(TypeOf<Calc>()));
    Ref<Calc> calc = MakeRef<Calc>(3);
    Value self(calc);
    EXPECT_EQ(table.MemberValueGet(*e.ctx, self, Sym("seed"))->value.AsInt32(), 3);
    // The entry is filled by the read just before it, so the order matters. A field is recorded as
    // 1, a property as 2 and an unknown name as -1.
    EXPECT_EQ(table.FindGetCache(Sym("seed"))->type, 1);
    EXPECT_EQ(table.MemberValueGet(*e.ctx, self, Sym("ratio"))->type, CoreIds().Single);
    EXPECT_EQ(table.FindGetCache(Sym("ratio"))->type, 2);
    // An int written to a float property goes through the int type's conversion.
    EXPECT_TRUE(table.MemberValueSet(*e.ctx, self, Sym("ratio"), Value(int32_t(4))));
    // The int 4 must arrive as 4.0f, which shows that the setter received a converted value.
    EXPECT_EQ(calc->ratio, 4.0f);
    // Unknown names: no cell, false, and a remembered negative entry.
    EXPECT_EQ(table.MemberValueGet(*e.ctx, self, Sym("nope")), nullptr);
    EXPECT_EQ(table.FindGetCache(Sym("nope"))->type, -1);
    EXPECT_FALSE(table.MemberValueSet(*e.ctx, self, Sym("nope"), Value(int32_t(1))));
    // The failed reads and writes of an unknown name must not make it look callable.
    EXPECT_FALSE(table.hasMemberCall(Sym("nope")));
    EXPECT_TRUE(table.hasMemberCall(Sym("Speak")));
}

TEST_F(BridgeMembers, EventMembersReadAsEventValuesAndIgnoreWrites) {
    auto& table = e.Table(TypeOf<Calc>());
    Ref<Calc> calc = MakeRef<Calc>();
    // The cell carries the event's delegate type, while its value is a DeleEvent. That pairing is
    // what lets a script's plus find the delegate operator.
    VKS_CellRef ev = table.MemberValueGet(*e.ctx, Value(calc), Sym("onChanged"));
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->type, VKType::From(Types().intFn));
    ASSERT_NE(ev->value.As<DeleEvent>(), nullptr);
    Value handler(Delegate::FromFunction(Types().intFn, [](std::span<const Value>) { return Value(); }));
    // The write reports success but attaches nothing, so a script that writes an event back after
    // using plus does not disturb its handlers.
    EXPECT_TRUE(table.MemberValueSet(*e.ctx, Value(calc), Sym("onChanged"), handler));
    EXPECT_TRUE(calc->onChanged.IsEmpty());
}

TEST_F(BridgeMembers, ArraysUseGetValueAndSetValueWithValueFirst) {
    const HostType* intArray = CoreTypes().Int32->MakeArrayType();
    e.Reg(intArray, "int[]");
    auto& table = e.Table(intArray);
    // For an array type the single constructor argument is the length, here 3.
    VKS_CellList count{IntCell(3)};
    VKS_CellRef arr = table.New(*e.ctx, &count);
    // The table takes the index first, then the value. Were they passed to the host in the wrong
    // order, this would write to index 9 of a three-element array and fail.
    table.IndexSet(*e.ctx, arr->value, Value(int32_t(1)), Value(int32_t(9)));
    VKS_CellRef got = table.IndexGet(*e.ctx, arr->value, Value(int32_t(1)));
    EXPECT_EQ(got->value.AsInt32(), 9);
    EXPECT_EQ(got->type, CoreIds().Int32);
    // Index 5 lies outside the three elements and must give an error, not an empty cell.
    EXPECT_THROW(table.IndexGet(*e.ctx, arr->value, Value(int32_t(5))), Exception);
}

TEST_F(BridgeMembers, ListIndexerAndTypeWithoutIndexer) {
    const HostType* listInt = ListType(CoreTypes().Int32);
    e.Reg(listInt, "List<int>");
    Ref<ListObject> list = MakeList(CoreTypes().Int32);
    // Setting by index replaces an existing element, so the list needs one before IndexSet can
    // write to position 0.
    list->Add(Value(int32_t(1)));
    auto& table = e.Table(listInt);
    table.IndexSet(*e.ctx, Value(list), Value(int32_t(0)), Value(int32_t(8)));
    EXPECT_EQ(table.IndexGet(*e.ctx, Value(list), Value(int32_t(0)))->value.AsInt32(), 8);
    Ref<Calc> calc = MakeRef<Calc>();
    // Asked twice on purpose: the second read must fail in the same way as the first, whatever the
    // table remembered about the missing indexer.
    EXPECT_THROW(e.Table(TypeOf<Calc>()).IndexGet(*e.ctx, Value(calc), Value(int32_t(0))), NotSupportedException);
    EXPECT_THROW(e.Table(TypeOf<Calc>()).IndexGet(*e.ctx, Value(calc), Value(int32_t(0))), NotSupportedException);
}

// An ancestor's static that is found and then fails reports its own error, not "not found".
TEST_F(BridgeMembers, AncestorMethodErrorsReachTheCaller) {
    // Fails is called through MDerived, so the search has already moved up to MBase when the
    // method throws.
    try {
        Static(TypeOf<MDerived>(), "Fails", {IntCell(1)});
        FAIL();
    } catch (const Exception& ex) {
        EXPECT_EQ(Inner(ex), "base static failed");
    }
}

// An overloaded accessor name is ambiguous on every read: no entry is left to answer an
// empty cell later.
TEST_F(BridgeMembers, OverloadedAccessorStaysAnError) {
    auto& table = static_cast<RegHelper_TypeFunction&>(e.Table(TypeOf<Calc>()));
    Ref<Calc> calc = MakeRef<Calc>(2);
    // The member name twice leads to the accessor get_twice, which has two overloads, and nothing
    // in a plain read can choose between them.
    EXPECT_THROW(table.MemberValueGet(*e.ctx, Value(calc), Sym("twice")), AmbiguousMatchException);
    // An unknown name leaves a -1 entry, but an ambiguous one must leave none. With an entry
    // present, the second read could answer no cell instead of throwing.
    EXPECT_EQ(table.FindGetCache(Sym("twice")), nullptr);
    EXPECT_THROW(table.MemberValueGet(*e.ctx, Value(calc), Sym("twice")), AmbiguousMatchException);
}

}  // namespace
}  // namespace gs::bridge_test
