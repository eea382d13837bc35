// The toolkit as scripts see it: registered names, the README's member table, checked
// members, and delegates subscribed through the reflection bridge.
#include <fstream>
#include <regex>
#include <sstream>

#include "WidgetTestSupport.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Delegate.h"
#include "platform/widgets/UIDriver.h"
#include "platform/widgets/UISprite.h"

namespace gs::widgets::test {

namespace {

// The keyword as a host type: "X[]" arrays, "List<X>" lists, "A.B" a namespace or a nested type.
const HostType* Resolve(const std::string& keyword) {
    // The length check keeps a bare "[]" from counting as an array of nothing. An element that
    // doesn't resolve gives null, so an unknown name inside an array or list fails the same way as
    // a plain one.
    if (keyword.size() > 2 && keyword.substr(keyword.size() - 2) == "[]") {
        const HostType* e = Resolve(keyword.substr(0, keyword.size() - 2));
        return e ? e->MakeArrayType(1) : nullptr;
    }
    if (keyword.rfind("List<", 0) == 0 && keyword.back() == '>') {
        // "List<UILabel>" has 13 characters: skipping the 5 of "List<" and taking 13 - 6 = 7
        // leaves "UILabel".
        const HostType* e = Resolve(keyword.substr(5, keyword.size() - 6));
        return e ? gs::ListType(e) : nullptr;
    }
    // The exact name goes first, so a dot that belongs to a namespace is kept. Only when that
    // fails does the last dot become '+', the reflection mark for a nested type:
    // "UIPanel.DebugInfo" is then looked up as "UIPanel+DebugInfo".
    if (const HostType* t = HostType::Find(String(keyword.c_str()))) return t;
    std::string nested = keyword;
    if (auto dot = nested.rfind('.'); dot != std::string::npos) nested[dot] = '+';
    return HostType::Find(String(nested.c_str()));
}

// Methods are asked for as a list because a name may have several overloads; one is enough.
bool HasMember(const HostType* t, const String& name) {
    return t->GetField(name) || t->GetProperty(name) || !t->GetMethods(name).empty() || t->GetEvent(name);
}

}  // namespace

using BindingsTest = WidgetTest;

TEST_F(BindingsTest, EveryToolkitKeywordResolves) {
    const char* keywords[] = {
        "UIEventListener", "UITweener.Method", "UITweener.Style", "UIPanel", "UIPanel[]", "UILabel", "UILabel[]",
        "List<UILabel>", "UISprite", "UISlicedSprite", "List<UISprite>", "UITexture", "UITexture[]", "List<UITexture>",
        "UIDrawCall", "UIWidget", "UICheckbox", "UICheckbox[]", "IgnoreTimeScale", "UITweener", "UITweener[]",
        "TweenPosition", "TweenScale", "TweenScale[]", "TweenTransform", "TweenTransform[]", "TweenVolume",
        "TweenVolume[]", "TweenRotation", "TweenRotation[]", "TweenAlpha", "TweenPosition[]", "TweenAlpha[]",
        "TweenFOV", "TweenFOV[]", "TweenColor", "TweenColor[]", "SpringPosition", "UIAtlas", "UIAtlas.Coordinates",
        "UIInput", "UIGrid", "UISlider", "UIDraggablePanel", "UIButtonMessage", "WidgetTools", "SpringPanel",
        "UIScrollBar", "TweenOrthoSize", "UISavedOption", "UIButtonScale", "UIButtonSound", "UIButtonTween",
        "UICenterOnChild", "UIDragCamera", "UIDraggableCamera", "UIDragObject", "UIDragPanelContents",
        "UIForwardEvents", "UIImageButton", "UIPanelAlpha", "UIPopupList", "UISliderColors", "UISoundVolume",
        "UITable", "UIButtonActivate", "UIButtonColor", "UIButtonKeyBinding", "UIButtonKeys", "UIButtonPlayAnimation",
        "UIButtonRotation", "ActiveAnimation", "AnimationOrTween.Trigger", "AnimationOrTween.Direction",
        "AnimationOrTween.EnableCondition", "AnimationOrTween.DisableCondition", "BMFont", "BMGlyph", "BMSymbol",
        "ByteReader", "Localization", "WidgetDebug", "WidgetMath", "UIGeometry", "UIWidget.Pivot", "AnimatedAlpha",
        "AnimatedColor", "UIAnchor", "UIAnchor.Side", "UICamera", "UICamera.ClickNotification",
        "UICamera.MouseOrTouch", "UIFont", "UIFont.Alignment", "UIFont.SymbolStyle", "UIInput.KeyboardType",
        "UIInputSaved", "UILabel.Effect", "UILocalize", "UIOrthoCamera", "UIPanel.DebugInfo", "UIRoot",
        "UIRoot.Scaling", "UISprite.Type", "UISprite.FillDirection", "UISpriteAnimation", "UIStretch", "UITextList",
        "UITextList.Style", "UITooltip", "UIViewport", "UISprite[]", "UIWidget[]",
        // the delegate types
        "UIEventListener.VoidDelegate", "UITweener.OnFinished", "UIInput.OnSubmit", "UIPanel.OnChangeDelegate",
    };
    // A failed expectation doesn't stop the loop, so one run names every keyword that doesn't
    // resolve.
    for (const char* k : keywords) EXPECT_NE(Resolve(k), nullptr) << k;
    EXPECT_EQ(Resolve("UIWidget.Pivot"), gs::TypeOf<UIWidget::Pivot>()) << "UILabel.Pivot names the same type";
    EXPECT_TRUE(Resolve("UIEventListener.VoidDelegate")->IsDelegate());
    for (const char* name : {"UISprite", "UILabel", "UICheckbox", "UIGrid", "TweenAlpha", "UIInput", "UICamera"})
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(String(name))) << name;
}

