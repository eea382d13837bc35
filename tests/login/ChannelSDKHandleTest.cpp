/*
 * Plays logins, pays, logouts and exits through two SDK handlers, ChannelSDKHandle and QuenlorSDK,
 * with the platform side of each simulated in the process. A request goes out as a recorded native
 * call or an Android-side action, and its result comes back as a message to a game object found by
 * name, handled while frames run. That is why the tests run a few frames between asking and
 * checking. Outcomes are read from static login fields, the list of native calls, the screen that
 * is active and the captured log. The static fields outlive a test, so each one starts by
 * resetting them.
 */
#include <gtest/gtest.h>

#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "login/ChannelSDKHandle.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/PanelKvoLogin.h"
#include "login/QuenlorSDK.h"
#include "login/SecretLog.h"
#include "platform/clr/Clock.h"
#include "platform/clr/DateTime.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/AndroidSide.h"
#include "platform/sdk/ChannelSdk.h"

namespace gs {
namespace {

using engine::GameObject;
using engine::test::S;

// Builds a login scene by hand: a login panel, the main panel it starts from, the loading panel it
// enters, and the facade object that receives Android results. The handler's listener object is
// not part of it; a test gets that by calling ChannelSDKHandle::Init, mostly through Ready.
class ChannelLoginTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallSecretMaskingLog();
        // Both simulated sides are installed on the engine, so the base SetUp has to run first.
        // The user id given here is the "123" at the end of the login name "A_5_123" that the
        // tests expect.
        sdk = &sdk::ChannelSdk::Install(*engine, {{"userId", "123"}});
        android = &sdk::AndroidSide::Install(*engine);
        ChannelSDKHandle::bInited = ChannelSDKHandle::bClickEnterGame = false;
        ChannelSDKHandle::loginName = ChannelSDKHandle::loginPassword = String();
        ChannelSDKHandle::lastClickPayTicks = 0;
        ChannelSDKHandle::paysInFlight = 0;
        QuenlorSDK::loginName = QuenlorSDK::loginPassword = String();
        QuenlorSDK::mIsClickLogin = false;
        PanelKvoLogin::xieYiGou = false;
        // A state reply was applied: entering opens the loading panel.
        for (auto& l : PanelKvoLogin::abContents) l.clear();
        PanelKvoLogin::abContents[1].push_back(MakeRef<AssetContent>());

        login = GameObject::Create(String("Login"));
        mainGo = GameObject::Create(String("PanelMain"));
        loadingGo = GameObject::Create(String("DownloadAndLoading"));
        loading = loadingGo->AddComponent<PanelDownloadAndLoading>();
        // The loading panel starts hidden, so Showing() can only become true through an entry into
        // the game.
        loadingGo->SetActive(false);
        panel = login->AddComponent<PanelKvoLogin>();
        panel->panelMainGo = mainGo;
        panel->downloadAndLoading = gs::WeakRef<PanelDownloadAndLoading>(loading);
        // Android results are addressed to an object by this name, so a facade called anything
        // else would not receive them.
        facade = GameObject::Create(String(sdk::AndroidSide::kFacadeObject));
        facade->AddComponent<QuenlorSDK>();
    }
    void TearDown() override {
        // Scene objects are released and both SDK sides uninstalled before the base class takes
        // down the engine they were installed on.
        login = mainGo = loadingGo = facade = nullptr;
        for (auto& l : PanelKvoLogin::abContents) l.clear();
        sdk::ChannelSdk::Uninstall();
        sdk::AndroidSide::Uninstall();
        EngineTest::TearDown();
    }
    // The handler's object made by its Init, privacy agreed and the SDK initialised.
    void Ready() {
        ChannelSDKHandle::Init();
        Frames(2);   // start → privacy dialog → agreed
        ChannelSDKHandle::reInit();
        Frames(2);   // initialised → the channel login with the enter flag off
    }
    // Entering swaps the two panels, so both halves are checked: loading shown and main hidden.
    bool Showing() const { return loadingGo->activeSelf() && !mainGo->activeSelf(); }
    // Searches everything captured so far, not just the latest lines. A false result therefore
    // covers the whole test up to that point, while a true one does not tell when the text was
    // logged.
    bool LoggedAnywhere(const std::string& part) const {
        for (const auto& e : capture.Entries())
            if (S(e.text).find(part) != std::string::npos) return true;
        return false;
    }

