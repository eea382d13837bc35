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

// Key position of payload byte i: (seed + i + sum_{j<i} ((j + 1) mod 100)) mod L. Over
// 100 bytes the position moves by 5050, so the key stream repeats every 100 * L bytes; one
// period is built once and then added block by block (the loop vectorises).
void Unscramble(const uint8_t* in, size_t n, uint8_t seed, const std::string& key, uint8_t* out) {
    const size_t L = key.size();
    const size_t period = 100 * L;
    uint8_t stream[100 * 16];
    uint64_t k = seed % L;   // kept modulo L: no overflow however long the file
    for (size_t i = 0; i < period; ++i) {
        stream[i] = static_cast<uint8_t>(key[(k + i) % L]);
        k = (k + (i + 1) % 100) % L;
    }
    for (size_t done = 0; done < n;) {
        size_t m = std::min(period, n - done);
        const uint8_t* src = in + done;
        uint8_t* dst = out + done;
        for (size_t i = 0; i < m; ++i) dst[i] = static_cast<uint8_t>(src[i] + stream[i]);
        done += m;
    }
}

}  // namespace

std::string ResourceManager::KeyText() {
    const int32_t def = static_cast<int32_t>(Settings::GetInt("ui.defaultNum", 1314520));
    return std::to_string(ui::GlobalInt(String("Num"), def));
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
