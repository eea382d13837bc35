// The frame driver: clocks, life events, step routines, deferred destruction, scene loads.
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "platform/engine/Web.h"

namespace gs::engine {

namespace {
// The engine that Get, Current and the routine clocks below read. The first engine constructed
// claims it, and only that engine's destructor clears it.
std::atomic<Engine*> gCurrent{nullptr};

void LogError(const std::string& text) { log::Error(String::FromUtf8(text)); }

// Rethrowing is the only portable way to reach the object inside an exception_ptr. gs::Exception
// is tried first so that its own ToString text is used, and the last branch covers thrown values
// of other types.
std::string WhatOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const gs::Exception& ex) {
        return ex.ToString().ToUtf8();
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

// Runs one life event so that a throwing component costs a log line and not the rest of the frame.
// The messages read c after f has thrown, so the caller must keep the component alive across the
// call. Exceptions of other types still pass through.
template <class F>
void Guarded(const char* what, Component* c, F&& f) {
    try {
        f();
    } catch (const gs::Exception& ex) {
        LogError(std::string(what) + " of " + U8(c->objectName()) + " (" + U8(c->TypeName()) + "): " +
                 ex.ToString().ToUtf8());
    } catch (const std::exception& ex) {
        LogError(std::string(what) + " of " + U8(c->objectName()) + " (" + U8(c->TypeName()) + "): " + ex.what());
    }
}
}  // namespace

// ---------------------------------------------------------------- routine tasks

struct RoutineTask {
    Component* owner = nullptr;   // null once the routine ended or was stopped
    String name;
    RoutineId id;
    // The outermost coroutine frame. The task owns it and every nested frame reachable through
    // promise().child.
    detail::RoutineHandle root;
    // True while ResumeTask is on the stack for this task. RunRoutines then won't re-enter it, and
    // Compact won't destroy frames that are still executing.
    bool running = false;
    // Only a mark: the frames stay allocated until Compact removes the task, so a routine can be
    // stopped while lists are being walked.
    bool dead = false;

    ~RoutineTask() {
        // Innermost first: a frame's locals may refer to its parent's.
        std::vector<detail::RoutineHandle> chain;
        // The whole chain is read before anything is destroyed, because each child link lives in
        // the promise of a frame.
        for (auto h = root; h; h = h.promise().child) chain.push_back(h);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
    }
    // The frame that is really suspended, and the one whose promise holds the current wait. If A
    // awaits B and B awaits C, this is C. Needs a non-null root.
    detail::RoutineHandle leaf() const {
        auto h = root;
        while (h.promise().child) h = h.promise().child;
        return h;
    }
};

namespace detail {
// These three give the routine code its clocks without throwing: with no current engine they read
// 0, where Engine::Get would throw.
int64_t CurrentFrame() noexcept {
    Engine* e = gCurrent.load(std::memory_order_acquire);
    return e ? e->frameCount() : 0;
}
double CurrentGameTime() noexcept {
    Engine* e = gCurrent.load(std::memory_order_acquire);
    return e ? e->time() : 0;
}
double CurrentRealTime() noexcept {
    Engine* e = gCurrent.load(std::memory_order_acquire);
    return e ? e->realtimeSinceStartup() : 0;
}

// A null or finished operation doesn't suspend the routine at all; it runs on in the same call.
bool AsyncAwaiter::await_ready() const noexcept { return !op || op->isDone(); }
void AsyncAwaiter::await_suspend(RoutineHandle h) noexcept {
    Wait& w = h.promise().wait;
    // Resets every field first, so no deadline or condition of an earlier wait survives into this
    // one.
    w = Wait{};
    w.kind = WaitKind::Async;
    w.op = op;
    w.frame = CurrentFrame();
}
}  // namespace detail

// ---------------------------------------------------------------- AsyncOperation

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    // On a finished operation the callback runs right here, before the return, and what it throws
    // reaches the caller; Complete logs instead.
    if (isDone()) {
        if (callback) callback(*this);
        return;
    }
    // There is one slot, so a second callback set before completion replaces the first.
    completed_ = std::move(callback);
}

void AsyncOperation::Complete() {
    // The exchange lets exactly one call through, so the callback can't run twice even if Complete
    // is called again, from within the callback for instance.
    if (done_.exchange(true, std::memory_order_acq_rel)) return;
    progress_.store(1.0f, std::memory_order_relaxed);
    if (auto cb = std::move(completed_)) {
        // A moved-from std::function is left in an unspecified state, so the member is emptied
        // explicitly.
        completed_ = nullptr;
        try {
            cb(*this);
        } catch (const std::exception& ex) {
            LogError(std::string("async operation callback: ") + ex.what());
        }
    }
}

// ---------------------------------------------------------------- Engine

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    RegisterBuiltinComponents();
    // A steady clock doesn't jump when the system time is changed, so frame deltas stay sane.
    auto steady = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    realClock_ = steady;
    // There is an active scene from the beginning, so objects placed before the first LoadScene
    // have somewhere to go.
    scenes_.push_back(std::make_unique<Scene>());
    scenes_.back()->name_ = String("Untitled");
    activeScene_ = scenes_.back().get();
    Engine* expected = nullptr;
    if (!gCurrent.compare_exchange_strong(expected, this))
        LogError("a second engine was created while another runs; the first stays current");
}

Engine::~Engine() {
    // Objects go first, while this engine is still current and its services exist, since OnDestroy
    // handlers may call Engine::Get or write preferences.
    ShutdownObjects();
    if (prefs_) prefs_->Close();
    web_.reset();   // joins the request worker
    Engine* self = this;
    // Clears the pointer only if it still names this engine; destroying a second engine leaves the
    // first one current.
    gCurrent.compare_exchange_strong(self, nullptr);
}

Engine* Engine::Current() noexcept { return gCurrent.load(std::memory_order_acquire); }

