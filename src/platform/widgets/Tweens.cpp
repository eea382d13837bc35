/*
 * Drives one property of a game object or its component from a start value to an end value. A
 * static Begin gets the tween from UITweener::Begin, fills in both ends and leaves the stepping to
 * later Sample calls, which blend the ends by a factor and write the result to the object. The
 * start is normally the value the object has at that moment; the transform tween instead takes a
 * source transform or captures its start on the first sample. The ends must be set before the
 * first Sample, because a duration that is not positive samples the end inside Begin.
 */
#include "platform/widgets/Tweens.h"

#include "platform/engine/Serialize.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIWidget.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

namespace {

// Linear blend: f = 0 gives a and f = 1 gives b. Nothing clamps f, so a factor outside 0 to 1 runs
// past the ends. From 10 to 20 at 0.25 the sum is 7.5 + 5 = 12.5.
engine::Vector3 Mix(engine::Vector3 a, engine::Vector3 b, float f) { return a * (1.0f - f) + b * f; }
float Mix(float a, float b, float f) { return a * (1.0f - f) + b * f; }
// Blends the four channels separately through the float version above, alpha included.
engine::Color Mix(engine::Color a, engine::Color b, float f) {
    return {Mix(a.r, b.r, f), Mix(a.g, b.g, f), Mix(a.b, b.b, f), Mix(a.a, b.a, f)};
}

// Finishes a tween that has no time to run. The test is written as !(duration > 0) so that NaN
// ends at once too, along with zero and negative durations.
template <class T>
void EndAtOnce(T* t, float duration) {
    if (t && !(duration > 0)) {
        // Factor 1 writes the end value, so the caller must have stored from and to already.
        t->Sample(1.0f, true);
        // Disabling comes after the sample and marks the tween as no longer running;
        // UIButtonTween, for one, reads enabled that way.
        t->set_enabled(false);
    }
}

}  // namespace

