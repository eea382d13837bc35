/*
 * Scrolls a clipped panel by moving its transform and shifting the clip centre the opposite way,
 * through MoveRelative, which then refreshes the bars. Input arrives by message at the contents
 * component and goes on to Press, Drag or Scroll; leftover momentum is spent in LateUpdate. Bars
 * and panel call each other, so mIgnoreCallbacks stops a bar set by the panel from moving the
 * panel again. Start must have linked the bars before their changes reach the panel. The slider
 * stands apart: it turns the touch position into a value and messages its receiver.
 */
#include "platform/widgets/UIDraggablePanel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

using detail::Clamp01;

namespace {

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Falls back to a itself when b is zero or not finite, so a flattened transform can't put
// infinities into the clip range.
float SafeDiv(float a, float b) { return b != 0 && std::isfinite(b) ? a / b : a; }


}  // namespace

UIPanel* UIDraggablePanel::panel() const {
    engine::GameObject* go = gameObject();
    return go ? go->GetComponent<UIPanel>() : nullptr;
}

WidgetBounds UIDraggablePanel::bounds() const {
    WidgetBounds b;
    engine::GameObject* go = gameObject();
    engine::Transform* pt = transform();
    if (!go || !pt) return b;
    bool any = false;
    engine::Vector3 lo, hi;
    for (UIWidget* w : go->GetComponentsInChildren<UIWidget>()) {
        engine::Transform* wt = w->transform();
        if (!wt) continue;
        engine::Vector2 pv = w->pivotOffset();
        // A widget covers a unit square in its own space, shifted by the pivot: pivotOffset (0.5,
        // 0.5) gives corners at -0.5 and 0.5. Going through world space brings both corners into
        // panel units, and the min and max below cope with mirrored scales.
        engine::Vector3 a = pt->InverseTransformPoint(wt->TransformPoint({-pv.x, -pv.y, 0}));
        engine::Vector3 c = pt->InverseTransformPoint(wt->TransformPoint({1 - pv.x, 1 - pv.y, 0}));
        if (!Finite(a) || !Finite(c)) continue;
        engine::Vector3 mn{std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)};
        engine::Vector3 mx{std::max(a.x, c.x), std::max(a.y, c.y), std::max(a.z, c.z)};
        if (!any) {
            lo = mn, hi = mx, any = true;
        } else {
            lo = {std::min(lo.x, mn.x), std::min(lo.y, mn.y), std::min(lo.z, mn.z)};
            hi = {std::max(hi.x, mx.x), std::max(hi.y, mx.y), std::max(hi.z, mx.z)};
        }
    }
    if (any) {
        b.center = (lo + hi) * 0.5f;
        b.size = hi - lo;
    }
    return b;
}

bool UIDraggablePanel::shouldMoveHorizontally() const {
    UIPanel* p = panel();
    if (!p || p->clipping() == UIPanel::Clipping::None) return true;
    return bounds().size.x > p->clipRange().z;
}

bool UIDraggablePanel::shouldMoveVertically() const {
    UIPanel* p = panel();
    if (!p || p->clipping() == UIPanel::Clipping::None) return true;
    return bounds().size.y > p->clipRange().w;
}

void UIDraggablePanel::MoveRelative(engine::Vector3 relative) {
    engine::Transform* t = transform();
    if (!t || !Finite(relative)) return;
    t->set_localPosition(t->localPosition() + relative);
    if (UIPanel* p = panel()) {
        // The clip range is in panel units while the position is in the parent's, hence the
        // division by scale: a move of 10 at scale 2 shifts the clip centre by -5.
        engine::Vector3 s = t->localScale();
        engine::Vector4 cr = p->clipRange();
        p->set_clipRange({cr.x - SafeDiv(relative.x, s.x), cr.y - SafeDiv(relative.y, s.y), cr.z, cr.w});
    }
    UpdateScrollbars(false);
}

void UIDraggablePanel::MoveAbsolute(engine::Vector3 absolute) {
    engine::Transform* t = transform();
    if (!t) return;
    MoveRelative(absolute - t->localPosition());
}

