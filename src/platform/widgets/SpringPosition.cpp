/*
 * Moves an object or a panel's content towards a target a little per frame, then switches itself
 * off. Begin finds or adds the spring on the object, sets its goal and enables it; Update eases
 * the position, snaps to the target when close and raises onFinished. Since Begin empties
 * onFinished, a caller sets its delegate after that call.
 */
#include "platform/widgets/SpringPosition.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

namespace {
float SqrDistance(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3 d = a - b;
    return engine::Vector3::Dot(d, d);
}

// The object's spring of that kind (added when missing) aimed at pos, enabled.
template <class Spring>
Spring* BeginSpring(engine::GameObject* go, engine::Vector3 pos, float strength) {
    if (!engine::Alive(go)) return nullptr;
    Spring* sp = go->GetComponent<Spring>();
    if (!sp) sp = go->AddComponent<Spring>();
    if (!sp) return nullptr;
    sp->target = pos;
    sp->strength = strength;
    // Drops the delegate of an earlier motion, so retargeting does not raise it for the new one.
    sp->onFinished = gs::Value();
    if (!sp->enabled()) sp->set_enabled(true);
    return sp;
}
}  // namespace

SpringPosition* SpringPosition::Begin(engine::GameObject* go, engine::Vector3 pos, float strength) {
    return BeginSpring<SpringPosition>(go, pos, strength);
}

void SpringPosition::Update() {
    float delta = ignoreTimeScale ? UpdateRealTimeDelta() : engine::Time::deltaTime();
    engine::Transform* t = transform();
    if (!t) return;
    engine::Vector3 pos = worldSpace ? t->position() : t->localPosition();
    engine::Vector3 next = WidgetMath::SpringLerp(pos, target, strength, delta);
    // The limit is on the squared distance, so the motion ends within 0.01 units. A strength of
    // zero, below zero or NaN jumps to the target at once.
    bool arrived = SqrDistance(next, target) < 0.0001f || !(strength > 0);
    if (arrived) next = target;
    if (worldSpace)
        t->set_position(next);
    else
        t->set_localPosition(next);
    WidgetTools::MarkChanged(gameObject());
    if (!arrived) return;
    // Switched off before the callbacks: a handler that calls Begin again enables the spring anew,
    // and disabling afterwards would stop that motion.
    set_enabled(false);
    // Holds the spring through the delegate, which may destroy it; the Alive test below then skips
    // the message.
    gs::Ref<SpringPosition> keep(this);
    if (!onFinished.IsNull()) WidgetTools::InvokeDelegate(onFinished, {}, "SpringPosition.onFinished");
    if (!engine::Alive(this)) return;
    gs::Ref<engine::GameObject> receiver = eventReceiver;
    if (engine::Alive(receiver) && !callWhenFinished.IsEmpty())
        WidgetTools::NotifyFinished(receiver.Get(), callWhenFinished, this);
}

void SpringPosition::Serialize(engine::FieldIO& io) {
    IgnoreTimeScale::Serialize(io);
    io.field("target", target);
    io.field("strength", strength);
    io.field("worldSpace", worldSpace);
    io.field("ignoreTimeScale", ignoreTimeScale);
    io.field("eventReceiver", eventReceiver);
    io.field("callWhenFinished", callWhenFinished);
}

void SpringPosition::Traverse(gs::RefVisitor& v) const {
    IgnoreTimeScale::Traverse(v);
    v.Visit(onFinished);
}

void SpringPosition::ClearRefs() {
    onFinished = gs::Value();
    eventReceiver = nullptr;
    IgnoreTimeScale::ClearRefs();
}

// Releases the delegate and receiver on destruction, so a dead spring keeps neither of them
// referenced.
void SpringPosition::OnEngineDestroy() {
    onFinished = gs::Value();
    eventReceiver = nullptr;
    IgnoreTimeScale::OnEngineDestroy();
}

SpringPanel* SpringPanel::Begin(engine::GameObject* go, engine::Vector3 pos, float strength) {
    return BeginSpring<SpringPanel>(go, pos, strength);
}

void SpringPanel::Update() {
    // Real time throughout, so panels glide even at time scale 0.
    float delta = UpdateRealTimeDelta();
    engine::Transform* t = transform();
    if (!t) return;
    engine::Vector3 before = t->localPosition();
    engine::Vector3 after = WidgetMath::SpringLerp(before, target, strength, delta);
    bool arrived = SqrDistance(after, target) < 0.0001f || !(strength > 0);
    if (arrived) after = target;
    // Taken after the snap, so the last offset covers the whole remaining way.
    engine::Vector3 offset = after - before;
    if (auto* dp = gameObject()->GetComponent<UIDraggablePanel>()) {
        dp->MoveRelative(offset);
    } else {
        t->set_localPosition(after);
        if (auto* p = gameObject()->GetComponent<UIPanel>()) {
            // The clip centre shifts against the content: moving from x 0 to 5 takes a centre of 0
            // to -5, which leaves the visible window where it was. Its size (z, w) stays.
            engine::Vector4 cr = p->clipRange();
            p->set_clipRange({cr.x - offset.x, cr.y - offset.y, cr.z, cr.w});
        }
    }
    if (!arrived) return;
    set_enabled(false);
    gs::Ref<SpringPanel> keep(this);
    if (!onFinished.IsNull()) WidgetTools::InvokeDelegate(onFinished, {}, "SpringPanel.onFinished");
}

void SpringPanel::Traverse(gs::RefVisitor& v) const {
    IgnoreTimeScale::Traverse(v);
    v.Visit(onFinished);
}

void SpringPanel::ClearRefs() {
    onFinished = gs::Value();
    IgnoreTimeScale::ClearRefs();
}

}  // namespace gs::widgets
