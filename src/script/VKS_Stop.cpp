/*
 * Ties a stop flag to a thread through a thread-local pointer, which scopes set and checks and
 * sleeps read. A process-wide count of raised flags sends checks to the slow path, where the
 * thread's own flag decides.
 */
#include "script/VKS_Stop.h"

#include <thread>

#include "platform/clr/Exceptions.h"

namespace gs {

namespace detail {
std::atomic<int> g_stopsPending{0};
namespace {
thread_local VKS_StopFlag* t_stop = nullptr;
}
void ThrowThreadAbort() { throw ThreadAbortException(); }
void CheckStopSlow() {
    // The count may come from another thread's flag, so only this thread's own one throws.
    // Throwing clears nothing: later checks throw again until Reset.
    if (t_stop && t_stop->Requested()) ThrowThreadAbort();
}
}  // namespace detail

void VKS_StopFlag::Request() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        // Counts a flag once: two Requests and one Reset bring the count back to zero.
        if (!counted_) {
            counted_ = true;
            detail::g_stopsPending.fetch_add(1, std::memory_order_relaxed);
        }
        // Set under `mu_`, so a waiter cannot miss it between testing the predicate and blocking.
        requested_.store(true, std::memory_order_release);
    }
    cv_.notify_all();
}

void VKS_StopFlag::Reset() {
    std::lock_guard<std::mutex> lock(mu_);
    if (counted_) {
        counted_ = false;
        detail::g_stopsPending.fetch_sub(1, std::memory_order_relaxed);
    }
    requested_.store(false, std::memory_order_release);
}

bool VKS_StopFlag::WaitFor(std::chrono::nanoseconds d) {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, d, [&] { return requested_.load(std::memory_order_acquire); });
}

// Gives back a count still held, which would otherwise keep every thread's checks on the slow
// path.
VKS_StopFlag::~VKS_StopFlag() { Reset(); }

VKS_StopFlag* VKS_CurrentStop() noexcept { return detail::t_stop; }

void VKS_Sleep(std::chrono::nanoseconds d) {
    VKS_StopFlag* flag = detail::t_stop;
    if (!flag) {
        std::this_thread::sleep_for(d);
        return;
    }
    if (flag->WaitFor(d)) detail::ThrowThreadAbort();
}

VKS_StopScope::VKS_StopScope(VKS_StopFlag* flag) noexcept : previous_(detail::t_stop) { detail::t_stop = flag; }
// Restoring the previous flag lets scopes nest, provided they end in reverse order on the same
// thread.
VKS_StopScope::~VKS_StopScope() { detail::t_stop = previous_; }

}  // namespace gs
