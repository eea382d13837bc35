// What a script may pass to the meta-object layer: every case ends in a result or one of
// the platform's errors, never a crash or undefined behaviour (run under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "platform/reflect/Collections.h"
#include "platform/reflect/Convert.h"
#include "platform/reflect/Delegate.h"
#include "platform/reflect/Json.h"
#include "platform/reflect/ReflectionErrors.h"

using namespace gs;

namespace {

// The int32_t extremes serve below as indexes, counts and dimensions, where a sum such as 1 + kMax
// leaves the 32-bit range.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Turns the end of a call into text that a table can compare: "" for a normal return, otherwise
// the class name of the Exception thrown. Anything not derived from Exception is not caught here,
// so it fails the calling test instead of matching an expected name.
std::string Outcome(const std::function<void()>& f) {
    try {
        f();
        return "";
    } catch (const Exception& e) {
        return e.ClassName();
    }
}

// The function-local static defines the type on the first call and returns the same pointer
// afterwards, so every test here shares one delegate type and the name is not defined again.
const HostType* IntComparison() {
    static const HostType* t =
        DefineDelegateType("Test.IntComparison", CoreTypes().Int32, {CoreTypes().Int32, CoreTypes().Int32});
    return t;
}

// Copies the elements to plain integers so that whole lists compare with ==. Each element must be
// readable through AsInt32.
std::vector<int32_t> Ints(const ListObject& l) {
    std::vector<int32_t> out;
    for (const Value& v : l.Items()) out.push_back(v.AsInt32());
    return out;
}

}  // namespace

// A script comparison may be inconsistent or throw: the list keeps exactly its elements.
TEST(HostileInput, SortWithMisbehavingComparison) {
    // A fixed seed makes a failing round repeatable. The generator feeds both the list contents
    // and the "random" comparison, so the two draw from one sequence.
    std::mt19937 rng(7);
    struct Case { const char* name; std::function<int32_t(int32_t, int32_t)> cmp; bool throws; };
    // Captured by reference by the "throws midway" comparison, so it must be set back to 0 before
    // each sort.
    int calls = 0;
    Case cases[] = {
        {"random", [&](int32_t, int32_t) { return static_cast<int32_t>(rng() % 3) - 1; }, false},
        {"always less", [](int32_t, int32_t) { return -1; }, false},
        {"always greater", [](int32_t, int32_t) { return 1; }, false},
        {"throws midway", [&](int32_t a, int32_t b) {
             // Putting 200 elements in order takes at least 199 comparisons, so the 50th is
             // reached whatever algorithm Sort uses. Before that the comparison is consistent: -1,
             // 0 or 1.
             if (++calls == 50) throw InvalidOperationException(String("comparison failed"));
             return a < b ? -1 : a > b;
         }, true},
    };
    for (int round = 0; round < 40; ++round)
    for (auto& c : cases) {
        Ref<ListObject> list = MakeList(CoreTypes().Int32);
        std::vector<int32_t> original;
        for (int i = 0; i < 200; ++i) {
            // Values are 0 to 49 for 200 elements, so duplicates are certain and the check below
            // must get their number right, not just their presence.
            original.push_back(static_cast<int32_t>(rng() % 50));
            list->Add(Value(original.back()));
        }
        // The lambda keeps a reference to c, which is an element of cases and so outlives the
        // delegate made for this pass.
        Value cmp(Delegate::FromFunction(IntComparison(), [&c](std::span<const Value> a) {
            return Value(c.cmp(a[0].AsInt32(), a[1].AsInt32()));
        }));
        calls = 0;
        std::string got = Outcome([&] { list->Sort(cmp); });
        EXPECT_EQ(got, c.throws ? "System.InvalidOperationException" : "") << c.name;
        std::vector<int32_t> now = Ints(*list);
        // The exact order is compared first, because the two std::sort calls below destroy it. A
        // comparison that throws must leave the list in its original order, not partly sorted.
        if (c.throws) {
            EXPECT_EQ(now, original) << c.name;   // untouched
        }
        // An inconsistent comparison defines no correct order, so only the contents can be
        // checked: sorting both copies with the ordinary < makes them equal exactly when each
        // value occurs equally often.
        std::sort(now.begin(), now.end());
        std::sort(original.begin(), original.end());
        EXPECT_EQ(now, original) << c.name;   // a permutation, nothing lost or doubled
    }
    // Elements that cannot be compared: the default sort reports it and keeps the list.
    Ref<ListObject> mixed = MakeArrayList();
    // Odd positions hold integers and even ones the string "x", 20 of each, so a sort cannot
    // finish without comparing across the two kinds.
    for (int i = 0; i < 40; ++i) mixed->Add(i % 2 ? Value(int32_t(i)) : Value(String("x")));
    EXPECT_EQ(Outcome([&] { mixed->Sort(); }), "System.InvalidOperationException");
    ASSERT_EQ(mixed->Count(), 40);
    // The alternating pattern also reveals a partial sort: any string moved to an odd position
    // fails here.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(mixed->Get(i).IsString(), i % 2 == 0) << i;
}

