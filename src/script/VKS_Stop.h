#pragma once
// Cooperative stop of script code. A thread that runs script code on behalf of a stoppable
// owner (a script thread, the worker) installs a flag with VKS_StopScope; the interpreter
// calls VKS_CheckStop between statements, per loop round, at call entry and in every wait,
// and raises ThreadAbortException once the flag is set. The check is one relaxed load of a
// process-wide counter while no stop is pending anywhere.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace gs {

class VKS_StopFlag {
public:
    // Sets the flag and wakes the waits of the thread that holds it.
    void Request();
    bool Requested() const noexcept { return requested_.load(std::memory_order_acquire); }
    // Clears a request (a flag reused for a new run).
    void Reset();

    // Waits up to `d`, less when the flag is raised meanwhile; true when it was raised.
    bool WaitFor(std::chrono::nanoseconds d);

    ~VKS_StopFlag();

private:
    std::atomic<bool> requested_{false};
    bool counted_ = false;   // guarded by mu_
    std::mutex mu_;
    std::condition_variable cv_;
};

namespace detail {
// Flags raised and not yet reset or destroyed, process-wide.
extern std::atomic<int> g_stopsPending;
[[noreturn]] void ThrowThreadAbort();
void CheckStopSlow();
}  // namespace detail

// The flag of the calling thread, or null.
VKS_StopFlag* VKS_CurrentStop() noexcept;

[[gnu::always_inline]] inline void VKS_CheckStop() {
    if (detail::g_stopsPending.load(std::memory_order_relaxed) != 0) [[unlikely]] detail::CheckStopSlow();
}

// Sleeps the calling thread `d`; a raised stop flag ends the sleep with ThreadAbortException.
void VKS_Sleep(std::chrono::nanoseconds d);

// Installs `flag` as the calling thread's flag for the scope's life.
class VKS_StopScope {
public:
    explicit VKS_StopScope(VKS_StopFlag* flag) noexcept;
    ~VKS_StopScope();
    VKS_StopScope(const VKS_StopScope&) = delete;
    VKS_StopScope& operator=(const VKS_StopScope&) = delete;

private:
    VKS_StopFlag* previous_;
};

}  // namespace gs
