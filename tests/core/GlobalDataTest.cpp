// GlobalData: value stores, the thread store, localisation and constants, the typed CSV
// readers, and the static clock, formatting, formula and scene members.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/CoreTestSupport.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "core/ObfuscationMaps.h"
#include "net/RPCServices.h"
#include "platform/clr/Clock.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/clr/Number.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/UISprite.h"

namespace gs {
namespace {

std::string S(const String& s) { return s.ToUtf8(); }

// Publishes a complete set of sections in which the chosen one alone has entries; the others go
// out empty. The section defaults to the one for the value stores, and the message tests pass Msgs
// instead.
void MapInts(std::initializer_list<std::pair<const char*, const char*>> entries, int section = ObfuscationMaps::GetSetInts) {
    std::array<ObfuscationMaps::Map, ObfuscationMaps::SectionCount> maps;
    for (auto [from, to] : entries) maps[static_cast<std::size_t>(section)].emplace(String(from), String(to));
    ObfuscationMaps::Publish(std::move(maps));
}

class GlobalDataTest : public ::testing::Test {
protected:
    // The published maps are static and outlive the test object, so they are cleared to keep a
    // later test from having its keys renamed.
    void TearDown() override { ObfuscationMaps::Clear(); }
    Ref<GlobalData> g = MakeRef<GlobalData>();
};

TEST_F(GlobalDataTest, StoresMapKeysKeepNullsAndClear) {
    MapInts({{"hp", "x1"}});
    g->SetInt(String("hp"), 1);
    // "hp" is mapped to "x1" on reading as well as on writing. "x1" has no entry of its own and
    // passes through unchanged, so both names reach the same value.
    EXPECT_EQ(g->GetInt(String("hp"), 5), 1);
    EXPECT_EQ(g->GetInt(String("x1"), 5), 1);   // stored under the mapped name
    g->SetString(String("s"), String("t"));
    g->SetFloat(String("f"), 2.5f);
    // A stored null counts as present: the read below returns it and not the fallback 7. After
    // ClearValues the same key is absent and the fallback comes back.
    g->SetObject(String("none"), Value());
    EXPECT_TRUE(g->GetObject(String("none"), Value(int32_t(7))).IsNull());
    EXPECT_EQ(g->GetObject(String("other"), Value(int32_t(7))).AsInt32(), 7);
    // The thread store is separate from the value stores, and ClearValues leaves it alone. Its
    // getter takes no fallback and answers a missing key with a null value.
    g->SetThreadObject(String("t"), Value(String("kept")));
    g->ClearValues();
    EXPECT_EQ(g->GetInt(String("hp"), 5), 5);
    EXPECT_EQ(S(g->GetString(String("s"), String("d"))), "d");
    EXPECT_EQ(g->GetFloat(String("f"), 0.5f), 0.5f);
    EXPECT_EQ(g->GetObject(String("none"), Value(int32_t(7))).AsInt32(), 7);
    EXPECT_EQ(S(g->GetThreadObject(String("t")).AsString()), "kept");
    EXPECT_TRUE(g->GetThreadObject(String("missing")).IsNull());
}

TEST_F(GlobalDataTest, ThreadStoreFromManyThreads) {
    std::vector<std::thread> threads;
    // The four threads use different keys, ten apiece, but share one store. A thread can therefore
    // expect to read back its own write while the others insert and read at the same time.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                String key = String::FromUtf8("k" + std::to_string(t) + "_" + std::to_string(i % 10));
                g->SetThreadObject(key, Value(int32_t(i)));
                Value v = g->GetThreadObject(key);
                if (v.IsNull()) ADD_FAILURE();
            }
        });
    for (auto& th : threads) th.join();
    // The last pass of thread 3 has i = 499, and 499 % 10 = 9, so k3_9 ends with 499.
    EXPECT_EQ(g->GetThreadObject(String("k3_9")).AsInt32(), 499);
}

