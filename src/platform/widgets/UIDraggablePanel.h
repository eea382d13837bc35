#pragma once
// Scrolling: a draggable panel moves its clipped panel's content while the clip range
// stays over the same area of the screen; scroll bars and sliders show and set values.
#include "platform/engine/GameObject.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/reflect/Value.h"
#include "platform/widgets/UISprite.h"

namespace gs::widgets {

class UIPanel;
class UIScrollBar;

// Axis-aligned bounds (centre and size) in a panel's local space.
struct WidgetBounds {
    engine::Vector3 center, size;
    engine::Vector3 min() const { return center - size * 0.5f; }
    engine::Vector3 max() const { return center + size * 0.5f; }
};

class UIDraggablePanel final : public WidgetComponent {
public:
    enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };
    enum class ShowCondition { Always = 0, OnlyIfNeeded = 1, WhenDragging = 2 };

    GS_HOST_OBJECT(UIDraggablePanel)
    const char* KindName() const noexcept override { return "UIDraggablePanel"; }

    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    engine::Vector3 scale{1, 1, 0};   // which axes a drag moves
    float scrollWheelFactor = 0;
    float momentumAmount = 35;
    engine::Vector2 relativePositionOnReset;
    bool repositionClipping = false;
    gs::Ref<UIScrollBar> horizontalScrollBar;
    gs::Ref<UIScrollBar> verticalScrollBar;
    ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;

    UIPanel* panel() const;
    // Bounds of the content (every widget under the panel) in the panel's space.
    WidgetBounds bounds() const;
    bool shouldMoveHorizontally() const;
    bool shouldMoveVertically() const;

    // Content moves by `relative` (panel units); the clip range moves back by as much.
    void MoveRelative(engine::Vector3 relative);
    void MoveAbsolute(engine::Vector3 absolute);
    // Places the content by relative position 0..1 of its scroll range on each axis.
    void SetDragAmount(float x, float y, bool updateScrollbars);
    void ResetPosition();
    void UpdateScrollbars(bool recalculateBounds);
    // Keeps the content within the clip area (springing back unless instant).
    void RestrictWithinBounds(bool instant);
    // A scroll step, as a wheel gives it (negative scrolls the other way).
    void Scroll(float delta);
    // Drag input, from the panel's contents (UIDragPanelContents).
    void Press(bool pressed);
    void Drag(engine::Vector2 pixelDelta);

    void Start() override;
    void LateUpdate() override;
    void Serialize(engine::FieldIO& io) override;

private:
    friend class UIScrollBar;
    void OnScrollBar(UIScrollBar* bar);
    engine::Vector3 mMomentum;
    bool mPressed = false;
    bool mIgnoreCallbacks = false;
};

// Forwards drags on a widget to the draggable panel above it.
class UIDragPanelContents final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIDragPanelContents)
    const char* KindName() const noexcept override { return "UIDragPanelContents"; }
    gs::Ref<UIDraggablePanel> draggablePanel;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

class UIScrollBar final : public WidgetComponent {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };

    GS_HOST_OBJECT(UIScrollBar)
    const char* KindName() const noexcept override { return "UIScrollBar"; }

    gs::Ref<UISprite> background;
    gs::Ref<UISprite> foreground;
    Direction direction = Direction::Horizontal;
    bool inverted = false;
    // A delegate without arguments (or with the bar) raised when the value changes.
    gs::Value onChange;

    float scrollValue() const noexcept { return mScroll; }
    void set_scrollValue(float v);   // clamped to 0..1
    float barSize() const noexcept { return mSize; }
    void set_barSize(float v);       // clamped to 0..1
    float alpha() const;
    void set_alpha(float a);
    // Places the foreground inside the background by value and size.
    void ForceUpdate();

    void Start() override { ForceUpdate(); }
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;

protected:
    void OnEngineDestroy() override;

private:
    friend class UIDraggablePanel;
    void Changed();
    float mScroll = 0;
    float mSize = 1;
    gs::Ref<UIDraggablePanel> mPanelListener;
};

class UISlider final : public WidgetComponent {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };

    GS_HOST_OBJECT(UISlider)
    const char* KindName() const noexcept override { return "UISlider"; }

    static UISlider* current;
    gs::Ref<engine::Transform> foreground;
    gs::Ref<engine::Transform> thumb;
    Direction direction = Direction::Horizontal;
    gs::Ref<engine::GameObject> eventReceiver;
    String functionName = String("OnSliderChange");
    int32_t numberOfSteps = 0;
    engine::Vector2 fullSize{100, 20};

    float sliderValue() const noexcept { return mValue; }
    void set_sliderValue(float v);   // clamped, snapped to steps; notifies on change
    void ForceUpdate();

    void Start() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    void Set(float v, bool force);
    float mValue = 1;
};

}  // namespace gs::widgets
