/*
 * Checks calendar dates and durations against fixed answers: reading parts, arithmetic, text
 * output, parsing and the error class raised at the limits. The tests build their values from
 * literals and share no state. The clock test is the one that needs setup: it installs a fixed
 * clock for its scope, and its current and local times follow from that clock's UTC ticks and
 * offset. Two rounding rules recur: fractional amounts go to whole milliseconds with halves away
 * from zero, and month steps clamp the day to the target month.
 */
#include "platform/clr/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/clr/Clock.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Format.h"

namespace gs {
namespace {

constexpr int64_t kHour = TimeSpan::TicksPerHour;

// Day 60 is 31 + 29, so it holds only if February counts its leap day. 1900 is divisible by 100
// but not by 400 and gets 28 days in February, while 2000 gets 29 and has 366 days.
TEST(DateTime, CalendarParts) {
    DateTime d(2024, 2, 29, 13, 47, 5, 123);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 47);
    EXPECT_EQ(d.Second(), 5);
    EXPECT_EQ(d.Millisecond(), 123);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    DateTime last(9999, 12, 31, 23, 59, 59);
    EXPECT_EQ(last.Year(), 9999);
    EXPECT_EQ(last.DayOfYear(), 365);
    EXPECT_EQ(DateTime(2000, 12, 31).DayOfYear(), 366);
    // Parts out of range are refused, not carried: 29 February 2023 does not turn into 1 March,
    // nor hour 24 into the next midnight.
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(10000, 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(int64_t{-1}), ArgumentOutOfRangeException);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST(DateTime, Arithmetic) {
    DateTime d(2024, 1, 31, 10, 0, 0);
    // The day is clamped instead of spilling into the next month, so 31 January plus one month is
    // 29 February.
    EXPECT_EQ(d.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(d.AddMonths(-2), DateTime(2023, 11, 30, 10, 0, 0));
    // Each call clamps its own result: first 2025-01-31, then 2025-02-28, as 2025 is no leap year.
    EXPECT_EQ(d.AddYears(1).AddMonths(1), DateTime(2025, 2, 28, 10, 0, 0));
    EXPECT_EQ(d.AddDays(1.5), DateTime(2024, 2, 1, 22, 0, 0));
    EXPECT_EQ(d.AddSeconds(0.0004), d);   // rounded to whole milliseconds
    // Half a millisecond rounds away from zero to a full one, or 10,000 ticks.
    EXPECT_EQ(d.AddSeconds(0.0005).Ticks() - d.Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((DateTime(2024, 1, 2) - DateTime(2024, 1, 1)).TotalHours(), 24.0);
    EXPECT_EQ(d - TimeSpan(1, 0, 0), DateTime(2024, 1, 31, 9, 0, 0));
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime().AddDays(-1), ArgumentOutOfRangeException);
    // NaN compares false with both bounds, so a test for "too small or too large" alone would let
    // it through.
    EXPECT_THROW(d.AddDays(std::nan("")), ArgumentOutOfRangeException);
    EXPECT_THROW(d.AddYears(8000), ArgumentOutOfRangeException);
}

TEST(DateTime, Texts) {
    DateTime d(2024, 3, 7, 13, 47, 5, 120);
    struct Case { std::u16string_view format; const char* want; };
    // A single letter is a standard format, so "d" gives the whole date, while "%d" marks it as
    // custom and gives the day number. Lowercase f prints a fixed number of digits and F drops
    // trailing zeros: 120 ms becomes .120 or .12.
    const Case cases[] = {
        {u"", "03/07/2024 13:47:05"},
        {u"yyyy-MM-dd HH:mm:ss", "2024-03-07 13:47:05"},
        {u"HH:mm:ss", "13:47:05"},
        {u"T", "13:47:05"},
        {u"d", "03/07/2024"},
        {u"D", "Thursday, 07 March 2024"},
        {u"s", "2024-03-07T13:47:05"},
        {u"M/d/yy h:mm tt", "3/7/24 1:47 PM"},
        {u"ddd MMM", "Thu Mar"},
        {u"%d", "7"},
        {u"HH:mm:ss.fff", "13:47:05.120"},
        {u"ss.FFF", "05.12"},
        {u"ss.FFFF'x'", "05.12x"},
        {u"'at' H\\h", "at 13h"},
        {u"yyyy年M月d日", "2024年3月7日"},
        {u"o", "2024-03-07T13:47:05.1200000"},
    };
    for (const auto& c : cases) EXPECT_EQ(d.ToString(c.format).ToUtf8(), c.want) << c.want;
    // Hour 0 reads as 12 on the twelve-hour clock.
    EXPECT_EQ(DateTime(2024, 3, 7, 0, 5, 0).ToString(u"h:mm tt").ToUtf8(), "12:05 AM");
    // The Z comes from the Utc kind; a value built without a kind gets no suffix in the "o" row
    // above.
    EXPECT_EQ(DateTime(2024, 3, 7, 1, 2, 3, DateTimeKind::Utc).ToString(u"o").ToUtf8(), "2024-03-07T01:02:03.0000000Z");
    EXPECT_EQ(DateTime(2024, 3, 7, 1, 2, 3, DateTimeKind::Utc).ToString(u"r").ToUtf8(), "Thu, 07 Mar 2024 01:02:03 GMT");
    // When F has no digits left to print, the dot before it goes too.
    EXPECT_EQ(DateTime(2024, 3, 7, 1, 2, 3).ToString(u"ss.FFF").ToUtf8(), "03");
    EXPECT_THROW(d.ToString(u"Q"), FormatException);
    EXPECT_THROW(d.ToString(u"'open"), FormatException);
    EXPECT_EQ(Format(String("{0:yyyy}"), d).ToUtf8(), "2024");
}

TEST(DateTime, ClockLocalAndUnix) {
    // The clock stands at 12:00 UTC with an offset of eight hours, so local time is 20:00. The
    // test keeps its own pointer to be able to move the clock once it is installed.
    auto clock = std::make_shared<FixedClock>(DateTime(2024, 5, 1, 12, 0, 0).Ticks(), 8 * kHour);
    ScopedClock scope(clock);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::UtcNow().Hour(), 12);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Now().Hour(), 20);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 5, 1));
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
    EXPECT_EQ(DateTime::UtcNow().ToLocalTime(), DateTime::Now());
    EXPECT_EQ(DateTime::Now().ToString(u"zzz K").ToUtf8(), "+08:00 +08:00");
    // 13:30 UTC plus eight hours is 21:30, which shows that the clock is read again on each call.
    clock->Advance(90 * TimeSpan::TicksPerMinute);
    EXPECT_EQ(DateTime::Now().ToString(u"HH:mm:ss").ToUtf8(), "21:30:00");
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1500).Millisecond(), 500);
    EXPECT_EQ(DateTime(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc).ToUnixTimeSeconds(), 1714521600);
    // 08:00 local less the eight-hour offset is the same instant as the UTC midnight above, so
    // this line depends on the installed clock.
    EXPECT_EQ(DateTime(2024, 5, 1, 8, 0, 0, DateTimeKind::Local).ToUnixTimeSeconds(), 1714521600);
    // Half a second before the epoch is floored to -1; truncation would give 0.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTimeSeconds(), -1);
    // This is the first second of the year 10000, one past the last valid date.
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(253402300800LL), ArgumentOutOfRangeException);
}

