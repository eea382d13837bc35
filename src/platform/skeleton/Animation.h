#pragma once
// Animations: timelines of keys that pose bones and slots over time, fire events and change
// the draw order. Plain data once read.
#include <memory>
#include <vector>

#include "platform/skeleton/SkeletonData.h"

namespace gs::skeleton {

class Skeleton;

class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses the skeleton at `time` (seconds into the animation), mixed in by alpha (1 sets
    // the pose, less blends from the current one). Before the first key nothing changes.
    virtual void Apply(Skeleton& skeleton, float time, float alpha) const = 0;
    virtual float Duration() const = 0;   // time of the last key
};

// Keys with an easing between each key and the next: linear, stepped (hold the key's value),
// or a cubic Bezier from (0, 0) to (1, 1) through two control points.
class CurveTimeline : public Timeline {
public:
    explicit CurveTimeline(std::size_t frameCount);
    std::size_t FrameCount() const noexcept { return curves_.size(); }
    void SetLinear(std::size_t frame);
    void SetStepped(std::size_t frame);
    void SetCurve(std::size_t frame, float cx1, float cy1, float cx2, float cy2);
    // Eased progress between key `frame` and the next for linear progress p (0..1).
    float Percent(std::size_t frame, float p) const;

private:
    static constexpr int Segments = 10;
    struct Curve {
        uint8_t kind = 0;   // 0 linear, 1 stepped, 2 Bezier
        float xs[Segments - 1] = {}, ys[Segments - 1] = {};
    };
    std::vector<Curve> curves_;
};

// Index of the last key at or before `time` in ascending key times (-1 before the first).
int32_t KeyAt(const std::vector<float>& times, float time);

class RotateTimeline final : public CurveTimeline {
public:
    explicit RotateTimeline(std::size_t n) : CurveTimeline(n), times(n), angles(n) {}
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return times.empty() ? 0 : times.back(); }
    int32_t boneIndex = 0;
    std::vector<float> times, angles;   // degrees added to the set-up rotation
};

// Translate adds to the set-up position; scale multiplies the set-up scale.
class TranslateTimeline : public CurveTimeline {
public:
    explicit TranslateTimeline(std::size_t n) : CurveTimeline(n), times(n), xs(n), ys(n) {}
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return times.empty() ? 0 : times.back(); }
    int32_t boneIndex = 0;
    std::vector<float> times, xs, ys;

protected:
    // The keyed x, y at `time`; false before the first key.
    bool Sample(float time, float& x, float& y) const;
};

class ScaleTimeline final : public TranslateTimeline {
public:
    using TranslateTimeline::TranslateTimeline;
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
};

class ColorTimeline final : public CurveTimeline {
public:
    explicit ColorTimeline(std::size_t n) : CurveTimeline(n), times(n), colors(n * 4) {}
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return times.empty() ? 0 : times.back(); }
    int32_t slotIndex = 0;
    std::vector<float> times, colors;   // r, g, b, a per key
};

class AttachmentTimeline final : public Timeline {
public:
    explicit AttachmentTimeline(std::size_t n) : times(n), names(n) {}
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return times.empty() ? 0 : times.back(); }
    int32_t slotIndex = 0;
    std::vector<float> times;
    std::vector<String> names;   // empty: show nothing
};

// Keys in time order; the animation state fires them as time passes (Apply does nothing).
class EventTimeline final : public Timeline {
public:
    void Apply(Skeleton&, float, float) const override {}
    float Duration() const override { return events.empty() ? 0 : events.back()->time; }
    std::vector<gs::Ref<Event>> events;
};

class DrawOrderTimeline final : public Timeline {
public:
    explicit DrawOrderTimeline(std::size_t n) : times(n), orders(n) {}
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return times.empty() ? 0 : times.back(); }
    std::vector<float> times;
    // Per key: slot indexes in drawing order; empty for the set-up order.
    std::vector<std::vector<int32_t>> orders;
};

class Animation final : public gs::Object {
public:
    GS_HOST_OBJECT(Animation)
    Animation(String name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    String ToString() const override { return name; }

    const String name;
    const float duration;
    const std::vector<std::unique_ptr<Timeline>>& timelines() const noexcept { return timelines_; }
    const EventTimeline* events() const noexcept { return events_; }   // null when it has none

    // Poses the skeleton at `time`; a looping animation wraps at its duration, another holds
    // its last pose after it.
    void Apply(Skeleton& skeleton, float time, bool loop) const { Mix(skeleton, time, loop, 1); }
    void Mix(Skeleton& skeleton, float time, bool loop, float alpha) const;

private:
    std::vector<std::unique_ptr<Timeline>> timelines_;
    const EventTimeline* events_ = nullptr;
};

}  // namespace gs::skeleton
