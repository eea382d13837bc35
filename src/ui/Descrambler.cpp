// The data-file envelope: kind tag, seed byte, payload added byte-wise to a key stream made
// of the decimal digits of "Num".
#include <algorithm>
#include <cstring>
#include <string>

#include "core/Settings.h"
#include "ui/HubLink.h"
#include "ui/ResourceManager.h"

namespace gs {

namespace {

constexpr size_t kHead = 8;

// Sixteen bytes added lane by lane, each wrapping modulo 256.
typedef uint8_t V16 __attribute__((vector_size(16)));
typedef uint8_t V32 __attribute__((vector_size(32)));

// Key position of payload byte i: (seed + i + sum_{j<i} ((j + 1) mod 100)) mod L. Over
// 100 bytes the position moves by 5050, so the key stream repeats every 100 * L bytes; a
// few periods (about 8 KB) are built once and added block by block, sixteen bytes at a
// time. The last stream built is kept per thread (files scrambled alike build it once).
struct KeyStream {
    std::string key;
    int seed = -1;
    size_t span = 0;
    alignas(64) uint8_t bytes[8192 + 100 * 16];
};

const KeyStream& StreamFor(const std::string& key, uint8_t seed) {
    thread_local KeyStream ks;
    if (ks.seed == seed && ks.key == key) return ks;
    const uint32_t L = static_cast<uint32_t>(key.size());
    const size_t period = 100 * L;
    uint8_t step[100];
    for (uint32_t j = 0; j < 100; ++j) step[j] = static_cast<uint8_t>((1 + (j + 1) % 100) % L);
    uint32_t pos = seed % L;   // kept modulo L: no overflow however long the file
    for (size_t i = 0; i < period; ++i) {
        ks.bytes[i] = static_cast<uint8_t>(key[pos]);
        pos += step[i % 100];
        if (pos >= L) pos -= L;
    }
    size_t span = period;
    while (span * 2 <= 8192) {
        std::memcpy(ks.bytes + span, ks.bytes, span);
        span *= 2;
    }
    ks.span = span;
    ks.key = key;
    ks.seed = seed;
    return ks;
}

// dst = src + stream, byte-wise, four vectors of V a round.
template <class V>
[[gnu::always_inline]] inline void AddLanes(const uint8_t* __restrict src, const uint8_t* __restrict stream,
                                            uint8_t* __restrict dst, size_t m) {
    constexpr size_t W = sizeof(V);
    size_t i = 0;
    for (; i + 4 * W <= m; i += 4 * W) {
        V a0, a1, a2, a3, b0, b1, b2, b3;
        std::memcpy(&a0, src + i, W);
        std::memcpy(&a1, src + i + W, W);
        std::memcpy(&a2, src + i + 2 * W, W);
        std::memcpy(&a3, src + i + 3 * W, W);
        std::memcpy(&b0, stream + i, W);
        std::memcpy(&b1, stream + i + W, W);
        std::memcpy(&b2, stream + i + 2 * W, W);
        std::memcpy(&b3, stream + i + 3 * W, W);
        a0 += b0;
        a1 += b1;
        a2 += b2;
        a3 += b3;
        std::memcpy(dst + i, &a0, W);
        std::memcpy(dst + i + W, &a1, W);
        std::memcpy(dst + i + 2 * W, &a2, W);
        std::memcpy(dst + i + 3 * W, &a3, W);
    }
    for (; i + 16 <= m; i += 16) {
        V16 a, b;
        std::memcpy(&a, src + i, 16);
        std::memcpy(&b, stream + i, 16);
        a += b;
        std::memcpy(dst + i, &a, 16);
    }
    for (; i < m; ++i) dst[i] = static_cast<uint8_t>(src[i] + stream[i]);
}

void AddBlockNarrow(const uint8_t* src, const uint8_t* stream, uint8_t* dst, size_t m) {
    AddLanes<V16>(src, stream, dst, m);
}

// 32-byte lanes where the processor has AVX2 (asked once), as memcpy itself does.
[[gnu::target("avx2")]] void AddBlockWide(const uint8_t* src, const uint8_t* stream, uint8_t* dst, size_t m) {
    AddLanes<V32>(src, stream, dst, m);
}

void AddBlock(const uint8_t* src, const uint8_t* stream, uint8_t* dst, size_t m) {
    static const bool wide = __builtin_cpu_supports("avx2");
    (wide ? AddBlockWide : AddBlockNarrow)(src, stream, dst, m);
}

void Unscramble(const uint8_t* __restrict in, size_t n, uint8_t seed, const std::string& key,
                uint8_t* __restrict out) {
    const KeyStream& ks = StreamFor(key, seed);
    const size_t span = ks.span;
    for (size_t done = 0; done < n;) {
        const size_t m = std::min(span, n - done);
        AddBlock(in + done, ks.bytes, out + done, m);
        done += m;
    }
}

}  // namespace

std::string ResourceManager::KeyText() {
    const int32_t def = static_cast<int32_t>(Settings::GetInt("ui.defaultNum", 1314520));
    static const String kNum("Num");   // made once: the text's build costs as much as the lookup
    return std::to_string(ui::GlobalInt(kNum, def));
}

bool ResourceManager::Decrypt(const uint8_t* data, size_t size, Bytes& out) {
    if (!data || size <= 7) return false;
    if (std::memcmp(data, mfileHead.data(), 7) != 0 && std::memcmp(data, mfileHead2.data(), 7) != 0) return false;
    const std::string key = KeyText();
    const size_t n = size - kHead;
    out.resize(n);
    if (n) Unscramble(data + kHead, n, data[7], key, out.data());
    return true;
}

ResourceManager::Bytes ResourceManager::Decrypt(const Bytes& data) {
    Bytes out;
    if (!Decrypt(data.data(), data.size(), out)) return data;
    return out;
}

ResourceManager::Bytes ResourceManager::Encrypt(const Bytes& payload, uint8_t seed, bool secondTag) {
    const std::string key = KeyText();
    const auto& tag = secondTag ? mfileHead2 : mfileHead;
    Bytes out(kHead + payload.size());
    std::memcpy(out.data(), tag.data(), 7);
    out[7] = seed;
    // Scrambling subtracts what unscrambling adds: unscramble zeros to get the key stream.
    Bytes zeros(payload.size(), 0), stream(payload.size());
    if (!payload.empty()) Unscramble(zeros.data(), zeros.size(), seed, key, stream.data());
    for (size_t i = 0; i < payload.size(); ++i) out[kHead + i] = static_cast<uint8_t>(payload[i] - stream[i]);
    return out;
}

}  // namespace gs