TEST_F(GlobalDataTest, TypedReaders) {
    // Put straight into the table map, so the readers run without a file or loadCsv. Row 1 is well
    // formed for most columns, row 2 has short or empty cells, and row 3 has an empty text cell
    // and a rect without numbers.
    g->gCsvs[String("T")] = CsvTable::FromBytes(
        String("T"), "id,text,rect,list,vec\n1,2,1|2|3|4,a||b,1:2|3:4:5\n2,0,1|2|3,,7\n3,,x|y|z|w,5|6,1\n",
        String("id"), String("id"));
    const String T("T");
    // Any value here other than 0 reads as true, as the 2 shows; 0 and an empty cell read as
    // false. An empty cell also reads as 0 for a number.
    EXPECT_TRUE(g->GetCsvBool(T, String("1"), String("text")));
    EXPECT_FALSE(g->GetCsvBool(T, String("2"), String("text")));
    EXPECT_FALSE(g->GetCsvBool(T, String("3"), String("text")));
    EXPECT_EQ(g->GetCsvInt(T, String("1"), String("text")), 2);
    EXPECT_EQ(g->GetCsvFloat(T, String("3"), String("text")), 0.0f);
    auto r = g->GetCsvRect(T, String("1"), String("rect"));
    EXPECT_EQ(r, engine::Rect(1, 2, 3, 4));
    // A wrong number of parts ("1|2|3") and a missing row both fall back to the rect 0, 0, 1, 1.
    // Four parts that are not numbers throw, so the fallback does not hide bad text.
    EXPECT_EQ(g->GetCsvRect(T, String("2"), String("rect")), engine::Rect(0, 0, 1, 1));
    EXPECT_EQ(g->GetCsvRect(T, String("9"), String("rect")), engine::Rect(0, 0, 1, 1));
    EXPECT_THROW(g->GetCsvRect(T, String("3"), String("rect")), FormatException);
    auto strings = g->GetCsvStringList(T, String("1"), String("list"));
    // "a||b" keeps its empty middle part and gives three strings, while an empty cell gives an
    // empty list and not a list with one empty string. The same "a||b" read as integers throws on
    // the empty part.
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_EQ(S(strings[1]), "");
    EXPECT_TRUE(g->GetCsvStringList(T, String("2"), String("list")).empty());
    EXPECT_EQ(g->GetCsvIntList(T, String("3"), String("list")), (std::vector<int32_t>{5, 6}));
    EXPECT_THROW(g->GetCsvIntList(T, String("1"), String("list")), FormatException);
    EXPECT_EQ(g->GetCsvFloatList(T, String("3"), String("list")), (std::vector<float>{5, 6}));
    auto v2 = g->GetCsvVector2List(T, String("1"), String("vec"));
    ASSERT_EQ(v2.size(), 2u);
    EXPECT_EQ(v2[1], engine::Vector2(3, 4));   // further parts ignored
    // Too few components throw where extra ones are dropped: "1:2" is short of a third for
    // Vector3, and "7" is short of a second for Vector2.
    EXPECT_THROW(g->GetCsvVector3List(T, String("1"), String("vec")), FormatException);
    EXPECT_THROW(g->GetCsvVector2List(T, String("2"), String("vec")), FormatException);
    // A table that is not loaded.
    const String none("none");
    EXPECT_EQ(S(g->GetCsvString(none, String("1"), String("id"))), "");
    // With no table the typed readers give the same defaults as for an absent row or empty cell.
    // GetCsv is the one that reveals the difference, by returning null.
    EXPECT_EQ(g->GetCsvInt(none, String("1"), String("id")), 0);
    EXPECT_EQ(g->GetCsvRect(none, String("1"), String("id")), engine::Rect(0, 0, 1, 1));
    EXPECT_TRUE(g->GetIntKeys(none).empty());
    EXPECT_TRUE(g->GetKeyPairs(none).empty());
    EXPECT_EQ(g->GetCsv(none), nullptr);
    EXPECT_EQ(g->GetIntKeys(T), (std::vector<int32_t>{1, 2, 3}));
}

class GlobalDataEngineTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, before root is used to build the CSV folder.
        EngineTest::SetUp();
        std::filesystem::create_directories(root / "res" / "CSV");
    }
    void TearDown() override {
        ObfuscationMaps::Clear();
        EngineTest::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read straight away. Writing the same name again replaces the file.
    void Csv(const char* name, const char* text) { std::ofstream(root / "res" / "CSV" / (std::string(name) + ".csv")) << text; }
    Ref<GlobalData> g = MakeRef<GlobalData>();
};

TEST_F(GlobalDataEngineTest, GetMsgReadsBothTablesOnceAndAnswersTheMappedKey) {
    Csv("ST_Localization", "MSG_KEY,MSG_CONTENT\nMSG_A,hello\nMSG_E,\nMSG_M,mapped");
    Csv("ST_ValueConst", "name,value\nspeed,12");
    Csv("ST_Other", "name,value\nspeed,99");
    // Loaded before the first GetMsg, which reads ST_Localization and ST_ValueConst on demand.
    // Both constant tables define speed, so the value shows which one won: 99 from here, 12 from
    // ST_ValueConst.
    g->LoadConstValues(String("ST_Other"));
    EXPECT_EQ(S(g->GetMsg(String("MSG_A"))), "hello");
    EXPECT_EQ(g->GetConstInt(String("speed")), 99);   // the lazy read keeps loaded constants
    // A row with empty content is treated like a missing row: the caller gets the key back.
    EXPECT_EQ(S(g->GetMsg(String("MSG_E"))), "MSG_E");
    EXPECT_EQ(S(g->GetMsg(String("MSG_NONE"))), "MSG_NONE");
    // MSG_X is looked up as MSG_M and finds its text. MSG_Y becomes MSG_Q, which has no row, so
    // the answer is the mapped key and not the one asked for.
    MapInts({{"MSG_X", "MSG_M"}, {"MSG_Y", "MSG_Q"}}, ObfuscationMaps::Msgs);
    EXPECT_EQ(S(g->GetMsg(String("MSG_X"))), "mapped");
    EXPECT_EQ(S(g->GetMsg(String("MSG_Y"))), "MSG_Q");   // the key after the mapping
    // Unlike the lazy read, Initialize lets ST_ValueConst replace the constant loaded earlier, so
    // speed goes from 99 to 12.
    g->Initialize();
    EXPECT_EQ(g->GetConstInt(String("speed")), 12);
    EXPECT_EQ(S(g->GetConstString(String("speed"))), "12");
    g->loadCsv(String("ST_Other"), String("name"));
    EXPECT_EQ(g->GetCsvInt(String("ST_Other"), String("speed"), String("value")), 99);
    {
        // While the scope lasts, the bundle supplies ST_Other in place of the file. The repeated
        // column name makes the load throw, and the table already held must not be lost or half
        // replaced. The inner block ends this bundle before the next one is set up.
        coretest::BundleScope bad({{BundleType::Csv, coretest::TextBundle({{"ST_Other", "name,name\n"}})}});
        EXPECT_THROW(g->loadCsv(String("ST_Other"), String("name")), ArgumentException);
        EXPECT_EQ(g->GetCsvInt(String("ST_Other"), String("speed"), String("value")), 99);   // the earlier table stays
    }
    // The file still says 99, so reading 1 proves both that the bundle is preferred and that a
    // successful second load replaces the table.
    coretest::BundleScope good({{BundleType::Csv, coretest::TextBundle({{"ST_Other", "name,value\nspeed,1"}})}});
    g->loadCsv(String("ST_Other"), String("name"));
    EXPECT_EQ(g->GetCsvInt(String("ST_Other"), String("speed"), String("value")), 1);
}

