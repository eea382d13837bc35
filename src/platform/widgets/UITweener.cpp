/*
 * Moves a factor between 0 and 1 on each update, eases it and hands the result to Sample. Update
 * handles delay, speed and wrapping, SampleRaw applies the easing curve, and Finish runs the
 * callbacks at the end of a once-tween. They share the raw factor and the sign of mAmountPerDelta,
 * which is the direction. Clearing mStarted makes the next Update work out the start time again,
 * so the delay counts anew.
 */
#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/UITweener.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

using detail::Clamp01;

namespace {

constexpr float kPi = 3.14159265358979f;


// Four parabolas joined where each reaches about 1. For example 0.363636 gives 7.5625 * 0.1322 =
// 1; after that the curve dips to 0.75, 0.9375 and 0.984375 before it ends at 1.
float BounceLogic(float val) {
    if (val < 0.363636f) return 7.5625f * val * val;
    if (val < 0.727272f) {
        val -= 0.545454f;
        return 7.5625f * val * val + 0.75f;
    }
    if (val < 0.90909f) {
        val -= 0.818181f;
        return 7.5625f * val * val + 0.9375f;
    }
    val -= 0.9545454f;
    return 7.5625f * val * val + 0.984375f;
}

}  // namespace

void UITweener::set_tweenFactor(float f) {
    mFactor = Clamp01(f);
    SampleRaw(mFactor, false);
}

float UITweener::amountPerDelta() const {
    // A duration of 0 or less, or NaN, gets a very fast rate instead of a division by zero. A
    // duration of 0.5 played backward gives -2 per second.
    float a = duration > 0 ? 1.0f / duration : 1000.0f;
    return mAmountPerDelta < 0 ? -a : a;
}

// Neither the factor nor mStarted is touched, so play goes on from the current position and a
// delay already served is not waited for again.
void UITweener::Play(bool forward) {
    mAmountPerDelta = forward ? 1.0f : -1.0f;
    set_enabled(true);
}

void UITweener::Toggle() {
    // At factor 0 the only useful direction is forward; anywhere else the tween turns round where
    // it stands, so at 0.4 going forward it heads back from 0.4.
    mAmountPerDelta = mFactor > 0 ? -mAmountPerDelta : 1.0f;
    if (mAmountPerDelta == 0) mAmountPerDelta = 1;
    set_enabled(true);
}

void UITweener::Reset() {
    mStarted = false;
    mFactor = mAmountPerDelta < 0 ? 1.0f : 0.0f;
    SampleRaw(mFactor, false);
}

// The target is not sampled here, so it keeps its present state until an Update gets past the
// delay. The easing method, delay and time-scale choice survive from earlier use.
void UITweener::Restart(float newDuration) {
    duration = std::isfinite(newDuration) ? newDuration : 0;
    mFactor = 0;
    mAmountPerDelta = 1;
    style = Style::Once;
    mStarted = false;
    eventReceiver = nullptr;
    callWhenFinished = String();
    onFinished = gs::Value();
    set_enabled(true);
}

void UITweener::SampleRaw(float raw, bool isFinished) {
    float val = Clamp01(raw);
    switch (method) {
        case Method::EaseIn:
            // The quarter sine starts slowly: 0.5 gives 1 - sin(pi / 4) = 0.293, and the steeper
            // form squares that to 0.086.
            val = 1.0f - std::sin(0.5f * kPi * (1.0f - val));
            if (steeperCurves) val *= val;
            break;
        case Method::EaseOut:
            val = std::sin(0.5f * kPi * val);
            if (steeperCurves) {
                val = 1.0f - val;
                val = 1.0f - val * val;
            }
            break;
        case Method::EaseInOut:
            val = val - std::sin(2.0f * kPi * val) / (2.0f * kPi);
            // The steeper form maps the value to -1..1, eases the distance from the middle and
            // puts the sign back, so both halves stay symmetric. An input of 0.25 is 0.091 before
            // this step and about 0.017 after it.
            if (steeperCurves) {
                val = val * 2.0f - 1.0f;
                float s = val < 0 ? -1.0f : 1.0f;
                val = 1.0f - std::fabs(val);
                val = 1.0f - val * val;
                val = s * val * 0.5f + 0.5f;
            }
            break;
        case Method::BounceIn: val = BounceLogic(val); break;
        case Method::BounceOut: val = 1.0f - BounceLogic(1.0f - val); break;
        case Method::Linear: break;
    }
    Sample(val, isFinished);
}

