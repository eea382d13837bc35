/*
 * Declares tweens that share one shape, along with a few components that stand alone. Each tween
 * keeps its two ends in from and to, has a static Begin that sets the end value and starts it on
 * an object, and overrides Sample to write the blend for a given factor. Fields that Serialize
 * passes on are settings; the remaining ones are caches or running state, filled in by the first
 * lookup or update.
 */
#pragma once
// The system's own tweens on the toolkit's tweener base and small widgets: a message
// button with a text argument, a number flip-book on real time, an input validator, a
// texture redrawn every frame and a row of stars.
#include <vector>

#include "platform/widgets/IgnoreTimeScale.h"
#include "platform/widgets/UIButtons.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UIInput.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"
#include "platform/widgets/UITexture.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UITweener.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace gs {

// Fades the skeleton animations on its object and under it (those active when it wakes).
class TweenActorAlpha final : public widgets::UITweener {
public:
    GS_HOST_OBJECT(TweenActorAlpha)
    const char* KindName() const noexcept override { return "TweenActorAlpha"; }
    float from = 1, to = 1;
    // Filled by Collect, on Awake or on the first Begin, whichever comes first. Entries can die
    // later, so users check Alive.
    std::vector<gs::Ref<skeleton::SkeletonAnimation>> mSkeletonAnimations;
    // The first collected renderer's alpha (0 with none); set on every one still there with
    // a built skeleton.
    float alpha() const;
    // Skips animations that are gone or have no skeleton yet; those keep the alpha they had.
    void set_alpha(float a);
    static TweenActorAlpha* Begin(engine::GameObject* go, float duration, float alpha);
    void Awake() override;
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
    // Reports the animations held in the vector to the reference visitor, after the base's own.
    void Traverse(gs::RefVisitor& v) const override;

private:
    void Collect();
    // Tells a finished search that found nothing from one that hasn't happened yet.
    bool collected_ = false;
};

// Moves its object along a circle in local space, from one angle to another.
class TweenCirclePosition final : public widgets::UITweener {
public:
    GS_HOST_OBJECT(TweenCirclePosition)
    const char* KindName() const noexcept override { return "TweenCirclePosition"; }
    float radius = 100;
    // Local position of the middle of the circle; the object itself is never at this point unless
    // radius is 0.
    engine::Vector3 center;
    // Angles in degrees, where 0 is the top. The defaults make one full turn.
    float from = 0, to = 360;
    static TweenCirclePosition* Begin(engine::GameObject* go, float duration, float from, float to);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

// Turns its object by blending local Euler angles axis by axis. Begin takes the current angles as
// the start.
class TweenEulerAngle final : public widgets::UITweener {
public:
    GS_HOST_OBJECT(TweenEulerAngle)
    const char* KindName() const noexcept override { return "TweenEulerAngle"; }
    engine::Vector3 from, to;
    static TweenEulerAngle* Begin(engine::GameObject* go, float duration, engine::Vector3 angles);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

// Blends the fill amount of the sprite on the same object, starting from the fill it has when
// Begin is called.
class TweenFillAmount final : public widgets::UITweener {
public:
    GS_HOST_OBJECT(TweenFillAmount)
    const char* KindName() const noexcept override { return "TweenFillAmount"; }
    float from = 1, to = 0;
    static TweenFillAmount* Begin(engine::GameObject* go, float duration, float fill);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;

private:
    // Finds the sprite on first use; null if there is none or it is gone.
    widgets::UISprite* Source();
    gs::Ref<widgets::UISprite> mSource;
};

// Counts a whole number up or down in the label on the same object.
class TweenNumber final : public widgets::UITweener {
public:
    GS_HOST_OBJECT(TweenNumber)
    const char* KindName() const noexcept override { return "TweenNumber"; }
    // Text placed before the number; the default shows a gain such as +26.
    String prefix = String("+");
    String suffix;
    int32_t from = 0, to = 100;
    static TweenNumber* Begin(engine::GameObject* go, float duration, int32_t to);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;

private:
    gs::Ref<widgets::UILabel> mSource;
};

// Counts like TweenNumber but shows each digit with its own sprite, laid out by a UIGrid on the
// same object.
class TweenNumberSprite final : public widgets::UITweener {
public:
    GS_HOST_OBJECT(TweenNumberSprite)
    const char* KindName() const noexcept override { return "TweenNumberSprite"; }
    // Sprite names are this prefix followed by the digit, so the atlas needs num0 to num9 for the
    // default.
    String prefix = String("num");
    int32_t from = 0, to = 100;
    // The number drawn last. Sample compares against it and skips the redraw when they are equal.
    int32_t mCurrentNumer = 0;
    static TweenNumberSprite* Begin(engine::GameObject* go, float duration, int32_t to);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;

private:
    // True when the digit sprites and the grid are there to be used. The first call searches and
    // hides the sprites.
    bool Find();
    void Show(int32_t n);
    std::vector<gs::Ref<widgets::UISprite>> mSource;
    gs::Ref<widgets::UIGrid> mGrid;
    bool looked_ = false;
};

// Moves the scroll value of the UIScrollBar on the same object, starting from its value when Begin
// is called.
class TweenScrollBar final : public widgets::UITweener {
public:
    GS_HOST_OBJECT(TweenScrollBar)
    const char* KindName() const noexcept override { return "TweenScrollBar"; }
    float from = 1, to = 0;
    static TweenScrollBar* Begin(engine::GameObject* go, float duration, float value);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;

private:
    gs::Ref<widgets::UIScrollBar> mSource;
};

// Sends its function name with a text argument.
class UIButtonMessageEx final : public widgets::UIButtonMessage {
public:
    GS_HOST_OBJECT(UIButtonMessageEx)
    const char* KindName() const noexcept override { return "UIButtonMessageEx"; }
    // Passed as the argument of the message. If it is empty, Send does nothing.
    String functionNameEx;
    void Send() override;
    void Serialize(engine::FieldIO& io) override;
};

// Tints its target while pressed, through the toolkit's colour tween.
class UIButtonPressColor final : public engine::Component {
public:
    GS_HOST_OBJECT(UIButtonPressColor)
    const char* KindName() const noexcept override { return "UIButtonPressColor"; }
    // Init fills in the component's own object if this is unset or gone.
    gs::Ref<engine::GameObject> tweenTarget;
    engine::Color pressed = engine::Color::white();
    float duration = 0.2f;
    // Wait before the colour fades back after a release, on the same tween that showed the press.
    float delayHideTime = 0.5f;
    // The resting colour. It is valid only after Init, which is why the accessors call Init first.
    engine::Color mColor = engine::Color::white();
    bool mStarted = false;
    // The colour tween made by the first press or release and reused by later ones.
    gs::Ref<widgets::TweenColor> mTC;

