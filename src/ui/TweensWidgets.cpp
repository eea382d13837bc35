/*
 * Blends values over time for the tweens and runs a handful of small widgets. A tween's static
 * Begin goes through BeginTween, whose setup step stores the start and end values; Sample then
 * turns a factor into a blend of the two and writes it to the object. Target widgets are looked up
 * on the object itself, most of them on first use, and a tween that needs one and finds none
 * reports it and disables itself. The widgets further down follow the same habit of checking that
 * a held reference is still alive before using it.
 */
#include "ui/TweensWidgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Logger.h"
#include "platform/clr/Log.h"
#include "platform/engine/Media.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Value.h"
#include "platform/widgets/UIAtlas.h"

namespace gs {

using namespace engine;

namespace {

// The toolkit's start, the fields set by `setup`, and the end value at once for a
// duration of 0 or less.
template <class T, class F>
T* BeginTween(GameObject* go, float duration, F setup) {
    T* t = widgets::UITweener::Begin<T>(go, duration);
    if (!t) return nullptr;
    // setup has to come before the immediate Sample below, because Sample reads the from and to
    // that setup stores.
    setup(*t);
    // Written as a negation so that a NaN duration also jumps straight to the end value instead of
    // starting a tween.
    if (!(duration > 0)) {
        t->Sample(1, true);
        t->set_enabled(false);
    }
    return t;
}

// A tween without its target widget: an engine error naming both, then disabled.
void Missing(Component& c, const char* needs) {
    log::Error(String(c.KindName()) + String(" on ") + c.objectName() + String(" needs ") + String(needs));
    // Disabling keeps the same error from being logged again on each later frame.
    c.set_enabled(false);
}

// ceil((1 - f) * from + to * f) in double; exactly `to` at the end.
int32_t Between(int32_t from, int32_t to, float f) {
    // Returning here gives the exact end value and also stops a factor above 1 from counting past
    // it.
    if (f >= 1) return to;
    // Rounds up in both directions: 0 to 100 at 0.251 gives 25.1 and so 26, while 100 to 0 at the
    // same factor gives 74.9 and so 75. Double is used because float can't hold each int32 above
    // 2^24 exactly.
    const double v = std::ceil((1.0 - f) * from + static_cast<double>(to) * f);
    // A factor below 0 can push the blend outside the int32 range, where the cast would be
    // undefined, so it is clamped first.
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

// ---- TweenCirclePosition

TweenCirclePosition* TweenCirclePosition::Begin(GameObject* go, float duration, float from, float to) {
    return BeginTween<TweenCirclePosition>(go, duration, [&](TweenCirclePosition& t) {
        t.from = from;
        t.to = to;
        // Puts the object on its starting point at once. With a duration of 0 or less, BeginTween
        // then moves it on to the end point.
        t.Sample(0, false);
    });
}

void TweenCirclePosition::Sample(float f, bool) {
    const float deg = from + (to - from) * f;
    // Turns degrees into radians. Sine drives x and cosine drives y, so angle 0 is the top of the
    // circle and growing angles run towards positive x. With radius 100, 0 degrees is center + (0,
    // 100, 10) and 90 degrees is about center + (100, 0, 0); z follows y at a tenth of its size.
    const float a = deg / 360 * 3.1415927f * 2;
    transform()->set_localPosition(center + Vector3{radius * std::sin(a), radius * std::cos(a), radius * std::cos(a) / 10});
}

void TweenCirclePosition::Serialize(FieldIO& io) {
    UITweener::Serialize(io);
    io.field("radius", radius);
    io.field("center", center);
    io.field("from", from);
    io.field("to", to);
}

// ---- TweenEulerAngle

TweenEulerAngle* TweenEulerAngle::Begin(GameObject* go, float duration, Vector3 angles) {
    return BeginTween<TweenEulerAngle>(go, duration, [&](TweenEulerAngle& t) {
        // The turn starts from the rotation the object has now, so a from set earlier is
        // overwritten.
        t.from = t.transform()->localEulerAngles();
        t.to = angles;
    });
}

void TweenEulerAngle::Sample(float f, bool) {
    f = std::clamp(f, 0.0f, 1.0f);
    // Each axis is blended as a plain number, with no search for the shorter way round: from 350
    // to 10 passes through 180 at the halfway point. The clamp above keeps the result between the
    // two ends.
    transform()->set_localEulerAngles(from + (to - from) * f);
}

void TweenEulerAngle::Serialize(FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

// ---- TweenActorAlpha

void TweenActorAlpha::Collect() {
    // Set even if nothing is found, so that Begin doesn't search a second time.
    collected_ = true;
    mSkeletonAnimations.clear();
    if (!gameObject()) return;
    for (auto* a : gameObject()->GetComponentsInChildren<skeleton::SkeletonAnimation>(false))
        mSkeletonAnimations.emplace_back(a);
}

void TweenActorAlpha::Awake() {
    UITweener::Awake();
    Collect();
}

float TweenActorAlpha::alpha() const {
    // Only the first collected animation is asked; the others may have a different alpha.
    if (mSkeletonAnimations.empty() || !Alive(mSkeletonAnimations.front())) return 0;
    return mSkeletonAnimations.front()->alpha();
}

void TweenActorAlpha::set_alpha(float a) {
    for (const auto& s : mSkeletonAnimations)
        if (Alive(s) && s->valid() && s->skeleton()) s->set_alpha(a);
}

TweenActorAlpha* TweenActorAlpha::Begin(GameObject* go, float duration, float alpha) {
    return BeginTween<TweenActorAlpha>(go, duration, [&](TweenActorAlpha& t) {
        // Begin may run before Awake has collected the animations, and alpha() would then read an
        // empty list and give 0.
        if (!t.collected_) t.Collect();
        // The fade starts from the first animation's alpha, and set_alpha gives the same value to
        // the others, so they move together from the first sample on.
        t.from = t.alpha();
        t.to = alpha;
    });
}

void TweenActorAlpha::Sample(float f, bool) {
    f = std::clamp(f, 0.0f, 1.0f);
    set_alpha(from + (to - from) * f);
}

void TweenActorAlpha::Serialize(FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

void TweenActorAlpha::Traverse(gs::RefVisitor& v) const {
    UITweener::Traverse(v);
    for (const auto& s : mSkeletonAnimations) v.Visit(s.Get());
}

// ---- TweenFillAmount

widgets::UISprite* TweenFillAmount::Source() {
    // The sprite is looked up once and kept. Callers must check the result, which is null when
    // there is no sprite or the kept one is no longer alive.
    if (!mSource) {
        mSource = gs::Ref<widgets::UISprite>(gameObject()->GetComponent<widgets::UISprite>());
        if (!mSource) Missing(*this, "a UISprite");
    }
    return Alive(mSource) ? mSource.Get() : nullptr;
}

TweenFillAmount* TweenFillAmount::Begin(GameObject* go, float duration, float fill) {
    return BeginTween<TweenFillAmount>(go, duration, [&](TweenFillAmount& t) {
        widgets::UISprite* s = t.Source();
        // Without a sprite the stored from is kept; Source() has by then reported the problem and
        // disabled the tween.
        t.from = s ? s->fillAmount() : t.from;
        t.to = fill;
    });
}

void TweenFillAmount::Sample(float f, bool) {
    // This form gives exactly from at factor 0 and exactly to at factor 1. The factor isn't
    // clamped here.
    if (auto* s = Source()) s->set_fillAmount(to * f + (1 - f) * from);
}

void TweenFillAmount::Serialize(FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

// ---- TweenNumber

TweenNumber* TweenNumber::Begin(GameObject* go, float duration, int32_t to) {
    // Only the end is set. The count starts from the from field, not from the number the label
    // shows at the moment.
    return BeginTween<TweenNumber>(go, duration, [&](TweenNumber& t) { t.to = to; });
}

void TweenNumber::Sample(float f, bool) {
    if (!mSource) {
        mSource = gs::Ref<widgets::UILabel>(gameObject()->GetComponent<widgets::UILabel>());
        if (!mSource) return Missing(*this, "a UILabel");
    }
    if (!Alive(mSource)) return;
    // The number sits between prefix and suffix: with prefix "+", no suffix and a count from 0 to
    // 100, factor 0.251 writes "+26".
    mSource->set_text(prefix + String(std::to_string(Between(from, to, f)).c_str()) + suffix);
}

void TweenNumber::Serialize(FieldIO& io) {
    UITweener::Serialize(io);
    io.field("prefix", prefix);
    io.field("suffix", suffix);
    io.field("from", from);
    io.field("to", to);
}

// ---- TweenNumberSprite

TweenNumberSprite* TweenNumberSprite::Begin(GameObject* go, float duration, int32_t to) {
    return BeginTween<TweenNumberSprite>(go, duration, [&](TweenNumberSprite& t) { t.to = to; });
}

bool TweenNumberSprite::Find() {
    // The search runs once. Later calls answer from what it found, so sprites added afterwards
    // aren't picked up and a failed search isn't repeated.
    if (looked_) return !mSource.empty() && Alive(mGrid);
    looked_ = true;
    // Inactive sprites are included, since digit places that are switched off are still needed.
    // Their order in this list is the order of the digits.
    for (auto* s : gameObject()->GetComponentsInChildren<widgets::UISprite>(true)) mSource.emplace_back(s);
    mGrid = gs::Ref<widgets::UIGrid>(gameObject()->GetComponent<widgets::UIGrid>());
    if (mSource.empty() || !mGrid) {
        Missing(*this, "sprites and a UIGrid");
        return false;
    }
    // Starts with no digit visible; Show switches on as many as the number needs.
    for (auto& s : mSource) s->gameObject()->SetActive(false);
    mGrid->repositionNow = true;
    return true;
}

// Writes one digit per sprite from the left: 120 with prefix "num" sets the first three sprites to
// num1, num2 and num0 and switches off the rest. Names and active states are touched only where
// they differ, so the grid is laid out again only when a digit place appears or disappears.
void TweenNumberSprite::Show(int32_t n) {
    mCurrentNumer = n;
    const std::string digits = std::to_string(n);
    for (size_t i = 0; i < mSource.size(); ++i) {
        auto& s = mSource[i];
        if (!Alive(s)) continue;
        GameObject* go = s->gameObject();
        if (i < digits.size()) {
            String name = prefix + String::FromChar(static_cast<char16_t>(digits[i]));
            if (s->spriteName() != name) {
                s->set_spriteName(name);
                s->MakePixelPerfect();
            }
            if (!go->activeSelf()) {
                go->SetActive(true);
                mGrid->repositionNow = true;
            }
        } else if (go->activeSelf()) {
            go->SetActive(false);
            mGrid->repositionNow = true;
        }
    }
}

void TweenNumberSprite::Sample(float f, bool) {
    if (!Find()) return;
    const int32_t n = Between(from, to, f);
    // Many samples round to the same whole number, so the sprites are redrawn only when it
    // changes.
    if (n != mCurrentNumer) Show(n);
}

void TweenNumberSprite::Serialize(FieldIO& io) {
    UITweener::Serialize(io);
    io.field("prefix", prefix);
    io.field("from", from);
    io.field("to", to);
}

// ---- TweenScrollBar

TweenScrollBar* TweenScrollBar::Begin(GameObject* go, float duration, float value) {
    return BeginTween<TweenScrollBar>(go, duration, [&](TweenScrollBar& t) {
        // Reads the bar directly for the start value and leaves caching it, and reporting a
        // missing one, to Sample.
        auto* bar = t.gameObject()->GetComponent<widgets::UIScrollBar>();
        t.from = bar ? bar->scrollValue() : t.from;
        t.to = value;
    });
}

void TweenScrollBar::Sample(float f, bool) {
    if (!mSource) {
        mSource = gs::Ref<widgets::UIScrollBar>(gameObject()->GetComponent<widgets::UIScrollBar>());
        if (!mSource) return Missing(*this, "a UIScrollBar");
    }
    if (Alive(mSource)) mSource->set_scrollValue(to * f + (1 - f) * from);
}

void TweenScrollBar::Serialize(FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

// ---- UIButtonMessageEx

void UIButtonMessageEx::Send() {
    // Nothing is sent unless both the function name and its text argument are filled in.
    if (functionName.IsEmpty() || functionNameEx.IsEmpty()) return;
    // A target that is unset or gone falls back to the button's own object.
    GameObject* t = Alive(target) ? target.Get() : gameObject();
    const gs::Value arg(functionNameEx);
    if (!includeChildren) {
        t->SendMessage(functionName, &arg, SendMessageOptions::DontRequireReceiver);
        return;
    }
    // Going through the transforms reaches each active object in the tree, the target itself
    // included.
    for (auto* tr : t->GetComponentsInChildren<Transform>(false))
        tr->gameObject()->SendMessage(functionName, &arg, SendMessageOptions::DontRequireReceiver);
}

void UIButtonMessageEx::Serialize(FieldIO& io) {
    UIButtonMessage::Serialize(io);
    io.field("functionNameEx", functionNameEx);
}

// ---- UIButtonPressColor

void UIButtonPressColor::Init() {
    // Runs its body once, before the first tint. A second reading while the button is pressed
    // would take the pressed colour for the resting one.
    if (mStarted) return;
    mStarted = true;
    if (!Alive(tweenTarget)) tweenTarget = gs::Ref<GameObject>(gameObject());
    if (auto* w = tweenTarget->GetComponent<widgets::UIWidget>()) {
        mColor = w->color();
    } else if (auto* r = tweenTarget->GetComponent<Renderer>(); r && r->sharedMaterial()) {
        mColor = r->sharedMaterial()->color();
    } else {
        String path = tweenTarget->name();
        // Builds the path from the root down, such as Root/Panel/Button, so the object can be
        // found in the scene.
        for (Transform* t = tweenTarget->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + String("/") + path;
        log::Warning(path + String(" has nothing for UIButtonPressColor to colour"));
        set_enabled(false);
    }
}

Color UIButtonPressColor::defaultColor() {
    Init();
    return mColor;
}

void UIButtonPressColor::set_defaultColor(Color c) {
    // Init must come first, or it would run later and overwrite the new colour with the one read
    // from the target.
    Init();
    mColor = c;
}

void UIButtonPressColor::OnPress(bool isPressed) {
    if (!enabled()) return;
    Init();
    // enabled() is asked again because Init disables the component when the target has no colour
    // to tint.
    if (!enabled() || !Alive(tweenTarget)) return;
    // The first press or release creates the colour tween; later ones reuse it and only swap its
    // ends.
    if (!Alive(mTC)) {
        mTC = gs::Ref<widgets::TweenColor>(widgets::TweenColor::Begin(tweenTarget.Get(), duration, isPressed ? pressed : mColor));
        return;
    }
    if (isPressed) {
        mTC->from = mColor;
        mTC->to = pressed;
        mTC->delay = 0;
        mTC->PlayForward();
    } else {
        mTC->from = pressed;
        mTC->to = mColor;
        // On a reused tween the pressed colour stays for delayHideTime before fading back.
        mTC->delay = delayHideTime;
        mTC->Reset();
        mTC->PlayForward();
    }
}

void UIButtonPressColor::OnDisable() {
    // Before Init has run, mColor is only its default white, so there is no resting colour to
    // restore.
    if (!mStarted || !Alive(tweenTarget)) return;
    if (auto* tc = tweenTarget->GetComponent<widgets::TweenColor>()) {
        tc->set_color(mColor);
        tc->set_enabled(false);
    }
}

bool UIButtonPressColor::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name != String("OnPress")) return Component::ReceiveMessage(name, arg);
    // A missing or non-boolean argument counts as a release.
    OnPress(arg && arg->Kind() == ValueKind::Bool && arg->AsBool());
    return true;
}

void UIButtonPressColor::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("tweenTarget", tweenTarget);
    io.field("pressed", pressed);
    io.field("duration", duration);
    io.field("delayHideTime", delayHideTime);
}

// ---- UIInputValidator

void UIInputValidator::Start() {
    auto* input = gameObject()->GetComponent<widgets::UIInput>();
    if (!input) return;
    // The input keeps this function, so it holds only a weak reference: it doesn't keep the
    // validator alive, and once the validator is gone characters pass through unchanged.
    gs::WeakRef<UIInputValidator> self(this);
    input->validator = [self](const String& text, char16_t ch) -> char16_t {
        auto v = self.Lock();
        return v ? v->Validate(text, ch) : ch;
    };
}

// Returns the character to insert, or 0 to refuse it. For a user name, B becomes b, while a dash
// or a space is refused; a maxLenght of 0 sets no limit.
char16_t UIInputValidator::Validate(const String& text, char16_t ch) {
    if (logic == Validation::None || !enabled()) return ch;
    if (maxLenght > 0 && text.Length() >= maxLenght) return 0;
    if (logic == Validation::Username) {
        if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
        const bool ok = ch == u'.' || ch == u'_' || (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z');
        if (!ok) return 0;
    }
    // Judges the text as it will be with this character added, so the mark is already right for
    // the new content.
    OnSubmit(text + String::FromChar(ch));
    return ch;
}

void UIInputValidator::OnSubmit(const String& s) {
    if (logic == Validation::None) return;
    const int32_t n = s.Length();
    // A bound of 0 is not checked. With bounds 6 and 12, a text of 5 or 13 characters is invalid
    // and one of 6 to 12 passes.
    bool valid = !((minLenght > 0 && n < minLenght) || (maxLenght > 0 && n > maxLenght));
    if (logic == Validation::Password && Alive(inputMatch) && s != inputMatch->text()) valid = false;
    setXorV(valid);
}

void UIInputValidator::setXorV(bool valid) {
    if (!Alive(spriteXorV)) return;
    spriteXorV->set_spriteName(String(valid ? "v" : "x"));
    if (!spriteXorV->gameObject()->activeSelf()) spriteXorV->gameObject()->SetActive(true);
}

void UIInputValidator::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("logic", logic);
    io.field("minLenght", minLenght);
    io.field("maxLenght", maxLenght);
    io.field("inputMatch", inputMatch);
    io.field("spriteXorV", spriteXorV);
}

// ---- UISpriteAnimationIgnoreTime

void UISpriteAnimationIgnoreTime::RebuildSpriteList() {
    if (!mSprite) mSprite = gs::Ref<widgets::UISprite>(gameObject()->GetComponent<widgets::UISprite>());
    mSpriteNames.clear();
    // Leaves the list empty, and Update does nothing with fewer than two names.
    if (!Alive(mSprite) || !mSprite->atlas()) return;
    for (const String& n : mSprite->atlas()->GetListOfSprites())
        if (mPrefix.IsEmpty() || n.StartsWith(mPrefix)) mSpriteNames.push_back(n);
    // The sorted order is the playing order. Names compare as text, so run10 comes before run2
    // unless the numbers are padded.
    std::stable_sort(mSpriteNames.begin(), mSpriteNames.end(), [](const String& a, const String& b) {
        return String::Compare(a, b, StringComparison::InvariantCulture) < 0;
    });
}

void UISpriteAnimationIgnoreTime::Start() { RebuildSpriteList(); }

void UISpriteAnimationIgnoreTime::Update() {
    // Called before the early return, so the real-time clock is read on each update, even while
    // the animation is idle.
    const float step = UpdateRealTimeDelta();
    if (!mActive || mSpriteNames.size() < 2 || !(mSecondFPS > 0)) return;
    mDelta += step;
    const float period = 1.0f / mSecondFPS;
    if (mDelta <= period) return;
    // Advances at most one frame per update and carries the rest over: at 20 frames a second the
    // period is 0.05, so 0.07 gathered moves one frame on and keeps 0.02.
    mDelta -= period;
    if (mIndex + 1 >= frames()) {
        if (!mLoop) {
            mActive = false;   // stays on its last frame
            return;
        }
        mIndex = 0;
    } else {
        ++mIndex;
    }
    if (Alive(mSprite)) {
        mSprite->set_spriteName(mSpriteNames[static_cast<size_t>(mIndex)]);
        mSprite->MakePixelPerfect();
    }
}

void UISpriteAnimationIgnoreTime::Reset() {
    mIndex = 0;
    // Also restarts an animation that stopped on its last frame because it doesn't loop.
    mActive = true;
    if (Alive(mSprite) && !mSpriteNames.empty()) {
        mSprite->set_spriteName(mSpriteNames[0]);
        mSprite->MakePixelPerfect();
    }
}

// Only the settings are stored; the frame index, the gathered time and the name list are rebuilt
// or start afresh.
void UISpriteAnimationIgnoreTime::Serialize(FieldIO& io) {
    IgnoreTimeScale::Serialize(io);
    io.field("mSecondFPS", mSecondFPS);
    io.field("mPrefix", mPrefix);
    io.field("mLoop", mLoop);
}

// ---- UITextureEnableUV

void UITextureEnableUV::Awake() {
    mTex = gs::Ref<widgets::UITexture>(gameObject()->GetComponent<widgets::UITexture>());
    if (mTex) return;
    Logger::LogError(String("UITextureEnableUV needs a UITexture on ") + objectName());
    set_enabled(false);
}

void UITextureEnableUV::Update() {
    if (Alive(mTex)) mTex->MarkAsChanged();
}

// ---- XinNum

void XinNum::set_xin(int32_t v) {
    // mXin starts at -1, so a first value of 0 still gets through and switches the stars off.
    if (v == mXin) return;
    mXin = v;
    // Switches on the first v sprites and off the others: 3 out of five leaves indexes 0 to 2 on.
    // Entries after the fifth are left alone, and dead ones are skipped.
    for (int32_t k = 0; k < MAX_XIN_COUNT && k < static_cast<int32_t>(xins.size()); ++k)
        if (Alive(xins[static_cast<size_t>(k)])) xins[static_cast<size_t>(k)]->gameObject()->SetActive(k < v);
}

void XinNum::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("xins", xins);
}

}  // namespace gs
