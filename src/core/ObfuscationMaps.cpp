#include "core/ObfuscationMaps.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "core/DataEdition.h"
#include "net/PacketAES.h"
#include "platform/clr/Exceptions.h"

namespace gs {
namespace {

struct Published {
    std::mutex lock;
    std::shared_ptr<const ObfuscationMaps::Set> current = std::make_shared<ObfuscationMaps::Set>();
    std::atomic<uint64_t> generation{0};
    std::atomic<uint64_t> edition{0};
};

Published& published() {
    static auto* p = new Published();   // outlives every thread's cached snapshot
    return *p;
}

// Each thread keeps the snapshot it read last; the shared part is one counter that changes
// only on publish, so lookups from many threads touch no shared cache line for writing.
struct LocalSnapshot {
    uint64_t generation = ~0ull;
    std::shared_ptr<const ObfuscationMaps::Set> set;
};
thread_local LocalSnapshot t_local;
// The fast path reads only these trivially destructible copies.
thread_local uint64_t t_generation = ~0ull;
thread_local const ObfuscationMaps::Set* t_set = nullptr;

const ObfuscationMaps::Set& Refresh(Published& p) {
    LocalSnapshot& local = t_local;
    std::shared_ptr<const ObfuscationMaps::Set> old;   // may be the last holder: freed outside the lock
    {
        std::lock_guard l(p.lock);
        old = std::exchange(local.set, p.current);
        local.generation = p.generation.load(std::memory_order_relaxed);
    }
    t_set = local.set.get();
    t_generation = local.generation;
    return *t_set;
}

inline const ObfuscationMaps::Set& Current() {
    Published& p = published();
    const uint64_t g = p.generation.load(std::memory_order_acquire);
    if (t_generation == g && t_set) [[likely]]
        return *t_set;
    return Refresh(p);
}

// Every copy of a String writes its buffer's count, so readers on many threads answering
// the same keys from the set's own values would all write one cache line. Each thread
// answers from copies of its own instead, made at its first hit of a value in the current
// set (open addressing by the value's address; emptied when the set changes or it fills).
using LocalSlot = std::pair<const String*, String>;
struct LocalValues {
    static constexpr std::size_t kMaxCount = 4096;
    std::size_t count = 0;
    std::vector<LocalSlot> slots;
    // The table before the last regrowth or reset, so an answer handed out just before one
    // stays readable until the next.
    std::vector<LocalSlot> retired;
};
thread_local LocalValues t_values;
// The fast path reads only these trivially destructible copies.
thread_local uint64_t t_valuesGeneration = ~0ull;
thread_local LocalSlot* t_valueSlots = nullptr;
thread_local unsigned t_valueBits = 0;

inline std::size_t LocalIndex(const String* v, unsigned bits) {
    return static_cast<std::size_t>((reinterpret_cast<uintptr_t>(v) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - bits));
}

[[gnu::noinline]] const String& AddLocalCopy(const String& value) {
    LocalValues& c = t_values;
    if (t_valuesGeneration != t_generation || c.count >= LocalValues::kMaxCount || c.slots.empty()) {
        if (c.slots.empty()) t_valueBits = 6;
        c.retired = std::exchange(c.slots, std::vector<LocalSlot>(std::size_t{1} << t_valueBits));
        c.count = 0;
        t_valuesGeneration = t_generation;
    } else if ((c.count + 1) * 2 > c.slots.size()) {
        c.retired = std::exchange(c.slots, std::vector<LocalSlot>(std::size_t{1} << ++t_valueBits));
        const std::size_t m = c.slots.size() - 1;
        for (const auto& s : c.retired) {
            if (!s.first) continue;
            std::size_t j = LocalIndex(s.first, t_valueBits);
            while (c.slots[j].first) j = (j + 1) & m;
            c.slots[j] = s;
        }
    }
    t_valueSlots = c.slots.data();
    const std::size_t m = c.slots.size() - 1;
    std::size_t i = LocalIndex(&value, t_valueBits);
    while (c.slots[i].first) i = (i + 1) & m;
    ++c.count;
    c.slots[i] = {&value, String(value.View())};
    return c.slots[i].second;
}

inline const String& LocalCopy(const String& value) {
    if (t_valuesGeneration == t_generation) [[likely]] {
        const unsigned bits = t_valueBits;
        const std::size_t mask = (std::size_t{1} << bits) - 1;
        for (std::size_t i = LocalIndex(&value, bits);; i = (i + 1) & mask) {
            const LocalSlot& s = t_valueSlots[i];
            if (s.first == &value) [[likely]]
                return s.second;
            if (!s.first) break;
        }
    }
    return AddLocalCopy(value);
}

}  // namespace

void ObfuscationMaps::PublishSet(std::shared_ptr<Set> set) {
    uint32_t filled = 0;
    for (int32_t k = 0; k < ObfuscationMaps::SectionCount; ++k) {
        set->index[static_cast<std::size_t>(k)].Build(set->maps[static_cast<std::size_t>(k)]);
        if (!set->index[static_cast<std::size_t>(k)].Empty()) filled |= 1u << k;
    }
    Published& p = published();
    std::shared_ptr<const ObfuscationMaps::Set> old;
    {
        std::lock_guard l(p.lock);
        set->generation = p.generation.load(std::memory_order_relaxed) + 1;
        old = std::exchange(p.current, std::move(set));
        p.generation.store(p.current->generation, std::memory_order_release);
        p.edition.store(NextDataEdition(), std::memory_order_release);
        filled_.store(filled, std::memory_order_release);
    }
}

namespace {

int32_t byte2int(std::span<const uint8_t> bytes, std::size_t index) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[index]) | static_cast<uint32_t>(bytes[index + 1]) << 8 |
                                static_cast<uint32_t>(bytes[index + 2]) << 16 |
                                static_cast<uint32_t>(bytes[index + 3]) << 24);
}

}  // namespace