Engine& Engine::Get() {
    Engine* e = Current();
    if (!e) throw gs::InvalidOperationException(String("no engine is running"));
    return *e;
}

void Engine::SetRealClock(std::function<double()> secondsNow) {
    realClock_ = std::move(secondsNow);
    // A negative value means no reading yet. Without this reset the next delta would be the
    // difference between two unrelated clocks.
    lastRealNow_ = -1;
}

void Engine::RunFrame() {
    double now = realClock_ ? realClock_() : 0;
    // The first frame has no earlier reading and gets 0, and a clock that steps back also gives 0.
    // Readings 10.0, 10.016 and 10.010 produce deltas 0, 0.016 and 0.
    double dt = lastRealNow_ < 0 ? 0 : std::max(0.0, now - lastRealNow_);
    lastRealNow_ = now;
    Tick(dt);
}

void Engine::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) Tick(dt);
}

// Tests the condition before each frame and once more after the last, so success in the final
// frame is reported. With maxFrames 0 it only tests.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Tick(dt);
    }
    return done();
}

// The poller is called once per Tick until it returns true. One added by another poller waits for
// the next Tick.
void Engine::AddPoller(std::function<bool()> poll) { pollers_.push_back(std::move(poll)); }

void Engine::Tick(double realDt) {
    // A nested Tick would advance the clocks twice and move lists the outer frame is still walking
    // by index.
    if (inFrame_) {
        LogError("Tick called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    // Keeps the clocks from running backwards for callers that pass their own delta.
    if (realDt < 0) realDt = 0;
    ++frameCount_;
    unscaledDeltaTime_ = realDt;
    // Only deltaTime_ and time_ follow the scale. With realDt 0.02 and timeScale_ 0.5, time_
    // advances by 0.01 while unscaledTime_ and realtime_ advance by 0.02.
    deltaTime_ = realDt * timeScale_;
    unscaledTime_ += realDt;
    realtime_ += realDt;
    time_ += deltaTime_;

    // Engine-completed operations (bundle loads, web answers' main-thread halves).
    if (!pollers_.empty()) {
        std::vector<std::function<bool()>> polls;
        polls.swap(pollers_);
        for (auto& p : polls) {
            // Stays true if the poller throws, so a failing poller is logged once and dropped
            // instead of failing again every frame.
            bool done = true;
            try {
                done = p();
            } catch (const std::exception& ex) {
                LogError(std::string("async operation: ") + ex.what());
            }
            if (!done) pollers_.push_back(std::move(p));
        }
    }
    if (platform_) platform_->BeginFrame();

    // 1. Start, for components made before this frame.
    if (!pendingStart_.empty()) {
        std::vector<gs::Ref<Component>> starts;
        // Swapped out, so components queued by a Start handler get their own Start in the next
        // frame.
        starts.swap(pendingStart_);
        for (auto& c : starts) {
            // Cleared before the checks: a component that is inactive now loses its place but can
            // be queued again by QueueStart.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a Start that throws is not repeated and the component still
            // gets its updates.
            c->started_ = true;
            Guarded("Start", c.Get(), [&] { c->Start(); });
        }
    }
    // 2. Update.
    MergeUpdateReturns();
    inUpdatePass_ = true;
    updateCursor_ = 0;
    // The count is fixed at the start, so components registered during the pass wait for a later
    // frame. Ones that leave only turn their slot into null, so the indexes stay valid.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c) continue;
        // lateJoins_ is sorted with the lowest order at the back. Those that belong before c run
        // first, so a component that left and came back keeps its usual turn.
        if (!lateJoins_.empty() && lateJoins_.back()->updateOrder_ < c->updateOrder_) {
            RunLateJoins(c->updateOrder_);
            // The slot is read again because one of those updates may have removed c, which would
            // leave the local pointer stale.
            if (!(c = behaviours_[i])) continue;
        }
        UpdateOne(c);
    }
    // Runs the joiners whose place is after the last listed component.
    RunLateJoins(UINT64_MAX);
    inUpdatePass_ = false;
    // 3. Step routines.
    RunRoutines(false);
    if (platform_) platform_->AfterRoutines();
    // 4. LateUpdate.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || !c->callsLateUpdate_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        // Holds the component through its own LateUpdate, which may destroy it.
        gs::Ref<Component> guard(c);
        Guarded("LateUpdate", c, [&] { c->LateUpdate(); });
    }
    // 5. End of frame.
    RunRoutines(true);
    // 6. Destructions.
    RunDestructions();
    // Cleared before scene loads, so a LoadScene or UnloadScene made from a handler during them
    // runs at once instead of waiting a frame.
    inFrame_ = false;
    // 7. Scene changes.
    RunSceneLoads();
    // Lists are squeezed here, once no pass of this frame holds an index into them.
    Compact();
    if (platform_) platform_->EndFrame();
}

// ---- routines

RoutineId Engine::StartRoutineOn(Component* owner, const String& name, Routine routine) {
    auto task = std::make_unique<RoutineTask>();
    task->owner = owner;
    task->name = name;
    task->id = RoutineId{nextRoutineId_++};
    // The coroutine frame now belongs to the task, whose destructor destroys it.
    task->root = routine.release();
    ++owner->routineCount_;
    // A raw pointer stays good when the routine body starts more routines and the vector grows,
    // since the tasks are held by unique_ptr.
    RoutineTask* t = task.get();
    routines_.push_back(std::move(task));
    // Runs the body up to its first wait before returning, so the returned id may belong to a
    // routine that has already ended.
    ResumeTask(*t);
    return t->id;
}

