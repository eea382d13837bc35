/*
 * Checks what checkboxes and button components send or do when clicked or switched. Clicks are
 * mostly simulated by sending "OnClick" straight to the object, so no camera or driver takes part.
 * Receivers write down each message with its argument, and lists are cleared after the starting
 * frame so that they hold only what the tested step caused. Where the toolkit calls out to the
 * game, a FakeHost supplies the mute setting and counts the click blocks.
 */
#include "WidgetTestSupport.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UIButtons.h"
#include "platform/widgets/UICheckbox.h"

namespace gs::widgets::test {

using ControlsTest = WidgetTest;

TEST_F(ControlsTest, CheckboxNotifiesChangesOnlyAndRadioGroupsKeepOne) {
    auto* group = engine::GameObject::Create(String("Group")).Get();
    auto* receiver = engine::GameObject::Create(String("Receiver")).Get();
    // Stores each message as name and argument, such as "OnActivate(True)".
    struct Plain : engine::Component {
        std::vector<std::string> got;
        bool ReceiveMessage(const String& n, const gs::Value* a) override {
            got.push_back(S(n) + "(" + Recorder::Text(a) + ")");
            return true;
        }
    };
    auto* rec = receiver->AddComponent<Plain>();
    std::vector<UICheckbox*> boxes;
    for (const char* n : {"A", "B", "C"}) {
        auto* cb = Child(group, n)->AddComponent<UICheckbox>();
        // Compared as std::string because == on two char pointers would compare addresses.
        cb->startsChecked = std::string(n) == "A";
        // The shared root is what makes the three boxes one radio group.
        cb->radioButtonRoot = gs::Ref<engine::Transform>(group->transform());
        cb->eventReceiver = gs::Ref<engine::GameObject>(receiver);
        boxes.push_back(cb);
    }
    Frame();
    EXPECT_EQ(boxes[0]->functionName.ToUtf8(), "OnActivate");
    rec->got.clear();
    boxes[0]->set_isChecked(true);   // already on: nothing
    EXPECT_TRUE(rec->got.empty());
    // Turning B on turns A off first. Both report to the same receiver, so False arrives before
    // True.
    boxes[1]->gameObject()->SendMessage(String("OnClick"));
    EXPECT_FALSE(boxes[0]->isChecked());
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_EQ(rec->got, (std::vector<std::string>{"OnActivate(False)", "OnActivate(True)"}));
    rec->got.clear();
    boxes[1]->gameObject()->SendMessage(String("OnClick"));   // the one on stays on
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_TRUE(rec->got.empty());
}

TEST_F(ControlsTest, CheckboxReachesAScriptPanelEvenInactiveAndNothingWhenGone) {
    FakeHost host;
    host.Install();
    auto* receiver = engine::GameObject::Create(String("Panel")).Get();
    auto* rec = receiver->AddComponent<Recorder>();
    // The receiver is inactive before the checkbox changes, and the message must reach it all the
    // same.
    receiver->SetActive(false);
    auto* cb = engine::GameObject::Create(String("Box")).Get()->AddComponent<UICheckbox>();
    cb->startsChecked = false;
    cb->eventReceiver = gs::Ref<engine::GameObject>(receiver);
    cb->functionName = String("OnTab");
    Frame();
    rec->got.clear();
    cb->set_isChecked(true);
    // The recorder gets one CallWithList whose list holds the function name and the new state.
    EXPECT_EQ(rec->got, (std::vector<std::string>{"CallWithList([OnTab,True])"}));
    // The checkbox still holds its reference to the destroyed object when it changes next; its own
    // state must change anyway.
    engine->DestroyImmediate(receiver);
    cb->set_isChecked(false);   // receiver gone: nothing, no error
    EXPECT_FALSE(cb->isChecked());
}

TEST_F(ControlsTest, ButtonMessageDefaultsAndItsSendIsOverridable) {
    auto* target = engine::GameObject::Create(String("Target")).Get();
    auto* rec = target->AddComponent<Recorder>();
    Child(target, "Child")->AddComponent<Recorder>();
    auto* button = engine::GameObject::Create(String("Button")).Get();
    auto* bm = button->AddComponent<UIButtonMessage>();
    EXPECT_EQ(bm->functionName.ToUtf8(), "OnClickMessage");
    bm->target = gs::Ref<engine::GameObject>(target);
    button->SendMessage(String("OnClick"));
    EXPECT_EQ(rec->got, (std::vector<std::string>{"OnClickMessage(Button)"}));

    // Counts sends instead of making them, which shows that OnClick goes through the virtual Send.
    struct Ex : UIButtonMessage {
        int sends = 0;
        void Send() override { ++sends; }
    };
    auto* ex = engine::GameObject::Create(String("Ex")).Get()->AddComponent<Ex>();
    ex->gameObject()->SendMessage(String("OnClick"));
    EXPECT_EQ(ex->sends, 1);
}

TEST_F(ControlsTest, ButtonSoundObeysMuteAndButtonTweenBlocksPopupClicks) {
    FakeHost host;
    host.Install();
    MakeInterface();
    auto* button = Child(panel, "Button");
    auto* sound = button->AddComponent<UIButtonSound>();
    sound->audioClip = gs::MakeRef<engine::AudioClip>(String("click"), 0.1f);
    auto* tween = button->AddComponent<UIButtonTween>();
    auto* t = TweenScale::Begin(button, 0.2f, {2, 2, 2});
    // Switched off so that the click's effect can be seen: the tween is enabled again only if the
    // button tween handled the click.
    t->set_enabled(false);
    // Looked up anew on each call, because the camera may have no audio source until a sound is
    // played.
    auto src = [&] { return camera->GetComponent<engine::AudioSource>(); };

    host.mute = true;
    button->SendMessage(String("OnClick"));
    EXPECT_TRUE(src() == nullptr || src()->oneShots().empty());
    // The block is counted although the sound is muted: the two don't depend on each other.
    EXPECT_EQ(host.blocks, 1);
    EXPECT_TRUE(t->enabled()) << "the click itself is handled";
    (void)tween;

    host.mute = false;
    button->SendMessage(String("OnClick"));
    ASSERT_NE(src(), nullptr);
    // Exactly one, so the muted click wasn't saved up and played later.
    EXPECT_EQ(src()->oneShots().size(), 1u);
    EXPECT_EQ(host.blocks, 2);
}

}  // namespace gs::widgets::test
