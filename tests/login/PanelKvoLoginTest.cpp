/*
 * Takes the login controller from the gateway request through the enter decision to the channel
 * login, with a local web server that can be told to fail in chosen ways and a channel SDK that
 * records its calls. Replies arrive on another thread, so tests start an action and then tick
 * until a flag, box, tip or log line shows its end. Server list, bundle lists and several flags
 * are static, so the fixture clears them before each test. The later tests cover the agreement
 * tick, widget binding from a scene document, script requests and the restart of the boot panel.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "WebServer.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "login/ChannelSDKHandle.h"
#include "login/PanelConfrimUpdate.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/PanelKvoLogin.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/ChannelSdk.h"
#include "ui/DiversePlatformPath.h"

namespace gs {
namespace {

using devserver::WebFault;
using engine::GameObject;
using engine::test::S;

class PanelKvoLoginTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content = root / "content";
        Put("ab/Cs/script.ab", "not really a bundle");
        Put("ab/Csv/tables.ab", std::string(3000, 'c'));
        Put("ab/Interface/ui.ab", std::string(5000, 'u'));
        devserver::WebOptions o;
        o.content = content;
        // The port that the gateway reply passes on; the first test expects to find it in
        // serverPort.
        o.gamePort = 7001;
        web = std::make_unique<devserver::WebServer>(o);
        ASSERT_NE(web->Start(0), 0);
        GlobalData& g = Main::gData();
        g.serverURL = String::FromUtf8(web->BaseUrl() + "/GatewayWbx.php");
        g.serverStateURL = String::FromUtf8(web->BaseUrl() + "/ServerStateWbx.php");
        g.gServerList.Clear();
        g.ClearValues();
        Main::ServerName = String();
        Main::ServerId = 0;
        // These lists and the script bundle's mark are static, so entries of an earlier test would
        // count as missing downloads here.
        for (auto& l : PanelKvoLogin::abContents) l.clear();
        PanelKvoLogin::mStrLastCsFileNameAndCRC = String();
        HubServices::Reset();
        sdk = &sdk::ChannelSdk::Install(*engine);
        ChannelSDKHandle::loginName = String();
        uiRoot = GameObject::Create(String("LoginUIRoot"));
        login = GameObject::Create(String("Login"));
        panel = login->AddComponent<PanelKvoLogin>();
        // The label sits on the login object itself; the tests read only its text, so it needs no
        // place in a layout.
        panel->selectServerName = login->AddComponent<widgets::UILabel>();
    }
    void TearDown() override {
        uiRoot = login = nullptr;
        sdk::ChannelSdk::Uninstall();
        web.reset();
        EngineTest::TearDown();
    }
    void Put(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories((content / rel).parent_path());
        std::ofstream(content / rel, std::ios::binary) << bytes;
    }
    // Frames until done holds (the web worker answers in real time); the bound only tells a hang.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            engine->Tick(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    size_t Boxes() const { return HubServices::Recorded().boxes.size(); }
    // Searches the boxes recorded since the last HubServices::Reset. A test that checks several
    // cases therefore has to reset between them, or an old box would satisfy the new case.
    bool BoxSays(const std::string& text) const {
        for (const auto& [go, b] : HubServices::Recorded().boxes)
            if (S(b.text).find(text) != std::string::npos) return true;
        return false;
    }
    bool Tipped(const std::string& text) const {
        for (const auto& t : HubServices::Recorded().tips)
            if (S(t).find(text) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path content;
    std::unique_ptr<devserver::WebServer> web;
    sdk::ChannelSdk* sdk = nullptr;
    gs::Ref<GameObject> uiRoot, login;
    PanelKvoLogin* panel = nullptr;
};

TEST_F(PanelKvoLoginTest, GatewayReplyAppliedAndHighestServerSelected) {
    panel->GetServerInfo();
    ASSERT_TRUE(Until([&] { return panel->initDone; }));
    GlobalData& g = Main::gData();
    ASSERT_EQ(g.gServerList.Count(), 3);
    EXPECT_EQ(g.gServerList.Items()[0].first, 3);   // id-descending
    ASSERT_TRUE(panel->selectServer());
    EXPECT_EQ(panel->selectServer()->Id, 3);
    EXPECT_EQ(g.loginServerId, 3);
    EXPECT_EQ(g.serverPort, 7001);
    EXPECT_EQ(S(panel->selectServerName->text()), "Demo 3");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(String("kvoLastLoginServerId")), 3);
    // The default of -1 tells a missing key from a stored 0, so this shows that the reply really
    // set the value.
    EXPECT_EQ(g.GetInt(String("needUpdate"), -1), 0);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(PanelKvoLoginTest, GatewayFaultsEndOnTheirBox) {
    // A refused connection and an unreadable reply both end on the connection box, while a
    // maintenance reply brings its own. In all three cases nothing of the reply may be applied.
    const struct {
        WebFault fault;
        const char* box;
    } cases[] = {{WebFault::Refused, "MSG_CONNECT_FAIL"},
                 {WebFault::MalformedXml, "MSG_CONNECT_FAIL"},
                 {WebFault::Maintain, "maintenance"}};
    for (const auto& c : cases) {
        HubServices::Reset();
        web->SetFault(c.fault);
        panel->GetServerInfo();
        ASSERT_TRUE(Until([&] { return Boxes() > 0; })) << static_cast<int>(c.fault);
        EXPECT_TRUE(BoxSays(c.box));
        EXPECT_FALSE(panel->initDone);
        EXPECT_EQ(Main::gData().gServerList.Count(), 0);
    }
    // The connection box's button asks again.
    web->SetFault(WebFault::None);
    HubServices::Reset();
    // Starts from a connection fault again, because the last case of the loop left the maintenance
    // box instead.
    web->SetFault(WebFault::MalformedXml);
    panel->GetServerInfo();
    ASSERT_TRUE(Until([&] { return Boxes() > 0; }));
    // Lifted before the press, since the press itself sends the new request.
    web->SetFault(WebFault::None);
    HubServices::PressBoxButton(HubServices::Recorded().boxes.begin()->first, true);
    EXPECT_TRUE(Until([&] { return panel->initDone; }));
}

TEST_F(PanelKvoLoginTest, EnterDecisionByMissingBytesAndUpdateNeed) {
    // One entry still fits the 32-bit size field, but two make 4000000000, above the limit of
    // 2147483647, so the total needs 64 bits. It is below 5000 MiB (5242880000), so the player is
    // not asked.
    const int64_t big = 2000000000;
    // The limit is in MiB and reaching it is enough to ask: with a limit of 1, 1048575 bytes pass
    // and 1048576 ask. With a limit of 0 a single byte asks, but an empty list does not. A needed
    // update comes before the size question: the last case has 5 bytes over a limit of 0 and still
    // gets only the update box.
    const struct {
        std::vector<int64_t> missing;
        int remindMiB;
        int needUpdate;
        bool confirm;
        bool updateBox;
    } cases[] = {
        {{1048575}, 1, 0, false, false}, {{1048576}, 1, 0, true, false}, {{1}, 0, 0, true, false},
        {{}, 0, 0, false, false},        {{big, big}, 5000, 0, false, false}, {{5}, 0, 1, false, true},
    };
    std::filesystem::create_directories(root / "res" / "CSV");
    // A table with a single key. {0:F2} prints the size with two decimals, so 1048576 bytes read
    // "1.00".
    std::ofstream(root / "res" / "CSV" / "ST_Localization.csv") << "MSG_KEY,MSG_CONTENT\nMSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT,need {0:F2} MB\n";
    Main::gData().LoadLocalization(String("ST_Localization"));
    for (const auto& c : cases) {
        HubServices::Reset();
        for (auto& l : PanelKvoLogin::abContents) l.clear();
        for (int64_t m : c.missing) {
            auto ac = MakeRef<AssetContent>();
            ac->size = static_cast<int32_t>(m);
            ac->fileName = String("x");
            PanelKvoLogin::abContents[2].push_back(ac);
        }
        Main::gData().SetInt(String("needRemindDownloadSize"), c.remindMiB);
        Main::gData().SetInt(String("needUpdate"), c.needUpdate);
        // The scene's confirmation panel, inactive until asked; its text carries the MiB.
        Ref<GameObject> confirmGo = GameObject::Create(String("PanelConfrimUpdate"));
        auto* confirm = confirmGo->AddComponent<PanelConfrimUpdate>();
        confirm->labelTips = confirmGo->AddComponent<widgets::UILabel>();
        confirmGo->SetActive(false);
        // The controller refers to the panel only weakly, so confirmGo has to live until the
        // checks below are done. It is destroyed at the end of each round, so every case gets a
        // fresh, hidden panel.
        panel->confrimUpdate = gs::WeakRef<PanelConfrimUpdate>(confirm);
        // The SDK's record is not cleared between cases, so a new call shows only as growth over
        // this count.
        const size_t calls = sdk->calls().size();
        panel->CheckEnterGame();
        EXPECT_EQ(confirmGo->activeSelf(), c.confirm);
        EXPECT_EQ(Boxes() > 0, c.updateBox);
        EXPECT_EQ(sdk->calls().size() > calls, !c.confirm && !c.updateBox);   // straight to the channel login
        if (c.confirm && c.missing.size() == 1 && c.missing[0] == 1048576) EXPECT_EQ(S(confirm->labelTips->text()), "need 1.00 MB");
        GameObject::DestroyImmediate(confirmGo.Get());
    }
    // The table is the process's: the other tests read keys unlocalised.
    std::filesystem::remove(root / "res" / "CSV" / "ST_Localization.csv");
    // Loading once more with the file gone is what takes the test's text out again.
    Main::gData().LoadLocalization(String("ST_Localization"));
}

TEST_F(PanelKvoLoginTest, StateRepliesTipsAndKeptLists) {
    panel->GetServerInfo();
    ASSERT_TRUE(Until([&] { return panel->initDone; }));
    panel->OnClickEnterGame();
    panel->OnClickEnterGame();   // ignored while the request runs
    ASSERT_TRUE(Until([&] { return !panel->stateRequestRunning(); }));
    // One request for two clicks shows that the second was dropped, not queued.
    EXPECT_EQ(web->CountRequests("GET /ServerStateWbx.php"), 1);
    EXPECT_EQ(PanelKvoLogin::abContents[1].size(), 1u);
    EXPECT_EQ(PanelKvoLogin::abContents[2].size(), 1u);
    EXPECT_TRUE(PanelKvoLogin::abContents[0].empty());

    // These faults come after a good reply on purpose: a failed request must leave the lists of
    // the earlier one as they were, so the player can still go on with them.
    const struct {
        WebFault fault;
        const char* tip;
    } cases[] = {{WebFault::StateFailed, "server busy"}, {WebFault::MalformedState, "MSG_SERVER_MAINTENANCE"},
                 {WebFault::NotFound, ""}};
    for (const auto& c : cases) {
        if (!*c.tip) continue;
        HubServices::Reset();
        // 60 frames of 0.02 s are 1.2 s, enough for the next tip to be let through.
        engine->RunFrames(60, 0.02);   // tips are one a second
        web->SetFault(c.fault);
        panel->OnClickEnterGame();
        ASSERT_TRUE(Until([&] { return Tipped(c.tip); })) << c.tip;
        EXPECT_EQ(PanelKvoLogin::abContents[2].size(), 1u);   // kept
    }
}

TEST_F(PanelKvoLoginTest, InstallerAddressOpensOnlyOverHttp) {
    for (const auto& [url, opens] : std::vector<std::pair<const char*, bool>>{
             {"https://h/app.apk", true}, {"http://h/app.apk", true}, {"file:///etc/passwd", false},
             {"javascript:alert(1)", false}, {"", false}}) {
        // Opened addresses pile up over the cases, so growth is what shows that this one was
        // opened. Only the http and https entries may add to them; the file and script schemes and
        // the empty text may not.
        const size_t before = engine->platform().openedUrls().size();
        Main::gData().SetString(String("LatestInstaller"), String(url));
        panel->OnDownloadConfrimOK();
        EXPECT_EQ(engine->platform().openedUrls().size() > before, opens) << url;
    }
}

TEST_F(PanelKvoLoginTest, ScriptBundleWithAWrongSumIsNotKept) {
    // Set before the server info is requested, because the script bundle's download follows by
    // itself from that request; no later step in this test asks for it.
    web->SetFault(WebFault::WrongCrc);
    panel->GetServerInfo();
    ASSERT_TRUE(Until([&] { return panel->initDone; }));
    const std::filesystem::path local = S(DiversePlatformPath::GetLocalDataPath()) + "script.ab";
    ASSERT_TRUE(Until([&] { return Logged("CRC-32"); }));
    EXPECT_FALSE(std::filesystem::exists(local));
    EXPECT_FALSE(std::filesystem::exists(local.string() + ".dl"));
    // Counted after the failure, so that only a new request can satisfy the wait below.
    const int before = web->CountRequests("GET /ab/script.ab");
    web->SetFault(WebFault::None);
    // 300 frames of 0.02 s are 6 s of engine time, which covers the retry delay without waiting
    // for it in real time. The wait after it gives the server's thread the time to see the
    // request.
    for (int i = 0; i < 300; ++i) engine->Tick(0.02);   // the 5 s retry
    ASSERT_TRUE(Until([&] { return web->CountRequests("GET /ab/script.ab") > before; }));
    // These bytes are no bundle: they are deleted after the failed load.
    ASSERT_TRUE(Until([&] { return Logged("error:not a bundle"); }));
    EXPECT_FALSE(std::filesystem::exists(local));
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST_F(PanelKvoLoginTest, AgreementTickDefaultsFromTheReplyUntilThePlayerAgreed) {
    gs::Ref<GameObject> tick = GameObject::Create(String("gou"));
    panel->gou = tick;
    // With no stored answer, a reply value of 0 turns the tick on and stores 1, while 1 leaves it
    // off and stores 0. Once a 1 is stored it wins: the tick is on even though the reply value is
    // 1.
    const struct {
        int stored;   // -1: none
        int autoTick;
        bool on;
        int storedAfter;
    } cases[] = {{-1, 0, true, 1}, {-1, 1, false, 0}, {1, 1, true, 1}};
    for (const auto& c : cases) {
        if (c.stored < 0) engine::PlayerPrefs::DeleteKey(String("DoesUserFirstEnterGame"));
        else engine::PlayerPrefs::SetInt(String("DoesUserFirstEnterGame"), c.stored);
        tick->SetActive(false);
        panel->SetDefaultXieYiState(c.autoTick);
        EXPECT_EQ(tick->activeSelf(), c.on) << c.stored << " " << c.autoTick;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(String("DoesUserFirstEnterGame")), c.storedAfter);
    }
    // Ticking stores 1 and starts the channel SDK's initialisation once; unticking starts nothing.
    tick->SetActive(false);
    // The flag is static and may be set from an earlier test; cleared, so that the start of the
    // SDK can be seen in its record.
    ChannelSDKHandle::bInited = false;
    // Each click flips the tick. It was switched off above, so this call agrees and the next one
    // takes the agreement back.
    panel->OnClickXieYi();
    EXPECT_TRUE(PanelKvoLogin::xieYiGou);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(String("DoesUserFirstEnterGame")), 1);
    EXPECT_TRUE(sdk->Called("init"));
    const size_t calls = sdk->calls().size();
    panel->OnClickXieYi();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(String("DoesUserFirstEnterGame")), 0);
    EXPECT_EQ(sdk->calls().size(), calls);
    // The enter button wants the tick.
    engine->Tick(10000);
    HubServices::Reset();
    panel->OnClickEnterGame();
    EXPECT_TRUE(Tipped("MSG_PLZ_CONFIRM_USER_RULE"));
    tick = nullptr;
}

}  // namespace
}  // namespace gs

#include "login/PanelConfrimUpdate.h"

namespace gs {
namespace {

TEST_F(PanelKvoLoginTest, SizeConfirmationShowsAndItsOkGoesToTheChannelLogin) {
    gs::Ref<GameObject> box = GameObject::Create(String("ConfrimUpdate"));
    // Hidden first, so that being active after Init is the work of Init.
    box->SetActive(false);
    auto* confirm = box->AddComponent<PanelConfrimUpdate>();
    confirm->labelTips = box->AddComponent<widgets::UILabel>();
    confirm->Init(1.5f);
    EXPECT_TRUE(box->activeSelf());
    // Without a localisation table the key itself is the text, and it has no place for the size.
    EXPECT_EQ(S(confirm->labelTips->text()), "MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT");
    // OK hides the panel and goes on to the channel login in the same call; no frame has to pass
    // before the SDK is called.
    confirm->OnClickOK();
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(sdk->Called("login"));
    box = nullptr;
}

}  // namespace
}  // namespace gs

#include "login/LoginBindings.h"
#include "platform/widgets/Bindings.h"

namespace gs {
namespace {

// A scene document binds the panels' widgets and the loading panel by path.
TEST_F(PanelKvoLoginTest, SceneDocumentBindsTheWidgets) {
    // The document names component types and fields as text, so they have to be registered before
    // the scene is loaded.
    widgets::RegisterWidgetBindings();
    RegisterLoginBindings();
    // References are paths from the scene's root, with a component name where the field holds a
    // component instead of an object. ServerName is referenced twice, by the login panel and by
    // the loading panel's tips, so the last check can show that both paths lead to the same label.
    // The loading panel is a child of the object that refers to it, so the references can be
    // resolved only once the whole tree exists.
    engine->RegisterSceneDocument(String("LoginBound"), nlohmann::json::parse(R"({"name": "LoginBound", "objects": [
        {"name": "LoginUIRoot", "children": [
            {"name": "Main", "children": [{"name": "ServerName", "components": [{"type": "UILabel"}]},
                                          {"name": "Gou"}]},
            {"name": "Loading", "components": [{"type": "PanelDownloadAndLoading", "fields": {
                "tips": {"ref": "LoginUIRoot/Main/ServerName", "component": "UILabel"}}}]}],
         "components": [{"type": "PanelKvoLogin", "fields": {
            "selectServerName": {"ref": "LoginUIRoot/Main/ServerName", "component": "UILabel"},
            "gou": {"ref": "LoginUIRoot/Main/Gou"}, "panelMainGo": {"ref": "LoginUIRoot/Main"},
            "downloadAndLoading": {"ref": "LoginUIRoot/Loading", "component": "PanelDownloadAndLoading"}}}]}]})"));
    engine->LoadScene(String("LoginBound"));
    engine->Tick(1.0 / 30);
    // The fixture's own controller also exists at this point. It was never given a gou, so the
    // checks below pass only if Current() is the one from the scene.
    PanelKvoLogin* bound = PanelKvoLogin::Current();
    ASSERT_NE(bound, nullptr);
    ASSERT_TRUE(bound->selectServerName && bound->gou && bound->panelMainGo);
    EXPECT_EQ(bound->gou->name(), String("Gou"));
    EXPECT_EQ(bound->panelMainGo->name(), String("Main"));
    // The field is a weak reference: Lock gives a strong one, or an empty one if the panel is
    // gone.
    auto loading = bound->downloadAndLoading.Lock();
    ASSERT_NE(loading.Get(), nullptr);
    EXPECT_EQ(loading->tips.Get(), bound->selectServerName.Get());
}

}  // namespace
}  // namespace gs

#include <httplib.h>

#include "core/DynScirptBehaviour.h"
#include "core/Settings.h"
#include "platform/clr/Clock.h"

namespace gs {
namespace {

// The comparison with 0 gives 1 for an entry that begins with the prefix and 0 otherwise, so the
// sum counts the entries.
int LinesStarting(const log::ScopedCapture& capture, const std::string& prefix) {
    int n = 0;
    for (const auto& e : capture.Entries()) n += e.text.ToUtf8().rfind(prefix, 0) == 0;
    return n;
}

// The scripts' own requests: the answer or the error is logged; a form's values never are.
TEST_F(PanelKvoLoginTest, ScriptRequestsLogTheirEndAndNeverTheForm) {
    // Files under web/ are served from the root of the address, so this one answers to /user.txt.
    Put("web/user.txt", "agreement body");
    httplib::Server echo;   // answers a form POST with its field names
    // The reply holds field names only. The panel logs replies, so an echo of the values would put
    // the password into the log by way of the server and spoil the check at the end.
    echo.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
        std::string names;
        for (const auto& [k, v] : req.params) names += k + ";";
        res.set_content("fields=" + names, "text/plain");
    });
    // Bound before the thread starts, because the port is needed for the addresses in the table
    // below.
    const int echoPort = echo.bind_to_any_port("127.0.0.1");
    ASSERT_GT(echoPort, 0);
    std::thread serving([&] { echo.listen_after_bind(); });
    engine::WWWForm form;
    form.AddField(String("name"), String("player"));
    form.AddField(String("password"), String("s3cret-9"));
    const std::string base = web->BaseUrl();
    const struct {
        bool post;
        std::string url;
        std::string end;   // the line that ends the request
    } cases[] = {
        {false, base + "/user.txt", "PanelKvoLogin:httpGet cb=agreement body"},
        {false, base + "/ab/none.ab", "PanelKvoLogin:httpGet error="},   // 404
        {true, "http://127.0.0.1:" + std::to_string(echoPort) + "/form", "PanelKvoLogin:httpPost cb=fields=name;password;"},
        {true, base + "/user.txt", "PanelKvoLogin:httpPost error="},     // no POST there
    };
    for (const auto& c : cases) {
        const String url = String::FromUtf8(c.url);
        panel->StartRoutine(c.post ? panel->httpPost(url, form) : panel->httpGet(url));
        ASSERT_TRUE(Until([&] { return Logged(c.end); })) << c.url;
        // The starting line has the address right behind the method name, while the end lines go
        // on with a space, so the prefix finds just the start. It has to appear once per request.
        EXPECT_EQ(LinesStarting(capture, std::string(c.post ? "PanelKvoLogin:httpPost" : "PanelKvoLogin:httpGet") + c.url), 1)
            << c.url;
    }
    // The time-out is the setting's (30 s by default): a stalled answer ends as an error.
    Settings::LoadText(R"({"login": {"timeouts": {"request": 1}}})");
    // The shorter time-out is loaded before this request is started, so the stalled answer ends
    // after about a second and not after the default.
    web->SetFault(WebFault::Stalled);
    panel->StartRoutine(panel->httpGet(String::FromUtf8(base + "/user.txt")));
    // Two, because the missing bundle in the table above has already left one error line of the
    // same form.
    EXPECT_TRUE(Until([&] { return LinesStarting(capture, "PanelKvoLogin:httpGet error=") == 2; }));
    web->SetFault(WebFault::None);
    // The settings belong to the process, so the short time-out must not stay for other tests.
    Settings::Reset();
    for (const auto& e : capture.Entries()) EXPECT_EQ(e.text.ToUtf8().find("s3cret-9"), std::string::npos) << S(e.text);
    // The thread returns from listening only after stop, so join has to come second. It uses echo
    // by reference and must have ended before echo is destroyed.
    echo.stop();
    serving.join();
}

// Every restart of the boot panel moves the scripts' wait mark to now + 5 s; no panel, no move.
TEST_F(PanelKvoLoginTest, BootPanelRestartMovesTheScriptsWaitMark) {
    // A clock that moves only when told to lets the wait mark be compared tick for tick.
    const auto clock = std::make_shared<FixedClock>(DateTime(2026, 12, 30, 18, 0, 0).Ticks());
    const auto previous = SetClock(clock);
    Ref<GameObject> tmpl = engine->CreateTemplate(String("TestBgMap"));
    tmpl->AddComponent<DynScirptBehaviour>();
    DynScirptBehaviour::SetInterfaceLoader(
        [&](const String& n) -> GameObject* { return n == String("TestBgMap") ? tmpl.Get() : nullptr; });
    const String entry = String::FromUtf8(web->BaseUrl() + "/ab/script.ab|19");
    // The round without a panel has to come first, since the panel shown in the second round is
    // still there when the loop ends.
    for (const bool bootPanel : {false, true}) {
        if (bootPanel) ASSERT_NE(DynScirptBehaviour::ShowPanel(String("TestBgMap"), nullptr), nullptr);
        Ref<AssetContent> ac = AssetContent::Create(entry, BundleType::Cs);
        ASSERT_TRUE(ac);
        // The mark is the bundle's address followed by the second field of the entry. Setting it
        // beforehand makes the bundle count as loaded, so the call goes straight to the restart;
        // the request count of 0 at the end confirms it.
        PanelKvoLogin::mStrLastCsFileNameAndCRC = ac->url + String("19");   // already loaded
        // Cleared in each round, so that a mark found afterwards was set by this round.
        PanelKvoLogin::mMinWaitTime = DateTime();
        Main::gData().SetInt(String("CsLoadState"), 0);
        panel->strLoadingCS = String();
        clock->Advance(TimeSpan::TicksPerSecond);
        panel->StartCorLoadCS(ac);
        Frames(30);
        // The clock moves on by one second per round, so the second round runs at 18:00:02 and
        // expects 18:00:07. The first round has no panel to restart and must leave the mark at its
        // empty value and CsLoadState at 0.
        const DateTime expected = bootPanel ? DateTime::Now().AddSeconds(5) : DateTime();
        EXPECT_EQ(PanelKvoLogin::mMinWaitTime.Ticks(), expected.Ticks()) << bootPanel;
        EXPECT_EQ(Main::gData().GetInt(String("CsLoadState"), 0), bootPanel ? 1 : 0);
    }
    EXPECT_EQ(web->CountRequests("GET /ab/"), 0);   // nothing downloaded
    DynScirptBehaviour::Init();
    Frames(1);
    // The loader holds the local tmpl by reference, so it must be taken out before the test
    // returns.
    DynScirptBehaviour::SetInterfaceLoader(nullptr);
    SetClock(previous);
}

}  // namespace
}  // namespace gs