void UIDraggablePanel::SetDragAmount(float x, float y, bool updateScrollbars) {
    UIPanel* p = panel();
    engine::Transform* t = transform();
    if (!p || !t) return;
    x = Clamp01(x), y = Clamp01(y);
    WidgetBounds b = bounds();
    engine::Vector4 cr = p->clipRange();
    engine::Vector3 s = t->localScale();
    engine::Vector3 move;
    if (scale.x != 0 && b.size.x > cr.z) {
        float viewMin = cr.x - cr.z * 0.5f;
        // Content from 0 to 500 with the view at 0 to 200 leaves 300 to scroll, so x = 0.5 wants
        // the view to begin at 150 and the content moves by -150 times the scale. An axis whose
        // content fits, or whose scale is 0, stays put.
        float want = b.min().x + x * (b.size.x - cr.z);
        move.x = (viewMin - want) * s.x;
    }
    if (scale.y != 0 && b.size.y > cr.w) {
        float viewMax = cr.y + cr.w * 0.5f;
        // Measured from the top edge down, so y = 0 shows the top of the content and y = 1 the
        // bottom.
        float want = b.max().y - y * (b.size.y - cr.w);
        move.y = (viewMax - want) * s.y;
    }
    mIgnoreCallbacks = !updateScrollbars;
    MoveRelative(move);
    mIgnoreCallbacks = false;
}

void UIDraggablePanel::ResetPosition() {
    SetDragAmount(relativePositionOnReset.x, relativePositionOnReset.y, false);
    UpdateScrollbars(true);
}

void UIDraggablePanel::UpdateScrollbars(bool recalculateBounds) {
    (void)recalculateBounds;
    UIPanel* p = panel();
    if (!p) return;
    if (!engine::Alive(horizontalScrollBar) && !engine::Alive(verticalScrollBar)) return;
    WidgetBounds b = bounds();
    engine::Vector4 cr = p->clipRange();
    bool keep = mIgnoreCallbacks;
    // Setting a bar calls back into OnScrollBar, which would move the panel and come here again.
    // The earlier value is put back at the end because SetDragAmount may have raised the flag
    // already.
    mIgnoreCallbacks = true;
    if (engine::Alive(horizontalScrollBar)) {
        float content = b.size.x, view = cr.z;
        float range = content - view;
        // With content of 500, a view of 200 and 150 hidden on the left, the bar gets size 0.4 and
        // value 150 / 300 = 0.5. Content that fits gives size 1 and value 0.
        float hidden = (cr.x - view * 0.5f) - b.min().x;
        horizontalScrollBar->set_barSize(content > 0 ? Clamp01(view / content) : 1);
        horizontalScrollBar->set_scrollValue(range > 0 ? Clamp01(hidden / range) : 0);
    }
    if (engine::Alive(verticalScrollBar)) {
        float content = b.size.y, view = cr.w;
        float range = content - view;
        float hidden = b.max().y - (cr.y + view * 0.5f);
        verticalScrollBar->set_barSize(content > 0 ? Clamp01(view / content) : 1);
        verticalScrollBar->set_scrollValue(range > 0 ? Clamp01(hidden / range) : 0);
    }
    mIgnoreCallbacks = keep;
}

void UIDraggablePanel::OnScrollBar(UIScrollBar* bar) {
    if (mIgnoreCallbacks || !bar) return;
    // Both bars are read, not just the one that changed, because SetDragAmount places both axes;
    // an axis without a bar counts as 0.
    float x = engine::Alive(horizontalScrollBar) ? horizontalScrollBar->scrollValue() : 0;
    float y = engine::Alive(verticalScrollBar) ? verticalScrollBar->scrollValue() : 0;
    SetDragAmount(x, y, false);
}

