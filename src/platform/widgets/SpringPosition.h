#pragma once
// Spring motions: an object (SpringPosition) or a draggable panel's content (SpringPanel)
// glides towards a target, faster the higher the strength, and stops on it.
#include "platform/engine/GameObject.h"
#include "platform/reflect/Value.h"
#include "platform/widgets/IgnoreTimeScale.h"

namespace gs::widgets {

class SpringPosition final : public IgnoreTimeScale {
public:
    GS_HOST_OBJECT(SpringPosition)
    const char* KindName() const noexcept override { return "SpringPosition"; }

    engine::Vector3 target;
    float strength = 10;
    bool worldSpace = false;
    bool ignoreTimeScale = false;
    // A delegate without arguments, raised when the motion arrives.
    gs::Value onFinished;
    gs::Ref<engine::GameObject> eventReceiver;
    String callWhenFinished;

    // Starts (or retargets) the motion of the object towards pos.
    static SpringPosition* Begin(engine::GameObject* go, engine::Vector3 pos, float strength);

    void Update() override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;

protected:
    void OnEngineDestroy() override;
};

class UIDraggablePanel;

class SpringPanel final : public IgnoreTimeScale {
public:
    GS_HOST_OBJECT(SpringPanel)
    const char* KindName() const noexcept override { return "SpringPanel"; }

    engine::Vector3 target;
    float strength = 10;
    gs::Value onFinished;

    // Moves the panel's content to pos (local position), keeping its clip area in place.
    static SpringPanel* Begin(engine::GameObject* go, engine::Vector3 pos, float strength);

    void Update() override;
    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;
};

}  // namespace gs::widgets