// Resumes the innermost frame and then climbs: each time a nested routine finishes, its frame is
// destroyed and its parent resumed in the same call, until something waits or the root ends.
void Engine::ResumeTask(RoutineTask& t) {
    t.running = true;
    // Keeps the owner alive while its routine code runs; the body may destroy it.
    gs::Ref<Component> guard(t.owner);
    // Counts the task out of its owner once. If StopRoutinesOf already did so during the body,
    // dead is set and this does nothing.
    auto finish = [&] {
        if (!t.dead) {
            t.dead = true;
            if (t.owner) --t.owner->routineCount_;
            t.owner = nullptr;
        }
    };
    auto leaf = t.leaf();
    // The old wait is spent. The next await in the body writes a new one, which RunRoutines will
    // read.
    leaf.promise().wait = detail::Wait{};
    leaf.resume();
    // The body may have stopped itself, directly or by destroying its owner. Then nothing more is
    // resumed and the frames wait for Compact.
    while (!t.dead) {
        leaf = t.leaf();
        if (!leaf.done()) break;   // waiting
        // An error in a nested routine ends the whole task. The parents aren't resumed, so they
        // get no chance to catch it.
        if (leaf.promise().error) {
            std::string who = t.owner ? U8(t.owner->objectName()) : std::string("?");
            LogError("routine '" + U8(t.name) + "' on " + who + ": " + WhatOf(leaf.promise().error));
            finish();
            break;
        }
        if (leaf == t.root) {
            finish();
            break;
        }
        // The parent is read while the leaf's promise still exists, and its child link is cleared
        // before the destroy, or leaf() and the task's destructor would follow a dead handle.
        auto parent = leaf.promise().parent;
        parent.promise().child = {};
        leaf.destroy();
        parent.promise().wait = detail::Wait{};
        parent.resume();
    }
    t.running = false;
}

// Called twice per frame: the first pass serves all waits but end-of-frame ones, the second only
// those. Tasks added during a pass lie beyond n; StartRoutineOn has already run them to their
// first wait.
void Engine::RunRoutines(bool endOfFrame) {
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        RoutineTask* t = routines_[i].get();
        if (t->dead || t->running) continue;
        // A disabled or inactive owner ends the routine for good. It isn't paused, and enabling
        // the owner again doesn't bring it back.
        if (!t->owner || !t->owner->isActiveAndEnabled()) {
            if (t->owner) --t->owner->routineCount_;
            t->owner = nullptr;
            t->dead = true;
            continue;
        }
        detail::Wait& w = t->leaf().promise().wait;
        bool ready = false;
        if (endOfFrame) {
            // No frame check here: a routine that began this wait earlier in the frame resumes in
            // the same frame.
            ready = w.kind == detail::WaitKind::EndOfFrame;
        } else {
            // Keeps a wait from ending in the frame it began. A zero-length delay begun in frame
            // 10 resumes in frame 11 at the earliest.
            bool later = frameCount_ > w.frame;
            switch (w.kind) {
                case detail::WaitKind::NextFrame: ready = later; break;
                // Measured on the scaled clock, so with a time scale of 0 it stands still, while
                // RealTime below goes on.
                case detail::WaitKind::GameTime: ready = later && time_ >= w.until; break;
                case detail::WaitKind::RealTime: ready = later && realtime_ >= w.until; break;
                // Not tied to a later frame: a wait begun in Update can end in this frame's pass
                // if the operation is done.
                case detail::WaitKind::Async: ready = !w.op || w.op->isDone(); break;
                case detail::WaitKind::Until:
                case detail::WaitKind::While: {
                    if (!later) break;
                    try {
                        bool c = w.cond ? w.cond() : true;
                        // When the condition returns true, Until resumes and While keeps waiting.
                        ready = w.kind == detail::WaitKind::Until ? c : !c;
                    } catch (const std::exception& ex) {
                        LogError("routine '" + U8(t->name) + "' on " + U8(t->owner->objectName()) +
                                 ": wait condition failed: " + ex.what());
                        // A throwing condition ends the routine as a throwing body would; left in
                        // place, it could throw again every frame.
                        --t->owner->routineCount_;
                        t->owner = nullptr;
                        t->dead = true;
                    }
                    break;
                }
                default: break;
            }
        }
        // The condition is user code and may have stopped this very routine.
        if (ready && !t->dead) ResumeTask(*t);
    }
}

// A null name and an empty id each match everything, so passing both ends all routines of the
// owner. Tasks are only marked: a body that stops itself runs on to its next suspension.
void Engine::StopRoutinesOf(Component* owner, const String* name, RoutineId id) {
    if (!owner || owner->routineCount_ <= 0) return;
    for (auto& t : routines_) {
        if (t->dead || t->owner != owner) continue;
        if (name && !(t->name == *name)) continue;
        if (id && !(t->id == id)) continue;
        t->dead = true;
        t->owner = nullptr;
        --owner->routineCount_;
    }
}

// Running here means neither ended nor stopped; a routine that is waiting counts too.
bool Engine::IsRoutineRunning(const Component* owner, RoutineId id) const {
    for (const auto& t : routines_)
        if (!t->dead && t->owner == owner && t->id == id) return true;
    return false;
}

// ---- components

void Engine::RegisterComponent(Component* c) {
    if (!c->isBehaviour_ || c->registered_) return;
    if (!c->callsUpdate_ && !c->callsLateUpdate_) return;
    c->registered_ = true;
    // Zero means never registered. The number given here is kept for life, so a component that
    // unregisters and returns goes back to its old place in the update order.
    if (c->updateOrder_ == 0) {
        c->updateOrder_ = ++nextUpdateOrder_;
        // A component with only an Update it doesn't want now gets its number but no slot;
        // ApplyUpdateWant lists it when it asks.
        if (c->callsLateUpdate_ || c->updateWanted()) {
            // The newest order: its place is the end.
            c->updateSlot_ = static_cast<int32_t>(behaviours_.size());
            behaviours_.push_back(c);
        }
        return;
    }
    ApplyUpdateWant(c);
    // ApplyUpdateWant ignores components with a LateUpdate, so on re-registration they are queued
    // for the merge here.
    if (c->callsLateUpdate_ && c->updateSlot_ < 0 && !c->updatePending_) {
        c->updatePending_ = true;
        updateReturns_.push_back(c);
    }
}

