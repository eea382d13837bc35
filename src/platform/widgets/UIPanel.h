#pragma once
// Panels own the widgets below them: in the late update a panel rebuilds its marked
// widgets, tests them against its clipping, orders the draw list by depth, batches it into
// draw calls by material and raises onChange. Panels keep an alpha that multiplies into
// their widgets' and a clip range (centre x, centre y, width, height in panel units).
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/engine/Math.h"
#include "platform/reflect/Value.h"

namespace gs::widgets {

class UIWidget;

// One batch of widgets that share a material, in draw order.
class UIDrawCall final : public gs::Object {
public:
    GS_HOST_OBJECT(UIDrawCall)
    gs::Ref<engine::EngineObject> material;   // null for widgets without one
    int32_t depth = 0;                        // depth of the batch's first widget
    int32_t widgetCount = 0;
};

class UIPanel final : public WidgetComponent {
public:
    enum class Clipping { None = 0, HardClip = 1, AlphaClip = 2, SoftClip = 3 };
    enum class DebugInfo { None = 0, Gizmos = 1, Geometry = 2 };

    GS_HOST_OBJECT(UIPanel)
    const char* KindName() const noexcept override { return "UIPanel"; }
    UIPanel();
    ~UIPanel() override;

    float alpha() const noexcept { return mAlpha; }
    void set_alpha(float a);   // clamped to 0..1; every widget is marked
    Clipping clipping() const noexcept { return mClipping; }
    void set_clipping(Clipping c);
    // Centre x, centre y, width, height.
    engine::Vector4 clipRange() const noexcept { return mClipRange; }
    void set_clipRange(engine::Vector4 r);
    engine::Vector2 clipSoftness = {40, 40};
    // The clip range the screen adaptation settled on; (1, 1, 1, 1) until something sets it.
    engine::Vector4 orgClipRange = {1, 1, 1, 1};
    DebugInfo debugInfo = DebugInfo::Gizmos;
    bool depthPass = false;
    // UIPanel.OnChangeDelegate (no arguments), raised after each rebuild.
    gs::Value onChange;

    // True when the world point lies inside the clip area (always without clipping).
    bool IsVisible(engine::Vector3 worldPos) const;
    bool IsVisible(const UIWidget* w) const;
    // Everything is rebuilt in the next late update.
    void Refresh();
    // Rebuilds now (what the late update does when something changed).
    void Rebuild();

    // The panel of a transform: the nearest one on it or above it; with createIfMissing a
    // panel is added to the topmost object when there is none.
    static UIPanel* Find(engine::Transform* t, bool createIfMissing = false);

    const std::vector<UIWidget*>& widgets() const noexcept { return mWidgets; }
    // Visible widgets in draw order (depth, then order of addition).
    const std::vector<UIWidget*>& drawList() const noexcept { return mDrawList; }
    const std::vector<gs::Ref<UIDrawCall>>& drawCalls() const noexcept { return mDrawCalls; }
    int32_t rebuildCount() const noexcept { return mRebuildCount; }

    void LateUpdate() override;
    void OnEnable() override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;

protected:
    void OnEngineDestroy() override;

private:
    friend class UIWidget;
    void AddWidget(UIWidget* w);
    void RemoveWidget(UIWidget* w);
    void WidgetChanged() noexcept { mChanged = true; }
    void MarkAll();

    float mAlpha = 1;
    Clipping mClipping = Clipping::None;
    engine::Vector4 mClipRange = {0, 0, 0, 0};
    std::vector<UIWidget*> mWidgets;
    std::vector<UIWidget*> mDrawList;
    std::vector<gs::Ref<UIDrawCall>> mDrawCalls;
    engine::Vector3 mLastPos;
    bool mChanged = true;
    bool mAll = true;
    bool mOrderChanged = true;
    int32_t mRebuildCount = 0;
};

}  // namespace gs::widgets
