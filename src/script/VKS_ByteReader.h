#pragma once
// Little-endian reader over a byte range that knows its position and length, as the
// packed record readers need. Every read is bounds-checked: reading past the end throws
// the platform's I/O error and leaves the position unchanged.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace gs {

class VKS_ByteReader {
public:
    VKS_ByteReader(const uint8_t* data, std::size_t size) noexcept : data_(data), size_(size) {}
    explicit VKS_ByteReader(std::span<const uint8_t> bytes) noexcept : VKS_ByteReader(bytes.data(), bytes.size()) {}
    explicit VKS_ByteReader(const std::vector<uint8_t>& bytes) noexcept
        : VKS_ByteReader(bytes.data(), bytes.size()) {}

    std::size_t Position() const noexcept { return pos_; }
    std::size_t Length() const noexcept { return size_; }
    std::size_t Remaining() const noexcept { return size_ - pos_; }
    bool AtEnd() const noexcept { return pos_ >= size_; }

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    // A view of the next count bytes, valid while the underlying bytes live.
    std::string_view ReadBytes(std::size_t count);

private:
    void Need(std::size_t count) const;

    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Little-endian appends to a byte vector.
inline void WriteU16LE(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void WriteU32LE(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace gs
