#pragma once
// Button components: each reacts to the by-name input messages of its object ("OnClick",
// "OnPress", "OnHover", "OnDoubleClick" ...).
#include "platform/engine/Media.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/engine/Platform.h"
#include "platform/reflect/Value.h"
#include "platform/widgets/AnimationOrTween.h"
#include "platform/widgets/UISprite.h"

namespace gs::widgets {

// Sends a by-name message to a target on a trigger.
class UIButtonMessage : public WidgetComponent {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnDoubleClick = 5 };

    GS_HOST_OBJECT(UIButtonMessage)
    const char* KindName() const noexcept override { return "UIButtonMessage"; }

    gs::Ref<engine::GameObject> target;
    String functionName = String("OnClickMessage");
    Trigger trigger = Trigger::OnClick;
    bool includeChildren = false;

    // The message itself: functionName with this object as argument to the target (the own
    // object when unset), or to it and every active object under it.
    virtual void Send();

    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// Plays a clip on a trigger, unless the hub's sound effects are muted.
class UIButtonSound final : public WidgetComponent {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4 };

    GS_HOST_OBJECT(UIButtonSound)
    const char* KindName() const noexcept override { return "UIButtonSound"; }

    gs::Ref<engine::AudioClip> audioClip;
    Trigger trigger = Trigger::OnClick;
    float volume = 1;
    float pitch = 1;

    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    void Play();
};

// Plays the tweens of a target (of one tween group) on a trigger.
class UIButtonTween final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIButtonTween)
    const char* KindName() const noexcept override { return "UIButtonTween"; }

    gs::Ref<engine::GameObject> tweenTarget;
    int32_t tweenGroup = 0;
    AnimationOrTween::Trigger trigger = AnimationOrTween::Trigger::OnClick;
    AnimationOrTween::Direction playDirection = AnimationOrTween::Direction::Forward;
    bool resetOnPlay = false;
    AnimationOrTween::EnableCondition ifDisabledOnPlay = AnimationOrTween::EnableCondition::DoNothing;
    AnimationOrTween::DisableCondition disableWhenFinished = AnimationOrTween::DisableCondition::DoNotDisable;
    bool includeChildren = false;
    gs::Ref<engine::GameObject> eventReceiver;
    String callWhenFinished;

    void Play(bool forward);

    void Update() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    std::vector<gs::WeakRef<engine::Component>> mTweens;
};

// Tints the target's widget on hover and press.
class UIButtonColor : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIButtonColor)
    const char* KindName() const noexcept override { return "UIButtonColor"; }

    gs::Ref<engine::GameObject> tweenTarget;
    engine::Color hover{0.88235295f, 0.78431374f, 0.5882353f, 1};
    engine::Color pressed{0.72156864f, 0.6392157f, 0.48235294f, 1};
    float duration = 0.2f;

    engine::Color defaultColor();
    void set_defaultColor(engine::Color c);

    void Start() override { Init(); }
    void OnDisable() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

protected:
    void Init();
    engine::Color mColor = engine::Color::white();
    bool mStarted = false;
    bool mHighlighted = false;
};

// Scales the target on hover and press.
class UIButtonScale final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIButtonScale)
    const char* KindName() const noexcept override { return "UIButtonScale"; }
    gs::Ref<engine::Transform> tweenTarget;
    engine::Vector3 hover{1.1f, 1.1f, 1.1f};
    engine::Vector3 pressed{1.05f, 1.05f, 1.05f};
    float duration = 0.2f;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    engine::Vector3 mScale;
    bool mStarted = false;
};

// Rotates the target on hover and press.
class UIButtonRotation final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIButtonRotation)
    const char* KindName() const noexcept override { return "UIButtonRotation"; }
    gs::Ref<engine::Transform> tweenTarget;
    engine::Vector3 hover;
    engine::Vector3 pressed;
    float duration = 0.2f;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    engine::Quaternion mRot;
    bool mStarted = false;
};

// Activates or deactivates a target on click.
class UIButtonActivate final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIButtonActivate)
    const char* KindName() const noexcept override { return "UIButtonActivate"; }
    gs::Ref<engine::GameObject> target;
    bool state = true;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// Keyboard and controller navigation between buttons.
class UIButtonKeys final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIButtonKeys)
    const char* KindName() const noexcept override { return "UIButtonKeys"; }
    bool startsSelected = false;
    gs::Ref<UIButtonKeys> selectOnClick, selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    void Start() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// A key that presses and clicks this button.
class UIButtonKeyBinding final : public WidgetComponent {
public:
    enum class Action { PressAndClick = 0, Select = 1 };
    GS_HOST_OBJECT(UIButtonKeyBinding)
    const char* KindName() const noexcept override { return "UIButtonKeyBinding"; }
    engine::KeyCode keyCode = engine::KeyCode::None;
    Action action = Action::PressAndClick;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;
};

// Plays an animation clip of a target on a trigger.
class UIButtonPlayAnimation final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIButtonPlayAnimation)
    const char* KindName() const noexcept override { return "UIButtonPlayAnimation"; }
    gs::Ref<engine::Animation> target;
    String clipName;
    AnimationOrTween::Trigger trigger = AnimationOrTween::Trigger::OnClick;
    AnimationOrTween::Direction playDirection = AnimationOrTween::Direction::Forward;
    bool resetOnPlay = false;
    bool clearSelection = false;
    AnimationOrTween::EnableCondition ifDisabledOnPlay = AnimationOrTween::EnableCondition::DoNothing;
    AnimationOrTween::DisableCondition disableWhenFinished = AnimationOrTween::DisableCondition::DoNotDisable;
    gs::Ref<engine::GameObject> eventReceiver;
    String callWhenFinished;
    void Play(bool forward);
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// Swaps the target sprite on hover and press.
class UIImageButton final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIImageButton)
    const char* KindName() const noexcept override { return "UIImageButton"; }
    gs::Ref<UISprite> target;
    String normalSprite, hoverSprite, pressedSprite, disabledSprite;
    bool isEnabled() const;
    void set_isEnabled(bool v);
    void OnEnable() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

// Passes the chosen input messages on to another object.
class UIForwardEvents final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIForwardEvents)
    const char* KindName() const noexcept override { return "UIForwardEvents"; }
    gs::Ref<engine::GameObject> target;
    bool onHover = false, onPress = false, onClick = false, onDoubleClick = false, onSelect = false,
         onDrag = false, onDrop = false, onSubmit = false;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

}  // namespace gs::widgets