void UIDraggablePanel::RestrictWithinBounds(bool instant) {
    UIPanel* p = panel();
    engine::Transform* t = transform();
    if (!p || !t || p->clipping() == UIPanel::Clipping::None) return;
    WidgetBounds b = bounds();
    engine::Vector4 cr = p->clipRange();
    engine::Vector3 offset;
    float viewMinX = cr.x - cr.z * 0.5f, viewMaxX = cr.x + cr.z * 0.5f;
    float viewMinY = cr.y - cr.w * 0.5f, viewMaxY = cr.y + cr.w * 0.5f;
    if (scale.x != 0) {
        // Content that fits is pinned to the left edge; larger content is corrected where a gap
        // shows. With the view at 0 to 200 and content at 50 to 550, the offset is -50.
        if (b.size.x <= cr.z || b.min().x > viewMinX) offset.x = viewMinX - b.min().x;
        else if (b.max().x < viewMaxX) offset.x = viewMaxX - b.max().x;
    }
    if (scale.y != 0) {
        // Vertically the top edge takes that role, so short content hangs from the top.
        if (b.size.y <= cr.w || b.max().y < viewMaxY) offset.y = viewMaxY - b.max().y;
        else if (b.min().y > viewMinY) offset.y = viewMinY - b.min().y;
    }
    engine::Vector3 s = t->localScale();
    offset = {offset.x * s.x, offset.y * s.y, 0};
    // The length is squared, so corrections shorter than 0.001 are ignored. Returning here also
    // keeps the momentum of a release inside the limits.
    if (engine::Vector3::Dot(offset, offset) < 1e-6f) return;
    // DragEffect::Momentum jumps into place too, even with instant false; MomentumAndSpring is the
    // one that eases back.
    if (instant || dragEffect != DragEffect::MomentumAndSpring) {
        MoveRelative(offset);
        mMomentum = {};
    } else {
        SpringPanel::Begin(gameObject(), t->localPosition() + offset, 13);
    }
}

void UIDraggablePanel::Scroll(float delta) {
    if (!enabled() || !std::isfinite(delta) || scrollWheelFactor == 0) return;
    engine::Vector3 move{scale.x * delta * scrollWheelFactor, scale.y * delta * scrollWheelFactor, 0};
    MoveRelative(move);
    if (restrictWithinPanel) RestrictWithinBounds(true);
}

void UIDraggablePanel::Press(bool pressed) {
    if (!enabled()) return;
    if (pressed) {
        // A spring still running would pull against the finger, and old momentum would carry on
        // after the release.
        if (auto* sp = gameObject()->GetComponent<SpringPanel>()) sp->set_enabled(false);
        mMomentum = {};
        mPressed = true;
        return;
    }
    mPressed = false;
    if (restrictWithinPanel) RestrictWithinBounds(dragEffect == DragEffect::None);
    UpdateScrollbars(true);
}

void UIDraggablePanel::Drag(engine::Vector2 pixelDelta) {
    if (!enabled()) return;
    if (disableDragIfFits && !shouldMoveHorizontally() && !shouldMoveVertically()) return;
    engine::Transform* t = transform();
    if (!t) return;
    engine::Vector3 world = detail::PixelsToWorld(pixelDelta);
    engine::Transform* parent = t->parent();
    engine::Vector3 local = world;
    // InverseTransformPoint also applies the parent's translation, so the converted origin is
    // subtracted to leave a pure displacement.
    if (parent) local = parent->InverseTransformPoint(world) - parent->InverseTransformPoint({0, 0, 0});
    engine::Vector3 move{local.x * scale.x, local.y * scale.y, 0};
    if (!Finite(move)) return;
    MoveRelative(move);
    // A drag replaces the momentum instead of adding to it, so the last one decides the glide: a
    // move of 10 with momentumAmount 35 leaves 3.5.
    if (dragEffect != DragEffect::None) mMomentum = move * (momentumAmount * 0.01f);
    if (restrictWithinPanel && dragEffect == DragEffect::None) RestrictWithinBounds(true);
}

void UIDraggablePanel::Start() {
    for (UIScrollBar* bar : {horizontalScrollBar.Get(), verticalScrollBar.Get()})
        if (engine::Alive(bar)) bar->mPanelListener = gs::Ref<UIDraggablePanel>(this);
    UpdateScrollbars(true);
}

void UIDraggablePanel::LateUpdate() {
    if (mPressed || dragEffect == DragEffect::None) return;
    if (engine::Vector3::Dot(mMomentum, mMomentum) < 1e-4f) {
        mMomentum = {};
        return;
    }
    float dt = static_cast<float>(engine::Engine::Current() ? engine::Engine::Current()->unscaledDeltaTime() : 0);
    // Exponential decay makes the glide independent of the frame rate, and the steps add up to the
    // starting momentum. At dt = 1/30 the factor is about 0.74, so a momentum of 3.5 moves the
    // content by about 0.9 and leaves about 2.6.
    float keepFactor = std::exp(-9.0f * dt);
    engine::Vector3 step = mMomentum * (1.0f - keepFactor);
    mMomentum = mMomentum * keepFactor;
    MoveRelative(step);
    if (engine::Vector3::Dot(mMomentum, mMomentum) < 1e-4f) {
        mMomentum = {};
        // The limits are applied as the glide dies, so momentum may carry the content past an edge
        // before it is brought back.
        if (restrictWithinPanel) RestrictWithinBounds(false);
    }
}

