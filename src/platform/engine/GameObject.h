#pragma once
// Scene objects and their transforms. A scene object lives in a scene (or, as a template
// asset, in none: then it never receives events); it always carries a Transform as its
// first component. Destroyed objects compare as none (Alive).
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gs::engine {

class Scene;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Transform final : public Component {
public:
    Transform();
    GS_HOST_OBJECT(Transform)
    const char* KindName() const noexcept override { return "Transform"; }

    Transform* parent() const noexcept { return parent_; }
    // With worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void set_parent(Transform* parent) { SetParent(parent, true); }
    Transform* root() noexcept;
    int childCount() const noexcept { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;   // null when out of range
    // A child by name, or by a path of names joined by '/'; inactive children included.
    Transform* Find(std::u16string_view path) const;
    Transform* Find(const String& path) const { return Find(path.View()); }
    void DetachChildren();
    int GetSiblingIndex() const noexcept;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const noexcept;

    Vector3 localPosition() const noexcept { return localPosition_; }
    void set_localPosition(Vector3 v) noexcept { localPosition_ = v; }
    Quaternion localRotation() const noexcept { return localRotation_; }
    void set_localRotation(Quaternion q) noexcept { localRotation_ = q; }
    Vector3 localScale() const noexcept { return localScale_; }
    void set_localScale(Vector3 v) noexcept { localScale_ = v; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

    Vector3 position() const noexcept;
    void set_position(Vector3 world) noexcept;
    Quaternion rotation() const noexcept;
    void set_rotation(Quaternion world) noexcept;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const noexcept;
    Vector3 TransformPoint(Vector3 local) const noexcept;
    Vector3 InverseTransformPoint(Vector3 world) const noexcept;
    void Translate(Vector3 delta) noexcept { set_position(position() + delta); }

    void Serialize(FieldIO& io) override;

private:
    friend class GameObject;
    friend class Engine;
    Transform* parent_ = nullptr;
    std::vector<gs::Ref<Transform>> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

class GameObject final : public EngineObject {
public:
    // A new active object at the root of the active scene.
    explicit GameObject(String name = String("New Game Object"));
    ~GameObject() override;
    GS_HOST_OBJECT(GameObject)
    const char* KindName() const noexcept override { return "GameObject"; }
    static gs::Ref<GameObject> Create(String name = String("New Game Object"));

    Transform* transform() const noexcept { return transform_; }
    GameObject* gameObject() noexcept { return this; }
    Scene* scene() const noexcept { return scene_; }

    bool activeSelf() const noexcept { return activeSelf_; }
    bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    void SetActive(bool value);
    const String& tag() const noexcept { return tag_; }
    void set_tag(String tag) { tag_ = std::move(tag); }
    bool CompareTag(const String& tag) const { return tag_ == tag; }
    int32_t layer() const noexcept { return layer_; }
    void set_layer(int32_t layer) noexcept { layer_ = layer; }

    // Components, in the order they were added (the Transform first).
    const std::vector<gs::Ref<Component>>& components() const noexcept { return components_; }
    template <class T> T* AddComponent();
    Component* AddComponent(const String& typeName);   // through the registry; null when unknown
    // Attaches a component made by the registry (document builders, Instantiate).
    void AddComponentFromDocument(gs::Ref<Component> c) { AttachComponent(std::move(c)); }
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // By registered type name (exact name).
    Component* GetComponent(const String& typeName) const;
    // By host type: the first component whose type is the type or derives from it.
    Component* GetComponent(const gs::HostType* type) const;
    std::vector<Component*> GetComponentsInChildren(const gs::HostType* type, bool includeInactive = false) const;

    // By-name messages: every component of the object (SendMessage) or of the object and its
    // descendants (BroadcastMessage) whose ReceiveMessage handles the name. Inactive objects
    // get nothing. Without a receiver, RequireReceiver logs an error.
    void SendMessage(const String& name, const gs::Value* arg = nullptr,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(const String& name, const gs::Value* arg = nullptr,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // An active object by name, or by path ("A/B/C"; a leading '/' anchors at a root).
    static GameObject* Find(const String& nameOrPath);
    static GameObject* FindWithTag(const String& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const String& tag);

protected:
    void OnEngineDestroy() override;

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    struct AssetTag {};
    GameObject(String name, AssetTag);   // not placed in any scene
    void AttachComponent(gs::Ref<Component> c);
    void RefreshActive();
    void SetSceneRecursive(Scene* scene);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<gs::Ref<Component>> components_;
    Transform* transform_ = nullptr;
    gs::Ref<Transform> transformKeep_;   // set once destroyed
    Scene* scene_ = nullptr;
    static const String& UntaggedTag();
    String tag_ = UntaggedTag();
    int32_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
};

// Type names for AddComponent<T> (the registry's, or the C++ name when unregistered).
String RegisteredComponentName(std::type_index type);
void PrepareComponent(Component* c, String typeName);
void EnsureComponentFactory(std::type_index type, gs::Ref<Component> (*make)());

template <class T>
gs::Ref<Component> MakeComponentOf() {
    gs::Ref<Component> c(new T());
    InitComponentFlags<T>(c.Get());
    return c;
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    EnsureComponentFactory(typeid(T), &MakeComponentOf<T>);
    gs::Ref<T> c(new T());
    InitComponentFlags<T>(c.Get());
    PrepareComponent(c.Get(), RegisteredComponentName(typeid(T)));
    T* raw = c.Get();
    AttachComponent(gs::Ref<Component>(std::move(c)));
    return Alive(raw) ? raw : nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.Get()); p && !p->IsDestroyed()) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.Get()); p && !p->IsDestroyed()) out.push_back(p);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return;
    for (const auto& c : components_) {
        if (auto* p = dynamic_cast<T*>(c.Get()); p && !p->IsDestroyed()) {
            out.push_back(p);
            if (firstOnly) return;
        }
    }
    for (const auto& child : transform_->children_) {
        child->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* p = t->gameObject()->GetComponent<T>()) return p;
    return nullptr;
}

}  // namespace gs::engine
