#pragma once
// The eight key-renaming maps and their data file "ObfuscationMaps" (eight little-endian
// 32-bit section lengths, then the sections, each enciphered with the file cipher). An
// entry line "X=Y" makes the lookup of Y answer X; the first entry for a key wins.
//
// The eight maps are one immutable set: a load builds a whole new set and publishes it with
// one store, so a reader on any thread sees either the old set or the new one, never a
// half-filled one. Each lookup reads one snapshot.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/clr/String.h"

namespace gs {

class ObfuscationMaps {
public:
    enum Section : int32_t {
        Msgs = 0,
        GetSetInts = 1,
        GetSetObjects = 2,
        GetSetStrings = 3,
        GetSetBools = 4,
        GetSetFloats = 5,
        GetSetMapInts = 6,
        GetSetMapTimes = 7,
        SectionCount = 8,
    };
    using Map = std::unordered_map<String, String, StringHash>;

    // One section as an open-addressing table over the keys' cached hashes.
    class Index {
    public:
        void Build(const Map& map);
        // The mapped name, or null.
        const String* Find(const String& name) const {
            if (slots_.empty()) return nullptr;
            const std::size_t h = name.Hash();
            const std::size_t mask = slots_.size() - 1;
            for (std::size_t i = h & mask;; i = (i + 1) & mask) {
                const Slot& s = slots_[i];
                if (!s.used) return nullptr;
                if (s.hash == h && s.key == name) return &s.value;
            }
        }
        bool Empty() const noexcept { return slots_.empty(); }

    private:
        struct Slot {
            std::size_t hash = 0;
            String key, value;
            bool used = false;
        };
        std::vector<Slot> slots_;
    };

    struct Set {
        std::array<Map, SectionCount> maps;
        std::array<Index, SectionCount> index;   // built from maps when published
        uint64_t generation = 0;                 // set when published
        // The mapped name, or name itself.
        String Lookup(int32_t section, const String& name) const { return Ref(section, name); }
        const String& Ref(int32_t section, const String& name) const {
            const String* v = index[static_cast<std::size_t>(section)].Find(name);
            return v ? *v : name;
        }
    };

    // The lookup of one section through the current set. An empty section answers the name
    // itself without taking the snapshot: its flag is published with the set.
    static String Lookup(int32_t section, const String& name) { return LookupRef(section, name); }
    // The same without a copy: valid until this thread's next lookup (which may move it to a
    // newer set); for an accessor that uses the key at once.
    static const String& LookupRef(int32_t section, const String& name) {
        if (static_cast<uint32_t>(section) >= SectionCount) return name;
        if (!(filled_.load(std::memory_order_acquire) & (1u << section))) return name;
        return LookupInSet(section, name);
    }
    // The current set (never null): several lookups that must agree read one snapshot.
    static std::shared_ptr<const Set> Snapshot();
    static uint64_t Generation() noexcept;
    // The data edition (DataEdition.h) of the current set; 0 before the first publish.
    static uint64_t Edition() noexcept;

    // Publishes a set (the maps are copied into a fresh immutable set).
    static void Publish(std::array<Map, SectionCount> maps);
    // Publishes the empty set.
    static void Clear();

    // Reads the data file and publishes what it holds. A file under 32 bytes publishes
    // the empty set. A section reaching past the end publishes the sections read before it
    // and then throws IOException naming the section.
    static void LoadFile(std::span<const uint8_t> bytes, uint32_t secret);
    // Adds the entries of one deciphered section to a map (first entry wins; a trailing CR
    // on a line is dropped before the '=' split).
    static void AddEntries(Map& map, std::span<const uint8_t> text);

private:
    static const String& LookupInSet(int32_t section, const String& name);
    static void PublishSet(std::shared_ptr<Set> set);
    // Bit k: section k of the current set has entries.
    static inline std::atomic<uint32_t> filled_{0};
};

}  // namespace gs
