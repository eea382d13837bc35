#pragma once
// Base of every engine object (scene objects, components, assets). Engine objects are host
// objects: refcounted, and once destroyed by the engine they compare as none (Alive) while
// scripts or other objects still hold references to them.
#include <cstdint>
#include <string>

#include "platform/clr/String.h"
#include "platform/engine/Math.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"

namespace gs::engine {

class GameObject;
class Transform;

class EngineObject : public gs::Object {
public:
    EngineObject();
    ~EngineObject() override;
    GS_HOST_OBJECT(EngineObject)

    const String& name() const noexcept { return name_; }
    void set_name(String name) { name_ = std::move(name); }
    int32_t GetInstanceID() const noexcept { return instanceId_; }

    bool IsDestroyed() const noexcept override { return destroyed_; }
    // The name the engine uses for this kind of object in logs and type lookups.
    virtual const char* KindName() const noexcept = 0;
    String ToString() const override;

    // The platform's static object operations, reachable unqualified inside components.
    static void Destroy(EngineObject* obj, float delaySeconds = 0);
    static void DestroyImmediate(EngineObject* obj);
    static void DontDestroyOnLoad(GameObject* go);
    static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation);
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);

protected:
    // Called once when the engine destroys the object (explicitly, with its scene, or with
    // the bundle it came from); drops what it holds.
    virtual void OnEngineDestroy() {}

private:
    friend class Engine;
    friend class GameObject;
    friend void DestroyAsset(EngineObject* asset);
    String name_;
    int32_t instanceId_;
    bool destroyed_ = false;
};

// True when the object exists and the engine has not destroyed it.
inline bool Alive(const EngineObject* o) noexcept { return o && !o->IsDestroyed(); }
template <class T>
bool Alive(const gs::Ref<T>& r) noexcept { return Alive(r.Get()); }

// Destroys an asset (texture, clip, material, template ...) at once: it compares as none.
void DestroyAsset(EngineObject* asset);

template <class T, class U>
gs::Ref<T> RefCast(const gs::Ref<U>& r) {
    return gs::Ref<T>(dynamic_cast<T*>(r.Get()));
}

// UTF-8 helpers for log texts.
inline std::string U8(const String& s) { return s.ToUtf8(); }

}  // namespace gs::engine
