// A whole screen from a template document, driven through UIDriver as a player would.
#include "WidgetTestSupport.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UICheckbox.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UIDriver.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UIInput.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets::test {

namespace {

// Width and height are in the object's local space, so the object's scale multiplies them.
engine::Json Box(float w, float h) { return {{"type", "BoxCollider"}, {"fields", {{"size", {w, h, 1}}}}}; }

// The scale makes the sprite 180 by 80 and stretches the unit box to the same size, so the whole
// item can be grabbed. UIDragPanelContents hands a drag on the item to the list it lies in.
engine::Json Item(const char* name) {
    return {{"name", name},
            {"scale", {180, 80, 1}},
            {"components",
             {{{"type", "UISprite"}, {"fields", {{"atlas", {{"asset", "Atlas"}}}, {"spriteName", "item"}}}},
              Box(1, 1),
              {{"type", "UIDragPanelContents"}}}}};
}

// Both tabs name "Tabs" as their radio root, which makes them one group: checking one unchecks the
// other. Their OnTab calls end up in the Recorder on the screen's root.
engine::Json Tab(const char* name, float x, bool on) {
    return {{"name", name},
            {"position", {x, 150, 0}},
            {"components",
             {Box(100, 40),
              {{"type", "UICheckbox"},
               {"fields",
                {{"startsChecked", on},
                 {"radioButtonRoot", {{"ref", "Tabs"}, {"component", "Transform"}}},
                 {"eventReceiver", {{"ref", ""}}},
                 {"functionName", "OnTab"}}}}}}};
}

// Built on the first call and kept for the whole run, so the returned reference stays valid.
// Objects refer to each other by path, and a path may lead to something declared later, as List
// does with Bar. The items are listed out of order on purpose, so that the grid has something to
// sort. Cover has the same x and y as Behind but a larger box and a z of -5000, which puts it in
// front.
const engine::Json& ScreenDocument() {
    // The list's clip range is centred on 110 and 400 wide, so it shows -90 to 310. Four items 180
    // wide at steps of 200 span -90 to 690, which is 780 in all. The scroll tests take their
    // numbers from these two widths, so changing a cell, an item or the range means working them
    // out again.
    static const engine::Json doc = {
        {"name", "Login"},
        {"components", {{{"type", "Recorder"}}}},
        {"children",
         {{{"name", "Title"},
           {"position", {0, 250, 0}},
           {"scale", {20, 20, 1}},
           {"components",
            {{{"type", "UILabel"},
              {"fields", {{"text", "[FFCC00]Welcome[-] back"}, {"font", {{"asset", "Font"}}}, {"depth", 3}}}}}}},
          {{"name", "Logo"},
           {"components", {{{"type", "UISprite"}, {"fields", {{"atlas", {{"asset", "Atlas"}}}, {"spriteName", "logo"}}}}}}},
          {{"name", "List"},
           {"components",
            {{{"type", "UIPanel"}, {"fields", {{"clipping", 3}, {"clipRange", {110, 0, 400, 100}}}}},
             {{"type", "UIDraggablePanel"},
              {"fields",
               {{"dragEffect", 0},
                {"restrictWithinPanel", false},
                {"scale", {1, 0, 0}},
                {"horizontalScrollBar", {{"ref", "Bar"}, {"component", "UIScrollBar"}}}}}}}},
           {"children",
            {{{"name", "Grid"},
              {"components", {{{"type", "UIGrid"}, {"fields", {{"sorted", true}, {"cellWidth", 200}}}}}},
              {"children", {Item("Server3"), Item("Server1"), Item("Server4"), Item("Server2")}}}}}},
          {{"name", "Bar"},
           {"position", {0, -100, 0}},
           {"components",
            {{{"type", "UIScrollBar"},
              {"fields", {{"background", {{"ref", "Bar/Bg"}, {"component", "UISprite"}}},
                          {"foreground", {{"ref", "Bar/Fg"}, {"component", "UISprite"}}}}}}}},
           {"children",
            {{{"name", "Bg"}, {"scale", {400, 10, 1}}, {"components", {{{"type", "UISprite"}}}}},
             {{"name", "Fg"}, {"scale", {400, 10, 1}}, {"components", {{{"type", "UISprite"}}}}}}}},
          {{"name", "Tabs"}, {"children", {Tab("TabA", -100, true), Tab("TabB", 100, false)}}},
          {{"name", "Password"},
           {"position", {0, -200, 0}},
           {"components",
            {Box(200, 40),
             {{"type", "UIInput"}, {"fields", {{"isPassword", true}, {"label", {{"ref", "Password/Label"}, {"component", "UILabel"}}}}}}}},
           {"children", {{{"name", "Label"}, {"scale", {20, 20, 1}}, {"components", {{{"type", "UILabel"}, {"fields", {{"text", "password"}}}}}}}}}},
          {{"name", "OK"},
           {"position", {300, -250, 0}},
           {"components", {Box(100, 40), {{"type", "UIButtonMessage"}, {"fields", {{"target", {{"ref", ""}}}, {"functionName", "OnOK"}}}}}}},
          {{"name", "Behind"}, {"position", {-300, -250, 0}}, {"components", {Box(100, 40), {{"type", "Recorder"}}}}},
          {{"name", "Cover"}, {"position", {-300, -250, -5000}}, {"components", {Box(300, 100), {{"type", "Recorder"}}}}}}}};
    return doc;
}

}  // namespace

