/*
 * Measures frame steps on the engine's real-time clock, so a step does not shrink with the time
 * scale; without a current engine the clock reads 0.
 */
#include "platform/widgets/IgnoreTimeScale.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace gs::widgets {

namespace {
float RealNow() {
    engine::Engine* e = engine::Engine::Current();
    return e ? static_cast<float>(e->realtimeSinceStartup()) : 0.0f;
}
}  // namespace

void IgnoreTimeScale::OnEnable() {
    mTimeStart = RealNow();
    mTimeDelta = 0;
}

float IgnoreTimeScale::UpdateRealTimeDelta() {
    mRt = RealNow();
    if (!mTimeStarted) {
        mTimeStarted = true;
        mTimeStart = mRt;
        mTimeDelta = 0;
        return 0;
    }
    float elapsed = mRt - mTimeStart;
    // A gap of 0.0166 s gives a step of 0.017 and carries -0.0004 into the next call.
    mActual += elapsed > 0 ? elapsed : 0;
    // nearbyint rounds halves to even in the default rounding mode.
    mTimeDelta = static_cast<float>(std::nearbyint(static_cast<double>(mActual * 1000.0f))) * 0.001f;
    mActual -= mTimeDelta;
    if (mTimeDelta > 1.0f) mTimeDelta = 1.0f;
    mTimeStart = mRt;
    return mTimeDelta;
}

}  // namespace gs::widgets