    sdk::ChannelSdk* sdk = nullptr;
    sdk::AndroidSide* android = nullptr;
    gs::Ref<GameObject> login, mainGo, loadingGo, facade;
    PanelKvoLogin* panel = nullptr;
    PanelDownloadAndLoading* loading = nullptr;
};

TEST_F(ChannelLoginTest, PrivacyThenInitThenLoginThenEnterWithoutASecondNativeLogin) {
    ChannelSDKHandle::Init();
    Frames(2);
    EXPECT_TRUE(sdk->Called("showPrivacy"));
    EXPECT_FALSE(sdk->Called("init"));   // agreeing does not start the initialisation
    // The default is 1, so reading 0 proves that agreeing to the privacy dialog stored the value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(String("IsFirstLaunch"), 1), 0);
    ChannelSDKHandle::reInit();
    Frames(2);
    EXPECT_TRUE(ChannelSDKHandle::bInited);
    EXPECT_EQ(S(ChannelSDKHandle::loginName), "A_5_123");
    EXPECT_EQ(S(ChannelSDKHandle::loginPassword), sdk::ChannelSdk::ProcessToken());
    EXPECT_EQ(Main::gData().acctType, 60);
    EXPECT_FALSE(Showing());

    const size_t logins = sdk->calls().size();
    // The login from start-up is still valid, so this enters at once, without a frame in between,
    // and the number of native calls must not grow.
    RequestChannelLogin(true);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(sdk->calls().size(), logins);
    EXPECT_FALSE(LoggedAnywhere(sdk::ChannelSdk::ProcessToken()));
}

TEST_F(ChannelLoginTest, ForgedAndBrokenResultsLogNothingSecretAndLogInNobody) {
    Ready();
    // A script's own message is not the SDK's.
    gs::Value forged(String("{\"userId\":\"666\",\"token\":\"forgedtoken\"}"));
    // SendMessage reaches the component directly and not through the platform. The handler tells
    // the two apart and keeps the name it had, although the payload itself is well formed.
    GameObject::Find(String(sdk::ChannelSdk::kListenerObject))->SendMessage(String("onLoginSuccess"), &forged);
    EXPECT_EQ(S(ChannelSDKHandle::loginName), "A_5_123");
    EXPECT_TRUE(LoggedAnywhere("not from the SDK"));

    // These come through the platform and so are accepted as the SDK's own, and are handled during
    // the next frame. The first is cut off in mid-JSON, and the log must report that without
    // quoting the payload.
    engine->platform().UnitySendMessage(String(sdk::ChannelSdk::kListenerObject), String("onLoginSuccess"),
                                        String("{\"token\":\"half-a-secret"));
    engine->platform().UnitySendMessage(String(sdk::ChannelSdk::kListenerObject), String("onPaySuccess"), String("{}"));
    Frames(1);
    EXPECT_TRUE(ChannelSDKHandle::loginName.IsEmpty());   // counted as a failed login
    EXPECT_TRUE(LoggedAnywhere("result of onLoginSuccess is not a JSON object"));
    EXPECT_FALSE(LoggedAnywhere("half-a-secret"));
    EXPECT_TRUE(LoggedAnywhere("onPaySuccess without a pay"));
}