void Engine::UnregisterComponent(Component* c) {
    if (c->updateSlot_ >= 0) DropUpdateSlot(c);
    // The waiting lists hold raw pointers, so a component has to be out of them before it can be
    // freed.
    ForgetUpdateReturn(c);
    c->registered_ = false;
}

void Engine::DropUpdateSlot(Component* c) {
    const auto slot = static_cast<size_t>(c->updateSlot_);
    if (slot < behaviours_.size() && behaviours_[slot] == c) {
        // The slot is nulled and not erased, because the passes in Tick walk this list by index.
        // holes_ tells Compact there is something to squeeze.
        behaviours_[slot] = nullptr;
        ++holes_;
    }
    c->updateSlot_ = -1;
}

void Engine::ForgetUpdateReturn(Component* c) {
    if (!c->updatePending_) return;
    c->updatePending_ = false;
    std::erase(updateReturns_, c);
    std::erase(lateJoins_, c);
}

void Engine::UpdateWantChanged(Component* c) {
    // The update lists belong to the frame thread. Other threads only leave a reference under the
    // lock, and MergeUpdateReturns applies it at the next Update pass.
    if (std::this_thread::get_id() != frameThread_) {
        std::lock_guard<std::mutex> g(foreignMu_);
        foreignWants_.emplace_back(c);
        hasForeignWants_.store(true, std::memory_order_release);
        return;
    }
    ApplyUpdateWant(c);
}

void Engine::ApplyUpdateWant(Component* c) {
    // A component with a LateUpdate stays listed; the Update pass reads its wish.
    if (!c->registered_ || !c->callsUpdate_ || c->callsLateUpdate_) return;
    if (!c->updateWanted()) {
        if (c->updateSlot_ >= 0) DropUpdateSlot(c);
        ForgetUpdateReturn(c);
        return;
    }
    // Already listed or already queued. A second entry would give the component two updates in a
    // frame.
    if (c->updateSlot_ >= 0 || c->updatePending_) return;
    c->updatePending_ = true;
    updateReturns_.push_back(c);
    // Back during the pass ahead of the cursor: its turn this frame is still to come, as if
    // it had never left.
    if (inUpdatePass_ && c->updateOrder_ > updateCursor_) {
        // Inserts so that orders stay descending and the next to run is at the back: 7 added to 9,
        // 5 gives 9, 7, 5. The entry in updateReturns_ stays, for a proper slot next frame.
        auto at = std::find_if(lateJoins_.begin(), lateJoins_.end(),
                               [&](Component* o) { return o->updateOrder_ < c->updateOrder_; });
        lateJoins_.insert(at, c);
    }
}

void Engine::MergeUpdateReturns() {
    // The flag spares frames without such requests the lock.
    if (hasForeignWants_.load(std::memory_order_acquire)) {
        std::vector<gs::Ref<Component>> wants;
        {
            std::lock_guard<std::mutex> g(foreignMu_);
            wants.swap(foreignWants_);
            // Cleared under the lock, so a request pushed right after the swap sets it again and
            // isn't lost.
            hasForeignWants_.store(false, std::memory_order_relaxed);
        }
        // The wish is read now, not when it was reported, so several changes in between come down
        // to the latest.
        for (auto& c : wants) ApplyUpdateWant(c.Get());
    }
    lateJoins_.clear();
    if (updateReturns_.empty()) return;
    auto byOrder = [](const Component* a, const Component* b) { return a->updateOrder_ < b->updateOrder_; };
    // behaviours_ is already ascending by order, so sorting the few returns allows one linear
    // merge. Listed 1, 4, 6 with returns 5, 2 becomes 1, 2, 4, 5, 6.
    std::sort(updateReturns_.begin(), updateReturns_.end(), byOrder);
    std::vector<Component*> merged;
    merged.reserve(behaviours_.size() - holes_ + updateReturns_.size());
    auto r = updateReturns_.begin();
    for (Component* c : behaviours_) {
        if (!c) continue;
        while (r != updateReturns_.end() && (*r)->updateOrder_ < c->updateOrder_) merged.push_back(*r++);
        merged.push_back(c);
    }
    merged.insert(merged.end(), r, updateReturns_.end());
    for (Component* c : updateReturns_) c->updatePending_ = false;
    updateReturns_.clear();
    // The merge moved entries and left the holes out, so every slot number is rewritten to match.
    for (size_t i = 0; i < merged.size(); ++i) merged[i]->updateSlot_ = static_cast<int32_t>(i);
    behaviours_.swap(merged);
    holes_ = 0;
}

void Engine::UpdateOne(Component* c) {
    // Advanced even if the Update is skipped below. From now on a component with this order or a
    // lower one that asks to come back has missed its turn this frame.
    updateCursor_ = c->updateOrder_;
    // The started_ test guarantees that Start comes before the first Update.
    if (!c->callsUpdate_ || !c->updateWanted() || !c->started_ || !c->isActiveAndEnabled()) return;
    gs::Ref<Component> guard(c);
    Guarded("Update", c, [&] { c->Update(); });
}

void Engine::RunLateJoins(uint64_t before) {
    while (!lateJoins_.empty() && lateJoins_.back()->updateOrder_ < before) {
        Component* c = lateJoins_.back();
        // Removed before the call, since the Update may itself add to lateJoins_ or take entries
        // out.
        lateJoins_.pop_back();
        UpdateOne(c);
    }
}

void Engine::QueueStart(Component* c) {
    // Keeps a component in the queue at most once, and out of it after Start has run.
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(gs::Ref<Component>(c));
}

// Drops the dead in place; still more than half full, the list doubles, so a list of
// live templates is not swept again at every insert.
void Engine::PruneTemplates() {
    templates_.erase(std::remove_if(templates_.begin(), templates_.end(), [](const auto& w) { return !w.IsAlive(); }),
                     templates_.end());
    // With capacity 256 and 200 left alive the capacity becomes 512; with 100 left it stays, as
    // 156 free places put off the next sweep long enough.
    if (templates_.size() > templates_.capacity() / 2) templates_.reserve(2 * templates_.capacity());
    templatesPruned_ = std::min(templatesPruned_, templates_.size());
}

