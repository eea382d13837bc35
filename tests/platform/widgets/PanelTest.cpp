/*
 * Checks UIPanel's per-frame work on its widgets: rebuilding, depth order, batching, clipping,
 * alpha and the adoption of widgets that have no panel. Tests place sprites under the panel,
 * change a property and run a frame, because rebuild counts, draw lists and visibility are brought
 * up to date there. Some results, such as isChanged and finalAlpha, are read before the frame
 * since the setters act on them at once. The last tests cover the scale set by UIRoot and the
 * message logged for a tiled sprite whose tile is too small.
 */
#include "platform/widgets/UIPanel.h"

#include "WidgetTestSupport.h"
#include "platform/reflect/Delegate.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"

namespace gs::widgets::test {

class PanelTest : public WidgetTest {
protected:
    // The size is written to the local scale, and the sprite is centred on its position, so the
    // default covers 5 units to either side.
    UISprite* Sprite(const char* name, int depth, engine::Vector3 pos = {}, engine::Vector3 size = {10, 10, 1}) {
        auto* go = Child(panel, name, pos);
        go->transform()->set_localScale(size);
        auto* s = go->AddComponent<UISprite>();
        s->set_depth(depth);
        return s;
    }
    // Needs MakeInterface to have run, since that sets up the panel object.
    UIPanel* P() { return panel->GetComponent<UIPanel>(); }
};

TEST_F(PanelTest, RebuildsOnlyWhatChangedInItsLateUpdate) {
    MakeInterface();
    UISprite* a = Sprite("A", 0);
    UISprite* b = Sprite("B", 1);
    Frame();
    // The first frame has already built everything, so the test compares with these counts instead
    // of with fixed numbers.
    int panelBuilds = P()->rebuildCount(), aBuilds = a->rebuildCount(), bBuilds = b->rebuildCount();
    Frames(3);
    EXPECT_EQ(P()->rebuildCount(), panelBuilds) << "no change, no work";
    // The setter only marks the sprite; the rebuild waits for the frame, which also clears the
    // mark. B's count must not move, although both share the panel.
    a->set_alpha(0.5f);
    EXPECT_TRUE(a->isChanged());
    Frame();
    EXPECT_FALSE(a->isChanged());
    EXPECT_EQ(a->rebuildCount(), aBuilds + 1);
    EXPECT_EQ(b->rebuildCount(), bBuilds);
    EXPECT_EQ(P()->rebuildCount(), panelBuilds + 1);
    a->set_alpha(0.5f);   // the same value marks nothing
    EXPECT_FALSE(a->isChanged());
}

TEST_F(PanelTest, DrawListByDepthBatchedByMaterial) {
    MakeInterface();
    UISprite* a = Sprite("A", 5);
    UISprite* b = Sprite("B", -1);
    auto* label = Child(panel, "L")->AddComponent<UILabel>();
    label->set_depth(2);
    // The Ref holds the font template while the label uses its UIFont.
    gs::Ref<engine::GameObject> fontTemplate = engine->CreateTemplate(String("Font"));
    label->set_font(fontTemplate->AddComponent<UIFont>());
    Frame();
    ASSERT_EQ(P()->drawList().size(), 3u);
    EXPECT_EQ(P()->drawList()[0], b);
    EXPECT_EQ(P()->drawList()[1], label);
    EXPECT_EQ(P()->drawList()[2], a);
    // At depth -5 the order becomes A, B, label. The sprites are now neighbours, so one draw call
    // can hold both.
    a->set_depth(-5);
    Frame();
    EXPECT_EQ(P()->drawList()[0], a);
    // The two sprites (no atlas) share a batch; the label's font makes another.
    ASSERT_EQ(P()->drawCalls().size(), 2u);
    EXPECT_EQ(P()->drawCalls()[0]->widgetCount, 2);
}

TEST_F(PanelTest, ClippingHidesWidgetsOutsideTheClipRangeAndMovesWithIt) {
    MakeInterface();
    P()->set_clipping(UIPanel::Clipping::SoftClip);
    // The range is a centre and a size, so this one covers -50 to 50 on both axes.
    P()->set_clipRange({0, 0, 100, 100});
    UISprite* in = Sprite("In", 0, {0, 0, 0});
    // Centred on 52 and 10 wide, it spans 47 to 57 and crosses the border at 50; a partial overlap
    // is enough to stay visible.
    UISprite* edge = Sprite("Edge", 0, {52, 0, 0});    // half of it overlaps
    UISprite* out = Sprite("Out", 0, {200, 0, 0});
    Frame();
    EXPECT_TRUE(in->visibleFlag());
    EXPECT_TRUE(edge->visibleFlag());
    EXPECT_FALSE(out->visibleFlag());
    EXPECT_EQ(P()->drawList().size(), 2u);
    // The window now covers 150 to 250 in x, which takes in the sprite at 200 and leaves out the
    // one at 0.
    P()->set_clipRange({200, 0, 100, 100});
    Frame();
    EXPECT_FALSE(in->visibleFlag());
    EXPECT_TRUE(out->visibleFlag());
    // Moving the clip range must leave orgClipRange as it was.
    EXPECT_EQ(P()->orgClipRange, (engine::Vector4{1, 1, 1, 1}));
}

TEST_F(PanelTest, AlphaMultipliesClampsAndOnChangeIsRaised) {
    MakeInterface();
    UISprite* a = Sprite("A", 0);
    int changes = 0;
    P()->onChange = gs::Value(gs::Delegate::FromFunction(WidgetDelegates().onChange, [&](std::span<const gs::Value>) {
        ++changes;
        return gs::Value();
    }));
    a->set_alpha(0.5f);
    P()->set_alpha(0.5f);
    // The product 0.5 * 0.5 is available before any frame has run.
    EXPECT_FLOAT_EQ(a->finalAlpha(), 0.25f);
    Frame();
    // Two alpha changes within one frame raise onChange once.
    EXPECT_EQ(changes, 1);
    // NaN fails both comparisons below, so the setter must replace it and not merely clamp with a
    // minimum and a maximum.
    for (float bad : {-1.0f, 2.0f, std::nanf("")}) {
        a->set_alpha(bad);
        EXPECT_GE(a->alpha(), 0.0f);
        EXPECT_LE(a->alpha(), 1.0f);
    }
}

TEST_F(PanelTest, WidgetWithoutPanelGetsOneAtItsRootAndReparentingMovesIt) {
    auto* top = engine::GameObject::Create(String("Top")).Get();
    auto* go = Child(top, "W");
    auto* w = go->AddComponent<UISprite>();
    EXPECT_EQ(w->panel(), nullptr);
    Frame();   // the widget's start finds no panel and makes one at the root
    ASSERT_NE(w->panel(), nullptr);
    EXPECT_EQ(w->panel()->gameObject(), top);

    MakeInterface();
    go->transform()->SetParent(panel->transform(), false);
    // The parent has changed but the widget's own properties have not, so it is marked by hand
    // before the frame in which its new panel is checked.
    w->MarkAsChanged();
    Frame();
    EXPECT_EQ(w->panel(), P());
}

TEST_F(PanelTest, RootScalesByTwoOverManualHeight) {
    MakeInterface();
    // 0.003125 is 2 / 640, so the interface starts with a height of 640.
    EXPECT_FLOAT_EQ(uiRoot->transform()->localScale().x, 0.003125f);
    auto* r = uiRoot->GetComponent<UIRoot>();
    r->manualHeight = 720;
    Frame();
    EXPECT_FLOAT_EQ(uiRoot->transform()->localScale().y, 2.0f / 720.0f);
}

}  // namespace gs::widgets::test

