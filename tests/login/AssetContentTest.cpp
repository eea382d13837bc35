/*
 * Exercises the path of a bundle from its "url|size|sum" list entry to the file in the data
 * folder: the entry is parsed, compared with what is on disk, and a finished download is checked
 * before it is moved to its final name. A second strand covers the cache index, a text kept in
 * PlayerPrefs that gives each path the day it expires. That index also lives in static memory, so
 * tests call ABCache::Forget to make the next access read the stored text again. Fixed clocks
 * stand in for passing days, and an engine tick stands in for the end of a frame.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <zlib.h>

#include "login/AssetContent.h"
#include "platform/clr/Clock.h"
#include "platform/clr/DateTime.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/PlayerPrefs.h"
#include "ui/DiversePlatformPath.h"

namespace gs {
namespace {

using engine::test::S;

class AssetContentTest : public engine::test::EngineTest {
protected:
    std::filesystem::path Data() const { return std::filesystem::path(S(DiversePlatformPath::GetLocalDataPath())); }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next line runs. Binary mode keeps the file size equal to bytes.size(), which the size checks
    // depend on.
    void Put(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
};

// An entry is refused as a whole when its size or file name is bad, but a sum that is not hex only
// leaves sum empty. Sizes may carry thousands commas ("1,024" gives 1024) and must fit an int32:
// 2147483647 is taken and 2147483648 is not. Sums come out in lower case. A name must not be
// empty, climb out with "..", or hold a comma, which separates path and day in the cache index.
TEST_F(AssetContentTest, EntriesParseOrAreRefused) {
    const struct {
        const char* text;
        bool made;
        const char* fileName;
        int32_t size;
        const char* sum;
    } cases[] = {
        {"http://h/ab/ui.ab|1,024", true, "ui.ab", 1024, ""},
        {"http://h/ab/ui.ab|2147483647|0A1B2C3D", true, "ui.ab", 2147483647, "0a1b2c3d"},
        {"http://h/ab/ui.ab|5|nothex", true, "ui.ab", 5, ""},
        {"http://h/ab/ui.ab", false, "", 0, ""},
        {"http://h/ab/ui.ab|2147483648", false, "", 0, ""},
        {"http://h/ab/ui.ab|-1", false, "", 0, ""},
        {"http://h/ab/ui.ab|12x", false, "", 0, ""},
        {"http://h/ab/..|5", false, "", 0, ""},
        {"http://h/ab/a,b.ab|5", false, "", 0, ""},
        {"http://h/ab/a\\..\\b|5", false, "", 0, ""},
        {"http://h/ab/|5", false, "", 0, ""},
        {"StreamingAssetsPath/../../etc/passwd|5", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        Ref<AssetContent> ac = AssetContent::Create(String(c.text), BundleType::Interface);
        // The assertion ends the test on a mismatch, so a null entry is never read below.
        ASSERT_EQ(static_cast<bool>(ac), c.made) << c.text;
        if (!ac) continue;
        EXPECT_EQ(S(ac->fileName), c.fileName);
        EXPECT_EQ(ac->size, c.size);
        EXPECT_EQ(S(ac->sum), c.sum);
        EXPECT_FALSE(ac->isStreamingAssets);
    }
    // An entry packed with the game counts as existing although no file was written for it here.
    // Its prefix is swapped for the streaming assets path plus "AssetBundles/".
    Ref<AssetContent> packed = AssetContent::Create(String("StreamingAssetsPath/base.ab|10"), BundleType::Image);
    ASSERT_TRUE(packed);
    EXPECT_TRUE(packed->isStreamingAssets);
    EXPECT_TRUE(packed->isExist);
    EXPECT_EQ(S(packed->urlLocal()), S(DiversePlatformPath::GetStreamingAssetsPath()) + "AssetBundles/base.ab");
}

// A file on disk counts as present only if its length equals the listed one. Here five bytes match
// "5", while "4" and "6" both report the bundle as missing.
TEST_F(AssetContentTest, PresentOnlyWithTheListedSize) {
    Put(Data() / "ui.ab", "12345");
    for (const auto& [size, present] : std::vector<std::pair<const char*, bool>>{{"5", true}, {"4", false}, {"6", false}}) {
        Ref<AssetContent> ac = AssetContent::Create(String("http://h/ui.ab|") + String(size), BundleType::Interface);
        ASSERT_TRUE(ac);
        EXPECT_EQ(ac->isExist, present) << size;
    }
}

// Days are whole numbers, and Add sets an entry's day to today + 10. Clear drops the entries whose
// day has passed and deletes their files too, but only inside the data folder.
TEST_F(AssetContentTest, CacheIndexRenewsAndExpiresInsideTheDataFolderOnly) {
    const int64_t day0 = DateTime(2026, 12, 30).Ticks();
    const String a = DiversePlatformPath::GetLocalDataPath() + String("a.ab");
    const String b = DiversePlatformPath::GetLocalDataPath() + String("b.ab");
    const String outside = String::FromUtf8((root / "outside.ab").string());
    Put(S(a), "a");
    Put(S(b), "b");
    Put(S(outside), "o");
    {
        ScopedClock clock(std::make_shared<FixedClock>(day0));
        const int32_t today = ABCache::Today();
        // The stored form is "path,day" joined by '|'. "bad" has one field and "x,y,z" has three,
        // so both are skipped on reading. The outside file and b remain, and adding a makes the
        // three entries expected below.
        engine::PlayerPrefs::SetString(String("ABCache"), outside + String(",1|bad|x,y,z|") + b + String(",") +
                                                              String::FromUtf8(std::to_string(today + 3)));
        // Without this, an index already in memory would hide the text just stored.
        ABCache::Forget();
        ABCache::Add(a);
        ASSERT_EQ(ABCache::Entries().size(), 3u);
        EXPECT_EQ(ABCache::Entries().back().second, today + 10);
        ABCache::Clear();   // the outside entry expired: dropped from the index, its file kept
        EXPECT_EQ(ABCache::Entries().size(), 2u);
        EXPECT_TRUE(std::filesystem::exists(S(outside)));
    }
    {
        // Five days later b (day 3) has expired and loses its file, while a (day 10) stays.
        ScopedClock clock(std::make_shared<FixedClock>(day0 + 5 * TimeSpan::TicksPerDay));
        ABCache::Forget();   // a new process reads the stored index
        ABCache::Clear();
        EXPECT_FALSE(std::filesystem::exists(S(b)));
        EXPECT_TRUE(std::filesystem::exists(S(a)));
        // Today() is now five days further on, so taking 5 off gives the first day again. The
        // stored day must still be that day + 10, because Clear does not renew what it keeps.
        EXPECT_EQ(S(engine::PlayerPrefs::GetString(String("ABCache"))),
                  S(a) + "," + std::to_string(ABCache::Today() - 5 + 10));
    }
    ABCache::Forget();
}

// Renewals are written to the store once per frame: after the frame a fresh reader of the
// data folder sees every one of them, and a second engine gets its own write.
TEST_F(AssetContentTest, RenewalsOfAFrameReachTheStoreAfterIt) {
    // A separate store opened on the folder sees only what has been written to disk, not values
    // still held in the engine's memory.
    auto stored = [&] {
        engine::PlayerPrefsStore reader(root / "data");
        return S(reader.GetString(String("ABCache")));
    };
    ABCache::Forget();
    // None of these files exists: the index records a path without looking for it.
    for (const char* n : {"a.ab", "b.ab", "c.ab"}) ABCache::Add(DiversePlatformPath::GetLocalDataPath() + String(n));
    EXPECT_EQ(ABCache::Entries().size(), 3u);
    engine->Tick(0.02);
    const std::string text = stored();
    for (const char* n : {"a.ab,", "b.ab,", "c.ab,"}) EXPECT_NE(text.find(n), std::string::npos) << text;

    // An engine that goes away with its write still pending does not stop the next one's.
    ABCache::Add(DiversePlatformPath::GetLocalDataPath() + String("d.ab"));
    // The engine is destroyed before a tick could write d.ab. If the mark for a pending write
    // outlived it, the Add on the new engine would schedule nothing and e.ab would never reach the
    // store.
    engine.reset();
    EngineTest::SetUp();
    ABCache::Add(DiversePlatformPath::GetLocalDataPath() + String("e.ab"));
    engine->Tick(0.02);
    EXPECT_NE(stored().find("e.ab,"), std::string::npos);
    ABCache::Forget();
}

// The temporary file is gone afterwards whether the download was placed or refused, and a refusal
// gives a reason in why. The text is 12 bytes long, so size 11 is refused even with the right CRC.
// With an empty sum the size alone decides. The kind of sum follows from what is listed: 8 hex
// digits for a CRC, 64 for the longer hash.
TEST_F(AssetContentTest, DownloadsAreCheckedBeforeTheyTakeTheirPlace) {
    const std::string bytes = "bundle bytes";
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08lx", ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    const String sha("f40a912044d47ea7c32f37340db4fd5eb853ffb8fcd983f605d9eb4f8b02fbc2");
    const String otherSha("1fc7d4a4c5fc4a3e8e9ba87d4e4b1bbfb0a5c1c0b8a3ab6b3fa1d0a7a0c29ed5");
    const struct {
        int64_t size;
        String sum;
        bool placed;
    } cases[] = {
        {12, String(crc), true}, {12, String(), true}, {11, String(crc), false},
        {12, String("00000000"), false}, {12, sha, true}, {12, otherSha, false},
    };
    for (const auto& c : cases) {
        const auto tmp = Data() / "x.ab.dl", target = Data() / "x.ab";
        // Removing the previous round's target makes the existence check below speak for this
        // round alone.
        std::filesystem::remove(target);
        Put(tmp, bytes);
        std::string why;
        EXPECT_EQ(PlaceDownloadedFile(tmp, target, c.size, c.sum, why), c.placed) << why;
        EXPECT_EQ(std::filesystem::exists(target), c.placed);
        EXPECT_FALSE(std::filesystem::exists(tmp));
        if (!c.placed) {
            EXPECT_FALSE(why.empty());
        }
    }
}

// A big download's CRC is summed in parts at once; a flipped byte in any part still refuses it.
TEST_F(AssetContentTest, BigDownloadsAreCheckedInPartsWithTheSameSum) {
    // This is 34,603,013 bytes; the extra 5 keep the length from splitting into equal parts.
    std::string bytes((33u << 20) + 5, '\0');
    // The pattern is repeatable but varies along the file, so parts joined in the wrong order
    // would not give the expected sum.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08lx", ::crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    // npos stands for the untouched copy. The other positions lie near the start, past the middle
    // and on the very last byte.
    const size_t flips[] = {std::string::npos, 3, bytes.size() / 2 + 7, bytes.size() - 1};
    for (size_t at : flips) {
        std::string copy = bytes;
        // Flipping one bit leaves the length as it was, so only the sum can refuse the file.
        if (at != std::string::npos) copy[at] ^= 0x20;
        const auto tmp = Data() / "big.ab.dl", target = Data() / "big.ab";
        std::filesystem::remove(target);
        Put(tmp, copy);
        std::string why;
        EXPECT_EQ(PlaceDownloadedFile(tmp, target, static_cast<int64_t>(copy.size()), String(crc), why), at == std::string::npos)
            << at << " " << why;
    }
}

// With the sum taken while downloading, only the size is looked up: a cut file or a wrong sum
// is still refused and deleted; a download that has no sum is read once instead.
TEST_F(AssetContentTest, StreamedSumsDecideWithoutReadingAgain) {
    const std::string bytes = "0123456789abcdef";
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08lx", ::crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    struct Case {
        std::string onDisk;
        String sum;
        std::string streamed;
        bool placed;
    };
    // The third row shows that the file is not read again: its bytes on disk are right, yet the
    // wrong streamed sum refuses it. A 64-digit streamed sum cannot be compared with a listed
    // 8-digit CRC, so there the file itself is read and matches.
    const Case cases[] = {
        {bytes, String(crc), crc, true},
        {bytes.substr(0, 8), String(crc), crc, false},                 // cut: the size decides
        {bytes, String(crc), "00000000", false},                        // corrupted on the way
        {bytes, String(), "", true},                                    // no sum listed
        {bytes, String(), crc, true},                                   // ... nor one to compare
        {bytes, String(crc), std::string(64, 'a'), true},               // another kind: read once
        {bytes, String(crc), "", true},                                 // not summed: read once
        {std::string(bytes).replace(3, 1, "X"), String(crc), "", false},
    };
    for (const auto& c : cases) {
        const auto tmp = Data() / "s.ab.dl", target = Data() / "s.ab";
        std::filesystem::remove(target);
        Put(tmp, c.onDisk);
        std::string why;
        // The expected size is that of the full text, 16, and not of what was put on disk, so the
        // 8-byte file is seen as cut.
        EXPECT_EQ(PlaceDownloadedFile(tmp, target, static_cast<int64_t>(bytes.size()), c.sum, c.streamed, why), c.placed)
            << c.streamed << " " << why;
        EXPECT_EQ(std::filesystem::exists(target), c.placed);
        EXPECT_FALSE(std::filesystem::exists(tmp));
        if (!c.placed) {
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace
}  // namespace gs
