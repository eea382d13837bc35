#include "core/ScriptThread.h"

#include <list>

#include "core/BgTheadManager.h"
#include "core/DynScirptBehaviour.h"
#include "core/Logger.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Gc.h"
#include "script/VKS_Stop.h"

namespace gs {

namespace {

std::mutex threadGuard;                                   // guards runningThreads
std::vector<Ref<ScriptThreadHandle>> runningThreads;

struct OsThread {
    Ref<ScriptThreadHandle> handle;
    std::thread thread;
};
std::mutex osGuard;
// Every started thread until it is joined; at the process's end the rest are stopped and
// joined (a thread stuck in a host call past the bound is left to the process's exit).
struct OsThreads : std::list<OsThread> {
    ~OsThreads() {
        for (auto& t : *this) t.handle->RequestStop();
        for (auto& t : *this) {
            if (!t.thread.joinable()) continue;
            if (t.handle->Join(1000)) t.thread.join();
            else t.thread.detach();
        }
    }
};
OsThreads osThreads;

std::atomic<int64_t> retryUnitMs{200};
std::atomic<int64_t> sleepUnitMs{500};

// Joins the threads that have ended (never the calling one).
void ReapEnded() {
    std::list<OsThread> ended;
    {
        std::lock_guard<std::mutex> g(osGuard);
        for (auto it = osThreads.begin(); it != osThreads.end();) {
            if (it->handle->finished() && it->thread.get_id() != std::this_thread::get_id()) {
                auto next = std::next(it);
                ended.splice(ended.end(), osThreads, it);
                it = next;
            } else {
                ++it;
            }
        }
    }
    for (OsThread& t : ended)
        if (t.thread.joinable()) t.thread.join();
}

void Unregister(ScriptThreadHandle* h) {
    std::lock_guard<std::mutex> g(threadGuard);
    for (auto it = runningThreads.begin(); it != runningThreads.end(); ++it)
        if (it->Get() == h) {
            runningThreads.erase(it);
            return;
        }
}

const char* const kNames[ScriptThread::kCallbacks][2] = {
    {"onEvenVoid", "onEvenVoidError"},             {"onEvenInt", "onEvenIntError"},
    {"onEvenFloat", "onEvenFloatError"},           {"onEvenBool", "onEvenBoolError"},
    {"onEvenString", "onEvenStringError"},         {"onEvenIntList", "onEvenIntListError"},
    {"onEvenStringList", "onEvenStringListError"}, {"onEvenIntMap", "onEvenIntMapError"},
    {"onStringMap", "onStringMapError"},           {"onEvenDynObject", "onEvenDynObjectError"},
};

bool StopRequested() {
    VKS_StopFlag* f = VKS_CurrentStop();
    return f && f->Requested();
}

}  // namespace

// ---- the handle ----

ScriptThreadHandle::ScriptThreadHandle(ScriptThread* owner) : owner_(owner) {}
ScriptThreadHandle::~ScriptThreadHandle() = default;

void ScriptThreadHandle::Start() {
    if (started_.exchange(true))
        throw InvalidOperationException(String("Thread is running or terminated; it cannot restart."));
    ReapEnded();
    Ref<ScriptThreadHandle> self(this);
    std::lock_guard<std::mutex> g(osGuard);
    osThreads.push_back(OsThread{self, std::thread()});
    osThreads.back().thread = std::thread([self] { self->Body(); });
}

void ScriptThreadHandle::Body() {
    {
        VKS_StopScope scope(&stop_);
        GcPauseScope gcPause;
        try {
            Ref<ScriptThread> owner = std::move(owner_);   // the run keeps it; nothing else
            if (owner) owner->run();
        } catch (...) {
            // A thread body never lets an error out.
            try {
                Logger::LogError(String("crack in thread.") + CaptureCurrentException()->ToString());
            } catch (...) {
            }
        }
    }
    {
        std::lock_guard<std::mutex> g(doneMu_);
        finished_.store(true);
    }
    doneCv_.notify_all();
}

bool ScriptThreadHandle::Join(int32_t ms) {
    if (!started_.load()) return true;
    std::unique_lock<std::mutex> lock(doneMu_);
    if (ms < 0) {
        doneCv_.wait(lock, [&] { return finished_.load(); });
        return true;
    }
    return doneCv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return finished_.load(); });
}

// ---- ScriptThread ----

ScriptThread::ScriptThread()
    : iListValues(MakeList(CoreTypes().Int32)),
      strListValues(MakeList(CoreTypes().String)),
      iMapValues(MakeDictionary(CoreTypes().Int32, CoreTypes().Int32)),
      strMapValues(MakeDictionary(CoreTypes().String, CoreTypes().String)) {}

ScriptThread::~ScriptThread() = default;

const char* ScriptThread::CallbackName(int index, bool error) {
    if (index < 0 || index >= kCallbacks) return "";
    return kNames[index][error ? 1 : 0];
}

std::atomic<std::shared_ptr<const Value>>& ScriptThread::Slot(int index, bool error) {
    return slots_[index][error ? 1 : 0];
}