void Engine::Compact() {
    // Sweeps only after real growth: if 100 remained last time, the next sweep comes above 456
    // entries. The fresh vector also gives back unused capacity.
    if (templates_.size() > 2 * templatesPruned_ + 256) {
        std::vector<gs::WeakRef<GameObject>> keep;
        for (auto& w : templates_)
            if (w.IsAlive()) keep.push_back(w);
        templates_.swap(keep);
        templatesPruned_ = templates_.size();
    }
    if (holes_ > 0) {
        holes_ = 0;
        size_t j = 0;
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            Component* c = behaviours_[i];
            if (!c) continue;
            // Entries slide down in their old order, which the merge relies on, and each slot
            // number follows: in a, null, b the last goes from slot 2 to 1.
            c->updateSlot_ = static_cast<int32_t>(j);
            behaviours_[j++] = c;
        }
        behaviours_.resize(j);
    }
    // Looks first, so a frame in which no routine ended doesn't rebuild the list.
    bool anyDead = false;
    for (auto& t : routines_)
        if (t->dead && !t->running) { anyDead = true; break; }
    if (anyDead) {
        std::vector<std::unique_ptr<RoutineTask>> keep;
        std::vector<std::unique_ptr<RoutineTask>> drop;
        keep.reserve(routines_.size());
        // A dead task that is still running stays for a later call, because its coroutine frame is
        // on the stack.
        for (auto& t : routines_) (t->dead && !t->running ? drop : keep).push_back(std::move(t));
        routines_.swap(keep);
        drop.clear();   // frames' locals released after the list is consistent again
    }
}

// ---- scenes and placement

void Engine::PlaceInScene(GameObject* go, Scene* scene) {
    if (!Alive(go)) return;
    if (!scene) scene = activeScene_;
    if (!scene) return;
    // RemoveRoot may drop the last other reference to the object before the new scene takes one.
    gs::Ref<GameObject> guard(go);
    if (go->transform_->parent_) {
        go->transform_->SetParent(nullptr, true);
    }
    if (go->scene_) RemoveRoot(go);
    scene->roots_.push_back(gs::Ref<GameObject>(go));
    // Read before SetSceneRecursive overwrites scene_. Only a tree that had no scene needs
    // registering; moving between scenes keeps its update places.
    bool entering = go->scene_ == nullptr;
    go->SetSceneRecursive(scene);
    if (entering) {
        // Registers parents before children, which gives a new parent the earlier update order.
        std::function<void(GameObject*)> reg = [&](GameObject* g) {
            for (auto& c : g->components_) RegisterComponent(c.Get());
            for (auto& k : g->transform_->children_) reg(k->gameObject());
        };
        reg(go);
    }
    // Last, so that whatever activation sets off finds the scene and the update lists in place.
    go->RefreshActive();
}

// Only takes the object off the root list; scene_ still names the old scene until the caller
// changes it.
void Engine::RemoveRoot(GameObject* go) {
    if (!go->scene_) return;
    auto& roots = go->scene_->roots_;
    roots.erase(std::remove_if(roots.begin(), roots.end(), [&](const auto& r) { return r.Get() == go; }), roots.end());
}

// The pointer is compared before it is used, so null or a scene already gone just yields false.
// The persistent scene can't become active.
bool Engine::SetActiveScene(Scene* scene) {
    for (auto& s : scenes_)
        if (s.get() == scene && !s->persistent_) {
            activeScene_ = scene;
            return true;
        }
    return false;
}

