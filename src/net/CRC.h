#pragma once
// Standard reflected CRC-32 (IEEE 802.3, the one zlib computes).
#include <array>
#include <cstddef>
#include <cstdint>

namespace gs {

class CRC {
public:
    // CRC-32 of bytes [startIndex, size): size is an end index, not a length; 0 when the
    // range is empty.
    static uint32_t CRC32(const uint8_t* btStruct, int32_t startIndex, int32_t size);
    // Continues a running CRC over len bytes (crc = 0 to start).
    static uint32_t Update(uint32_t crc, const uint8_t* data, std::size_t len);
    static const std::array<uint32_t, 256>& CRC32Table();
};

}  // namespace gs