TEST(DateTime, Parse) {
    EXPECT_EQ(DateTime::Parse(String("2024-03-07 13:47:05")), DateTime(2024, 3, 7, 13, 47, 5));
    EXPECT_EQ(DateTime::Parse(String(" 2024-03-07T13:47:05.5 ")), DateTime(2024, 3, 7, 13, 47, 5, 500));
    // The slashed form puts the month first: 7 March, not 3 July.
    EXPECT_EQ(DateTime::Parse(String("03/07/2024 13:47")), DateTime(2024, 3, 7, 13, 47, 0));
    EXPECT_EQ(DateTime::Parse(String("2024-3-7")), DateTime(2024, 3, 7));
    // Impossible dates such as month 13 or 30 February end in FormatException here, not in the
    // ArgumentOutOfRangeException that the constructor throws.
    const char* bad[] = {"", "2024", "2024-13-01", "2024-02-30", "2024-03-07 25:00", "2024-03-07x", "hello"};
    for (const char* b : bad) EXPECT_THROW(DateTime::Parse(String(b)), FormatException) << b;
}

TEST(TimeSpan, TextsAndParts) {
    struct Case { TimeSpan t; const char* want; };
    // Days and fraction appear only when they are not zero, and the fraction then has seven
    // digits, down to a single tick. MinValue lies one tick further from zero than MaxValue, hence
    // the final 8.
    const Case cases[] = {
        {TimeSpan(0), "00:00:00"},
        {TimeSpan(1, 2, 3), "01:02:03"},
        {TimeSpan(3, 4, 5, 6, 7), "3.04:05:06.0070000"},
        {TimeSpan(-15 * TimeSpan::TicksPerSecond - 5), "-00:00:15.0000005"},
        {TimeSpan(-1, 0, 0, 0, 0), "-1.00:00:00"},
        {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.t.ToString().ToUtf8(), c.want);
    TimeSpan t(1, 2, 3, 4, 500);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(t.TotalSeconds(), 93784.5);
    // "g" trims the hour's leading zero and the fraction's trailing zeros; "G" keeps both.
    EXPECT_EQ(t.ToString(u"g").ToUtf8(), "1:2:03:04.5");
    EXPECT_EQ(t.ToString(u"G").ToUtf8(), "1:02:03:04.5000000");
    // A colon in a custom duration format has to be escaped; the bare one in "hh:mm" below is an
    // error.
    EXPECT_EQ(t.ToString(u"hh\\:mm\\:ss").ToUtf8(), "02:03:04");
    EXPECT_EQ(t.ToString(u"d'd 'h'h'").ToUtf8(), "1d 2h");
    EXPECT_THROW(t.ToString(u"hh:mm"), FormatException);
    EXPECT_EQ(TimeSpan(-5 * TimeSpan::TicksPerSecond).Seconds(), -5);
}

TEST(TimeSpan, FromDoublesAndOverflow) {
    // 1000.5 ms rounds up to 1001 ms, which is 10,010,000 ticks.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 10'010'000);   // rounded to milliseconds
    EXPECT_EQ(TimeSpan::FromMinutes(1.5).Ticks(), 90 * TimeSpan::TicksPerSecond);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.5).Ticks(), -TimeSpan::TicksPerMillisecond);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e300), OverflowException);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), OverflowException);
    // The magnitude of MinValue is one more than int64_t can hold, so it has no positive
    // counterpart.
    EXPECT_THROW(-TimeSpan::MinValue(), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), OverflowException);
    EXPECT_EQ(TimeSpan(-3).Duration().Ticks(), 3);
    EXPECT_THROW(TimeSpan(INT32_MAX, 0, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_EQ(TimeSpan::Parse(String("1.02:03:04.5")), TimeSpan(1, 2, 3, 4, 500));
    // The minus sign covers the whole text, giving minus ten minutes even though the hours are
    // zero.
    EXPECT_EQ(TimeSpan::Parse(String("-00:10")), TimeSpan(0, -10, 0));
    EXPECT_EQ(TimeSpan::Parse(String("3")), TimeSpan(3, 0, 0, 0));
    EXPECT_THROW(TimeSpan::Parse(String("1:60")), FormatException);
}

}  // namespace
}  // namespace gs
