#include "platform/clr/Thread.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clr/Exceptions.h"

namespace gs::Thread {

namespace {
std::atomic<SleepHook> gHook{nullptr};
std::atomic<int32_t> gNextId{1};
}  // namespace

void SetSleepHook(SleepHook hook) noexcept { gHook.store(hook, std::memory_order_release); }

SleepHook GetSleepHook() noexcept {
    SleepHook h = gHook.load(std::memory_order_acquire);
    return h ? h : &PlainSleep;
}

void PlainSleep(int32_t milliseconds) {
    if (milliseconds < 0) {
        // Timeout.Infinite: the platform never returns either.
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Sleep(int32_t milliseconds) {
    if (milliseconds < -1)
        throw ArgumentOutOfRangeException(String("millisecondsTimeout"), String("Number must be either non-negative and less than or equal to Int32.MaxValue or -1."));
    GetSleepHook()(milliseconds);
}

int32_t CurrentManagedThreadId() noexcept {
    thread_local int32_t id = gNextId.fetch_add(1, std::memory_order_relaxed);
    return id;
}

}  // namespace gs::Thread
