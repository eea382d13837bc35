// Bad input from scripts and data files: every case ends in a result or one of the
// platform's errors, never a crash, a hang or undefined behaviour (run under the sanitizers).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

#include "platform/clr/DateTime.h"
#include "platform/clr/Decimal.h"
#include "platform/clr/Encoding.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Format.h"
#include "platform/clr/Number.h"
#include "platform/clr/String.h"
#include "platform/clr/StringBuilder.h"

namespace gs {
namespace {

// The two ends of int32_t make sums and negations inside the callee overflow unless it checks its
// arguments first.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Runs `f`; answers the platform class name of what it threw, or "" when it returned.
std::string Outcome(const std::function<void()>& f) {
    // Only the platform's Exception is caught. Anything else, such as std::length_error, passes
    // through and fails the calling test on its own.
    try {
        f();
        return "";
    } catch (const Exception& e) {
        return e.ClassName();
    }
}

// A bounds check written as start + count > length would wrap for (1, max), since 1 + 2147483647
// does not fit int32_t. These rows therefore expect a range error for each such pair, and not a
// read outside the five characters.
TEST(HostileInput, StringIndexArithmetic) {
    String s("hello");
    const char* aoor = "System.ArgumentOutOfRangeException";
    // An empty error means that the call must return. Such rows check the returned value inside
    // the lambda, as the table itself can hold only an error name.
    struct Case { const char* name; std::function<void()> f; const char* error; };
    // A start equal to the length is valid and finds nothing, as in IndexOf(s,5,0), but a zero
    // count does not excuse a start beyond the end, as in Remove(max,0). Negative sizes are range
    // errors, while sizes that are valid but far too large give OutOfMemoryException. Splitting
    // "hello" at "l" yields "he", "" and "o", so a huge count still returns three parts.
    Case cases[] = {
        {"Substring(min)", [&] { s.Substring(kMin); }, aoor},
        {"Substring(max)", [&] { s.Substring(kMax); }, aoor},
        {"Substring(1,max)", [&] { s.Substring(1, kMax); }, aoor},
        {"Substring(max,1)", [&] { s.Substring(kMax, 1); }, aoor},
        {"Substring(-1,min)", [&] { s.Substring(-1, kMin); }, aoor},
        {"IndexOf(c,min)", [&] { s.IndexOf(u'l', kMin); }, aoor},
        {"IndexOf(c,1,max)", [&] { s.IndexOf(u'l', 1, kMax); }, aoor},
        {"IndexOf(c,max,max)", [&] { s.IndexOf(u'l', kMax, kMax); }, aoor},
        {"IndexOf(s,2,min)", [&] { s.IndexOf(String("l"), 2, kMin); }, aoor},
        {"IndexOf(s,5,0)", [&] { EXPECT_EQ(s.IndexOf(String("l"), 5, 0), -1); }, ""},
        {"IndexOfAny(max)", [&] { s.IndexOfAny(u"l", kMax); }, aoor},
        {"LastIndexOf(c,min)", [&] { s.LastIndexOf(u'l', kMin); }, aoor},
        {"LastIndexOf(s,max)", [&] { s.LastIndexOf(String("l"), kMax); }, aoor},
        {"LastIndexOf(long,1)", [&] { EXPECT_EQ(s.LastIndexOf(String("hello!"), 1), -1); }, ""},
        {"Insert(max)", [&] { s.Insert(kMax, String("x")); }, aoor},
        {"Insert(min)", [&] { s.Insert(kMin, String("x")); }, aoor},
        {"Remove(max)", [&] { s.Remove(kMax); }, aoor},
        {"Remove(1,max)", [&] { s.Remove(1, kMax); }, aoor},
        {"Remove(max,0)", [&] { s.Remove(kMax, 0); }, aoor},
        {"Remove(max,max)", [&] { s.Remove(kMax, kMax); }, aoor},
        {"Remove(min,1)", [&] { s.Remove(kMin, 1); }, aoor},
        {"Split(count min)", [&] { s.Split(u"l", kMin); }, aoor},
        {"Split(count max)", [&] { EXPECT_EQ(s.Split(u"l", kMax).size(), 3u); }, ""},
        {"PadLeft(min)", [&] { s.PadLeft(kMin); }, aoor},
        {"PadRight(-1)", [&] { s.PadRight(-1); }, aoor},
        {"PadLeft(max)", [&] { s.PadLeft(kMax); }, "System.OutOfMemoryException"},
        {"PadRight(max)", [&] { s.PadRight(kMax); }, "System.OutOfMemoryException"},
        {"Repeat(max)", [&] { String::Repeat(u'x', kMax); }, "System.OutOfMemoryException"},
        {"Repeat(min)", [&] { String::Repeat(u'x', kMin); }, aoor},
        {"index min", [&] { s[kMin]; }, "System.IndexOutOfRangeException"},
        {"Builder.Length(max)", [&] { StringBuilder b; b.SetLength(kMax); }, "System.OutOfMemoryException"},
        {"Builder.Append(c,max)", [&] { StringBuilder b; b.Append(u'x', kMax); }, "System.OutOfMemoryException"},
        {"Builder.Remove(max,max)", [&] { StringBuilder b; b.Append("ab"); b.Remove(kMax, kMax); }, aoor},
        {"Builder.ToString(1,max)", [&] { StringBuilder b; b.Append("ab"); b.ToString(1, kMax); }, aoor},
        {"Builder.Insert(max)", [&] { StringBuilder b; b.Insert(kMax, String("x")); }, aoor},
    };
    // The lambdas hold the string by reference, so they have to run while it is still in scope.
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.f), c.error) << c.name;
}

