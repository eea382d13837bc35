/*
 * Exercises a 16-byte decimal number type: its bit layout, arithmetic, comparison, conversions to
 * and from integers and binary floating point, rounding and text. Much of the work is
 * table-driven: a row's text is parsed, one operation runs, and the result's text is compared, so
 * trailing zeros, and with them the scale, count as part of the answer. Failures are checked both
 * as exceptions and as status or bool results of the Try functions. Parse and ToString carry so
 * many expectations that a mistake in either shows up far from the Text test. The tests share no
 * mutable state, so their order does not matter.
 */
#include "platform/clr/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <unordered_set>

#include "platform/clr/Exceptions.h"

namespace gs {
namespace {

// Builds a string_view explicitly because Parse also accepts UTF-16 views. Malformed text throws
// here, so a typo in a table surfaces as an exception and not as a wrong value.
Decimal D(const char* text) { return Decimal::Parse(std::string_view(text)); }

// This is 2^96 - 1, the largest coefficient that fits in three 32-bit words. With scale 0 it is
// the largest decimal; the same digits with scale 28 give 7.92...
const char* const kMax = "79228162514264337593543950335";

TEST(Decimal, LayoutAndConstants) {
    static_assert(sizeof(Decimal) == 16);
    static_assert(std::is_trivially_copyable_v<Decimal>);
    constexpr Decimal zero;
    static_assert(zero.IsZero() && zero.Scale() == 0 && !zero.IsNegative());
    EXPECT_EQ(Decimal::MaxValue().ToString(), kMax);
    EXPECT_EQ(Decimal::MinValue().ToString(), std::string("-") + kMax);
    EXPECT_EQ(D("7.9228162514264337593543950335").Scale(), 28);
    // The trailing zero is kept, so -1.50 is stored as coefficient 150 with scale 2. The fourth
    // word holds the scale from bit 16 up and the sign in bit 31: 2 << 16 is 0x00020000, and the
    // sign adds 0x80000000.
    auto bits = D("-1.50").GetBits();
    EXPECT_EQ(bits[0], 150);
    EXPECT_EQ(bits[1], 0);
    EXPECT_EQ(bits[2], 0);
    EXPECT_EQ(static_cast<uint32_t>(bits[3]), 0x80020000u);
    Decimal back;
    ASSERT_TRUE(Decimal::TryFromBits(150, 0, 0, 0x80020000u, back));
    EXPECT_TRUE(back.BitwiseEquals(D("-1.50")));
    // Scale 28 is the upper limit, so 29 is refused. The next call sets bit 0 of the flags word,
    // which belongs to neither scale nor sign, and is refused as well.
    EXPECT_FALSE(Decimal::TryFromBits(1, 0, 0, 29u << 16, back));
    EXPECT_FALSE(Decimal::TryFromBits(1, 0, 0, 1u, back));
    EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, 29), ArgumentOutOfRangeException);
}

TEST(Decimal, FromIntegers) {
    // The magnitude 2^63 does not fit in int64_t, so the constructor cannot get it by negating the
    // signed value.
    EXPECT_EQ(Decimal(int64_t{INT64_MIN}).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(uint64_t{UINT64_MAX}).ToString(), "18446744073709551615");
    EXPECT_EQ(Decimal(int8_t{-5}).ToString(), "-5");
    // A character converts to its code unit, 65 for 'A', and is not read as text.
    EXPECT_EQ(Decimal(char16_t{'A'}).ToString(), "65");
    EXPECT_EQ(Decimal(0).ToString(), "0");
}

// One row of the arithmetic table. Operands are text and not numbers because the scale matters:
// 1.0 and 1.00 are equal but lead to results with different trailing zeros.
struct BinCase {
    const char* a;
    char op;
    const char* b;
    const char* want;  // text of the result, or "overflow" / "divzero"
};

// Remainder sits in the default branch, so a new operator character needs its own case or it would
// silently run as %.
Decimal Apply(char op, Decimal a, Decimal b) {
    switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        case '/': return a / b;
        default: return a % b;
    }
}

