// End to end: a script bundle carrying the key-renaming file and a CSV bundle carrying the
// localisation table, read by LoadLocalization and used through mapped keys; readers on
// worker threads through reloads; and a script program through the runner.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/CoreDataBindings.h"
#include "core/CoreTestSupport.h"
#include "core/DynNetObject.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "net/NetSettings.h"
#include "platform/reflect/Json.h"
#include "script/ScriptRunner.h"

namespace gs {
namespace {

std::string S(const String& s) { return s.ToUtf8(); }

class CoreDataEndToEndTest : public engine::test::EngineTest {
protected:
    void TearDown() override {
        ObfuscationMaps::Clear();
        DynNetObject::ClearAll();
        EngineTest::TearDown();
    }
    // Sections: messages, ints, objects, strings, bools, floats, map ints, map times; CRLF lines.
    static std::string Maps(const std::string& tag) {
        const uint32_t secret = GetNetSettings().dataFileSecret;
        return coretest::MapsFile({"MSG_" + tag + "=MSG_HELLO\r\n", "hp_" + tag + "=hp\r\nlv_" + tag + "=lv\r\n", "",
                                   "name_" + tag + "=name\r\n", "", "", "", ""},
                                  secret);
    }
};

TEST_F(CoreDataEndToEndTest, LocalisationMapsAndRecordsThroughMappedKeys) {
    coretest::BundleScope scope({
        {BundleType::Cs, coretest::TextBundle({{"ObfuscationMaps", Maps("real")}})},
        {BundleType::Csv, coretest::TextBundle({{"ST_Localization",
                                                 "\xEF\xBB\xBFMSG_KEY,MSG_CONTENT\r\nMSG_real,\xE4\xBD\xA0\xE5\xA5\xBD\r\n"}})},
    });
    Ref<GlobalData> g = MakeRef<GlobalData>();
    g->LoadLocalization(String("ST_Localization"));
    EXPECT_EQ(S(g->GetMsg(String("MSG_HELLO"))), "\xE4\xBD\xA0\xE5\xA5\xBD");   // the BOM is not in "MSG_KEY"
    g->SetInt(String("hp"), 30);
    EXPECT_EQ(g->GetInt(String("hp_real"), 0), 30);
    Ref<DynNetObject> account = DynNetObject::Register(Ref<DictionaryObject>(
        Json::Parse(String(R"({"RPCNetID": "9,9", "lv_real": 12, "name_real": "Zed"})")).As<DictionaryObject>()));
    g->SetObject(String("Account"), Value(account));
    auto* stored = g->GetObject(String("Account"), Value()).As<DynNetObject>();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetInt(String("lv"), 0), 12);
    EXPECT_EQ(S(stored->GetString(String("name"), String())), "Zed");

    // Four workers look up through 200 reloads; every answer belongs to one generation.
    coretest::BundleScope other({
        {BundleType::Cs, coretest::TextBundle({{"ObfuscationMaps", Maps("next")}})},
    });
    (void)other;
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            while (!done.load()) {
                auto snap = ObfuscationMaps::Snapshot();
                const std::string a = S(snap->Lookup(ObfuscationMaps::GetSetInts, String("hp")));
                const std::string b = S(snap->Lookup(ObfuscationMaps::GetSetStrings, String("name")));
                if (a.substr(2) != b.substr(4)) ++mixed;
                const std::string one = S(GlobalData::MapIntKey(String("lv")));
                if (one != "lv_next" && one != "lv_real") ++mixed;
            }
        });
    for (int i = 0; i < 200; ++i) g->LoadLocalization(String("ST_Localization"));
    done.store(true);
    for (auto& t : workers) t.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(S(GlobalData::MapIntKey(String("lv"))), "lv_next");
}

TEST_F(CoreDataEndToEndTest, LoadLocalizationWithoutAScriptBundleEmptiesTheMaps) {
    coretest::BundleScope scope({{BundleType::Cs, coretest::TextBundle({{"ObfuscationMaps", Maps("x")}})}});
    Ref<GlobalData> g = MakeRef<GlobalData>();
    g->LoadLocalization(String("ST_Localization"));
    EXPECT_EQ(S(GlobalData::MapIntKey(String("hp"))), "hp_x");
    SetBundleLookup({});
    g->LoadLocalization(String("ST_Localization"));
    EXPECT_EQ(S(GlobalData::MapIntKey(String("hp"))), "hp");
    ASSERT_NE(g->gLocalization, nullptr);
}

TEST_F(CoreDataEndToEndTest, ScriptProgramThroughTheRunner) {
    std::filesystem::create_directories(root / "res" / "CSV");
    std::ofstream(root / "res" / "CSV" / "ST_Hero.csv") << "id,name,power,skills\r\n1,Hero,10,\r\n2,Two,20,4|5|6\r\n";
    std::array<ObfuscationMaps::Map, ObfuscationMaps::SectionCount> maps;
    maps[ObfuscationMaps::GetSetInts].emplace(String("hp"), String("mapped"));
    ObfuscationMaps::Publish(std::move(maps));
    static const bool registered = [] {
        ScriptRunner::AddHostRegistration(RegisterCoreDataKeywords);
        return true;
    }();
    (void)registered;
    const std::string path = std::string(GS_SOURCE_DIR) + "/tests/core/programs/core_data.cs";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string expected, line;
    std::istringstream lines(text.str());
    while (std::getline(lines, line))
        if (line.rfind("// expect: ", 0) == 0) expected += line.substr(11) + "\n";
    std::ostringstream out, err;
    const int rc = ScriptRunner::Run({{String("core_data.cs"), String::FromUtf8(text.str())}}, String("Program.Main"), out, err);
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_EQ(out.str(), expected) << err.str();
    Main::gData().ClearValues();
    Main::gData().gCsvs.clear();
}

}  // namespace
}  // namespace gs
