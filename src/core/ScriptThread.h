#pragma once
// One-shot script threads: a script fills in a value, subscribes a callback of the matching
// type (and an error callback), asks NewThread for a thread and starts it. Clear (the pool's
// reset) stops every registered thread cooperatively: the interpreter raises
// ThreadAbortException at its next statement, loop round, call or wait.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Delegate.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"
#include "platform/reflect/Value.h"
#include "script/VKS_Stop.h"

namespace gs {

class DynObject;
class ListObject;
class DictionaryObject;
class VKS_StopFlag;

class ScriptThread;

// The handle NewThread answers; scripts start it. The std::thread itself lives in the
// process-wide list below, so that a handle dropped by the script never destroys a joinable
// thread and quit can join them all.
class ScriptThreadHandle final : public Object {
public:
    explicit ScriptThreadHandle(ScriptThread* owner);
    ~ScriptThreadHandle() override;
    GS_HOST_OBJECT(ScriptThreadHandle)
    void Start();
    bool IsAlive() const { return started_.load() && !finished_.load(); }
    // Waits for the run's end up to `ms` (negative: no bound); true when it ended.
    bool Join(int32_t ms);
    void RequestStop() { stop_.Request(); }
    bool started() const { return started_.load(); }
    bool finished() const { return finished_.load(); }

private:
    friend class ScriptThread;
    void Body();
    Ref<ScriptThread> owner_;
    VKS_StopFlag stop_;
    std::atomic<bool> started_{false};
    std::atomic<bool> finished_{false};
    std::mutex doneMu_;
    std::condition_variable doneCv_;
};


class ScriptThread final : public Object {
public:
    ScriptThread();
    ~ScriptThread() override;
    GS_HOST_OBJECT(ScriptThread)

    int32_t iCount = 5;
    int32_t iValue = 0;
    Value doValue;   // DynObject or null
    float fValue = 0;
    bool bValue = false;
    String strValue;
    Ref<ListObject> iListValues;
    Ref<ListObject> strListValues;
    Ref<DictionaryObject> iMapValues;
    Ref<DictionaryObject> strMapValues;

    // The callbacks in the order the run tries them; [i][0] the value, [i][1] the error one.
    static constexpr int kCallbacks = 10;
    static const char* CallbackName(int index, bool error);
    // Subscription by callback name ("onEvenInt", "onEvenIntError" ...), atomic per event.
    bool Subscribe(const String& callback, const Value& handler);
    bool Unsubscribe(const String& callback, const Value& handler);

    // Makes the thread (not started), registers it, sets iCount to 1. Null: ArgumentNullException.
    static Ref<ScriptThreadHandle> NewThread(ScriptThread* myThread);
    // Signals every registered thread to stop and empties the registry; never joins.
    static void Clear();
    // Stops and joins every thread still running, up to `timeout` (quit, the runner's end).
    static bool JoinAll(std::chrono::milliseconds timeout);
    static int RunningCount();
    // The pause unit between failed attempts (200 ms) and of the record "sleep" (500 ms).
    static void SetPauseUnits(std::chrono::milliseconds retry, std::chrono::milliseconds sleep);

    bool isDone() const;
    void run();

    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

private:
    friend class ScriptThreadHandle;
    struct Handlers;
    Value Argument(int index) const;
    std::atomic<std::shared_ptr<const Value>>& Slot(int index, bool error);
    std::atomic<std::shared_ptr<const Value>> slots_[kCallbacks][2];
    mutable std::mutex guard;
    bool mIsDone = false;
    WeakRef<ScriptThreadHandle> thread;   // the registry and the script hold it
};

// Ends the script worker and the script threads (quit, the runner's end): waits up to
// `grace` for the queued operations and the running threads to finish, then stops the
// worker, signals every script thread and joins them within `joinBound`. True when every
// thread ended.
bool StopScriptThreads(std::chrono::milliseconds grace, std::chrono::milliseconds joinBound);

// A few values shared between a script's main-thread code and its thread code.
class MyThreadParam final : public Object {
public:
    MyThreadParam();
    GS_HOST_OBJECT(MyThreadParam)
    bool running() const;
    void set_running(bool v);
    int32_t iValue() const;
    void set_iValue(int32_t v);
    bool bValue() const;
    void set_bValue(bool v);
    float fValue() const;
    void set_fValue(float v);
    String strValue() const;
    void set_strValue(const String& v);
    Value doValue() const;
    void set_doValue(const Value& v);
    int64_t retryNextMs = 0;
    int64_t retryCount = 0;

    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

private:
    mutable std::mutex guard;
    bool mRunning = false;
    int32_t mIntValue = 0;
    bool mBooleanValue = false;
    float mFloatValue = 0;
    String mStringValue;
    Value mDoValue;
};

}  // namespace gs