// Names needn't be unique; the scene created first wins. The persistent scene can be found this
// way too.
Scene* Engine::GetSceneByName(const String& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

int Engine::sceneCount() const noexcept {
    int n = 0;
    for (auto& s : scenes_)
        if (!s->persistent_) ++n;
    return n;
}

Scene* Engine::GetSceneAt(int index) const {
    // The index counts only non-persistent scenes, as sceneCount does. With A, the persistent
    // scene and B in the list, index 1 is B. A negative or too large index gives null.
    for (auto& s : scenes_)
        if (!s->persistent_ && index-- == 0) return s.get();
    return nullptr;
}

Scene* Engine::CreateScene(const String& name) {
    scenes_.push_back(std::make_unique<Scene>());
    scenes_.back()->name_ = name;
    return scenes_.back().get();
}

void Engine::RegisterSceneDocument(const String& name, nlohmann::json document) {
    for (auto& [n, d] : sceneDocuments_)
        if (n == name) {
            d = std::move(document);
            return;
        }
    sceneDocuments_.emplace_back(name, std::move(document));
}

gs::Ref<AsyncOperation> Engine::LoadScene(const String& name, LoadSceneMode mode) {
    gs::Ref<AsyncOperation> op(new AsyncOperation());
    sceneRequests_.push_back({name, false, mode, op});
    // Inside a frame the request waits for the end of Tick. Outside, the scene is handled before
    // the return and the operation comes back completed.
    if (!inFrame_) RunSceneLoads();
    return op;
}

gs::Ref<AsyncOperation> Engine::UnloadScene(const String& name) {
    gs::Ref<AsyncOperation> op(new AsyncOperation());
    sceneRequests_.push_back({name, true, LoadSceneMode::Additive, op});
    if (!inFrame_) RunSceneLoads();
    return op;
}

void Engine::RunSceneLoads() {
    while (!sceneRequests_.empty()) {
        std::vector<SceneRequest> reqs;
        // Taken out first: a request made by a handler or callback in here re-enters this
        // function, which must not find these again.
        reqs.swap(sceneRequests_);
        for (auto& r : reqs) {
            if (r.unload) {
                if (Scene* s = GetSceneByName(r.name); s && !s->persistent_) DoUnloadScene(s);
                else LogError("UnloadScene: no loaded scene named '" + U8(r.name) + "'");
            } else {
                DoLoadScene(r.name, r.mode);
            }
            // Completed after a failure as well, so a finished operation doesn't prove that the
            // scene exists.
            r.op->Complete();
        }
    }
}

void Engine::DoUnloadScene(Scene* scene) {
    scene->loaded_ = false;
    // Works on a copy, because DestroyTree takes each root off scene->roots_.
    std::vector<gs::Ref<GameObject>> roots = scene->roots_;
    for (auto& go : roots) DestroyTree(go.Get());
    scene->roots_.clear();
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
        if (it->get() == scene) {
            // Holds the scene past the erase until activeScene_ no longer points at it.
            std::unique_ptr<Scene> keep = std::move(*it);
            scenes_.erase(it);
            if (activeScene_ == scene) {
                activeScene_ = nullptr;
                for (auto& s : scenes_)
                    if (!s->persistent_) { activeScene_ = s.get(); break; }
            }
            break;
        }
}

void Engine::DoLoadScene(const String& name, LoadSceneMode mode) {
    const nlohmann::json* doc = nullptr;
    nlohmann::json fromFile;
    // A registered document takes precedence over a file of the same name in the scenes folder.
    for (auto& [n, d] : sceneDocuments_)
        if (n == name) doc = &d;
    if (!doc && !config_.scenesFolder.empty()) {
        std::ifstream in(config_.scenesFolder / (U8(name) + ".json"), std::ios::binary);
        if (in) {
            // With exceptions turned off, the parser reports bad input as a discarded value.
            fromFile = nlohmann::json::parse(in, nullptr, false);
            if (fromFile.is_discarded()) {
                LogError("Scene '" + U8(name) + "': the document is not valid JSON");
                return;
            }
            doc = &fromFile;
        }
    }
    if (!doc) {
        LogError("Scene '" + U8(name) + "' couldn't be loaded: no such scene document");
        return;
    }
    AssetResolver assets;
    assets.resource = [this](const String& path, const std::string& type) { return resources().LoadAny(path, type); };
    std::vector<gs::Ref<GameObject>> roots = BuildSceneObjects(*doc, assets, "scene " + U8(name));
    // A missing or malformed document has returned above by now, so such a failed load leaves the
    // old scenes as they were.
    if (mode == LoadSceneMode::Single) {
        // Gathered first, since DoUnloadScene erases from scenes_.
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            if (!s->persistent_) old.push_back(s.get());
        for (Scene* s : old) DoUnloadScene(s);
    }
    Scene* scene = CreateScene(name);
    // An additive load leaves the active scene alone unless there is none.
    if (mode == LoadSceneMode::Single || !activeScene_) activeScene_ = scene;
    for (auto& go : roots) PlaceInScene(go.Get(), scene);
}

// ---- objects

void Engine::Destroy(EngineObject* obj, double delaySeconds) {
    if (!Alive(obj)) return;
    if (delaySeconds > 0) {
        // Due on the scaled clock: a delay of 2 at time scale 0.5 takes about 4 real seconds. The
        // reference keeps the object's memory valid until then.
        timedDestroys_.push_back({time_ + delaySeconds, gs::Ref<EngineObject>(obj)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // Repeated calls in one frame queue a game object once. Other objects may be queued twice,
        // and DestroyNow skips the second because they are no longer alive.
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    }
    destroyQueue_.push_back(gs::Ref<EngineObject>(obj));
}

void Engine::DestroyImmediate(EngineObject* obj) {
    if (Alive(obj)) DestroyNow(obj);
}

void Engine::RunDestructions() {
    if (!timedDestroys_.empty()) {
        std::vector<TimedDestroy> keep;
        for (auto& d : timedDestroys_) {
            // With delay 0 this only moves the object to destroyQueue_, so it is destroyed by the
            // loop below in the same call.
            if (time_ >= d.due) Destroy(d.obj.Get(), 0);
            else keep.push_back(std::move(d));
        }
        timedDestroys_.swap(keep);
    }
    // OnDestroy handlers may queue more objects, which go in the next round. The limit keeps
    // handlers that always queue another from hanging the frame; the rest waits for the next call.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<gs::Ref<EngineObject>> q;
        q.swap(destroyQueue_);
        for (auto& o : q) DestroyNow(o.Get());
    }
}

void Engine::DestroyNow(EngineObject* obj) {
    if (!Alive(obj)) return;
    // Erasing the component from its object's list may drop the last other reference.
    gs::Ref<EngineObject> guard(obj);
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyTree(go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        if (!c->isBehaviour_) {
            LogError("Destroying the transform component is not permitted; destroy the object instead");
            return;
        }
        StopRoutinesOf(c, nullptr, RoutineId{});
        if (c->enabledEventSent_) {
            // Cleared before the call, so OnDisable isn't sent a second time if the handler leads
            // back here.
            c->enabledEventSent_ = false;
            Guarded("OnDisable", c, [&] { c->OnDisable(); });
        }
        if (c->awoken_) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
        UnregisterComponent(c);
        // Set only after the handlers, which still work on a component not marked destroyed.
        c->destroyed_ = true;
        if (GameObject* go = c->gameObject()) {
            auto& comps = go->components_;
            comps.erase(std::remove_if(comps.begin(), comps.end(), [&](const auto& r) { return r.Get() == c; }),
                        comps.end());
        }
        c->OnEngineDestroy();
        return;
    }
    DestroyAsset(obj);
}

void Engine::DestroyTree(GameObject* go) {
    if (!go || go->destroyed_) return;
    gs::Ref<GameObject> guard(go);
    // Deactivate the whole tree first: OnDisable everywhere, routines end.
    bool wasSelf = go->activeSelf_;
    if (go->activeInHierarchy_) {
        // Lowered only so that RefreshActive switches the tree off. It is restored below, so
        // OnDestroy handlers read the object's own setting.
        go->activeSelf_ = false;
        go->RefreshActive();
    }
    go->activeSelf_ = wasSelf;
    // First of two walks: every OnDestroy runs while parents, children and components are still
    // linked. The lists are copied because handlers may change them.
    std::function<void(GameObject*)> destroyEvents = [&](GameObject* g) {
        std::vector<gs::Ref<Component>> comps = g->components_;
        for (auto& c : comps) {
            if (c->destroyed_) continue;
            StopRoutinesOf(c.Get(), nullptr, RoutineId{});
            if (c->awoken_ && c->isBehaviour_) Guarded("OnDestroy", c.Get(), [&] { c->OnDestroy(); });
            UnregisterComponent(c.Get());
        }
        std::vector<gs::Ref<Transform>> kids = g->transform_ ? g->transform_->children_ : std::vector<gs::Ref<Transform>>{};
        for (auto& k : kids)
            if (k->gameObject()) destroyEvents(k->gameObject());
    };
    destroyEvents(go);
    if (go->destroyed_) return;   // an OnDestroy destroyed it already
    // Detach from the parent or the scene.
    if (go->transform_ && go->transform_->parent_) {
        // A child is listed by its parent and a root by its scene, so exactly one of the two lists
        // has to let go of it.
        auto& sib = go->transform_->parent_->children_;
        sib.erase(std::remove_if(sib.begin(), sib.end(), [&](const auto& r) { return r.Get() == go->transform_; }),
                  sib.end());
        go->transform_->parent_ = nullptr;
    } else {
        RemoveRoot(go);
    }
    // The second walk cuts the links and marks the objects, with no OnDestroy left to run.
    // Children are swapped into a local list that keeps them alive meanwhile.
    std::function<void(GameObject*)> release = [&](GameObject* g) {
        if (g->destroyed_) return;
        std::vector<gs::Ref<Transform>> kids;
        if (g->transform_) kids.swap(g->transform_->children_);
        for (auto& k : kids) {
            k->parent_ = nullptr;
            if (k->gameObject()) release(k->gameObject());
        }
        g->destroyed_ = true;
        g->activeInHierarchy_ = false;
        g->scene_ = nullptr;
        g->OnEngineDestroy();
    };
    release(go);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!Alive(go) || !go->scene_) return;
    // The whole tree moves, whichever of its objects was passed.
    GameObject* root = go->transform_->root()->gameObject();
    if (!persistentScene_) {
        scenes_.push_back(std::make_unique<Scene>());
        persistentScene_ = scenes_.back().get();
        persistentScene_->name_ = String("DontDestroyOnLoad");
        persistentScene_->persistent_ = true;
    }
    if (root->scene_ == persistentScene_) return;
    // Moves between root lists without PlaceInScene, so the tree isn't registered or activated
    // again.
    RemoveRoot(root);
    persistentScene_->roots_.push_back(gs::Ref<GameObject>(root));
    root->SetSceneRecursive(persistentScene_);
}

GameObject* Engine::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation) {
    if (!Alive(original)) {
        LogError("Instantiate: the object to instantiate is null or destroyed");
        return nullptr;
    }
    gs::Ref<GameObject> clone = CloneTree(original);
    if (!clone) return nullptr;
    // The clone has no parent yet, so local values are world values. They are set before
    // placement, so the first handlers see the final pose.
    clone->transform_->localPosition_ = position;
    clone->transform_->localRotation_ = rotation;
    PlaceInScene(clone.Get(), activeScene_);
    // Placement may run handlers that destroy the clone, and then the caller gets null.
    return Alive(clone) ? clone.Get() : nullptr;
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!Alive(original)) {
        LogError("Instantiate: the object to instantiate is null or destroyed");
        return nullptr;
    }
    gs::Ref<GameObject> clone = CloneTree(original);
    if (!clone) return nullptr;
    if (worldPositionStays) {
        // Takes over the original's world pose, which SetParent is then told to keep. Without the
        // flag the copied local values count relative to the new parent.
        clone->transform_->localPosition_ = original->transform_->position();
        clone->transform_->localRotation_ = original->transform_->rotation();
        clone->transform_->localScale_ = original->transform_->lossyScale();
    }
    if (parent && Alive(parent) && parent->gameObject()) {
        clone->transform_->SetParent(parent, worldPositionStays);
    } else {
        PlaceInScene(clone.Get(), activeScene_);
    }
    return Alive(clone) ? clone.Get() : nullptr;
}

