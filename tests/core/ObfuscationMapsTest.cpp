// The key-renaming maps: entry lines, the data file's layout and faults, and readers on other
// threads while the set is republished.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/CoreTestSupport.h"
#include "core/GlobalData.h"
#include "core/ObfuscationMaps.h"
#include "platform/clr/Exceptions.h"

namespace gs {
namespace {

using M = ObfuscationMaps;
constexpr uint32_t kSecret = 0x2D3B1C47u;

std::string S(const String& s) { return s.ToUtf8(); }

class ObfuscationMapsTest : public ::testing::Test {
protected:
    void TearDown() override { M::Clear(); }
};

TEST_F(ObfuscationMapsTest, EntryLines) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> entries;   // looked-up key -> answer
    };
    const Case cases[] = {
        {"P=Q\nR=Q\nS", {{"Q", "P"}, {"S", "S"}, {"P", "P"}}},   // the first entry wins
        {"=Q\nP=", {{"Q", ""}, {"", "P"}}},
        {"P=Q\r\nX=Y\r\n", {{"Q", "P"}, {"Y", "X"}}},           // a trailing CR is no part of the key
        {"A=B=C\nnone", {{"B", "B"}, {"B=C", "B=C"}, {"none", "none"}}},
        {"k=\xE4\xB8\xAD", {{"\xE4\xB8\xAD", "k"}}},
    };
    for (const Case& c : cases) {
        M::Map map;
        M::AddEntries(map, coretest::Bytes(c.text));
        std::array<M::Map, M::SectionCount> maps;
        maps[M::GetSetInts] = map;
        M::Publish(std::move(maps));
        for (const auto& [key, answer] : c.entries)
            EXPECT_EQ(S(GlobalData::MapIntKey(String::FromUtf8(key))), answer) << c.text << " / " << key;
        EXPECT_EQ(S(GlobalData::MapMsgKey(String("Q"))), "Q");   // other sections stay empty
    }
}

TEST_F(ObfuscationMapsTest, SectionsGoToTheirMapsInOrder) {
    std::vector<std::string> sections;
    for (int k = 0; k < 8; ++k) sections.push_back("v" + std::to_string(k) + "=key");
    M::LoadFile(coretest::Bytes(coretest::MapsFile(sections, kSecret)), kSecret);
    String (*const lookups[])(const String&) = {GlobalData::MapMsgKey,    GlobalData::MapIntKey,   GlobalData::MapObjectKey,
                                                GlobalData::MapStringKey, GlobalData::MapBoolKey,  GlobalData::MapFloatKey,
                                                GlobalData::MapMapIntKey, GlobalData::MapMapTimeKey};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(S(lookups[k](String("key"))), "v" + std::to_string(k));

    // A reload without an entry removes it; under 32 bytes empties every map.
    M::LoadFile(coretest::Bytes(coretest::MapsFile({"", "w=key"}, kSecret)), kSecret);
    EXPECT_EQ(S(GlobalData::MapMsgKey(String("key"))), "key");
    EXPECT_EQ(S(GlobalData::MapIntKey(String("key"))), "w");
    M::LoadFile(coretest::Bytes(std::string(31, '\0')), kSecret);
    EXPECT_EQ(S(GlobalData::MapIntKey(String("key"))), "key");
}

TEST_F(ObfuscationMapsTest, LengthsBelowOneTakeNoBytes) {
    // Lengths 0, 5, -3, 4: section 1 is the five bytes at 32, section 3 starts at 37.
    std::string s1 = "a=one", s3 = "b=tw";
    BlockCipher c;
    c.Encrypt(reinterpret_cast<uint8_t*>(s1.data()), 5, kSecret);
    c.Encrypt(reinterpret_cast<uint8_t*>(s3.data()), 4, kSecret);
    std::string file(32, '\0');
    const int32_t lengths[8] = {0, 5, -3, 4, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k)
        for (int b = 0; b < 4; ++b) file[k * 4 + b] = static_cast<char>((static_cast<uint32_t>(lengths[k]) >> (8 * b)) & 0xFF);
    file += s1 + s3;
    M::LoadFile(coretest::Bytes(file), kSecret);
    EXPECT_EQ(S(GlobalData::MapIntKey(String("one"))), "a");
    EXPECT_EQ(S(GlobalData::MapStringKey(String("tw"))), "b");
}

