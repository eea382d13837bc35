/*
 * Reacts to UI messages on an object by sending further messages, playing sounds, tweens or
 * animations, swapping sprites or moving the selection. A message arrives in ReceiveMessage by
 * name with an optional argument, and the result tells whether the component recognised it, which
 * can be true even when its trigger did not match. Colour, scale and rotation remember a resting
 * value once and start tweens towards it or away from it. The tween button also keeps the tweens
 * it started, so that its Update can switch the target off when they have ended. Targets may die
 * between messages and are checked when used.
 */
#include "platform/widgets/UIButtons.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/WidgetHost.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

namespace {

bool Is(const String& name, std::u16string_view what) { return name.View() == what; }

// A target that is unset or destroyed falls back to the component's own object, which may itself
// be null, so callers still check the result.
engine::GameObject* OrSelf(const gs::Ref<engine::GameObject>& target, engine::GameObject* self) {
    return engine::Alive(target) ? target.Get() : self;
}

// Walks depth first and adds a parent before its children. An inactive object ends the walk for
// its whole subtree.
void CollectActive(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    if (!engine::Alive(go) || !go->activeInHierarchy()) return;
    out.push_back(go);
    engine::Transform* t = go->transform();
    for (int i = 0; t && i < t->childCount(); ++i)
        if (engine::Transform* c = t->GetChild(i)) CollectActive(c->gameObject(), out);
}

}  // namespace

// ---- button message
void UIButtonMessage::Send() {
    if (functionName.IsEmpty()) return;
    engine::GameObject* self = gameObject();
    engine::GameObject* t = OrSelf(target, self);
    if (!engine::Alive(t)) return;
    // The argument is the object that holds this component, even when the message goes to another
    // target.
    gs::Value arg(static_cast<const gs::Object*>(self));
    if (includeChildren) {
        std::vector<engine::GameObject*> all;
        CollectActive(t, all);
        // The list is complete before the first message goes out, and it holds references instead
        // of bare pointers. A receiver may destroy or rearrange objects, so each one is checked
        // again just before its turn.
        std::vector<gs::Ref<engine::GameObject>> keep(all.begin(), all.end());
        for (auto& go : keep)
            if (engine::Alive(go)) go->SendMessage(functionName, &arg, engine::SendMessageOptions::DontRequireReceiver);
    } else {
        t->SendMessage(functionName, &arg, engine::SendMessageOptions::DontRequireReceiver);
    }
}

bool UIButtonMessage::ReceiveMessage(const String& name, const gs::Value* arg) {
    // A disabled component reports the message as not handled, unlike one that is enabled but
    // waits for a different trigger.
    if (!enabled()) return false;
    if (Is(name, u"OnHover")) {
        bool over = detail::ArgBool(arg);
        // One message covers both edges: true is the pointer arriving and false is it leaving.
        // With OnMouseOut only the false one sends. OnPress below splits into press and release
        // the same way.
        if ((over && trigger == Trigger::OnMouseOver) || (!over && trigger == Trigger::OnMouseOut)) Send();
        return true;
    }
    if (Is(name, u"OnPress")) {
        bool down = detail::ArgBool(arg);
        if ((down && trigger == Trigger::OnPress) || (!down && trigger == Trigger::OnRelease)) Send();
        return true;
    }
    if (Is(name, u"OnClick")) {
        if (trigger == Trigger::OnClick) Send();
        return true;
    }
    if (Is(name, u"OnDoubleClick")) {
        if (trigger == Trigger::OnDoubleClick) Send();
        return true;
    }
    return false;
}

void UIButtonMessage::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("target", target);
    io.field("functionName", functionName);
    io.field("trigger", trigger);
    io.field("includeChildren", includeChildren);
}

// ---- sound
void UIButtonSound::Play() {
    // Mute is checked at the moment of playing, so a change takes effect from the next event.
    if (WidgetHost::IsSoundMute()) return;
    WidgetTools::PlaySound(audioClip.Get(), volume, pitch);
}