namespace {
int FindCallback(const String& name, bool& error) {
    for (int i = 0; i < ScriptThread::kCallbacks; ++i)
        for (int e = 0; e < 2; ++e)
            if (name == String(kNames[i][e])) {
                error = e == 1;
                return i;
            }
    return -1;
}

// Replaces a handler list with compare-and-swap, so that changes from two threads keep both.
template <class F>
void Swap(std::atomic<std::shared_ptr<const Value>>& slot, F change) {
    std::shared_ptr<const Value> cur = slot.load();
    for (;;) {
        auto next = std::make_shared<const Value>(change(cur ? *cur : Value()));
        if (slot.compare_exchange_weak(cur, next)) return;
    }
}
}  // namespace

bool ScriptThread::Subscribe(const String& callback, const Value& handler) {
    bool error = false;
    int i = FindCallback(callback, error);
    if (i < 0) return false;
    Swap(Slot(i, error), [&](const Value& cur) { return Delegate::Combine(cur, handler); });
    return true;
}

bool ScriptThread::Unsubscribe(const String& callback, const Value& handler) {
    bool error = false;
    int i = FindCallback(callback, error);
    if (i < 0) return false;
    Swap(Slot(i, error), [&](const Value& cur) { return Delegate::Remove(cur, handler); });
    return true;
}

Ref<ScriptThreadHandle> ScriptThread::NewThread(ScriptThread* myThread) {
    if (!myThread) throw ArgumentNullException(String("myThread"));
    Ref<ScriptThreadHandle> h(new ScriptThreadHandle(myThread));
    myThread->thread = WeakRef<ScriptThreadHandle>(h.Get());
    {
        std::lock_guard<std::mutex> g(threadGuard);
        runningThreads.push_back(h);
    }
    myThread->iCount = 1;
    return h;
}

void ScriptThread::Clear() {
    std::lock_guard<std::mutex> g(threadGuard);
    for (auto& h : runningThreads)
        if (h->IsAlive()) h->RequestStop();
    runningThreads.clear();
}

bool ScriptThread::JoinAll(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<Ref<ScriptThreadHandle>> all;
    {
        std::lock_guard<std::mutex> g(osGuard);
        for (auto& t : osThreads) all.push_back(t.handle);
    }
    for (auto& h : all) h->RequestStop();
    bool ended = true;
    for (auto& h : all) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!h->Join(static_cast<int32_t>(std::max<int64_t>(0, left.count())))) ended = false;
    }
    ReapEnded();
    return ended;
}

bool StopScriptThreads(std::chrono::milliseconds grace, std::chrono::milliseconds joinBound) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + grace;
    while (steady_clock::now() < deadline && (ScriptThread::RunningCount() > 0 || BgTheadManager::Pending() > 0))
        std::this_thread::sleep_for(milliseconds(5));
    BgTheadManager::Stop();
    ScriptThread::Clear();
    const bool ended = ScriptThread::JoinAll(joinBound);
    if (!ended) Logger::LogWarning("StopScriptThreads: a script thread did not end in time");
    return ended;
}

int ScriptThread::RunningCount() {
    std::lock_guard<std::mutex> g(osGuard);
    int n = 0;
    for (auto& t : osThreads)
        if (!t.handle->finished()) ++n;
    return n;
}

void ScriptThread::SetPauseUnits(std::chrono::milliseconds retry, std::chrono::milliseconds sleep) {
    retryUnitMs.store(retry.count());
    sleepUnitMs.store(sleep.count());
}

bool ScriptThread::isDone() const {
    std::lock_guard<std::mutex> g(guard);
    return mIsDone;
}

Value ScriptThread::Argument(int index) const {
    switch (index) {
        case 1: return Value(iValue);
        case 2: return Value(fValue);
        case 3: return Value(bValue);
        case 4: return Value(strValue);
        case 5: return Value(iListValues);
        case 6: return Value(strListValues);
        case 7: return Value(iMapValues);
        case 8: return Value(strMapValues);
        case 9: return doValue;
        default: return Value();
    }
}

namespace {
// The record's integer "sleep" (its GetInt with default 0); a missing record fails.
int32_t RecordSleep(const Value& record) {
    Object* o = record.AsObject();
    if (!o) throw NullReferenceException();
    const HostType* t = o->GetType();
    const MethodInfo* get = t ? t->GetMethod(String("GetInt"), {CoreTypes().String, CoreTypes().Int32}) : nullptr;
    if (!get) throw NullReferenceException();
    Value v = get->Invoke(record, {Value(String("sleep")), Value(int32_t(0))});
    return v.IsInteger() ? static_cast<int32_t>(v.AsInt64()) : 0;
}
}  // namespace