// An item is an index, an optional width and an optional format. With one argument only index 0
// exists, so {99} fails. Widths are bounded as well: 999999 is accepted at the end of the test,
// while 99999999 is refused before any padding is built.
TEST(HostileInput, CompositeFormatPatterns) {
    const char* fe = "System.FormatException";
    struct Case { const char* pattern; const char* result; };   // result null: FormatException
    // Doubled braces are literals and are paired from the left: in "{{{0}}}" the first two give
    // "{", the item gives 7 and the last two give "}". In "{0:}}}" the doubled brace belongs to
    // the item's format, which is then the literal "}", so the 7 is not printed. Blanks are
    // allowed after the index and around the width, but not before the index.
    Case cases[] = {
        {"{", nullptr}, {"}", nullptr}, {"{0", nullptr}, {"{0,", nullptr}, {"{0:", nullptr},
        {"{99}", nullptr}, {"{-1}", nullptr}, {"{ 0}", nullptr}, {"{a}", nullptr},
        {"{0,99999999}", nullptr}, {"{0,-99999999}", nullptr}, {"{99999999999999999999}", nullptr},
        {"{0,x}", nullptr}, {"{0:{}", nullptr}, {"{0}}", nullptr}, {"{{0}", nullptr},
        {"{0,3}", "  7"}, {"{0,-3}|", "7  |"}, {"{0:D3}", "007"}, {"{{{0}}}", "{7}"},
        {"{0:}}}", "}"}, {"{0,0}", "7"}, {"{0 , 2 :D2}", "07"},
    };
    for (const auto& c : cases) {
        String out;
        std::string got = Outcome([&] { out = Format(String(c.pattern), {FormatArg(int32_t(7))}); });
        // The output is compared only for patterns that should succeed; after an error it is still
        // the empty string from its declaration.
        if (c.result) {
            EXPECT_EQ(got, "") << c.pattern;
            EXPECT_EQ(out.ToUtf8(), c.result) << c.pattern;
        } else {
            EXPECT_EQ(got, fe) << c.pattern;
        }
    }
    // The widest alignment the platform takes still works.
    EXPECT_EQ(Format(String("{0,999999}"), {FormatArg(int32_t(1))}).Length(), 999999);
}

