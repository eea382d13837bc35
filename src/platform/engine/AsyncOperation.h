#pragma once
// An operation that completes over later frames (scene loads, bundle loads, web requests,
// the unload of unused assets). Step routines wait on one with co_await.
#include <atomic>
#include <functional>

#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"

namespace gs::engine {

class AsyncOperation : public gs::Object {
public:
    AsyncOperation() = default;
    GS_HOST_OBJECT(AsyncOperation)
    ~AsyncOperation() override = default;

    bool isDone() const noexcept { return done_.load(std::memory_order_acquire); }
    virtual float progress() const noexcept { return isDone() ? 1.0f : progress_.load(std::memory_order_relaxed); }
    int priority() const noexcept { return priority_; }
    void set_priority(int p) noexcept { priority_ = p; }
    bool allowSceneActivation() const noexcept { return allowSceneActivation_; }
    void set_allowSceneActivation(bool v) noexcept { allowSceneActivation_ = v; }

    // Called on the main thread when the operation completes (at once when already done).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // Producer side (main thread unless stated).
    void Complete();
    void SetProgress(float p) noexcept { progress_.store(p, std::memory_order_relaxed); }

private:
    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0};
    int priority_ = 0;
    bool allowSceneActivation_ = true;
    std::function<void(AsyncOperation&)> completed_;
};

}  // namespace gs::engine
