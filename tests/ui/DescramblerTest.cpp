#include "UiTestSupport.h"

namespace gs::ui::test {
namespace {

class DescramblerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResourceManager::Init();
    }
    static void Num(int32_t n) { Settings::LoadText("{\"ui\": {\"defaultNum\": " + std::to_string(n) + "}}"); }
    // The descrambler written out plainly, with the seed growing in 64 bits.
    static Bytes Reference(const Bytes& file) {
        const std::string key = ResourceManager::KeyText();
        Bytes out(file.size() - 8);
        uint64_t k = file[7];
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<uint8_t>(key[(k + i) % key.size()] + file[8 + i]);
            k += (i + 1) % 100;
        }
        return out;
    }
};

TEST_F(DescramblerTest, EnvelopeTestPassesOtherFilesThrough) {
    Num(123);
    struct Case {
        std::string file;
        std::string expect;
    } cases[] = {
        {"Quenlor", "Quenlor"},                                   // 7 bytes: not wrapped
        {"Quenlor\x05", ""},                                      // tag and seed, empty payload
        {"not a wrapped file!!", "not a wrapped file!!"},         // neither tag
        {std::string("quenlor\x00\x00", 9), std::string("quenlor\x00\x00", 9)},   // tags are case-sensitive
        {std::string("Quenlor\x00\x00\x00\x00\x00", 12), "\x31\x33\x33\x31"},   // Num 123, seed 0
        {std::string("Morvane\x00\x00\x00\x00\x00", 12), "\x31\x33\x33\x31"},   // the second tag
        {std::string("Quenlor\x02\xff", 9), std::string("\x32", 1)},            // '3' + 0xff wraps
    };
    for (const auto& c : cases) EXPECT_EQ(Str(ResourceManager::Decrypt(Byt(c.file))), c.expect) << c.file;
}

TEST_F(DescramblerTest, KeyPositionGrowsByTheRunningSumAndMatchesTheReference) {
    for (int32_t num : {123, -45, 2147483647, 7}) {
        Num(num);
        Bytes file = Byt("Quenlor");
        file.push_back(251);
        for (int i = 0; i < 5000; ++i) file.push_back(static_cast<uint8_t>(i * 7));
        EXPECT_EQ(ResourceManager::Decrypt(file), Reference(file)) << num;
        // Scrambling gives the same bytes back.
        Bytes payload(file.begin() + 8, file.end());
        EXPECT_EQ(ResourceManager::Decrypt(ResourceManager::Encrypt(payload, 77, true)), payload) << num;
    }
    Num(123);
    EXPECT_EQ(ResourceManager::KeyText(), "123");
}

TEST_F(DescramblerTest, LongFilesKeepTheSeedModuloTheKeyLength) {
    // Far past the point where a 32-bit seed would overflow (about 43 MB) the key stream
    // still follows the formula; checked at positions computed in 64 bits.
    Num(-1234567890);
    const std::string key = ResourceManager::KeyText();
    const size_t n = 45u << 20;
    Bytes file(8 + n, 0);
    std::copy_n("Quenlor", 7, file.begin());
    file[7] = 9;
    Bytes out = ResourceManager::Decrypt(file);
    ASSERT_EQ(out.size(), n);
    for (uint64_t i : {uint64_t{0}, uint64_t{99}, uint64_t{100}, uint64_t{44} << 20, uint64_t{n - 1}}) {
        // sum_{j<i} ((j+1) mod 100) in closed form
        uint64_t full = i / 100, rest = i % 100;
        uint64_t sum = full * 4950 + rest * (rest + 1) / 2;
        EXPECT_EQ(out[i], static_cast<uint8_t>(key[(9 + i + sum) % key.size()])) << i;
    }
}

}  // namespace
}  // namespace gs::ui::test