void UITweener::Update() {
    float delta = ignoreTimeScale ? UpdateRealTimeDelta() : engine::Time::deltaTime();
    float now = ignoreTimeScale ? realTime() : engine::Time::time();
    if (!mStarted) {
        mStarted = true;
        // The delay runs from the first Update after a start, not from the call that enabled the
        // tween.
        mStartTime = now + (std::isfinite(delay) ? delay : 0);
    }
    if (now < mStartTime) return;

    // Written as a negated comparison so that a NaN duration also ends the tween. The values lie
    // outside 0..1 on purpose: the finish test below needs that and then clamps them to 0 or 1.
    if (style == Style::Once && !(duration > 0)) {
        mFactor = mAmountPerDelta < 0 ? -1.0f : 2.0f;   // a zero-length tween ends now
    } else {
        mFactor += amountPerDelta() * delta;
    }
    if (style == Style::Loop) {
        // Keeps the overshoot so the loop does not lose time: 1.25 becomes 0.25, and -0.25 becomes
        // 0.75.
        if (mFactor > 1 || mFactor < 0) mFactor -= std::floor(mFactor);
    } else if (style == Style::PingPong) {
        if (mFactor > 1) {
            // Reflects the overshoot and turns round: 1.25 becomes 0.75 moving backward. The
            // branch below does the same at the low end, where -0.25 becomes 0.25 moving forward.
            mFactor = 1.0f - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -1;
        } else if (mFactor < 0) {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = 1;
        }
    }
    // The comparisons are strict, so a factor that lands exactly on 1 or 0 finishes on the
    // following update that moves it past the end.
    if (style == Style::Once && (mFactor > 1 || mFactor < 0)) {
        mFactor = Clamp01(mFactor);
        SampleRaw(mFactor, true);
        Finish();
    } else {
        SampleRaw(mFactor, false);
    }
}

void UITweener::Finish() {
    // Either callback may destroy this tween. The reference keeps the memory valid, and the Alive
    // checks stop work on a destroyed component.
    gs::Ref<UITweener> keep(this);
    if (!onFinished.IsNull()) WidgetTools::InvokeDelegate(onFinished, {gs::Value(this)}, "UITweener.onFinished");
    if (!engine::Alive(this)) return;
    // Read after onFinished has run, so a receiver it replaced or cleared is respected, and copied
    // so that the notified code may change the fields.
    gs::Ref<engine::GameObject> receiver = eventReceiver;
    String fn = callWhenFinished;
    if (engine::Alive(receiver) && !fn.IsEmpty()) WidgetTools::NotifyFinished(receiver.Get(), fn, this);
    if (!engine::Alive(this)) return;
    // A callback that replayed the tween moved it off its end: it keeps running.
    bool atEnd = style == Style::Once && ((mAmountPerDelta > 0 && mFactor == 1.0f) || (mAmountPerDelta < 0 && mFactor == 0.0f));
    // Exact comparison works because Update clamped the factor to 0 or 1. If a callback called
    // Play(false) at factor 1, the direction no longer matches the end and the tween stays
    // enabled.
    if (atEnd) set_enabled(false);
}

void UITweener::Serialize(engine::FieldIO& io) {
    IgnoreTimeScale::Serialize(io);
    io.field("method", method);
    io.field("style", style);
    io.field("ignoreTimeScale", ignoreTimeScale);
    io.field("delay", delay);
    io.field("duration", duration);
    io.field("steeperCurves", steeperCurves);
    io.field("tweenGroup", tweenGroup);
    io.field("eventReceiver", eventReceiver);
    io.field("callWhenFinished", callWhenFinished);
    // Loaded enum numbers may match no enumerator, and a non-finite time would spoil the
    // arithmetic in Update, so each gets a usable default.
    if (io.reading()) {
        int m = static_cast<int>(method), s = static_cast<int>(style);
        if (m < 0 || m > 5) method = Method::Linear;
        if (s < 0 || s > 2) style = Style::Once;
        if (!std::isfinite(delay)) delay = 0;
        if (!std::isfinite(duration)) duration = 1;
    }
}

void UITweener::Traverse(gs::RefVisitor& v) const {
    IgnoreTimeScale::Traverse(v);
    v.Visit(onFinished);
}

void UITweener::ClearRefs() {
    onFinished = gs::Value();
    eventReceiver = nullptr;
    IgnoreTimeScale::ClearRefs();
}

void UITweener::OnEngineDestroy() {
    onFinished = gs::Value();
    eventReceiver = nullptr;
    IgnoreTimeScale::OnEngineDestroy();
}

}  // namespace gs::widgets