std::vector<GameObject*> Engine::AllSceneObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!Alive(g)) return;
        // Inactive here means in the hierarchy, so skipping the whole subtree misses nothing
        // active.
        if (!includeInactive && !g->activeInHierarchy_) return;
        out.push_back(g);
        for (auto& k : g->transform_->children_) walk(k->gameObject());
    };
    for (auto& s : scenes_)
        for (auto& r : s->roots_) walk(r.Get());
    return out;
}

// The list owns a reference, so an adopted asset lives at least until ShutdownObjects.
void Engine::AdoptAsset(gs::Ref<EngineObject> asset) {
    if (asset) assets_.push_back(std::move(asset));
}

gs::Ref<GameObject> Engine::CreateTemplate(String name) {
    gs::Ref<GameObject> go(new GameObject(std::move(name), GameObject::AssetTag{}));
    // Loads between two frames would only grow the list (Compact runs once a frame).
    if (templates_.size() == templates_.capacity()) PruneTemplates();
    // A weak entry: it doesn't keep the template alive, but lets ShutdownObjects find those still
    // in use.
    templates_.emplace_back(go);
    return go;
}

void Engine::Pause(bool paused) {
    // Collected with references first, as a handler may destroy or move objects. destroyed_ is
    // tested only when a component's turn comes.
    std::vector<gs::Ref<Component>> all;
    for (GameObject* g : AllSceneObjects(true))
        for (auto& c : g->components_) all.push_back(c);
    for (auto& c : all)
        if (!c->destroyed_ && c->isBehaviour_ && c->awoken_)
            Guarded("OnApplicationPause", c.Get(), [&] { c->OnApplicationPause(paused); });
}

