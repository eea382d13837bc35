/*
 * Runs queued script calls one after another on a single worker thread. AddOperation puts a call
 * in a shared queue and starts the worker on first use; run takes the whole queue at once, makes
 * the calls without holding the lock, sleeps and looks again. mLock guards the queue, the instance
 * and the counters that Pending and WaitIdle read. Once the worker has ended, new calls are
 * refused until Stop has joined it and reset the state.
 */
#include "core/BgTheadManager.h"

#include <condition_variable>

#include "core/DynScirptBehaviour.h"
#include "core/Logger.h"
#include "core/ScriptInstanceHelper.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Gc.h"
#include "script/VKS_Content.h"
#include "script/VKS_Stop.h"

namespace gs {

std::atomic<bool> BgTheadManager::running{true};

namespace {

VKS_StopFlag stopFlag;
std::mutex mLock;   // guards the fields below
std::vector<Ref<AsyncTheadOperation>> mAllOperation;
Ref<BgTheadManager> mInstance;
// Joined at the process's end when nobody stopped it.
struct Worker {
    std::thread t;
    ~Worker();
} worker;
bool ended = false;      // the worker's run finished; later operations are refused
int inPass = 0;          // operations taken and not finished
std::condition_variable idleCv;
std::atomic<int64_t> passSleepMs{16};

}  // namespace

// Destroying a std::thread that is still joinable terminates the process, so the stop is requested
// and waited for.
Worker::~Worker() {
    if (!t.joinable()) return;
    stopFlag.Request();
    t.join();
}

AsyncTheadOperation::AsyncTheadOperation() : param(MakeList(CoreTypes().Object)) {}

void AsyncTheadOperation::run() {
    // The conditional yields a copy, so the span handed to the script stays valid even when the
    // call changes param. Nine entries go through; ten are logged and the call is not made.
    const auto& items = param ? param->Items() : std::vector<Value>();
    if (items.size() > 9) {
        Logger::LogError("too much params,should in 0~9");
        return;
    }
    if (!dsb) return;
    // The behaviour's helper as queued: it stays the one called even when the object died.
    if (helper) helper->CallFunction(strFuncName, std::span<const Value>(items.data(), items.size()));
    else dsb->CallFunction(strFuncName, std::span<const Value>(items.data(), items.size()));
}

void AsyncTheadOperation::Traverse(RefVisitor& v) const {
    v.Visit(dsb.Get());
    v.Visit(param.Get());
    v.Visit(helper.Get());
}

void AsyncTheadOperation::ClearRefs() {
    dsb = {};
    param = {};
    helper = {};
}

void BgTheadManager::AddOperation(DynScirptBehaviour* dsb, const String& strFuncName, std::span<const Value> args) {
    if (!dsb) {
        Logger::LogError(String("AddOperation: no behaviour for ") + strFuncName);
        return;
    }
    Ref<AsyncTheadOperation> op(new AsyncTheadOperation());
    op->dsb = Ref<DynScirptBehaviour>(dsb);
    op->helper = dsb->instanceHelper;
    op->strFuncName = strFuncName;
    for (const Value& v : args) op->param->Add(v);
    std::lock_guard<std::mutex> g(mLock);
    if (ended) {
        Logger::LogError(String("AddOperation after the worker ended: ") + strFuncName);
        return;
    }
    if (!mInstance) {
        mInstance = Ref<BgTheadManager>(new BgTheadManager());
        stopFlag.Reset();
        // The thread holds its own reference, so the manager outlives mInstance while run is
        // active.
        Ref<BgTheadManager> self = mInstance;
        worker.t = std::thread([self] { self->run(); });
    }
    mAllOperation.push_back(std::move(op));
}

void BgTheadManager::SetPassSleep(std::chrono::milliseconds d) { passSleepMs.store(d.count()); }

bool BgTheadManager::Started() {
    std::lock_guard<std::mutex> g(mLock);
    return mInstance && !ended;
}

int BgTheadManager::Pending() {
    std::lock_guard<std::mutex> g(mLock);
    return static_cast<int>(mAllOperation.size()) + inPass;
}

bool BgTheadManager::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> g(mLock);
    // An ended worker also answers true, since no later pass would wake the waiter.
    return idleCv.wait_for(g, timeout, [] { return ended || (mAllOperation.empty() && inPass == 0); });
}

void BgTheadManager::Stop() {
    std::thread t;
    {
        std::lock_guard<std::mutex> g(mLock);
        if (!mInstance) return;
        // The thread is moved out under the lock but joined without it: the worker takes mLock
        // before it ends, so joining while holding it would deadlock.
        t = std::move(worker.t);
    }
    stopFlag.Request();
    if (t.joinable()) t.join();
    std::lock_guard<std::mutex> g(mLock);
    mInstance = {};
    mAllOperation.clear();
    ended = false;
    inPass = 0;
    running.store(true);
    stopFlag.Reset();
    idleCv.notify_all();
}

void BgTheadManager::run() {
    VKS_StopScope scope(&stopFlag);
    try {
        Logger::LogInfo("BgTheadManager start");
        std::vector<Ref<AsyncTheadOperation>> spare;
        for (;;) {
            std::vector<Ref<AsyncTheadOperation>> taken;
            {
                std::lock_guard<std::mutex> g(mLock);
                taken.swap(mAllOperation);
                mAllOperation.swap(spare);
                // Set under the same lock as the swap, so Pending does not dip: with 3 calls
                // queued it reads 3 before and after, then 2, 1 and 0 as they finish.
                inPass = static_cast<int>(taken.size());
            }
            for (auto& op : taken) {
                if (stopFlag.Requested()) break;
                try {
                    GcPauseScope gcPause;
                    ScriptInstanceHelper::ClearLastFailureStack();
                    op->run();
                } catch (...) {
                    // After a stop request the exception is taken for the abort itself and is not
                    // logged.
                    if (stopFlag.Requested()) break;
                    // One operation's error never ends the pass. The helper has cut its
                    // context back by now: the stack is the one it kept at the failure.
                    Logger::LogError(String("BgTheadManager:") + op->strFuncName + String(" ") +
                                     CaptureCurrentException()->ToString() + ScriptInstanceHelper::LastFailureStack());
                }
                {
                    std::lock_guard<std::mutex> g(mLock);
                    --inPass;
                }
                idleCv.notify_all();
            }
            taken.clear();
            {
                std::lock_guard<std::mutex> g(mLock);
                // Calls skipped by a break are still counted, so the count is cleared for them.
                inPass = 0;
            }
            idleCv.notify_all();
            // The emptied vector becomes the next queue, which reuses its capacity instead of
            // allocating anew.
            spare.swap(taken);
            if (stopFlag.WaitFor(std::chrono::milliseconds(passSleepMs.load()))) break;
            if (!running.load()) break;
        }
        Logger::LogInfo("BgTheadManager end");
    } catch (...) {
        // Logging can throw too, and an exception leaving a thread's function terminates the
        // process.
        try {
            Logger::LogError(String("BgTheadManager:") + CaptureCurrentException()->ToString());
        } catch (...) {
        }
    }
    std::lock_guard<std::mutex> g(mLock);
    ended = true;
    idleCv.notify_all();
}

}  // namespace gs