// Builds the document into a template once per test and places a fresh copy of it under the panel,
// so that clicks, typing and recorded messages of one test cannot reach another.
class ScreenTemplateTest : public WidgetTest {
protected:
    void SetUp() override {
        // The base class comes first because the engine used below is created there.
        WidgetTest::SetUp();
        // The host goes in before the screen exists, so every component of the screen finds it
        // from its first frame on.
        host.Install();
        atlas = engine->CreateTemplate(String("Atlas"));
        UIAtlas* a = atlas->AddComponent<UIAtlas>();
        // The sizes given here return in the tests: "logo" is 64 by 32, which MakePixelPerfect
        // must reproduce.
        a->spriteList.push_back({String("logo"), {0, 0, 64, 32}, {0, 0, 64, 32}});
        a->spriteList.push_back({String("item"), {64, 0, 180, 80}, {64, 0, 180, 80}});
        font = engine->CreateTemplate(String("Font"));
        font->AddComponent<UIFont>()->size = 20;
        engine::AssetResolver assets;
        // Answers the "asset" entries of the document. Names other than these two yield null.
        assets.bundleAsset = [this](const String& name) -> gs::Ref<engine::EngineObject> {
            if (name == String("Atlas")) return gs::Ref<engine::EngineObject>(atlas.Get());
            if (name == String("Font")) return gs::Ref<engine::EngineObject>(font.Get());
            return nullptr;
        };
        gs::Ref<engine::GameObject> tpl = engine::BuildTemplate(ScreenDocument(), assets, "screen");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // screen without checking it again.
        ASSERT_TRUE(tpl);
        MakeInterface();
        screen = engine::Instantiate(tpl.Get(), panel->transform());
        ASSERT_TRUE(screen);
        // P() spells out the path through "Login", so the copy must carry exactly this name for
        // the driver to find its objects.
        screen->set_name(String("Login"));
        // The tests read grid positions and the bar's size straight away, so the components get
        // two frames to start and lay themselves out.
        Frame();
        Frame();
    }
    // Takes a path relative to the screen, unlike P(), which makes the full path the driver
    // expects. A path that leads nowhere gives null instead of a crash here.
    template <class T>
    T* At(const char* path) {
        engine::Transform* t = screen->transform()->Find(String(path));
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // Returns the Recorder's own list, not a copy: clearing it empties the record, and messages
    // that arrive later show up in it.
    std::vector<std::string>& Script() { return screen->GetComponent<Recorder>()->got; }
    static String P(const char* rel) { return String("UI/Panel/Login/") + String(rel); }

    FakeHost host;
    // Held for the whole test because the resolver hands out these templates and the screen's
    // labels and sprites use their components.
    gs::Ref<engine::GameObject> atlas, font;
    // A plain pointer, since the copy lives in the scene under the panel and not in this fixture.
    engine::GameObject* screen = nullptr;
};

TEST_F(ScreenTemplateTest, CodedLabelsAndAtlasSprites) {
    UILabel* title = At<UILabel>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(S(title->processedText()), "Welcome back");
    // One run for the coded "Welcome" and one for " back" in the label's own colour; the codes
    // themselves are not shown.
    ASSERT_EQ(title->colorRuns().size(), 2u);
    EXPECT_EQ(S(WidgetTools::EncodeColor(title->colorRuns()[0].color)), "FFCC00");
    EXPECT_NE(title->font(), nullptr) << "the font template's UIFont";
    UISprite* logo = At<UISprite>("Logo");
    // Takes the size from the atlas entry and writes it to the local scale, leaving z at 1.
    logo->MakePixelPerfect();
    EXPECT_EQ(logo->transform()->localScale(), (engine::Vector3{64, 32, 1}));
    // An unknown name is kept as given, but without a sprite behind it the pixel size falls to
    // zero.
    logo->set_spriteName(String("missing"));
    EXPECT_EQ(S(logo->spriteName()), "missing");
    EXPECT_EQ(logo->pixelSize(), (engine::Vector2{}));
}

TEST_F(ScreenTemplateTest, SortedGridInAScrolledPanelDragsAndMovesTheBar) {
    // The document lists the items as 3, 1, 4, 2, so these positions show that the grid sorted by
    // name before placing cells 200 apart.
    for (auto [name, x] : {std::pair{"Server1", 0}, {"Server2", 200}, {"Server3", 400}, {"Server4", 600}})
        EXPECT_FLOAT_EQ(screen->transform()->Find(String("List/Grid/") + String(name))->localPosition().x, x) << name;
    UIScrollBar* bar = At<UIScrollBar>("Bar");
    UIPanel* list = At<UIPanel>("List");
    // The bar's size is the visible share of the content: 400 of 780, about 0.51.
    EXPECT_NEAR(bar->barSize(), 400.0f / 780.0f, 1e-4);
    EXPECT_FLOAT_EQ(bar->scrollValue(), 0);
    float fgBefore = bar->foreground->transform()->localPosition().x;
    // The window's centre in world space, taken before the drag to show later that only the
    // content moved.
    engine::Vector3 clipWorldBefore = list->transform()->TransformPoint({list->clipRange().x, 0, 0});

    UIDriver drive(*engine);
    ASSERT_TRUE(drive.Drag(P("List/Grid/Server1"), {-100, 0}, 4)) << drive.error();
    EXPECT_FLOAT_EQ(list->transform()->localPosition().x, -100);
    // The list moves by -100 and its clip range by +100, from 110 to 210. In the parent's space
    // the centre remains 210 - 100 = 110, so the window stands still while the items slide beneath
    // it.
    EXPECT_FLOAT_EQ(list->clipRange().x, 210);
    engine::Vector3 clipWorldAfter = list->transform()->TransformPoint({list->clipRange().x, 0, 0});
    EXPECT_NEAR(clipWorldAfter.x, clipWorldBefore.x, 1e-5) << "the clip area stays where it was";
    // The content can travel 780 - 400 = 380, and 100 of that has been used, about 0.26.
    EXPECT_NEAR(bar->scrollValue(), 100.0f / 380.0f, 1e-4);
    EXPECT_GT(bar->foreground->transform()->localPosition().x, fgBefore);
    // The view is now 10..410 of the content: Server1 is partly in it, Server4 not yet.
    Frame();
    // Visibility is worked out in the panel's update, hence the frame just before. Server1 spans
    // -90 to 90 and overlaps the view from 10 on, while Server4 begins at 510.
    EXPECT_TRUE(At<UISprite>("List/Grid/Server1")->visibleFlag());
    EXPECT_FALSE(At<UISprite>("List/Grid/Server4")->visibleFlag());
}

TEST_F(ScreenTemplateTest, RadioTabsReachTheScriptThroughCallWithList) {
    // TabA starts checked, and anything recorded during start-up would mix with the calls made by
    // this click.
    Script().clear();
    UIDriver drive(*engine);
    ASSERT_TRUE(drive.Click(P("Tabs/TabB"))) << drive.error();
    EXPECT_TRUE(At<UICheckbox>("Tabs/TabB")->isChecked());
    EXPECT_FALSE(At<UICheckbox>("Tabs/TabA")->isChecked());
    std::vector<std::string> calls;
    // The Recorder also keeps other messages, so only the calls made through the host are
    // compared.
    for (const auto& s : Script())
        if (s.rfind("CallWithList", 0) == 0) calls.push_back(s);
    // The order counts: the tab that loses its check reports False before the clicked one reports
    // True. The function name travels as the first element of the list, because the receiver has a
    // script behaviour.
    EXPECT_EQ(calls, (std::vector<std::string>{"CallWithList([OnTab,False])", "CallWithList([OnTab,True])"}));
}

TEST_F(ScreenTemplateTest, PasswordInputMasksAndShowsItsDefaultWhenEmptied) {
    UIDriver drive(*engine);
    UIInput* in = At<UIInput>("Password");
    UILabel* label = At<UILabel>("Password/Label");
    // The é takes two bytes here but is one character, so the text has six characters and the
    // label shows six stars.
    ASSERT_TRUE(drive.Type(P("Password"), String("s3cr\xC3\xA9t"))) << drive.error();
    EXPECT_EQ(S(in->text()), "s3cr\xC3\xA9t");
    EXPECT_EQ(S(label->processedText()), "******");
    ASSERT_TRUE(drive.Key(P("Password"), engine::KeyCode::Backspace)) << drive.error();
    EXPECT_EQ(S(in->text()), "s3cr\xC3\xA9");
    // Setting the text is not enough to bring the default back; CheckIsEmpty does that. "password"
    // is the text the label had in the document.
    in->set_text(String());
    in->CheckIsEmpty();
    EXPECT_EQ(S(label->processedText()), "password");
    // The x replaces the default and is masked again, then the line break submits, which must not
    // change what the label shows.
    ASSERT_TRUE(drive.Type(P("Password"), String("x\n"))) << drive.error();
    EXPECT_EQ(S(label->processedText()), "*");
    EXPECT_FALSE(in->selected()) << "Enter submits and lets go";
}

TEST_F(ScreenTemplateTest, ButtonsAndTheBoxInFront) {
    Script().clear();
    UIDriver drive(*engine);
    ASSERT_TRUE(drive.Click(P("OK"))) << drive.error();
    // The name in brackets is the argument, here the button's own object.
    EXPECT_NE(std::find(Script().begin(), Script().end(), "OnOK(OK)"), Script().end());

    // The driver reports failure because another box lies in front, yet the click is still
    // delivered, to Cover, as a player's would be.
    EXPECT_FALSE(drive.Click(P("Behind")));
    EXPECT_NE(drive.error().find("covered"), std::string::npos);
    // References to the live lists, so both checks see what the click recorded.
    auto& cover = At<Recorder>("Cover")->got;
    auto& behind = At<Recorder>("Behind")->got;
    EXPECT_NE(std::find(cover.begin(), cover.end(), "OnClick()"), cover.end());
    EXPECT_EQ(std::find(behind.begin(), behind.end(), "OnClick()"), behind.end());
}

TEST_F(ScreenTemplateTest, TweenFinishOnAScriptPanelGoesThroughTheHost) {
    Script().clear();
    TweenAlpha* t = TweenAlpha::Begin(At<UILabel>("Title")->gameObject(), 0.1f, 0);
    t->eventReceiver = gs::Ref<engine::GameObject>(screen);
    // The receiver is the screen's root, whose Recorder the host treats as a script behaviour. The
    // call therefore arrives as CallWithList with the function name and the tween, not as a direct
    // OnShown message.
    t->callWhenFinished = String("OnShown");
    // Has to run longer than the 0.1 s of the tween, or no finish would be recorded.
    Frames(5);
    EXPECT_NE(std::find(Script().begin(), Script().end(), "CallWithList([OnShown,TweenAlpha@Title])"), Script().end());
    EXPECT_FLOAT_EQ(At<UILabel>("Title")->alpha(), 0);
}

}  // namespace gs::widgets::test
