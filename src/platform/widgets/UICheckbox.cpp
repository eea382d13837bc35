/*
 * Turns clicks and setter calls into one state change through Set, which switches off the other
 * options of the radio group, stores the state, fades the check sprite, notifies the receiver and
 * plays the animation. Until Start has run, Set just records the wanted state; Start then replays
 * it as a real change. A receiver may destroy this checkbox, so the code after a notification
 * checks that it is still alive.
 */
#include "platform/widgets/UICheckbox.h"

#include "platform/engine/Serialize.h"
#include "platform/reflect/Collections.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/WidgetHost.h"

namespace gs::widgets {

UICheckbox* UICheckbox::current = nullptr;

void UICheckbox::Start() {
    if (mStarted) return;
    // Storing the opposite state first gets Set past its equality test, so the starting state
    // fades the sprite and reaches the receiver: with startsChecked true, mChecked goes to false,
    // then to true.
    mChecked = !startsChecked;
    mStarted = true;
    Set(startsChecked);
}

void UICheckbox::OnDestroy() {
    if (current == this) current = nullptr;
}

bool UICheckbox::ReceiveMessage(const String& name, const gs::Value* arg) {
    (void)arg;
    if (name.View() != u"OnClick") return false;
    if (!enabled()) return true;
    // A radio option that is on stays on unless the group may have none.
    if (mChecked && engine::Alive(radioButtonRoot) && !optionCanBeNone) return true;
    Set(!mChecked);
    return true;
}

void UICheckbox::Set(bool state) {
    if (!mStarted) {
        mChecked = state;
        startsChecked = state;
        if (engine::Alive(checkSprite)) checkSprite->set_alpha(state ? 1.0f : 0.0f);
        return;
    }
    if (mChecked == state) return;
    gs::Ref<UICheckbox> keep(this);
    if (state && engine::Alive(radioButtonRoot)) {
        // Held: a receiver told of one change may destroy another option.
        std::vector<gs::Ref<UICheckbox>> group;
        for (UICheckbox* cb : radioButtonRoot->gameObject()->GetComponentsInChildren<UICheckbox>(true)) group.emplace_back(cb);
        // The others go off before this one goes on, so their notifications come first. Set(false)
        // skips this block, so the calls don't recurse through the group.
        for (auto& cb : group)
            if (cb.Get() != this && engine::Alive(cb) && cb->radioButtonRoot.Get() == radioButtonRoot.Get() && cb->mChecked)
                cb->Set(false);
        if (!engine::Alive(this)) return;
    }
    mChecked = state;
    if (engine::Alive(checkSprite)) {
        TweenAlpha* t = TweenAlpha::Begin(checkSprite->gameObject(), 0.15f, state ? 1.0f : 0.0f);
        if (!t) checkSprite->set_alpha(state ? 1.0f : 0.0f);
    }
    Notify(state);
    if (!engine::Alive(this)) return;
    if (engine::Alive(checkAnimation)) checkAnimation->Play();
}

void UICheckbox::Notify(bool state) {
    gs::Ref<engine::GameObject> receiver = eventReceiver;
    if (!engine::Alive(receiver) || functionName.IsEmpty()) return;
    // Saved and put back because a receiver may change another checkbox, whose own Notify sets
    // current in the middle of this one.
    UICheckbox* previous = current;
    current = this;
    if (engine::Component* dsb = WidgetHost::ScriptBehaviourOf(receiver.Get())) {
        gs::Ref<engine::Component> keepDsb(dsb);
        gs::Ref<gs::ListObject> list = gs::MakeList(gs::CoreTypes().Object);
        list->Add(gs::Value(functionName));
        list->Add(gs::Value(state));
        gs::Value arg(static_cast<const gs::Object*>(list.Get()));
        // Delivered to the behaviour itself, so an inactive panel hears it too.
        dsb->ReceiveMessage(String("CallWithList"), &arg);
    } else {
        gs::Value arg(state);
        receiver->SendMessage(functionName, &arg, engine::SendMessageOptions::DontRequireReceiver);
    }
    current = previous;
}

void UICheckbox::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("checkSprite", checkSprite);
    io.field("checkAnimation", checkAnimation);
    io.field("startsChecked", startsChecked);
    io.field("radioButtonRoot", radioButtonRoot);
    io.field("optionCanBeNone", optionCanBeNone);
    io.field("eventReceiver", eventReceiver);
    io.field("functionName", functionName);
    // A load into a started checkbox leaves its live state alone.
    if (io.reading() && !mStarted) mChecked = startsChecked;
}

}  // namespace gs::widgets
