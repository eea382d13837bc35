// The content packer: incremental writes, stale files, faulty sources, the carrier and the
// key-renaming file it makes.
#include <fstream>

#include <gtest/gtest.h>

#include "ContentPack.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "core/ObfuscationMaps.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using contentpack::Bytes;

class ContentPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gs_pack_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        Put("resources/Prefab/A.prefab", R"({"name": "A"})");
        Put("tables/ST_Names.csv", "id,name\n1,a\n");
        Put("tables/Other.csv", "#name ST_Renamed\nid,v\n1,x\n");
        Put("scenes/Login.json", R"({"name": "Login", "objects": []})");
        Put("boot/TestBgMap.cs", "class TestBgMap {}");
        Put("bundles/Cs/code/One.cs", "class One {}");
        Put("bundles/Cs/code/ObfuscationMaps.txt", "[1]\nrenamed=Key\n");
        Put("bundles/Interface/ui/Panel.prefab", R"({"name": "Panel"})");
        Put("web/user.txt", "rules");
        options.source = root / "src";
        options.out = root / "out";
        options.secret = 12345;
    }
    void TearDown() override { fs::remove_all(root); }
    void Put(const std::string& rel, const std::string& text) {
        fs::create_directories((root / "src" / rel).parent_path());
        std::ofstream(root / "src" / rel, std::ios::binary) << text;
    }
    bool Packed(const std::string& rel) const { return fs::exists(options.out / rel); }

    fs::path root;
    contentpack::PackOptions options;
};

TEST_F(ContentPackTest, RepacksOnlyWhatChangedAndDropsWhatWentAway) {
    auto first = contentpack::Pack(options);
    ASSERT_TRUE(first.errors.empty()) << first.errors[0];
    for (const char* f : {"resources/Prefab/A.prefab", "resources/CSV/ST_Names.csv", "resources/CSV/ST_Renamed.csv",
                          "ab/Csv/tables.ab", "scenes/Login.json", "streaming/Login/MainScene.jpg", "ab/Cs/code.ab",
                          "ab/Interface/ui.ab", "web/user.txt"})
        EXPECT_TRUE(Packed(f)) << f;
    const auto stamp = fs::last_write_time(options.out / "ab/Cs/code.ab");

    auto again = contentpack::Pack(options);
    EXPECT_EQ(again.written, 0);
    EXPECT_EQ(again.unchanged, first.written);
    EXPECT_EQ(fs::last_write_time(options.out / "ab/Cs/code.ab"), stamp);

    Put("bundles/Interface/ui/Panel.prefab", R"({"name": "Panel2"})");
    fs::remove(root / "src/web/user.txt");
    auto third = contentpack::Pack(options);
    EXPECT_EQ(third.written, 1);
    EXPECT_EQ(third.removed, 1);
    EXPECT_FALSE(Packed("web/user.txt"));
    EXPECT_EQ(fs::last_write_time(options.out / "ab/Cs/code.ab"), stamp);
}

// A fault names its file and what is wrong, and nothing packed is removed on the way.
TEST_F(ContentPackTest, FaultySourcesAreNamed) {
    ASSERT_TRUE(contentpack::Pack(options).errors.empty());
    const struct {
        const char* file;
        const char* text;
        const char* says;
    } cases[] = {
        {"bundles/Interface/ui/Broken.prefab", "{\"name\": ", "not well-formed JSON"},
        {"scenes/Bad.json", "[1, 2", "not well-formed JSON"},
        {"bundles/Cs/code/ObfuscationMaps.txt", "[1]\na=b=c\n", "line 2"},
        {"bundles/Cs/code/ObfuscationMaps.txt", "x=y\n", "before the first section"},
        {"bundles/Cs/code/ObfuscationMaps.txt", "[9]\n", "[0] to [7]"},
        {"bundles/Scripts/x/A.cs", "class A {}", "not a bundle category"},
        {"bundles/Csv/ui/Dup.csv", "a\n", "exists already"},
        {"bundles/Actor/solo/hero.atlas", "atlas", "without its skeleton"},
        {"tables/Odd.csv", "#name ../x\na\n", "plain table name"},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(contentpack::Pack(options).errors.empty());
        Put(c.file, c.text);
        const auto r = contentpack::Pack(options);
        ASSERT_FALSE(r.errors.empty()) << c.file;
        EXPECT_NE(r.errors[0].find(c.says), std::string::npos) << r.errors[0];
        EXPECT_EQ(r.removed, 0) << c.file;
        EXPECT_TRUE(Packed("web/user.txt"));
    }
    options.source = root / "none";
    EXPECT_FALSE(contentpack::Pack(options).errors.empty());
}

TEST_F(ContentPackTest, CarrierGivesItsTextBackWithAnySeeds) {
    const struct {
        std::string text;
        uint8_t a, b;
    } cases[] = {
        {"class TestBgMap {}", 9, 250}, {"", 0, 0}, {"x", 255, 255}, {"ab", 0, 255}, {"界面 text", 1, 0},
    };
    engine::EngineConfig cfg;
    cfg.dataFolder = root / "data";
    engine::Engine engine(cfg);
    Ref<engine::GameObject> go = engine::GameObject::Create(String("Hub"));
    go->SetActive(false);
    Main* hub = go->AddComponent<Main>();
    const Bytes picture = contentpack::PlaceholderPicture();
    engine::Texture2D t;
    EXPECT_TRUE(t.LoadImage(picture));
    for (const auto& c : cases) {
        const Bytes carrier = contentpack::MakeCarrier(picture, c.text, c.a, c.b);
        EXPECT_EQ(carrier.size(), picture.size() + c.text.size() + 16);
        EXPECT_EQ(hub->_CorInit(carrier).ToUtf8(), c.text);
    }
}

TEST_F(ContentPackTest, KeyRenamingFileReadsBackUnderItsNumber) {
    Bytes file;
    std::string error;
    ASSERT_TRUE(contentpack::MakeObfuscationMaps("# renames\n[0]\nM2=M\n\n[3]\ns2=s\r\nt2=t\n[7]\n=empty\n", 777, file, error)) << error;
    ObfuscationMaps::LoadFile(file, 777);
    EXPECT_EQ(GlobalData::MapMsgKey(String("M")).ToUtf8(), "M2");
    EXPECT_EQ(GlobalData::MapStringKey(String("s")).ToUtf8(), "s2");
    EXPECT_EQ(GlobalData::MapStringKey(String("t")).ToUtf8(), "t2");
    EXPECT_EQ(GlobalData::MapMapTimeKey(String("empty")).ToUtf8(), "");
    EXPECT_EQ(GlobalData::MapIntKey(String("M")).ToUtf8(), "M");
    // Under another number the sections are noise: nothing maps as written.
    ObfuscationMaps::LoadFile(file, 778);
    EXPECT_EQ(GlobalData::MapStringKey(String("s")).ToUtf8(), "s");
    ObfuscationMaps::Clear();
}

}  // namespace
}  // namespace gs
