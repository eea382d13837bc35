/*
 * Poses a skeleton at a given time by applying keyed timelines to its bones, slots and draw order.
 * Mix wraps the time and runs the timelines in stored order, so a later one works on what an
 * earlier one left. Interpolating timelines find their key with Locate, which eases the progress
 * through Percent, and then move the current value towards the target by alpha. Attachments and
 * draw order switch at their keys without blending. Key times must be in ascending order, and
 * nothing changes before the first key.
 */
#include "platform/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/Skeleton.h"

namespace gs::skeleton {

CurveTimeline::CurveTimeline(std::size_t frameCount) : curves_(frameCount) {}

void CurveTimeline::SetLinear(std::size_t frame) { curves_.at(frame).kind = 0; }
void CurveTimeline::SetStepped(std::size_t frame) { curves_.at(frame).kind = 1; }

// Samples a cubic Bezier curve from (0,0) to (1,1) with the two given control points. The end
// points are implied and not stored. With controls (0.5,0) and (1,1), t = 0.5 gives the sample
// (0.6875, 0.5).
void CurveTimeline::SetCurve(std::size_t frame, float cx1, float cy1, float cx2, float cy2) {
    Curve& c = curves_.at(frame);
    c.kind = 2;
    for (int i = 1; i < Segments; ++i) {
        float t = static_cast<float>(i) / Segments, u = 1 - t;
        float b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        c.xs[i - 1] = b1 * cx1 + b2 * cx2 + b3;
        c.ys[i - 1] = b1 * cy1 + b2 * cy2 + b3;
    }
}

// Finds the first sample at or beyond p and interpolates from the one before it, starting at
// (0,0). Between (0.4,0.2) and (0.6,0.6), p = 0.5 gives 0.4.
float CurveTimeline::Percent(std::size_t frame, float p) const {
    p = std::clamp(p, 0.0f, 1.0f);
    const Curve& c = curves_[frame];
    if (c.kind == 0) return p;
    if (c.kind == 1) return 0;
    float px = 0, py = 0;
    for (int i = 0; i < Segments - 1; ++i) {
        if (c.xs[i] >= p) {
            float span = c.xs[i] - px;
            // Samples with equal x would divide by zero, so the sample's own y is taken.
            return span <= 0 ? c.ys[i] : py + (c.ys[i] - py) * (p - px) / span;
        }
        px = c.xs[i];
        py = c.ys[i];
    }
    // Past the last stored sample, the curve runs straight to the implied end point (1,1).
    float span = 1 - px;
    return span <= 0 ? 1 : py + (1 - py) * (p - px) / span;
}

int32_t KeyAt(const std::vector<float>& times, float time) {
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int32_t>(it - times.begin()) - 1;
}

// Key index and eased progress to the next key; false before the first key.
static bool Locate(const CurveTimeline& tl, const std::vector<float>& times, float time, std::size_t& k, float& pct) {
    int32_t i = KeyAt(times, time);
    if (i < 0) return false;
    k = static_cast<std::size_t>(i);
    // The last key holds its value. k + 1 is not a valid index here, so callers test it before
    // reading the next key.
    if (k + 1 >= times.size()) {
        pct = 0;
        return true;
    }
    float span = times[k + 1] - times[k];
    pct = tl.Percent(k, span > 0 ? (time - times[k]) / span : 1);
    return true;
}

// Null when the skeleton is not of the data the timeline was read for.
static Bone* BoneAt(Skeleton& s, int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < s.bones().size() ? s.bones()[static_cast<std::size_t>(i)].Get() : nullptr;
}
static Slot* SlotAt(Skeleton& s, int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < s.slots().size() ? s.slots()[static_cast<std::size_t>(i)].Get() : nullptr;
}

// Brings an angle into -180 to 180 so that turns take the short way: 350 becomes -10 and -190
// becomes 170.
static float WrapAngle(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    else if (a < -180) a += 360;
    return a;
}

void RotateTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    std::size_t k;
    float pct;
    if (!Locate(*this, times, time, k, pct)) return;
    float angle = angles[k];
    // Keys at 170 and -170 differ by -340, which wraps to 20, so halfway the angle is 180 and not
    // 0.
    if (k + 1 < times.size()) angle += WrapAngle(angles[k + 1] - angles[k]) * pct;
    Bone* bonep = BoneAt(skeleton, boneIndex);
    if (!bonep) return;
    Bone& bone = *bonep;
    float target = bone.data->rotation + angle;
    // The remaining turn is wrapped too: from 350 to a target of 10 with alpha 0.5, the bone goes
    // to 360. The stored rotation may therefore leave the range 0 to 360.
    bone.rotation += WrapAngle(target - bone.rotation) * alpha;
}

