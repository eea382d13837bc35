/*
 * Implements time spans and calendar dates as 64-bit counts of 100 ns ticks, with dates counted
 * from 0001-01-01. DateToTicks and Parts convert between year, month, day and ticks in opposite
 * directions and share the month tables. Date arithmetic ends in AddTicks or DateToTicks, which
 * reject results outside the calendar. Standard date format letters expand to patterns that
 * FormatCustom interprets, and both parsers advance a Reader over trimmed text. The current time
 * and the local offset come from CurrentClock.
 */
#include "platform/clr/DateTime.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/clr/Clock.h"
#include "platform/clr/Exceptions.h"

namespace gs {
namespace {

constexpr int64_t kMaxMillis = 315'537'897'600'000LL;   // 10000 years of days in ms
// Running totals: entry m - 1 holds the days before month m and entry m the days through its end.
// A month's length is the difference, so March is 90 - 59 = 31.
constexpr int32_t kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// 100 years hold 25 four-year blocks less one leap day (25 * 1461 - 1), and 400 years hold four
// such centuries plus one day.
constexpr int32_t kDaysPer400 = 146097, kDaysPer100 = 36524, kDaysPer4 = 1461;

const char16_t* const kDayNames[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kDayAbbrev[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
const char16_t* const kMonthNames[] = {u"January", u"February", u"March", u"April", u"May", u"June", u"July",
                                       u"August", u"September", u"October", u"November", u"December"};
const char16_t* const kMonthAbbrev[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                        u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

const char* kOverflowSpan = "TimeSpan overflowed because the duration is too long.";

[[noreturn]] void BadFormat() { throw FormatException(String("Input string was not in a correct format.")); }
[[noreturn]] void BadDateText() {
    throw FormatException(String("String was not recognized as a valid DateTime."));
}

bool IsLeap(int32_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int64_t DateToTicks(int32_t year, int32_t month, int32_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw ArgumentOutOfRangeException(String(), String("Year, Month, and Day parameters describe an un-representable DateTime."));
    const int32_t* days = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    // The month must already be known to be 1 to 12 here, because it indexes the table.
    if (day < 1 || day > days[month] - days[month - 1])
        throw ArgumentOutOfRangeException(String(), String("Year, Month, and Day parameters describe an un-representable DateTime."));
    int64_t y = year - 1;
    // Counts whole days before the date. For 2000-03-01, y is 1999: 729635 + 499 - 19 + 4 = 730119
    // days before the year, plus 60 for January and February, gives 730179.
    int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

int64_t TimeToTicks(int32_t hour, int32_t minute, int32_t second) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        throw ArgumentOutOfRangeException(String(), String("Hour, Minute, and Second parameters describe an un-representable DateTime."));
    // Widening hour makes the whole product 64-bit; a full day in ticks is far beyond 32 bits.
    // Second 60 was refused above, so leap seconds cannot be expressed.
    return (int64_t{hour} * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

// Turns a count of units into a span rounded to whole milliseconds, where scale is the
// milliseconds in one unit. Halves move away from zero: 1.5 ms becomes 2 and -1.5 becomes -2,
// since the cast drops what is left after adding or subtracting 0.5.
TimeSpan Interval(double value, double scale) {
    if (std::isnan(value)) throw ArgumentException(String("TimeSpan does not accept floating point Not-a-Number values."));
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    constexpr double kLimit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    // The limit is the largest whole millisecond count whose ticks still fit in 64 bits, so the
    // multiplication below cannot overflow. Infinities fail this test as well.
    if (!(millis <= kLimit && millis >= -kLimit)) throw OverflowException(String(kOverflowSpan));
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Width is a minimum: longer numbers are written in full. The sign goes before the zeros and is
// not counted, so -5 at width 2 becomes "-05".
void Pad(std::u16string& out, int64_t v, int width) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (v < 0) out.push_back(u'-');
    for (int i = static_cast<int>(s.size()); i < width; ++i) out.push_back(u'0');
    for (char c : s) out.push_back(static_cast<char16_t>(c));
}

// Length of the run of equal characters starting at i, which must be inside f. "yyyy-MM" at 0
// gives 4.
int Repeat(std::u16string_view f, std::size_t i) {
    std::size_t j = i;
    while (j < f.size() && f[j] == f[i]) ++j;
    return static_cast<int>(j - i);
}

// A quoted literal starting at f[i] (the quote); appends its text, returns its length.
std::size_t Quoted(std::u16string_view f, std::size_t i, std::u16string& out) {
    char16_t q = f[i];
    std::size_t j = i + 1;
    while (j < f.size() && f[j] != q) {
        // A backslash makes the next character literal, so an escaped quote does not end the text.
        if (f[j] == u'\\' && j + 1 < f.size()) ++j;
        out.push_back(f[j++]);
    }
    if (j >= f.size()) BadFormat();   // unterminated quote
    // The length includes both quotes, so the caller's index lands behind the closing one: 'T'
    // counts 3.
    return j - i + 1;
}

// Count selects the form: 1 gives bare hours, 2 gives two-digit hours, 3 adds the minutes. An
// offset of 330 minutes prints as +5, +05 or +05:30.
void AppendOffset(std::u16string& out, int64_t offsetTicks, int count) {
    out.push_back(offsetTicks < 0 ? u'-' : u'+');
    int64_t minutes = std::llabs(offsetTicks) / TimeSpan::TicksPerMinute;
    if (count == 1) Pad(out, minutes / 60, 1);
    else {
        Pad(out, minutes / 60, 2);
        if (count >= 3) {
            out.push_back(u':');
            Pad(out, minutes % 60, 2);
        }
    }
}

// Walks the pattern run by run. Each case must leave n equal to the number of pattern characters
// it used, since the loop advances by n; cases that use fewer than the whole run reset it. Capped
// widths are passed to Pad separately, so "HHHH" prints two digits and still consumes four
// letters.
String FormatCustom(const DateTime& d, std::u16string_view f) {
    std::u16string out;
    int64_t offset = 0;
    // A Utc date keeps offset zero, so z prints +00 for it without asking the clock.
    if (d.Kind() != DateTimeKind::Utc) {
        int64_t approxUtc = d.Ticks();
        offset = CurrentClock()->LocalOffsetTicks(approxUtc);
    }
    for (std::size_t i = 0; i < f.size();) {
        char16_t c = f[i];
        int n = Repeat(f, i);
        switch (c) {
            case u'd':
                if (n <= 2) Pad(out, d.Day(), n);
                else out += n == 3 ? kDayAbbrev[static_cast<int>(d.DayOfWeek())] : kDayNames[static_cast<int>(d.DayOfWeek())];
                break;
            case u'M':
                if (n <= 2) Pad(out, d.Month(), n);
                else out += n == 3 ? kMonthAbbrev[d.Month() - 1] : kMonthNames[d.Month() - 1];
                break;
            case u'y':
                if (n <= 2) Pad(out, d.Year() % 100, n);
                else Pad(out, d.Year(), n);
                break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case u'h': { int h = d.Hour() % 12; Pad(out, h == 0 ? 12 : h, n > 2 ? 2 : n); break; }
            case u'H': Pad(out, d.Hour(), n > 2 ? 2 : n); break;
            case u'm': Pad(out, d.Minute(), n > 2 ? 2 : n); break;
            case u's': Pad(out, d.Second(), n > 2 ? 2 : n); break;
            case u'f': case u'F': {
                if (n > 7) BadFormat();
                int64_t frac = d.Ticks() % TimeSpan::TicksPerSecond;
                // The fraction has seven digits; dropping the last 7 - n truncates and does not
                // round. 1234567 ticks with "fff" gives 123. Pad then restores leading zeros:
                // 500000 ticks with "ff" becomes 5 and prints "05".
                for (int k = n; k < 7; ++k) frac /= 10;
                std::u16string digits;
                Pad(digits, frac, n);
                if (c == u'F') {
                    while (!digits.empty() && digits.back() == u'0') digits.pop_back();
                    // If F leaves no digits, the point already written goes too, so "ss.FFF" on a
                    // whole second prints just the seconds.
                    if (digits.empty() && !out.empty() && out.back() == u'.') out.pop_back();
                }
                out += digits;
                break;
            }
            case u't':
                if (n == 1) out.push_back(d.Hour() < 12 ? u'A' : u'P');
                else out += d.Hour() < 12 ? u"AM" : u"PM";
                break;
            case u'g': out += u"A.D."; break;
            // Handles one letter at a time. A date that is neither Utc nor Local prints nothing
            // here, although z would still print an offset for it.
            case u'K':
                n = 1;
                if (d.Kind() == DateTimeKind::Utc) out.push_back(u'Z');
                else if (d.Kind() == DateTimeKind::Local) AppendOffset(out, offset, 3);
                break;
            case u'z': AppendOffset(out, offset, n > 3 ? 3 : n); break;
            case u':': n = 1; out.push_back(u':'); break;
            case u'/': n = 1; out.push_back(u'/'); break;
            case u'\'': case u'"': n = static_cast<int>(Quoted(f, i, out)); break;
            case u'%':
                // "%d": a one-letter custom pattern
                if (i + 1 >= f.size() || f[i + 1] == u'%') BadFormat();
                // Skips the percent sign alone; the letter behind it is handled on the next round
                // as an ordinary run.
                n = 1;
                break;
            case u'\\':
                if (i + 1 >= f.size()) BadFormat();
                out.push_back(f[i + 1]);
                n = 2;
                break;
            // Unknown characters are copied as they stand, unlike in time span patterns, where
            // they are an error.
            default: n = 1; out.push_back(c); break;
        }
        i += static_cast<std::size_t>(n);
    }
    return String(std::u16string_view(out));
}

// Parse helpers
struct Reader {
    // A view of text owned elsewhere: the trimmed String in each parser has to outlive the reader.
    std::u16string_view s;
    std::size_t i = 0;
    bool Done() const { return i >= s.size(); }
    // Moves forward on a match only, so callers can try one separator after another at the same
    // position.
    bool Eat(char16_t c) { if (i < s.size() && s[i] == c) { ++i; return true; } return false; }
    // Reads at most maxDigits digits and leaves further ones for the next step, which normally
    // makes the parse fail. The position has already moved when this returns false, so callers
    // give up at that point. The callers' limits, 8 digits at most, keep v far from overflow.
    bool Number(int minDigits, int maxDigits, int64_t& v) {
        std::size_t start = i;
        v = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && static_cast<int>(i - start) < maxDigits) v = v * 10 + (s[i++] - u'0');
        return static_cast<int>(i - start) >= minDigits;
    }
};

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    // Computed in 128 bits because the largest int32 day count is about 1.9e21 ticks, beyond 64
    // bits. The range is checked on the final sum, so parts of mixed sign may cancel: 1 day and -1
    // hour make 23 hours.
    __int128 ms = (static_cast<__int128>(days) * 3600 * 24 + static_cast<__int128>(hours) * 3600 +
                   static_cast<__int128>(minutes) * 60 + seconds) * 1000 + milliseconds;
    __int128 t = ms * TicksPerMillisecond;
    if (t > INT64_MAX || t < INT64_MIN) throw ArgumentOutOfRangeException(String(), String(kOverflowSpan));
    ticks_ = static_cast<int64_t>(t);
}

TimeSpan TimeSpan::FromDays(double v) { return Interval(v, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double v) { return Interval(v, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double v) { return Interval(v, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double v) { return Interval(v, 1000.0); }
TimeSpan TimeSpan::FromMilliseconds(double v) { return Interval(v, 1.0); }

double TimeSpan::TotalMilliseconds() const noexcept {
    double t = static_cast<double>(ticks_) / TicksPerMillisecond;
    constexpr double kMax = static_cast<double>(INT64_MAX / TicksPerMillisecond);
    // Keeps the result within the whole milliseconds a span can hold: the largest span,
    // 922337203685477.58 ms, reports 922337203685477.
    return t > kMax ? kMax : t < -kMax ? -kMax : t;
}

TimeSpan TimeSpan::Add(TimeSpan o) const {
    int64_t r;
    // The builtin reports overflow without performing a signed addition that wraps, which would be
    // undefined behavior.
    if (__builtin_add_overflow(ticks_, o.ticks_, &r)) throw OverflowException(String(kOverflowSpan));
    return TimeSpan(r);
}

TimeSpan TimeSpan::Subtract(TimeSpan o) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, o.ticks_, &r)) throw OverflowException(String(kOverflowSpan));
    return TimeSpan(r);
}

TimeSpan TimeSpan::Negate() const {
    // The minimum has no positive counterpart in 64 bits. Duration guards against the same value.
    if (ticks_ == INT64_MIN) throw OverflowException(String("Negating the minimum value of a twos complement number is invalid."));
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN)
        throw OverflowException(String("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue."));
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

String TimeSpan::ToString() const { return ToString(u"c"); }

// Splits the magnitude into parts once, then writes them in the constant form (c, t, T or empty),
// the g or G form, or by a custom pattern. The first two write a minus sign for negative spans; a
// custom pattern writes none, so callers who need the sign must add it.
String TimeSpan::ToString(std::u16string_view f) const {
    std::u16string out;
    // magnitude parts without overflow for MinValue
    uint64_t mag = ticks_ < 0 ? uint64_t(0) - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    // For -36 hours the magnitude is 1 day and 12 hours, which the constant form prints as
    // "-1.12:00:00".
    int64_t days = static_cast<int64_t>(mag / TicksPerDay);
    int64_t rest = static_cast<int64_t>(mag % TicksPerDay);
    int64_t hours = rest / TicksPerHour, minutes = rest / TicksPerMinute % 60, seconds = rest / TicksPerSecond % 60;
    int64_t frac = rest % TicksPerSecond;
    if (f.empty() || f == u"c" || f == u"t" || f == u"T") {
        if (ticks_ < 0) out.push_back(u'-');
        if (days) { Pad(out, days, 1); out.push_back(u'.'); }
        Pad(out, hours, 2); out.push_back(u':');
        Pad(out, minutes, 2); out.push_back(u':');
        Pad(out, seconds, 2);
        if (frac) { out.push_back(u'.'); Pad(out, frac, 7); }
        return String(std::u16string_view(out));
    }
    if (f == u"g" || f == u"G") {
        // G prints all parts at full width, while g leaves out zero days and trailing fraction
        // zeros. One hour, two minutes and 3.5 seconds gives "1:02:03.5" with g and
        // "0:01:02:03.5000000" with G.
        bool full = f == u"G";
        if (ticks_ < 0) out.push_back(u'-');
        if (days || full) { Pad(out, days, 1); out.push_back(u':'); }
        Pad(out, hours, full ? 2 : 1); out.push_back(u':');
        Pad(out, minutes, 2); out.push_back(u':');
        Pad(out, seconds, 2);
        if (full || frac) {
            out.push_back(u'.');
            std::u16string digits;
            Pad(digits, frac, 7);
            if (!full) while (!digits.empty() && digits.back() == u'0') digits.pop_back();
            out += digits;
        }
        return String(std::u16string_view(out));
    }
    // One letter alone is always taken as a standard format, so a single custom part needs a
    // percent sign, as in "%h".
    if (f.size() == 1) BadFormat();
    for (std::size_t i = 0; i < f.size();) {
        char16_t c = f[i];
        int n = Repeat(f, i);
        switch (c) {
            // Eight digits are enough for the longest span, 10675199 days.
            case u'd': if (n > 8) BadFormat(); Pad(out, days, n); break;
            case u'h': if (n > 2) BadFormat(); Pad(out, hours, n); break;
            case u'm': if (n > 2) BadFormat(); Pad(out, minutes, n); break;
            case u's': if (n > 2) BadFormat(); Pad(out, seconds, n); break;
            case u'f': case u'F': {
                if (n > 7) BadFormat();
                int64_t v = frac;
                for (int k = n; k < 7; ++k) v /= 10;
                std::u16string digits;
                Pad(digits, v, n);
                // Trailing zeros go, but a separator written before them stays, unlike in
                // FormatCustom.
                if (c == u'F') while (!digits.empty() && digits.back() == u'0') digits.pop_back();
                out += digits;
                break;
            }
            case u'\'': case u'"': n = static_cast<int>(Quoted(f, i, out)); break;
            case u'%': if (i + 1 >= f.size()) BadFormat(); n = 1; break;
            case u'\\': if (i + 1 >= f.size()) BadFormat(); out.push_back(f[i + 1]); n = 2; break;
            default: BadFormat();   // literals must be quoted or escaped in time span patterns
        }
        i += static_cast<std::size_t>(n);
    }
    return String(std::u16string_view(out));
}

// Accepts an optional minus, then either a day count alone or
// [days.]hours:minutes[:seconds[.fraction]], with surrounding blanks trimmed.
TimeSpan TimeSpan::Parse(const String& text) {
    String t = text.Trim();
    Reader r{t.View()};
    bool neg = r.Eat(u'-');
    int64_t a = 0, b = 0, c = 0, d = 0, frac = 0;
    auto bad = [] { throw FormatException(String("String was not recognized as a valid TimeSpan.")); };
    // What the first number means depends on what follows: the end of the text or a point makes it
    // days, a colon makes it hours. "5" is five days and "5:00" is five hours.
    if (!r.Number(1, 8, a)) bad();
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
    if (r.Done()) {
        days = a;
    } else {
        if (r.Eat(u'.')) {
            days = a;
            if (!r.Number(1, 2, b)) bad();
            hours = b;
        } else {
            hours = a;
        }
        if (!r.Eat(u':') || !r.Number(1, 2, c)) bad();
        minutes = c;
        if (r.Eat(u':')) {
            if (!r.Number(1, 2, d)) bad();
            seconds = d;
            if (r.Eat(u'.')) {
                std::size_t start = r.i;
                if (!r.Number(1, 7, frac)) bad();
                // Scales the digits to ticks by their position: ".5" reads as 5 and becomes
                // 5000000, half a second.
                for (std::size_t k = r.i - start; k < 7; ++k) frac *= 10;
            }
        }
        // Parts are not carried over, so "24:00" is an error and one day has to be written "1" or
        // "1.00:00".
        if (!r.Done() || hours > 23 || minutes > 59 || seconds > 59) bad();
    }
    // Eight digits of days can reach about 8.6e19 ticks, so the sum is formed in 128 bits before
    // the range test.
    __int128 ticks = ((static_cast<__int128>(days) * 24 + hours) * 60 + minutes) * 60 * TicksPerSecond +
                     static_cast<__int128>(seconds) * TicksPerSecond + frac;
    if (ticks > INT64_MAX) throw OverflowException(String("The TimeSpan could not be parsed because at least one of the numeric components is out of range or contains too many digits."));
    return TimeSpan(neg ? -static_cast<int64_t>(ticks) : static_cast<int64_t>(ticks));
}

// ---- DateTime ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    // Keeps ticks_ between 0 and MaxTicks. AddTicks, Parts and the rounding of negative Unix times
    // rely on this range.
    if (ticks < 0 || ticks > MaxTicks)
        throw ArgumentOutOfRangeException(String("ticks"), String("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks."));
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeException(String("millisecond"), String("Valid values are between 0 and 999, inclusive."));
    // Stays in range without another check, because at most 999 ms are added to a time that ends
    // on a whole second.
    ticks_ += millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() { return DateTime(CurrentClock()->UtcTicks(), DateTimeKind::Utc); }

DateTime DateTime::Now() {
    // One pointer serves both calls, so a SetClock in between cannot mix the time of one clock
    // with the offset of another.
    auto clock = CurrentClock();
    int64_t utc = clock->UtcTicks();
    int64_t local = utc + clock->LocalOffsetTicks(utc);
    // Near either end of the calendar the offset could push the value out of range; it is clamped
    // so that the constructor does not throw.
    if (local < 0) local = 0;
    if (local > MaxTicks) local = MaxTicks;
    return DateTime(local, DateTimeKind::Local);
}

DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int32_t year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException(String("year"), String("Year must be between 1 and 9999."));
    return IsLeap(year);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException(String("month"), String("Month must be between one and twelve."));
    // IsLeapYear also validates the year and throws outside 1 to 9999.
    const int32_t* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    // The lower limit lands exactly on tick 0 and the upper on the last second of year 9999.
    // Testing first also keeps the multiplication from overflowing.
    if (seconds < -62135596800LL || seconds > 253402300799LL)
        throw ArgumentOutOfRangeException(String("seconds"), String("Valid values are between -62135596800 and 253402300799, inclusive."));
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t ms) {
    if (ms < -62135596800000LL || ms > 253402300799999LL)
        throw ArgumentOutOfRangeException(String("milliseconds"), String("Valid values are between -62135596800000 and 253402300799999, inclusive."));
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

// Reverses DateToTicks by taking 400-, 100-, 4- and 1-year blocks off the day count in turn,
// leaving the day of the year in n.
void DateTime::Parts(int32_t& year, int32_t& month, int32_t& day) const noexcept {
    int32_t n = static_cast<int32_t>(ticks_ / TimeSpan::TicksPerDay);
    int32_t y400 = n / kDaysPer400;
    n -= y400 * kDaysPer400;
    int32_t y100 = n / kDaysPer100;
    // The last day of a 400-year block divides to a fifth century. For 2000-12-31, n is 146096 and
    // 146096 / 36524 = 4, so it is pulled back to 3. The year step below needs the same
    // correction, as 1460 / 365 = 4.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100;
    int32_t y4 = n / kDaysPer4;
    n -= y4 * kDaysPer4;
    int32_t y1 = n / 365;
    if (y1 == 4) y1 = 3;
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    n -= y1 * 365;   // day of year, 0-based
    // The fourth year of a block is a leap year, except when y4 is 24, which marks a year
    // divisible by 100; that one counts only if y100 is 3, making it divisible by 400.
    const int32_t* days = (y1 == 3 && (y4 != 24 || y100 == 3)) ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so dividing by 32 never guesses too late a month, and the
    // loop only has to step forward. Day 59 of a common year starts at month 2, moves to 3 because
    // 59 >= 59, and gives March 1.
    int32_t m = (n >> 5) + 1;
    while (n >= days[m]) ++m;
    month = m;
    day = n - days[m - 1] + 1;
}

int32_t DateTime::Year() const noexcept { int32_t y, m, d; Parts(y, m, d); return y; }
int32_t DateTime::Month() const noexcept { int32_t y, m, d; Parts(y, m, d); return m; }
int32_t DateTime::Day() const noexcept { int32_t y, m, d; Parts(y, m, d); return d; }
int32_t DateTime::DayOfYear() const noexcept {
    int32_t y, m, d;
    Parts(y, m, d);
    return (IsLeap(y) ? kDaysToMonth366 : kDaysToMonth365)[m - 1] + d;
}
gs::DayOfWeek DateTime::DayOfWeek() const noexcept {
    // Day 0 is a Monday, and adding 1 puts Sunday at 0. For 2000-01-01, (730119 + 1) % 7 = 6, a
    // Saturday.
    return static_cast<gs::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

DateTime DateTime::AddTicks(int64_t t) const {
    // Compares against the room left on each side before adding. With ticks_ in range neither
    // limit can overflow, whereas ticks_ + t could.
    if (t > MaxTicks - ticks_ || t < -ticks_)
        throw ArgumentOutOfRangeException(String("value"), String("The added or subtracted value results in an un-representable DateTime."));
    return DateTime(ticks_ + t, kind_);
}

DateTime DateTime::Add(TimeSpan t) const { return AddTicks(t.Ticks()); }

DateTime DateTime::Subtract(TimeSpan t) const {
    // This value cannot be negated, so it is caught before the minus sign below.
    if (t.Ticks() == INT64_MIN)
        throw ArgumentOutOfRangeException(String("value"), String("The added or subtracted value results in an un-representable DateTime."));
    return AddTicks(-t.Ticks());
}

namespace {
// Rounds to whole milliseconds with halves away from zero, as Interval does, but reports bad input
// as an argument error. AddDays(0.5) adds 43200000 ms, and AddMilliseconds(0.4) adds nothing.
int64_t MillisToAdd(double value, double scale) {
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated condition so that NaN, which fails both comparisons, is rejected too.
    // Within the limit the later conversion to ticks fits in 64 bits.
    if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis)))
        throw ArgumentOutOfRangeException(String("value"), String("Value to add was out of range."));
    return static_cast<int64_t>(millis);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double v) const { return AddTicks(MillisToAdd(v, 1.0) * TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddSeconds(double v) const { return AddTicks(MillisToAdd(v, 1000.0) * TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddMinutes(double v) const { return AddTicks(MillisToAdd(v, 60'000.0) * TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddHours(double v) const { return AddTicks(MillisToAdd(v, 3'600'000.0) * TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddDays(double v) const { return AddTicks(MillisToAdd(v, 86'400'000.0) * TimeSpan::TicksPerMillisecond); }

DateTime DateTime::AddMonths(int32_t months) const {
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeException(String("months"), String("Months value must be between +/-120000."));
    int32_t y, m, d;
    Parts(y, m, d);
    // Zero-based month index counted from January of year y; it may be negative or exceed 11.
    int32_t i = m - 1 + months;
    // C++ division truncates toward zero, so negative indexes need their own formula. January
    // minus one month gives i = -1, hence month 12 and y - 1; i = -12 gives month 1, also of y -
    // 1.
    if (i >= 0) { m = i % 12 + 1; y += i / 12; }
    else { m = 12 + (i + 1) % 12; y += (i - 11) / 12; }
    if (y < 1 || y > 9999)
        throw ArgumentOutOfRangeException(String("months"), String("The added or subtracted value results in an un-representable DateTime."));
    int32_t dim = DaysInMonth(y, m);
    // A day the target month lacks becomes its last day: January 31 plus one month is February 28
    // or 29. Going back a month therefore need not restore the date.
    if (d > dim) d = dim;
    return DateTime(DateToTicks(y, m, d) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int32_t years) const {
    // Ten thousand years times 12 is exactly the limit AddMonths accepts. February 29 plus one
    // year becomes February 28.
    if (years < -10000 || years > 10000)
        throw ArgumentOutOfRangeException(String("years"), String("Years value must be between +/-10000."));
    return AddMonths(years * 12);
}

DateTime DateTime::ToLocalTime() const {
    // Any kind but Local is read as UTC here, while ToUniversalTime reads any kind but Utc as
    // local. A date of neither kind is therefore shifted by both methods.
    if (kind_ == DateTimeKind::Local) return *this;
    int64_t t = ticks_ + CurrentClock()->LocalOffsetTicks(ticks_);
    if (t < 0) t = 0;
    if (t > MaxTicks) t = MaxTicks;
    return DateTime(t, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    auto clock = CurrentClock();
    // the offset at the UTC instant, found from a first guess taken at the local ticks
    int64_t offset = clock->LocalOffsetTicks(ticks_);
    // The second lookup matters near an offset change. If a zone goes from +1 to +2 hours at 01:00
    // UTC, local 01:30 first finds +2; asking again at 23:30 UTC finds +1 and yields the correct
    // 00:30 UTC.
    offset = clock->LocalOffsetTicks(ticks_ - offset);
    int64_t t = ticks_ - offset;
    if (t < 0) t = 0;
    if (t > MaxTicks) t = MaxTicks;
    return DateTime(t, DateTimeKind::Utc);
}

int64_t DateTime::ToUnixTimeSeconds() const {
    // Each side is cut to whole seconds before subtracting, so times before 1970 round down: half
    // a second before the epoch gives -1, not 0. The millisecond version works the same way.
    return ToUniversalTime().ticks_ / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
    return ToUniversalTime().ticks_ / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

String DateTime::ToString() const { return FormatCustom(*this, u"MM/dd/yyyy HH:mm:ss"); }

// Empty text means the default form, one letter picks a standard pattern, and anything longer is a
// custom pattern.
String DateTime::ToString(std::u16string_view f) const {
    if (f.empty()) return ToString();
    if (f.size() == 1) {
        switch (f[0]) {
            case u'd': return FormatCustom(*this, u"MM/dd/yyyy");
            case u'D': return FormatCustom(*this, u"dddd, dd MMMM yyyy");
            case u'f': return FormatCustom(*this, u"dddd, dd MMMM yyyy HH:mm");
            case u'F': return FormatCustom(*this, u"dddd, dd MMMM yyyy HH:mm:ss");
            case u'g': return FormatCustom(*this, u"MM/dd/yyyy HH:mm");
            case u'G': return FormatCustom(*this, u"MM/dd/yyyy HH:mm:ss");
            case u'm': case u'M': return FormatCustom(*this, u"MMMM dd");
            case u'y': case u'Y': return FormatCustom(*this, u"yyyy MMMM");
            case u't': return FormatCustom(*this, u"HH:mm");
            case u'T': return FormatCustom(*this, u"HH:mm:ss");
            case u's': return FormatCustom(*this, u"yyyy'-'MM'-'dd'T'HH':'mm':'ss");
            case u'o': case u'O': return FormatCustom(*this, u"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK");
            // The date is converted to UTC first because the literal Z in this pattern, and GMT in
            // the r pattern, state that zone.
            case u'u': return FormatCustom(ToUniversalTime(), u"yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
            case u'U': return FormatCustom(ToUniversalTime(), u"dddd, dd MMMM yyyy HH:mm:ss");
            case u'r': case u'R': return FormatCustom(ToUniversalTime(), u"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'");
            default: BadFormat();
        }
    }
    return FormatCustom(*this, f);
}

// Reads year-month-day or month/day/year, optionally followed by T or a blank and a time. Failures
// of any sort, including exceptions from the constructor for dates such as February 30, return
// false and leave out unchanged.
bool DateTime::TryParse(const String& text, DateTime& out) noexcept {
    try {
        String t = text.Trim();
        Reader r{t.View()};
        int64_t a = 0, b = 0, c = 0;
        if (!r.Number(1, 4, a)) return false;
        int64_t year, month, day;
        // The first separator settles the order of the fields: "2024-3-4" and "3/4/2024" are both
        // March 4. The slash form demands a four-digit year.
        if (r.Eat(u'-')) {
            year = a;
            if (!r.Number(1, 2, month) || !r.Eat(u'-') || !r.Number(1, 2, day)) return false;
        } else if (r.Eat(u'/')) {
            month = a;
            if (!r.Number(1, 2, b) || !r.Eat(u'/') || !r.Number(4, 4, c)) return false;
            day = b;
            year = c;
        } else {
            return false;
        }
        int64_t hour = 0, minute = 0, second = 0, frac = 0;
        bool utc = false;
        if (r.Eat(u'T') || r.Eat(u' ')) {
            if (!r.Number(1, 2, hour) || !r.Eat(u':') || !r.Number(2, 2, minute)) return false;
            if (r.Eat(u':')) {
                if (!r.Number(2, 2, second)) return false;
                if (r.Eat(u'.')) {
                    std::size_t start = r.i;
                    if (!r.Number(1, 7, frac)) return false;
                    for (std::size_t k = r.i - start; k < 7; ++k) frac *= 10;
                }
            }
            // The UTC mark is looked for only after a time, so a date followed directly by Z is
            // refused as leftover text.
            utc = r.Eat(u'Z');
        }
        if (!r.Done()) return false;
        DateTime d(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day),
                   static_cast<int32_t>(hour), static_cast<int32_t>(minute), static_cast<int32_t>(second));
        // The fraction, scaled to ticks above, is less than one second and so cannot carry into
        // the next one.
        d = d.AddTicks(frac);
        // as the platform: a UTC text parses to the local time of that instant
        out = utc ? DateTime(d.ticks_, DateTimeKind::Utc).ToLocalTime() : d;
        return true;
    } catch (...) {
        return false;
    }
}

// Throws the same FormatException for bad syntax and for impossible dates, because TryParse does
// not report which it met.
DateTime DateTime::Parse(const String& s) {
    DateTime d;
    if (!TryParse(s, d)) BadDateText();
    return d;
}

}  // namespace gs
