/*
 * Checks conversions between boxed values and between C++ exceptions and their host objects.
 * BoxConvert performs explicit conversions, which may round or parse but refuse results out of
 * range, while CoerceArgument applies the narrower rules used when a method is invoked. The error
 * test goes both ways: a caught C++ exception becomes a host object, and a host object throws
 * itself as the matching C++ class.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Convert.h"
#include "platform/reflect/Errors.h"
#include "platform/reflect/ReflectionErrors.h"

using namespace gs;

TEST(BoxConvert, ToInt32Table) {
    struct Case {
        Value in;
        int32_t out;
    };
    const Case ok[] = {
        {Value(), 0},
        {Value(true), 1},
        {Value(char16_t('A')), 65},
        {Value(2.5), 2},           // half to even
        {Value(3.5), 4},
        {Value(-2.5), -2},
        {Value(2.4999f), 2},
        {Value(int64_t(-7)), -7},
        {Value(uint8_t(200)), 200},
        {Value(" 42 "), 42},
        {Value(Decimal::FromParts(25, 0, 0, false, 1)), 2},   // 2.5m
        {Value(2147483647.4), 2147483647},
    };
    for (const Case& c : ok) {
        // The trace names the input, since all rows share one assertion line.
        SCOPED_TRACE(c.in.ToString().ToUtf8());
        EXPECT_EQ(BoxConvert::ToInt32(c.in), c.out);
    }
    // The range check applies to the rounded result: 2147483647.4 in the table rounds down and
    // fits, while 2147483647.5 would round to one past the maximum.
    EXPECT_THROW(BoxConvert::ToInt32(Value(int64_t(1) << 40)), OverflowException);
    EXPECT_THROW(BoxConvert::ToInt32(Value(2147483647.5)), OverflowException);
    EXPECT_THROW(BoxConvert::ToInt32(Value(std::nan(""))), OverflowException);
    EXPECT_THROW(BoxConvert::ToInt32(Value(uint64_t(~0ull))), OverflowException);
    // Text has to be a whole number for an integer target, so "1.5" is a format error and is not
    // rounded as the double 2.5 is. Text with valid digits but too large a value is an overflow
    // instead.
    EXPECT_THROW(BoxConvert::ToInt32(Value("1.5")), FormatException);
    EXPECT_THROW(BoxConvert::ToInt32(Value("99999999999")), OverflowException);
    EXPECT_THROW(BoxConvert::ToByte(Value(int32_t(-1))), OverflowException);
    EXPECT_THROW(BoxConvert::ToUInt64(Value(-0.6)), OverflowException);
    // Rounding comes before the sign check: -0.4 becomes 0 and is accepted, while -0.6 becomes -1
    // and is refused.
    EXPECT_EQ(BoxConvert::ToUInt64(Value(-0.4)), 0u);
    // A character converts to an integer, as 'A' gives 65 above, but not to a floating-point
    // number.
    EXPECT_THROW(BoxConvert::ToDouble(Value(char16_t('x'))), InvalidCastException);
    Ref<ListObject> l = MakeArrayList();
    EXPECT_THROW(BoxConvert::ToInt32(Value(l)), InvalidCastException);
    EXPECT_EQ(BoxConvert::ToDouble(Value("1E+20")), 1e20);
    EXPECT_TRUE(BoxConvert::ToBoolean(Value("True")));
    EXPECT_EQ(BoxConvert::ToString(Value()), String());
}

namespace {
enum class Mode : int16_t { Off = 0, On = 1, Auto = 7 };
}

TEST(BoxConvert, EnumConversion) {
    // The static local keeps the binding to a single run, and type() ends the chain by returning
    // the host type.
    static const HostType* mt = bind_enum<Mode>("Test.Mode").value("Off", Mode::Off).value("On", Mode::On).value("Auto", Mode::Auto).type();
    EXPECT_EQ(mt->EnumUnderlyingType(), CoreTypes().Int16);
    Value autoV = Value::FromEnum(mt, 7);
    // Enum to numbers goes through the underlying value.
    EXPECT_EQ(BoxConvert::ToInt32(autoV), 7);
    EXPECT_EQ(BoxConvert::ChangeType(autoV, CoreTypes().UInt32).Kind(), ValueKind::UInt32);
    EXPECT_EQ(BoxConvert::ToString(autoV), String("Auto"));
    // Numbers to the enum.
    Value on = BoxConvert::ChangeType(Value(int32_t(1)), mt);
    EXPECT_EQ(on.Type(), mt);
    EXPECT_EQ(on.ToString(), String("On"));
    // 5 has no name in Mode, yet the conversion succeeds and the value prints as its digits.
    EXPECT_EQ(BoxConvert::ChangeType(Value(int32_t(5)), mt).ToString(), String("5"));
    // Invoke accepts the underlying number for an enum parameter and the enum for a number.
    bool okArg;
    // Success is reported through okArg and not by an exception, so the flag has to be checked
    // before the result is used.
    Value e = CoerceArgument(Value(int16_t(7)), mt, okArg);
    EXPECT_TRUE(okArg);
    EXPECT_EQ(e.ToString(), String("Auto"));
    // Two steps happen here: the enum gives up its Int16 value, which is then widened to Int32.
    Value n = CoerceArgument(autoV, CoreTypes().Int32, okArg);
    EXPECT_TRUE(okArg);
    EXPECT_EQ(n.Kind(), ValueKind::Int32);
    // Reflection's Convert type.
    const HostType* conv = HostType::Find(String("System.Convert"));
    ASSERT_NE(conv, nullptr);
    // ToInt32 is overloaded (ToInt32(string, fromBase) ...): the one-argument form by its object parameter.
    const MethodInfo* toInt32 = conv->GetMethod(String("ToInt32"), {CoreTypes().Object});
    ASSERT_NE(toInt32, nullptr);
    // 6.5 lies halfway between 6 and 7 and goes to the even 6, the same rounding as in the direct
    // calls.
    EXPECT_EQ(toInt32->Invoke(Value(), {Value(6.5)}).AsInt32(), 6);
    EXPECT_THROW(toInt32->Invoke(Value(), {Value("x")}), TargetInvocationException);
}

TEST(Errors, HostTypesMatchByClass) {
    // Has to come before the lookups by name below, which expect the standard exception types to
    // be registered.
    RegisterStandardTypes();
    const HostType* argEx = HostType::Find(String("System.ArgumentException"));
    const HostType* argNull = HostType::Find(String("System.ArgumentNullException"));
    const HostType* exc = HostType::Find(String("System.Exception"));
    ASSERT_TRUE(argEx && argNull && exc);
    EXPECT_TRUE(argEx->IsAssignableFrom(argNull));
    EXPECT_TRUE(exc->IsAssignableFrom(argNull));
    EXPECT_FALSE(argNull->IsAssignableFrom(argEx));

    Ref<ExceptionObject> caught;
    try {
        throw ArgumentNullException(String("name"));
    } catch (...) {
        // Takes no argument and works on the exception being handled, so it must be called inside
        // the catch block.
        caught = CaptureExceptionObject();
    }
    // The captured object has the exact class that was thrown and not merely a base such as
    // ArgumentException.
    EXPECT_EQ(caught->GetType(), argNull);
    EXPECT_TRUE(argEx->IsInstanceOfType(Value(caught)));
    Value msg = argNull->GetProperty(String("Message"))->GetValue(Value(caught));
    EXPECT_EQ(msg.AsString(), String("Value cannot be null.\nParameter name: name"));
    // The captured object outlives its catch block and can still throw the original C++ class
    // again.
    EXPECT_THROW(caught->Throw(), ArgumentNullException);

    // A script constructs an error by class and throws it as its C++ class.
    Value made = HostType::Find(String("System.InvalidOperationException"))->CreateInstance(std::vector<Value>{Value("bad state")});
    auto* eo = made.As<ExceptionObject>();
    ASSERT_NE(eo, nullptr);
    EXPECT_THROW(eo->Throw(), InvalidOperationException);
    EXPECT_EQ(eo->ToString(), String("System.InvalidOperationException: bad state"));
    // A plain std::exception becomes a SystemException.
    try {
        throw std::runtime_error("boom");
    } catch (...) {
        caught = CaptureExceptionObject();
    }
    EXPECT_EQ(caught->GetType()->FullName(), String("System.SystemException"));
}