TEST_F(ObfuscationMapsTest, ASectionPastTheEndKeepsTheSectionsBeforeIt) {
    std::string file = coretest::MapsFile({"m=k", "i=k"}, kSecret);
    for (const uint32_t len : {1000u, 0x7FFFFFFFu}) {   // also a length whose end overflows 32 bits
        std::string bad = file;
        for (int b = 0; b < 4; ++b) bad[2 * 4 + b] = static_cast<char>((len >> (8 * b)) & 0xFF);
        try {
            M::LoadFile(coretest::Bytes(bad), kSecret);
            ADD_FAILURE() << "no error";
        } catch (const IOException& e) {
            EXPECT_NE(S(e.Message()).find("section 2"), std::string::npos) << S(e.Message());
        }
        EXPECT_EQ(S(GlobalData::MapMsgKey(String("k"))), "m");
        EXPECT_EQ(S(GlobalData::MapIntKey(String("k"))), "i");
        EXPECT_EQ(S(GlobalData::MapObjectKey(String("k"))), "k");
    }
}

// A thread answers from copies of its own: they must follow every new set (whose values may
// sit where the old set's were) and stay right past the copies' regrowth and their limit.
TEST_F(ObfuscationMapsTest, AnswersFollowEachSetPastManyKeys) {
    constexpr int kKeys = 6000;
    auto publish = [](const char* prefix) {
        std::array<M::Map, M::SectionCount> maps;
        for (int i = 0; i < kKeys; ++i)
            maps[M::GetSetInts].emplace(String::FromUtf8("k" + std::to_string(i)),
                                        String::FromUtf8(prefix + std::to_string(i)));
        M::Publish(std::move(maps));
    };
    int wrong = 0;
    std::thread reader([&] {
        for (const char* prefix : {"v", "w", "v"}) {
            publish(prefix);
            for (int round = 0; round < 2; ++round)
                for (int i = 0; i < kKeys; ++i) {
                    const String key = String::FromUtf8("k" + std::to_string(i));
                    const String& held = M::LookupRef(M::GetSetInts, key);
                    // Two more lookups, so a regrowth or a reset falls after the held answer too.
                    for (int other : {kKeys - 1 - i, (i * 7) % kKeys}) {
                        const String k = String::FromUtf8("k" + std::to_string(other));
                        if (S(GlobalData::MapIntKey(k)) != prefix + std::to_string(other)) ++wrong;
                    }
                    if (S(held) != prefix + std::to_string(i)) ++wrong;
                }
        }
    });
    reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(ObfuscationMapsTest, ReadersSeeWholeGenerationsThroughReloads) {
    // Generation g maps "k" to "g<g>" in all eight sections.
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    auto worker = [&] {
        int last = -1;
        while (!done.load()) {
            auto snap = M::Snapshot();
            const std::string first = S(snap->Lookup(0, String("k")));
            for (int k = 1; k < 8; ++k)
                if (S(snap->Lookup(k, String("k"))) != first) ++bad;
            const std::string one = S(GlobalData::MapFloatKey(String("k")));
            if (one != "k") {
                const int g = std::stoi(one.substr(1));
                if (g < last) ++bad;   // a thread never goes back to an older set
                last = g;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back(worker);
    for (int g = 0; g < 200; ++g) {
        std::vector<std::string> sections(8, "g" + std::to_string(g) + "=k\nfill" + std::to_string(g) + "=x");
        M::LoadFile(coretest::Bytes(coretest::MapsFile(sections, kSecret)), kSecret);
    }
    done.store(true);
    for (auto& t : threads) t.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(S(GlobalData::MapMsgKey(String("k"))), "g199");
}

}  // namespace
}  // namespace gs
