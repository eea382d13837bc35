/*
 * Checks tweens and small widget helpers by sampling them directly or by running engine frames.
 * Begin attaches or reuses a tween on an object, and Sample then sets its state for a fraction, so
 * most tween checks need no clock. The flip book, the press colour and the hook-up of the
 * validator do depend on frames. Objects are made through Obj, which holds them for the length of
 * the test.
 */
#include "UiTestSupport.h"
#include "platform/widgets/UIAtlas.h"
#include "ui/TweensWidgets.h"

namespace gs::ui::test {
namespace {

using namespace gs::widgets;

class TweensWidgetsTest : public UiTest {
protected:
    // Returns the object and also stores it in keep, so that raw component pointers taken from a
    // temporary result stay usable.
    gs::Ref<GameObject> Obj(const char* name) {
        auto go = GameObject::Create(String(name));
        keep.push_back(go);
        return go;
    }
    std::vector<gs::Ref<GameObject>> keep;
};

TEST_F(TweensWidgetsTest, NumberTweensShowCeilingsAndExactlyTheirEnd) {
    auto go = Obj("Number");
    auto* label = go->AddComponent<UILabel>();
    TweenNumber* t = TweenNumber::Begin(go.Get(), 1, 100);
    struct Case {
        float f;
        const char* text;
    } cases[] = {{0, "+0"}, {0.001f, "+1"}, {0.5f, "+50"}, {1, "+100"}};
    // Values between the ends are rounded up: 0.001 of 100 is 0.1 and shows "+1". The start shows
    // "+0", so rounding does not push it to 1.
    for (const auto& c : cases) {
        t->Sample(c.f, false);
        EXPECT_EQ(S(label->text()), c.text) << c.f;
    }
    // The span is 4,000,000,000, more than a signed 32-bit integer can hold. At 0.999999 the value
    // should be about 4,000 below the end; the check guards against a result beyond it, and the
    // final sample must hit the end exactly.
    t->from = -2000000000;
    t->to = 2000000000;
    t->Sample(0.999999f, false);
    EXPECT_LE(std::stoll(S(label->text())), 2000000000LL);
    t->Sample(1, true);
    EXPECT_EQ(S(label->text()), "+2000000000");
    TweenNumber::Begin(go.Get(), 0, 7);   // no duration: the end at once, disabled
    EXPECT_EQ(S(label->text()), "+7");
    EXPECT_FALSE(go->GetComponent<TweenNumber>()->enabled());

    // Sprites: 1234 down to 99 leaves two digits shown.
    auto num = Obj("Digits");
    auto* grid = num->AddComponent<UIGrid>();
    for (int i = 0; i < 4; ++i) {
        auto d = Obj("d");
        d->transform()->SetParent(num->transform());
        d->AddComponent<UISprite>();
    }
    // Four child sprites give room for four digits. Sampling the end first puts 1234 on show, so
    // the change to 99 has to hide two sprites as well as rename the others.
    auto* ts = TweenNumberSprite::Begin(num.Get(), 1, 1234);
    ts->Sample(1, false);
    ts->from = 1234;
    ts->to = 99;
    // Cleared by hand so that a true value afterwards can be credited to the sample, which asks
    // the grid to lay out the remaining digits again.
    grid->repositionNow = false;
    ts->Sample(1, true);
    int active = 0;
    // The argument true includes inactive children. The loop counts the active ones, and as both
    // digits of 99 are 9, each of them must show "num9".
    for (auto* s : num->GetComponentsInChildren<UISprite>(true))
        if (s->gameObject()->activeSelf()) {
            ++active;
            EXPECT_EQ(S(s->spriteName()), "num9");
        }
    EXPECT_EQ(active, 2);
    EXPECT_TRUE(grid->repositionNow);
    // Without its widget a tween reports and disables itself.
    auto bare = Obj("Bare");
    TweenFillAmount::Begin(bare.Get(), 1, 0.5f);
    EXPECT_TRUE(Logged("TweenFillAmount on Bare needs a UISprite"));
    EXPECT_FALSE(bare->GetComponent<TweenFillAmount>()->enabled());
}

TEST_F(TweensWidgetsTest, CircleAndAngleTweens) {
    auto go = Obj("Orbit");
    // The positions fit x = 100·sin(a) and y = 100·cos(a), so the angle runs clockwise from the
    // top: 90 degrees gives (100, 0) and 180 degrees gives y = -100. The radius of 100 and the
    // depth of -10 are not set here and come from the component. Begin already places the object,
    // before any sample.
    auto* c = TweenCirclePosition::Begin(go.Get(), 1, 90, 180);
    EXPECT_NEAR(go->transform()->localPosition().x, 100, 1e-3);   // at 90 degrees from the start
    EXPECT_NEAR(go->transform()->localPosition().y, 0, 1e-3);
    c->Sample(1, true);
    EXPECT_NEAR(go->transform()->localPosition().y, -100, 1e-3);
    EXPECT_NEAR(go->transform()->localPosition().z, -10, 1e-3);
    auto turn = Obj("Turn");
    TweenEulerAngle* e = TweenEulerAngle::Begin(turn.Get(), 1, Vector3{0, 0, 90});
    e->Sample(2, false);   // clamped
    EXPECT_NEAR(turn->transform()->localEulerAngles().z, 90, 1e-2);
}

TEST_F(TweensWidgetsTest, InputValidatorAndStars) {
    auto go = Obj("Input");
    auto* input = go->AddComponent<UIInput>();
    auto* v = go->AddComponent<UIInputValidator>();
    auto mark = Obj("Mark");
    mark->SetActive(false);
    v->spriteXorV = gs::Ref<UISprite>(mark->AddComponent<UISprite>());
    v->logic = UIInputValidator::Validation::Username;
    v->maxLenght = 4;
    // The validator is installed on the input during the first frame, so calling it before this
    // line would find it empty.
    Frames(1);
    ASSERT_TRUE(input->validator);
    struct Case {
        const char* text;
        char16_t ch, expect;
    } cases[] = {{"", u'A', u'a'}, {"ab", u'.', u'.'}, {"ab", u' ', 0}, {"abcd", u'e', 0}, {"a", u'_', u'_'}};
    // The first argument is the text so far and the second the typed character; 0 rejects it. "A"
    // is lowered to "a", a space is refused, and "e" after "abcd" is refused because the text
    // already has the maximum of 4.
    for (const auto& c : cases) EXPECT_EQ(input->validator(String(c.text), c.ch), c.expect) << c.text;
    v->logic = UIInputValidator::Validation::Password;
    v->minLenght = 2;
    auto other = Obj("Other");
    auto* match = other->AddComponent<UIInput>();
    match->set_text(String("abcd"));
    v->inputMatch = gs::Ref<UIInput>(match);
    // Both texts have four characters, within the limits of 2 and 4, so the mismatch with "abcd"
    // is what produces the "x". Submitting also makes the hidden mark visible.
    v->OnSubmit(String("abce"));
    EXPECT_EQ(S(v->spriteXorV->spriteName()), "x");
    EXPECT_TRUE(mark->activeSelf());
    v->OnSubmit(String("abcd"));
    EXPECT_EQ(S(v->spriteXorV->spriteName()), "v");

    auto row = Obj("Stars");
    auto* x = row->AddComponent<XinNum>();
    for (int i = 0; i < 5; ++i) x->xins.emplace_back(Obj("star")->AddComponent<UISprite>());
    x->set_xin(3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(x->xins[i]->gameObject()->activeSelf(), i < 3);
    // Hidden by hand to detect a needless refresh: setting 3 again must leave this star off. The
    // following -1 is a real change, and it hides all five without indexing below zero.
    x->xins[0]->gameObject()->SetActive(false);
    x->set_xin(3);   // unchanged: nothing touched
    EXPECT_FALSE(x->xins[0]->gameObject()->activeSelf());
    x->set_xin(-1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(x->xins[i]->gameObject()->activeSelf());
}

TEST_F(TweensWidgetsTest, FlipBookRunsOnRealTime) {
    auto atlasObj = Obj("Atlas");
    auto* atlas = atlasObj->AddComponent<UIAtlas>();
    // The names are out of order and include one without the prefix. The animation must drop
    // "idle" and sort the rest, which gives three frames starting at run_1.
    for (const char* n : {"run_2", "run_1", "run_3", "idle"}) atlas->spriteList.push_back({String(n), Rect{0, 0, 8, 8}, {}});
    auto go = Obj("Anim");
    auto* sprite = go->AddComponent<UISprite>();
    sprite->set_atlas(atlas);
    auto* a = go->AddComponent<UISpriteAnimationIgnoreTime>();
    a->mPrefix = String("run_");
    a->mLoop = false;
    // With a time scale of 0, scaled time stands still, so any progress below has to come from
    // real time.
    engine->set_timeScale(0);   // paused game
    Frames(1, 0.01);
    ASSERT_EQ(a->frames(), 3);
    EXPECT_EQ(S(a->mSpriteNames[0]), "run_1");
    Frames(1, 5.0);   // a long stall counts 1 s: one frame advances per engine frame
    EXPECT_EQ(a->mIndex, 1);
    EXPECT_EQ(S(sprite->spriteName()), "run_2");
    Frames(1, 0.01);
    // A further 0.01 s is enough to advance again, because the time left over from the stall is
    // carried into this frame.
    EXPECT_EQ(a->mIndex, 2);
    Frames(5, 0.01);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(S(sprite->spriteName()), "run_3");   // no loop: it stays on its last frame
    // Reset both rewinds to the first frame and starts playing again, even after a run without
    // looping has ended.
    a->Reset();
    EXPECT_EQ(S(sprite->spriteName()), "run_1");
    EXPECT_TRUE(a->isPlaying());
    engine->set_timeScale(1);

    auto bare = Obj("NoTexture");
    bare->AddComponent<UITextureEnableUV>();
    EXPECT_TRUE(Logged("UITextureEnableUV needs a UITexture on NoTexture"));
}

}  // namespace
}  // namespace gs::ui::test

namespace gs::ui::test {
namespace {

TEST_F(TweensWidgetsTest, PressColorTintsWhilePressedAndRestoresWhenReleasedOrDisabled) {
    auto go = Obj("Button");
    auto* w = go->AddComponent<UISprite>();
    w->set_color(Color::green());
    auto* p = go->AddComponent<UIButtonPressColor>();
    p->pressed = Color::red();
    // The original colour has to be known before the first press replaces it, or the release would
    // have nothing to return to. Asking for it triggers the set-up before any frame has run.
    EXPECT_EQ(p->defaultColor(), Color::green());   // set-up on first use
    gs::Value down(true), up(false);
    go->SendMessage(String("OnPress"), &down);
    Frames(10, 0.05);
    EXPECT_EQ(w->color(), Color::red());
    go->SendMessage(String("OnPress"), &up);
    // Five steps of 0.05 s make 0.25 s, which is still inside the delay. Another 20 steps bring it
    // to 1.25 s, by which time the colour is back to green.
    Frames(5, 0.05);
    EXPECT_EQ(w->color(), Color::red());   // the release waits delayHideTime
    Frames(20, 0.05);
    EXPECT_EQ(w->color(), Color::green());
    go->SendMessage(String("OnPress"), &down);
    Frames(1, 0.05);
    // Disabling restores the colour at once, without waiting for the delay or for another frame,
    // so a disabled button cannot stay tinted.
    p->set_enabled(false);
    EXPECT_EQ(w->color(), Color::green());
    auto bare = Obj("Nothing");
    bare->AddComponent<UIButtonPressColor>();
    Frames(1);
    EXPECT_TRUE(Logged("Nothing has nothing for UIButtonPressColor to colour"));
}

}  // namespace
}  // namespace gs::ui::test