// One tick is 100 ns. A pay at +0.5 s is refused, and one at +1.2 s passes, measured from the pay
// at t0. The last lies 5 s before t0: a clock set back must not block pays until it catches up.
TEST_F(ChannelLoginTest, PayGuardPassesOncePerSecondAndAfterTheClockWentBack) {
    Ready();
    const int64_t t0 = DateTime(2026, 12, 30, 12, 0, 0).Ticks();
    const struct {
        int64_t at;
        bool passes;
    } pays[] = {{t0, true}, {t0 + 5'000'000, false}, {t0 + 12'000'000, true}, {t0 - 50'000'000, true}};
    size_t before = 0;
    for (const auto& p : pays) {
        ScopedClock clock(std::make_shared<FixedClock>(p.at));
        // A pay that passes reaches the SDK within the request itself, so a longer call list tells
        // it from a refused one.
        before = sdk->calls().size();
        RequestChannelPay({{"cpOrderId", "o"}}, nlohmann::json::object());
        EXPECT_EQ(sdk->calls().size() > before, p.passes) << p.at - t0;
    }
    // The frame delivers the results of the pays that went through, which brings the count in
    // flight back to zero.
    Frames(1);
    EXPECT_EQ(ChannelSDKHandle::paysInFlight, 0);
    EXPECT_TRUE(LoggedAnywhere("Pelqo pay too fast"));
}

TEST_F(ChannelLoginTest, LogoutWhileLoadingGoesBackToTheLoginScreenAndLogsInAgain) {
    Ready();
    RequestChannelLogin(true);
    ASSERT_TRUE(Showing());
    const size_t before = sdk->calls().size();
    sdk->Logout();
    Frames(2);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(mainGo->activeSelf());
    EXPECT_EQ(sdk->calls().size(), before + 2);   // the logout, then a new native login
    EXPECT_EQ(sdk->calls().back().name, "login");
    // The new native login was only requested so far; its result needs further frames to arrive.
    Frames(2);
    EXPECT_EQ(S(ChannelSDKHandle::loginName), "A_5_123");
    EXPECT_FALSE(Showing());   // the flag was off for that login
}

TEST_F(ChannelLoginTest, FacadeLoginResultIsTakenOnlyAfterLoginAndFromThePlatform) {
    Frames(1);
    // No login was asked for yet, so even a genuine platform result is dropped.
    android->SendLoginResult(String("acc"), String("pw-secret-1"), String("ch"), 7);
    Frames(1);
    EXPECT_TRUE(QuenlorSDK::loginName.IsEmpty());
    EXPECT_TRUE(LoggedAnywhere("not click Login button"));

    QuenlorSDK::Login();
    // This has the four fields of a real result, account#password#channel#type, but comes straight
    // from a script. Refusing it leaves the login still awaited: the platform's result below is
    // taken without another Login().
    gs::Value direct(String("acc#pw#ch#7"));
    facade->SendMessage(String("OnLoginResult"), &direct);
    EXPECT_TRUE(QuenlorSDK::loginName.IsEmpty());

    android->SendLoginResult(String("acc"), String("pw-secret-2"), String("ch"), 7);
    Frames(1);
    // The login name is the channel and the account joined by '_'.
    EXPECT_EQ(S(QuenlorSDK::loginName), "ch_acc");
    EXPECT_EQ(Main::gData().acctType, 7);
    EXPECT_TRUE(Showing());
    EXPECT_FALSE(LoggedAnywhere("pw-secret"));
    // A received password stays masked in later log lines too, even when unrelated code writes it
    // out.
    log::Info(String("echo pw-secret-2"));
    EXPECT_FALSE(LoggedAnywhere("pw-secret-2"));

    QuenlorSDK::Login();
    android->Send(String("OnLoginResult"), String("cancel"));
    Frames(1);
    EXPECT_TRUE(QuenlorSDK::loginName.IsEmpty());

    // A '#' in the password makes five fields: refused, and no part of the password logged.
    QuenlorSDK::Login();
    // The payload splits into acc, pw-secret-3, tail-secret, ch and 7. Reading it by position
    // would take "tail-secret" for the channel.
    android->SendLoginResult(String("acc"), String("pw-secret-3#tail-secret"), String("ch"), 7);
    Frames(1);
    EXPECT_TRUE(QuenlorSDK::loginName.IsEmpty());
    EXPECT_FALSE(LoggedAnywhere("secret"));
}

