#pragma once
// The wall clock behind DateTime.Now/UtcNow and the log's time of day. Tests install a
// fixed clock; everything else reads the system clock.
#include <atomic>
#include <cstdint>
#include <memory>

namespace gs {

class Clock {
public:
    virtual ~Clock() = default;
    // Now as 100 ns ticks since 0001-01-01 00:00:00 UTC.
    virtual int64_t UtcTicks() const = 0;
    // Local time minus UTC, in ticks, at the given UTC instant.
    virtual int64_t LocalOffsetTicks(int64_t utcTicks) const = 0;
};

// The process's clock (the system clock unless a test installed another). Thread-safe.
std::shared_ptr<const Clock> CurrentClock();
// Installs a clock (nullptr restores the system clock); returns the previous one.
std::shared_ptr<const Clock> SetClock(std::shared_ptr<const Clock> clock);

// A settable clock for tests.
class FixedClock : public Clock {
public:
    FixedClock(int64_t utcTicks, int64_t offsetTicks = 0) : utc_(utcTicks), offset_(offsetTicks) {}
    int64_t UtcTicks() const override { return utc_.load(); }
    int64_t LocalOffsetTicks(int64_t) const override { return offset_.load(); }
    void Set(int64_t utcTicks) { utc_.store(utcTicks); }
    void Advance(int64_t ticks) { utc_.fetch_add(ticks); }
    void SetOffset(int64_t offsetTicks) { offset_.store(offsetTicks); }

private:
    std::atomic<int64_t> utc_;
    std::atomic<int64_t> offset_;
};

// Installs a clock for the lifetime of the object, restoring the previous one after.
class ScopedClock {
public:
    explicit ScopedClock(std::shared_ptr<const Clock> clock) : previous_(SetClock(std::move(clock))) {}
    ~ScopedClock() { SetClock(std::move(previous_)); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::shared_ptr<const Clock> previous_;
};

}  // namespace gs