// Runs each format against each number type. Which formats are accepted is left open: a text or a
// FormatException both pass, and any other platform error fails. Exact output is checked only by
// the last two lines.
TEST(HostileInput, NumberFormatStrings) {
    // Covers large and negative precisions, extra sections, runs of scaling commas and percent
    // signs, incomplete exponents, open quotes, trailing backslashes and more digit placeholders
    // than a double has digits.
    const char* formats[] = {
        "F999", "F99", "D-1", "X99", "x0", "E99", "e-1", "N99", "P99", "C99", "G99", "R", "Z", "?",
        "#,##0.00;(#,##0.00);zero;extra", ";;;", ";", "0;", "%%%%%%%%", "\u2030\u2030", ",,,,,,,,,,,0",
        "0,,,,,,,,,,,,", "0.0E+0000000", "E+0", "#E", "0E", "'", "\"unterminated", "\\", "0\\",
        "#.#.#.#", "00000000000000000000000000000000000000000000000000000000000000000000000000.0",
        "0.00000000000000000000000000000000000000000000000000000000000000000000000000000",
    };
    // Includes negative zero, values near the largest magnitude, the smallest subnormal 5e-324,
    // NaN and infinity.
    const double doubles[] = {0.0, -0.0, 1.5, -2.5, 1e308, -1e-308, 5e-324,
                              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    const int64_t ints[] = {0, -1, INT64_MIN, INT64_MAX};
    for (const char* f : formats) {
        std::u16string_view fv = String(f).View();
        // This string owns the characters that the view points to, so it has to live until the
        // last call of the loop body.
        String keep(f);
        fv = keep.View();
        for (double d : doubles) {
            std::string got = Outcome([&] { Number::ToString(d, fv); });
            EXPECT_TRUE(got.empty() || got == "System.FormatException") << f << " " << d << ": " << got;
            got = Outcome([&] { Number::ToString(static_cast<float>(d), fv); });
            EXPECT_TRUE(got.empty() || got == "System.FormatException") << f << " " << d << ": " << got;
        }
        for (int64_t i : ints) {
            std::string got = Outcome([&] { Number::ToString(i, fv); });
            EXPECT_TRUE(got.empty() || got == "System.FormatException") << f << " " << i << ": " << got;
            // Narrowing keeps the low 32 bits, so INT64_MIN becomes 0 and INT64_MAX becomes -1.
            got = Outcome([&] { Number::ToString(static_cast<int32_t>(i), fv); });
            EXPECT_TRUE(got.empty() || got == "System.FormatException") << f << ": " << got;
            // Seen as unsigned, -1 becomes 18446744073709551615, the largest uint64_t.
            got = Outcome([&] { Number::ToString(static_cast<uint64_t>(i), fv); });
            EXPECT_TRUE(got.empty() || got == "System.FormatException") << f << ": " << got;
        }
        // The middle text is the lowest decimal, -(2^96 - 1).
        for (const char* dec : {"0", "-79228162514264337593543950335", "0.0000000000000000000000000001"}) {
            std::string got = Outcome([&] { Number::ToString(Decimal::Parse(std::string_view(dec)), fv); });
            EXPECT_TRUE(got.empty() || got == "System.FormatException") << f << " " << dec << ": " << got;
        }
    }
    // The pattern has no digit placeholder, so the value 5 does not show up in the result.
    EXPECT_EQ(Number::ToString(int32_t(5), u"D-1").ToUtf8(), "D-1");   // not a standard format: literal text
    // Hexadecimal shows the two's complement bits, so the lowest value needs neither a sign nor a
    // negation that would overflow.
    EXPECT_EQ(Number::ToString(INT64_MIN, u"X").ToUtf8(), "8000000000000000");
}

// Sends each text through the integer, double and decimal parsers and compares the error of each.
// The same text may be malformed for one type, too large for another and valid for a third.
TEST(HostileInput, ParsingLongAndOddTexts) {
    std::string longDigits(100000, '9');
    // A value far below the smallest double and the smallest decimal step: both parsers accept it,
    // while the integer parser rejects the decimal point.
    std::string longZeros = "0." + std::string(100000, '0') + "1";
    // The last three fields are the expected error names per parser, with "" for success.
    struct Case { std::string text; const char* int32; const char* dbl; const char* dec; };
    const char* fe = "System.FormatException";
    const char* oe = "System.OverflowException";
    // Bad syntax wins over size: "79228162514264337593543950335.5" is a FormatException for int32,
    // though its digits alone would overflow. For decimal the same text is an overflow, because
    // the maximum is 79228162514264337593543950335 and the half rounds past it. A huge positive
    // exponent overflows a double, while a huge negative one is accepted. The last row passes its
    // length explicitly so that the NUL stays in the text; a trailing NUL is tolerated.
    Case cases[] = {
        {"", fe, fe, fe},
        {"-", fe, fe, fe},
        {"+-1", fe, fe, fe},
        {" 12 ", "", "", ""},
        {"1e", fe, fe, fe},
        {"1e99999999999999999999", fe, oe, fe},
        {"1e-99999999999999999999", fe, "", fe},
        {".", fe, fe, fe},
        {"0x10", fe, fe, fe},
        {"\xE4\xB8\xAD", fe, fe, fe},
        {"2147483648", oe, "", ""},
        {"-2147483648", "", "", ""},
        {longDigits, oe, oe, oe},
        {longZeros, fe, "", ""},
        {"79228162514264337593543950336", oe, "", oe},
        {"79228162514264337593543950335.5", fe, "", oe},
        {std::string("1\0", 2), "", "", ""},
    };
    for (const auto& c : cases) {
        String t = String::FromUtf8(c.text);
        // The message shows at most 40 characters, as some of the texts are about 100,000 long.
        EXPECT_EQ(Outcome([&] { Number::ParseInt32(t); }), c.int32) << c.text.substr(0, 40);
        EXPECT_EQ(Outcome([&] { Number::ParseDouble(t); }), c.dbl) << c.text.substr(0, 40);
        EXPECT_EQ(Outcome([&] { Decimal::Parse(t.View()); }), c.dec) << c.text.substr(0, 40);
        // Outcome already absorbs platform errors and its answer is ignored, so this fails only
        // when some other exception type escapes.
        EXPECT_NO_THROW(Outcome([&] { Decimal::Parse(t.View(), true); })) << c.text.substr(0, 40);
        EXPECT_NO_THROW(Outcome([&] { TimeSpan::Parse(t); }));
        DateTime d;
        // Not wrapped in Outcome: TryParse may not throw even a platform error, whatever it
        // returns.
        EXPECT_NO_THROW(DateTime::TryParse(t, d));
    }
}

// Dates and durations fail differently at their limits: date arithmetic reports
// ArgumentOutOfRangeException, duration arithmetic OverflowException. The duration constructor
// sides with the dates, and NaN passed to FromDays is a plain ArgumentException.
TEST(HostileInput, DateTimeArithmeticLimits) {
    const char* aoor = "System.ArgumentOutOfRangeException";
    const char* oe = "System.OverflowException";
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    DateTime max = DateTime::MaxValue(), min = DateTime::MinValue();
    struct Case { const char* name; std::function<void()> f; const char* error; };
    // The span from year 1 to year 9999 has 9999 * 12 = 119988 months, so adding 119987 to the
    // minimum lands in December 9999 and one more leaves the range. Subtracting TimeSpan::MinValue
    // must give a date error, although negating that value first would overflow. Eight d or seven
    // f letters are the most a duration format is shown to take; nine d letters fail, and so do
    // eight f letters for a date. 10675199 is the largest number of whole days that fits in
    // int64_t ticks.
    Case cases[] = {
        {"AddTicks(max)", [&] { max.AddTicks(1); }, aoor},
        {"AddTicks(INT64_MIN)", [&] { max.AddTicks(INT64_MIN); }, aoor},
        {"AddTicks(INT64_MAX)", [&] { min.AddTicks(INT64_MAX); }, aoor},
        {"Add(MinValue)", [&] { max.Add(TimeSpan::MinValue()); }, aoor},
        {"Subtract(MinValue)", [&] { min.Subtract(TimeSpan::MinValue()); }, aoor},
        {"AddDays(nan)", [&] { min.AddDays(nan); }, aoor},
        {"AddDays(inf)", [&] { min.AddDays(inf); }, aoor},
        {"AddSeconds(-1e300)", [&] { max.AddSeconds(-1e300); }, aoor},
        {"AddMonths(min)", [&] { min.AddMonths(kMin); }, aoor},
        {"AddMonths(-1)", [&] { min.AddMonths(-1); }, aoor},
        {"AddMonths(119987)", [&] { EXPECT_EQ(min.AddMonths(119987).Year(), 9999); }, ""},
        {"AddMonths(119988)", [&] { min.AddMonths(119988); }, aoor},
        {"AddYears(max)", [&] { min.AddYears(kMax); }, aoor},
        {"AddYears(10000)", [&] { min.AddYears(10000); }, aoor},
        {"ctor(ticks -1)", [&] { DateTime(int64_t(-1)); }, aoor},
        {"ctor(year max)", [&] { DateTime(kMax, 1, 1); }, aoor},
        {"ctor(month min)", [&] { DateTime(2000, kMin, 1); }, aoor},
        {"ctor(hour max)", [&] { DateTime(2000, 1, 1, kMax, 0, 0); }, aoor},
        {"ctor(ms max)", [&] { DateTime(2000, 1, 1, 0, 0, 0, kMax); }, aoor},
        {"DaysInMonth(0,1)", [&] { DateTime::DaysInMonth(0, 1); }, aoor},
        {"FromUnixTimeSeconds(min)", [&] { DateTime::FromUnixTimeSeconds(INT64_MIN); }, aoor},
        {"FromUnixTimeMs(max)", [&] { DateTime::FromUnixTimeMilliseconds(INT64_MAX); }, aoor},
        {"TimeSpan(max days)", [&] { TimeSpan(kMax, kMax, kMax, kMax, kMax); }, aoor},
        {"TimeSpan(min days)", [&] { TimeSpan(kMin, kMin, kMin, kMin, kMin); }, aoor},
        {"FromDays(nan)", [&] { TimeSpan::FromDays(nan); }, "System.ArgumentException"},
        {"FromDays(inf)", [&] { TimeSpan::FromDays(inf); }, oe},
        {"FromMilliseconds(-1e300)", [&] { TimeSpan::FromMilliseconds(-1e300); }, oe},
        {"Negate(MinValue)", [&] { TimeSpan::MinValue().Negate(); }, oe},
        {"Duration(MinValue)", [&] { TimeSpan::MinValue().Duration(); }, oe},
        {"MaxValue+1", [&] { TimeSpan::MaxValue() + TimeSpan(1); }, oe},
        {"MinValue-1", [&] { TimeSpan::MinValue() - TimeSpan(1); }, oe},
        {"MinValue text", [&] { EXPECT_EQ(TimeSpan::MinValue().ToString().ToUtf8(), "-10675199.02:48:05.4775808"); }, ""},
        {"MinValue custom", [&] { TimeSpan::MinValue().ToString(u"dddddddd\\.hh\\:mm\\:ss\\.fffffff"); }, ""},
        {"TimeSpan format ddddddddd", [&] { TimeSpan(1).ToString(u"ddddddddd"); }, "System.FormatException"},
        {"TimeSpan format quote", [&] { TimeSpan(1).ToString(u"'abc"); }, "System.FormatException"},
        {"DateTime format quote", [&] { max.ToString(u"yyyy'"); }, "System.FormatException"},
        {"DateTime format ffffffff", [&] { max.ToString(u"ffffffff"); }, "System.FormatException"},
        {"DateTime format %", [&] { max.ToString(u"%"); }, "System.FormatException"},
        {"DateTime format \\", [&] { max.ToString(u"yy\\"); }, "System.FormatException"},
        {"DateTime format Q", [&] { max.ToString(u"Q"); }, "System.FormatException"},
        {"TimeSpan.Parse(10675199)", [&] { EXPECT_EQ(TimeSpan::Parse(String("10675199")).Days(), 10675199); }, ""},
        {"TimeSpan.Parse(99999999)", [&] { TimeSpan::Parse(String("99999999")); }, oe},
        {"TimeSpan.Parse(overflow)", [&] { TimeSpan::Parse(String("-99999999.23:59:59.9999999")); }, oe},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.f), c.error) << c.name;
}