// Uses the same edge rules as the message button, but has no double click trigger, so that message
// is reported as not handled.
bool UIButtonSound::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (!enabled()) return false;
    if (Is(name, u"OnHover")) {
        bool over = detail::ArgBool(arg);
        if ((over && trigger == Trigger::OnMouseOver) || (!over && trigger == Trigger::OnMouseOut)) Play();
        return true;
    }
    if (Is(name, u"OnPress")) {
        bool down = detail::ArgBool(arg);
        if ((down && trigger == Trigger::OnPress) || (!down && trigger == Trigger::OnRelease)) Play();
        return true;
    }
    if (Is(name, u"OnClick")) {
        if (trigger == Trigger::OnClick) Play();
        return true;
    }
    return false;
}

void UIButtonSound::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("audioClip", audioClip);
    io.field("trigger", trigger);
    io.field("volume", volume);
    io.field("pitch", pitch);
}

// ---- tween
void UIButtonTween::Play(bool forward) {
    using namespace AnimationOrTween;
    engine::GameObject* go = OrSelf(tweenTarget, gameObject());
    if (!engine::Alive(go)) return;
    // A target that is inactive is played only when the setting allows enabling it; otherwise the
    // call ends here and the tweens tracked from an earlier play are kept.
    if (!go->activeInHierarchy()) {
        if (ifDisabledOnPlay != EnableCondition::EnableThenPlay) return;
        WidgetTools::SetActive(go, true);
    }
    std::vector<UITweener*> tweens = includeChildren ? go->GetComponentsInChildren<UITweener>(true) : go->GetComponents<UITweener>();
    // Tracking starts afresh, so Update waits only for the tweens chosen by this call.
    mTweens.clear();
    // Reverse flips the request: a hover that ends asks for false and so plays forward. Toggle
    // ignores this value and lets each tween turn itself round.
    bool fwd = playDirection == Direction::Reverse ? !forward : forward;
    for (UITweener* tw : tweens) {
        if (tw->tweenGroup != tweenGroup) continue;
        // Even with the target active, a child can be inactive. Under DoNothing its disabled tween
        // is left alone and not tracked.
        if (!tw->enabled() && ifDisabledOnPlay == EnableCondition::DoNothing && !tw->gameObject()->activeInHierarchy())
            continue;
        if (playDirection == Direction::Toggle) {
            tw->Toggle();
        } else {
            // The reset must come before Play, so that the tween starts from its beginning and not
            // from where it last stopped.
            if (resetOnPlay) tw->Reset();
            tw->Play(fwd);
        }
        // Overwrites whatever the tween had before, also when this button's receiver or function
        // name is empty.
        tw->eventReceiver = eventReceiver;
        tw->callWhenFinished = callWhenFinished;
        mTweens.emplace_back(tw);
    }
}

void UIButtonTween::Update() {
    using namespace AnimationOrTween;
    // There is work only while tracked tweens exist and the button is set to disable its target
    // afterwards.
    if (disableWhenFinished == DisableCondition::DoNotDisable || mTweens.empty()) return;
    bool running = false;
    for (auto& w : mTweens)
        if (auto tw = w.Lock(); tw && tw->enabled()) running = true;
    if (running) return;
    bool properDirection = true;
    for (auto& w : mTweens)
        if (auto tw = w.Lock()) {
            auto* t = dynamic_cast<UITweener*>(tw.Get());
            // Compares the numbers of two different enums, so the disable condition's values must
            // stay equal to the direction values they stand for. A single tween that ended the
            // other way keeps the target active.
            if (t && static_cast<int>(t->direction()) != static_cast<int>(disableWhenFinished)) properDirection = false;
        }
    // Cleared whatever the outcome, so the decision is made once for each Play and not again every
    // frame.
    mTweens.clear();
    if (properDirection) WidgetTools::SetActive(OrSelf(tweenTarget, gameObject()), false);
}

