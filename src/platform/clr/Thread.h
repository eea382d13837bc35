#pragma once
// Thread.Sleep as scripts call it. The wait goes through a replaceable hook so that the
// script host can make a sleeping script thread wake up when it is told to stop.
#include <cstdint>

namespace gs::Thread {

// Waits `milliseconds` (-1: for ever, as Timeout.Infinite). The hook decides how; it may
// return early or throw to end the calling script.
using SleepHook = void (*)(int32_t milliseconds);

// Installs `hook` for every thread (null restores the plain sleep). Thread-safe.
void SetSleepHook(SleepHook hook) noexcept;
SleepHook GetSleepHook() noexcept;

// The plain sleep the default hook does.
void PlainSleep(int32_t milliseconds);

// ArgumentOutOfRangeException below -1; otherwise the installed hook.
void Sleep(int32_t milliseconds);

// A small, stable number for the calling thread (1 for the first thread that asks).
int32_t CurrentManagedThreadId() noexcept;

}  // namespace gs::Thread
