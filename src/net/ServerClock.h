#pragma once
// The message service's server clock: a server time stamp (unsigned 32-bit seconds since
// 1970-01-01) as local wall-clock ticks, at UTC+8 plus the offset the server-time reply set.
#include <cstdint>

#include "net/NetSession.h"

namespace gs::net {

// 1970-01-01 00:00 + offset + (t + 28800) seconds, t + 28800 wrapping in 32 bits. False
// when the result leaves the calendar (0001-01-01 .. 9999-12-31).
inline bool ServerTimeToTicks(uint32_t t, int64_t offset, int64_t& ticks) {
    constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    const uint32_t seconds = t + 28800u;
    const int64_t base = kUnixEpochTicks + static_cast<int64_t>(seconds) * 10'000'000;
    if ((offset > 0 && base > kMaxTicks - offset) || (offset < 0 && base < -offset)) return false;
    ticks = base + offset;
    return true;
}

}  // namespace gs::net