// Base64 input is judged after whitespace is removed: its length must be a multiple of four, and
// padding may stand only at the very end.
TEST(HostileInput, Base64AndEncodings) {
    const char* fe = "System.FormatException";
    struct Case { const char* text; const char* error; std::size_t bytes; };
    // "AA==" carries one byte and "AAA=" two. " A A = = " equals "AA==" once its blanks are gone,
    // but the control character \x01 does not count as whitespace. A second block after padding is
    // refused, so "AA==AA==" is not read as two joined texts.
    Case cases[] = {
        {"", "", 0}, {"A", fe, 0}, {"AA", fe, 0}, {"AA=", fe, 0}, {"AA==", "", 1}, {"AAA=", "", 2},
        {"A===", fe, 0}, {"====", fe, 0}, {"=AAA", fe, 0}, {"AA=A", fe, 0}, {"AA\xE4\xB8\xAD=", fe, 0},
        {"AA==AA==", fe, 0}, {" A A = = ", "", 1}, {"AAAA\x01", fe, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(Outcome([&] { out = Convert::FromBase64String(String::FromUtf8(c.text)); }), c.error) << c.text;
        // The size is checked only where no error is expected.
        if (!*c.error) {
            EXPECT_EQ(out.size(), c.bytes) << c.text;
        }
    }
    const uint8_t odd[] = {0x41, 0x00, 0x42};
    EXPECT_EQ(Encoding::UnicodeGetString(odd, 3).View(), u"A\uFFFD");
    // A null pointer is accepted with length zero and gives an empty string, so callers may pass
    // an empty buffer's data as it is.
    EXPECT_EQ(Encoding::UTF8GetString(nullptr, 0).Length(), 0);
}

// Decimal arithmetic over random coefficients and scales, the extremes included: results or
// the platform's errors, and round trips through text and double stay in range.
TEST(HostileInput, RandomizedDecimalArithmetic) {
    // A fixed seed, so repeated runs of the same build draw the same values and a failing round
    // can be reproduced.
    std::mt19937_64 rng(99);
    // Two draws in five are the extremes and one is a coefficient of 1 with a scale from 0 to 28,
    // that is 1 down to 1e-28. The remaining draws fill all 96 coefficient bits.
    auto pick = [&]() {
        switch (rng() % 5) {
            case 0: return Decimal::MaxValue();
            case 1: return Decimal::MinValue();
            case 2: return Decimal::FromParts(1, 0, 0, rng() & 1, static_cast<int>(rng() % 29));
            default: {
                // One draw fills the low and middle words. The high word is shifted by 0 to 63
                // bits, which spreads the magnitudes: a shift of 60 leaves at most four bits,
                // while small shifts leave a full word.
                uint64_t r = rng();
                return Decimal::FromParts(static_cast<uint32_t>(r), static_cast<uint32_t>(r >> 32),
                                          static_cast<uint32_t>(rng() >> (rng() % 64)), rng() & 1,
                                          static_cast<int>(rng() % 29));
            }
        }
    };
    for (int round = 0; round < 20000; ++round) {
        // The operations below share `r` and their results are not read. Each must simply come
        // back, even when the exact result does not fit.
        Decimal a = pick(), b = pick(), r;
        (void)Decimal::TryAdd(a, b, r);
        (void)Decimal::TrySubtract(a, b, r);
        (void)Decimal::TryMultiply(a, b, r);
        (void)Decimal::TryDivide(a, b, r);
        (void)Decimal::TryRemainder(a, b, r);
        (void)Decimal::Compare(a, b);
        (void)Decimal::Round(a, static_cast<int>(rng() % 29));
        (void)Decimal::Floor(a);
        (void)Decimal::Ceiling(b);
        Decimal back;
        // Stops the test on failure, because comparing with `back` means nothing if the text was
        // not parsed.
        ASSERT_TRUE(Decimal::TryParse(std::string_view(a.ToString()), back)) << a.ToString();
        // The decimal's own text has to restore the same value exactly, at any scale drawn.
        EXPECT_EQ(Decimal::Compare(a, back), 0) << a.ToString();
        (void)Decimal::TryFromDouble(a.ToDouble() * static_cast<double>(rng() % 1000), r);
        (void)Decimal::TryFromSingle(b.ToSingle(), r);
        // A decimal reaches 2^96 - 1, far beyond 64 bits, so an overflow error is a normal outcome
        // here and the only one allowed.
        std::string got = Outcome([&] { a.ToInt64(); });
        EXPECT_TRUE(got.empty() || got == "System.OverflowException") << got;
    }
}

// Culture-aware prefix and suffix tests over a long text finish (they used to copy every prefix).
TEST(HostileInput, CulturePrefixOfLongText) {
    // 100,001 characters, with the single "b" at the end, so that prefix and suffix answers
    // differ.
    String longText = String::Repeat(u'a', 100000) + String("b");
    struct Case { const char* value; StringComparison cmp; bool starts; bool ends; };
    // "AA" matches the start only because case is ignored, and not the end, where the text reads
    // "ab". The empty string is both a prefix and a suffix.
    Case cases[] = {
        {"b", StringComparison::InvariantCulture, false, true},
        {"ab", StringComparison::InvariantCulture, false, true},
        {"AA", StringComparison::InvariantCultureIgnoreCase, true, false},
        {"AB", StringComparison::InvariantCultureIgnoreCase, false, true},
        {"aa", StringComparison::InvariantCulture, true, false},
        {"", StringComparison::InvariantCulture, true, true},
        {"c", StringComparison::InvariantCultureIgnoreCase, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(longText.StartsWith(String(c.value), c.cmp), c.starts) << c.value;
        EXPECT_EQ(longText.EndsWith(String(c.value), c.cmp), c.ends) << c.value;
    }
    EXPECT_TRUE(String("Straße").StartsWith(String("STRA"), StringComparison::InvariantCultureIgnoreCase));
    // An e followed by a combining acute accent equals the single character U+00E9, so the match
    // covers two units of the text for one unit of the value. Lengths alone cannot decide a
    // culture-aware prefix.
    EXPECT_TRUE(String("e\u0301x").StartsWith(String("\u00E9"), StringComparison::InvariantCulture));
}

// Random operations with random (often extreme) arguments: only platform errors may come out.
TEST(HostileInput, RandomizedStringAndNumberCalls) {
    std::mt19937 rng(12345);
    // Half of the draws are extremes or -1. The others lie between 0 and 11, close to the lengths
    // of the short texts, so that valid calls and near misses occur as well.
    auto pick = [&]() -> int32_t {
        switch (rng() % 6) {
            case 0: return kMin;
            case 1: return kMax;
            case 2: return -1;
            default: return static_cast<int32_t>(rng() % 12);
        }
    };
    // Made of characters with a meaning in format strings and numbers, plus one CJK character and
    // a lone high surrogate, which is invalid UTF-16. The only digit is 0, so a random composite
    // pattern can name no argument but the first.
    const char16_t alphabet[] = u"ab ,.;{}0#%E+-:'\\\"\u4E2D\xD800";
    auto text = [&] {
        std::u16string t;
        // The length is 0 to 9, drawn once at the start of the loop. The - 1 leaves out the
        // literal's terminating NUL.
        for (std::size_t n = rng() % 10; n > 0; --n) t.push_back(alphabet[rng() % (std::size(alphabet) - 1)]);
        return String(std::u16string_view(t));
    };
    // Limits the run to about two seconds, so a slow build may finish with fewer than 20000
    // rounds. The limit is checked between rounds and cannot interrupt a call that hangs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int round = 0; round < 20000 && std::chrono::steady_clock::now() < deadline; ++round) {
        String s = text(), t = text();
        int32_t a = pick(), b = pick();
        std::string got = Outcome([&] {
            // Cases 0 to 14 are listed, and the one remaining value, 15, goes to Replace.
            switch (rng() % 16) {
                case 0: s.Substring(a, b); break;
                case 1: s.IndexOf(t, a, b); break;
                case 2: s.LastIndexOf(t, a); break;
                case 3: s.Remove(a, b); break;
                case 4: s.Insert(a, t); break;
                case 5: s.Split(t.View(), a, StringSplitOptions::RemoveEmptyEntries); break;
                // The mask keeps the width between 0 and 65535: -1 becomes 65535 and the minimum
                // becomes 0. Without it a width of 2147483647 would raise OutOfMemoryException,
                // which the check below does not accept.
                case 6: s.PadLeft(b & 0xFFFF, u'*'); break;
                case 7: Format(s, {FormatArg(a), FormatArg(t), FormatArg(1.5)}); break;
                case 8: Number::ToString(static_cast<double>(a) / 7, s.View()); break;
                // Widened before multiplying, so even the minimum squared, 2^62, fits in int64_t.
                case 9: Number::ToString(static_cast<int64_t>(a) * b, s.View()); break;
                case 10: Number::ParseDouble(s); break;
                case 11: Decimal::Parse(s.View(), true); break;
                case 12: Number::ToString(Decimal(a), s.View()); break;
                case 13: DateTime::MaxValue().ToString(s.View()); break;
                case 14: TimeSpan(static_cast<int64_t>(a) * b).ToString(s.View()); break;
                // An empty search text is swapped for "a". As both texts have at most nine
                // characters, the result stays within 81.
                default: s.Replace(t.IsEmpty() ? String("a") : t, s); break;
            }
        });
        // The list leaves out OutOfMemoryException and IndexOutOfRangeException, so a new case
        // that can raise either must limit its arguments or extend the list.
        EXPECT_TRUE(got.empty() || got == "System.ArgumentOutOfRangeException" || got == "System.FormatException" ||
                    got == "System.OverflowException" || got == "System.ArgumentException")
            << round << ": " << got;
    }
}

}  // namespace
}  // namespace gs
