// The packed content of the build (build/content): bundles, boot carrier, scripts, tables,
// scenes, and the local server's view of it.
#include <fstream>
#include <regex>
#include <set>

#include <gtest/gtest.h>
#include <zlib.h>

#include "WebServer.h"
#include "app/ScriptHost.h"
#include "core/CsvTable.h"
#include "core/ForTestScript.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "core/ObfuscationMaps.h"
#include "login/PanelConfrimUpdate.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/PanelKvoLogin.h"
#include "net/NetSettings.h"
#include "platform/clr/Log.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Expression_Compiler.h"
#include "script/VKS_TokenParser.h"
#include "ui/Panels.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

const fs::path kPacked = fs::path(GS_BINARY_DIR) / "content";
const fs::path kSource = fs::path(GS_SOURCE_DIR) / "content";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> PackedBundles() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(kPacked / "ab"))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(kPacked)) << "the build packs content/ into " << kPacked;
        app::RegisterAllBindings();
        root = fs::temp_directory_path() / ("gs_content_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        engine::EngineConfig cfg;
        cfg.dataFolder = root;
        cfg.resourcesFolder = kPacked / "resources";
        cfg.streamingAssetsFolder = kPacked / "streaming";
        cfg.scenesFolder = kPacked / "scenes";
        engine = std::make_unique<engine::Engine>(cfg);
    }
    void TearDown() override {
        engine.reset();
        fs::remove_all(root);
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : capture.Entries())
            if (e.level >= log::Level::Warning) out.push_back(e.text.ToUtf8());
        return out;
    }

    log::ScopedCapture capture;
    fs::path root;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(ContentTest, EveryBundleOpensAndEveryListedAssetLoads) {
    std::set<std::string> categories;
    for (const fs::path& file : PackedBundles()) {
        SCOPED_TRACE(file.string());
        categories.insert(file.parent_path().filename().string());
        std::string error;
        gs::Ref<engine::AssetBundle> b = engine::AssetBundle::LoadFromFile(file, &error);
        ASSERT_TRUE(b) << error;
        const auto names = b->GetAllAssetNames();
        EXPECT_FALSE(names.empty());
        for (const String& n : names) {
            EXPECT_EQ(n.ToUtf8(), n.ToLowerInvariant().ToUtf8());
            EXPECT_TRUE(b->LoadAsset(n)) << n.ToUtf8();
        }
        b->Unload(true);
    }
    EXPECT_EQ(categories, (std::set<std::string>{"Actor", "Buff", "Cs", "Csv", "Effect", "Image", "Interface", "Sound"}));
}

TEST_F(ContentTest, BootCarrierIsAPictureCarryingTheBootScript) {
    const std::string bytes = ReadFile(kPacked / "streaming/Login/MainScene.jpg");
    ASSERT_GT(bytes.size(), 16u);
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    engine::Texture2D picture;
    EXPECT_TRUE(picture.LoadImage(data));
    Ref<engine::GameObject> go = engine::GameObject::Create(String("Hub"));
    go->SetActive(false);
    Main* hub = go->AddComponent<Main>();
    EXPECT_EQ(hub->_CorInit(data).ToUtf8(), ReadFile(kSource / "boot/TestBgMap.cs"));
}

// What the boot script does with each class: one project per file in environment 0, which
// already holds the boot script.
TEST_F(ContentTest, BootScriptAndEveryBundleScriptCompileInThePool) {
    ForTestScript::ResetEnvs();
    const auto envs = ForTestScript::envs();
    ASSERT_FALSE(envs.empty());
    VKS_Environment& env = *envs[0];
    auto* compiler = dynamic_cast<VKS_Expression_Compiler*>(env.compiler());
    ASSERT_NE(compiler, nullptr);
    auto compile = [&](const std::string& name, const std::string& text) {
        SCOPED_TRACE(name);
        const int32_t before = compiler->FailureCount();
        VKS_Project project;
        project.Set(String::FromUtf8(name + ".cs"), env.tokenParser()->Parse(String::FromUtf8(text)));
        env.Project_Compile(project, false);
        EXPECT_EQ(compiler->FailureCount(), before);
        EXPECT_NE(env.GetTypeByKeywordQuiet(String::FromUtf8(name)), nullptr);
    };
    compile("TestBgMap", ReadFile(kSource / "boot/TestBgMap.cs"));

    gs::Ref<engine::AssetBundle> b = engine::AssetBundle::LoadFromFile(kPacked / "ab/Cs/scripts.ab");
    ASSERT_TRUE(b);
    std::vector<std::string> classes;
    for (const auto& e : fs::directory_iterator(kSource / "bundles/Cs/scripts"))
        if (e.path().extension() == ".cs") classes.push_back(e.path().stem().string());
    std::sort(classes.begin(), classes.end());   // PreloadScript01 first: the others use it
    std::rotate(classes.begin(), std::find(classes.begin(), classes.end(), "PreloadScript01"), classes.end());
    for (const String& n : ForTestScript::mNeedLoadedScript())
        EXPECT_NE(std::find(classes.begin(), classes.end(), n.ToUtf8()), classes.end()) << n.ToUtf8();
    for (const char* n : {"NetworkScript", "MainMenuScript"})
        EXPECT_NE(std::find(classes.begin(), classes.end(), n), classes.end()) << n;
    for (const std::string& n : classes) {
        auto* text = b->LoadAsset<engine::TextAsset>(String::FromUtf8(n));
        ASSERT_NE(text, nullptr) << n;
        compile(n, text->text().ToUtf8());
    }
    b->Unload(true);
    ForTestScript::Shutdown();
}