bool UIButtonTween::ReceiveMessage(const String& name, const gs::Value* arg) {
    using AnimationOrTween::Trigger;
    if (!enabled()) return false;
    if (Is(name, u"OnClick")) {
        if (trigger == Trigger::OnClick) {
            WidgetHost::BlockPopupClicks();
            // Checked again because the call before it may have led to this component being
            // destroyed.
            if (engine::Alive(this)) Play(true);
        }
        return true;
    }
    if (Is(name, u"OnDoubleClick")) {
        if (trigger == Trigger::OnDoubleClick) Play(true);
        return true;
    }
    // The messages below carry a state. The click messages above do not need one and always play
    // forward.
    bool state = detail::ArgBool(arg);
    if (Is(name, u"OnHover")) {
        // Plain OnHover plays on both edges, forward on arrival and backward on leaving.
        // OnHoverTrue and OnHoverFalse choose one edge but still pass the state, so OnHoverFalse
        // calls Play(false). The press and activate triggers follow the same pattern.
        if (trigger == Trigger::OnHover || (trigger == Trigger::OnHoverTrue && state) ||
            (trigger == Trigger::OnHoverFalse && !state))
            Play(state);
        return true;
    }
    if (Is(name, u"OnPress")) {
        if (trigger == Trigger::OnPress || (trigger == Trigger::OnPressTrue && state) ||
            (trigger == Trigger::OnPressFalse && !state))
            Play(state);
        return true;
    }
    if (Is(name, u"OnActivate")) {
        if (trigger == Trigger::OnActivate || (trigger == Trigger::OnActivateTrue && state) ||
            (trigger == Trigger::OnActivateFalse && !state))
            Play(state);
        return true;
    }
    if (Is(name, u"OnSelect")) {
        if (trigger == Trigger::OnSelect) Play(state);
        return true;
    }
    return false;
}

// The tracked tweens are not stored; they belong to a play in progress.
void UIButtonTween::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("tweenTarget", tweenTarget);
    io.field("tweenGroup", tweenGroup);
    io.field("trigger", trigger);
    io.field("playDirection", playDirection);
    io.field("resetOnPlay", resetOnPlay);
    io.field("ifDisabledOnPlay", ifDisabledOnPlay);
    io.field("disableWhenFinished", disableWhenFinished);
    io.field("includeChildren", includeChildren);
    io.field("eventReceiver", eventReceiver);
    io.field("callWhenFinished", callWhenFinished);
}

// ---- colour
void UIButtonColor::Init() {
    // Runs once, because the resting colour has to be read before the first tween changes it. A
    // later read could pick up a hover colour or one halfway through a fade.
    if (mStarted) return;
    mStarted = true;
    engine::GameObject* go = OrSelf(tweenTarget, gameObject());
    if (!engine::Alive(go)) return;
    // Stores the fallback, so the other methods can use tweenTarget directly without choosing
    // again.
    tweenTarget = gs::Ref<engine::GameObject>(go);
    // Looks for the colour in the same order as TweenColor, widget before renderer, so the
    // remembered colour comes from the place the tween will write to.
    if (UIWidget* w = go->GetComponent<UIWidget>()) {
        mColor = w->color();
    } else if (auto* r = go->GetComponent<engine::Renderer>()) {
        if (engine::Material* m = r->sharedMaterial()) mColor = m->color();
    }
}

engine::Color UIButtonColor::defaultColor() {
    Init();
    return mColor;
}

void UIButtonColor::set_defaultColor(engine::Color c) {
    // Init must run first. If it ran later, it would replace the given colour with the one read
    // from the target.
    Init();
    mColor = c;
}

void UIButtonColor::OnDisable() {
    // Nothing to restore if no colour was ever captured or the target has gone.
    if (!mStarted || !engine::Alive(tweenTarget)) return;
    if (TweenColor* tc = tweenTarget->GetComponent<TweenColor>()) {
        // Puts the resting colour on the target at once and then stops the tween, so the object
        // does not stay highlighted while the button is disabled.
        tc->set_color(mColor);
        tc->set_enabled(false);
    }
}

bool UIButtonColor::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (!enabled()) return false;
    bool hov = Is(name, u"OnHover"), press = Is(name, u"OnPress");
    if (!hov && !press) return false;
    Init();
    if (!engine::Alive(tweenTarget)) return true;
    bool state = detail::ArgBool(arg);
    if (hov) {
        mHighlighted = state;
        TweenColor::Begin(tweenTarget.Get(), duration, state ? hover : mColor);
    } else {
        // Releasing goes back to the hover colour while the pointer is still over the button, and
        // to the resting colour otherwise. Hover true, press true, press false thus shows hover,
        // pressed, hover.
        TweenColor::Begin(tweenTarget.Get(), duration, state ? pressed : (mHighlighted ? hover : mColor));
    }
    return true;
}

