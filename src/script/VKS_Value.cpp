#include "script/VKS_Value.h"

#include <cstdlib>
#include <new>

#include "script/IVKS_Type.h"
#include "script/VKType.h"

namespace gs {
namespace {

// Per-thread free list of cell blocks. The list head is trivially destructible so it stays
// usable while other thread-local objects are torn down; the guard drains it at thread exit.
struct FreeBlock {
    FreeBlock* next;
};
struct CellPool {
    FreeBlock* head;
    uint32_t count;
    bool registered;
    bool dead;
};
thread_local CellPool tlPool{nullptr, 0, false, false};

constexpr uint32_t kMaxPooled = 8192;

struct CellPoolGuard {
    ~CellPoolGuard() {
        CellPool& p = tlPool;
        p.dead = true;
        while (p.head) {
            FreeBlock* b = p.head;
            p.head = b->next;
            ::operator delete(static_cast<void*>(b));
        }
        p.count = 0;
    }
};
thread_local CellPoolGuard tlPoolGuard;

static_assert(sizeof(VKS_ContentValue) >= sizeof(FreeBlock));

}  // namespace

void* VKS_ContentValue::operator new(std::size_t size) {
    CellPool& p = tlPool;
    if (size == sizeof(VKS_ContentValue) && p.head) {
        FreeBlock* b = p.head;
        p.head = b->next;
        --p.count;
        return b;
    }
    return ::operator new(size);
}

void VKS_ContentValue::operator delete(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    CellPool& p = tlPool;
    if (size == sizeof(VKS_ContentValue) && !p.dead && p.count < kMaxPooled) {
        if (!p.registered) {
            p.registered = true;
            (void)&tlPoolGuard;   // make sure the guard exists on this thread
        }
        FreeBlock* b = static_cast<FreeBlock*>(ptr);
        b->next = p.head;
        p.head = b;
        ++p.count;
        return;
    }
    ::operator delete(ptr);
}

VKS_CellRef VKS_ContentValue::FromIVKS_Value(const IVKS_Value& literal) {
    return New(literal.type(), literal.value());
}

namespace {
// Shared cells are made once and never freed.
const VKS_CellRef* makeShared(VKType* t, Value v) {
    return new VKS_CellRef(new VKS_ContentValue(t, std::move(v)));
}
}  // namespace

const VKS_CellRef& VKS_ContentValue::One() {
    static const VKS_CellRef* c = makeShared(CoreIds().Int32, Value(int32_t(1)));
    return *c;
}

const VKS_CellRef& VKS_ContentValue::OneMinus() {
    static const VKS_CellRef* c = makeShared(CoreIds().Int32, Value(int32_t(-1)));
    return *c;
}

const VKS_CellRef& VKS_ContentValue::Void() {
    static const VKS_CellRef* c = makeShared(CoreIds().Void, Value());
    return *c;
}

String VKS_ContentValue::ToString() const {
    String s = type ? String("<") + type->ToString() + String(">") : String("<null>");
    if (!value.IsNull()) s = s + value.ToString();
    return s;
}

}  // namespace gs
