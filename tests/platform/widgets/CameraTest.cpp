/*
 * Checks which box a screen point hits and which messages a touch or the mouse then sends. The
 * boxes are built under the shared panel at one x and y, so that only z, depth and enabled state
 * decide between them. Touch gestures go through UIDriver, while the mouse test sets the
 * platform's pointer and buttons itself and runs a frame after each change. Recorders keep
 * messages in order of arrival, so the expected lists check order as well as content.
 */
#include "platform/widgets/UICamera.h"

#include "WidgetTestSupport.h"
#include "platform/reflect/Delegate.h"
#include "platform/widgets/UIDriver.h"
#include "platform/widgets/UIEventListener.h"
#include "platform/widgets/UISprite.h"

namespace gs::widgets::test {

class CameraTest : public WidgetTest {
protected:
    // z and depth are separate arguments so that a test can set one against the other.
    engine::GameObject* Box(const char* name, float z, int depth, engine::Vector3 size = {100, 100, 1}) {
        auto* go = Child(panel, name, {0, 0, z});
        go->AddComponent<engine::BoxCollider>()->size = size;
        go->AddComponent<UISprite>()->set_depth(depth);
        return go;
    }
    engine::GameObject* HitAtCentre() { return UICamera::Raycast({480, 320, 0}); }
};

TEST_F(CameraTest, NearestBoxFirstThenHigherDepth) {
    MakeInterface();
    // Back has the greater depth, 10 against 0, yet Front wins: the smaller z is nearer, and depth
    // is compared only between boxes at the same z.
    auto* back = Box("Back", 0, 10);
    auto* front = Box("Front", -100, 0);
    EXPECT_EQ(HitAtCentre(), front);
    auto* same = Box("SameZ", -100, 5);
    EXPECT_EQ(HitAtCentre(), same);
    // Taking away the winner, first by its collider and then by its whole object, must uncover the
    // next box in line.
    same->GetComponent<engine::BoxCollider>()->set_enabled(false);
    EXPECT_EQ(HitAtCentre(), front);
    front->SetActive(false);
    EXPECT_EQ(HitAtCentre(), back);
    EXPECT_EQ(UICamera::Raycast({10, 10, 0}), nullptr) << "outside every box";
    // A position that is not a number hits nothing.
    EXPECT_EQ(UICamera::Raycast({std::nanf(""), 0, 0}), nullptr);
}

TEST_F(CameraTest, TouchesBecomeByNameEventsAndListenerDelegates) {
    MakeInterface();
    auto* button = Box("Button", 0, 0);
    auto* rec = button->AddComponent<Recorder>();
    int clicks = 0;
    UIEventListener::Get(button)->onClick =
        gs::Value(gs::Delegate::FromFunction(WidgetDelegates().voidDelegate, [&](std::span<const gs::Value> a) {
            EXPECT_EQ(a[0].As<engine::GameObject>(), button);
            ++clicks;
            return gs::Value();
        }));
    Frame();
    UIDriver drive(*engine);
    ASSERT_TRUE(drive.Click(String("UI/Panel/Button"))) << drive.error();
    // Selection comes with the press, before the release, and the click comes last.
    EXPECT_EQ(rec->got, (std::vector<std::string>{"OnPress(True)", "OnSelect(True)", "OnPress(False)", "OnClick()"}));
    EXPECT_EQ(clicks, 1);

    // The click left the button selected, so the drag below brings no second OnSelect. A drag that
    // passed the threshold also ends without OnClick.
    rec->got.clear();
    ASSERT_TRUE(drive.Drag(String("UI/Panel/Button"), {60, 0}, 3)) << drive.error();
    // 20 px steps: nothing moves until the drag passes 40 px, then what moved so far goes at once.
    EXPECT_EQ(rec->got, (std::vector<std::string>{"OnPress(True)", "OnDrag((60.0, 0.0))", "OnPress(False)"}));
}

TEST_F(CameraTest, DriverReportsMissingCoveredAndDisabledTargets) {
    MakeInterface();
    auto* target = Box("Target", 0, 0);
    auto* cover = Box("Cover", -5000, 0);
    auto* coverRec = cover->AddComponent<Recorder>();
    Frame();
    UIDriver drive(*engine);
    EXPECT_FALSE(drive.Click(String("UI/Panel/Nothing")));
    EXPECT_NE(drive.error().find("no object"), std::string::npos);
    // The driver still performs the click at the target's place; it answers false because another
    // object received it, as the cover's recorder shows.
    EXPECT_FALSE(drive.Click(String("UI/Panel/Target")));
    EXPECT_NE(drive.error().find("covered by \"UI/Panel/Cover\""), std::string::npos) << drive.error();
    EXPECT_NE(std::find(coverRec->got.begin(), coverRec->got.end(), "OnClick()"), coverRec->got.end())
        << "the box in front takes the click";
    // The cover goes first, so that the errors from here on are about the target itself.
    cover->SetActive(false);
    target->GetComponent<engine::BoxCollider>()->set_enabled(false);
    EXPECT_FALSE(drive.Click(String("UI/Panel/Target")));
    EXPECT_NE(drive.error().find("disabled"), std::string::npos);
    // The collider is still disabled at this point, so "inactive" is the reason given when both
    // apply.
    target->SetActive(false);
    EXPECT_FALSE(drive.Click(String("UI/Panel/Target")));
    EXPECT_NE(drive.error().find("inactive"), std::string::npos);
}

}  // namespace gs::widgets::test

namespace gs::widgets::test {

TEST_F(CameraTest, TheMouseHoversAndClicks) {
    MakeInterface();
    auto* button = Box("Button", 0, 0);
    auto* rec = button->AddComponent<Recorder>();
    auto& p = engine->platform();
    // Starts away from the button, so that moving onto it is a change and gives OnHover(True).
    p.SetPointer({10, 10, 0});
    Frame();
    p.SetPointer({480, 320, 0});
    Frame();
    p.SetMouseButton(0, true);
    Frame();
    p.SetMouseButton(0, false);
    Frame();
    p.SetPointer({10, 10, 0});
    Frame();
    EXPECT_EQ(rec->got, (std::vector<std::string>{"OnHover(True)", "OnPress(True)", "OnSelect(True)", "OnPress(False)",
                                                  "OnClick()", "OnHover(False)"}));
}

}  // namespace gs::widgets::test
