#pragma once
// A call site's method record, shared by every thread that runs the site. The record a
// reader gets is immutable: a call that searches fills a record of its own and publishes it
// when done. Published records live as long as the site (a reader may still hold one);
// equal records are shared, so a site kept busy by several receiver types keeps one record
// per method it found, not one per run.
#include <atomic>
#include <memory>
#include <vector>

#include "script/IVKS_Type.h"

namespace gs {

class VKS_MethodCacheSlot {
public:
    VKS_MethodCacheSlot() = default;
    VKS_MethodCacheSlot(const VKS_MethodCacheSlot&) = delete;
    VKS_MethodCacheSlot& operator=(const VKS_MethodCacheSlot&) = delete;
    ~VKS_MethodCacheSlot();

    // Null until the site first ran; then a record, failed when the site must search again.
    const MethodCache* Get() const noexcept { return rec_.load(std::memory_order_acquire); }
    // Publishes a copy of `rec`; a record without a method publishes the failed record.
    void Publish(const MethodCache& rec) noexcept;
    // Every script-class call site marks its record failed on every run: only the first
    // store is made.
    void MarkFailed() noexcept {
        if (rec_.load(std::memory_order_relaxed) != &failed_) rec_.store(&failed_, std::memory_order_release);
    }

    // The record one call fills, published when the call leaves (also by an exception) if
    // the call used it (a full call names its function first).
    class Fill {
    public:
        explicit Fill(VKS_MethodCacheSlot& slot) noexcept : slot_(slot) {}
        Fill(const Fill&) = delete;
        Fill& operator=(const Fill&) = delete;
        ~Fill() {
            if (!rec.function.IsNull()) slot_.Publish(rec);
        }
        MethodCache rec;

    private:
        VKS_MethodCacheSlot& slot_;
    };

private:
    static const MethodCache failed_;
    std::atomic<const MethodCache*> rec_{nullptr};
    std::vector<std::unique_ptr<MethodCache>> kept_;   // written under a process-wide lock
};

}  // namespace gs