TEST_F(ContentTest, KeyRenamingFileDeciphersToItsSource) {
    gs::Ref<engine::AssetBundle> b = engine::AssetBundle::LoadFromFile(kPacked / "ab/Cs/scripts.ab");
    ASSERT_TRUE(b);
    auto* maps = b->LoadAsset<engine::TextAsset>(String("ObfuscationMaps"));
    ASSERT_NE(maps, nullptr);
    ObfuscationMaps::LoadFile(maps->bytes(), NetSettings{}.dataFileSecret);
    EXPECT_EQ(GlobalData::MapIntKey(String("KaiFuDataInitFinish")).ToUtf8(), "kfReady");
    EXPECT_EQ(GlobalData::MapObjectKey(String("Account")).ToUtf8(), "acct");
    EXPECT_EQ(GlobalData::MapMsgKey(String("MSG_OFFLINE_MSG")).ToUtf8(), "MSG_OFFLINE_MSG_V1");
    // The pipeline's own state key is never renamed: it is written before the maps load.
    EXPECT_EQ(GlobalData::MapIntKey(String("CsLoadState")).ToUtf8(), "CsLoadState");
    ObfuscationMaps::Clear();
    b->Unload(true);
}

// Every message key the code names has a row; a key the code extends ("MSG_LOADING_TIPS" + k)
// has numbered rows.
TEST_F(ContentTest, EveryMessageKeyOfTheCodeHasARow) {
    CsvTable table(String("ST_Localization"), String("MSG_KEY"));
    std::set<std::string> rows;
    for (const String& k : table.RowKeys()) rows.insert(k.ToUtf8());
    ASSERT_FALSE(rows.empty());
    for (const std::string& key : rows) EXPECT_FALSE(table.GetCell(String::FromUtf8(key), String("MSG_CONTENT")).IsEmpty()) << key;
    const std::regex literal("\"(MSG_[A-Z0-9_]+)\"");
    std::set<std::string> missing;
    int seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(GS_SOURCE_DIR) / "src")) {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
        const std::string text = ReadFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string key = (*it)[1];
            if (key == "MSG_KEY" || key == "MSG_CONTENT") continue;   // the table's columns
            ++seen;
            if (rows.count(key) || rows.count(key + "0") || rows.count(key + "1")) continue;
            missing.insert(key + " (" + e.path().filename().string() + ")");
        }
    }
    EXPECT_GT(seen, 20);
    for (const std::string& m : missing) ADD_FAILURE() << "no row for " << m;
    // The numbered families the road shows.
    for (int k = 0; k < 19; ++k) EXPECT_TRUE(rows.count("MSG_LOADING_TIPS" + std::to_string(k))) << k;
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(rows.count("MSG_LOGIN_SERVER_STATE" + std::to_string(s))) << s;
}

TEST_F(ContentTest, TablesLoadFromTheBuiltInsWithTheirKeys) {
    const struct {
        const char* file;
        const char* key;
        const char* row;
        const char* column;
        const char* value;
    } cases[] = {
        {"ST_SpecialPrefabAndCS", "src", "PanelMainMenu", "dst", "MainMenuScript"},
        {"ST_ValueConst", "name", "HeartbeatSeconds", "value", "1"},
        {"ST_ChargeShop", "id", "1", "money", "6"},
        {"ST_Localization", "MSG_KEY", "MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT", "MSG_CONTENT", "本次更新需要下载{0:F2}MB资源，是否继续？"},
    };
    for (const auto& c : cases) {
        CsvTable t(String(c.file), String(c.key));
        EXPECT_EQ(t.GetCell(String::FromUtf8(c.row), String(c.column)).ToUtf8(), c.value) << c.file;
    }
}

