#pragma once
// The script worker: scripts queue calls of a behaviour's script function (AddOperation);
// one worker thread, started by the first call, makes them in passes of 16 ms. The worker
// carries a stop flag like the script threads; Stop ends it (quit, the runner's end).
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"
#include "platform/reflect/Value.h"

namespace gs {

class DynScirptBehaviour;
class ScriptInstanceHelper;
class VKS_Content;
class ListObject;

// One queued call. Holds its behaviour, the behaviour's helper and context alive until the
// call returns.
class AsyncTheadOperation final : public Object {
public:
    AsyncTheadOperation();
    GS_HOST_OBJECT(AsyncTheadOperation)
    Ref<DynScirptBehaviour> dsb;
    String strFuncName;
    Ref<ListObject> param;   // list of objects, 0 ... 9 entries
    Ref<ScriptInstanceHelper> helper;
    // CallFunction of dsb with the entries of param; more than 9 are logged and skipped.
    void run();
    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;
};

class BgTheadManager final : public Object {
public:
    GS_HOST_OBJECT(BgTheadManager)
    static std::atomic<bool> running;

    // Queues dsb.strFuncName(args...) (0 ... 9 arguments); the first call starts the worker.
    // A null behaviour is logged and skipped; after the worker ended the call is refused
    // with an error line.
    static void AddOperation(DynScirptBehaviour* dsb, const String& strFuncName, std::span<const Value> args = {});
    static void AddOperation(DynScirptBehaviour* dsb, const String& strFuncName, std::initializer_list<Value> args) {
        AddOperation(dsb, strFuncName, std::span<const Value>(args.begin(), args.size()));
    }

    // The pause between passes (tests shorten it).
    static void SetPassSleep(std::chrono::milliseconds d);
    // True from the first AddOperation until the worker ended.
    static bool Started();
    // Operations queued and not yet finished.
    static int Pending();
    // Waits until the queue is empty and no operation runs, at most `timeout`; true when idle.
    static bool WaitIdle(std::chrono::milliseconds timeout);
    // Raises the stop flag (the operation in progress ends with ThreadAbortException) and
    // joins the worker; the process can start a new one afterwards (tests, the runner).
    static void Stop();

    void run();
};

}  // namespace gs
