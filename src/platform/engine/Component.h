#pragma once
// Components: the behaviour attached to a scene object, with the engine's life events and
// step routines. Events, in the order the engine delivers them:
//   Awake        once, when the object is first active in the hierarchy (inside Instantiate
//                or AddComponent for an active object)
//   OnEnable     each time the component becomes enabled and its object active
//   Start        once, before the component's first Update (the frame after its creation)
//   Update       each frame;  LateUpdate  each frame after the step routines
//   OnDisable    each time it stops being enabled and active; its step routines end
//   OnDestroy    once, when destroyed (only when Awake ran)
//   OnApplicationPause(bool), OnApplicationQuit
// An error thrown by an event or a routine is logged and the frame goes on.
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/engine/EngineObject.h"
#include "platform/engine/Routine.h"

namespace gs {
class Value;
}

namespace gs::engine {

class Engine;
class FieldIO;
class GameObject;
class Transform;

class Component : public EngineObject {
public:
    Component();
    ~Component() override;
    GS_HOST_OBJECT(Component)
    const char* KindName() const noexcept override { return "Component"; }

    // The registered type name ("AudioSource", "DynScirptBehaviour" ...), or the kind name.
    const String& TypeName() const noexcept { return typeName_; }

    GameObject* gameObject() const noexcept { return go_.Get(); }
    Transform* transform() const noexcept;
    // The scene object's name (components share it).
    const String& objectName() const noexcept;

    bool enabled() const noexcept { return enabled_; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const noexcept;

    // Step routines. A routine runs its first step at once (until its first wait); starting
    // one on a component that is not active and enabled logs an error and runs nothing.
    RoutineId StartRoutine(Routine routine);
    RoutineId StartRoutine(const String& name, Routine routine);
    // Starts the routine that MakeRoutine makes for this name (the platform's start by name).
    RoutineId StartRoutine(const String& name);
    void StopRoutine(const String& name);   // every running routine started under the name
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRunning(RoutineId id) const;
    int RunningRoutineCount() const noexcept { return routineCount_; }

    // Named messages (SendMessage / BroadcastMessage): answer true when handled. The
    // argument is null for a message without one.
    virtual bool ReceiveMessage(const String& name, const gs::Value* arg);

    // Fields read from and written to scene and template documents, and copied by
    // Instantiate. Call the base first.
    virtual void Serialize(FieldIO& io);

    // Life events (see the top of this file).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

protected:
    // Routines started by name only (StartRoutine(name)); null when the name is unknown.
    virtual Routine MakeRoutine(const String& name);
    // A component whose Update would do nothing for now leaves the frame's update list and
    // comes back, in its old place in the order, when it wants the call again. Any thread.
    void SetUpdateWanted(bool wanted);
    // The same from the constructor, before the engine knows the component.
    void StartWithoutUpdate() noexcept { wantsUpdate_.store(false, std::memory_order_relaxed); }
    bool updateWanted() const noexcept { return wantsUpdate_.load(std::memory_order_relaxed); }
    void OnEngineDestroy() override;

private:
    friend class Engine;
    friend class GameObject;
    friend class ComponentRegistry;
    friend class Transform;
    friend void PrepareComponent(Component* c, String typeName);
    template <class T> friend void InitComponentFlags(Component* c);

    gs::Ref<GameObject> go_;
    String typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledEventSent_ = false;   // OnEnable delivered, OnDisable not yet
    bool callsUpdate_ = true;
    bool callsLateUpdate_ = true;
    bool isBehaviour_ = true;         // Transform is not
    bool registered_ = false;         // known to the engine's frame (in the world)
    bool updatePending_ = false;      // waiting to re-enter the update list
    std::atomic<bool> wantsUpdate_{true};
    int32_t updateSlot_ = -1;
    uint64_t updateOrder_ = 0;        // place in the update order, from the first registration
    int routineCount_ = 0;
};

// Records which per-frame events a component type overrides, so the frame skips the rest.
template <class T>
void InitComponentFlags(Component* c) {
    // A type that declares (or inherits an override of) the event names it in its own class.
    c->callsUpdate_ = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
    c->callsLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
}

}  // namespace gs::engine