TEST_F(BindingsTest, EveryRowOfTheMemberTableIsBound) {
    // The README is read from the source tree when the test runs, so its table is part of the
    // test's input: adding a row there adds a check here.
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/src/platform/widgets/README.md");
    ASSERT_TRUE(in) << "README";
    // A row counts only if it starts the line with two backquoted cells, type then member. The
    // type may hold dots and plus signs but no brackets or digits, and the member no digits; a
    // line of another shape is skipped without a word.
    std::regex row(R"(^\| `([A-Za-z.+]+)` \| `([A-Za-z_]+)` \|)");
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        ++rows;
        const HostType* t = Resolve(m[1]);
        // Stops the test here, since the next line looks members up through this pointer.
        ASSERT_NE(t, nullptr) << m[1];
        EXPECT_TRUE(HasMember(t, String(m[2].str().c_str()))) << m[1] << "." << m[2];
    }
    // If the table's layout changed so that the pattern matched nothing, the loop would pass
    // without checking a thing. This floor makes that a failure.
    EXPECT_GT(rows, 100);
    // A member no row gives is the bridge's not-found.
    EXPECT_FALSE(HasMember(Resolve("UIGrid"), String("RepositionAll")));
}

TEST_F(BindingsTest, MembersCheckWhatScriptsGiveThem) {
    MakeInterface();
    auto* sprite = Child(panel, "S")->AddComponent<UISprite>();
    gs::Value target(static_cast<const gs::Object*>(sprite));
    const HostType* t = Resolve("UISprite");
    // The setter is fetched and invoked by reflection, not called in C++, so the value takes the
    // route a script's value takes.
    const MethodInfo* setType = t->GetProperty(String("type"))->GetSetMethod();
    ASSERT_NE(setType, nullptr);
    try {
        // The enum value has the right type but an undefined number, so it is the setter that has
        // to refuse it. Invoke wraps what the setter throws, which is why the inner exception is
        // the one examined.
        gs::Value bad = gs::Value::FromEnum(gs::TypeOf<UISprite::Type>(), 9);
        setType->Invoke(target, {bad});
        FAIL() << "an undefined enum value was taken";
    } catch (const gs::TargetInvocationException& e) {
        EXPECT_NE(dynamic_cast<const gs::ArgumentOutOfRangeException*>(e.InnerException().get()), nullptr);
    }
    // The refused write must leave the old value in place.
    EXPECT_EQ(sprite->type(), UISprite::Type::Simple);
    // A number out of range is treated differently from an undefined enum: 3.5 raises nothing and
    // is stored as 1.
    t->GetProperty(String("fillAmount"))->GetSetMethod()->Invoke(target, {gs::Value(3.5f)});
    EXPECT_FLOAT_EQ(sprite->fillAmount(), 1) << "clamped";
    const FieldInfo* onFinished = Resolve("UITweener")->GetField(String("onFinished"));
    ASSERT_NE(onFinished, nullptr);
    // Compares type pointers, so the field must use the very type the keyword resolves to, not one
    // that merely looks alike.
    EXPECT_EQ(onFinished->FieldType(), Resolve("UITweener.OnFinished"));
}