TEST_F(GlobalDataEngineTest, GetMsgNeverThrowsAndLogsAFailedReadOnce) {
    // The repeated column name makes reading this table fail.
    Csv("ST_Localization", "MSG_KEY,MSG_KEY\n");
    // Drops what was logged during set-up, so the count below covers the two GetMsg calls alone.
    capture.Clear();
    EXPECT_EQ(S(g->GetMsg(String("MSG_A"))), "MSG_A");
    EXPECT_EQ(S(g->GetMsg(String("MSG_B"))), "MSG_B");
    int errors = 0;
    for (const auto& e : capture.Entries()) errors += e.level == log::Level::Error;
    // The second call does not report the failure again; both calls still answer with their key.
    // Entries below Error level are not counted.
    EXPECT_EQ(errors, 1);
}

TEST_F(GlobalDataEngineTest, DestroyChildrenDefersAndImmediateDoesNot) {
    auto parent = engine::GameObject::Create(String("P"));
    for (const char* n : {"a", "b"}) engine::GameObject::Create(String(n))->transform()->SetParent(parent->transform());
    auto& queued = Main::mDestoryDelay();   // the hub's deferred destruction
    // The queue is static, so leftovers from earlier use would spoil the size check below.
    queued.clear();
    GlobalData::DestroyChildren(parent->transform());
    // DestroyChildren has merely queued the two children; they stay attached until the queue is
    // run.
    EXPECT_EQ(parent->transform()->childCount(), 2);
    ASSERT_EQ(queued.size(), 2u);
    // The exchange empties the shared queue before the entries run, so an entry that queued
    // something new would not disturb this loop.
    for (const auto& d : std::exchange(queued, {})) d.Destory();   // what the hub's late update runs
    // The children are gone after the queue has run and a frame has passed. The immediate variant
    // further down needs neither.
    Frames(1);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    for (const char* n : {"c", "d"}) engine::GameObject::Create(String(n))->transform()->SetParent(parent->transform());
    GlobalData::DestroyChildrenImmediate(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 0);
    // A null parent is accepted and ignored, unlike the null row in ShowDigitSprites, which
    // throws.
    GlobalData::DestroyChildren(nullptr);
}

TEST_F(GlobalDataEngineTest, ShowDigitSpritesFillsTheRowAndShiftsItEachCall) {
    auto row = engine::GameObject::Create(String("Row"));
    std::vector<widgets::UISprite*> sprites;
    for (int i = 0; i < 5; ++i) {
        auto d = engine::GameObject::Create(String("d") + gs::ToString(i));
        d->transform()->SetParent(row->transform());
        sprites.push_back(d->AddComponent<widgets::UISprite>());
    }
    // This is the fifth sprite, the one that 12345 needs, so the method must also switch it back
    // on.
    sprites[4]->gameObject()->SetActive(false);   // inactive sprites count too
    struct Case { int32_t value; const char* names; float x; };
    // The row moves by the unused sprites times the width, on top of where it already stands. 42
    // leaves 3 of 5 unused: 3 * 20 = 60. -7 takes two sprites, the minus sign being one, and adds
    // 60 to give 120. 12345 uses all five and adds nothing.
    const Case cases[] = {{42, "42", 60}, {-7, "-7", 120}, {12345, "12345", 120}};
    for (const Case& c : cases) {
        GlobalData::ShowDigitSprites(row.Get(), c.value, 20);
        const std::string names = c.names;
        for (size_t i = 0; i < sprites.size(); ++i) {
            // Sprites beyond the end of the text are hidden, so digits of a longer earlier number
            // do not linger.
            const bool shown = i < names.size();
            EXPECT_EQ(sprites[i]->gameObject()->activeSelf(), shown) << c.value << " sprite " << i;
            if (shown) {
                EXPECT_EQ(S(sprites[i]->spriteName()), names.substr(i, 1)) << c.value;
            }
        }
        EXPECT_FLOAT_EQ(row->transform()->localPosition().x, c.x) << c.value;
    }
    EXPECT_THROW(GlobalData::ShowDigitSprites(nullptr, 1, 1), NullReferenceException);
}