void UIDraggablePanel::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("restrictWithinPanel", restrictWithinPanel);
    io.field("disableDragIfFits", disableDragIfFits);
    io.field("dragEffect", dragEffect);
    io.field("scale", scale);
    io.field("scrollWheelFactor", scrollWheelFactor);
    io.field("momentumAmount", momentumAmount);
    io.field("relativePositionOnReset", relativePositionOnReset);
    io.field("repositionClipping", repositionClipping);
    io.field("horizontalScrollBar", horizontalScrollBar);
    io.field("verticalScrollBar", verticalScrollBar);
    io.field("showScrollBars", showScrollBars);
}

// ---- contents
bool UIDragPanelContents::ReceiveMessage(const String& name, const gs::Value* arg) {
    // Looked up on the first message and again if the panel has died. The three messages below
    // count as handled even when no panel is found.
    if (!engine::Alive(draggablePanel))
        if (engine::GameObject* go = gameObject())
            draggablePanel = gs::Ref<UIDraggablePanel>(go->GetComponentInParent<UIDraggablePanel>());
    UIDraggablePanel* p = engine::Alive(draggablePanel) ? draggablePanel.Get() : nullptr;
    const std::u16string_view n = name.View();
    if (n == u"OnPress") {
        if (p && enabled()) p->Press(detail::ArgBool(arg));
        return true;
    }
    if (n == u"OnDrag") {
        if (p && enabled()) p->Drag(detail::ArgVector2(arg));
        return true;
    }
    if (n == u"OnScroll") {
        if (p && enabled()) p->Scroll(static_cast<float>(detail::ArgNumber(arg)));
        return true;
    }
    return false;
}

void UIDragPanelContents::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("draggablePanel", draggablePanel);
}

// ---- scroll bar
void UIScrollBar::set_scrollValue(float v) {
    v = Clamp01(v);
    if (v == mScroll) return;
    mScroll = v;
    Changed();
}

void UIScrollBar::set_barSize(float v) {
    v = Clamp01(v);
    if (v == mSize) return;
    mSize = v;
    Changed();
}

float UIScrollBar::alpha() const {
    if (engine::Alive(foreground)) return foreground->alpha();
    if (engine::Alive(background)) return background->alpha();
    return 1;
}

void UIScrollBar::set_alpha(float a) {
    if (engine::Alive(foreground)) foreground->set_alpha(a);
    if (engine::Alive(background)) background->set_alpha(a);
}

// The foreground is placed first so that listeners find the bar already up to date. The delegate
// may destroy the bar, so it is held and checked before the panel is told.
void UIScrollBar::Changed() {
    ForceUpdate();
    gs::Ref<UIScrollBar> keep(this);
    if (!onChange.IsNull()) WidgetTools::InvokeDelegate(onChange, {gs::Value(this)}, "UIScrollBar.onChange");
    if (engine::Alive(this) && engine::Alive(mPanelListener)) mPanelListener->OnScrollBar(this);
}

void UIScrollBar::ForceUpdate() {
    if (!engine::Alive(background) || !engine::Alive(foreground)) return;
    engine::Transform* bt = background->transform();
    engine::Transform* ft = foreground->transform();
    if (!bt || !ft) return;
    engine::Vector3 bs = bt->localScale(), bp = bt->localPosition();
    engine::Vector3 fs = ft->localScale(), fp = ft->localPosition();
    float v = inverted ? 1.0f - mScroll : mScroll;
    if (direction == Direction::Horizontal) {
        float len = bs.x * mSize;
        // A background 200 wide centred at 0, with size 0.25 and value 0.5, gives a length of 50,
        // a left edge of -100 + 0.5 * 150 = -25 and a foreground centred at 0.
        float left = bp.x - bs.x * 0.5f + v * (bs.x - len);
        ft->set_localScale({len, fs.y, fs.z});
        ft->set_localPosition({left + len * 0.5f, fp.y, fp.z});
    } else {
        float len = bs.y * mSize;
        // Value 0 sits at the top unless inverted, matching the panel's vertical measure.
        float top = bp.y + bs.y * 0.5f - v * (bs.y - len);
        ft->set_localScale({fs.x, len, fs.z});
        ft->set_localPosition({fp.x, top - len * 0.5f, fp.z});
    }
    foreground->MarkAsChanged();
}

