#include "UiTestSupport.h"
#include "platform/widgets/UILabel.h"
#include "ui/HubLink.h"
#include "ui/Marquees.h"

namespace gs::ui::test {
namespace {

using widgets::UILabel;

class MarqueesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        PanelKvoHorseLight::mHorseLight.clear();
        ui::horseLightConfigSource = nullptr;
    }
    void TearDown() override {
        PanelKvoHorseLight::mHorseLight.clear();
        ui::horseLightConfigSource = nullptr;
        UiTest::TearDown();
    }
    // A marquee whose clips call its end events at their last frame.
    PanelKvoHorseLight* Marquee(bool bgActive = false) {
        go = GameObject::Create(String("HorseLight"));
        auto* anim = go->AddComponent<Animation>();
        auto clip = [&](const char* name, const char* event) {
            gs::Ref<AnimationClip> c(new AnimationClip(String(name), 1));
            c->AddEvent(AnimationEvent{1, String(event)});
            anim->AddClip(c.Get(), String(name));
            clips.push_back(c);
        };
        clip("HorseLightShowBG", "OnShowBgDone");
        for (const char* x : {"HorseLightShowOneMsgX1", "HorseLightShowOneMsgX2", "HorseLightShowOneMsgX3",
                              "HorseLightShowOneMsgX4"})
            clip(x, "OnShowMsgDone");
        clip("HorseLightHide", "OnHideBgDone");
        auto label = GameObject::Create(String("Msg"));
        label->transform()->SetParent(go->transform());
        bg = GameObject::Create(String("Bg"));
        bg->transform()->SetParent(go->transform());
        bg->SetActive(bgActive);
        auto* m = go->AddComponent<PanelKvoHorseLight>();
        m->msg = gs::Ref<UILabel>(label->AddComponent<UILabel>());
        m->bgGo = bg;
        Frames(1);
        return m;
    }
    std::string Playing() {
        auto* anim = go->GetComponent<Animation>();
        for (auto& c : clips)
            if (anim->IsPlaying(c->name())) return S(c->name());
        return "";
    }
    gs::Ref<GameObject> go, bg;
    std::vector<gs::Ref<AnimationClip>> clips;
};

TEST_F(MarqueesTest, AChainRunsOnClipEndEvents) {
    auto* m = Marquee();
    PanelKvoHorseLight::AddHorseLight({String("one"), String("two")}, {String("i1")});
    EXPECT_TRUE(m->mPlaying);
    EXPECT_EQ(Playing(), "HorseLightShowBG");
    EXPECT_EQ(S(m->msg->text()), "one");
    PanelKvoHorseLight::AddHorseLight(String("three"));   // only queued while a chain runs
    ASSERT_EQ(PanelKvoHorseLight::mHorseLight.size(), 2u);
    EXPECT_EQ(S(PanelKvoHorseLight::mHorseLight[0].icon), "");
    std::vector<std::string> seen;
    for (int i = 0; i < 200 && m->mPlaying; ++i) {
        Frames(1, 0.05);
        if (seen.empty() || seen.back() != Playing()) seen.push_back(Playing());
    }
    EXPECT_FALSE(m->mPlaying);
    EXPECT_EQ(S(m->msg->text()), "three");
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.front(), "HorseLightShowBG");
    EXPECT_EQ(seen[seen.size() - 2], "HorseLightHide");
}

TEST_F(MarqueesTest, TheMessageClipFollowsHowManyWait) {
    struct Case {
        int added;
        const char* clip;
    } cases[] = {{15, "HorseLightShowOneMsgX1"}, {16, "HorseLightShowOneMsgX2"}, {26, "HorseLightShowOneMsgX3"},
                 {36, "HorseLightShowOneMsgX4"}};
    auto* m = Marquee(true);   // the background is up: the opening clip is skipped
    for (const auto& c : cases) {
        PanelKvoHorseLight::ClearHorseLight();
        bg->SetActive(true);
        std::vector<String> msgs(static_cast<size_t>(c.added), String("m"));
        PanelKvoHorseLight::AddHorseLight(msgs);
        EXPECT_TRUE(m->mPlaying);
        EXPECT_EQ(Playing(), c.clip) << c.added;
    }
    PanelKvoHorseLight::ClearHorseLight();
    EXPECT_FALSE(m->mPlaying);
    EXPECT_TRUE(PanelKvoHorseLight::mHorseLight.empty());
    EXPECT_FALSE(bg->activeSelf());
    PanelKvoHorseLight::AddHorseLight(String("again"));   // a new chain at once
    EXPECT_TRUE(m->mPlaying);
}

TEST_F(MarqueesTest, ConfiguredTextsComeSixtySecondsAfterStartAndAfterEachIdleClose) {
    ui::horseLightConfigSource = [] { return std::vector<String>{String("a"), String("b"), String("c")}; };
    PanelKvoHorseLight::mRandom = gs::Random(7);
    gs::Random expect(7);
    const int first = expect.Next(3);
    auto* m = Marquee();
    Frames(595, 0.1);
    EXPECT_FALSE(m->mPlaying);
    Frames(10, 0.1);
    EXPECT_TRUE(m->mPlaying);
    EXPECT_EQ(S(m->msg->text()), std::string(1, static_cast<char>('a' + first)));
    Frames(50, 0.1);   // the chain closes
    EXPECT_FALSE(m->mPlaying);
    Frames(550, 0.1);
    EXPECT_FALSE(m->mPlaying);
    Frames(40, 0.1);   // 60 s after the close
    EXPECT_TRUE(m->mPlaying);

    ui::horseLightConfigSource = nullptr;   // none configured: nothing is ever added
    PanelKvoHorseLight::ClearHorseLight();
    Frames(200, 1.0);
    EXPECT_FALSE(m->mPlaying);
}

TEST_F(MarqueesTest, WorldMessagesShowForTheirTime) {
    auto host = GameObject::Create(String("World"));
    host->AddComponent<Animation>();
    auto* w = host->AddComponent<PanelKvoWorldHorseLight>();
    auto bgObj = GameObject::Create(String("BG"));
    w->spriteBG = gs::Ref<widgets::UISprite>(bgObj->AddComponent<widgets::UISprite>());
    auto labelObj = GameObject::Create(String("Label"));
    w->labelMsg = gs::Ref<UILabel>(labelObj->AddComponent<UILabel>());
    w->AddWorldHorseLight(String("1"));
    EXPECT_EQ(w->mTime, 10);
    w->AddWorldHorseLight(String("2"));
    EXPECT_EQ(w->mTime, 10);
    w->AddWorldHorseLight(String("3"));
    EXPECT_EQ(w->mTime, 5);
    EXPECT_EQ(S(w->labelMsg->text()), "1");
    Frames(51, 0.1);   // just past 5 s
    EXPECT_EQ(S(w->labelMsg->text()), "2");
    Frames(51, 0.1);
    EXPECT_EQ(S(w->labelMsg->text()), "3");
    EXPECT_TRUE(w->mPlaying);
    Frames(51, 0.1);
    EXPECT_FALSE(w->mPlaying);
    EXPECT_FALSE(bgObj->activeSelf());
    w->AddWorldHorseLight(String("solo"));
    EXPECT_EQ(w->mTime, 10);
    Frames(95, 0.1);
    EXPECT_TRUE(w->mPlaying);
    Frames(10, 0.1);
    EXPECT_FALSE(w->mPlaying);
}

}  // namespace
}  // namespace gs::ui::test
