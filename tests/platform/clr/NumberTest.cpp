#include "platform/clr/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/clr/Exceptions.h"

namespace gs {
namespace {

TEST(NumberText, DoubleDefault) {
    struct Case { double v; const char* want; };
    const Case cases[] = {
        {1.0 / 3, "0.333333333333333"},
        {1e20, "1E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {0.1 + 0.2, "0.3"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-10, "1.5E-10"},
        {-0.0, "0"},
        {0.0, "0"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {1e100, "1E+100"},
    };
    for (const auto& c : cases) EXPECT_EQ(Number::ToString(c.v).ToUtf8(), c.want) << c.want;
}

TEST(NumberText, SingleDefault) {
    struct Case { float v; const char* want; };
    const Case cases[] = {
        {0.1f, "0.1"}, {1.0f / 3, "0.3333333"}, {16777216.0f, "1.677722E+07"},
        {3.4028235e38f, "3.402823E+38"}, {1.1f, "1.1"}, {-0.0f, "0"}, {1234567.0f, "1234567"},
    };
    for (const auto& c : cases) EXPECT_EQ(Number::ToString(c.v).ToUtf8(), c.want) << c.want;
}

TEST(NumberText, IntegersBoolChar) {
    EXPECT_EQ(Number::ToString(int32_t{INT32_MIN}).ToUtf8(), "-2147483648");
    EXPECT_EQ(Number::ToString(uint64_t{UINT64_MAX}).ToUtf8(), "18446744073709551615");
    EXPECT_EQ(Number::ToString(int8_t{-128}).ToUtf8(), "-128");
    EXPECT_EQ(Number::ToString(true).ToUtf8(), "True");
    EXPECT_EQ(Number::ToString(false).ToUtf8(), "False");
    EXPECT_EQ(Number::ToString(u'中').ToUtf8(), "中");
}

TEST(NumberText, StandardFormats) {
    struct Case { String got; const char* want; };
    const Case cases[] = {
        {Number::ToString(2.5, u"F0"), "3"},              // half away from zero on the digits
        {Number::ToString(1.005, u"F2"), "1.01"},         // rounded from 15 significant digits
        {Number::ToString(0.125, u"F2"), "0.13"},
        {Number::ToString(-0.001, u"F2"), "0.00"},        // a negative that rounds to zero loses its sign
        {Number::ToString(12345.6789, u"F1"), "12345.7"},
        {Number::ToString(1.0, u"F"), "1.00"},
        {Number::ToString(0.1, u"F20"), "0.10000000000000000000"},
        {Number::ToString(1234567.891, u"N2"), "1,234,567.89"},
        {Number::ToString(-1234.5, u"N0"), "-1,235"},
        {Number::ToString(999.5, u"N0"), "1,000"},
        {Number::ToString(0.5, u"P"), "50.00 %"},
        {Number::ToString(0.1234, u"P1"), "12.3 %"},
        {Number::ToString(1234.5, u"E"), "1.234500E+003"},
        {Number::ToString(-0.00012, u"e2"), "-1.20e-004"},
        {Number::ToString(0.125, u"G2"), "0.13"},
        {Number::ToString(1.0 / 3, u"R"), "0.33333333333333331"},
        {Number::ToString(0.1, u"R"), "0.1"},
        {Number::ToString(1.0 / 3, u"G17"), "0.33333333333333331"},
        {Number::ToString(int32_t{5}, u"D2"), "05"},
        {Number::ToString(int32_t{-5}, u"D3"), "-005"},
        {Number::ToString(int32_t{1234}, u"D2"), "1234"},
        {Number::ToString(int32_t{0}, u"D"), "0"},
        {Number::ToString(int32_t{255}, u"X"), "FF"},
        {Number::ToString(int32_t{-1}, u"X"), "FFFFFFFF"},
        {Number::ToString(int16_t{-1}, u"x"), "ffff"},
        {Number::ToString(int32_t{255}, u"x4"), "00ff"},
        {Number::ToString(int64_t{-2}, u"X"), "FFFFFFFFFFFFFFFE"},
        {Number::ToString(int32_t{1234}, u"N0"), "1,234"},
        {Number::ToString(int32_t{7}, u"F2"), "7.00"},
        {Number::ToString(int32_t{12345}, u"G2"), "1.2E+04"},
        {Number::ToString(2.5f, u"F0"), "3"},
        {Number::ToString(0.1f, u"F10"), "0.1000000000"},
        {Number::ToString(std::nan(""), u"F2"), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.ToUtf8(), c.want) << c.want;
    EXPECT_THROW(Number::ToString(1.5, u"D2"), FormatException);
    EXPECT_THROW(Number::ToString(1.5, u"X"), FormatException);
    EXPECT_THROW(Number::ToString(int32_t{1}, u"Q"), FormatException);
}

TEST(NumberText, CustomFormats) {
    struct Case { String got; const char* want; };
    const Case cases[] = {
        {Number::ToString(3.14159, u"0.00"), "3.14"},
        {Number::ToString(0.125, u"0.00"), "0.13"},
        {Number::ToString(int32_t{1234567}, u"#,##0"), "1,234,567"},
        {Number::ToString(int32_t{12}, u"#,##0"), "12"},
        {Number::ToString(0.5, u"#.##"), ".5"},
        {Number::ToString(int32_t{0}, u"#"), ""},
        {Number::ToString(int32_t{5}, u"00"), "05"},
        {Number::ToString(int32_t{123}, u"00"), "123"},
        {Number::ToString(-1.5, u"0.0"), "-1.5"},
        {Number::ToString(0.256, u"0%"), "26%"},
        {Number::ToString(12.0, u"0.#"), "12"},
        {Number::ToString(-0.001, u"0.00"), "0.00"},
        {Number::ToString(1234.5, u"0.00"), "1234.50"},
        {Number::ToString(int32_t{-5}, u"0;(0)"), "(5)"},
        {Number::ToString(int32_t{0}, u"0;(0);zero"), "zero"},
        {Number::ToString(int32_t{42}, u"'#'0"), "#42"},
        {Number::ToString(int32_t{1234567}, u"0,,"), "1"},
        {Number::ToString(int32_t{5}, u"00:00"), "00:05"},
        {Number::ToString(1234.5, u"0.00E+00"), "1.23E+03"},
        {Number::ToString(1234.5, u"00.0e0"), "12.3e2"},
        {Number::ToString(0.00012, u"0.0E-0"), "1.2E-4"},
        {Number::ToString(9.99, u"0.0E+0"), "1.0E+1"},
        {Number::ToString(0.0, u"0.0E+0"), "0.0E+0"},
        {Number::ToString(int32_t{42}, u"'E'0"), "E42"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.ToUtf8(), c.want) << c.want;
}

TEST(NumberParse, Integers) {
    EXPECT_EQ(Number::ParseInt32(String(" 42 ")), 42);
    EXPECT_EQ(Number::ParseInt32(String("+7")), 7);
    EXPECT_EQ(Number::ParseInt32(String("-2147483648")), INT32_MIN);
    EXPECT_EQ(Number::ParseUInt32(String("-0")), 0u);
    EXPECT_EQ(Number::ParseInt64(String("9223372036854775807")), INT64_MAX);
    EXPECT_EQ(Number::ParseUInt64(String("18446744073709551615")), UINT64_MAX);
    EXPECT_EQ(Number::ParseByte(String("255")), 255);
    struct Bad { const char* text; bool overflow; };
    const Bad bad[] = {
        {"2147483648", true}, {"-2147483649", true}, {"99999999999999999999999", true},
        {"abc", false}, {"", false}, {"   ", false}, {"1.5", false}, {"12a", false}, {"- 1", false},
        {"1 2", false}, {"+", false}, {"0x10", false}, {"1,000", false},
    };
    for (const auto& b : bad) {
        if (b.overflow) EXPECT_THROW(Number::ParseInt32(String(b.text)), OverflowException) << b.text;
        else EXPECT_THROW(Number::ParseInt32(String(b.text)), FormatException) << b.text;
        int32_t v = 99;
        EXPECT_FALSE(Number::TryParse(String(b.text), v)) << b.text;
    }
    EXPECT_THROW(Number::ParseUInt32(String("-1")), OverflowException);
    EXPECT_THROW(Number::ParseByte(String("256")), OverflowException);
    EXPECT_THROW(Number::ParseSByte(String("-129")), OverflowException);
    try {
        Number::ParseInt32(String("x"));
    } catch (const FormatException& e) {
        EXPECT_EQ(e.Message().ToUtf8(), "Input string was not in a correct format.");
    }
}

TEST(NumberParse, Floating) {
    struct Case { const char* text; double want; };
    const Case cases[] = {
        {"1e3", 1000}, {"1,000.5", 1000.5}, {" -2.5E-3 ", -0.0025}, {".5", 0.5}, {"5.", 5},
        {"1e-400", 0}, {"0.1", 0.1}, {"+3", 3}, {"1.7976931348623157E+308", 1.7976931348623157e308},
    };
    for (const auto& c : cases) EXPECT_EQ(Number::ParseDouble(String(c.text)), c.want) << c.text;
    EXPECT_TRUE(std::isnan(Number::ParseDouble(String("NaN"))));
    EXPECT_EQ(Number::ParseDouble(String("-Infinity")), -std::numeric_limits<double>::infinity());
    EXPECT_THROW(Number::ParseDouble(String("1e400")), OverflowException);
    EXPECT_THROW(Number::ParseDouble(String("-1e400")), OverflowException);
    EXPECT_THROW(Number::ParseSingle(String("1e39")), OverflowException);
    const char* bad[] = {"", "abc", ".", "1e", "1e+", "1.2.3", "--1", "1 2", "e5"};
    for (const char* b : bad) EXPECT_THROW(Number::ParseDouble(String(b)), FormatException) << b;
    EXPECT_EQ(Number::ParseSingle(String("0.1")), 0.1f);
}

TEST(NumberParse, BoolAndChar) {
    EXPECT_TRUE(Number::ParseBoolean(String(" TRUE ")));
    EXPECT_FALSE(Number::ParseBoolean(String("false")));
    EXPECT_THROW(Number::ParseBoolean(String("yes")), FormatException);
    EXPECT_EQ(Number::ParseChar(String("x")), u'x');
    EXPECT_THROW(Number::ParseChar(String("xy")), FormatException);
}

TEST(Convert, RoundsHalfToEvenWithRangeCheck) {
    struct Case { double v; int32_t want; };
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {-0.5, 0}, {2147483647.4, INT32_MAX}};
    for (const auto& c : cases) EXPECT_EQ(Convert::ToInt32(c.v), c.want) << c.v;
    EXPECT_THROW(Convert::ToInt32(2147483647.5), OverflowException);
    EXPECT_THROW(Convert::ToInt32(std::nan("")), OverflowException);
    EXPECT_EQ(Convert::ToInt64(-9007199254740993.0), -9007199254740992LL);
}

}  // namespace
}  // namespace gs

#include "platform/clr/Decimal.h"
#include "platform/clr/Format.h"

namespace gs {
namespace {

TEST(NumberText, DecimalFormats) {
    Decimal d150 = Decimal::Parse(std::string_view("1.50"));
    Decimal neg = Decimal::Parse(std::string_view("-1234.565"));
    Decimal zero2 = Decimal::Parse(std::string_view("0.00"));
    Decimal small = Decimal::Parse(std::string_view("0.0012"));
    struct Case { String got; const char* want; };
    const Case cases[] = {
        {Number::ToString(d150), "1.50"},
        {Number::ToString(zero2), "0.00"},
        {Number::ToString(small), "0.0012"},
        {Number::ToString(neg, u"F2"), "-1234.57"},    // half away from zero
        {Number::ToString(neg, u"N1"), "-1,234.6"},
        {Number::ToString(d150, u"P0"), "150 %"},
        {Number::ToString(Decimal::MaxValue()), "79228162514264337593543950335"},
        {Number::ToString(small, u"0.###"), "0.001"},
        {Format(String("{0:F1}|{1}"), d150, Decimal(7)), "1.5|7"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.ToUtf8(), c.want) << c.want;
    EXPECT_THROW(Number::ToString(d150, u"R"), FormatException);
    EXPECT_THROW(Number::ToString(d150, u"X"), FormatException);
}

}  // namespace
}  // namespace gs
