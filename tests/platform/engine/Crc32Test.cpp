#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "platform/engine/Crc32.h"

namespace gs::engine {
namespace {

// The fast path must give zlib's sum for every length and alignment, whole or in pieces.
TEST(Crc32Test, SameSumAsZlibWholeOrInPieces) {
    std::mt19937 rng(3);
    std::vector<unsigned char> bytes(70000);
    for (auto& b : bytes) b = static_cast<unsigned char>(rng());
    const size_t lengths[] = {0, 1, 63, 64, 255, 256, 257, 319, 320, 4096, 65537};
    for (size_t length : lengths)
        for (size_t offset : {0, 1, 7}) {
            const unsigned char* p = bytes.data() + offset;
            const auto want = static_cast<uint32_t>(::crc32_z(0, p, length));
            EXPECT_EQ(Crc32(0, p, length), want) << length << "+" << offset;
            const size_t cut = length / 3;
            EXPECT_EQ(Crc32(Crc32(0, p, cut), p + cut, length - cut), want) << length << "+" << offset;
        }
}

}  // namespace
}  // namespace gs::engine