    engine::Color defaultColor();
    void set_defaultColor(engine::Color c);
    void OnPress(bool isPressed);
    void Start() override { Init(); }
    void OnDisable() override;
    // Handles the OnPress message itself and hands other names to the base.
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    void Init();
};

// Filters typed characters for a UIInput on the same object and shows by a sprite whether the text
// is acceptable.
class UIInputValidator final : public engine::Component {
public:
    GS_HOST_OBJECT(UIInputValidator)
    const char* KindName() const noexcept override { return "UIInputValidator"; }
    // None switches off both the filter and the mark. Username restricts the characters; Password
    // adds the comparison with inputMatch.
    enum class Validation : int32_t { None = 0, Username = 1, Password = 2 };
    Validation logic = Validation::None;
    // Lengths in characters, where 0 means no bound.
    int32_t minLenght = 0, maxLenght = 0;
    gs::Ref<widgets::UIInput> inputMatch;
    // Shows "v" for valid and "x" for invalid, and is switched on with the first verdict.
    gs::Ref<widgets::UISprite> spriteXorV;

    void Start() override;
    char16_t Validate(const String& text, char16_t ch);
    void OnSubmit(const String& s);
    void setXorV(bool valid);
    void Serialize(engine::FieldIO& io) override;
};

// A sprite flip-book on real time: it keeps going while the game is paused.
class UISpriteAnimationIgnoreTime final : public widgets::IgnoreTimeScale {
public:
    GS_HOST_OBJECT(UISpriteAnimationIgnoreTime)
    const char* KindName() const noexcept override { return "UISpriteAnimationIgnoreTime"; }
    float mSecondFPS = 20;
    String mPrefix;
    bool mLoop = true;
    gs::Ref<widgets::UISprite> mSprite;
    // Real time gathered towards the next frame.
    float mDelta = 0;
    int32_t mIndex = 0;
    // Cleared when an animation without looping reaches its end; Reset sets it again.
    bool mActive = true;
    std::vector<String> mSpriteNames;

    int32_t frames() const { return static_cast<int32_t>(mSpriteNames.size()); }
    bool loop() const { return mLoop; }
    void set_loop(bool v) { mLoop = v; }
    bool isPlaying() const { return mActive; }
    void RebuildSpriteList();
    void Reset();
    void Start() override;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;
};

// Marks its UITexture as changed on each update so that it is drawn afresh, and disables itself
// when there is none.
class UITextureEnableUV final : public engine::Component {
public:
    GS_HOST_OBJECT(UITextureEnableUV)
    const char* KindName() const noexcept override { return "UITextureEnableUV"; }
    gs::Ref<widgets::UITexture> mTex;
    void Awake() override;
    void Update() override;
};

// Shows a rating by switching on the first mXin sprites of a row.
class XinNum final : public engine::Component {
public:
    GS_HOST_OBJECT(XinNum)
    const char* KindName() const noexcept override { return "XinNum"; }
    static constexpr int32_t MAX_XIN_COUNT = 5;
    std::vector<gs::Ref<widgets::UISprite>> xins;
    // -1 means no value has been set yet, so the first set_xin with 0 still updates the sprites.
    int32_t mXin = -1;
    int32_t xin() const { return mXin; }
    void set_xin(int32_t v);
    void Serialize(engine::FieldIO& io) override;
};

}  // namespace gs
