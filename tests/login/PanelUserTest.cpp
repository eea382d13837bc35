/*
 * Presses the account panel's buttons through its handler methods and reads the result from the
 * tips recorded by HubServices, the input fields and the notice object. SetUp builds the panel by
 * hand, giving it only the inputs and notice these tests use. Tips are rate limited and recorded
 * globally, so each press goes through TipOf when its tip matters. The last test covers the
 * IAPApple hook, which shares the same recorder.
 */
#include <gtest/gtest.h>

#include "core/HubServices.h"
#include "login/IAPApple.h"
#include "login/PanelUser.h"
#include "platform/engine/EngineTestSupport.h"

namespace gs {
namespace {

using engine::GameObject;
using engine::test::S;

class PanelUserTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        HubServices::Reset();
        root_ = GameObject::Create(String("LoginUIRoot"));
        go = GameObject::Create(String("PanelUser"));
        user = go->AddComponent<PanelUser>();
        // Each input gets an object of its own, and keep holds a reference to it until TearDown.
        auto input = [&](const char* name) {
            gs::Ref<GameObject> o = GameObject::Create(String(name));
            keep.push_back(o);
            return gs::Ref<widgets::UIInput>(o->AddComponent<widgets::UIInput>());
        };
        user->ipLoginAccount = input("acc");
        user->ipRegisterAccount = input("racc");
        user->ipRegisterPW1 = input("pw1");
        user->ipRegisterPW2 = input("pw2");
        user->ipPasswordAccount = input("pacc");
        user->ipPasswordOld = input("old");
        user->ipPasswordNew1 = input("new1");
        user->ipPasswordNew2 = input("new2");
        notice = GameObject::Create(String("Notice"));
        notice->SetActive(false);
        // Starts hidden, so the first login press has something to show.
        user->noticeGo = notice;
        // The hub's next-tip time outlives the engines of earlier tests: jump past it.
        static double jump = 0;
        // The static survives from test to test, so the clock starts at 10000, then 20000, then
        // 30000, each well beyond a tip time left by the test before.
        jump += 10000;
        engine->Tick(jump);
    }
    void TearDown() override {
        // The references are released while the engine still exists; the base TearDown comes last.
        keep.clear();
        root_ = go = notice = nullptr;
        EngineTest::TearDown();
    }
    // The tip the press shows ("" for none); tips are one a second.
    std::string TipOf(const std::function<void()>& press) {
        // 60 frames of 0.02 s make 1.2 s, more than the one-second gap, so an earlier tip cannot
        // suppress this one.
        engine->RunFrames(60, 0.02);
        const size_t before = HubServices::Recorded().tips.size();
        press();
        const auto& tips = HubServices::Recorded().tips;
        // Comparing the counts keeps an older tip from being taken for the result of this press.
        return tips.size() > before ? S(tips.back()) : std::string();
    }

    gs::Ref<GameObject> root_, go, notice;
    std::vector<gs::Ref<GameObject>> keep;
    PanelUser* user = nullptr;
};

TEST_F(PanelUserTest, RegisterChecksStopAtTheFirstFailure) {
    // Accounts of 5 and 17 characters are refused, 6 and 16 pass; a password needs at least 6. The
    // second row also has short, unequal passwords, yet only the account tip shows, which fixes
    // the order of the checks.
    const struct {
        const char *account, *pw1, *pw2, *tip;
    } cases[] = {
        {"abcde", "123456", "123456", "MSG_USER_LOGIN_ACCOUNT_LENGTH"},
        {"abcdefghijklmnopq", "1", "2", "MSG_USER_LOGIN_ACCOUNT_LENGTH"},
        {"abcdef", "12345", "12345", "MSG_USER_LOGIN_PASSWORD_LENGTH"},
        {"abcdef", "123456", "123457", "MSG_USER_REGISTER_PASSWORD_NOT_MATCH"},
        {"abcdefghijklmnop", "123456", "123456", ""},
    };
    for (const auto& c : cases) {
        user->ipRegisterAccount->set_text(String(c.account));
        user->ipRegisterPW1->set_text(String(c.pw1));
        user->ipRegisterPW2->set_text(String(c.pw2));
        const std::string tip = TipOf([&] { user->OnClickRegisterRegister(); });
        EXPECT_NE(tip.find(c.tip), std::string::npos) << c.account << " " << tip;
        // An empty expected tip is found in any string, so the accepted row needs this exact
        // comparison.
        if (!*c.tip) EXPECT_EQ(tip, "");
    }
}

TEST_F(PanelUserTest, ChangePasswordFaceAndLoginButton) {
    user->ipLoginAccount->set_text(String());
    const std::string empty = TipOf([&] { user->OnClickLoginPassword(); });
    EXPECT_NE(empty.find("MSG_USER_LOGIN_ACCOUNT_EMPTY"), std::string::npos) << empty;
    // Without a localisation table the guest marker is its key.
    user->ipLoginAccount->set_text(String("MSG_GUEST_7"));
    EXPECT_NE(TipOf([&] { user->OnClickLoginPassword(); }).find("MSG_USER_LOGIN_PASSWORD_ACCOUNT_AUTO"), std::string::npos);
    user->ipLoginAccount->set_text(String("player1"));
    user->ipPasswordOld->set_text(String("oldpass"));
    user->ipPasswordNew1->set_text(String("newpass"));
    user->ipPasswordNew2->set_text(String("newpass"));
    EXPECT_EQ(TipOf([&] { user->OnClickPasswordChange(); }), "");
    // Nothing is typed into this field here; its text comes from the login account.
    EXPECT_EQ(S(user->ipPasswordAccount->text()), "player1");

    // The same button toggles the notice: the first press shows it, the second hides it.
    user->OnClickLoginLogin();
    EXPECT_TRUE(notice->activeSelf());
    user->OnClickLoginLogin();
    EXPECT_FALSE(notice->activeSelf());
}

// The other platform's store hook pays nothing here; it only passes tips on.
TEST_F(PanelUserTest, IAPAppleIsEmptyButShowsTips) {
    IAPApple::Init();
    IAPApple::Pay(String("p1"));
    IAPApple::RetryPay(true);
    IAPApple::RemoveRetry(String("p1"));
    gs::Ref<GameObject> iap = GameObject::Create(String("IAPApple"));
    iap->AddComponent<IAPApple>();
    const gs::Value text(String("MSG_PAY_SUCCESS"));
    // The tip arrives as a message addressed by name, so the handler has to stay reachable as
    // OnShowTips on the component.
    EXPECT_NE(TipOf([&] { iap->SendMessage(String("OnShowTips"), &text, engine::SendMessageOptions::RequireReceiver); })
                  .find("MSG_PAY_SUCCESS"),
              std::string::npos);
    EXPECT_EQ(HubServices::Recorded().calls.size(), 0u);   // nothing reached the channel
}

}  // namespace
}  // namespace gs
