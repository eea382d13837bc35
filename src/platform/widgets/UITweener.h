#pragma once
// The tweener base. A tween moves a factor from 0 to 1 (forward) or back over `duration`
// seconds after `delay`, eases it by `method` and hands it to Sample. Game time by
// default (frozen at time scale 0); real time with ignoreTimeScale. A duration of 0 or
// less finishes at the first update. When a once-tween reaches its end it raises
// onFinished, then notifies eventReceiver's callWhenFinished, and then disables itself
// only if it still stands at its end (a callback that replays it keeps it running).
#include <type_traits>

#include "platform/engine/GameObject.h"
#include "platform/reflect/Value.h"
#include "platform/widgets/AnimationOrTween.h"
#include "platform/widgets/IgnoreTimeScale.h"

namespace gs::widgets {

class UITweener : public IgnoreTimeScale {
public:
    enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    GS_HOST_OBJECT(UITweener)
    const char* KindName() const noexcept override { return "UITweener"; }

    Method method = Method::Linear;
    Style style = Style::Once;
    bool ignoreTimeScale = false;
    float delay = 0;
    float duration = 1;
    bool steeperCurves = false;
    int32_t tweenGroup = 0;
    // UITweener.OnFinished (argument: this tween).
    gs::Value onFinished;
    gs::Ref<engine::GameObject> eventReceiver;
    String callWhenFinished;

    float tweenFactor() const noexcept { return mFactor; }
    void set_tweenFactor(float f);
    // Factor change per second (negative while playing backward).
    float amountPerDelta() const;
    AnimationOrTween::Direction direction() const noexcept {
        return mAmountPerDelta < 0 ? AnimationOrTween::Direction::Reverse : AnimationOrTween::Direction::Forward;
    }

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle();
    // Back to the start of the current direction (factor 0 forward, 1 backward), delay again.
    void Reset();
    // Applies the eased raw factor (0..1) to the target.
    void SampleRaw(float rawFactor, bool isFinished);

    // The tween's effect at an eased factor. Derived tweens override it.
    virtual void Sample(float factor, bool isFinished) { (void)factor; (void)isFinished; }

    // The toolkit's tween start: finds or adds T on the object, resets it to play once
    // forward from factor 0 over `duration`, clears its finish receivers and enables it.
    template <class T>
    static T* Begin(engine::GameObject* go, float duration) {
        static_assert(std::is_base_of_v<UITweener, T>);
        if (!engine::Alive(go)) return nullptr;
        T* t = go->GetComponent<T>();
        if (!t) t = go->AddComponent<T>();
        if (!t) return nullptr;
        t->Restart(duration);
        return t;
    }

    void Update() override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;

protected:
    void OnEngineDestroy() override;
    // What Begin does after finding the component.
    void Restart(float duration);
    void Finish();

private:
    float mFactor = 0;
    float mAmountPerDelta = 1;   // the direction: +1 forward, -1 backward
    float mStartTime = 0;
    bool mStarted = false;
};

}  // namespace gs::widgets
