#pragma once
// Tints the slots of the skeleton animation beside it: every slot one colour, or named
// slots their own colours and the rest the common one.
#include <map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace gs {

class SkeletonAnimationColor final : public engine::Component {
public:
    GS_HOST_OBJECT(SkeletonAnimationColor)
    const char* KindName() const noexcept override { return "SkeletonAnimationColor"; }
    bool allChangeColor = false;
    engine::Color allColor = engine::Color::white();
    std::vector<String> slotNames;
    std::vector<engine::Color> slotColors;
    std::map<String, engine::Color> slots;
    gs::Ref<skeleton::SkeletonAnimation> mSkeletonAnimation;

    void Init();
    void SetColor(engine::Color c);
    void Recovery();
    void Start() override { Init(); }
    void Serialize(engine::FieldIO& io) override;

private:
    skeleton::Skeleton* Built();
    void Apply();
    static void MaskColor(skeleton::Skeleton& s, engine::Color c);
};

}  // namespace gs