void Engine::Quit() {
    // The handlers run once, however often Quit is called. Nothing is torn down here.
    if (quitRequested_) return;
    quitRequested_ = true;
    std::vector<gs::Ref<Component>> all;
    for (GameObject* g : AllSceneObjects(true))
        for (auto& c : g->components_) all.push_back(c);
    for (auto& c : all)
        if (!c->destroyed_ && c->isBehaviour_ && c->awoken_)
            Guarded("OnApplicationQuit", c.Get(), [&] { c->OnApplicationQuit(); });
    // Saved after the handlers, so what they write is included.
    if (prefs_) prefs_->Save();
}

void Engine::ShutdownObjects() {
    // Scene objects first (their events still see the engine), then every asset.
    for (auto& s : scenes_) {
        std::vector<gs::Ref<GameObject>> roots = s->roots_;
        for (auto& go : roots) DestroyTree(go.Get());
        s->roots_.clear();
    }
    // The scene trees are gone by now, so this releases the remaining coroutine frames and their
    // locals.
    routines_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    timedDestroys_.clear();
    AssetBundle::UnloadAllAssetBundles(true);
    if (resources_) resources_->Shutdown();
    for (auto& a : assets_) {
        if (auto* go = dynamic_cast<GameObject*>(a.Get())) DestroyTree(go);
        else DestroyAsset(a.Get());
    }
    assets_.clear();
    for (auto& w : templates_)
        if (gs::Ref<GameObject> go = w.Lock()) DestroyTree(go.Get());
    templates_.clear();
    // Unfinished pollers are dropped without another call.
    pollers_.clear();
}

// This service and the three below are created on first use. The destructor and Tick test the
// pointers, so one that was not needed is not created just to be closed.
ResourceStore& Engine::resources() {
    if (!resources_) resources_ = std::make_unique<ResourceStore>(*this);
    return *resources_;
}

PlayerPrefsStore& Engine::prefs() {
    if (!prefs_) prefs_ = std::make_unique<PlayerPrefsStore>(config_.dataFolder);
    return *prefs_;
}

WebService& Engine::web() {
    if (!web_) web_ = std::make_unique<WebService>(*this);
    return *web_;
}

Platform& Engine::platform() {
    if (!platform_) platform_ = std::make_unique<Platform>(*this);
    return *platform_;
}

// ---------------------------------------------------------------- static object operations

void EngineObject::Destroy(EngineObject* obj, float delaySeconds) { Engine::Get().Destroy(obj, delaySeconds); }
void EngineObject::DestroyImmediate(EngineObject* obj) { Engine::Get().DestroyImmediate(obj); }
void EngineObject::DontDestroyOnLoad(GameObject* go) { Engine::Get().DontDestroyOnLoad(go); }
GameObject* EngineObject::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation) {
    return Engine::Get().Instantiate(original, position, rotation);
}
GameObject* EngineObject::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return Engine::Get().Instantiate(original, parent, worldPositionStays);
}

// ---------------------------------------------------------------- SceneManager

bool SceneHandle::isLoaded() const {
    // A handle holds only a name and looks the scene up on each call. It can outlive the scene,
    // and it matches a later one of the same name.
    Scene* s = Engine::Get().GetSceneByName(name);
    return s && s->isLoaded();
}
int SceneHandle::rootCount() const {
    Scene* s = Engine::Get().GetSceneByName(name);
    return s ? s->rootCount() : 0;
}
std::vector<GameObject*> SceneHandle::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (Scene* s = Engine::Get().GetSceneByName(name))
        for (auto& r : s->GetRootGameObjects())
            if (Alive(r)) out.push_back(r.Get());
    return out;
}
SceneHandle SceneManager::GetActiveScene() {
    Scene* s = Engine::Get().activeScene();
    // With no active scene the handle has an empty name.
    return SceneHandle{s ? s->name() : String()};
}
SceneHandle SceneManager::GetSceneByName(const String& name) {
    Scene* s = Engine::Get().GetSceneByName(name);
    return SceneHandle{s ? s->name() : String()};
}
bool SceneManager::SetActiveScene(const SceneHandle& scene) {
    Engine& e = Engine::Get();
    // An unknown name gives null, for which the engine returns false.
    return e.SetActiveScene(e.GetSceneByName(scene.name));
}
int SceneManager::sceneCount() { return Engine::Get().sceneCount(); }
void SceneManager::LoadScene(const String& name, LoadSceneMode mode) { Engine::Get().LoadScene(name, mode); }
gs::Ref<AsyncOperation> SceneManager::LoadSceneAsync(const String& name, LoadSceneMode mode) {
    return Engine::Get().LoadScene(name, mode);
}
gs::Ref<AsyncOperation> SceneManager::UnloadSceneAsync(const String& name) { return Engine::Get().UnloadScene(name); }

// ---------------------------------------------------------------- Time

float Time::deltaTime() { return static_cast<float>(Engine::Get().deltaTime()); }
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Get().unscaledDeltaTime()); }
// The engine adds up in double and narrows only here. A float near 100000 seconds moves in steps
// of about 0.008, too coarse to accumulate frame deltas.
float Time::time() { return static_cast<float>(Engine::Get().time()); }
float Time::unscaledTime() { return static_cast<float>(Engine::Get().unscaledTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Get().realtimeSinceStartup()); }
float Time::timeScale() { return static_cast<float>(Engine::Get().timeScale()); }
void Time::set_timeScale(float s) { Engine::Get().set_timeScale(s); }
int Time::frameCount() { return static_cast<int>(Engine::Get().frameCount()); }

}  // namespace gs::engine
