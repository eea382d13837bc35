#pragma once
// The real-time base: components that must keep moving while the game is paused (time
// scale 0) take their frame step from here instead of the engine's scaled delta.
#include "platform/engine/Component.h"
#include "platform/widgets/WidgetComponent.h"

namespace gs::widgets {

class IgnoreTimeScale : public WidgetComponent {
public:
    GS_HOST_OBJECT(IgnoreTimeScale)
    const char* KindName() const noexcept override { return "IgnoreTimeScale"; }

    // Real seconds since the previous call: 0 on the first call; then the elapsed real
    // time rounded to whole milliseconds (halves to even) with the remainder carried into
    // the next call, at most 1 s per call.
    float UpdateRealTimeDelta();
    float realTime() const noexcept { return mRt; }
    float realTimeDelta() const noexcept { return mTimeDelta; }

    // Restarts the clock. Derived classes that override OnEnable call this first.
    void OnEnable() override;

    float mRt = 0;           // real-time clock at the last step
    float mTimeStart = 0;    // real-time clock the next step measures from
    float mTimeDelta = 0;    // the last step
    float mActual = 0;       // measured time not yet handed out (below half a millisecond)
    bool mTimeStarted = false;
};

}  // namespace gs::widgets