TEST_F(ChannelLoginTest, ExitGoesThroughTheChannelDialogOrTheAndroidSide) {
    // Without Init there is no listener object, so the dialog opens but its confirmation reaches
    // nobody and the game goes on.
    RequestChannelExit();
    Frames(1);
    EXPECT_TRUE(sdk->Called("exit"));
    EXPECT_FALSE(android->exitCode());
    Ready();   // the listener object exists now: the dialog's confirmation ends the game
    RequestChannelExit();
    Frames(1);
    EXPECT_EQ(android->exitCode(), 0);
    EXPECT_TRUE(engine->quitRequested());
}

// A Login scene loaded again brings its own facade: the kept one stays the only one.
TEST_F(ChannelLoginTest, ALaterFacadeGivesWayToTheKeptOne) {
    // The first frame lets the facade register itself as mInstance.
    Frames(1);
    QuenlorSDK* kept = QuenlorSDK::mInstance.Lock().Get();
    ASSERT_EQ(kept, facade->GetComponent<QuenlorSDK>());
    // The reference outlives the object's destruction, which lets Alive be asked about it
    // afterwards.
    gs::Ref<GameObject> again = GameObject::Create(String(sdk::AndroidSide::kFacadeObject));
    again->AddComponent<QuenlorSDK>();
    Frames(2);
    EXPECT_FALSE(engine::Alive(again));
    EXPECT_TRUE(engine::Alive(facade));
    EXPECT_EQ(QuenlorSDK::mInstance.Lock().Get(), kept);
    EXPECT_EQ(engine->FindObjectsOfType<QuenlorSDK>().size(), 1u);
}

// Both waits for a login screen have no end: each warns once after 30 s and goes on when one comes.
TEST_F(ChannelLoginTest, WaitsForALoginScreenWarnOnceAndGoOnWhenOneComes) {
    Ready();
    GameObject* listener = GameObject::Find(String(sdk::ChannelSdk::kListenerObject));
    ASSERT_NE(listener, nullptr);
    auto* handler = listener->GetComponent<ChannelSDKHandle>();
    ASSERT_NE(handler, nullptr);
    // Destroying at once, not at the end of a frame, makes Current() null before the waits start.
    GameObject::DestroyImmediate(login.Get());
    login = nullptr;
    ASSERT_EQ(PanelKvoLogin::Current(), nullptr);
    engine::Time::set_timeScale(1);   // the start animation died with its object, mid-way
    handler->StartRoutine(String("CorWaitLoginPanel"));
    facade->GetComponent<QuenlorSDK>()->StartRoutine(String("CorWaitLoginPanel"));
    // Compares the complete line, so each handler's warning is counted apart from the other's.
    const auto warnings = [&](const std::string& who) {
        int n = 0;
        for (const auto& e : capture.Entries())
            n += S(e.text) == who + ".CorWaitLoginPanel: still no login screen after 30 s";
        return n;
    };
    // The steps add up: 280 frames make 28 s and no warning, 40 more make 32 s and the first one,
    // and another 600 reach 92 s without a second.
    const struct {
        int frames;   // of 0.1 s, in a row
        int warned;
    } steps[] = {{280, 0}, {40, 1}, {600, 1}};
    for (const auto& st : steps) {
        Frames(st.frames, 0.1);
        EXPECT_EQ(warnings("ChannelSDKHandle"), st.warned) << st.frames;
        EXPECT_EQ(warnings("QuenlorSDK"), st.warned) << st.frames;
    }
    EXPECT_FALSE(Showing());
    ChannelSDKHandle::loginName = String();   // logged out: the handler's wait ends in a native login
    const size_t before = sdk->calls().size();
    login = GameObject::Create(String("Login"));
    panel = login->AddComponent<PanelKvoLogin>();
    panel->panelMainGo = mainGo;
    panel->downloadAndLoading = gs::WeakRef<PanelDownloadAndLoading>(loading);
    Frames(10, 0.1);
    EXPECT_TRUE(Showing());   // the facade's: ConfrimEnter
    // Asserted because the next line indexes the first call made after the screen came back.
    ASSERT_GT(sdk->calls().size(), before);
    EXPECT_EQ(sdk->calls()[before].name, "login");
}

}  // namespace
}  // namespace gs
