#pragma once
// VKS_Content.Value, the value cell: every node answers one and every variable is one.
// Cells are shared by reference (a variable is its cell), refcounted, and allocated from
// a per-thread pool since every operation makes one.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/reflect/Object.h"
#include "platform/reflect/Value.h"

namespace gs {

class VKType;
class IVKS_Value;
class VKS_ContentValue;

// A type and a value: what a cell holds, and what a node answers to a consumer that only
// reads it (IVKS_Expression::EvalTemp), held by that consumer instead of in a cell.
struct VKS_TypedValue {
    VKType* type = nullptr;
    Value value;
};
using VKS_CellRef = Ref<VKS_ContentValue>;
using VKS_CellList = std::vector<VKS_CellRef>;

class VKS_ContentValue final : public VKS_TypedValue {
public:
    // Control-flow markers of breakBlock.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kContinue = 1;
    static constexpr int32_t kBreak = 2;
    static constexpr int32_t kReturn = 10;

    VKS_ContentValue() noexcept = default;
    VKS_ContentValue(VKType* t, const Value& v) noexcept : VKS_TypedValue{t, v} {}
    VKS_ContentValue(VKType* t, Value&& v) noexcept : VKS_TypedValue{t, std::move(v)} {}
    VKS_ContentValue(const VKS_ContentValue&) = delete;
    VKS_ContentValue& operator=(const VKS_ContentValue&) = delete;

    static VKS_CellRef New() { return VKS_CellRef(new VKS_ContentValue()); }
    static VKS_CellRef New(VKType* t, const Value& v) { return VKS_CellRef(new VKS_ContentValue(t, v)); }
    static VKS_CellRef New(VKType* t, Value&& v) { return VKS_CellRef(new VKS_ContentValue(t, std::move(v))); }
    // A new cell with a literal node's type and value.
    static VKS_CellRef FromIVKS_Value(const IVKS_Value& literal);

    // Process-wide shared cells; never change their type or value.
    static const VKS_CellRef& One();        // int 1
    static const VKS_CellRef& OneMinus();   // int -1
    static const VKS_CellRef& Void();       // type void, no value

    // "<" + type text + ">" + value text, or "<null>" + value text without a type; an
    // absent value adds nothing.
    String ToString() const;

    int32_t breakBlock = kNone;

    void Retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release() const noexcept {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    int32_t RefCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

    // Pooled allocation: freed cells are kept on a per-thread list for reuse.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

private:
    mutable std::atomic<int32_t> refs_{0};
};

}  // namespace gs
