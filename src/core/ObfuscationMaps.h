#pragma once
// The eight key-renaming maps and their data file "ObfuscationMaps" (eight little-endian
// 32-bit section lengths, then the sections, each enciphered with the file cipher). An
// entry line "X=Y" makes the lookup of Y answer X; the first entry for a key wins.
//
// The eight maps are one immutable set: a load builds a whole new set and publishes it with
// one store, so a reader on any thread sees either the old set or the new one, never a
// half-filled one. Each lookup reads one snapshot.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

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

    struct Set {
        std::array<Map, SectionCount> maps;
        uint64_t generation = 0;   // set when published
        // The mapped name, or name itself.
        String Lookup(int32_t section, const String& name) const {
            const Map& m = maps[static_cast<std::size_t>(section)];
            if (m.empty()) return name;
            auto it = m.find(name);
            return it == m.end() ? name : it->second;
        }
    };

    // The lookup of one section through the current set.
    static String Lookup(int32_t section, const String& name);
    // The current set (never null): several lookups that must agree read one snapshot.
    static std::shared_ptr<const Set> Snapshot();
    static uint64_t Generation() noexcept;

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
};

}  // namespace gs
