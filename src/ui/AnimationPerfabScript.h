#pragma once
// Behaviour of effect objects: timed or animation-bound destruction and the placement
// offset the effect loader uses.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gs {

class AnimationPerfabScript final : public engine::Component {
public:
    GS_HOST_OBJECT(AnimationPerfabScript)
    const char* KindName() const noexcept override { return "AnimationPerfabScript"; }

    float deadTime = 0;
    engine::Vector3 offset{0, -50, -40};
    // For scripts and templates; not read here.
    float scale = 1;
    bool flyAngle = true;
    float moveSpeed = 0, flyWidth = 0;
    bool rotation = false, upAndDown = false;

    void Awake() override;
    void Update() override;
    void ForceEnd();
    void Serialize(engine::FieldIO& io) override;
};

}  // namespace gs
