/*
 * Plays the user for a running engine: a path is resolved to an object, the centre of its
 * BoxCollider becomes a screen point, and touches or keys are fed to the platform with engine
 * ticks in between. The actions clear the last error when they start and succeed if none was
 * recorded on the way. Press remembers its point so that a later Release can end the touch there.
 */
#include "platform/widgets/UIDriver.h"

#include "platform/engine/Media.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

namespace {

bool ExistsInactive(const String& path) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return false;
    for (engine::GameObject* go : e->AllSceneObjects(true))
        if (go && WidgetTools::GetHierarchy(go) == path) return true;
    return false;
}

}  // namespace

UIDriver::UIDriver(engine::Engine& engine, double frameSeconds) : engine_(engine), dt_(frameSeconds > 0 ? frameSeconds : 1.0 / 30) {}

bool UIDriver::Fail(std::string message) {
    // The first failure is kept, since later ones may just follow from it. Returning false lets
    // callers fail and leave in one statement.
    if (error_.empty()) error_ = std::move(message);
    return false;
}

void UIDriver::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Tick(dt_);
}

engine::GameObject* UIDriver::Target(const String& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    if (engine::Alive(go)) return go;
    // A second search that includes inactive objects tells a hidden object from a wrong path.
    if (ExistsInactive(path))
        Fail("\"" + path.ToUtf8() + "\" is inactive");
    else
        Fail("no object \"" + path.ToUtf8() + "\"");
    return nullptr;
}

bool UIDriver::ScreenPoint(engine::GameObject* go, engine::Vector3& out) const {
    if (!engine::Alive(go)) return false;
    auto* box = go->GetComponent<engine::BoxCollider>();
    if (!box) return false;
    engine::Vector3 world = go->transform()->TransformPoint(box->center);
    for (UICamera* cam : UICamera::list()) {
        engine::Camera* c = cam->cachedCamera();
        if (!c) continue;
        int layer = go->layer();
        // The range test keeps the shift defined; a layer outside 0 to 31 isn't filtered.
        if (layer >= 0 && layer < 32 && !(c->cullingMask & (1 << layer))) continue;
        out = c->WorldToScreenPoint(world);
        out.z = 0;
        return true;
    }
    return false;
}

bool UIDriver::Aim(const String& path, engine::Vector3& point) {
    if (UICamera::list().empty()) return Fail("no UICamera is active");
    engine::GameObject* go = Target(path);
    if (!go) return false;
    auto* box = go->GetComponent<engine::BoxCollider>();
    if (!box) return Fail("\"" + path.ToUtf8() + "\" has no BoxCollider");
    if (!ScreenPoint(go, point)) return Fail("no UICamera sees \"" + path.ToUtf8() + "\"");
    // From here on a point exists, so problems are recorded but Aim still returns true: the touch
    // is sent, and the caller reports the failure through error_.
    if (!box->enabled()) Fail("the BoxCollider of \"" + path.ToUtf8() + "\" is disabled");
    engine::GameObject* hit = UICamera::Raycast(point);
    if (hit != go) {
        if (hit)
            Fail("\"" + path.ToUtf8() + "\" is covered by \"" + WidgetTools::GetHierarchy(hit).ToUtf8() + "\"");
        else
            Fail("nothing takes input at \"" + path.ToUtf8() + "\"");
    }
    return true;
}

void UIDriver::Touch(engine::Vector3 point, engine::TouchPhase phase, engine::Vector2 delta) {
    engine::Touch t;
    t.fingerId = 0;
    t.position = {point.x, point.y};
    t.deltaPosition = delta;
    t.phase = phase;
    // The touch is present for one tick and then removed, so a click takes two ticks.
    engine_.platform().SetTouches({t});
    engine_.Tick(dt_);
    engine_.platform().SetTouches({});
}

bool UIDriver::Click(const String& path) {
    error_.clear();
    engine::Vector3 p;
    if (!Aim(path, p)) return false;
    Touch(p, engine::TouchPhase::Began);
    Touch(p, engine::TouchPhase::Ended);
    return error_.empty();
}

bool UIDriver::Press(const String& path) {
    error_.clear();
    engine::Vector3 p;
    if (!Aim(path, p)) return false;
    Touch(p, engine::TouchPhase::Began);
    pressed_ = true;
    pressPoint_ = p;
    return error_.empty();
}

bool UIDriver::Release(const String& path) {
    error_.clear();
    engine::Vector3 p;
    bool aimed = Aim(path, p);
    // An object may hide or become covered once pressed. When no point can be found, ending the
    // touch at the press point still finishes the gesture, though the recorded error makes the
    // result false.
    if (!aimed && pressed_) p = pressPoint_;
    if (!aimed && !pressed_) return false;
    Touch(p, engine::TouchPhase::Ended);
    pressed_ = false;
    return error_.empty();
}

bool UIDriver::Drag(const String& path, engine::Vector2 pixels, int steps) {
    error_.clear();
    engine::Vector3 p;
    if (!Aim(path, p)) return false;
    if (steps < 1) steps = 1;
    Touch(p, engine::TouchPhase::Began);
    engine::Vector3 at = p;
    for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(steps);
        // Points are computed from the start, so rounding doesn't build up: 100 pixels in 4 steps
        // moves 25 per tick.
        engine::Vector3 next{p.x + pixels.x * f, p.y + pixels.y * f, 0};
        Touch(next, engine::TouchPhase::Moved, {next.x - at.x, next.y - at.y});
        at = next;
    }
    Touch(at, engine::TouchPhase::Ended);
    return error_.empty();
}

bool UIDriver::Type(const String& path, const String& text) {
    error_.clear();
    engine::GameObject* go = Target(path);
    if (!go) return false;
    if (UICamera::selectedObject() != go && !Click(path)) return false;
    // Queued text goes to whatever is selected, so without this check it could land in another
    // object.
    if (UICamera::selectedObject() != go) return Fail("\"" + path.ToUtf8() + "\" did not take the selection");
    UICamera::QueueInput(text);
    Frames(1);
    return error_.empty();
}

bool UIDriver::Key(const String& path, engine::KeyCode key) {
    error_.clear();
    engine::GameObject* go = Target(path);
    if (!go) return false;
    if (UICamera::selectedObject() != go && !Click(path)) return false;
    // Down and up take a tick apiece, so the engine runs with the key in both states and it isn't
    // left held for later calls.
    engine_.platform().SetKey(key, true);
    Frames(1);
    engine_.platform().SetKey(key, false);
    Frames(1);
    return error_.empty();
}

}  // namespace gs::widgets