TEST(Decimal, Arithmetic) {
    // Sums take the larger scale (1.10 + 2.205 = 3.305) and products add the scales (1.0 * 1.0 =
    // 1.00). Quotients drop needless zeros but not below the difference of the scales, so 1.00 / 1
    // stays 1.00. Results too wide for 96 bits lose decimals, rounding half to even: the maximum
    // minus 0.5 ends in 334.5 and becomes 334, while the maximum plus 0.5 ends in 335.5, would
    // become 336, and overflows. A remainder takes the dividend's sign, and a dividend smaller
    // than the divisor comes back unchanged, as in 1 % 3.00 = 1.
    const BinCase cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1.10", '+', "2.205", "3.305"},
        {"0.5", '+', "0.5", "1.0"},
        {"2.5", '-', "2.5", "0.0"},
        {"1", '-', "1.000", "0.000"},
        {"1", '-', "3", "-2"},
        {"-1.5", '+', "1", "-0.5"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"-2", '/', "3", "-0.6666666666666666666666666667"},
        {"10", '/', "4", "2.5"},
        {"1", '/', "8", "0.125"},
        {"1.00", '/', "1", "1.00"},
        {"100", '/', "2.0", "50"},
        {"10", '/', "2.0", "5"},
        {"7", '/', "2", "3.5"},
        {"1000000", '/', "3", "333333.33333333333333333333333"},
        {"0.3333333333333333333333333333", '*', "3", "0.9999999999999999999999999999"},
        {"1.0", '*', "1.0", "1.00"},
        {"-0.5", '*', "4", "-2.0"},
        {"0.0000000000000001", '*', "0.0000000000001", "0.0000000000000000000000000000"},
        {"0.0000000000000000000000000001", '*', "0.0000000000000000000000000001", "0"},
        {"1.2345678901234567890123456789", '*', "1.2345678901234567890123456789",
         "1.5241578753238836750495351563"},
        {"79228162514264337593543950335", '*', "0.1", "7922816251426433759354395033.5"},
        {"79228162514264337593543950335", '-', "0.5", "79228162514264337593543950334"},
        {"79228162514264337593543950334", '+', "0.5", "79228162514264337593543950334"},
        {"79228162514264337593543950335", '+', "0.4", kMax},
        {"7.9228162514264337593543950335", '+', "1", "8.922816251426433759354395034"},
        {"0.0000000000000000000000000001", '+', "1000000000000", "1000000000000.0000000000000000"},
        {"79228162514264337593543950335", '+', "1", "overflow"},
        {"79228162514264337593543950335", '+', "0.5", "overflow"},
        {"-79228162514264337593543950335", '-', "1", "overflow"},
        {"79228162514264337593543950335", '*', "2", "overflow"},
        {"79228162514264337593543950335", '/', "0.1", "overflow"},
        {"1", '/', "0", "divzero"},
        {"0", '/', "0.00", "divzero"},
        {"1", '%', "0", "divzero"},
        {"-7", '%', "2", "-1"},
        {"7", '%', "-2", "1"},
        {"5.5", '%', "2", "1.5"},
        {"-5.5", '%', "2", "-1.5"},
        {"5", '%', "3.00", "2.00"},
        {"1", '%', "3.00", "1"},
        {"3", '%', "3.0", "0.0"},
        {"-0.100", '%', "0.100000", "0.000000"},
        {"79228162514264337593543950335", '%', "0.0000001", "0.0000000"},
        {"79228162514264337593543950335", '%', "0.3", "0.0"},
        {"12345678901234567890", '%', "0.0000000000000000000007", "0.0000000000000000000004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        // Parsing happens outside the EXPECT_THROW checks, so an overflow while reading an operand
        // cannot pass for the expected overflow of the operation.
        Decimal a = D(c.a), b = D(c.b);
        std::string want = c.want;
        if (want == "overflow") {
            EXPECT_THROW(Apply(c.op, a, b), OverflowException);
        } else if (want == "divzero") {
            EXPECT_THROW(Apply(c.op, a, b), DivideByZeroException);
        } else {
            EXPECT_EQ(Apply(c.op, a, b).ToString(), want);
        }
    }
}

