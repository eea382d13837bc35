#pragma once
// Step routines: C++20 coroutines that the engine resumes frame by frame on the main
// thread. A routine belongs to the component that started it and ends, without running its
// remaining steps, when that component is disabled, its object deactivated, or either is
// destroyed. Inside a routine:
//
//   co_await WaitForSeconds(1);          // game time: frozen while the time scale is 0
//   co_await WaitForSecondsRealtime(1);  // real time
//   co_await NextFrame();                // also: co_yield nullptr;
//   co_await EndOfFrame();               // after this frame's late updates
//   co_await WaitUntil([&] { return ready; });
//   co_await WaitWhile([&] { return busy; });
//   co_await someAsyncOperation;         // any Ref<T> with T derived from AsyncOperation
//   co_await OtherRoutine();             // runs the nested routine to its end
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/engine/AsyncOperation.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"

namespace gs::engine {

class AsyncOperation;
class Routine;

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, GameTime, RealTime, Until, While, Async, Child };

struct Wait {
    WaitKind kind = WaitKind::None;
    int64_t frame = 0;            // frame in which the wait began
    double until = 0;             // GameTime, RealTime
    std::function<bool()> cond;   // Until, While
    gs::Ref<AsyncOperation> op;   // Async
};

// Current clocks of the running engine (defined in Engine.cpp).
int64_t CurrentFrame() noexcept;
double CurrentGameTime() noexcept;
double CurrentRealTime() noexcept;

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

template <class Derived>
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace detail

struct NextFrame : detail::WaitAwaiter<NextFrame> {
    void fill(detail::Wait& w) const { w.kind = detail::WaitKind::NextFrame; }
};
struct EndOfFrame : detail::WaitAwaiter<EndOfFrame> {
    void fill(detail::Wait& w) const { w.kind = detail::WaitKind::EndOfFrame; }
};
struct WaitForSeconds : detail::WaitAwaiter<WaitForSeconds> {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    void fill(detail::Wait& w) const {
        w.kind = detail::WaitKind::GameTime;
        w.until = detail::CurrentGameTime() + seconds;
    }
};
struct WaitForSecondsRealtime : detail::WaitAwaiter<WaitForSecondsRealtime> {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    void fill(detail::Wait& w) const {
        w.kind = detail::WaitKind::RealTime;
        w.until = detail::CurrentRealTime() + seconds;
    }
};
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    explicit WaitUntil(std::function<bool()> c) : cond(std::move(c)) {}
    std::function<bool()> cond;
    void fill(detail::Wait& w) { w.kind = detail::WaitKind::Until; w.cond = std::move(cond); }
};
struct WaitWhile : detail::WaitAwaiter<WaitWhile> {
    explicit WaitWhile(std::function<bool()> c) : cond(std::move(c)) {}
    std::function<bool()> cond;
    void fill(detail::Wait& w) { w.kind = detail::WaitKind::While; w.cond = std::move(cond); }
};

namespace detail {

struct AsyncAwaiter {
    gs::Ref<AsyncOperation> op;
    bool await_ready() const noexcept;
    void await_suspend(RoutineHandle h) noexcept;
    void await_resume() const noexcept {}
};

template <class T> struct IsOperationRef : std::false_type {};
template <class T> struct IsOperationRef<gs::Ref<T>> : std::is_base_of<AsyncOperation, T> {};

struct RoutinePromise {
    Wait wait;
    std::exception_ptr error;
    RoutineHandle child;    // nested routine this one waits on
    RoutineHandle parent;   // routine waiting on this one

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    NextFrame yield_value(std::nullptr_t) noexcept { return {}; }

    template <class A>
        requires(!IsOperationRef<std::remove_cvref_t<A>>::value)
    A&& await_transform(A&& a) noexcept { return std::forward<A>(a); }
    template <class T>
    AsyncAwaiter await_transform(const gs::Ref<T>& op) noexcept { return AsyncAwaiter{gs::Ref<AsyncOperation>(op.Get())}; }
};

template <class Derived>
void WaitAwaiter<Derived>::await_suspend(RoutineHandle h) noexcept {
    Wait& w = h.promise().wait;
    w = Wait{};
    static_cast<Derived*>(this)->fill(w);
    w.frame = CurrentFrame();
}

}  // namespace detail

// The coroutine type of step routines. Move-only; owns its frame until it is started on a
// component (Component::StartRoutine) or awaited by another routine.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() noexcept = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const noexcept { return static_cast<bool>(h_); }
    detail::RoutineHandle release() noexcept { return std::exchange(h_, {}); }

    // Awaiting a routine runs it nested; the awaiting routine goes on when it ends.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(detail::RoutineHandle parent) noexcept {
        detail::RoutineHandle child = release();
        child.promise().parent = parent;
        parent.promise().child = child;
        parent.promise().wait = detail::Wait{};
        parent.promise().wait.kind = detail::WaitKind::Child;
        return child;   // the nested routine's first step runs at once
    }
    void await_resume() const noexcept {}

private:
    friend struct detail::RoutinePromise;
    explicit Routine(detail::RoutineHandle h) noexcept : h_(h) {}
    void reset() noexcept {
        if (h_) h_.destroy();
        h_ = {};
    }
    detail::RoutineHandle h_;
};

inline Routine detail::RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineHandle::from_promise(*this));
}

// Identifies one started routine; stays valid (and answers false from Component::IsRunning)
// after the routine ended.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const noexcept { return value != 0; }
    friend bool operator==(RoutineId a, RoutineId b) noexcept { return a.value == b.value; }
};

// A routine as a script value: a routine factory that scripts call answers one, and
// StartCoroutine on the component that is to own it starts it, once.
class RoutineObject final : public gs::Object {
public:
    GS_HOST_OBJECT(RoutineObject)
    explicit RoutineObject(Routine r) noexcept : routine_(std::move(r)) {}
    // The routine; InvalidOperationException when it was taken already.
    Routine Take();

private:
    Routine routine_;
};

}  // namespace gs::engine