// The resting colour is left out because Init reads it from the target.
void UIButtonColor::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("tweenTarget", tweenTarget);
    io.field("hover", hover);
    io.field("pressed", pressed);
    io.field("duration", duration);
}

// ---- scale
bool UIButtonScale::ReceiveMessage(const String& name, const gs::Value* arg) {
    bool hov = Is(name, u"OnHover"), press = Is(name, u"OnPress");
    if (!hov && !press) return false;
    // Unlike the colour button, a disabled one still reports these two messages as handled.
    if (!enabled()) return true;
    engine::Transform* t = engine::Alive(tweenTarget) ? tweenTarget.Get() : transform();
    if (!t) return true;
    // The resting scale is taken at the first handled event, before any tween from here has
    // altered it. Every later size is worked out from it, so repeated hovers do not add up.
    if (!mStarted) {
        mStarted = true;
        mScale = t->localScale();
    }
    bool state = detail::ArgBool(arg);
    // Multiplies axis by axis: a resting scale of (2, 2, 1) with a hover of (1.1, 1.1, 1) gives
    // (2.2, 2.2, 1). Any false state, a release included, returns to the resting scale.
    engine::Vector3 want = state ? engine::Vector3::Scale(mScale, press ? pressed : hover) : mScale;
    TweenScale::Begin(t->gameObject(), duration, want)->method = UITweener::Method::EaseInOut;
    return true;
}

void UIButtonScale::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("tweenTarget", tweenTarget);
    io.field("hover", hover);
    io.field("pressed", pressed);
    io.field("duration", duration);
}

// ---- rotation
bool UIButtonRotation::ReceiveMessage(const String& name, const gs::Value* arg) {
    bool hov = Is(name, u"OnHover"), press = Is(name, u"OnPress");
    if (!hov && !press) return false;
    if (!enabled()) return true;
    engine::Transform* t = engine::Alive(tweenTarget) ? tweenTarget.Get() : transform();
    if (!t) return true;
    // Captured once for the same reason as the scale: a rotation read during a tween would shift
    // the resting pose.
    if (!mStarted) {
        mStarted = true;
        mRot = t->localRotation();
    }
    bool state = detail::ArgBool(arg);
    // The offset is the right-hand factor, and quaternion products depend on order, so swapping
    // the two would give a different turn. A false state goes back to the resting rotation.
    engine::Quaternion want = state ? mRot * engine::Quaternion::Euler(press ? pressed : hover) : mRot;
    TweenRotation::Begin(t->gameObject(), duration, want)->method = UITweener::Method::EaseInOut;
    return true;
}

void UIButtonRotation::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("tweenTarget", tweenTarget);
    io.field("hover", hover);
    io.field("pressed", pressed);
    io.field("duration", duration);
}

// ---- activate
bool UIButtonActivate::ReceiveMessage(const String& name, const gs::Value* arg) {
    (void)arg;
    if (!Is(name, u"OnClick")) return false;
    // Applies the configured state on every click; it does not toggle. The click is reported as
    // handled even when nothing could be switched.
    if (enabled() && engine::Alive(target)) WidgetTools::SetActive(target.Get(), state);
    return true;
}

void UIButtonActivate::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("target", target);
    io.field("state", state);
}

// ---- keys
void UIButtonKeys::Start() {
    // Takes the selection only when no live object holds it, so among several such buttons the
    // first to start keeps it.
    if (startsSelected && !engine::Alive(UICamera::selectedObject())) UICamera::set_selectedObject(gameObject());
}

bool UIButtonKeys::ReceiveMessage(const String& name, const gs::Value* arg) {
    // A neighbour that is unset, destroyed or inactive leaves the selection as it is.
    auto select = [](const gs::Ref<UIButtonKeys>& k) {
        if (engine::Alive(k) && k->gameObject() && k->gameObject()->activeInHierarchy())
            UICamera::set_selectedObject(k->gameObject());
    };
    if (Is(name, u"OnClick")) {
        if (enabled()) select(selectOnClick);
        return true;
    }
    if (!Is(name, u"OnKey")) return false;
    if (!enabled() || !arg) return true;
    // The key may arrive as an integer or an enum value. Any other kind is read as 0.
    auto key = static_cast<engine::KeyCode>(arg->IsInteger() || arg->IsEnum() ? arg->AsInt64() : 0);
    switch (key) {
        case engine::KeyCode::UpArrow: select(selectOnUp); break;
        case engine::KeyCode::DownArrow: select(selectOnDown); break;
        case engine::KeyCode::LeftArrow: select(selectOnLeft); break;
        case engine::KeyCode::RightArrow: select(selectOnRight); break;
        // Tab shares the target of the down arrow.
        case engine::KeyCode::Tab: select(selectOnDown); break;
        default: break;
    }
    return true;
}

