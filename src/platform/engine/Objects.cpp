// Engine objects, components, scene objects and transforms.
#include <algorithm>
#include <atomic>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"

namespace gs::engine {

namespace {
std::atomic<int32_t> gNextInstanceId{1};

String Concat(std::initializer_list<std::u16string_view> parts) {
    std::u16string s;
    for (auto p : parts) s.append(p);
    return String(s);
}
}  // namespace

// ---------------------------------------------------------------- EngineObject

EngineObject::EngineObject() : instanceId_(gNextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}
EngineObject::~EngineObject() = default;

String EngineObject::ToString() const {
    return Concat({name_.View(), u" (", String(KindName()).View(), u")"});
}

void DestroyAsset(EngineObject* asset) {
    if (!asset || asset->destroyed_) return;
    asset->destroyed_ = true;
    asset->OnEngineDestroy();
}

// ---------------------------------------------------------------- Component

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const noexcept { return go_ ? go_->transform() : nullptr; }

const String& Component::objectName() const noexcept {
    static const String empty;
    return go_ ? go_->name() : empty;
}

bool Component::isActiveAndEnabled() const noexcept {
    return enabled_ && !IsDestroyed() && go_ && go_->activeInHierarchy();
}

void Component::set_enabled(bool value) {
    if (!isBehaviour_ || enabled_ == value || IsDestroyed()) return;
    enabled_ = value;
    if (!go_ || !go_->activeInHierarchy()) return;
    Engine* e = Engine::Current();
    gs::Ref<Component> guard(this);
    if (value) {
        if (!awoken_) return;   // Awake comes with the object's activation
        enabledEventSent_ = true;
        try { OnEnable(); } catch (const std::exception& ex) {
            log::Error(String::FromUtf8(std::string("OnEnable of ") + U8(objectName()) + ": " + ex.what()));
        }
        if (!started_ && e && isActiveAndEnabled()) e->QueueStart(this);
    } else {
        if (e) e->StopRoutinesOf(this, nullptr, RoutineId{});
        if (enabledEventSent_) {
            enabledEventSent_ = false;
            try { OnDisable(); } catch (const std::exception& ex) {
                log::Error(String::FromUtf8(std::string("OnDisable of ") + U8(objectName()) + ": " + ex.what()));
            }
        }
    }
}

Routine RoutineObject::Take() {
    if (!routine_.valid()) throw InvalidOperationException(String("this routine was started already"));
    return std::move(routine_);
}

RoutineId Component::StartRoutine(Routine routine) { return StartRoutine(String(), std::move(routine)); }

RoutineId Component::StartRoutine(const String& name, Routine routine) {
    Engine* e = Engine::Current();
    if (!e || !routine.valid()) return {};
    if (!isActiveAndEnabled()) {
        log::Error(String::FromUtf8("Coroutine '" + U8(name) + "' couldn't be started because the game object '" +
                                    U8(objectName()) + "' is inactive!"));
        return {};
    }
    return e->StartRoutineOn(this, name, std::move(routine));
}

RoutineId Component::StartRoutine(const String& name) {
    Routine r = MakeRoutine(name);
    if (!r.valid()) {
        log::Error(String::FromUtf8("Coroutine '" + U8(name) + "' couldn't be started: " + std::string(KindName()) +
                                    " has no routine of that name"));
        return {};
    }
    return StartRoutine(name, std::move(r));
}

void Component::StopRoutine(const String& name) {
    if (Engine* e = Engine::Current(); e && routineCount_ > 0) e->StopRoutinesOf(this, &name, RoutineId{});
}
void Component::StopRoutine(RoutineId id) {
    if (Engine* e = Engine::Current(); e && routineCount_ > 0 && id) e->StopRoutinesOf(this, nullptr, id);
}
void Component::StopAllRoutines() {
    if (Engine* e = Engine::Current(); e && routineCount_ > 0) e->StopRoutinesOf(this, nullptr, RoutineId{});
}
bool Component::IsRunning(RoutineId id) const {
    Engine* e = Engine::Current();
    return e && routineCount_ > 0 && e->IsRoutineRunning(this, id);
}

bool Component::ReceiveMessage(const String&, const gs::Value*) { return false; }
Routine Component::MakeRoutine(const String&) { return {}; }

void Component::SetUpdateWanted(bool wanted) {
    if (wantsUpdate_.exchange(wanted, std::memory_order_relaxed) == wanted) return;
    if (Engine* e = Engine::Current()) e->UpdateWantChanged(this);
}

void Component::Serialize(FieldIO& io) { (void)io; }

void Component::OnEngineDestroy() {}

void PrepareComponent(Component* c, String typeName) {
    c->typeName_ = typeName.IsEmpty() ? String(c->KindName()) : std::move(typeName);
}

// ---------------------------------------------------------------- GameObject

const String& GameObject::UntaggedTag() {
    static const String tag("Untagged");
    return tag;
}

GameObject::GameObject(String name, AssetTag) {
    set_name(std::move(name));
    gs::Ref<Transform> t(new Transform());
    t->isBehaviour_ = false;
    t->callsUpdate_ = t->callsLateUpdate_ = false;
    static const String kTransform("Transform");
    PrepareComponent(t.Get(), kTransform);
    t->go_ = gs::Ref<GameObject>(this);
    transform_ = t.Get();
    // The smallest heap block holds three: most objects never grow their list.
    components_.reserve(3);
    components_.push_back(gs::Ref<Component>(std::move(t)));
}

namespace {
// The Transform refers back to its object while it is built, so a constructor that failed
// after that would free the object twice: test for the engine before anything is built.
String requireEngine(String name) {
    Engine::Get();
    return name;
}
}  // namespace

GameObject::GameObject(String name) : GameObject(requireEngine(std::move(name)), AssetTag{}) {
    // The scene's root list takes the first reference.
    Engine& e = Engine::Get();
    e.PlaceInScene(this, e.activeScene());
}

GameObject::~GameObject() = default;

gs::Ref<GameObject> GameObject::Create(String name) {
    return gs::Ref<GameObject>(new GameObject(std::move(name)));
}

void GameObject::AttachComponent(gs::Ref<Component> c) {
    if (IsDestroyed()) return;
    c->go_ = gs::Ref<GameObject>(this);
    Component* raw = c.Get();
    components_.push_back(std::move(c));
    if (!scene_) return;   // templates: no events
    Engine* e = Engine::Current();
    if (e) e->RegisterComponent(raw);
    if (activeInHierarchy_ && e) {
        gs::Ref<Component> guard(raw);
        raw->awoken_ = true;
        try { raw->Awake(); } catch (const std::exception& ex) {
            log::Error(String::FromUtf8("Awake of " + U8(name()) + ": " + ex.what()));
        }
        if (raw->enabled_ && !raw->IsDestroyed() && activeInHierarchy_) {
            raw->enabledEventSent_ = true;
            try { raw->OnEnable(); } catch (const std::exception& ex) {
                log::Error(String::FromUtf8("OnEnable of " + U8(name()) + ": " + ex.what()));
            }
            if (raw->isActiveAndEnabled()) e->QueueStart(raw);
        }
    }
}

Component* GameObject::AddComponent(const String& typeName) {
    gs::Ref<Component> c = ComponentRegistry::Create(typeName);
    if (!c) {
        log::Error(String::FromUtf8("AddComponent: unknown component type '" + U8(typeName) + "'"));
        return nullptr;
    }
    Component* raw = c.Get();
    AttachComponent(std::move(c));
    return Alive(raw) ? raw : nullptr;
}

Component* GameObject::GetComponent(const String& typeName) const {
    for (const auto& c : components_)
        if (!c->IsDestroyed() && c->TypeName() == typeName) return c.Get();
    return nullptr;
}

Component* GameObject::GetComponent(const gs::HostType* type) const {
    if (!type) return nullptr;
    for (const auto& c : components_)
        if (!c->IsDestroyed() && type->IsAssignableFrom(c->GetType())) return c.Get();
    return nullptr;
}

std::vector<Component*> GameObject::GetComponentsInChildren(const gs::HostType* type, bool includeInactive) const {
    std::vector<Component*> out;
    if (!type) return out;
    for (Component* c : GetComponentsInChildren<Component>(includeInactive))
        if (type->IsAssignableFrom(c->GetType())) out.push_back(c);
    return out;
}

void GameObject::SetActive(bool value) {
    if (IsDestroyed() || activeSelf_ == value) return;
    activeSelf_ = value;
    gs::Ref<GameObject> guard(this);
    RefreshActive();
}

// Recomputes activeInHierarchy and delivers the events of the change, parent before children.
void GameObject::RefreshActive() {
    Transform* p = transform_->parent_;
    bool now = scene_ && activeSelf_ && !IsDestroyed() && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine* e = Engine::Current();
    std::vector<gs::Ref<Component>> comps = components_;
    if (now) {
        for (auto& c : comps) {
            if (!activeInHierarchy_) return;   // an event deactivated us again
            if (c->IsDestroyed() || !c->isBehaviour_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                try { c->Awake(); } catch (const std::exception& ex) {
                    log::Error(String::FromUtf8("Awake of " + U8(name()) + ": " + ex.what()));
                }
            }
            if (c->enabled_ && !c->enabledEventSent_ && !c->IsDestroyed() && activeInHierarchy_) {
                c->enabledEventSent_ = true;
                try { c->OnEnable(); } catch (const std::exception& ex) {
                    log::Error(String::FromUtf8("OnEnable of " + U8(name()) + ": " + ex.what()));
                }
                if (e && !c->started_ && c->isActiveAndEnabled()) e->QueueStart(c.Get());
            }
        }
    } else {
        for (auto& c : comps) {
            if (c->IsDestroyed() || !c->isBehaviour_) continue;
            if (e) e->StopRoutinesOf(c.Get(), nullptr, RoutineId{});
            if (c->enabledEventSent_) {
                c->enabledEventSent_ = false;
                try { c->OnDisable(); } catch (const std::exception& ex) {
                    log::Error(String::FromUtf8("OnDisable of " + U8(name()) + ": " + ex.what()));
                }
            }
        }
    }
    std::vector<gs::Ref<Transform>> kids = transform_->children_;
    for (auto& k : kids)
        if (k->parent_ == transform_) k->gameObject()->RefreshActive();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& k : transform_->children_) k->gameObject()->SetSceneRecursive(scene);
}