// All cases share one list holding 0, 1, 2 and one grid, so a call that is refused must also leave
// the list as it was for the cases after it.
TEST(HostileInput, CollectionIndexesAndCapacities) {
    Ref<ListObject> list = MakeList(CoreTypes().Int32);
    for (int32_t i = 0; i < 3; ++i) list->Add(Value(i));
    const char* aoor = "System.ArgumentOutOfRangeException";
    const char* ae = "System.ArgumentException";
    const char* oe = "System.OverflowException";
    const char* ie = "System.IndexOutOfRangeException";
    // Two rows of three: (1,2) is the last valid element, while (2,0) and (0,3) are each one step
    // outside in a single dimension.
    Ref<ArrayObject> grid(new ArrayObject(CoreTypes().Int32, {2, 3}));
    // Get takes the indexes as a span, which needs an array to point into. The "grid rank 1" case
    // calls the single-index form instead and gets ArgumentException for the wrong number of
    // dimensions.
    auto at = [&](int32_t a, int32_t b) { int32_t ix[] = {a, b}; return grid->Get(std::span<const int32_t>(ix)); };
    // Each case holds a callable rather than a result, so that the call runs inside Outcome and
    // its exception is caught there.
    struct Case { const char* name; std::function<void()> f; const char* error; };
    // RemoveRange reports a negative index or count as out of range, but a non-negative pair that
    // runs past the end as ArgumentException, even with count 0. For arrays, 65536 * 65536 is
    // 2^32, which a 32-bit product would turn into 0 and so into an empty array; a real zero
    // length, as in (0, max), is accepted. The list capacity error arrives wrapped because the
    // constructor runs through CreateInstance.
    Case cases[] = {
        {"Get(-1)", [&] { list->Get(-1); }, aoor},
        {"Get(min)", [&] { list->Get(kMin); }, aoor},
        {"Get(Count)", [&] { list->Get(3); }, aoor},
        {"Set(max)", [&] { list->Set(kMax, Value(int32_t(1))); }, aoor},
        {"Insert(-1)", [&] { list->Insert(-1, Value(int32_t(1))); }, aoor},
        {"Insert(max)", [&] { list->Insert(kMax, Value(int32_t(1))); }, aoor},
        {"RemoveAt(min)", [&] { list->RemoveAt(kMin); }, aoor},
        {"RemoveRange(1,max)", [&] { list->RemoveRange(1, kMax); }, ae},
        {"RemoveRange(max,1)", [&] { list->RemoveRange(kMax, 1); }, ae},
        {"RemoveRange(max,0)", [&] { list->RemoveRange(kMax, 0); }, ae},
        {"RemoveRange(-1,0)", [&] { list->RemoveRange(-1, 0); }, aoor},
        {"RemoveRange(0,min)", [&] { list->RemoveRange(0, kMin); }, aoor},
        {"Add(string)", [&] { list->Add(Value("x")); }, ae},
        {"List(capacity -1)", [&] { ListType(CoreTypes().Int32)->CreateInstance(std::vector<Value>{Value(int32_t(-1))}); },
         "System.Reflection.TargetInvocationException"},
        {"array(-1)", [&] { ArrayObject(CoreTypes().Int32, {-1}); }, oe},
        {"array(min,1)", [&] { ArrayObject(CoreTypes().Int32, {kMin, 1}); }, oe},
        {"array(max,max)", [&] { ArrayObject(CoreTypes().Int32, {kMax, kMax}); }, oe},
        {"array(65536,65536)", [&] { ArrayObject(CoreTypes().Int32, {65536, 65536}); }, oe},
        {"array(0,max)", [&] { EXPECT_EQ(ArrayObject(CoreTypes().Int32, {0, kMax}).Length(), 0); }, ""},
        {"array null element", [&] { ArrayObject(nullptr, {1}); }, "System.ArgumentNullException"},
        {"grid(2,0)", [&] { at(2, 0); }, ie},
        {"grid(0,3)", [&] { at(0, 3); }, ie},
        {"grid(min,min)", [&] { at(kMin, kMin); }, ie},
        {"grid(1,2)", [&] { at(1, 2); }, ""},
        {"grid rank 1", [&] { grid->Get(0); }, ae},
        {"GetLength(2)", [&] { grid->GetLength(2); }, ie},
        {"GetLength(min)", [&] { grid->GetLength(kMin); }, ie},
        {"grid store string", [&] { int32_t ix[] = {0, 0}; grid->Set(std::span<const int32_t>(ix), Value("x")); },
         "System.InvalidCastException"},
        {"dict null key", [&] { MakeHashtable()->Add(Value(), Value()); }, "System.ArgumentNullException"},
        {"dict missing key", [&] { MakeDictionary(CoreTypes().Int32, CoreTypes().Int32)->Get(Value(int32_t(1))); },
         "System.Collections.Generic.KeyNotFoundException"},
        {"dict wrong key type", [&] {
             // Asking for a key of the wrong type is answered with false, unlike Get, which throws
             // for a key that is not there.
             EXPECT_FALSE(MakeDictionary(CoreTypes().Int32, CoreTypes().Int32)->ContainsKey(Value("x")));
         }, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.f), c.error) << c.name;
    EXPECT_EQ(Ints(*list), (std::vector<int32_t>{0, 1, 2}));
}

