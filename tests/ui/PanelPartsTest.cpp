#include "UiTestSupport.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UIButtons.h"
#include "platform/widgets/UISprite.h"
#include "ui/PanelParts.h"

namespace gs::ui::test {
namespace {

class PanelPartsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UseContent();
        Main::popupClickEnabled = true;
        ShowClickEffect::scale = -1;
    }
};

TEST_F(PanelPartsTest, HidePopupPlaysItsGroupBackThenHides) {
    auto popup = GameObject::Create(String("Popup"));
    auto* tw = popup->AddComponent<widgets::TweenScale>();
    tw->tweenGroup = 2;
    tw->duration = 0.2f;
    tw->set_enabled(false);
    tw->set_tweenFactor(1);
    auto closer = GameObject::Create(String("Close"));
    auto* h = closer->AddComponent<HidePopup>();
    h->mainPanel = popup;
    h->tweenGroup = 2;
    h->isDestoryAfterHide = true;
    int began = 0;
    h->beginHide = ui::Callback([&] { ++began; });
    h->hide();   // what a click does after blocking further pop-up clicks (the hub's part)
    EXPECT_EQ(began, 1);
    EXPECT_TRUE(h->isStart);
    Frames(3, 0.02);
    EXPECT_TRUE(popup->activeSelf());
    Frames(20, 0.02);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(Alive(closer));
}

TEST_F(PanelPartsTest, LockedEntriesShowTheirTipAndDisableTheirButtons) {
    auto entry = GameObject::Create(String("Entry"));
    auto shown = GameObject::Create(String("Shown"));
    auto limit = GameObject::Create(String("Limit"));
    auto* label = limit->AddComponent<widgets::UILabel>();
    auto* tween = entry->AddComponent<widgets::UIButtonTween>();
    entry->SetActive(false);
    auto* tips = entry->AddComponent<ShowTips>();
    tips->reqLv = 3;
    tips->notActiveTips = String("MSG_LOCKED");
    tips->goActiveShows.push_back(shown);
    tips->labelLimitLV = gs::Ref<widgets::UILabel>(label);
    entry->SetActive(true);   // no "Account" record: locked
    EXPECT_FALSE(tips->IsShow());
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(limit->activeSelf());
    entry->SendMessage(String("OnClick"));
    EXPECT_FALSE(tween->enabled());
}

TEST_F(PanelPartsTest, ClickEffectSitsUnderThePointer) {
    engine->platform().SetResolution(1920, 1080);
    engine->platform().SetPointer(Vector3{960, 540, 0});
    auto button = GameObject::Create(String("Button"));
    button->AddComponent<ShowClickEffect>();
    button->SendMessage(String("OnClick"));
    EXPECT_NEAR(ShowClickEffect::scale, 1.6875f, 1e-4);
    EXPECT_NEAR(ShowClickEffect::offsetX, 88.89f, 1e-2);
    GameObject* fx = GameObject::Find(String("ClickEffect(Clone)"));
    ASSERT_NE(fx, nullptr);
    gs::Ref<GameObject> keep(fx);
    auto* sprite = fx->GetComponentInChildren<widgets::UISprite>(true);
    EXPECT_NEAR(sprite->transform()->localPosition().x, 0, 1e-3);
    EXPECT_NEAR(sprite->transform()->localPosition().y, 0, 1e-3);
    EXPECT_EQ(fx->transform()->localScale().x, 0.003125f);
    Frames(20, 0.05);
    EXPECT_FALSE(Alive(keep));
}

}  // namespace
}  // namespace gs::ui::test