void GameObject::SendMessage(const String& name, const gs::Value* arg, SendMessageOptions options) {
    int handled = 0;
    if (Alive(this) && activeInHierarchy_) {
        gs::Ref<GameObject> guard(this);
        std::vector<gs::Ref<Component>> comps = components_;
        for (auto& c : comps) {
            if (c->IsDestroyed()) continue;
            try {
                if (c->ReceiveMessage(name, arg)) ++handled;
            } catch (const std::exception& ex) {
                ++handled;
                log::Error(String::FromUtf8("SendMessage " + U8(name) + " to " + U8(this->name()) + ": " + ex.what()));
            }
        }
    }
    if (handled == 0 && options == SendMessageOptions::RequireReceiver)
        log::Error(String::FromUtf8("SendMessage " + U8(name) + " has no receiver!"));
}

void GameObject::BroadcastMessage(const String& name, const gs::Value* arg, SendMessageOptions options) {
    int handled = 0;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!Alive(go) || !go->activeInHierarchy_) return;
        gs::Ref<GameObject> guard(go);
        std::vector<gs::Ref<Component>> comps = go->components_;
        for (auto& c : comps) {
            if (c->IsDestroyed()) continue;
            try {
                if (c->ReceiveMessage(name, arg)) ++handled;
            } catch (const std::exception& ex) {
                ++handled;
                log::Error(String::FromUtf8("BroadcastMessage " + U8(name) + " to " + U8(go->name()) + ": " + ex.what()));
            }
        }
        std::vector<gs::Ref<Transform>> kids = go->transform_->children_;
        for (auto& k : kids) walk(k->gameObject());
    };
    walk(this);
    if (handled == 0 && options == SendMessageOptions::RequireReceiver)
        log::Error(String::FromUtf8("BroadcastMessage " + U8(name) + " has no receiver!"));
}

