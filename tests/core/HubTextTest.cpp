// The hub's pure helpers: number and duration texts, text helpers, MD5, the boot carrier and
// the one-file compile's type pass.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "core/CsvTable.h"
#include "core/GlobalData.h"
#include "core/HubSupport.h"
#include "core/Main.h"
#include "core/ObfuscationMaps.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"
#include "script/VKS_Environment.h"

namespace gs {
namespace {

std::string U(const String& s) { return s.ToUtf8(); }

// "1 t 2 w" → the message keys the localisation table would turn into words
// (GetMsg answers the key while no table is loaded).
std::string Cn(const std::string& words) {
    std::istringstream in(words);
    std::string out, w;
    while (in >> w) {
        if (w == "-") out += "MSG_CN_NUM -";
        else if (w == "t") out += "MSG_CN_NUM10";
        else if (w == "h") out += "MSG_CN_NUM100";
        else if (w == "k") out += "MSG_CN_NUM1000";
        else if (w == "w") out += "MSG_CN_NUM10000";
        else out += "MSG_CN_NUM" + w;
    }
    return out;
}

TEST(HubText, ChineseNumbers) {
    const struct {
        int32_t n;
        const char* words;
    } cases[] = {
        {0, ""},           {7, "7"},          {10, "1 t"},        {15, "1 t 5"},  {105, "1 h 5"},
        {10000, "1 w"},    {100000, "1 t w"}, {110000, "1 t 1 w"}, {123456, "1 t 2 w 3 k 4 h 5 t 6"},
        {999999, "9 t 9 w 9 k 9 h 9 t 9"},    {1000000, "1 h w"}, {INT_MAX, "1 h w"}, {-5, "- 5"},
        {INT_MIN, "- 1 h w"},   // the magnitude is taken in 64 bits
    };
    for (const auto& c : cases) EXPECT_EQ(U(Main::FormatChineseNumber(c.n)), Cn(c.words)) << c.n;
}

TEST(HubText, Durations) {
    using F = String (*)(uint32_t);
    const struct {
        F f;
        uint32_t s;
        const char* want;
    } cases[] = {
        {&Main::SecondsToHms, 0, "00:00:00"},
        {&Main::SecondsToHms, 3661, "01:01:01"},
        {&Main::SecondsToHms, 360000, "100:00:00"},
        {&Main::SecondsToHms, UINT32_MAX, "1193046:28:15"},
        {&Main::SecondsToMs, 5, "00:05"},
        {&Main::SecondsToMs, 3600, "60:00"},
        {&Main::SecondsToMs, 6000, "100:00"},
        {&Main::FormatTimeOrDays, 86399, "23:59:59"},
        {&Main::FormatTimeOrDays, 86400, "1MSG_DAY"},
        {&Main::FormatTimeOrDays, 89999, "1MSG_DAY"},
        {&Main::FormatTimeOrDays, 90000, "2MSG_DAY"},
        {&Main::FormatTimeOrDays, UINT32_MAX, "49711MSG_DAY"},
        {&Main::FormatDaysAndTime, 100, "00:01:40"},
        {&Main::FormatDaysAndTime, 90061, "1MSG_DAY01:01:01"},
        {&Main::FormatDaysAndTime, 86400 * 3 + 7200, "3MSG_DAY02:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(U(c.f(c.s)), c.want) << c.s;
}

// The words are kept between calls; a new or edited table and a new key-map set must show.
TEST(HubText, WordsFollowLocalisationChanges) {
    GlobalData& g = Main::gData();
    Ref<CsvTable> before = g.gLocalization;
    struct Restore {
        GlobalData& g;
        Ref<CsvTable> table;
        ~Restore() {
            g.gLocalization = table;
            ObfuscationMaps::Clear();
        }
    } restore{g, before};
    EXPECT_EQ(U(Main::FormatTimeOrDays(86400)), "1MSG_DAY");

    g.gLocalization = CsvTable::FromBytes(String("ST_Localization"),
                                          "MSG_KEY,MSG_CONTENT\nMSG_DAY,\xE6\x97\xA5\nMSG_CN_NUM10,\xE5\x8D\x81\n",
                                          String("MSG_KEY"), String("MSG_KEY"));
    EXPECT_EQ(U(Main::FormatTimeOrDays(86400)), "1\xE6\x97\xA5");
    EXPECT_EQ(U(Main::FormatChineseNumber(15)), "MSG_CN_NUM1\xE5\x8D\x81MSG_CN_NUM5");

    g.gLocalization->SetCell(String("MSG_DAY"), String("d"));
    EXPECT_EQ(U(Main::FormatDaysAndTime(90061)), "1d01:01:01");

    std::array<ObfuscationMaps::Map, ObfuscationMaps::SectionCount> maps;
    maps[ObfuscationMaps::Msgs].emplace(String("MSG_DAY"), String("MSG_CN_NUM10"));
    ObfuscationMaps::Publish(maps);
    EXPECT_EQ(U(Main::FormatTimeOrDays(86400)), "1\xE5\x8D\x81");

    ObfuscationMaps::Clear();
    g.gLocalization = before;
    EXPECT_EQ(U(Main::FormatTimeOrDays(86400)), "1MSG_DAY");
}

TEST(HubText, TextHelpers) {
    std::vector<Ref<ArrayObject>> keep;
    auto bytes = [&](std::vector<uint8_t> b) {
        keep.push_back(ArrayObject::FromBytes(b.data(), b.size()));
        return keep.back().Get();
    };
    EXPECT_EQ(Main::BytesToString(nullptr).Length(), 0);
    EXPECT_EQ(Main::BytesToString(bytes({0xEF, 0xBB, 0xBF})).View(), std::u16string_view(u"\uFEFF"));
    EXPECT_EQ(U(Main::BytesToString(bytes({0xEF, 0xBB, 0xBF, 'a'}))), "a");
    EXPECT_EQ(U(Main::BytesToString(bytes({'o', 'k', 0xFF}))), "ok\xEF\xBF\xBD");

    EXPECT_EQ(Main::GetNumByString(String("abc")), 97 * 10000 + 98 * 1000 + 99 * 100);
    EXPECT_EQ(Main::GetNumByString(String("中")), 0xE4 * 10000 + 0xB8 * 1000 + 0xAD * 100);
    EXPECT_EQ(Main::GetNumByString(String("abcdefg")), 97 * 10000 + 98 * 1000 + 99 * 100 + 100 * 10 + 101);

    EXPECT_FALSE(Main::HasMultipleChars(String("")));
    EXPECT_FALSE(Main::HasMultipleChars(String("a")));
    EXPECT_TRUE(Main::HasMultipleChars(String("ab")));

    const char16_t hidden[] = {u'a', 15, u'b', u'c', 16, u'd', 9, 27, 0};
    EXPECT_EQ(Main::GetVisibleLength(String(hidden, 8)), 3);   // a, d and code 27

    EXPECT_EQ(U(Main::Color32ToTag(engine::Color(1, 0.5f, 0))), "[FF8000]");
    EXPECT_EQ(U(Main::Color32ToTag(engine::Color(-1, 2, 0.2f))), "[00FF33]");

    Ref<ListObject> list(new ListObject(ArrayListType()));
    list->Add(Value(1));
    list->Add(Value());
    list->Add(Value(String("x")));
    EXPECT_EQ(U(Main::JoinToString(list.Get())), "1,,x,");
    Ref<DictionaryObject> map(new DictionaryObject(HashtableType()));
    map->Add(Value(String("k")), Value(2));
    map->Add(Value(3), Value());
    EXPECT_EQ(U(Main::JoinToString(map.Get())), "(k,2)(3,)");
    EXPECT_EQ(U(Main::JoinToString(static_cast<const ListObject*>(nullptr))), "");
}

TEST(HubText, Md5Hex) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},   // of the UTF-8 bytes
    };
    for (const auto& c : cases) EXPECT_EQ(U(Main::Md5Hex(String(c.text))), c.digest) << c.text;
}

// Push answers are logged with secret values masked; a hostile answer (one huge value) must
// not take the process down with it.
TEST(HubText, MaskTokensHidesSecretValuesOfAnyLength) {
    const struct {
        std::string json, masked;
    } cases[] = {
        {R"({"deviceToken":"abc","user":"u"})", R"({"deviceToken":"***","user":"u"})"},
        {R"({"Password" : "p1", "pwd":"x", "name":"pwd"})", R"({"Password" : "***", "pwd":"***", "name":"pwd"})"},
        {R"({"token":5,"TOKEN":"t"})", R"({"token":5,"TOKEN":"t"})"},
        {R"({"token":"unterminated)", R"({"token":"unterminated)"},
        {R"({"a":"b","token" :"c"})", R"({"a":"b","token" :"***"})"},
        {"{\"deviceToken\":\"" + std::string(1'000'000, 'a') + "\"}", R"({"deviceToken":"***"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(U(hub::MaskTokens(String(c.json.c_str()))), c.masked) << c.json.substr(0, 60);
}

// A carrier: picture bytes, the text scrambled with the seeds, the 16-byte trailer
// (offset, the starting seeds, ten bytes nobody reads).
std::vector<uint8_t> Carrier(const std::string& picture, const std::string& text, uint8_t seedA, uint8_t seedB,
                             int64_t offsetShift = 0) {
    std::vector<uint8_t> out(picture.begin(), picture.end());
    uint8_t a = seedA, b = seedB;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (i % 2 == 0) out.push_back(static_cast<uint8_t>(c + b++ + 1));
        else out.push_back(static_cast<uint8_t>(c + a-- - 1));
    }
    const auto offset = static_cast<uint32_t>(static_cast<int64_t>(picture.size()) + offsetShift);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(offset >> s));
    out.push_back(seedA);
    out.push_back(seedB);
    out.resize(out.size() + 10, 0xAA);
    return out;
}

TEST(HubText, BootCarrier) {
    Main hub;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* want;
    } cases[] = {
        {"text behind a picture", Carrier("\xFF\xD8JPEGDATA", "class TestBgMap {}", 7, 200), "class TestBgMap {}"},
        {"seeds wrap modulo 256", Carrier("", "abcdef", 0, 255), "abcdef"},
        {"exactly the trailer", Carrier("", "", 1, 2), ""},
        {"offset past the payload", Carrier("pic", "hello", 1, 2, 100), ""},
        {"offset at the payload's end", Carrier("pic", "hello", 1, 2, 5), ""},
        {"bad UTF-8", Carrier("", "\xC3", 3, 4), "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(U(hub._CorInit(c.bytes)), c.want) << c.name;
    const std::vector<uint8_t> shortCarrier(15, 0);
    EXPECT_THROW(hub._CorInit(shortCarrier), ArgumentException);
}

TEST(HubText, CompileScriptTypesIdentifiersThatNameTypes) {
    class Quiet final : public IVKS_Logger {
    public:
        void Log(const String&) override {}
        void Log_Warn(const String&) override {}
        void Log_Error(const String&) override {}
    };
    VKS_Environment env(std::make_shared<Quiet>());
    env.tokenParser()->types().Add(String("Foo"));
    env.tokenParser()->types().Add(String("Bar"));
    using T = TokenType;
    std::vector<Token> tokens = {
        {String("Foo"), 0, 1, T::IDENTIFIER},   // first token: a type
        {String("Bar"), 4, 1, T::IDENTIFIER},   // right after a type made by this pass: stays
        {String("x"), 8, 1, T::IDENTIFIER},     // no type keyword
        {String("."), 9, 1, T::PUNCTUATION},
        {String("Foo"), 10, 1, T::IDENTIFIER},  // after ".": a member name
        {String("Bar"), 14, 1, T::IDENTIFIER},  // after an identifier: a type
    };
    try {
        Main::CompileScript(String("t.cs"), tokens, false, &env);
    } catch (const Exception&) {
        // the token soup need not compile; the pass ran before
    }
    const T want[] = {T::TYPE, T::IDENTIFIER, T::IDENTIFIER, T::PUNCTUATION, T::IDENTIFIER, T::TYPE};
    for (size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i].type, want[i]) << i;
    EXPECT_EQ(U(tokens[5].text), "Bar");   // the retyped token keeps its text and place
    EXPECT_EQ(tokens[5].pos, 14);
    EXPECT_THROW(Main::CompileScript(String("t.cs"), tokens, false, nullptr), ArgumentNullException);
}

}  // namespace
}  // namespace gs
