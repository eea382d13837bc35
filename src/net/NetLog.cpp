#include "net/NetLog.h"

#include <cstdio>
#include <string>

#include "platform/clr/Clock.h"
#include "platform/clr/DateTime.h"
#include "platform/clr/Log.h"

namespace gs::net {

int64_t LocalNowTicks() {
    auto clock = CurrentClock();
    const int64_t utc = clock->UtcTicks();
    return utc + clock->LocalOffsetTicks(utc);
}

std::string FormatLocalTicks(int64_t ticks) {
    // Civil date from days since 0001-01-01 (proleptic Gregorian).
    constexpr int64_t kTicksPerSecond = 10'000'000;
    int64_t secs = ticks / kTicksPerSecond;
    int64_t days = secs / 86400;
    int64_t rem = secs % 86400;
    // Shift to days since 0000-03-01 for the standard algorithm.
    int64_t z = days + 306;   // 0001-01-01 is day 306 after 0000-03-01
    int64_t era = z / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(rem / 3600),
                  static_cast<long long>(rem / 60 % 60), static_cast<long long>(rem % 60));
    return buf;
}

namespace {
// The same entry the hub's Logger writes: warnings and errors carry " at " and the time of day.
String Stamped(const String& msg) { return msg + String(" at ") + DateTime::Now().ToString(u"HH:mm:ss"); }
}  // namespace

void LogInfo(const String& message) { log::Write(log::Level::Info, message); }
void LogWarning(const String& message) { log::Write(log::Level::Warning, Stamped(message)); }
void LogError(const String& message) { log::Write(log::Level::Error, Stamped(message)); }

}  // namespace gs::net