// These forms report by return value. The result is read only after the successful multiplication,
// so the test fixes nothing about what a failed call leaves in out.
TEST(Decimal, NonThrowingFormsReportFailures) {
    Decimal out;
    EXPECT_EQ(Decimal::TryAdd(Decimal::MaxValue(), Decimal(1), out), DecimalStatus::Overflow);
    EXPECT_EQ(Decimal::TryDivide(Decimal(1), Decimal(), out), DecimalStatus::DivideByZero);
    EXPECT_EQ(Decimal::TryRemainder(Decimal(1), Decimal(), out), DecimalStatus::DivideByZero);
    EXPECT_EQ(Decimal::TryMultiply(Decimal(6), Decimal(7), out), DecimalStatus::Ok);
    EXPECT_EQ(out.ToString(), "42");
}

// The quotient is cut to 28 threes, and tripling that gives 28 nines. The inequality guards
// against a comparison that would tolerate the last-digit difference.
TEST(Decimal, ThirdTimesThree) {
    Decimal third = Decimal(1) / Decimal(3);
    EXPECT_EQ((third * Decimal(3)).ToString(), "0.9999999999999999999999999999");
    EXPECT_NE(third * Decimal(3), Decimal(1));
}

TEST(Decimal, ExactComparison) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    EXPECT_EQ(D("-0.00"), D("0"));
    EXPECT_LT(D("0.1"), D("0.2"));
    EXPECT_LT(D("-1"), D("0"));
    EXPECT_LT(D("-2"), D("-1.5"));
    // Both numbers have the same 96-bit coefficient and differ only in scale, so comparing
    // coefficients alone would call them equal.
    EXPECT_GT(D(kMax), D("7.9228162514264337593543950335"));
    EXPECT_GT(D("0.0000000000000000000000000001"), Decimal());
    EXPECT_LT(D("-0.0000000000000000000000000001"), Decimal());
    EXPECT_EQ(D("100"), D("100.0000000000000000000000000"));
    // Equal values must hash alike whatever their scale, and zero whatever its sign. The three
    // forms of 1 collapse into one element and the two zeros into another, which leaves two.
    std::unordered_set<Decimal> set{D("1"), D("1.0"), D("1.000"), D("-0"), D("0.00")};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(D("2.50").Hash(), D("2.5").Hash());
}

// Doubles are taken at 15 significant digits, which hides binary noise: 0.1 + 0.2 becomes 0.3, and
// 123456789012345678 becomes 123456789012346000. Magnitudes under 1e-28 turn into 0 even when
// closer to 1e-28, as with 6e-29. From 1e-28 up the last place is rounded, so 2.6e-28 gives 3e-28.
TEST(Decimal, FromDouble) {
    struct Case { double v; const char* want; };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {1e-29, "0"},
        {1e-28, "0.0000000000000000000000000001"},
        {6e-29, "0"},
        {-9.9e-29, "0"},
        {1.4e-28, "0.0000000000000000000000000001"},
        {2.6e-28, "0.0000000000000000000000000003"},
        {123456789012345678.0, "123456789012346000"},
        {123456789.123456789, "123456789.123457"},
        {1.0, "1"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {1e15, "1000000000000000"},
        {7.9e28, "79000000000000000000000000000"},
        {3.99, "3.99"},
        {-0.0, "0"},
        {5e-324, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::FromDouble(c.v).ToString(), c.want) << c.want;
    // The text of a negative zero shows no sign, so the table row for -0.0 cannot prove that the
    // sign was dropped.
    EXPECT_FALSE(Decimal::FromDouble(-0.0).IsNegative());
    // 2^96 is exactly one above the largest decimal. NaN and the infinities have no status of
    // their own and are reported as Overflow too.
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), std::ldexp(1.0, 96), -1e30};
    for (double v : bad) {
        EXPECT_THROW(Decimal::FromDouble(v), OverflowException) << v;
        Decimal out;
        EXPECT_EQ(Decimal::TryFromDouble(v, out), DecimalStatus::Overflow);
    }
}