TEST(GlobalDataStaticsTest, FormattingAndFormulas) {
    // 90061 seconds are one day, one hour, one minute and one second: FormatHMS counts the day as
    // 24 hours, FormatDayHMS leaves it out. 3725 seconds are 62 minutes 5 seconds, and FormatMS
    // drops the full hour. ColorToTag ignores alpha, and a red of 2 becomes 510, hex 1FE, which
    // makes the tag one digit longer. The invalid byte 0xFF turns into the replacement character
    // U+FFFD.
    const std::pair<String, const char*> texts[] = {
        {GlobalData::FormatHMS(90061), "25:01:01"},
        {GlobalData::FormatDayHMS(90061), "01:01:01"},
        {GlobalData::FormatMS(3725), "02:05"},
        {GlobalData::FormatBigNumber(99999999), "99999999"},
        {GlobalData::ColorToTag(engine::Color(1, 0, 0, 0.2f)), "[FF0000]"},
        {GlobalData::ColorToTag(engine::Color(2, 0.5f, 0, 1)), "[1FE7F00]"},   // unclamped
        {GlobalData::JoinToString(std::vector<int32_t>{1, 2, 3}), "1,2,3"},
        {GlobalData::JoinToString(std::vector<int32_t>{}), ""},
        {GlobalData::JoinToString(std::vector<String>{String("a"), String("")}), "a,"},
        {GlobalData::BytesToUtf8({0xE4, 0xB8, 0xAD, 0xFF}), "\xE4\xB8\xAD\xEF\xBF\xBD"},
    };
    for (const auto& [got, want] : texts) EXPECT_EQ(S(got), want);
    // Tests for a leading "2" and leaves the rest of the shortened text open; 99999999 above is
    // still written in full.
    EXPECT_EQ(S(GlobalData::FormatBigNumber(250000000)).rfind("2", 0), 0u);
    // Each Chinese character counts as two and each Latin letter as one: 2 * 2 + 2 = 6.
    EXPECT_EQ(GlobalData::GetDisplayLength(String("中文ab")), 6);

    // The rank values fit cost * n(n + 5) / 2 and the awaken values cost * 3n(n + 3) / 2, wrapped
    // to 32 bits. For n = 100000 and cost 3 the rank sum is 15000750000; less three times 2^32
    // that leaves 2115848112. Level 0 is charged like level 1. Averages cut toward zero, so -7
    // over two entries gives -3. Shift counts use their low five bits: 33 acts as 1 and -1 as 31.
    const std::pair<int32_t, int32_t> ints[] = {
        {GlobalData::CalcRankUpCost(2, 10), 70},
        {GlobalData::CalcRankUpCost(0, 10), 0},
        {GlobalData::CalcRankUpCost(100000, 3), 2115848112},
        {GlobalData::CalcRankUpCost(INT32_MAX, 7), 1073741810},
        {GlobalData::CalcAwakenCost(2, 10), 150},
        {GlobalData::CalcAwakenCost(-1, 10), 0},
        {GlobalData::CalcAwakenCost(100000, 5), 1987805968},
        {GlobalData::CalcAwakenCost(INT32_MAX, 1), -1073741827},
        {GlobalData::CalcLevelUpCost(0, 10), 10},
        {GlobalData::CalcLevelUpCost(3, 10), 30},
        {GlobalData::CalcLevelUpCost(65536, 65536), 0},
        {GlobalData::AverageScore({1, 2, 4}), 2},
        {GlobalData::AverageScore({}), 0},
        {GlobalData::AverageScore({-7, 0}), -3},
        {GlobalData::SumScores({INT32_MAX, 1}), INT32_MIN},
        {GlobalData::ShiftRight(-8, 1), -4},
        {GlobalData::ShiftRight(-8, 33), -4},
        {GlobalData::ShiftLeft(1, -1), INT32_MIN},
        {GlobalData::BitNot(0), -1},
    };
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(ints[i].first, ints[i].second) << "case " << i;
    // The unsigned overload fills with zeros from the left, where the signed one above keeps the
    // sign. A count of 32 acts as 0 and leaves 3 unchanged.
    EXPECT_EQ(GlobalData::ShiftRight(0xFFFFFFF8u, 1), 0x7FFFFFFCu);
    EXPECT_EQ(GlobalData::ShiftLeft(3u, 32), 3u);
}