GameObject* GameObject::Find(const String& nameOrPath) {
    Engine* e = Engine::Current();
    if (!e || nameOrPath.IsEmpty()) return nullptr;
    std::u16string_view path = nameOrPath.View();
    bool anchored = !path.empty() && path.front() == u'/';
    if (anchored) path.remove_prefix(1);
    size_t slash = path.find(u'/');
    std::u16string_view first = path.substr(0, slash);
    std::u16string_view rest = slash == std::u16string_view::npos ? std::u16string_view{} : path.substr(slash + 1);
    for (GameObject* go : e->AllSceneObjects(false)) {
        if (anchored && go->transform_->parent_) continue;
        if (go->name().View() != first) continue;
        if (rest.empty()) return go;
        Transform* t = go->transform_->Find(rest);
        if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const String& tag) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (GameObject* go : e->AllSceneObjects(false))
        if (go->tag_ == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const String& tag) {
    std::vector<GameObject*> out;
    if (Engine* e = Engine::Current())
        for (GameObject* go : e->AllSceneObjects(false))
            if (go->tag_ == tag) out.push_back(go);
    return out;
}

void GameObject::OnEngineDestroy() {
    // Break the object -> component half of the cycle; destroyed components still name
    // their (destroyed) object.
    gs::Ref<GameObject> self(this);
    std::vector<gs::Ref<Component>> comps;
    comps.swap(components_);
    // The transform stays reachable from the destroyed object; its way back is cut instead.
    if (transform_) {
        transformKeep_ = gs::Ref<Transform>(transform_);
        transform_->go_ = nullptr;
    }
    for (auto& c : comps) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            c->OnEngineDestroy();
        }
    }
}

