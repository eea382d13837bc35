#pragma once
// Widgets: the visible pieces of the interface. A widget keeps colour, alpha, depth and
// pivot; its size is its object's local scale (x, y). It does no per-frame work: a change
// marks it, and its nearest UIPanel rebuilds marked widgets in the panel's late update.
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/engine/Math.h"

namespace gs::widgets {

class UIPanel;

class UIWidget : public WidgetComponent {
public:
    enum class Pivot { TopLeft = 0, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    GS_HOST_OBJECT(UIWidget)
    const char* KindName() const noexcept override { return "UIWidget"; }
    ~UIWidget() override;

    engine::Color color() const noexcept { return mColor; }
    void set_color(engine::Color c);
    float alpha() const noexcept { return mColor.a; }
    void set_alpha(float a);   // clamped to 0..1
    // Alpha with the panel's alpha multiplied in.
    float finalAlpha() const;
    int32_t depth() const noexcept { return mDepth; }
    void set_depth(int32_t d);
    Pivot pivot() const noexcept { return mPivot; }
    void set_pivot(Pivot p);
    // The object's local scale (x, y): the widget's size in parent units.
    engine::Vector2 localSize() const;
    // Offset of the pivot from the widget's lower-left corner, in units of its size
    // (Center = (0.5, 0.5), TopLeft = (0, 1)).
    engine::Vector2 pivotOffset() const;

    // The nearest panel above (or on) the widget's object; null until it is enabled.
    UIPanel* panel() const noexcept { return mPanel; }
    // Finds the panel again (after the widget moved to another parent).
    void CheckParent();

    // Marks the widget for rebuilding in its panel's next late update.
    void MarkAsChanged();
    bool isChanged() const noexcept { return mChanged; }
    // Visible against its panel's clipping, as of the last rebuild.
    bool visibleFlag() const noexcept { return mVisible; }
    // Number of rebuilds so far (for inspection).
    int32_t rebuildCount() const noexcept { return mRebuilds; }

    // Sets the size to the widget's natural pixel size (sprites, textures, labels).
    virtual void MakePixelPerfect();
    // The natural pixel size; (0, 0) when the widget has none.
    virtual engine::Vector2 pixelSize() const { return {}; }
    // Material of the widget (null for none); widgets of one material batch together.
    virtual const engine::EngineObject* batchKey() const { return nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::FieldIO& io) override;

    // Called by the panel when the widget is rebuilt. Derived widgets update their state
    // (label layout, sprite lookup) here.
    virtual void OnFill() {}

protected:
    void OnEngineDestroy() override;

private:
    friend class UIPanel;
    engine::Color mColor = engine::Color::white();
    int32_t mDepth = 0;
    Pivot mPivot = Pivot::Center;
    UIPanel* mPanel = nullptr;
    engine::Transform* mParentSeen = nullptr;
    bool mChanged = true;
    bool mVisible = true;
    int32_t mRebuilds = 0;
};

}  // namespace gs::widgets