TEST(GlobalDataStaticsTest, ParsingAndItsErrors) {
    // A blank before a number is accepted.
    EXPECT_EQ(GlobalData::ParseIntList(String("1,-2, 3")), (std::vector<int32_t>{1, -2, 3}));
    // Blanks separate the entries and commas the key from its value; the third part of "3,4,5" is
    // ignored.
    EXPECT_EQ(GlobalData::ParseIntMap(String("1,2 3,4,5")), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {3, 4}}));
    // Empty parts and empty input are format errors, not zeros or an empty list. A number too
    // large for 32 bits is reported differently, as an overflow.
    EXPECT_THROW(GlobalData::ParseIntList(String("1,,2")), FormatException);
    EXPECT_THROW(GlobalData::ParseIntList(String("")), FormatException);
    EXPECT_THROW(GlobalData::ParseIntList(String("99999999999")), OverflowException);
    EXPECT_THROW(GlobalData::ParseIntMap(String("1")), FormatException);
    // Key 1 appears twice, and a repeated key is refused, not overwritten.
    EXPECT_THROW(GlobalData::ParseIntMap(String("1,2 1,3")), ArgumentException);
}

TEST(GlobalDataStaticsTest, RandomRangeIsSeededAndInRange) {
    GlobalData::SetRandomSeed(5);
    std::vector<int32_t> first;
    for (int i = 0; i < 50; ++i) first.push_back(GlobalData::RandomRange(-3, 4));
    // The same seed must replay the same 50 numbers, so the sequence depends on the seed and on
    // the calls made since.
    GlobalData::SetRandomSeed(5);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(GlobalData::RandomRange(-3, 4), first[static_cast<std::size_t>(i)]);
    for (int32_t v : first) EXPECT_TRUE(v >= -3 && v < 4) << v;
    // The upper bound is exclusive for integers, yet equal bounds are allowed and return that
    // bound.
    EXPECT_EQ(GlobalData::RandomRange(9, 9), 9);
    for (int i = 0; i < 50; ++i) {
        // The span of this range is 2^32 - 1, which does not fit a signed 32-bit integer, so
        // computing it in that type would overflow. The float overload below may return its upper
        // bound.
        int32_t wide = GlobalData::RandomRange(INT32_MIN, INT32_MAX);
        EXPECT_LT(wide, INT32_MAX);
        float f = GlobalData::RandomRange(1.0f, 2.0f);
        EXPECT_TRUE(f >= 1.0f && f <= 2.0f) << f;
    }
}

TEST(GlobalDataStaticsTest, ArraysAndHostAddress) {
    Ref<Object> a = GlobalData::NewStringArray(3);
    // The array comes back as a plain Object reference, so the test has to cast it to reach the
    // length and the elements. New elements are null, not empty strings.
    auto* arr = dynamic_cast<ArrayObject*>(a.Get());
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr->Length(), 3);
    EXPECT_TRUE(arr->Get(2).IsNull());
    EXPECT_THROW(GlobalData::NewStringArray(-1), OverflowException);
    log::ScopedCapture quiet;
    const std::string ip = S(GlobalData::GetLocalIP());
    // The result depends on the machine, so the test checks its shape: empty, or text with the dot
    // or colon of an IP address.
    EXPECT_TRUE(ip.empty() || ip.find_first_of(".:") != std::string::npos) << ip;
}

class ServerClockTest : public ::testing::Test {
protected:
    // The offset is static; left in place, it would shift the times in later tests.
    void TearDown() override { GlobalData::serverTimeOffset.store(0); }
};