// ---------------------------------------------------------------- Transform

Transform::Transform() = default;

Transform* Transform::root() noexcept {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].Get();
}

Transform* Transform::Find(std::u16string_view path) const {
    const Transform* cur = this;
    while (true) {
        size_t slash = path.find(u'/');
        std::u16string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : cur->children_)
            if (!c->IsDestroyed() && c->objectName().View() == part) { next = c.Get(); break; }
        if (!next) return nullptr;
        if (slash == std::u16string_view::npos) return const_cast<Transform*>(next);
        cur = next;
        path.remove_prefix(slash + 1);
    }
}

bool Transform::IsChildOf(const Transform* other) const noexcept {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const noexcept {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].Get() == this) return static_cast<int>(i);
        return 0;
    }
    GameObject* go = gameObject();
    if (go && go->scene_) {
        auto& roots = go->scene_->roots_;
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].Get() == go) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& vec, auto* item) {
        auto it = std::find_if(vec.begin(), vec.end(), [&](const auto& r) { return r.Get() == item; });
        if (it == vec.end()) return;
        auto keep = *it;
        vec.erase(it);
        size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), vec.size());
        vec.insert(vec.begin() + static_cast<std::ptrdiff_t>(at), std::move(keep));
    };
    if (parent_) move(parent_->children_, this);
    else if (GameObject* go = gameObject(); go && go->scene_) move(go->scene_->roots_, go);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Vector3 Transform::position() const noexcept {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const noexcept {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const noexcept {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const noexcept {
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const noexcept {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 q = localRotation_.inverse() * (p - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(q.x, localScale_.x), div(q.y, localScale_.y), div(q.z, localScale_.z)};
}

void Transform::set_position(Vector3 world) noexcept {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::set_rotation(Quaternion world) noexcept {
    localRotation_ = parent_ ? parent_->rotation().inverse() * world : world;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!Alive(go) || parent == parent_) return;
    if (parent && (!Alive(parent) || parent->IsChildOf(this))) {
        log::Error(String::FromUtf8("SetParent: cannot parent '" + U8(objectName()) + "' under itself or a child"));
        return;
    }
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    gs::Ref<Transform> self(this);
    Engine* e = Engine::Current();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove_if(sib.begin(), sib.end(), [&](const auto& r) { return r.Get() == this; }), sib.end());
    } else if (go->scene_ && e) {
        e->RemoveRoot(go);
    }
    parent_ = parent;
    Scene* target = nullptr;
    if (parent) {
        parent->children_.push_back(self);
        target = parent->gameObject()->scene_;
    } else {
        target = go->scene_;   // objects outside the world stay outside
    }
    if (worldPositionStays) {
        set_position(wp);
        set_rotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    if (!parent) {
        if (target && e) e->PlaceInScene(go, target);
        else go->SetSceneRecursive(nullptr);
    } else {
        bool sceneChanged = go->scene_ != target;
        go->SetSceneRecursive(target);
        if (sceneChanged && e && target) {
            // Components of objects entering the world for the first time get registered.
            std::function<void(GameObject*)> reg = [&](GameObject* g) {
                for (auto& c : g->components_)
                    if (c->isBehaviour_ && c->updateSlot_ < 0) e->RegisterComponent(c.Get());
                for (auto& k : g->transform_->children_) reg(k->gameObject());
            };
            reg(go);
        }
        go->RefreshActive();
    }
}

void Transform::DetachChildren() {
    std::vector<gs::Ref<Transform>> kids = children_;
    for (auto& k : kids) k->SetParent(nullptr, true);
}

void Transform::Serialize(FieldIO& io) {
    io.field("position", localPosition_);
    io.field("rotation", localRotation_);
    io.field("scale", localScale_);
}

}  // namespace gs::engine