// Changing a collection while it is enumerated: InvalidOperationException at the next step.
TEST(HostileInput, ModifiedDuringEnumeration) {
    const char* ioe = "System.InvalidOperationException";
    // Every case builds its own collection through make, since change alters it.
    struct Case { const char* name; std::function<Ref<Collection>()> make; std::function<void(Collection&)> change; };
    // With three elements, at least one is left to visit after the first step, so for a change
    // such as Set the exception cannot be confused with reaching the end.
    auto list = [] {
        Ref<ListObject> l = MakeList(CoreTypes().Int32);
        for (int32_t i = 0; i < 3; ++i) l->Add(Value(i));
        return Ref<Collection>(l);
    };
    auto dict = [] {
        Ref<DictionaryObject> d = MakeHashtable();
        for (int32_t i = 0; i < 3; ++i) d->Add(Value(i), Value(i));
        return Ref<Collection>(d);
    };
    // Built through the host type's CreateInstance, then filled through the native object behind
    // the returned Value.
    auto sorted = [] {
        Value s = SortedDictionaryType(CoreTypes().Int32, CoreTypes().Int32)->CreateInstance({});
        for (int32_t i = 0; i < 3; ++i) s.As<SortedDictionaryObject>()->Add(Value(i), Value(i));
        return Ref<Collection>(s.As<SortedDictionaryObject>());
    };
    // These casts are unchecked, so a case must pair its change with the make function of the same
    // collection kind.
    auto asList = [](Collection& c) -> ListObject& { return static_cast<ListObject&>(c); };
    auto asDict = [](Collection& c) -> DictionaryObject& { return static_cast<DictionaryObject&>(c); };
    auto asSorted = [](Collection& c) -> SortedDictionaryObject& { return static_cast<SortedDictionaryObject&>(c); };
    // Changes that keep the element count are included on purpose: Set, Reverse, and Sort on a
    // list already in order. Replacing the value of an existing key, as in "dict Set", counts as a
    // change too.
    Case cases[] = {
        {"list Add", list, [&](Collection& c) { asList(c).Add(Value(int32_t(9))); }},
        {"list RemoveAt", list, [&](Collection& c) { asList(c).RemoveAt(0); }},
        {"list Set", list, [&](Collection& c) { asList(c).Set(0, Value(int32_t(9))); }},
        {"list Clear", list, [&](Collection& c) { asList(c).Clear(); }},
        {"list Reverse", list, [&](Collection& c) { asList(c).Reverse(); }},
        {"list Sort", list, [&](Collection& c) { asList(c).Sort(); }},
        {"dict Add", dict, [&](Collection& c) { asDict(c).Add(Value(int32_t(9)), Value()); }},
        {"dict Remove", dict, [&](Collection& c) { asDict(c).Remove(Value(int32_t(0))); }},
        {"dict Set", dict, [&](Collection& c) { asDict(c).Set(Value(int32_t(0)), Value()); }},
        {"dict Clear", dict, [&](Collection& c) { asDict(c).Clear(); }},
        {"sorted Add", sorted, [&](Collection& c) { asSorted(c).Add(Value(int32_t(9)), Value(int32_t(9))); }},
        {"sorted Remove", sorted, [&](Collection& c) { asSorted(c).Remove(Value(int32_t(0))); }},
    };
    for (const auto& c : cases) {
        Ref<Collection> coll = c.make();
        Ref<Enumerator> e = coll->GetEnumerator();
        // The enumerator has to be on an element before the change. If this step fails, the checks
        // below mean nothing, hence ASSERT.
        ASSERT_TRUE(e->MoveNext()) << c.name;
        c.change(*coll);
        EXPECT_EQ(Outcome([&] { e->MoveNext(); }), ioe) << c.name;
        // Only stepping is refused; reading Current after the failed step must still work.
        EXPECT_NO_THROW(e->Current()) << c.name;
    }
    // Reading does not count as a change.
    Ref<Collection> l = list();
    Ref<Enumerator> e = l->GetEnumerator();
    e->MoveNext();
    static_cast<ListObject&>(*l).Get(0);
    static_cast<ListObject&>(*l).IndexOf(Value(int32_t(1)));
    // The enumerator stood on the first of three elements, so true means it reached the second and
    // neither Get nor IndexOf invalidated it.
    EXPECT_TRUE(e->MoveNext());
}