TEST_F(ServerClockTest, TimeStampsAreUtcPlusEightUntilTheOffsetIsSet) {
    const DateTime d = GlobalData::ServerTimeToDateTime(0);
    EXPECT_EQ(S(d.ToString(u"yyyy-MM-dd HH:mm:ss")), "1970-01-01 08:00:00");
    // The stamp 0xFFFFFFFF is taken as -1, one second before stamp 0, and not as a date in 2106.
    EXPECT_EQ(S(GlobalData::ServerTimeToDateTime(0xFFFFFFFFu).ToString(u"yyyy-MM-dd HH:mm:ss")), "1970-01-01 07:59:59");
    const int32_t feb2024 = 1707523200;   // 2024-02-10 00:00 UTC
    // At UTC+8 this stamp is 08:00 on the same day, so the day stays 10. GetMonthIndex counts from
    // 0, which makes February 1, and 29 days reflect the leap year.
    EXPECT_EQ(GlobalData::GetYear(feb2024), 2024);
    EXPECT_EQ(GlobalData::GetMonthIndex(feb2024), 1);
    EXPECT_EQ(GlobalData::GetDaysInMonth(feb2024), 29);
    EXPECT_EQ(GlobalData::GetDay(feb2024), 10);
    // The result is the first argument minus the second, with the stamp accepted on either side.
    EXPECT_EQ(GlobalData::DiffSeconds(10u, GlobalData::ServerTimeToDateTime(0)), 10);
    EXPECT_EQ(GlobalData::DiffSeconds(GlobalData::ServerTimeToDateTime(0), 10u), -10);
    // The offset is in ticks, and this one exceeds the whole range of DateTime, so shifting a time
    // by it in either direction fails with an exception.
    GlobalData::serverTimeOffset.store(INT64_MAX / 2);
    EXPECT_THROW(GlobalData::ServerTimeToDateTime(0), ArgumentOutOfRangeException);
    EXPECT_THROW(GlobalData::GetServerNow(), ArgumentOutOfRangeException);
}

TEST_F(ServerClockTest, ServerTimeReplyThenServerNowGivesTheServersMoment) {
    // The device at UTC+8, one hour ahead of the server.
    const int64_t hour = TimeSpan::TicksPerHour;
    const int64_t utc = DateTime(2026, 3, 1, 4, 0, 0).Ticks();
    auto clock = std::make_shared<FixedClock>(utc, 8 * hour);
    ScopedClock scoped(clock);
    log::ScopedCapture quiet;
    // The device reads 12:00 for 04:00 UTC. The stamp stands for 03:00 UTC, which is 11:00 on the
    // server's wall clock.
    const uint32_t serverStamp = static_cast<uint32_t>((utc - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond - 3600);
    // Set before the reply is handled. The clock stands still, so the login moment and the reply
    // moment are both 12:00, and the offset is device minus server: one hour.
    GlobalData::loginClientTime.store(DateTime::Now().Ticks());
    Main::gData().messageService->CB_GetServiceTime(serverStamp);
    EXPECT_EQ(GlobalData::serverTimeOffset.load(), hour);
    // 28800 seconds are the eight hours of UTC+8; this value is built without the offset to check
    // GetServerNow independently.
    const DateTime serverWall(DateTime::UnixEpochTicks + (static_cast<int64_t>(serverStamp) + 28800) * TimeSpan::TicksPerSecond);
    EXPECT_EQ(GlobalData::GetServerNow(), serverWall);
    EXPECT_EQ(GlobalData::GetServerNow(), DateTime::Now().AddTicks(-hour));   // an hour behind the device
    clock->Advance(10 * TimeSpan::TicksPerSecond);
    // The two conversions move in opposite directions. GetServerNow takes the offset off the
    // device clock and gives 11:00:10, while a stamp has it added and becomes 12:00:10, hence
    // -3600. Stamps therefore compare with the device clock, as the next check shows, and not with
    // GetServerNow.
    EXPECT_EQ(GlobalData::DiffSeconds(GlobalData::GetServerNow(), serverStamp + 10), -3600);
    EXPECT_EQ(GlobalData::DiffSeconds(serverStamp + 10, DateTime::Now()), 0);   // the device clock of that moment
}

}  // namespace
}  // namespace gs