void UIButtonKeys::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("startsSelected", startsSelected);
    io.field("selectOnClick", selectOnClick);
    io.field("selectOnUp", selectOnUp);
    io.field("selectOnDown", selectOnDown);
    io.field("selectOnLeft", selectOnLeft);
    io.field("selectOnRight", selectOnRight);
}

// ---- key binding
void UIButtonKeyBinding::Update() {
    // Keys are ignored while a text input has the focus, so typing does not trigger buttons.
    if (keyCode == engine::KeyCode::None || UICamera::inputHasFocus()) return;
    engine::GameObject* go = gameObject();
    if (engine::Input::GetKeyDown(keyCode)) {
        if (action == Action::PressAndClick) {
            gs::Value t(true);
            // Only the press is sent when the key goes down; the click waits for the key to come
            // up.
            UICamera::Notify(go, String("OnPress"), &t);
        } else {
            UICamera::set_selectedObject(go);
        }
    }
    // The object is checked here because a handler of the press sent above could have destroyed
    // it, if the key went down and up in the same frame.
    if (engine::Input::GetKeyUp(keyCode) && action == Action::PressAndClick && engine::Alive(go)) {
        gs::Value f(false);
        // The release goes out before the click, so receivers have left their pressed state when
        // the click arrives.
        UICamera::Notify(go, String("OnPress"), &f);
        UICamera::Notify(go, String("OnClick"), nullptr);
    }
}

void UIButtonKeyBinding::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("keyCode", keyCode);
    io.field("action", action);
}

// ---- animation
void UIButtonPlayAnimation::Play(bool forward) {
    (void)forward;
    // A live target is preferred; otherwise an animation on the button's own object is used, and
    // with neither nothing plays.
    engine::Animation* anim = engine::Alive(target) ? target.Get()
                                                    : (gameObject() ? gameObject()->GetComponent<engine::Animation>() : nullptr);
    if (!anim) return;
    engine::GameObject* go = anim->gameObject();
    // An inactive object must be activated before playing, and that happens only under
    // EnableThenPlay.
    if (!go->activeInHierarchy()) {
        if (ifDisabledOnPlay != AnimationOrTween::EnableCondition::EnableThenPlay) return;
        WidgetTools::SetActive(go, true);
    }
    // An empty name plays the animation without naming a clip.
    if (clipName.IsEmpty())
        anim->Play();
    else
        anim->Play(clipName);
    // Gives up the selection only if this object holds it, so another object's selection is not
    // lost.
    if (clearSelection && UICamera::selectedObject() == gameObject()) UICamera::set_selectedObject(nullptr);
}

bool UIButtonPlayAnimation::ReceiveMessage(const String& name, const gs::Value* arg) {
    using AnimationOrTween::Trigger;
    if (!enabled()) return false;
    bool state = detail::ArgBool(arg);
    if (Is(name, u"OnClick")) {
        if (trigger == Trigger::OnClick) Play(true);
        return true;
    }
    if (Is(name, u"OnDoubleClick")) {
        if (trigger == Trigger::OnDoubleClick) Play(true);
        return true;
    }
    if (Is(name, u"OnHover")) {
        // As in the tween button, the plain trigger accepts both edges, while the True and False
        // forms accept one each.
        if (trigger == Trigger::OnHover || (trigger == Trigger::OnHoverTrue && state) || (trigger == Trigger::OnHoverFalse && !state))
            Play(state);
        return true;
    }
    if (Is(name, u"OnPress")) {
        if (trigger == Trigger::OnPress || (trigger == Trigger::OnPressTrue && state) || (trigger == Trigger::OnPressFalse && !state))
            Play(state);
        return true;
    }
    if (Is(name, u"OnActivate")) {
        if (trigger == Trigger::OnActivate || (trigger == Trigger::OnActivateTrue && state) ||
            (trigger == Trigger::OnActivateFalse && !state))
            Play(state);
        return true;
    }
    return false;
}