bool TranslateTimeline::Sample(float time, float& x, float& y) const {
    std::size_t k;
    float pct;
    if (!Locate(*this, times, time, k, pct)) return false;
    x = xs[k];
    y = ys[k];
    if (k + 1 < times.size()) {
        x += (xs[k + 1] - x) * pct;
        y += (ys[k + 1] - y) * pct;
    }
    return true;
}

void TranslateTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    float x, y;
    Bone* bone = BoneAt(skeleton, boneIndex);
    if (!bone || !Sample(time, x, y)) return;
    // Keys are offsets from the setup position. With setup 10, key 5, current 11 and alpha 0.5,
    // the target is 15 and the result 13.
    bone->x += (bone->data->x + x - bone->x) * alpha;
    bone->y += (bone->data->y + y - bone->y) * alpha;
}

void ScaleTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    float x, y;
    Bone* bone = BoneAt(skeleton, boneIndex);
    if (!bone || !Sample(time, x, y)) return;
    // Keys are factors of the setup scale: setup 2 and key 1.5 give a target of 3.
    bone->scaleX += (bone->data->scaleX * x - bone->scaleX) * alpha;
    bone->scaleY += (bone->data->scaleY * y - bone->scaleY) * alpha;
}

void ColorTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    std::size_t k;
    float pct;
    if (!Locate(*this, times, time, k, pct)) return;
    float c[4];
    for (int j = 0; j < 4; ++j) {
        // Colours are stored flat, four floats a key, so key 2 starts at index 8. They are
        // absolute values, not relative to a setup colour.
        c[j] = colors[k * 4 + static_cast<std::size_t>(j)];
        if (k + 1 < times.size()) c[j] += (colors[(k + 1) * 4 + static_cast<std::size_t>(j)] - c[j]) * pct;
    }
    Slot* slotp = SlotAt(skeleton, slotIndex);
    if (!slotp) return;
    Slot& slot = *slotp;
    slot.r += (c[0] - slot.r) * alpha;
    slot.g += (c[1] - slot.g) * alpha;
    slot.b += (c[2] - slot.b) * alpha;
    slot.a += (c[3] - slot.a) * alpha;
}

void AttachmentTimeline::Apply(Skeleton& skeleton, float time, float) const {
    int32_t k = KeyAt(times, time);
    if (k < 0) return;
    const String& n = names[static_cast<std::size_t>(k)];
    Slot* slotp = SlotAt(skeleton, slotIndex);
    if (!slotp) return;
    Slot& slot = *slotp;
    // An empty name is a key that clears the slot.
    slot.SetAttachment(n.IsEmpty() ? nullptr : gs::Ref<Attachment>(skeleton.GetAttachment(slotIndex, n)));
}

void DrawOrderTimeline::Apply(Skeleton& skeleton, float time, float) const {
    int32_t k = KeyAt(times, time);
    if (k < 0) return;
    const auto& order = orders[static_cast<std::size_t>(k)];
    auto& draw = skeleton.drawOrder();
    const auto& slots = skeleton.slots();
    // An empty order means the setup order. An order of another length does not fit this skeleton
    // and is treated the same way.
    if (order.empty() || order.size() != slots.size()) {
        draw = slots;
        return;
    }
    draw.resize(order.size());
    // Each entry is the slot index for that draw position: {2, 0, 1} puts slot 2 first. Entries
    // must be valid slot indices.
    for (std::size_t i = 0; i < order.size(); ++i) draw[i] = slots[static_cast<std::size_t>(order[i])];
}

Animation::Animation(String n, std::vector<std::unique_ptr<Timeline>> timelines, float d)
    : name(std::move(n)), duration(d), timelines_(std::move(timelines)) {
    // Walks the member, since the parameter has been moved from. events_ is a non-owning pointer
    // into timelines_, and the last event timeline wins.
    for (const auto& t : timelines_)
        if (auto* e = dynamic_cast<const EventTimeline*>(t.get())) events_ = e;
}

void Animation::Mix(Skeleton& skeleton, float time, bool loop, float alpha) const {
    // With duration 2, time 5 plays as 1 and time 4 as 0. A zero duration is skipped because fmod
    // by zero gives NaN. Without looping, times past the end hold the last keys.
    if (loop && duration > 0) time = std::fmod(time, duration);
    for (const auto& t : timelines_) t->Apply(skeleton, time, alpha);
}

}  // namespace gs::skeleton
