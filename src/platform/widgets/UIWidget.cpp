/*
 * Keeps a widget's look and its membership in a panel. Setters skip equal values and otherwise
 * call MarkAsChanged, which flags the widget and alerts the panel. A widget joins a panel in
 * OnEnable, or in Start if none was found, and CheckParent moves it between panels. Each teardown
 * hook leaves the panel if one is still set.
 */
#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/UIWidget.h"

#include <algorithm>

#include "platform/engine/Serialize.h"
#include "platform/widgets/UIPanel.h"

namespace gs::widgets {

using detail::Clamp01;

namespace {
}  // namespace

UIWidget::~UIWidget() {
    if (mPanel) mPanel->RemoveWidget(this);
}

void UIWidget::set_color(engine::Color c) {
    c.a = Clamp01(c.a);
    if (c == mColor) return;
    mColor = c;
    MarkAsChanged();
}

void UIWidget::set_alpha(float a) {
    a = Clamp01(a);
    if (a == mColor.a) return;
    mColor.a = a;
    MarkAsChanged();
}

float UIWidget::finalAlpha() const { return mPanel ? mColor.a * mPanel->alpha() : mColor.a; }

void UIWidget::set_depth(int32_t d) {
    if (d == mDepth) return;
    mDepth = d;
    if (mPanel) mPanel->mOrderChanged = true;
    MarkAsChanged();
}

void UIWidget::set_pivot(Pivot p) {
    if (p == mPivot) return;
    mPivot = p;
    MarkAsChanged();
}

engine::Vector2 UIWidget::localSize() const {
    engine::Transform* t = transform();
    if (!t) return {};
    engine::Vector3 s = t->localScale();
    return {s.x, s.y};
}

engine::Vector2 UIWidget::pivotOffset() const {
    int i = static_cast<int>(mPivot);
    // The enum runs row by row, three to a row from the top, so remainder gives the column and
    // integer division the row. Right is 5: x = 2 * 0.5 = 1 and y = 1 - 1 * 0.5 = 0.5. An unknown
    // value counts as Center.
    if (i < 0 || i > 8) i = 4;
    float x = (i % 3) * 0.5f;
    float y = 1.0f - (i / 3) * 0.5f;
    return {x, y};
}

void UIWidget::CheckParent() {
    UIPanel* p = UIPanel::Find(transform());
    if (p != mPanel) {
        // Leaves the old panel before joining the new one, so the widget is not registered with
        // both.
        if (mPanel) mPanel->RemoveWidget(this);
        if (p) p->AddWidget(this);
    }
    mParentSeen = transform() ? transform()->parent() : nullptr;
}

void UIWidget::MarkAsChanged() {
    // Set even without a panel, so the change is not lost before the widget joins one.
    mChanged = true;
    if (mPanel) mPanel->WidgetChanged();
}

void UIWidget::MakePixelPerfect() {
    engine::Vector2 px = pixelSize();
    engine::Transform* t = transform();
    // A widget without a natural size keeps its scale rather than shrinking to zero.
    if (!t || px.x <= 0 || px.y <= 0) return;
    engine::Vector3 s = t->localScale();
    t->set_localScale({px.x, px.y, s.z});
    MarkAsChanged();
}

void UIWidget::OnEnable() {
    mChanged = true;
    if (!mPanel) {
        if (UIPanel* p = UIPanel::Find(transform())) p->AddWidget(this);
    } else {
        mPanel->WidgetChanged();
    }
    mParentSeen = transform() ? transform()->parent() : nullptr;
}

void UIWidget::Start() {
    // A widget enabled before any panel above it existed gets one now.
    if (!mPanel) {
        if (UIPanel* p = UIPanel::Find(transform(), true)) p->AddWidget(this);
        mParentSeen = transform() ? transform()->parent() : nullptr;
    }
}

void UIWidget::OnDisable() {
    if (mPanel) mPanel->RemoveWidget(this);
}

void UIWidget::OnDestroy() {
    if (mPanel) mPanel->RemoveWidget(this);
}

void UIWidget::OnEngineDestroy() {
    // Leaves the panel first, because the base call runs Serialize on this widget and drops its
    // references.
    if (mPanel) mPanel->RemoveWidget(this);
    WidgetComponent::OnEngineDestroy();
}

void UIWidget::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    engine::Color c = mColor;
    int32_t depth = mDepth;
    Pivot pivot = mPivot;
    io.field("color", c);
    io.field("depth", depth);
    io.field("pivot", pivot);
    // Loaded values are checked in locals and stored without the setters, so only the widget's own
    // flag is raised and the panel is not called. A pivot number of 12 would become Center.
    if (io.reading()) {
        c.a = Clamp01(c.a);
        mColor = c;
        mDepth = depth;
        int p = static_cast<int>(pivot);
        mPivot = p >= 0 && p <= 8 ? pivot : Pivot::Center;
        mChanged = true;
    }
}

}  // namespace gs::widgets