// Floats are taken at seven significant digits, so 16777216 becomes 16777220 although the float
// holds it exactly.
TEST(Decimal, FromSingle) {
    struct Case { float v; const char* want; };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3, "0.3333333"},
        {16777216.0f, "16777220"},
        {2.5f, "2.5"},
        {1e-29f, "0"},
        {-123.456f, "-123.456"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::FromSingle(c.v).ToString(), c.want) << c.want;
    EXPECT_THROW(Decimal::FromSingle(3.4e38f), OverflowException);
    EXPECT_THROW(Decimal::FromSingle(std::numeric_limits<float>::quiet_NaN()), OverflowException);
    // The float 0.1 equals the double 0.1 once both went through decimal.
    EXPECT_EQ(Decimal::FromSingle(0.1f), Decimal::FromDouble(0.1));
    EXPECT_EQ(Decimal::FromSingle(0.1f).ToDouble(), 0.1);
}

TEST(Decimal, ToDoubleAndSingle) {
    // Added as doubles these would give 0.30000000000000004. Added as decimals they give exactly
    // 0.3, whose nearest double is the literal.
    EXPECT_EQ((Decimal::FromDouble(0.1) + Decimal::FromDouble(0.2)).ToDouble(), 0.3);
    EXPECT_EQ((Decimal(1) / Decimal(3)).ToDouble(), 1.0 / 3);
    // 2^96 - 1 needs 96 bits and a double has 53, so the nearest double is 2^96. That value is
    // already out of range for FromDouble, so the maximum does not survive a round trip.
    EXPECT_EQ(Decimal::MaxValue().ToDouble(), std::ldexp(1.0, 96));
    EXPECT_EQ(D("0.0000000000000000000000000001").ToDouble(), 1e-28);
    EXPECT_EQ(D("-2.5").ToSingle(), -2.5f);
    EXPECT_EQ(D("0.1").ToSingle(), 0.1f);
    EXPECT_TRUE(std::signbit(D("-0.0").ToDouble()));
    EXPECT_EQ(D("0.0000000000000000000000000000").ToDouble(), 0.0);
}

// Both conversions must give the nearest value; the C library's correctly rounded
// strtod/strtof of the decimal's own text is the reference.
TEST(Decimal, ToBinaryIsNearestForRandomValues) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 rng(12345);
    for (int i = 0; i < 20000; ++i) {
        // Shifting by a random amount spreads the coefficients over many bit lengths. Unshifted
        // random words would nearly always fill the full width and leave small numbers untested.
        uint32_t hi = static_cast<uint32_t>(rng()) >> (rng() % 32);
        uint64_t lo = rng() >> (rng() % 64);
        // A third of the rounds force a coefficient that fits in 64 bits.
        if (i % 3 == 0) hi = 0;
        int scale = static_cast<int>(rng() % 29);
        Decimal d = Decimal::FromParts(static_cast<uint32_t>(lo), static_cast<uint32_t>(lo >> 32), hi,
                                       (rng() & 1) != 0, scale);
        std::string text = d.ToString();
        ASSERT_EQ(d.ToDouble(), std::strtod(text.c_str(), nullptr)) << text;
        ASSERT_EQ(d.ToSingle(), std::strtof(text.c_str(), nullptr)) << text;
        Decimal back = Decimal::Parse(std::string_view(text));
        // A zero may be created with a minus sign, which its text does not show, so the parsed
        // copy can differ in that bit. Zeros are therefore compared by value and scale, other
        // numbers bit for bit.
        ASSERT_TRUE(d.IsZero() ? back == d && back.Scale() == d.Scale() : back.BitwiseEquals(d)) << text;
    }
}

