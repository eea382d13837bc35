#include "net/CRC.h"

#include <cstring>

namespace gs {

namespace {

// Eight tables for slicing-by-8: table 0 is the classic byte table.
struct Tables {
    std::array<std::array<uint32_t, 256>, 8> t{};
    Tables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s) t[s][i] = t[0][t[s - 1][i] & 0xFF] ^ (t[s - 1][i] >> 8);
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

}  // namespace

const std::array<uint32_t, 256>& CRC::CRC32Table() { return T().t[0]; }

uint32_t CRC::Update(uint32_t crc, const uint8_t* p, std::size_t len) {
    const auto& t = T().t;
    uint32_t c = ~crc;
    while (len >= 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        lo ^= c;
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        len -= 8;
    }
    while (len--) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

uint32_t CRC::CRC32(const uint8_t* btStruct, int32_t startIndex, int32_t size) {
    if (!btStruct || startIndex < 0 || startIndex >= size) return 0;
    return Update(0, btStruct + startIndex, static_cast<std::size_t>(size - startIndex));
}

}  // namespace gs
