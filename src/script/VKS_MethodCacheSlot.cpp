/*
 * Publishes a call site's method lookup through an atomic pointer to a kept record, or to one
 * shared failed record.
 */
#include "script/VKS_MethodCacheSlot.h"

#include <mutex>

namespace gs {
namespace {

// Publishing is rare (a site's first run, a receiver of another type): one lock will do.
std::mutex& PublishLock() {
    static std::mutex m;
    return m;
}

MethodCache MakeFailed() {
    MethodCache c;
    c.cachefail = true;
    return c;
}

}  // namespace

const MethodCache VKS_MethodCacheSlot::failed_ = MakeFailed();

VKS_MethodCacheSlot::~VKS_MethodCacheSlot() = default;

void VKS_MethodCacheSlot::Publish(const MethodCache& rec) noexcept {
    if (rec.cachefail || !rec.info) {
        MarkFailed();
        return;
    }
    std::lock_guard<std::mutex> lock(PublishLock());
    // An equal record is pointed to again, so a site alternating between two lookups keeps two
    // records instead of growing at each switch.
    for (const auto& k : kept_) {
        if (k->info == rec.info && k->slow == rec.slow && k->function == rec.function) {
            rec_.store(k.get(), std::memory_order_release);
            return;
        }
    }
    try {
        kept_.push_back(std::make_unique<MethodCache>(rec));
        // The release store comes after the record is filled, so an acquire load of the pointer
        // sees it whole.
        rec_.store(kept_.back().get(), std::memory_order_release);
    } catch (...) {
        rec_.store(&failed_, std::memory_order_release);
    }
}

}  // namespace gs
