#pragma once
// The refcounted base of every host reference type, its intrusive smart pointer, weak
// handles, and the hooks the cycle collector uses.
//
// Refcounts are atomic; an object is destroyed when its count drops to zero. Objects that
// can hold references to other objects (collections, delegates, script instances, closures)
// call GcTrack() in their constructor and report what they hold in Traverse(); the cycle
// collector (CollectCycles, Gc.h) then reclaims garbage cycles by trial deletion.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>

#include "platform/clr/String.h"

namespace gs {

class HostType;
class Value;
class Object;

// Receives every reference an object holds (see Object::Traverse).
class RefVisitor {
public:
    virtual void Visit(const Object* held) = 0;
    void Visit(const Value& held);   // defined in Value.h
protected:
    ~RefVisitor() = default;
};

namespace detail {
struct WeakBlock;
}

class Object {
public:
    Object() noexcept = default;
    explicit Object(const HostType* type) noexcept : type_(type) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The run-time type. Classes bound with bind<T>() override this through GS_HOST_OBJECT;
    // objects of types made at run time (closed generics, delegates) pass it to the constructor.
    virtual const HostType* GetType() const noexcept;

    // Platform defaults: the full type name; reference identity; an identity hash.
    virtual String ToString() const;
    virtual bool Equals(const Value& other) const;
    virtual int32_t GetHashCode() const;

    // Boxed value types answer a new box holding a copy (value-type copy semantics);
    // reference types answer null.
    virtual Object* CloneBox() const { return nullptr; }

    // Engine objects that were destroyed explicitly compare as none while still referenced.
    virtual bool IsDestroyed() const noexcept { return false; }

    // Cycle collection: report every object held (directly or inside Values) ...
    virtual void Traverse(RefVisitor& visitor) const { (void)visitor; }
    // ... and drop those references when the collector found this object in a garbage cycle.
    virtual void ClearRefs() {}

    void Retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release() const noexcept {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) Destroy();
    }
    int32_t RefCount() const noexcept { return refs_.load(std::memory_order_relaxed); }
    bool IsGcTracked() const noexcept { return gcTracked_; }

protected:
    // Put the object under the cycle collector's watch; call from the constructor. The
    // destructor takes it off again however the object ends (also when a later part of
    // the constructor throws, or for an object that is not on the heap).
    void GcTrack();
    void SetType(const HostType* type) noexcept { type_ = type; }

private:
    friend struct GcAccess;
    friend struct detail::WeakBlock;
    template <class T> friend class WeakRef;
    void Destroy() const noexcept;
    bool TryRetainFromZeroCheck() const noexcept;   // retain unless already dying
    detail::WeakBlock* WeakBlockFor() const;

    mutable std::atomic<int32_t> refs_{0};
    int32_t gcRefs_ = 0;                 // collector scratch
    bool gcTracked_ = false;
    uint8_t gcMark_ = 0;
    const HostType* type_ = nullptr;
    mutable std::atomic<detail::WeakBlock*> weak_{nullptr};
    Object* gcPrev_ = nullptr;
    Object* gcNext_ = nullptr;
};

// Intrusive strong reference.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) { if (p_) p_->Retain(); }
    Ref(const Ref& o) noexcept : p_(o.p_) { if (p_) p_->Retain(); }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : p_(o.Get()) { if (p_) p_->Retain(); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.Detach()) {}
    ~Ref() { if (p_) p_->Release(); }

    Ref& operator=(const Ref& o) noexcept { Ref(o).Swap(*this); return *this; }
    Ref& operator=(Ref&& o) noexcept { Ref(std::move(o)).Swap(*this); return *this; }
    Ref& operator=(std::nullptr_t) noexcept { Ref().Swap(*this); return *this; }

    T* Get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    T* Detach() noexcept { T* p = p_; p_ = nullptr; return p; }
    void Swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> MakeRef(A&&... args) {
    return Ref<T>(new T(std::forward<A>(args)...));
}

namespace detail {
// Shared between an object and its weak handles; outlives the object while handles exist.
struct WeakBlock {
    std::mutex lock;
    const Object* target = nullptr;
    std::atomic<int32_t> handles{1};   // the object's own share counts as one
    void AddHandle() noexcept { handles.fetch_add(1, std::memory_order_relaxed); }
    void DropHandle() noexcept {
        if (handles.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    const Object* Lock() noexcept;      // retained target, or null when gone
};
}  // namespace detail

// Weak handle: does not keep the object alive; Lock() answers null once the object is gone
// or destroyed (IsDestroyed), which is how a destroyed engine object compares as none.
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(const T* obj) : block_(obj ? obj->WeakBlockFor() : nullptr) { if (block_) block_->AddHandle(); }
    WeakRef(const Ref<T>& obj) : WeakRef(obj.Get()) {}
    WeakRef(const WeakRef& o) noexcept : block_(o.block_) { if (block_) block_->AddHandle(); }
    WeakRef(WeakRef&& o) noexcept : block_(o.block_) { o.block_ = nullptr; }
    ~WeakRef() { if (block_) block_->DropHandle(); }
    WeakRef& operator=(WeakRef o) noexcept { std::swap(block_, o.block_); return *this; }

    Ref<T> Lock() const {
        if (!block_) return nullptr;
        const Object* o = block_->Lock();
        if (!o) return nullptr;
        Ref<T> r(const_cast<T*>(static_cast<const T*>(o)));
        o->Release();   // Lock() retained once; r holds its own reference now
        if (r && r->IsDestroyed()) return nullptr;
        return r;
    }
    bool IsAlive() const { return static_cast<bool>(Lock()); }
    void Reset() noexcept { if (block_) block_->DropHandle(); block_ = nullptr; }

private:
    detail::WeakBlock* block_ = nullptr;
};

}  // namespace gs
