// A script subscribes a click and a tween finish with lambdas, and a driven click runs both.
#include <sstream>

#include "WidgetTestSupport.h"
#include "platform/reflect/Bind.h"
#include "platform/widgets/UIDriver.h"
#include "platform/widgets/UISprite.h"
#include "script/RegHelper_Type.h"
#include "script/ScriptRunner.h"
#include "script/VKS_Environment.h"

namespace gs::widgets::test {

namespace {

// The bindings are registered once for the process, while every test has its own engine, so they
// reach the current one through this pointer. It is set only around the script run.
engine::Engine* gEngine = nullptr;

// Runs during static initialisation, before any test. The value is always true and exists so that
// the registration has something to initialise.
const bool kRegistered = [] {
    RegisterWidgetBindings();
    gs::bind_static("WidgetTest.Drive")
        .static_method("Click", [](const String& path) { return UIDriver(*gEngine).Click(path); })
        .static_method("Frames", [](int32_t n) { UIDriver(*gEngine).Frames(n); });
    ScriptRunner::AddHostRegistration([](VKS_Environment& env) {
        // Pairs the host's type name with the name used in scripts. Nested types are written with
        // "+" on the host side and with "." in scripts.
        const std::pair<const char*, const char*> types[] = {
            {"UnityEngine.GameObject", "GameObject"},
            {"UIEventListener", "UIEventListener"},
            {"UIEventListener+VoidDelegate", "UIEventListener.VoidDelegate"},
            {"UITweener", "UITweener"},
            {"UITweener+OnFinished", "UITweener.OnFinished"},
            {"TweenAlpha", "TweenAlpha"},
            {"WidgetTest.Drive", "Drive"},
        };
        // The lookup happens when an environment is set up, and a name without a host type is
        // passed over.
        for (auto [name, keyword] : types)
            if (const HostType* t = HostType::Find(String(name)))
                env.RegType(RegHelper_Type::MakeType(t, String(keyword)));
    });
    return true;
}();

// The click handler starts a 0.1 s tween and subscribes to its finish from within the handler, so
// the second lambda is created while the first is running. Drive.Frames then gives the tween time
// to end.
const char* kScript = R"(
class Program {
    public static void Main() {
        GameObject button = GameObject.Find("UI/Panel/Button");
        UIEventListener.Get(button).onClick = (GameObject go) => {
            trace "click " + go.name;
            TweenAlpha t = TweenAlpha.Begin(go, 0.1, 0.0);
            t.onFinished = (UITweener tw) => { trace "finished " + tw.gameObject.name; };
        };
        bool ok = Drive.Click("UI/Panel/Button");
        if (ok) { trace "clicked"; }
        Drive.Frames(5);
    }
}
)";

}  // namespace

using ScriptSubscriptionTest = WidgetTest;

TEST_F(ScriptSubscriptionTest, ClickAndTweenFinishReachScriptLambdas) {
    ASSERT_TRUE(kRegistered);
    MakeInterface();
    auto* button = Child(panel, "Button");
    // The driver's click needs a box to hit; the sprite alone is not one.
    button->AddComponent<engine::BoxCollider>()->size = {100, 100, 1};
    button->AddComponent<UISprite>();
    Frame();
    gEngine = engine.get();
    std::ostringstream out, err;
    int rc = ScriptRunner::Run({{String("ui.cs"), String(kScript)}}, String("Program.Main"), out, err);
    // Cleared before the engine goes away with the fixture, so the pointer never outlives it.
    gEngine = nullptr;
    EXPECT_EQ(rc, 0) << err.str();
    // "click" is traced inside Drive.Click, "clicked" after it returns, and "finished" once
    // Drive.Frames has played the tween.
    EXPECT_EQ(out.str(), "click Button\nclicked\nfinished Button\n") << err.str();
}

}  // namespace gs::widgets::test