TEST_F(ContentTest, LoginSceneBindsEveryPanelReference) {
    engine->LoadScene(String("Login"));
    auto* login = engine::GameObject::Find(String("LoginUIRoot/PanelKvoLogin"));
    ASSERT_NE(login, nullptr);
    auto* p = login->GetComponent<PanelKvoLogin>();
    ASSERT_NE(p, nullptr);
    const struct {
        const char* field;
        bool bound;
    } refs[] = {
        {"verNew", bool(p->verNew)}, {"notice", bool(p->notice)}, {"icp", bool(p->icp)},
        {"selectServerName", bool(p->selectServerName)}, {"selectServerPrefixName", bool(p->selectServerPrefixName)},
        {"selectServerState", bool(p->selectServerState)}, {"selectServerStateIcon", bool(p->selectServerStateIcon)},
        {"noticeGo", bool(p->noticeGo)}, {"Label_Contact", bool(p->Label_Contact)}, {"gou", bool(p->gou)},
        {"panelMainGo", bool(p->panelMainGo)}, {"downloadAndLoading", bool(p->downloadAndLoading.Lock())},
        {"confrimUpdate", bool(p->confrimUpdate.Lock())},
    };
    for (const auto& r : refs) EXPECT_TRUE(r.bound) << r.field;
    auto loading = p->downloadAndLoading.Lock();
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->tips && loading->downloadOrLoading && loading->loadingOrDownloading && loading->bar);
    EXPECT_FALSE(loading->gameObject()->activeSelf());   // opened by the road, which starts the pipeline
    auto confirm = p->confrimUpdate.Lock();
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->labelTips);
    EXPECT_FALSE(confirm->gameObject()->activeSelf());
    for (const char* name : {"Main", "QuenlorSDK", "LoginUIRoot"}) EXPECT_NE(engine::GameObject::Find(String(name)), nullptr) << name;
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(ContentTest, MainMenuSceneHasTheMapTheLoadingPanelWaitsFor) {
    // No pool here: the main panel's class request gives up at once on a clock that jumps.
    ForTestScript::Platform fake;
    auto t = std::make_shared<std::chrono::steady_clock::time_point>();
    fake.now = [t] { return *t += std::chrono::seconds(1); };
    fake.sleep = [](std::chrono::milliseconds) {};
    ForTestScript::SetPlatform(fake);
    engine->LoadScene(String("MainMenu"));
    ForTestScript::SetPlatform({});
    auto* rootGo = engine::GameObject::Find(String("MainMenuRoot"));
    ASSERT_NE(rootGo, nullptr);
    auto* ui = rootGo->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->texMap);
    EXPECT_TRUE(ui->texMap->gameObject()->activeSelf());
    EXPECT_TRUE(ui->goPanelMain && ui->goAllPopPanel);
    for (const std::string& e : Errors())
        if (e.find("TestBgMap panel to load PanelMainMenu") == std::string::npos) ADD_FAILURE() << e;
}

// The local server over the packed folder lists every bundle with the size and CRC-32 of its file.
TEST_F(ContentTest, LocalServerListsThePackedBundlesWithTheirSums) {
    devserver::WebOptions o;
    o.content = kPacked;
    devserver::WebServer web(o);
    ASSERT_NE(web.Start(0), 0);
    const std::string listed = web.StateXml() + web.GatewayXml("1.0.0");
    web.Stop();
    const std::regex entry("/ab/([^|<]+)\\|([0-9]+)\\|([0-9a-f]{8})<");
    std::set<std::string> names;
    for (std::sregex_iterator it(listed.begin(), listed.end(), entry), end; it != end; ++it) {
        const std::string name = (*it)[1];
        names.insert(name);
        fs::path file;
        for (const fs::path& f : PackedBundles())
            if (f.filename() == name) file = f;
        ASSERT_FALSE(file.empty()) << name;
        const std::string bytes = ReadFile(file);
        EXPECT_EQ(std::to_string(bytes.size()), (*it)[2].str()) << name;
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08lx",
                      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
        EXPECT_EQ(crc, (*it)[3].str()) << name;
    }
    EXPECT_EQ(names.size(), PackedBundles().size());
    EXPECT_TRUE(names.count("scripts.ab"));
}

}  // namespace
}  // namespace gs
