#pragma once
// One process-wide counter of data changes: a table edit, a new localisation table or a new
// key-map set each takes a fresh, larger number, so the largest number among them changes
// exactly when one of them did. Caches of localised words key on it.
#include <atomic>
#include <cstdint>

namespace gs {

inline uint64_t NextDataEdition() noexcept {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace gs
