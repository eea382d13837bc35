#pragma once
// CRC-32 as zlib's crc32 computes it (start from 0; feed pieces in order), faster on big buffers.
#include <cstddef>
#include <cstdint>

namespace gs::engine {

uint32_t Crc32(uint32_t crc, const void* data, size_t length);

}  // namespace gs::engine