void UIButtonPlayAnimation::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("target", target);
    io.field("clipName", clipName);
    io.field("trigger", trigger);
    io.field("playDirection", playDirection);
    io.field("resetOnPlay", resetOnPlay);
    io.field("clearSelection", clearSelection);
    io.field("ifDisabledOnPlay", ifDisabledOnPlay);
    io.field("disableWhenFinished", disableWhenFinished);
    io.field("eventReceiver", eventReceiver);
    io.field("callWhenFinished", callWhenFinished);
}

// ---- image button
bool UIImageButton::isEnabled() const {
    engine::GameObject* go = gameObject();
    auto* c = go ? go->GetComponent<engine::BoxCollider>() : nullptr;
    // The collider's enabled flag is the state itself; no separate copy is kept. Without a box
    // collider the button counts as disabled.
    return c && c->enabled();
}

void UIImageButton::set_isEnabled(bool v) {
    engine::GameObject* go = gameObject();
    if (auto* c = go ? go->GetComponent<engine::BoxCollider>() : nullptr) c->set_enabled(v);
    // The collider has been switched by now, so a missing sprite affects only the look.
    if (!engine::Alive(target)) return;
    // With no disabled sprite named, turning the button off leaves the current picture in place.
    if (!v && !disabledSprite.IsEmpty())
        target->set_spriteName(disabledSprite);
    else if (v)
        target->set_spriteName(normalSprite);
}

void UIImageButton::OnEnable() {
    // Searches for a sprite only when none is assigned or the assigned one has died, so a
    // configured target is kept.
    if (!engine::Alive(target) && gameObject()) target = gs::Ref<UISprite>(gameObject()->GetComponentInChildren<UISprite>());
    if (engine::Alive(target) && !normalSprite.IsEmpty()) target->set_spriteName(normalSprite);
}

bool UIImageButton::ReceiveMessage(const String& name, const gs::Value* arg) {
    bool hov = Is(name, u"OnHover"), press = Is(name, u"OnPress");
    if (!hov && !press) return false;
    if (!enabled() || !engine::Alive(target)) return true;
    bool state = detail::ArgBool(arg);
    // Any false state shows the normal sprite, so a release does so even while the pointer is
    // still over the button.
    const String& n = state ? (press ? pressedSprite : hoverSprite) : normalSprite;
    // An empty name means that state has no picture of its own, and the current one stays.
    if (!n.IsEmpty()) {
        target->set_spriteName(n);
        // Follows the name change, because the fitting has to work on the new sprite.
        target->MakePixelPerfect();
    }
    return true;
}

void UIImageButton::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("target", target);
    io.field("normalSprite", normalSprite);
    io.field("hoverSprite", hoverSprite);
    io.field("pressedSprite", pressedSprite);
    io.field("disabledSprite", disabledSprite);
}

// ---- forwarding
bool UIForwardEvents::ReceiveMessage(const String& name, const gs::Value* arg) {
    const std::u16string_view n = name.View();
    // A message needs both a known name and its own switch turned on; otherwise it is reported as
    // not handled.
    bool fwd = (n == u"OnHover" && onHover) || (n == u"OnPress" && onPress) || (n == u"OnClick" && onClick) ||
               (n == u"OnDoubleClick" && onDoubleClick) || (n == u"OnSelect" && onSelect) || (n == u"OnDrag" && onDrag) ||
               (n == u"OnDrop" && onDrop) || (n == u"OnSubmit" && onSubmit);
    if (!fwd) return false;
    // The component's own object is excluded because forwarding to it would bring the same message
    // back here without end. The message still counts as handled when it is not passed on.
    if (enabled() && engine::Alive(target) && target.Get() != gameObject())
        target->SendMessage(name, arg, engine::SendMessageOptions::DontRequireReceiver);
    return true;
}

void UIForwardEvents::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("target", target);
    io.field("onHover", onHover);
    io.field("onPress", onPress);
    io.field("onClick", onClick);
    io.field("onDoubleClick", onDoubleClick);
    io.field("onSelect", onSelect);
    io.field("onDrag", onDrag);
    io.field("onDrop", onDrop);
    io.field("onSubmit", onSubmit);
}

}  // namespace gs::widgets
