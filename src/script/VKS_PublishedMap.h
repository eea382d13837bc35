#pragma once
// A lazily filled cache that several threads read while one at a time adds: readers never
// lock (a hit is a few acquire loads), a miss takes the writer's lock, looks again and adds.
// Entries never move or change once added; they and every outgrown slot array live as long
// as the map (a reader may still be probing an old array). Arrays double, so what is kept
// stays within twice the final one.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace gs {

template <class K, class V, class Hash>
class VKS_PublishedMap {
public:
    VKS_PublishedMap() = default;
    VKS_PublishedMap(const VKS_PublishedMap&) = delete;
    VKS_PublishedMap& operator=(const VKS_PublishedMap&) = delete;

    const V* Find(const K& key) const noexcept {
        const Slots* s = slots_.load(std::memory_order_acquire);
        if (!s) return nullptr;
        const std::size_t mask = s->size - 1;
        for (std::size_t i = Spread(key) & mask;; i = (i + 1) & mask) {
            const Node* n = s->at[i].load(std::memory_order_acquire);
            if (!n) return nullptr;
            if (n->key == key) return &n->value;
        }
    }

    // The entry for `key`, made by `make()` under the writer's lock when missing. A `make`
    // that throws adds nothing.
    template <class Make>
    const V& GetOrAdd(const K& key, Make&& make) {
        if (const V* v = Find(key)) return *v;
        std::lock_guard<std::mutex> lock(writer_);
        if (const V* v = Find(key)) return *v;
        auto node = std::make_unique<Node>(Node{key, make()});
        const Node* added = node.get();
        nodes_.push_back(std::move(node));
        try {
            Insert(added);
        } catch (...) {
            nodes_.pop_back();
            throw;
        }
        return added->value;
    }

    std::size_t size() const noexcept { return count_.load(std::memory_order_relaxed); }

private:
    struct Node {
        K key;
        V value;
    };
    struct Slots {
        explicit Slots(std::size_t n) : size(n), at(new std::atomic<const Node*>[n]) {
            for (std::size_t i = 0; i < n; ++i) at[i].store(nullptr, std::memory_order_relaxed);
        }
        std::size_t size;
        std::unique_ptr<std::atomic<const Node*>[]> at;
    };

    static std::size_t Spread(const K& key) noexcept {
        const std::size_t h = Hash{}(key);
        return h ^ (h >> 29);
    }

    static void Place(Slots& s, const Node* n) noexcept {
        const std::size_t mask = s.size - 1;
        std::size_t i = Spread(n->key) & mask;
        while (s.at[i].load(std::memory_order_relaxed)) i = (i + 1) & mask;
        s.at[i].store(n, std::memory_order_release);
    }

    // Under writer_.
    void Insert(const Node* n) {
        const std::size_t count = count_.load(std::memory_order_relaxed) + 1;
        Slots* cur = arrays_.empty() ? nullptr : arrays_.back().get();
        if (!cur || count * 2 > cur->size) {
            auto grown = std::make_unique<Slots>(cur ? cur->size * 2 : 8);
            for (const auto& node : nodes_) Place(*grown, node.get());
            arrays_.push_back(std::move(grown));
            slots_.store(arrays_.back().get(), std::memory_order_release);
        } else {
            Place(*cur, n);
        }
        count_.store(count, std::memory_order_relaxed);
    }

    std::atomic<const Slots*> slots_{nullptr};
    std::atomic<std::size_t> count_{0};
    std::mutex writer_;
    std::vector<std::unique_ptr<Node>> nodes_;     // under writer_
    std::vector<std::unique_ptr<Slots>> arrays_;   // under writer_
};

}  // namespace gs
