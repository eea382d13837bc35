#pragma once
// Cycle collector for host objects, by trial deletion: every tracked object's refcount is
// reduced by the references other tracked objects hold to it; what is left over is held
// from outside (stacks, globals, untracked owners). Everything not reachable from those is
// a garbage cycle: its references are cleared (Object::ClearRefs) and the refcounts free it.
//
// Run it on the main thread at a quiet point (between frames): objects must not be
// mutated by other threads while it traverses them.
#include <cstddef>

namespace gs {

// Reclaims unreachable cycles; answers how many objects were found in garbage cycles.
std::size_t CollectCycles();
// Number of objects under the collector's watch.
std::size_t GcTrackedCount();

// Held by threads while they run script code off the main thread (the script worker,
// script threads): CollectCycles does nothing while one is held.
class GcPauseScope {
public:
    GcPauseScope() noexcept;
    ~GcPauseScope();
    GcPauseScope(const GcPauseScope&) = delete;
    GcPauseScope& operator=(const GcPauseScope&) = delete;
};

}  // namespace gs
