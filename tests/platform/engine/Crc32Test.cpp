#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "platform/engine/Crc32.h"

namespace gs::engine {
namespace {

uint32_t Zlib(uint32_t crc, const unsigned char* p, size_t n) { return static_cast<uint32_t>(::crc32_z(crc, p, n)); }

// The fast path must give zlib's sum for every length and alignment, whole or in pieces, and
// go on from any earlier sum.
TEST(Crc32Test, SameSumAsZlibOnEveryLengthAndAlignment) {
    std::mt19937 rng(3);
    std::vector<unsigned char> bytes(300000);
    for (auto& b : bytes) b = static_cast<unsigned char>(rng());
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 300; ++n) lengths.push_back(n);
    for (size_t n : {319, 320, 321, 511, 512, 513, 4095, 4096, 65537, 262143}) lengths.push_back(n);
    int mismatches = 0;
    for (size_t length : lengths)
        for (size_t offset : {0, 1, 3, 5, 7, 9, 15, 33}) {
            const unsigned char* p = bytes.data() + offset;
            const uint32_t want = Zlib(0, p, length);
            const uint32_t whole = Crc32(0, p, length);
            const size_t cut = length / 3;
            const uint32_t pieces = Crc32(Crc32(0, p, cut), p + cut, length - cut);
            const uint32_t from = Zlib(0, bytes.data(), offset);
            const uint32_t onward = Crc32(from, p, length);
            if (whole != want || pieces != want || onward != Zlib(from, p, length)) {
                if (++mismatches <= 10)
                    ADD_FAILURE() << "length " << length << " offset " << offset << ": " << std::hex << whole << " "
                                  << pieces << " " << onward << " instead of " << want;
            }
        }
    EXPECT_EQ(mismatches, 0);
}

// Known sums: the check value of the CRC-32 catalogue, and a long run of one byte value where a
// wrong folding constant would show.
TEST(Crc32Test, KnownSums) {
    EXPECT_EQ(Crc32(0, "123456789", 9), 0xcbf43926u);
    EXPECT_EQ(Crc32(0, nullptr, 0), 0u);
    const std::vector<unsigned char> ff(1 << 20, 0xff), zero(1 << 20, 0);
    EXPECT_EQ(Crc32(0, ff.data(), ff.size()), Zlib(0, ff.data(), ff.size()));
    EXPECT_EQ(Crc32(0, zero.data(), zero.size()), Zlib(0, zero.data(), zero.size()));
}

}  // namespace
}  // namespace gs::engine