// Separates errors found before the call from errors raised by the called method. The first kind
// reaches the caller directly, the second wrapped in TargetInvocationException.
TEST(HostileInput, InvokeWithWrongArityAndTypes) {
    Value list = ListType(CoreTypes().Int32)->CreateInstance({});
    const HostType* lt = list.Type();
    const MethodInfo* add = lt->GetMethod(String("Add"));
    const MethodInfo* getItem = lt->GetMethod(String("get_Item"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(getItem, nullptr);
    // A Hashtable serves both as a receiver that is not a list and as an argument that is not an
    // integer.
    Value other = MakeHashtable();
    struct Case { const char* name; std::function<void()> f; const char* error; };
    // Receiver, argument count and argument types each have their own exception. A double such as
    // 1.5 is not narrowed to Int32, while null is accepted for an Int32 parameter and stored as 0.
    // The index case has a valid signature, so its error comes from get_Item itself and is
    // wrapped.
    Case cases[] = {
        {"no receiver", [&] { add->Invoke(Value(), {Value(int32_t(1))}); }, "System.Reflection.TargetException"},
        {"wrong receiver", [&] { add->Invoke(other, {Value(int32_t(1))}); }, "System.Reflection.TargetException"},
        {"primitive receiver", [&] { add->Invoke(Value(int32_t(3)), {Value(int32_t(1))}); },
         "System.Reflection.TargetException"},
        {"too few", [&] { add->Invoke(list, {}); }, "System.Reflection.TargetParameterCountException"},
        {"too many", [&] { add->Invoke(list, {Value(int32_t(1)), Value(int32_t(2))}); },
         "System.Reflection.TargetParameterCountException"},
        {"wrong type", [&] { add->Invoke(list, {Value(other)}); }, "System.ArgumentException"},
        {"narrowing", [&] { add->Invoke(list, {Value(1.5)}); }, "System.ArgumentException"},
        {"null for int", [&] { add->Invoke(list, {Value()}); }, ""},
        {"index out of range", [&] { getItem->Invoke(list, {Value(int32_t(kMin))}); },
         "System.Reflection.TargetInvocationException"},
        {"ctor wrong arity", [&] { lt->CreateInstance(std::vector<Value>{Value(int32_t(1)), Value(int32_t(2)), Value(int32_t(3))}); },
         "System.MissingMethodException"},
        {"delegate too few", [&] {
             // The handler ignores its arguments and returns 0, so the exception can only come
             // from the check made before it runs.
             Delegate::FromFunction(IntComparison(), [](std::span<const Value>) { return Value(int32_t(0)); })->Invoke({});
         }, "System.Reflection.TargetParameterCountException"},
        {"delegate wrong type", [&] {
             Delegate::FromFunction(IntComparison(), [](std::span<const Value>) { return Value(int32_t(0)); })
                 ->Invoke({Value("a"), Value("b")});
         }, "System.ArgumentException"},
        {"delegate Remove of another type", [&] {
             Value a(Delegate::FromFunction(IntComparison(), [](std::span<const Value>) { return Value(int32_t(0)); }));
             // The second operand is a boxed integer, not a delegate. It is refused with an
             // exception rather than treated as a list that does not occur.
             Delegate::Remove(a, Value(int32_t(1)));
         }, "System.ArgumentException"},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.f), c.error) << c.name;
    EXPECT_EQ(list.As<ListObject>()->Count(), 1);   // only the null (as 0) went in
}

TEST(HostileInput, ConvertNonFiniteAndHugeToIntegers) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const char* oe = "System.OverflowException";
    // Each value has two expected outcomes, since the same number can fit one target type and
    // overflow the other.
    struct Case { Value v; const char* int32; const char* uint64; };
    // 1e19 and 9.3e18 lie above the signed 64-bit maximum of about 9.22e18 but below the unsigned
    // one of about 1.84e19, so UInt64 takes them. -1.0 fits Int32 but not UInt64, while -0.5
    // becomes 0 and fits both. Text made of too many digits overflows; text without any digit is a
    // format error.
    Case cases[] = {
        {Value(nan), oe, oe}, {Value(inf), oe, oe}, {Value(-inf), oe, oe},
        {Value(static_cast<float>(nan)), oe, oe}, {Value(1e19), oe, ""}, {Value(-0.5), "", ""},
        {Value(-1.0), "", oe}, {Value(9.3e18), oe, ""}, {Value(-9.3e18), oe, oe},
        {Value(String("99999999999999999999999")), oe, oe}, {Value(String("")), "System.FormatException", "System.FormatException"},
        {Value(String("-")), "System.FormatException", "System.FormatException"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome([&] { BoxConvert::ToInt32(c.v); }), c.int32) << c.v.ToString().ToUtf8();
        EXPECT_EQ(Outcome([&] { BoxConvert::ToUInt64(c.v); }), c.uint64) << c.v.ToString().ToUtf8();
        // Outcome absorbs the platform's exceptions, so these three lines accept a result or any
        // such error and fail only when something else is thrown.
        EXPECT_NO_THROW(Outcome([&] { BoxConvert::ToInt64(c.v); }));
        EXPECT_NO_THROW(Outcome([&] { BoxConvert::ToByte(c.v); }));
        EXPECT_NO_THROW(Outcome([&] { BoxConvert::ToDecimal(c.v); }));
    }
}