// What a script does: UIEventListener.Get(go).onClick = handler; in it, TweenAlpha.Begin(...)
// and tween.onFinished = handler. Both run after a driven click.
TEST_F(BindingsTest, ScriptSubscribesAClickAndATweenFinish) {
    MakeInterface();
    auto* button = Child(panel, "Button");
    // The driven click finds its target through this collider.
    button->AddComponent<engine::BoxCollider>()->size = {100, 100, 1};
    button->AddComponent<UISprite>();
    std::vector<std::string> seen;

    // Stands in for a function of the script language: the bridge sees just a Callable, and Call
    // hands the arguments to the stored body.
    struct ScriptFunction : gs::Callable {
        std::function<gs::Value(std::span<const gs::Value>)> body;
        gs::Value Call(std::span<const gs::Value> args) override { return body(args); }
    };
    auto fn = [](std::function<gs::Value(std::span<const gs::Value>)> body) {
        auto f = gs::MakeRef<ScriptFunction>();
        f->body = std::move(body);
        return f;
    };
    const HostType* listenerType = Resolve("UIEventListener");
    const HostType* alphaType = Resolve("TweenAlpha");
    gs::Value go(static_cast<const gs::Object*>(button));
    gs::Value listener = listenerType->GetMethod(String("Get"))->Invoke(gs::Value(), {go});
    // Made before onClick, whose body captures it by reference. Both are locals of the test, so
    // they outlive the frames that call them.
    auto onFinished = fn([&](std::span<const gs::Value> a) {
        seen.push_back("finished " + S(a[0].As<engine::Component>()->objectName()));
        return gs::Value();
    });
    auto onClick = fn([&](std::span<const gs::Value> a) {
        seen.push_back("click " + S(a[0].As<engine::GameObject>()->name()));
        // Begin and Get are static, hence the empty target value. The tween is started on the
        // object the click passed in, a[0], not on the captured button.
        gs::Value tween = alphaType->GetMethod(String("Begin"))->Invoke(gs::Value(), {a[0], gs::Value(0.1f), gs::Value(0.0f)});
        const FieldInfo* f = alphaType->GetField(String("onFinished"));
        // The delegate is built from the field's own declared type, so the test needn't name the
        // delegate type and the two can't disagree.
        f->SetValue(tween, gs::Value(gs::Delegate::Create(f->FieldType(), onFinished)));
        return gs::Value();
    });
    const FieldInfo* click = listenerType->GetField(String("onClick"));
    click->SetValue(listener, gs::Value(gs::Delegate::Create(click->FieldType(), onClick)));
    Frame();
    UIDriver drive(*engine);
    ASSERT_TRUE(drive.Click(String("UI/Panel/Button"))) << drive.error();
    // The finish handler is attached during the click and runs only when the 0.1 tween ends, so
    // more frames are needed before both entries are there.
    drive.Frames(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"click Button", "finished Button"}));
}

}  // namespace gs::widgets::test
