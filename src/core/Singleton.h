#pragma once
// A registry of components by type name on one scene object ("Singleton") that survives
// scene loads. Component types are found by name in the engine's component registry.
// Main thread only.
#include "platform/engine/Component.h"

namespace gs {

class Singleton final : public engine::Component {
public:
    GS_HOST_OBJECT(Singleton)

    // The component registered under name, made on the container at the first request.
    // A name that names no component type throws KeyNotFoundException.
    static engine::Component* getInstance(const String& name);
    // A live entry on a live container; an entry whose component was destroyed is absent.
    static bool IsCreatedInstance(const String& name);
    void RemoveInstance(const String& name);
    static bool IsDestroying();
    static engine::GameObject* Container();

    void Awake() override;
    void OnApplicationQuit() override;
};

// A component whose Init has no effect.
class QuenlorDump final : public engine::Component {
public:
    GS_HOST_OBJECT(QuenlorDump)
    static void Init() {}
};

}  // namespace gs
