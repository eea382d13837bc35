#include "UiTestSupport.h"
#include "core/GlobalData.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"
#include "ui/Boxes.h"

namespace gs::ui::test {
namespace {

using widgets::UILabel;

class BoxesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UseContent();
        loginRoot = GameObject::Create(String("LoginUIRoot"));
    }
    GameObject* OpenBox() { return Main::messageBoxGo.Lock().Get(); }
    static std::string LabelText(const gs::Ref<UILabel>& l) { return Alive(l) ? S(l->text()) : "<none>"; }
    gs::Ref<GameObject> loginRoot;
};

TEST_F(BoxesTest, ABoxWhoseConfirmOpensAnotherLeavesTheNewOneOpen) {
    int confirms = 0;
    Main::ShowMessageBox(String("Title"), String("first"), String(), [&] {
        ++confirms;
        Main::ShowMessageBox(String("second"));
    });
    gs::Ref<GameObject> first(OpenBox());
    ASSERT_TRUE(first);
    auto* box = first->GetComponent<MessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(LabelText(box->labelContent), "first");
    EXPECT_EQ(LabelText(box->labelConfirmButton), S(Main::gData().GetMsg(String("MSG_BUTTON_CONFIRM"))));
    EXPECT_EQ(first->transform()->parent(), loginRoot->transform());
    EXPECT_EQ(first->transform()->localPosition().z, -5000);

    // The button's click reaches the box through the template's button message.
    GameObject* button = first->transform()->Find(String("Confirm"))->gameObject();
    button->SendMessage(String("OnClick"));
    button->SendMessage(String("OnClick"));   // a second click does nothing
    EXPECT_EQ(confirms, 1);
    gs::Ref<GameObject> second(OpenBox());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    Frames(2);
    EXPECT_FALSE(Alive(first));
    EXPECT_TRUE(Alive(second));
    EXPECT_EQ(LabelText(second->GetComponent<MessageBox>()->labelContent), "second");

    // A box without an action only closes.
    second->GetComponent<MessageBox>()->OnClickConfirm();
    Frames(2);
    EXPECT_FALSE(Alive(second));
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST_F(BoxesTest, ABoxWhoseActionFailsStillCloses) {
    // The failure is the click's (logged by the message); the box acts once, so it must go.
    for (bool twoButtons : {false, true}) {
        auto fail = [] { throw std::runtime_error("action failed"); };
        if (twoButtons)
            Main::ShowConfirmBox(String("T"), String("text"), String(), String(), fail, {});
        else
            Main::ShowMessageBox(String("T"), String("text"), String(), fail);
        gs::Ref<GameObject> go(OpenBox());
        ASSERT_TRUE(go);
        go->transform()->Find(String("Confirm"))->gameObject()->SendMessage(String("OnClick"));
        Frames(2);
        EXPECT_FALSE(Alive(go)) << twoButtons;
        EXPECT_EQ(OpenBox(), nullptr);
        EXPECT_TRUE(Logged("action failed"));
    }
}

TEST_F(BoxesTest, TwoButtonBoxTitlesLabelsAndCancel) {
    struct Case {
        const char* title;
        bool sprite;   // shown as a picture
    } cases[] = {{"icon_warn.png", true}, {"MSG_TITLE.png", false}, {"Plain", false}};
    for (const auto& c : cases) {
        bool ok = false;
        Main::ShowConfirmBox(String(c.title), String("text"), String(), String("No way"), [&] { ok = true; }, {});
        gs::Ref<GameObject> go(OpenBox());
        ASSERT_TRUE(go);
        auto* box = go->GetComponent<MessageBox2>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->spriteTitle->gameObject()->activeSelf(), c.sprite) << c.title;
        EXPECT_EQ(box->labelTitle->gameObject()->activeSelf(), !c.sprite) << c.title;
        if (c.sprite) EXPECT_EQ(S(box->spriteTitle->spriteName()), "icon_warn");
        EXPECT_EQ(LabelText(box->labelCancelButton), "No way");
        EXPECT_EQ(LabelText(box->labelConfirmButton), S(Main::gData().GetMsg(String("MSG_BUTTON_CONFIRM"))));
        box->OnClickCancel();   // host form without a cancel action: only closes
        EXPECT_FALSE(ok);
        Frames(2);
        EXPECT_FALSE(Alive(go));
    }
}

TEST_F(BoxesTest, WaitingPanelCountsRealTimeAndClosesTheConnection) {
    Main::isConnectionLost.store(false);
    engine->set_timeScale(0);
    Main::ShowWaiting(10, false);
    gs::Ref<GameObject> panel(Main::goWaitting.Lock());
    ASSERT_TRUE(panel);
    auto* wait = panel->GetComponent<PanelWait>();
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(wait->goContent->activeSelf());
    Main::ShowWaiting(30, true);   // a second call keeps the running count-down
    EXPECT_TRUE(wait->goContent->activeSelf());
    EXPECT_FLOAT_EQ(PanelWait::fTimeout, 30);
    Frames(1, 0.1);   // the overlay's first frame counts 0
    Frames(1, 5.0);   // a stall counts as 1 s
    Frames(85, 0.1);
    EXPECT_FALSE(Main::isConnectionLost.load());
    Frames(10, 0.1);
    EXPECT_TRUE(Main::isConnectionLost.load());
    Frames(2);
    EXPECT_FALSE(Alive(panel));

    // No time-out: never fires.
    Main::isConnectionLost.store(false);
    Main::ShowWaiting(-1, true);
    Frames(100, 1.0);
    EXPECT_FALSE(Main::isConnectionLost.load());
    Main::HideWaiting(false);
    engine->set_timeScale(1);
}

}  // namespace
}  // namespace gs::ui::test
