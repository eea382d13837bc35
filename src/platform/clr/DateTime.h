#pragma once
// The platform's DateTime and TimeSpan: 100 ns ticks, proleptic Gregorian calendar from
// 0001-01-01, texts in the invariant culture. Now/UtcNow read the process clock (Clock.h).
#include <compare>
#include <cstdint>
#include <string_view>

#include "platform/clr/String.h"

namespace gs {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() noexcept = default;
    constexpr explicit TimeSpan(int64_t ticks) noexcept : ticks_(ticks) {}
    // ArgumentOutOfRangeException when the total does not fit.
    TimeSpan(int32_t hours, int32_t minutes, int32_t seconds);
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0);

    static constexpr TimeSpan Zero() noexcept { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() noexcept { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() noexcept { return TimeSpan(INT64_MIN); }
    // As the platform: the value is rounded to whole milliseconds; NaN is an
    // ArgumentException, out of range an OverflowException.
    static TimeSpan FromDays(double v);
    static TimeSpan FromHours(double v);
    static TimeSpan FromMinutes(double v);
    static TimeSpan FromSeconds(double v);
    static TimeSpan FromMilliseconds(double v);
    static constexpr TimeSpan FromTicks(int64_t t) noexcept { return TimeSpan(t); }

    constexpr int64_t Ticks() const noexcept { return ticks_; }
    constexpr int32_t Days() const noexcept { return static_cast<int32_t>(ticks_ / TicksPerDay); }
    constexpr int32_t Hours() const noexcept { return static_cast<int32_t>((ticks_ / TicksPerHour) % 24); }
    constexpr int32_t Minutes() const noexcept { return static_cast<int32_t>((ticks_ / TicksPerMinute) % 60); }
    constexpr int32_t Seconds() const noexcept { return static_cast<int32_t>((ticks_ / TicksPerSecond) % 60); }
    constexpr int32_t Milliseconds() const noexcept { return static_cast<int32_t>((ticks_ / TicksPerMillisecond) % 1000); }
    double TotalDays() const noexcept { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const noexcept { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const noexcept { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const noexcept { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const noexcept;

    // OverflowException when the result does not fit.
    TimeSpan Add(TimeSpan o) const;
    TimeSpan Subtract(TimeSpan o) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;
    TimeSpan operator+(TimeSpan o) const { return Add(o); }
    TimeSpan operator-(TimeSpan o) const { return Subtract(o); }
    TimeSpan operator-() const { return Negate(); }
    constexpr auto operator<=>(const TimeSpan&) const noexcept = default;

    // "[-][d.]hh:mm:ss[.fffffff]".
    String ToString() const;
    // "c"/"t"/"T", "g", "G" or a custom pattern (d, hh, mm, ss, f..., F..., quoted and
    // \-escaped literals). FormatException for a bad pattern.
    String ToString(std::u16string_view format) const;
    static TimeSpan Parse(const String& s);   // "[ws][-][d.]hh:mm[:ss[.fffffff]][ws]" or "[-]d"

private:
    int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() noexcept = default;
    // ArgumentOutOfRangeException outside 0001-01-01 .. 9999-12-31 23:59:59.9999999.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime SpecifyKind(DateTime d, DateTimeKind kind) { return DateTime(d.ticks_, kind); }
    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);
    static DateTime FromUnixTimeSeconds(int64_t seconds);          // UTC
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds); // UTC

    int64_t Ticks() const noexcept { return ticks_; }
    DateTimeKind Kind() const noexcept { return kind_; }
    DateTime Date() const;
    TimeSpan TimeOfDay() const noexcept { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    int32_t Year() const noexcept;
    int32_t Month() const noexcept;
    int32_t Day() const noexcept;
    int32_t DayOfYear() const noexcept;
    gs::DayOfWeek DayOfWeek() const noexcept;
    int32_t Hour() const noexcept { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int32_t Minute() const noexcept { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int32_t Second() const noexcept { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int32_t Millisecond() const noexcept { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }

    // ArgumentOutOfRangeException when the result leaves the calendar's range.
    // The double forms round to whole milliseconds, as the platform does.
    DateTime Add(TimeSpan t) const;
    DateTime AddTicks(int64_t t) const;
    DateTime AddMilliseconds(double v) const;
    DateTime AddSeconds(double v) const;
    DateTime AddMinutes(double v) const;
    DateTime AddHours(double v) const;
    DateTime AddDays(double v) const;
    DateTime AddMonths(int32_t months) const;   // the day is clamped to the month's length
    DateTime AddYears(int32_t years) const;
    TimeSpan Subtract(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime Subtract(TimeSpan t) const;
    DateTime operator+(TimeSpan t) const { return Add(t); }
    DateTime operator-(TimeSpan t) const { return Subtract(t); }
    TimeSpan operator-(DateTime o) const { return Subtract(o); }
    // Comparison looks at the ticks only, not the kind, as on the platform.
    bool operator==(const DateTime& o) const noexcept { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const noexcept { return ticks_ <=> o.ticks_; }

    // Unspecified counts as UTC for ToLocalTime and as local for ToUniversalTime.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;
    int64_t ToUnixTimeSeconds() const;        // of the UTC instant
    int64_t ToUnixTimeMilliseconds() const;

    // Invariant default: "MM/dd/yyyy HH:mm:ss".
    String ToString() const;
    // A standard letter (d D f F g G m M o O r R s t T u y Y) or a custom pattern
    // ("yyyy-MM-dd HH:mm:ss", "HH:mm:ss", "%d"). FormatException for a bad pattern.
    String ToString(std::u16string_view format) const;
    // Invariant parse of "yyyy-MM-dd[( |T)HH:mm[:ss[.fffffff]]][Z]" and
    // "MM/dd/yyyy[ HH:mm[:ss]]". FormatException for anything else.
    static DateTime Parse(const String& s);
    static bool TryParse(const String& s, DateTime& out) noexcept;

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    void Parts(int32_t& year, int32_t& month, int32_t& day) const noexcept;
};

}  // namespace gs