void ObfuscationMaps::Index::Build(const Map& map) {
    slots_.clear();
    if (map.empty()) return;
    std::size_t size = 16;
    while (size < map.size() * 2) size *= 2;
    slots_.resize(size);
    const std::size_t mask = size - 1;
    for (const auto& [key, value] : map) {
        const std::size_t h = key.Hash();
        std::size_t i = h & mask;
        while (slots_[i].used) i = (i + 1) & mask;
        slots_[i] = Slot{h, key, value, true};
    }
}

const String& ObfuscationMaps::LookupInSet(int32_t section, const String& name) {
    const String* v = Current().index[static_cast<std::size_t>(section)].Find(name);
    return v ? LocalCopy(*v) : name;
}

std::shared_ptr<const ObfuscationMaps::Set> ObfuscationMaps::Snapshot() {
    Current();
    return t_local.set;
}

uint64_t ObfuscationMaps::Generation() noexcept { return published().generation.load(std::memory_order_acquire); }

uint64_t ObfuscationMaps::Edition() noexcept { return published().edition.load(std::memory_order_acquire); }

void ObfuscationMaps::Publish(std::array<Map, SectionCount> maps) {
    auto set = std::make_shared<Set>();
    set->maps = std::move(maps);
    PublishSet(std::move(set));
}

void ObfuscationMaps::Clear() { PublishSet(std::make_shared<Set>()); }

void ObfuscationMaps::AddEntries(Map& map, std::span<const uint8_t> text) {
    String all = String::FromUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    for (String line : all.Split(u'\n')) {
        if (line.Length() > 0 && line[line.Length() - 1] == u'\r') line = line.Substring(0, line.Length() - 1);
        int32_t eq = line.IndexOf(u'=');
        if (eq < 0 || line.IndexOf(u'=', eq + 1) >= 0) continue;
        map.emplace(line.Substring(eq + 1), line.Substring(0, eq));   // the first entry for a key wins
    }
}

void ObfuscationMaps::LoadFile(std::span<const uint8_t> bytes, uint32_t secret) {
    auto set = std::make_shared<Set>();
    if (bytes.size() < 32) {
        PublishSet(std::move(set));
        return;
    }
    uint64_t pos = 32;
    for (int32_t k = 0; k < SectionCount; ++k) {
        const int32_t len = byte2int(bytes, static_cast<std::size_t>(k) * 4);
        if (len < 1) continue;
        // Positions are 64-bit and checked before anything is copied.
        if (pos + static_cast<uint64_t>(len) > bytes.size()) {
            PublishSet(std::move(set));
            throw IOException(String("ObfuscationMaps: section ") + String(std::to_string(k).c_str()) +
                              String(" (") + String(std::to_string(len).c_str()) +
                              String(" bytes) reaches past the end of the file"));
        }
        std::vector<uint8_t> section(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(pos + static_cast<uint64_t>(len)));
        std::vector<uint8_t> plain = FileAES::Decrypt(section, len, secret);
        AddEntries(set->maps[static_cast<std::size_t>(k)], plain);
        pos += static_cast<uint64_t>(len);
    }
    PublishSet(std::move(set));
}

}  // namespace gs
