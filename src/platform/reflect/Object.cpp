#include "platform/reflect/Object.h"

#include <vector>

#include "platform/reflect/Gc.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Value.h"

namespace gs {

namespace {
std::mutex& GcLock() {
    static std::mutex m;
    return m;
}
Object*& GcHead() {
    static Object* head = nullptr;
    return head;
}
std::size_t& GcCount() {
    static std::size_t n = 0;
    return n;
}
}  // namespace

struct GcAccess {
    static Object*& Next(Object* o) { return o->gcNext_; }
    static Object*& Prev(Object* o) { return o->gcPrev_; }
    static int32_t& Refs(Object* o) { return o->gcRefs_; }
    static uint8_t& Mark(Object* o) { return o->gcMark_; }
    static bool Tracked(const Object* o) { return o->gcTracked_; }
    static std::atomic<int32_t>& Count(const Object* o) { return o->refs_; }

    static void Link(Object* o) {
        std::lock_guard<std::mutex> g(GcLock());
        if (o->gcTracked_) return;
        o->gcTracked_ = true;
        o->gcPrev_ = nullptr;
        o->gcNext_ = GcHead();
        if (GcHead()) GcHead()->gcPrev_ = o;
        GcHead() = o;
        ++GcCount();
    }
    static void Unlink(Object* o) {
        std::lock_guard<std::mutex> g(GcLock());
        if (!o->gcTracked_) return;
        if (o->gcPrev_) o->gcPrev_->gcNext_ = o->gcNext_;
        else GcHead() = o->gcNext_;
        if (o->gcNext_) o->gcNext_->gcPrev_ = o->gcPrev_;
        o->gcPrev_ = o->gcNext_ = nullptr;
        o->gcTracked_ = false;
        --GcCount();
    }
};

Object::~Object() {
    // Destroy() has normally untracked already; an object destroyed any other way (its
    // constructor threw after GcTrack, it lived on the stack or inside another object)
    // must still leave the collector's list before its storage goes away. Its refcount
    // is zero, so a collection running meanwhile skips it and never traverses it.
    if (gcTracked_) GcAccess::Unlink(this);
    if (detail::WeakBlock* b = weak_.load(std::memory_order_acquire)) {
        {
            std::lock_guard<std::mutex> g(b->lock);
            b->target = nullptr;
        }
        b->DropHandle();
    }
}

void Object::Destroy() const noexcept {
    Object* self = const_cast<Object*>(this);
    // Leave the collector's list before any member is torn down, so a running collection
    // never traverses a half-destroyed object.
    if (gcTracked_) GcAccess::Unlink(self);
    if (detail::WeakBlock* b = weak_.load(std::memory_order_acquire)) {
        // Weak handles must fail from here on, even if a Lock() raced the last release.
        std::lock_guard<std::mutex> g(b->lock);
        b->target = nullptr;
    }
    delete self;
}

const HostType* Object::GetType() const noexcept { return type_ ? type_ : CoreTypes().Object; }

String Object::ToString() const { return GetType()->FullName(); }

bool Object::Equals(const Value& other) const { return other.AsObject() == this; }

int32_t Object::GetHashCode() const {
    auto p = reinterpret_cast<uintptr_t>(this);
    return static_cast<int32_t>((p >> 4) ^ (p >> 36));
}

void Object::GcTrack() { GcAccess::Link(this); }

detail::WeakBlock* Object::WeakBlockFor() const {
    detail::WeakBlock* b = weak_.load(std::memory_order_acquire);
    if (b) return b;
    auto* fresh = new detail::WeakBlock();
    fresh->target = this;
    if (weak_.compare_exchange_strong(b, fresh, std::memory_order_acq_rel)) return fresh;
    delete fresh;
    return b;
}

const Object* detail::WeakBlock::Lock() noexcept {
    std::lock_guard<std::mutex> g(lock);
    if (!target) return nullptr;
    auto& count = GcAccess::Count(target);
    int32_t n = count.load(std::memory_order_relaxed);
    while (n > 0) {
        if (count.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) return target;
    }
    return nullptr;   // dying
}

// ---- cycle collector ----

namespace {
struct DecrementVisitor final : RefVisitor {
    using RefVisitor::Visit;
    void Visit(const Object* held) override {
        if (!held) return;
        Object* o = const_cast<Object*>(held);
        if (GcAccess::Tracked(o) && GcAccess::Mark(o) == 1) --GcAccess::Refs(o);
    }
};
struct ReachVisitor final : RefVisitor {
    std::vector<Object*>* stack;
    using RefVisitor::Visit;
    void Visit(const Object* held) override {
        if (!held) return;
        Object* o = const_cast<Object*>(held);
        if (GcAccess::Tracked(o) && GcAccess::Mark(o) == 1) {
            GcAccess::Mark(o) = 2;   // reachable
            stack->push_back(o);
        }
    }
};
}  // namespace

namespace {
std::mutex& PauseLock() {
    static std::mutex m;
    return m;
}
int gPauses = 0;   // guarded by PauseLock
}  // namespace

GcPauseScope::GcPauseScope() noexcept {
    std::lock_guard<std::mutex> g(PauseLock());
    ++gPauses;
}
GcPauseScope::~GcPauseScope() {
    std::lock_guard<std::mutex> g(PauseLock());
    --gPauses;
}

std::size_t CollectCycles() {
    // Held for the whole collection: no paused thread starts script code meanwhile.
    std::unique_lock<std::mutex> pause(PauseLock());
    if (gPauses > 0) return 0;
    std::vector<Ref<Object>> garbage;
    {
        std::lock_guard<std::mutex> g(GcLock());
        std::vector<Object*> all;
        all.reserve(GcCount());
        for (Object* o = GcHead(); o; o = GcAccess::Next(o)) {
            int32_t n = GcAccess::Count(o).load(std::memory_order_acquire);
            if (n <= 0) continue;   // dying on another thread: leave it alone
            GcAccess::Refs(o) = n;
            GcAccess::Mark(o) = 1;  // candidate
            all.push_back(o);
        }
        DecrementVisitor dec;
        for (Object* o : all) o->Traverse(dec);
        std::vector<Object*> stack;
        ReachVisitor reach;
        reach.stack = &stack;
        for (Object* o : all) {
            if (GcAccess::Mark(o) == 1 && GcAccess::Refs(o) > 0) {
                GcAccess::Mark(o) = 2;
                stack.push_back(o);
            }
        }
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            o->Traverse(reach);
        }
        for (Object* o : all) {
            if (GcAccess::Mark(o) == 1) {
                // Hold each one so none dies while the others are cleared; one that another
                // thread has just released to zero is already on its way out.
                auto& count = GcAccess::Count(o);
                int32_t n = count.load(std::memory_order_relaxed);
                while (n > 0 && !count.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) {
                }
                if (n > 0) {
                    garbage.emplace_back(o);
                    count.fetch_sub(1, std::memory_order_relaxed);   // garbage holds its own
                }
            }
            GcAccess::Mark(o) = 0;
        }
    }
    // Outside the lock: clearing drops references, and destructors untrack under the lock.
    for (auto& o : garbage) o->ClearRefs();
    std::size_t n = garbage.size();
    garbage.clear();
    return n;
}

std::size_t GcTrackedCount() {
    std::lock_guard<std::mutex> g(GcLock());
    return GcCount();
}

}  // namespace gs