void ScriptThread::run() {
    auto finish = [&](bool maxRetry) {
        {
            std::lock_guard<std::mutex> g(guard);
            mIsDone = true;
        }
        if (auto h = thread.Lock()) Unregister(h.Get());
        if (maxRetry) Logger::LogError("crack in thread.and reach max retry");
    };
    for (int i = 0; i < iCount; ++i) {
        int chosen = -1;
        for (int k = 0; k < kCallbacks && chosen < 0; ++k) {
            auto h = Slot(k, false).load();
            if (h && !h->IsNull()) chosen = k;
        }
        Value arg = Argument(chosen);
        try {
            if (chosen >= 0) {
                if (chosen == 9) {
                    int32_t s = RecordSleep(doValue);
                    if (s > 0) VKS_Sleep(std::chrono::milliseconds(int64_t(s) * sleepUnitMs.load()));
                }
                VKS_CheckStop();
                auto h = Slot(chosen, false).load();
                auto* d = h ? h->As<Delegate>() : nullptr;
                if (d) {
                    if (chosen == 0) d->Invoke(std::span<const Value>());
                    else d->Invoke({arg});
                }
            }
            finish(false);
            return;
        } catch (...) {
            if (StopRequested()) {   // stopped: done, without retry or error callback
                finish(false);
                return;
            }
            Logger::LogError(String("crack in thread.check") + CaptureCurrentException()->ToString());
        }
        // The error callback; its own failure is logged and ends the run.
        try {
            int err = -1;
            for (int k = 0; k < kCallbacks && err < 0; ++k) {
                auto h = Slot(k, true).load();
                if (h && !h->IsNull()) err = k;
            }
            if (err >= 0) {
                Value earg = Argument(err);
                if (err == 9) {
                    int32_t s = RecordSleep(doValue);
                    if (s > 0) VKS_Sleep(std::chrono::milliseconds(int64_t(s) * sleepUnitMs.load()));
                }
                auto h = Slot(err, true).load();
                if (auto* d = h ? h->As<Delegate>() : nullptr) {
                    if (err == 0) d->Invoke(std::span<const Value>());
                    else d->Invoke({earg});
                }
            }
            if (i > 0) VKS_Sleep(std::chrono::milliseconds(int64_t(i) * retryUnitMs.load()));
        } catch (...) {
            if (!StopRequested())
                Logger::LogError(String("crack in thread.error callback failed:") + CaptureCurrentException()->ToString());
            finish(false);
            return;
        }
    }
    finish(true);
}

void ScriptThread::Traverse(RefVisitor& v) const {
    v.Visit(doValue);
    v.Visit(iListValues.Get());
    v.Visit(strListValues.Get());
    v.Visit(iMapValues.Get());
    v.Visit(strMapValues.Get());
}

void ScriptThread::ClearRefs() {
    doValue = Value();
    iListValues = {};
    strListValues = {};
    iMapValues = {};
    strMapValues = {};
}

// ---- MyThreadParam ----

MyThreadParam::MyThreadParam() {
    // A new record with its four stores, once the record type is bound.
    if (const HostType* t = HostType::Find(String("DynObject"))) {
        try {
            mDoValue = t->CreateInstance({});
        } catch (const Exception&) {
        }
    }
}

#define GS_LOCKED(Type, Get, Set, Field)                  \
    Type MyThreadParam::Get() const {                     \
        std::lock_guard<std::mutex> g(guard);             \
        return Field;                                     \
    }                                                     \
    void MyThreadParam::Set(Type v) {                     \
        std::lock_guard<std::mutex> g(guard);             \
        Field = v;                                        \
    }
GS_LOCKED(bool, running, set_running, mRunning)
GS_LOCKED(int32_t, iValue, set_iValue, mIntValue)
GS_LOCKED(bool, bValue, set_bValue, mBooleanValue)
GS_LOCKED(float, fValue, set_fValue, mFloatValue)
#undef GS_LOCKED

String MyThreadParam::strValue() const {
    std::lock_guard<std::mutex> g(guard);
    return mStringValue;
}
void MyThreadParam::set_strValue(const String& v) {
    std::lock_guard<std::mutex> g(guard);
    mStringValue = v;
}
Value MyThreadParam::doValue() const {
    std::lock_guard<std::mutex> g(guard);
    return mDoValue;
}
void MyThreadParam::set_doValue(const Value& v) {
    std::lock_guard<std::mutex> g(guard);
    mDoValue = v;
}
void MyThreadParam::Traverse(RefVisitor& v) const {
    std::lock_guard<std::mutex> g(guard);
    v.Visit(mDoValue);
}
void MyThreadParam::ClearRefs() {
    std::lock_guard<std::mutex> g(guard);
    mDoValue = Value();
}

void BindScriptThreadHandle() {
    bind<ScriptThreadHandle>("ScriptThread+Handle")
        .method("Start", [](ScriptThreadHandle& h) { h.Start(); })
        .method("Join", [](ScriptThreadHandle& h) { h.Join(-1); })
        .method("Join", [](ScriptThreadHandle& h, int32_t ms) { return h.Join(ms); })
        .property("IsAlive", [](ScriptThreadHandle& h) { return h.IsAlive(); });
}

}  // namespace gs