TEST(Decimal, RoundingToWholeNumbers) {
    struct Case { const char* v; const char* trunc; const char* floor; const char* ceil; const char* round; };
    // Truncate cuts toward zero, Floor goes down, Ceiling goes up, and Round sends ties to the
    // even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.51 is past the tie and gives 3. For
    // -2.5 the four results are -2, -3, -2 and -2.
    const Case cases[] = {
        {"2.5", "2", "2", "3", "2"},
        {"3.5", "3", "3", "4", "4"},
        {"-2.5", "-2", "-3", "-2", "-2"},
        {"2.9", "2", "2", "3", "3"},
        {"-2.9", "-2", "-3", "-2", "-3"},
        {"-2.1", "-2", "-3", "-2", "-2"},
        {"2.51", "2", "2", "3", "3"},
        {"-0.5", "0", "-1", "0", "0"},
        {"7", "7", "7", "7", "7"},
        {"7.9228162514264337593543950335", "7", "7", "8", "8"},
        {"79228162514264337593543950.335", "79228162514264337593543950", "79228162514264337593543950",
         "79228162514264337593543951", "79228162514264337593543950"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        Decimal d = D(c.v);
        EXPECT_EQ(Decimal::Truncate(d).ToString(), c.trunc);
        EXPECT_EQ(Decimal::Floor(d).ToString(), c.floor);
        EXPECT_EQ(Decimal::Ceiling(d).ToString(), c.ceil);
        EXPECT_EQ(Decimal::Round(d).ToString(), c.round);
    }
    // Ties are judged on the exact decimal digits: 1.235 goes up to the even 1.24 and 1.245 goes
    // down to the same 1.24. Asking for more places than the number has adds no zeros, so 1.5
    // stays 1.5. The place count must lie in 0 to 28.
    EXPECT_EQ(Decimal::Round(D("1.2345"), 2).ToString(), "1.23");
    EXPECT_EQ(Decimal::Round(D("1.235"), 2).ToString(), "1.24");
    EXPECT_EQ(Decimal::Round(D("1.245"), 2).ToString(), "1.24");
    EXPECT_EQ(Decimal::Round(D("1.2050"), 2).ToString(), "1.20");
    EXPECT_EQ(Decimal::Round(D("1.5"), 3).ToString(), "1.5");
    EXPECT_THROW(Decimal::Round(D("1.5"), 29), ArgumentOutOfRangeException);
    EXPECT_THROW(Decimal::Round(D("1.5"), -1), ArgumentOutOfRangeException);
}

TEST(Decimal, ToIntegersTruncateWithRangeCheck) {
    EXPECT_EQ(D("2.9").ToInt32(), 2);
    EXPECT_EQ(D("-2.9").ToInt32(), -2);
    // ToInt32 alone would cut 3.5 down to 3, so callers who want rounding must call Round first.
    EXPECT_EQ(Decimal::Round(D("2.5")).ToInt32(), 2);
    EXPECT_EQ(Decimal::Round(D("3.5")).ToInt32(), 4);
    // The fraction is dropped before the range check. So 2147483647.9 still fits, and -0.5 is a
    // valid 0 for an unsigned target although -1 is not.
    EXPECT_EQ(D("2147483647.9").ToInt32(), 2147483647);
    EXPECT_EQ(D("-2147483648.9").ToInt32(), INT32_MIN);
    EXPECT_THROW(D("2147483648").ToInt32(), OverflowException);
    EXPECT_THROW(D("-2147483649").ToInt32(), OverflowException);
    EXPECT_EQ(D("255.9").ToByte(), 255);
    EXPECT_THROW(D("256").ToByte(), OverflowException);
    EXPECT_EQ(D("-0.5").ToByte(), 0);
    EXPECT_THROW(D("-1").ToUInt32(), OverflowException);
    EXPECT_THROW(D("-1").ToUInt64(), OverflowException);
    EXPECT_EQ(D("-128").ToSByte(), -128);
    EXPECT_THROW(D("128").ToSByte(), OverflowException);
    EXPECT_EQ(D("-32768.99").ToInt16(), -32768);
    EXPECT_EQ(D("65535").ToUInt16(), 65535);
    EXPECT_EQ(D("65").ToChar(), u'A');
    EXPECT_THROW(D("65536").ToChar(), OverflowException);
    EXPECT_EQ(D("9223372036854775807.5").ToInt64(), INT64_MAX);
    EXPECT_EQ(D("-9223372036854775808").ToInt64(), INT64_MIN);
    EXPECT_THROW(D("9223372036854775808").ToInt64(), OverflowException);
    EXPECT_EQ(D("18446744073709551615").ToUInt64(), UINT64_MAX);
    EXPECT_THROW(Decimal::MaxValue().ToUInt64(), OverflowException);
    int32_t v = 0;
    // The target type comes from the argument, here int32_t, whose limit of 2147483647 lies below
    // 3000000000.
    EXPECT_FALSE(D("3000000000").TryToInteger(v));
}

TEST(Decimal, Text) {
    struct Case { const char* in; const char* out; };
    // Spaces around the number, a sign on either side, thousands separators and a bare leading or
    // trailing point are accepted. Digits beyond 28 decimals are rounded half to even: a dropped 5
    // after 0 disappears, after 1 it rounds up to 2, and any later nonzero digit breaks the tie
    // upward. Unlike FromDouble, text worth 6e-29 rounds up to 1e-28.
    const Case cases[] = {
        {"123.4500", "123.4500"},
        {" -1.5 ", "-1.5"},
        {"+3", "3"},
        {"1,234.5", "1234.5"},
        {"1.5-", "-1.5"},
        {"0.00", "0.00"},
        {"-0.00", "0.00"},
        {"0001.10", "1.10"},
        {"1.", "1"},
        {".5", "0.5"},
        {"0.001", "0.001"},
        {kMax, kMax},
        {"0.33333333333333333333333333333", "0.3333333333333333333333333333"},
        {"0.000000000000000000000000000001", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000006", "0.0000000000000000000000000001"},
        {"1.00000000000000000000000000005", "1.0000000000000000000000000000"},
        {"1.00000000000000000000000000015", "1.0000000000000000000000000002"},
        {"1.000000000000000000000000000050001", "1.0000000000000000000000000001"},
        {"12345678901234567890.123456789", "12345678901234567890.123456789"},
        {"\t42\n", "42"},
    };
    for (const auto& c : cases) EXPECT_EQ(D(c.in).ToString(), c.out) << c.in;
    EXPECT_EQ(Decimal::Parse(std::u16string_view(u"-7.25")).ToString(), "-7.25");
    EXPECT_EQ(D("-0.5").ToU16String(), u"-0.5");

    // A comma needs a digit before it, a sign must touch its number and may occur once, and
    // exponents are refused unless asked for.
    const char* bad[] = {"", " ", "abc", ".", ",5", "- 1", "1e5", "1.2.3", "1-2", "--1", "(1)", "1 2"};
    for (const char* t : bad) {
        EXPECT_THROW(D(t), FormatException) << t;
        Decimal out;
        EXPECT_FALSE(Decimal::TryParse(std::string_view(t), out)) << t;
    }
    // Well-formed text that is too large gives an overflow and not a format error. The first
    // number is the maximum plus one.
    EXPECT_THROW(D("79228162514264337593543950336"), OverflowException);
    EXPECT_THROW(D("100000000000000000000000000000"), OverflowException);

    // The second argument permits an exponent, which shifts the point: 1.5E-3 has one decimal plus
    // three, giving 0.0015. An e without digits is still a format error.
    EXPECT_EQ(Decimal::Parse("1e5", true).ToString(), "100000");
    EXPECT_EQ(Decimal::Parse("1.5E-3", true).ToString(), "0.0015");
    EXPECT_EQ(Decimal::Parse("-2.5e+1", true).ToString(), "-25");
    EXPECT_THROW(Decimal::Parse("1e29", true), OverflowException);
    EXPECT_THROW(Decimal::Parse("1e", true), FormatException);
}

}  // namespace
}  // namespace gs
