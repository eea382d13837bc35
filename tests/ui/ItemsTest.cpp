#include "UiTestSupport.h"
#include "platform/widgets/UILabel.h"
#include "ui/Items.h"

namespace gs::ui::test {
namespace {

class ItemsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UseContent();
        parent = GameObject::Create(String("MainMenuRoot"));
    }
    gs::Ref<GameObject> parent;
};

TEST_F(ItemsTest, TipsBoxGrowsWithItsTextAndGoesAfter31Seconds) {
    struct Case {
        int length;
        float height;
    } cases[] = {{0, 100}, {60, 166}, {10, 111}};
    std::vector<gs::Ref<GameObject>> made;
    for (const auto& c : cases) {
        OneTipsBox* tip = OneTipsBox::NewInstance(parent.Get(), String::Repeat(u'a', c.length));
        ASSERT_NE(tip, nullptr);
        EXPECT_NEAR(tip->bg->transform()->localScale().y, c.height, 1e-3) << c.length;
        EXPECT_EQ(tip->transform()->localPosition().z, -5200);
        made.emplace_back(tip->gameObject());
    }
    Frames(30, 0.1);
    EXPECT_TRUE(Alive(made[0]));
    Frames(3, 0.1);
    EXPECT_FALSE(Alive(made[0]));
    // The hub's tips reach it through the service table.
    HubServices::Get().newTipsBox(parent.Get(), String("hello"));
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(ItemsTest, FloatingTextsPlayTheirClipsAndReportWhatIsMissing) {
    gs::Ref<GameObject> shown(OneShowText::NewInstance(parent.Get(), Vector3{1, 2, 3}, String("+5"), String("ShowTextUp"))
                                  ->gameObject());
    EXPECT_EQ(shown->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(shown->GetComponent<Animation>()->IsPlaying(String("ShowTextUp")));
    EXPECT_EQ(OneShowText::NewInstance(parent.Get(), Vector3{}, String("x"), String("Nope")), nullptr);
    EXPECT_TRUE(Logged("OneShowText:NewInstance faild,not contain ani Nope"));
    Frames(40, 0.05);   // the clip's end event destroys it
    EXPECT_FALSE(Alive(shown));

    struct Case {
        int type;
        const char* sprite;
        bool goes;
    } cases[] = {{1, "Pass", true}, {2, "money", true}, {3, "", false}};
    for (const auto& c : cases) {
        auto* item = OneKvoSpriteShowAnimation::NewInstance(parent.Get(), Vector3{}, c.type);
        ASSERT_NE(item, nullptr);
        gs::Ref<GameObject> go(item->gameObject());
        EXPECT_EQ(S(item->spriteShow->spriteName()), c.sprite);
        Frames(30, 0.05);
        EXPECT_EQ(!Alive(go), c.goes) << c.type;
    }
}

TEST_F(ItemsTest, MoveFontAniShowsSixteenCharacterLinesAndStaggersItsMasks) {
    const String text = String::FromUtf8("一二三四五六七八九十一二三四五六abcd");   // 20 units
    MoveFontAni* m = MoveFontAni::NewInstance(parent.Get(), text);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->labelFont[0]->text().Length(), 16);
    EXPECT_EQ(S(m->labelFont[1]->text()), "abcd");
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(m->labelFont[k]->gameObject()->activeSelf(), k < 2) << k;
        EXPECT_TRUE(m->spritemMask[k]->gameObject()->activeSelf());
        auto* tw = m->spritemMask[k]->gameObject()->GetComponent<widgets::TweenPosition>();
        ASSERT_NE(tw, nullptr);
        EXPECT_EQ(tw->delay, 6.0f * k);
        EXPECT_EQ(tw->to.y, -580);
    }
    // Past 80 characters nothing more shows.
    MoveFontAni* longer = MoveFontAni::NewInstance(parent.Get(), String::Repeat(u'x', 90));
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(longer->labelFont[4]->text().Length(), 16);
    gs::Ref<GameObject> go(m->gameObject());
    go->SendMessage(String("OnClick"));
    Frames(5, 0.05);
    EXPECT_FALSE(Alive(go));
}

TEST_F(ItemsTest, FadingPictureAndItsBackground) {
    auto bgHost = GameObject::Create(String("Bg"));
    bgHost->transform()->SetParent(parent->transform());
    auto* bg = bgHost->AddComponent<OneCommonBG>();
    bg->set_show(true);
    bg->set_show(true);   // one item
    ASSERT_TRUE(Alive(bg->tex));
    gs::Ref<OneDynamicTexture> first = bg->tex;
    EXPECT_EQ(bgHost->transform()->childCount(), 1);
    Frames(2);
    EXPECT_TRUE(bg->isTaEnable());   // fading in
    Frames(30, 0.05);
    EXPECT_FALSE(bg->isTaEnable());
    bg->set_show(false);   // fades out, then goes
    Frames(30, 0.05);
    EXPECT_FALSE(Alive(first));
    bg->set_show(true);
    EXPECT_TRUE(Alive(bg->tex));
    EXPECT_NE(bg->tex, first);

    // Without a fade the item goes at once; with texSize (0, 0) and no texture its scale stays.
    OneDynamicTexture* plain = OneDynamicTexture::NewInstance(parent.Get(), String("p"), String("f.png"), Vector2{},
                                                              false, Rect{0, 0, 1, 1}, false, 0.3f);
    ASSERT_NE(plain, nullptr);
    plain->tex->transform()->set_localScale(Vector3{7, 8, 1});
    Frames(2);
    EXPECT_EQ(plain->tex->transform()->localScale(), (Vector3{7, 8, 1}));
    gs::Ref<GameObject> pgo(plain->gameObject());
    plain->Hide();
    Frames(2);
    EXPECT_FALSE(Alive(pgo));
}

}  // namespace
}  // namespace gs::ui::test