namespace gs::widgets::test {

TEST_F(PanelTest, ATiledSpriteTooSmallToFillSaysSo) {
    MakeInterface();
    gs::Ref<engine::GameObject> atlasGo = engine->CreateTemplate(String("Atlas"));
    auto* atlas = atlasGo->AddComponent<UIAtlas>();
    atlas->spriteList.push_back({String("dot"), {0, 0, 1, 1}, {0, 0, 1, 1}});
    atlas->spriteList.push_back({String("tile"), {0, 0, 32, 32}, {0, 0, 32, 32}});
    // A 32-pixel tile repeats about 31 times along each side of 1000, roughly a thousand copies,
    // and passes silently. The 1-pixel "dot" would need a million, which is when the message is
    // logged, with the object's full path.
    UISprite* s = Sprite("Floor", 0, {}, {1000, 1000, 1});
    s->set_atlas(atlas);
    s->set_type(UISprite::Type::Tiled);
    s->set_spriteName(String("tile"));
    Frame();
    EXPECT_FALSE(Logged("is too small"));
    s->set_spriteName(String("dot"));
    Frame();
    EXPECT_TRUE(Logged("The tiled sprite (UI/Panel/Floor) is too small.\nConsider using a bigger one."));
}

}  // namespace gs::widgets::test