void UIScrollBar::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("background", background);
    io.field("foreground", foreground);
    io.field("direction", direction);
    io.field("inverted", inverted);
    float v = mScroll, s = mSize;
    io.field("scrollValue", v);
    io.field("barSize", s);
    if (io.reading()) {
        // Stored directly, so loading raises no change; Start places the foreground later.
        mScroll = Clamp01(v);
        mSize = Clamp01(s);
    }
}

void UIScrollBar::Traverse(gs::RefVisitor& v) const {
    engine::Component::Traverse(v);
    v.Visit(onChange);
}

void UIScrollBar::OnEngineDestroy() {
    onChange = gs::Value();
    // The panel refers to its bars and a linked bar refers back to the panel; dropping the
    // reference breaks that loop.
    mPanelListener = nullptr;
    WidgetComponent::OnEngineDestroy();
}

void UIScrollBar::ClearRefs() {
    onChange = gs::Value();
    mPanelListener = nullptr;
    engine::Component::ClearRefs();
}

// ---- slider
UISlider* UISlider::current = nullptr;

void UISlider::Start() { ForceUpdate(); }

void UISlider::set_sliderValue(float v) { Set(v, false); }

void UISlider::Set(float v, bool force) {
    v = Clamp01(v);
    // The steps count the stops, both ends included: with 5, an input of 0.6 becomes round(2.4) /
    // 4 = 0.5. A count of 0 or 1 leaves the value smooth. Comparing after snapping means a drag
    // within one stop notifies nobody.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (!force && v == mValue) return;
    mValue = v;
    ForceUpdate();
    if (engine::Alive(eventReceiver) && !functionName.IsEmpty()) {
        gs::Ref<UISlider> keep(this);
        UISlider* prev = current;
        current = this;
        gs::Value arg(mValue);
        eventReceiver->SendMessage(functionName, &arg, engine::SendMessageOptions::DontRequireReceiver);
        current = prev;
    }
}

void UISlider::ForceUpdate() {
    if (engine::Alive(foreground)) {
        engine::Vector3 s = foreground->localScale();
        if (direction == Direction::Horizontal)
            foreground->set_localScale({fullSize.x * mValue, s.y, s.z});
        else
            foreground->set_localScale({s.x, fullSize.y * mValue, s.z});
        WidgetTools::MarkChanged(foreground->gameObject());
    }
    if (engine::Alive(thumb)) {
        engine::Vector3 p = thumb->localPosition();
        if (direction == Direction::Horizontal)
            thumb->set_localPosition({fullSize.x * mValue, p.y, p.z});
        else
            thumb->set_localPosition({p.x, fullSize.y * mValue, p.z});
    }
}

bool UISlider::ReceiveMessage(const String& name, const gs::Value* arg) {
    const std::u16string_view n = name.View();
    if (n != u"OnPress" && n != u"OnDrag") return false;
    if (n == u"OnPress" && !detail::ArgBool(arg)) return true;
    engine::Transform* t = transform();
    if (!t || !enabled()) return true;
    for (UICamera* cam : UICamera::list()) {
        engine::Camera* c = cam->cachedCamera();
        if (!c) continue;
        engine::Vector2 px = UICamera::lastTouchPosition;
        // The first listed camera that has an engine camera turns pixels into slider space: a
        // local x of 30 over a fullSize.x of 100 gives 0.3. Points beyond the ends are clamped in
        // Set.
        engine::Vector3 local = t->InverseTransformPoint(c->ScreenToWorldPoint({px.x, px.y, 0}));
        float v = direction == Direction::Horizontal ? SafeDiv(local.x, fullSize.x) : SafeDiv(local.y, fullSize.y);
        if (std::isfinite(v)) Set(v, false);
        break;
    }
    return true;
}

void UISlider::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("foreground", foreground);
    io.field("thumb", thumb);
    io.field("direction", direction);
    io.field("eventReceiver", eventReceiver);
    io.field("functionName", functionName);
    io.field("numberOfSteps", numberOfSteps);
    io.field("fullSize", fullSize);
    float v = mValue;
    io.field("sliderValue", v);
    if (io.reading()) mValue = Clamp01(v);
}

}  // namespace gs::widgets
