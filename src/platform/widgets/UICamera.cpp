/*
 * Turns polled mouse, touch and key state into by-name messages such as OnHover, OnPress, OnDrag,
 * OnClick, OnSelect and OnKey. In a frame only the first camera in list() order does the work: its
 * Update picks objects with Raycast, steps each pointer through ProcessTouch and sends through
 * Notify. Selection, hover and pointer records are shared by all cameras through S(). Handlers run
 * in the middle of this processing and may destroy objects, cameras included, so the code holds
 * references across sends and checks for life again afterwards.
 */
#include "platform/widgets/UICamera.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/UIWidget.h"
#include "platform/widgets/WidgetArgs.h"

namespace gs::widgets {

namespace {

// The weak references let a hovered or selected object die normally. The camera pointers are raw,
// so OnDestroy must take each one out. Touch records are keyed by finger id and dropped when the
// finger lifts or is cancelled.
struct State {
    std::vector<UICamera*> cameras;   // every awake camera component
    gs::WeakRef<engine::GameObject> hovered, selected, fallThrough, generic;
    std::map<int32_t, gs::Ref<UICamera::MouseOrTouch>> touches;
    gs::Ref<UICamera::MouseOrTouch> mouse;
    bool mouseSeen = false;
    String pendingInput;
    UICamera* current = nullptr;
};

State& S() {
    static State s;
    return s;
}

// Destroyed objects read as null. The strong reference ends on return, so a caller that runs
// handlers must hold its own.
engine::GameObject* Get(const gs::WeakRef<engine::GameObject>& w) {
    auto r = w.Lock();
    return engine::Alive(r) ? r.Get() : nullptr;
}

float Magnitude(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

engine::Vector2 UICamera::lastTouchPosition;
// -1 stands for the mouse, and also for no pointer between updates.
int32_t UICamera::currentTouchID = -1;
// Does not own the record: it is meant for handlers to read while a pointer is being processed,
// and Update clears it at its end.
UICamera::MouseOrTouch* UICamera::currentTouch = nullptr;
bool UICamera::isDragging = false;

// Visits the same three references that ClearRefs drops; a new Ref member has to be added to both.
void UICamera::MouseOrTouch::Traverse(gs::RefVisitor& v) const {
    v.Visit(current.Get());
    v.Visit(pressed.Get());
    v.Visit(dragged.Get());
}

void UICamera::MouseOrTouch::ClearRefs() {
    current = pressed = dragged = nullptr;
}

UICamera* UICamera::currentCamera() { return S().current; }
engine::GameObject* UICamera::hoveredObject() { return Get(S().hovered); }
engine::GameObject* UICamera::selectedObject() { return Get(S().selected); }
engine::GameObject* UICamera::fallThrough() { return Get(S().fallThrough); }
void UICamera::set_fallThrough(engine::GameObject* go) { S().fallThrough = gs::WeakRef<engine::GameObject>(go); }
engine::GameObject* UICamera::genericEventHandler() { return Get(S().generic); }
void UICamera::set_genericEventHandler(engine::GameObject* go) { S().generic = gs::WeakRef<engine::GameObject>(go); }

// Null clears the selection and the same object is a no-op. The new value is stored before the old
// object hears OnSelect(false), so its handler already sees the new selection. If A's handler
// selects C while B is being selected, the nested call tells B false and C true, and the outer
// call then skips B.
void UICamera::set_selectedObject(engine::GameObject* go) {
    engine::GameObject* old = selectedObject();
    if (old == go) return;
    gs::Ref<engine::GameObject> keepOld(old), keepNew(go);
    S().selected = gs::WeakRef<engine::GameObject>(go);
    if (engine::Alive(old)) {
        gs::Value f(false);
        Notify(old, String("OnSelect"), &f);
    }
    // A handler may have changed the selection again; tell only the one still selected.
    if (engine::Alive(go) && selectedObject() == go) {
        gs::Value t(true);
        Notify(go, String("OnSelect"), &t);
    }
}

// Decided by type name: any live component on the selected object whose type name contains
// "Input", in that case, counts.
bool UICamera::inputHasFocus() {
    engine::GameObject* go = selectedObject();
    if (!go) return false;
    for (const auto& c : go->components())
        if (c && !c->IsDestroyed() && c->TypeName().View().find(u"Input") != std::u16string_view::npos) return true;
    return false;
}

// Highest depth first. The stable sort leaves equal depths in the order the cameras awoke, and a
// component without an engine camera sorts as depth 0. The front entry is the one that handles
// input.
std::vector<UICamera*> UICamera::list() {
    std::vector<UICamera*> out;
    for (UICamera* c : S().cameras)
        if (engine::Alive(c) && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](UICamera* a, UICamera* b) {
        engine::Camera* ca = a->cachedCamera();
        engine::Camera* cb = b->cachedCamera();
        return (ca ? ca->depth : 0) > (cb ? cb->depth : 0);
    });
    return out;
}

engine::Camera* UICamera::cachedCamera() const {
    engine::GameObject* go = gameObject();
    return go ? go->GetComponent<engine::Camera>() : nullptr;
}

// Tests the point against each box in the box's own x/y plane; local z plays no part. Cameras are
// tried in list() order and the first with a hit wins, even if a later camera has a nearer box.
engine::GameObject* UICamera::Raycast(engine::Vector3 screenPos) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    if (!std::isfinite(screenPos.x) || !std::isfinite(screenPos.y)) return nullptr;
    std::vector<engine::BoxCollider*> boxes;
    bool collected = false;
    for (UICamera* cam : list()) {
        engine::Camera* c = cam->cachedCamera();
        if (!c) continue;
        if (!collected) {
            boxes = e->FindObjectsOfType<engine::BoxCollider>();
            collected = true;
        }
        // A box must be on a layer that this camera both draws and takes events from.
        int32_t mask = c->cullingMask & cam->eventReceiverMask;
        engine::Vector3 world = c->ScreenToWorldPoint({screenPos.x, screenPos.y, 0});
        engine::GameObject* best = nullptr;
        float bestZ = 0;
        int32_t bestDepth = 0;
        for (engine::BoxCollider* bc : boxes) {
            if (!bc->isActiveAndEnabled()) continue;
            engine::GameObject* go = bc->gameObject();
            if (!go || !go->activeInHierarchy()) continue;
            int32_t layer = go->layer();
            // The range check comes first because shifting by a negative or too large layer is
            // undefined.
            if (layer < 0 || layer > 31 || !(mask & (1 << layer))) continue;
            engine::Transform* t = go->transform();
            engine::Vector3 local = t->InverseTransformPoint(world);
            float hx = std::fabs(bc->size.x) * 0.5f, hy = std::fabs(bc->size.y) * 0.5f;
            // Written as a negated test so that a NaN coordinate is rejected too. Edges count as
            // inside: size.x 100 with center.x 10 accepts local x from -40 to 60.
            if (!(std::fabs(local.x - bc->center.x) <= hx && std::fabs(local.y - bc->center.y) <= hy)) continue;
            float z = t->TransformPoint(bc->center).z;
            if (!std::isfinite(z)) continue;
            UIWidget* w = go->GetComponent<UIWidget>();
            int32_t depth = w ? w->depth() : 0;
            // Smaller z wins; within 1e-4 the higher widget depth decides, and a full tie keeps
            // the box found first. At equal z, depth 5 beats depth 3, but a box at z -1 beats
            // both.
            bool better = !best || z < bestZ - 1e-4f || (std::fabs(z - bestZ) <= 1e-4f && depth > bestDepth);
            if (better) {
                best = go;
                bestZ = z;
                bestDepth = depth;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

// Text adds up until ProcessKeys next runs, then goes out as one OnInput.
void UICamera::QueueInput(const String& text) { S().pendingInput = S().pendingInput + text; }

// The generic handler gets the same message after the target, but not twice when it is the target
// itself. It is looked up after the first send, so a change made by the target's handler counts at
// once.
void UICamera::Notify(engine::GameObject* go, const String& funcName, const gs::Value* arg) {
    if (!engine::Alive(go)) return;
    gs::Ref<engine::GameObject> keep(go);
    go->SendMessage(funcName, arg, engine::SendMessageOptions::DontRequireReceiver);
    engine::GameObject* g = genericEventHandler();
    if (g && g != go) g->SendMessage(funcName, arg, engine::SendMessageOptions::DontRequireReceiver);
}

void UICamera::Awake() {
    auto& cams = S().cameras;
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void UICamera::OnDestroy() {
    auto& cams = S().cameras;
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
    if (S().current == this) S().current = nullptr;
    if (cams.empty()) {
        // The interface is gone (a new scene or engine starts from scratch).
        State& st = S();
        st.touches.clear();
        st.mouse = nullptr;
        st.mouseSeen = false;
        st.pendingInput = String();
        // This raw pointer may refer to a record just released, so it is reset along with them.
        currentTouch = nullptr;
    }
}

void UICamera::Update() {
    std::vector<UICamera*> cams = list();
    // The other cameras leave here, so the front camera's thresholds and use flags govern all
    // input in the frame.
    if (cams.empty() || cams.front() != this) return;
    S().current = this;
    gs::Ref<UICamera> keep(this);
    bool touched = false;
    if (useTouch && engine::Input::touchCount() > 0) {
        ProcessTouches();
        touched = true;
    }
    if (!engine::Alive(this)) return;
    // Any touch suppresses the mouse for the frame, so a contact reported both ways is not handled
    // twice.
    if (useMouse && !touched) ProcessMouse();
    if (!engine::Alive(this)) return;
    if (useKeyboard) ProcessKeys();
    currentTouch = nullptr;
    currentTouchID = -1;
}

void UICamera::ProcessTouches() {
    auto& st = S();
    int n = engine::Input::touchCount();
    for (int i = 0; i < n; ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        gs::Ref<MouseOrTouch>& slot = st.touches[touch.fingerId];
        if (!slot) slot = gs::MakeRef<MouseOrTouch>();
        // A second reference is needed: a handler that destroys the last camera clears the map,
        // which leaves slot dangling.
        gs::Ref<MouseOrTouch> t = slot;
        bool pressed = touch.phase == engine::TouchPhase::Began;
        bool unpressed = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        // On a new press the stored position is not from this contact, so the movement starts at
        // zero.
        t->delta = pressed ? engine::Vector2{} : touch.position - t->pos;
        t->pos = touch.position;
        engine::GameObject* hit = Raycast({touch.position.x, touch.position.y, 0});
        t->current = gs::Ref<engine::GameObject>(hit ? hit : fallThrough());
        lastTouchPosition = t->pos;
        currentTouchID = touch.fingerId;
        currentTouch = t.Get();
        ProcessTouch(*t, pressed, unpressed, false);
        // Erased by key and not through slot, since a handler may already have emptied the map; a
        // missing key is harmless.
        if (unpressed) st.touches.erase(touch.fingerId);
        if (!engine::Alive(this)) return;
    }
}

void UICamera::ProcessMouse() {
    auto& st = S();
    if (!st.mouse) st.mouse = gs::MakeRef<MouseOrTouch>();
    gs::Ref<MouseOrTouch> m = st.mouse;
    engine::Vector3 p = engine::Input::mousePosition();
    engine::Vector2 pos{p.x, p.y};
    bool down = engine::Input::GetMouseButtonDown(0);
    bool up = engine::Input::GetMouseButtonUp(0);
    bool held = engine::Input::GetMouseButton(0);
    // The first reading has no earlier position: delta is zero, yet it counts as moved so that
    // hover is worked out once.
    m->delta = st.mouseSeen ? pos - m->pos : engine::Vector2{};
    bool moved = !st.mouseSeen || m->delta.x != 0 || m->delta.y != 0;
    st.mouseSeen = true;
    m->pos = pos;
    // An idle mouse costs no raycast. In return, an object sliding under a still cursor gets no
    // OnHover until the mouse moves.
    if (!moved && !down && !up && !held) return;
    lastTouchPosition = pos;
    currentTouchID = -1;
    currentTouch = m.Get();
    if (moved || down || up) {
        engine::GameObject* hit = Raycast({pos.x, pos.y, 0});
        m->current = gs::Ref<engine::GameObject>(hit ? hit : fallThrough());
    }
    // Hover is frozen while the button is held and in the release frame; current still follows the
    // pointer, so a drop can find its target.
    if (!held && !up) {
        engine::GameObject* now = engine::Alive(m->current) ? m->current.Get() : nullptr;
        engine::GameObject* was = hoveredObject();
        if (now != was) {
            gs::Value f(false), t(true);
            if (was) Notify(was, String("OnHover"), &f);
            // Stored between the two messages, so hoveredObject() still gives the old object while
            // that one handles OnHover(false).
            st.hovered = gs::WeakRef<engine::GameObject>(now);
            if (now) Notify(now, String("OnHover"), &t);
        }
    }
    ProcessTouch(*m, down, up, true);
}

// Advances one pointer by a frame: press or movement first, then release. A press and release in
// the same frame pass through both parts, so a quick tap still gives OnPress(true), OnPress(false)
// and OnClick.
void UICamera::ProcessTouch(MouseOrTouch& t, bool pressed, bool unpressed, bool isMouse) {
    float dragThreshold = isMouse ? mouseDragThreshold : touchDragThreshold;
    float clickThreshold = isMouse ? mouseClickThreshold : touchClickThreshold;
    if (pressed) {
        t.pressStarted = true;
        t.pressed = t.current;
        t.dragged = t.current;
        t.clickNotification = ClickNotification::BasedOnDelta;
        t.totalDelta = {};
        t.dragStarted = false;
        gs::Value on(true);
        Notify(t.pressed.Get(), String("OnPress"), &on);
        engine::GameObject* p = engine::Alive(t.pressed) ? t.pressed.Get() : nullptr;
        // Selection follows the press, after OnPress. Pressing where nothing is hit and no
        // fallThrough is set passes null and so deselects.
        if (p != selectedObject()) set_selectedObject(p);
    } else if (engine::Alive(t.pressed) && (t.delta.x != 0 || t.delta.y != 0)) {
        // This is net displacement, not path length: moves of +6 and -6 on one axis add up to 0.
        t.totalDelta = t.totalDelta + t.delta;
        float mag = Magnitude(t.totalDelta);
        // With a threshold of 10, moves of 6 and 6 on one axis start the drag at the second, and
        // the first OnDrag carries 12.
        if (!t.dragStarted && mag > dragThreshold) {
            t.dragStarted = true;
            t.delta = t.totalDelta;   // what moved before the drag began is not lost
        }
        if (t.dragStarted) {
            isDragging = true;
            gs::Value d = detail::Vector2Value(t.delta);
            Notify(t.dragged.Get(), String("OnDrag"), &d);
            isDragging = false;
        }
        // Lasts for the rest of the press: going past the threshold once rules out the click, even
        // if the pointer comes back.
        if (mag > clickThreshold) t.clickNotification = ClickNotification::None;
    }
    if (unpressed) {
        t.pressStarted = false;
        if (engine::Alive(t.pressed)) {
            gs::Ref<engine::GameObject> pressedGo = t.pressed;
            gs::Value off(false);
            Notify(pressedGo.Get(), String("OnPress"), &off);
            // The object under the pointer receives the dragged one as its argument, after
            // OnPress(false). Releasing over the pressed object itself is no drop.
            if (t.dragStarted && engine::Alive(t.current) && t.current.Get() != pressedGo.Get()) {
                gs::Value dropped(static_cast<const gs::Object*>(t.dragged.Get()));
                Notify(t.current.Get(), String("OnDrop"), &dropped);
            }
            // A click needs the release to land on the object that was pressed.
            if (t.current.Get() == pressedGo.Get() && t.clickNotification != ClickNotification::None) {
                float now = engine::Time::realtimeSinceStartup();
                Notify(pressedGo.Get(), String("OnClick"), nullptr);
                // Comes in addition to OnClick, and zero means no earlier click. Mouse clicks at
                // 1.0, 1.2 and 1.4 s give OnDoubleClick on the second and the third, as each click
                // restarts the interval.
                if (t.clickTime > 0 && now - t.clickTime < 0.25f) Notify(pressedGo.Get(), String("OnDoubleClick"), nullptr);
                t.clickTime = now;
            }
        }
        t.dragStarted = false;
        t.pressed = nullptr;
        t.dragged = nullptr;
    }
}

void UICamera::ProcessKeys() {
    auto& st = S();
    if (!st.pendingInput.IsEmpty()) {
        String text = st.pendingInput;
        // Emptied before sending, so text queued by the handler waits for the next pass. Without a
        // selected object the text is dropped.
        st.pendingInput = String();
        if (engine::GameObject* sel = selectedObject()) {
            gs::Value arg(text);
            Notify(sel, String("OnInput"), &arg);
        }
    }
    static const engine::KeyCode keys[] = {
        engine::KeyCode::Return, engine::KeyCode::Escape, engine::KeyCode::Tab, engine::KeyCode::Backspace,
        engine::KeyCode::Delete, engine::KeyCode::UpArrow, engine::KeyCode::DownArrow, engine::KeyCode::LeftArrow,
        engine::KeyCode::RightArrow,
    };
    for (engine::KeyCode k : keys) {
        if (!engine::Input::GetKeyDown(k)) continue;
        // Read again for each key, since a handler may move the selection; a later key in the same
        // frame then goes to the new object.
        if (engine::GameObject* sel = selectedObject()) {
            gs::Value arg = detail::KeyValue(k);
            Notify(sel, String("OnKey"), &arg);
        }
    }
}

// Covers the settings of this component only; the shared pointer and selection state is not
// stored.
void UICamera::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("useMouse", useMouse);
    io.field("useTouch", useTouch);
    io.field("useKeyboard", useKeyboard);
    io.field("eventReceiverMask", eventReceiverMask);
    io.field("mouseDragThreshold", mouseDragThreshold);
    io.field("mouseClickThreshold", mouseClickThreshold);
    io.field("touchDragThreshold", touchDragThreshold);
    io.field("touchClickThreshold", touchClickThreshold);
    io.field("rangeDistance", rangeDistance);
}

}  // namespace gs::widgets