TEST(HostileInput, JsonDeepHugeAndOddDocuments) {
    const char* fe = "System.FormatException";
    // Nothing is ever closed, so a reader that recursed once per bracket without a limit would go
    // 100000 levels down the stack.
    std::string deep(100000, '[');
    std::string deepObjects;
    for (int i = 0; i < 20000; ++i) deepObjects += "{\"a\":";
    // Both texts are balanced and otherwise valid, so depth alone decides: exactly kMaxDepth
    // levels are accepted, one more is refused.
    std::string justDeepEnough = std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']');
    std::string tooDeep = std::string(Json::kMaxDepth + 1, '[') + std::string(Json::kMaxDepth + 1, ']');
    std::string longString = "\"" + std::string(1 << 20, 'x') + "\"";
    std::string manyItems = "[";
    // The first item has no comma before it, which gives 100000 elements at depth one: a long
    // document is accepted where a deep one is not.
    for (int i = 0; i < 100000; ++i) manyItems += i ? ",1" : "1";
    manyItems += "]";
    // The text is a std::string because one case contains a zero byte. Its length of 5 is given
    // explicitly, as a plain C string would end at that byte.
    struct Case { std::string text; const char* error; };
    // Some neighbours differ only in one respect: 1e999 is too large for a double and refused,
    // 1e-999 is merely too small and accepted; a lone surrogate escape is refused, a proper pair
    // accepted; a raw zero byte in a string is refused, the escaped one accepted. Integers beyond
    // 64 bits, such as 18446744073709551616 (2^64), still parse.
    Case cases[] = {
        {"", fe}, {" ", fe}, {"[", fe}, {"]", fe}, {"{", fe}, {"{\"a\"}", fe}, {"{\"a\":}", fe}, {"[1,]", fe},
        {"[1 2]", fe}, {"01", fe}, {"1.", fe}, {"-", fe}, {"1e999", fe}, {"-1e999", fe}, {"1e-999", ""},
        {"nul", fe}, {"tru", fe}, {"\"\\ud800\"", fe}, {"\"\\udc00x\"", fe}, {"\"\\u00\"", fe}, {"\"\\x\"", fe},
        {"\"\xC3\x28\"", fe}, {"\"\xFF\"", fe}, {std::string("\"a\0b\"", 5), fe}, {"\"\\u0000\"", ""},
        {"[1] [2]", fe}, {"{} x", fe}, {"{\"a\":1,\"a\":2}", ""}, {"18446744073709551616", ""},
        {"-9223372036854775809", ""}, {"\"\\ud83d\\ude00\"", ""},
        {deep, fe}, {deepObjects, fe}, {justDeepEnough, ""}, {tooDeep, fe}, {longString, ""}, {manyItems, ""},
    };
    // Passing a string_view keeps the full length, zero byte included. The label is cut to 40
    // characters so that a failure does not print a megabyte of text.
    for (const auto& c : cases) EXPECT_EQ(Outcome([&] { Json::Parse(std::string_view(c.text)); }), c.error) << c.text.substr(0, 40);
    // With a repeated key the last value wins instead of raising a duplicate-key error.
    EXPECT_EQ(Json::Parse(std::string_view("{\"a\":1,\"a\":2}")).As<DictionaryObject>()->Get(Value("a")).AsDouble(), 2.0);

    // Writing: a deep structure and non-finite numbers.
    Ref<ListObject> root = MakeArrayList(), cur = root;
    // Each pass hangs a new list inside the previous one and moves cur down to it, while root
    // keeps the chain alive. With root that makes kMaxDepth + 11 nested lists.
    for (int i = 0; i < Json::kMaxDepth + 10; ++i) {
        Ref<ListObject> next = MakeArrayList();
        cur->Add(Value(next));
        cur = next;
    }
    // Excess depth is InvalidOperationException when writing, but FormatException when parsing.
    EXPECT_EQ(Outcome([&] { Json::Serialize(Value(root)); }), "System.InvalidOperationException");
    Ref<ListObject> odd = MakeArrayList();
    odd->Add(Value(std::numeric_limits<double>::quiet_NaN()));
    odd->Add(Value(-std::numeric_limits<float>::infinity()));
    odd->Add(Value(String(u"\xD800")));
    // JSON has no notation for NaN or infinity, so both become null. The lone surrogate has no
    // UTF-8 form and is written as U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(Json::Serialize(Value(odd)).ToUtf8(), "[null,null,\"\xEF\xBF\xBD\"]");
}
