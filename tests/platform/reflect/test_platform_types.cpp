/*
 * Calls members of the platform's types by name through reflection and checks what they return.
 * CallStatic and CallOn take the runtime types of the arguments, use them to pick an overload and
 * invoke it, so a test supplies only a name and values. The tests go through strings, numbers and
 * format specifiers, and then members inherited from System.Object.
 */
#include <gtest/gtest.h>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/ReflectionErrors.h"

using namespace gs;

namespace {
// The null receiver is correct for a static method. A failed lookup becomes
// MissingMethodException, so a misspelled name does not end in a null pointer.
Value CallStatic(const HostType* t, const char* name, std::vector<Value> args) {
    std::vector<const HostType*> types;
    for (auto& a : args) types.push_back(a.Type());
    const MethodInfo* m = t->GetMethod(String(name), std::span<const HostType* const>(types));
    if (!m) throw MissingMethodException(String(name));
    return m->Invoke(Value(), args);
}
// The lookup starts from the runtime type of self, which therefore has to hold a value of the type
// whose member is wanted.
Value CallOn(const Value& self, const char* name, std::vector<Value> args) {
    std::vector<const HostType*> types;
    for (auto& a : args) types.push_back(a.Type());
    const MethodInfo* m = self.Type()->GetMethod(String(name), std::span<const HostType* const>(types));
    if (!m) throw MissingMethodException(String(name));
    return m->Invoke(self, args);
}
}  // namespace

TEST(PlatformTypes, StringAndNumbers) {
    RegisterStandardTypes();
    const CoreTypeSet& c = CoreTypes();
    Value s("勇者,战士,,法师");
    // Length counts UTF-16 units, not UTF-8 bytes: three words of two characters and three commas
    // make 9. The same counting puts the second word at index 3.
    EXPECT_EQ(CallOn(s, "get_Length", {}).AsInt32(), 9);
    EXPECT_EQ(CallOn(s, "Substring", {Value(int32_t(3)), Value(int32_t(2))}).AsString(), String("战士"));
    EXPECT_EQ(CallOn(s, "IndexOf", {Value(char16_t(u','))}).AsInt32(), 2);
    EXPECT_EQ(CallOn(s, "get_Item", {Value(int32_t(0))}).AsChar(), u'勇');
    Value seps(ArrayObject::FromValues(c.Char, {Value(char16_t(u','))}));
    Value parts = CallOn(s, "Split", {seps});
    // The two adjacent commas enclose an empty part, which is kept: three words and one empty
    // string.
    EXPECT_EQ(parts.As<ArrayObject>()->Length(), 4);
    // A receiver of the wrong kind is refused cleanly.
    const MethodInfo* sub = c.String->GetMethod(String("Substring"), {c.Int32});
    EXPECT_THROW(sub->Invoke(Value(int32_t(3)), {Value(int32_t(0))}), TargetException);
    try {
        // The argument has the right type, so the call goes ahead and Substring itself fails; its
        // error is therefore wrapped.
        sub->Invoke(s, {Value(int32_t(99))});
        FAIL();
    } catch (const TargetInvocationException& e) {
        EXPECT_STREQ(e.InnerException()->ClassName(), "System.ArgumentOutOfRangeException");
    }

    EXPECT_EQ(CallStatic(c.Int32, "Parse", {Value("-12")}).AsInt32(), -12);
    EXPECT_EQ(CallOn(Value(int32_t(7)), "ToString", {}).AsString(), String("7"));
    // The default format gives 15 significant digits.
    EXPECT_EQ(CallOn(Value(1.0 / 3), "ToString", {}).AsString(), String("0.333333333333333"));
    EXPECT_EQ(CallOn(Value(2.5), "ToString", {Value("F2")}).AsString(), String("2.50"));
    EXPECT_EQ(c.Int32->GetField(String("MaxValue"))->GetValue(Value()).AsInt32(), INT32_MAX);
    // The cell plays the part of the out parameter: TryParse writes the number into it and returns
    // only success or failure.
    Ref<ValueCell> cell(new ValueCell());
    EXPECT_TRUE(c.Int32->GetMethod(String("TryParse"))->Invoke(Value(), {Value("42"), Value(cell)}).AsBool());
    EXPECT_EQ(cell->value.AsInt32(), 42);
    EXPECT_FALSE(c.Int32->GetMethod(String("TryParse"))->Invoke(Value(), {Value("x"), Value(cell)}).AsBool());

    const HostType* math = HostType::Find(String("System.Math"));
    ASSERT_NE(math, nullptr);
    // The kind is checked rather than the value, to show that two integers select the integer
    // overload.
    EXPECT_EQ(CallStatic(math, "Max", {Value(int32_t(3)), Value(int32_t(9))}).Kind(), ValueKind::Int32);
    EXPECT_EQ(CallStatic(math, "Max", {Value(int32_t(3)), Value(2.5)}).AsDouble(), 3.0);   // widened to the double overload
    // A tie goes to the even neighbour, so 2.5 becomes 2, not 3.
    EXPECT_EQ(CallStatic(math, "Round", {Value(2.5)}).AsDouble(), 2.0);
    EXPECT_EQ(CallStatic(c.String, "Format", {Value("{0}-{1}"), Value(int32_t(1)), Value("x")}).AsString(), String("1-x"));
}

// A boxed argument formats as its own type: width for hex, decimals under "F2".
TEST(PlatformTypes, FormatKeepsTheArgumentsType) {
    const HostType* str = CoreTypes().String;
    struct Case { const char* format; Value arg; const char* text; };
    // Hex width follows the argument's type: -1 gives eight digits as Int32 but two as a signed
    // byte. Boxing it as a wider type first would change the text. A Decimal keeps its trailing
    // zero, so 1.50 stays "1.50".
    Case cases[] = {
        {"{0:X}", Value(int32_t(-1)), "FFFFFFFF"},
        {"{0:X}", Value(int8_t(-1)), "FF"},
        {"{0:x4}", Value(int16_t(-2)), "fffe"},
        {"{0:X}", Value(int64_t(-1)), "FFFFFFFFFFFFFFFF"},
        {"{0:X2}", Value(uint8_t(10)), "0A"},
        {"{0:F2}", Value(Decimal::Parse(std::string_view("1.5"))), "1.50"},
        {"{0:N0}", Value(Decimal::Parse(std::string_view("1234567.5"))), "1,234,568"},
        {"{0}", Value(Decimal::Parse(std::string_view("1.50"))), "1.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallStatic(str, "Format", {Value(c.format), c.arg}).AsString().ToUtf8(), c.text) << c.format;
}

TEST(PlatformTypes, ObjectMembersAreInherited) {
    Ref<ListObject> l = MakeList(CoreTypes().Int32);
    Value lv(l);
    const MethodInfo* ts = lv.Type()->GetMethod(String("ToString"));
    ASSERT_NE(ts, nullptr);
    // The method is found through the list's type but declared on Object, and invoking it still
    // prints the list's own type name.
    EXPECT_EQ(ts->DeclaringType(), CoreTypes().Object);
    EXPECT_EQ(ts->Invoke(lv, {}).AsString(), String("System.Collections.Generic.List`1[System.Int32]"));
    const MethodInfo* eq = lv.Type()->GetMethod(String("Equals"));
    EXPECT_TRUE(eq->Invoke(lv, {lv}).AsBool());
    EXPECT_FALSE(eq->Invoke(lv, {Value()}).AsBool());
    // Through System.Object itself, on a number.
    EXPECT_EQ(CoreTypes().Object->GetMethod(String("ToString"))->Invoke(Value(1.5f), {}).AsString(), String("1.5"));
}
