/*
 * Keeps one replaceable clock for the process and supplies the system implementation. CurrentClock
 * hands out a shared pointer, so a reader's clock stays alive after SetClock swaps in another.
 */
#include "platform/clr/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace gs {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;  // 1970-01-01 in ticks

class SystemClock final : public Clock {
public:
    int64_t UtcTicks() const override {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
        return kUnixEpochTicks + ns / 100;
    }
    int64_t LocalOffsetTicks(int64_t utcTicks) const override {
        std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
        std::tm local{};
        // A failed conversion counts as offset zero, so local time then equals UTC.
        if (!localtime_r(&t, &local)) return 0;
        return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
    }
};

std::mutex g_mutex;
std::shared_ptr<const Clock>& Slot() {
    // Built on first use, so callers running during static initialization find it ready.
    static std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace

std::shared_ptr<const Clock> CurrentClock() {
    std::lock_guard lock(g_mutex);
    return Slot();
}

std::shared_ptr<const Clock> SetClock(std::shared_ptr<const Clock> clock) {
    if (!clock) clock = std::make_shared<SystemClock>();
    std::lock_guard lock(g_mutex);
    // After the swap the parameter holds the previous clock, which the caller receives.
    std::swap(Slot(), clock);
    return clock;
}

}  // namespace gs