// ---- position
engine::Vector3 TweenPosition::position() const { return transform() ? transform()->localPosition() : engine::Vector3{}; }
// Writes the local position and then reports the change for the object. Without a transform
// neither happens.
void TweenPosition::set_position(engine::Vector3 p) {
    if (engine::Transform* t = transform()) {
        t->set_localPosition(p);
        WidgetTools::MarkChanged(gameObject());
    }
}
void TweenPosition::Sample(float f, bool) { set_position(Mix(from, to, f)); }
TweenPosition* TweenPosition::Begin(engine::GameObject* go, float duration, engine::Vector3 pos) {
    TweenPosition* t = UITweener::Begin<TweenPosition>(go, duration);
    if (!t) return nullptr;
    // Reading the live value means that a tween begun halfway through another move continues from
    // where the object is, without a jump.
    t->from = t->position();
    t->to = pos;
    // Has to stay after both ends are set, since it may call Sample immediately.
    EndAtOnce(t, duration);
    return t;
}
void TweenPosition::Serialize(engine::FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

// ---- scale
engine::Vector3 TweenScale::scale() const { return transform() ? transform()->localScale() : engine::Vector3::one(); }
void TweenScale::set_scale(engine::Vector3 s) {
    if (engine::Transform* t = transform()) {
        t->set_localScale(s);
        WidgetTools::MarkChanged(gameObject());
    }
}
// Sets the scale first, then flags the nearest table found from this object upwards. Only
// repositionNow is raised here; the layout itself is not run by this call.
void TweenScale::Sample(float f, bool) {
    set_scale(Mix(from, to, f));
    if (updateTable)
        if (engine::GameObject* go = gameObject())
            if (UITable* table = go->GetComponentInParent<UITable>()) table->repositionNow = true;
}
TweenScale* TweenScale::Begin(engine::GameObject* go, float duration, engine::Vector3 scale) {
    TweenScale* t = UITweener::Begin<TweenScale>(go, duration);
    if (!t) return nullptr;
    // An object without a transform reports a scale of one, so from is still a usable value.
    t->from = t->scale();
    t->to = scale;
    EndAtOnce(t, duration);
    return t;
}
void TweenScale::Serialize(engine::FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
    io.field("updateTable", updateTable);
}

// ---- rotation
engine::Quaternion TweenRotation::rotation() const {
    return transform() ? transform()->localRotation() : engine::Quaternion{};
}
void TweenRotation::set_rotation(engine::Quaternion q) {
    if (engine::Transform* t = transform()) t->set_localRotation(q);
}
// Mixes the three Euler angles as plain numbers and only then builds the quaternion. The path is
// therefore not the shortest arc: an axis going from 350 to 10 degrees is at 180 when f is 0.5.
void TweenRotation::Sample(float f, bool) { set_rotation(engine::Quaternion::Euler(Mix(from, to, f))); }
TweenRotation* TweenRotation::Begin(engine::GameObject* go, float duration, engine::Quaternion rot) {
    TweenRotation* t = UITweener::Begin<TweenRotation>(go, duration);
    if (!t) return nullptr;
    // The ends are kept as Euler angles, so both quaternions are converted here before Sample can
    // mix them.
    t->from = t->rotation().eulerAngles();
    t->to = rot.eulerAngles();
    EndAtOnce(t, duration);
    return t;
}
void TweenRotation::Serialize(engine::FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

// ---- transform
void TweenTransform::Sample(float f, bool) {
    engine::Transform* t = transform();
    // The target is checked on every sample because it may be destroyed while the tween runs; the
    // object then stays where it was last put.
    if (!t || !engine::Alive(to)) return;
    // With a live source, both ends are read again on each sample, so the tween follows transforms
    // that move meanwhile. Position and rotation are read and set without the local prefix, but
    // scale is the local one.
    if (engine::Alive(from)) {
        t->set_position(Mix(from->position(), to->position(), f));
        t->set_localScale(Mix(from->localScale(), to->localScale(), f));
        engine::Vector3 a = from->eulerAngles(), b = to->eulerAngles();
        t->set_rotation(engine::Quaternion::Euler(Mix(a, b, f)));
    } else {
        // The start pose is captured once, on the first sample. Reading it each time would
        // compound the motion: from 0 to 10, two samples at 0.5 would give 5 and then 7.5 instead
        // of 5 both times.
        if (!mHasStart) {
            mHasStart = true;
            mPos = t->position();
            mRot = t->rotation();
            mScale = t->localScale();
        }
        t->set_position(Mix(mPos, to->position(), f));
        t->set_localScale(Mix(mScale, to->localScale(), f));
        t->set_rotation(engine::Quaternion::Euler(Mix(mRot.eulerAngles(), to->eulerAngles(), f)));
    }
    WidgetTools::MarkChanged(gameObject());
}
// The null source makes Sample take the branch that starts from the object's own pose.
TweenTransform* TweenTransform::Begin(engine::GameObject* go, float duration, engine::Transform* to) {
    return Begin(go, duration, nullptr, to);
}
TweenTransform* TweenTransform::Begin(engine::GameObject* go, float duration, engine::Transform* from,
                                      engine::Transform* to) {
    TweenTransform* t = UITweener::Begin<TweenTransform>(go, duration);
    if (!t) return nullptr;
    t->from = gs::Ref<engine::Transform>(from);
    t->to = gs::Ref<engine::Transform>(to);
    // Makes the next sample capture a fresh pose, so one kept from an earlier run of the same
    // tween is not reused. It must precede EndAtOnce, which may sample.
    t->mHasStart = false;
    EndAtOnce(t, duration);
    return t;
}
// Only the two references are stored. The captured pose and its flag belong to a single run.
void TweenTransform::Serialize(engine::FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}
// Reports both references on top of those of the base. A new reference field has to be added here
// and in ClearRefs.
void TweenTransform::Traverse(gs::RefVisitor& v) const {
    UITweener::Traverse(v);
    v.Visit(from.Get());
    v.Visit(to.Get());
}
void TweenTransform::ClearRefs() {
    from = nullptr;
    to = nullptr;
    UITweener::ClearRefs();
}

// ---- alpha
float TweenAlpha::alpha() const {
    engine::GameObject* go = gameObject();
    if (!go) return 0;
    // A widget wins over a panel on the same object. The setter uses the same order, so Begin
    // reads the value that Sample will write.
    if (UIWidget* w = go->GetComponent<UIWidget>()) return w->alpha();
    if (UIPanel* p = go->GetComponent<UIPanel>()) return p->alpha();
    // With neither component the alpha reads as 0, and the setter does nothing.
    return 0;
}
void TweenAlpha::set_alpha(float a) {
    engine::GameObject* go = gameObject();
    if (!go) return;
    if (UIWidget* w = go->GetComponent<UIWidget>())
        w->set_alpha(a);
    else if (UIPanel* p = go->GetComponent<UIPanel>())
        p->set_alpha(a);
}
void TweenAlpha::Sample(float f, bool) { set_alpha(Mix(from, to, f)); }
TweenAlpha* TweenAlpha::Begin(engine::GameObject* go, float duration, float alpha) {
    TweenAlpha* t = UITweener::Begin<TweenAlpha>(go, duration);
    if (!t) return nullptr;
    t->from = t->alpha();
    t->to = alpha;
    EndAtOnce(t, duration);
    return t;
}
void TweenAlpha::Serialize(engine::FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

// ---- colour
engine::Color TweenColor::color() const {
    engine::GameObject* go = gameObject();
    if (!go) return engine::Color::black();
    if (UIWidget* w = go->GetComponent<UIWidget>()) return w->color();
    // Reading goes through the shared material, while the setter writes through material(). Black
    // is the answer when no colour source is found.
    if (auto* r = go->GetComponent<engine::Renderer>())
        if (engine::Material* m = r->sharedMaterial()) return m->color();
    return engine::Color::black();
}
// Keeps the getter's order: the widget first, and the renderer's material only when there is no
// widget.
void TweenColor::set_color(engine::Color c) {
    engine::GameObject* go = gameObject();
    if (!go) return;
    if (UIWidget* w = go->GetComponent<UIWidget>()) {
        w->set_color(c);
    } else if (auto* r = go->GetComponent<engine::Renderer>()) {
        if (engine::Material* m = r->material()) m->set_color(c);
    }
}
void TweenColor::Sample(float f, bool) { set_color(Mix(from, to, f)); }
TweenColor* TweenColor::Begin(engine::GameObject* go, float duration, engine::Color color) {
    TweenColor* t = UITweener::Begin<TweenColor>(go, duration);
    if (!t) return nullptr;
    t->from = t->color();
    t->to = color;
    EndAtOnce(t, duration);
    return t;
}
void TweenColor::Serialize(engine::FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

// ---- volume
float TweenVolume::volume() const {
    engine::GameObject* go = gameObject();
    auto* a = go ? go->GetComponent<engine::AudioSource>() : nullptr;
    // Without an audio source the volume reads as 0 and the setter has no effect, so a tween on
    // such an object runs harmlessly to its end.
    return a ? a->volume() : 0;
}
void TweenVolume::set_volume(float v) {
    engine::GameObject* go = gameObject();
    if (auto* a = go ? go->GetComponent<engine::AudioSource>() : nullptr) a->set_volume(v);
}
void TweenVolume::Sample(float f, bool) { set_volume(Mix(from, to, f)); }
TweenVolume* TweenVolume::Begin(engine::GameObject* go, float duration, float targetVolume) {
    TweenVolume* t = UITweener::Begin<TweenVolume>(go, duration);
    if (!t) return nullptr;
    t->from = t->volume();
    t->to = targetVolume;
    EndAtOnce(t, duration);
    return t;
}
void TweenVolume::Serialize(engine::FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

// ---- field of view
float TweenFOV::fov() const {
    engine::GameObject* go = gameObject();
    auto* c = go ? go->GetComponent<engine::Camera>() : nullptr;
    return c ? c->fieldOfView : 0;
}
// The camera is looked up on every call instead of being kept, so one added or removed during the
// tween is handled.
void TweenFOV::set_fov(float v) {
    engine::GameObject* go = gameObject();
    if (auto* c = go ? go->GetComponent<engine::Camera>() : nullptr) c->fieldOfView = v;
}
void TweenFOV::Sample(float f, bool) { set_fov(Mix(from, to, f)); }
TweenFOV* TweenFOV::Begin(engine::GameObject* go, float duration, float to) {
    TweenFOV* t = UITweener::Begin<TweenFOV>(go, duration);
    if (!t) return nullptr;
    t->from = t->fov();
    t->to = to;
    EndAtOnce(t, duration);
    return t;
}
void TweenFOV::Serialize(engine::FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

// ---- orthographic size
float TweenOrthoSize::orthoSize() const {
    engine::GameObject* go = gameObject();
    auto* c = go ? go->GetComponent<engine::Camera>() : nullptr;
    return c ? c->orthographicSize : 0;
}
void TweenOrthoSize::set_orthoSize(float v) {
    engine::GameObject* go = gameObject();
    if (auto* c = go ? go->GetComponent<engine::Camera>() : nullptr) c->orthographicSize = v;
}
void TweenOrthoSize::Sample(float f, bool) { set_orthoSize(Mix(from, to, f)); }
TweenOrthoSize* TweenOrthoSize::Begin(engine::GameObject* go, float duration, float to) {
    TweenOrthoSize* t = UITweener::Begin<TweenOrthoSize>(go, duration);
    if (!t) return nullptr;
    // Zero when the object has no camera; otherwise the present size becomes the start.
    t->from = t->orthoSize();
    t->to = to;
    EndAtOnce(t, duration);
    return t;
}
void TweenOrthoSize::Serialize(engine::FieldIO& io) {
    UITweener::Serialize(io);
    io.field("from", from);
    io.field("to", to);
}

}  // namespace gs::widgets
