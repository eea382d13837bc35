#pragma once
// The interface root: scales its object so that the design height (manualHeight units)
// fills the camera's view height of 2 world units.
#include "platform/engine/GameObject.h"
#include "platform/widgets/WidgetComponent.h"

namespace gs::widgets {

class UIRoot final : public WidgetComponent {
public:
    enum class Scaling { PixelPerfect = 0, FixedSize = 1, FixedSizeOnMobiles = 2 };

    GS_HOST_OBJECT(UIRoot)
    const char* KindName() const noexcept override { return "UIRoot"; }

    Scaling scalingStyle = Scaling::FixedSize;
    int32_t manualHeight = 640;
    int32_t minimumHeight = 320;
    int32_t maximumHeight = 1536;
    // The height the root lays out for: manualHeight for the fixed styles, else the screen
    // height kept within the minimum and maximum.
    int32_t activeHeight() const;
    // Units per screen pixel.
    float GetPixelSizeAdjustment(int32_t screenHeight) const;
    // 2 / activeHeight (640 gives 0.003125).
    float scale() const;

    void Start() override { Update(); }
    void Update() override;
    void Serialize(engine::FieldIO& io) override;
};

}  // namespace gs::widgets
