/*
 * Plays the login screen's text panel and its opening animations through the controller's own
 * button methods. Texts come from a local web server that answers on its own thread, so those
 * tests tick the engine in a loop with short real sleeps until the wanted text or log line
 * appears. The animation test needs no server: it calls Start directly for each kind of start and
 * checks which panels are left visible. The stored agreement flag and the controller's static
 * flags steer both paths, so they are set before the step that reads them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "LoginScreenSupport.h"
#include "WebServer.h"
#include "login/LoginPanels.h"
#include "login/QuenlorSDK.h"
#include "platform/engine/Platform.h"

namespace gs {
namespace {

using namespace gs::login::test;

class LoginScreenSideTest : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        // Without this key the player counts as not having agreed, which is what makes closing the
        // notice open the agreement.
        engine::PlayerPrefs::DeleteKey(String("DoesUserFirstEnterGame"));
        // The text panel: a title and a body object, each with a label below.
        ruleInfo = Child(loginGo.Get(), "RuleInfo");
        // Hidden at the start, so that finding it active later proves that the controller opened
        // it.
        ruleInfo->SetActive(false);
        titleGo = Child(ruleInfo.Get(), "Title");
        bodyGo = Child(ruleInfo.Get(), "Body");
        title = Child(titleGo.Get(), "Label")->AddComponent<widgets::UILabel>();
        body = Child(bodyGo.Get(), "Label")->AddComponent<widgets::UILabel>();
        login->ruleInfo = ruleInfo;
        login->userRuleTitle = titleGo;
        login->userRuleInfo = bodyGo;
    }
    void TearDown() override {
        // Tests that never called StartWeb have no server here; resetting the empty pointer does
        // nothing.
        web.reset();
        ruleInfo = titleGo = bodyGo = nullptr;
        LoginScreenTest::TearDown();
    }
    gs::Ref<GameObject> Child(GameObject* parent, const char* name) {
        gs::Ref<GameObject> go = GameObject::Create(String(name));
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Port 0 lets the system pick a free port, so the address can be built only after the start. A
    // failed ASSERT leaves just this helper, not the test that called it.
    void StartWeb() {
        devserver::WebOptions o;
        o.content = root / "content";
        web = std::make_unique<devserver::WebServer>(o);
        ASSERT_NE(web->Start(0), 0);
        Main::gData().serverURL = String::FromUtf8(web->BaseUrl() + "/GatewayWbx.php");
    }
    // Frames until done holds (the web worker answers in real time); the bound only tells a hang.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine->Tick(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // The argument is the name of a method on the login object, called the way a scene button
    // calls it.
    void Press(const char* button) {
        loginGo->SendMessage(String(button), nullptr, engine::SendMessageOptions::RequireReceiver);
    }
    bool BodySays(const char* part) { return S(body->text()).find(part) != std::string::npos; }

    std::unique_ptr<devserver::WebServer> web;
    gs::Ref<GameObject> ruleInfo, titleGo, bodyGo;
    widgets::UILabel *title = nullptr, *body = nullptr;
};

// Closing the notice before agreeing runs the sequence: user agreement, then privacy policy,
// then nothing until it is opened again; the privacy button in between does not break it.
TEST_F(LoginScreenSideTest, AgreementSequenceThroughTheTextPanel) {
    StartWeb();
    gs::Ref<GameObject> noticeGo = Child(uiRoot.Get(), "Notice");
    noticeGo->AddComponent<PanelNotice>();
    // The notice lives through one active frame first; it is the later change to inactive that
    // counts as closing.
    Frames(1);
    noticeGo->SetActive(false);   // the notice closes
    EXPECT_TRUE(ruleInfo->activeSelf());
    // 0 means that the privacy policy is still to follow. The close that shows the policy uses
    // this up and leaves -1, after which a further close only hides the panel.
    EXPECT_EQ(login->mShowType, 0);
    EXPECT_EQ(S(title->text()), "MSG_USER_AGREEMENT_TITLE");
    ASSERT_TRUE(Until([&] { return BodySays("User agreement"); }));

    Press("OpenYSXY");   // the privacy button while the agreement shows
    ASSERT_TRUE(Until([&] { return BodySays("Privacy policy"); }));
    EXPECT_EQ(login->mShowType, 0);
    // The body already reads "Privacy policy" from the button press. Without this overwrite the
    // wait below would hold at once and show nothing about the text being loaded again.
    body->set_text(String("old"));
    Press("HideUserRule");   // the close continues the sequence with the privacy policy
    EXPECT_TRUE(ruleInfo->activeSelf());
    EXPECT_EQ(S(title->text()), "MSG_PRIVACY_POLICY_TITLE");
    ASSERT_TRUE(Until([&] { return BodySays("Privacy policy"); }));
    EXPECT_EQ(login->mShowType, -1);
    Press("HideUserRule");
    EXPECT_FALSE(ruleInfo->activeSelf());
    EXPECT_EQ(login->mShowType, -1);

    // Once agreed, closing the notice shows nothing.
    engine::PlayerPrefs::SetInt(String("DoesUserFirstEnterGame"), 1);
    // Shown again first, because hiding an object that is already inactive would be no change and
    // so no closing.
    noticeGo->SetActive(true);
    noticeGo->SetActive(false);
    EXPECT_FALSE(ruleInfo->activeSelf());
}

TEST_F(LoginScreenSideTest, AFailedTextDownloadKeepsTheTextAndTheAgeAdviceDownloadsNothing) {
    Main::gData().serverURL = String("http://127.0.0.1:1/GatewayWbx.php");   // nothing listens there
    body->set_text(String("earlier text"));
    Press("OpenYHFWXY");
    ASSERT_TRUE(Until([&] { return Logged("CorLoadRuleInfo error="); }));
    EXPECT_EQ(S(body->text()), "earlier text");
    // The waiting object has to be gone after a failure too, or it would stay on screen with
    // nothing left to end it.
    EXPECT_FALSE(engine::Alive(Main::goWaitting.Lock().Get()));

    Press("OnClickAgeTips");
    EXPECT_EQ(S(title->text()), "MSG_LOGIN_AGETIPS");
    std::string all;
    // The expected body is the seven numbered keys in order with nothing between them; the keys
    // appear as they are because no text table is loaded.
    for (int i = 1; i <= 7; ++i) all += "MSG_LOGIN_AGETIPS_INFO" + std::to_string(i);
    EXPECT_EQ(S(body->text()), all);
    EXPECT_EQ(body->lineHeight(), 400);
}

TEST_F(LoginScreenSideTest, AnimationsByScreenAndByStart) {
    struct Case {
        int width, height;
        float scaleX;
        bool backToLogin;
    };
    // Screen and kind of start vary together. 2340 / 1080 is about 2.17, wider than 16:9, and
    // expects the animation stretched to 1.2; 1920 / 1080 is 1.78 and expects 1.0.
    const Case cases[] = {{2340, 1080, 1.2f, false}, {1920, 1080, 1.0f, true}};
    // Both flags are static and outlive the engine, so their values are kept and put back at the
    // end.
    const bool initedBefore = PanelKvoLogin::inited, initOkBefore = QuenlorSDK::isInitOK;
    PanelKvoLogin::inited = true;   // the engine's own start of the controller plays nothing
    Main::isClickBackToLogin = false;
    Frames(1);
    gs::Ref<GameObject> first = Child(loginGo.Get(), "First");
    gs::Ref<GameObject> mainGo = Child(loginGo.Get(), "Main");
    gs::Ref<GameObject> notice = Child(loginGo.Get(), "Notice");
    login->goFirst = first;
    login->panelMainGo = mainGo;
    login->noticeGo = notice;
    gs::Ref<GameObject> userGo = Child(loginGo.Get(), "User");
    login->user = gs::Ref<PanelUser>(userGo->AddComponent<PanelUser>());
    // Cleared only after the frame in which the controller started by itself; from here on the
    // explicit Start calls below are the ones that play.
    PanelKvoLogin::inited = false;
    QuenlorSDK::isInitOK = false;
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.width, c.height, true);
        Main::isClickBackToLogin = c.backToLogin;
        // The first case ends with the main panel shown, so it is hidden again; otherwise the
        // second case could not tell whether its own animation opened it.
        mainGo->SetActive(false);
        notice->SetActive(false);
        login->user->isInit = true;
        login->Start();
        Frames(3);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.5f) << c.width;
        gs::Ref<GameObject> ani = c.backToLogin ? login->ani_ReStart : login->ani_Start;
        ASSERT_TRUE(engine::Alive(ani)) << c.width;
        EXPECT_FLOAT_EQ(ani->transform()->localScale().x, c.scaleX) << c.width;
        EXPECT_EQ(ani->transform()->parent(), loginGo->transform());
        // Enough frames for the animation to end. Its end gives the time scale back and opens the
        // main panel; the notice, the first panel and the user panel's isInit then depend on the
        // kind of start.
        Frames(70, 0.05);   // 3.5 s of game time at 1.5
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(mainGo->activeSelf());
        EXPECT_EQ(notice->activeSelf(), c.backToLogin);
        EXPECT_EQ(login->user->isInit, !c.backToLogin);
        // The first start keeps the first panel; a later one hides it.
        EXPECT_EQ(first->activeSelf(), !c.backToLogin);
    }
    EXPECT_TRUE(PanelKvoLogin::inited);
    Main::isClickBackToLogin = false;
    QuenlorSDK::isInitOK = true;
    Frames(2);
    PanelKvoLogin::inited = initedBefore;
    QuenlorSDK::isInitOK = initOkBefore;
}

}  // namespace
}  // namespace gs
