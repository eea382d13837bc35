/*
 * Keeps the two-way link between a panel and its widgets and turns marked changes into a draw list
 * and draw calls. Setters and widget changes only raise flags; LateUpdate calls Rebuild when
 * mChanged or mAll is set, and Rebuild clears the flags at its end. mAll asks for a new visibility
 * test of every widget, while mOrderChanged asks for new sorting and batching. The widget lists
 * hold plain pointers, so each removal must also keep the widget's mPanel in step.
 */
#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/UIPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Serialize.h"
#include "platform/widgets/UIWidget.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

using detail::Clamp01;

namespace {
bool Finite(engine::Vector4 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
}  // namespace

UIPanel::UIPanel() = default;

UIPanel::~UIPanel() {
    // Widgets can outlive the panel, so their pointers back to it are cleared.
    for (UIWidget* w : mWidgets) w->mPanel = nullptr;
}

void UIPanel::set_alpha(float a) {
    a = Clamp01(a);
    if (a == mAlpha) return;
    mAlpha = a;
    // Marks the widgets themselves too, so that each one is filled again with the new alpha.
    MarkAll();
}

void UIPanel::set_clipping(Clipping c) {
    if (c == mClipping) return;
    mClipping = c;
    // Only visibility depends on the clipping, so widgets are tested again but not marked for
    // refilling.
    mAll = mChanged = true;
}

void UIPanel::set_clipRange(engine::Vector4 r) {
    // A range with a NaN or infinite part is ignored and the previous one stays.
    if (!Finite(r)) return;
    if (r == mClipRange) return;
    mClipRange = r;
    mAll = mChanged = true;
}

bool UIPanel::IsVisible(engine::Vector3 worldPos) const {
    if (mClipping == Clipping::None) return true;
    engine::Transform* t = transform();
    engine::Vector3 p = t ? t->InverseTransformPoint(worldPos) : worldPos;
    // A width or height of zero or less leaves that axis unlimited. The range (10, 0, 100, 0)
    // accepts x from -40 to 60 and any y.
    float hw = mClipRange.z * 0.5f, hh = mClipRange.w * 0.5f;
    bool inX = mClipRange.z <= 0 || std::fabs(p.x - mClipRange.x) <= hw;
    bool inY = mClipRange.w <= 0 || std::fabs(p.y - mClipRange.y) <= hh;
    return inX && inY;
}

bool UIPanel::IsVisible(const UIWidget* w) const {
    if (!w) return false;
    if (mClipping == Clipping::None) return true;
    engine::Transform* wt = w->transform();
    engine::Transform* t = transform();
    if (!wt || !t) return true;
    engine::Vector2 pv = w->pivotOffset();
    // A widget fills a unit square in its own space, shifted by its pivot. Two opposite corners
    // are taken into panel space, and the box they span must overlap or touch the clip area.
    engine::Vector3 a = t->InverseTransformPoint(wt->TransformPoint({-pv.x, -pv.y, 0}));
    engine::Vector3 b = t->InverseTransformPoint(wt->TransformPoint({1 - pv.x, 1 - pv.y, 0}));
    float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    float minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    float hw = mClipRange.z * 0.5f, hh = mClipRange.w * 0.5f;
    bool inX = mClipRange.z <= 0 || (maxX >= mClipRange.x - hw && minX <= mClipRange.x + hw);
    bool inY = mClipRange.w <= 0 || (maxY >= mClipRange.y - hh && minY <= mClipRange.y + hh);
    return inX && inY;
}

void UIPanel::Refresh() { MarkAll(); }

void UIPanel::MarkAll() {
    for (UIWidget* w : mWidgets) w->mChanged = true;
    mAll = mChanged = mOrderChanged = true;
}

// Climbs from t and returns the first panel met. If there is none, top has ended on the root of
// the hierarchy, which is where a new panel goes.
UIPanel* UIPanel::Find(engine::Transform* t, bool createIfMissing) {
    engine::Transform* top = nullptr;
    for (engine::Transform* p = t; p; p = p->parent()) {
        if (engine::GameObject* go = p->gameObject())
            if (UIPanel* panel = go->GetComponent<UIPanel>()) return panel;
        top = p;
    }
    if (!createIfMissing || !top || !engine::Alive(top->gameObject())) return nullptr;
    return top->gameObject()->AddComponent<UIPanel>();
}

void UIPanel::AddWidget(UIWidget* w) {
    if (!w || w->mPanel == this) return;
    // Leaving the old panel first keeps a widget in one panel's list at a time.
    if (w->mPanel) w->mPanel->RemoveWidget(w);
    mWidgets.push_back(w);
    w->mPanel = this;
    w->mChanged = true;
    mChanged = mOrderChanged = true;
}

void UIPanel::RemoveWidget(UIWidget* w) {
    auto it = std::find(mWidgets.begin(), mWidgets.end(), w);
    if (it != mWidgets.end()) mWidgets.erase(it);
    // Taken out of the draw list at once, since drawList() can be read before the next rebuild.
    auto d = std::find(mDrawList.begin(), mDrawList.end(), w);
    if (d != mDrawList.end()) mDrawList.erase(d);
    if (w && w->mPanel == this) w->mPanel = nullptr;
    mChanged = mOrderChanged = true;
}

void UIPanel::OnEnable() {
    // Widgets enabled before this panel existed belong to it now.
    if (engine::GameObject* go = gameObject())
        for (UIWidget* w : go->GetComponentsInChildren<UIWidget>())
            if (w->mPanel != this && Find(w->transform()) == this) AddWidget(w);
    MarkAll();
}

void UIPanel::LateUpdate() {
    if (engine::Transform* t = transform()) {
        engine::Vector3 pos = t->position();
        if (!(pos == mLastPos)) {
            mLastPos = pos;
            // Clipping is tested in panel space, so a move can change which widgets are visible;
            // without clipping it changes nothing here.
            if (mClipping != Clipping::None) mAll = mChanged = true;
        }
    }
    if (mChanged || mAll) Rebuild();
}

void UIPanel::Rebuild() {
    ++mRebuildCount;
    // Works on a copy, so a widget that joins or leaves during the loop does not upset the
    // iteration. The mPanel checks skip those that have left.
    std::vector<UIWidget*> work = mWidgets;
    for (UIWidget* w : work) {
        if (w->mPanel != this) continue;
        engine::Transform* wt = w->transform();
        if (wt && wt->parent() != w->mParentSeen) {
            w->CheckParent();
            if (w->mPanel != this) continue;
        }
        // With mAll set, an unmarked widget skips OnFill but still has its visibility tested.
        if (!w->mChanged && !mAll) continue;
        if (w->mChanged) {
            w->mChanged = false;
            ++w->mRebuilds;
            w->OnFill();
        }
        bool vis = IsVisible(w);
        if (vis != w->mVisible) {
            w->mVisible = vis;
            mOrderChanged = true;
        }
    }
    if (mOrderChanged) {
        mDrawList.clear();
        for (UIWidget* w : mWidgets)
            if (w->mVisible) mDrawList.push_back(w);
        // Stable, so widgets of equal depth keep the order in which they were added.
        std::stable_sort(mDrawList.begin(), mDrawList.end(),
                         [](const UIWidget* a, const UIWidget* b) { return a->mDepth < b->mDepth; });
        // Counts the draw calls in use. Objects from the last rebuild are filled again before new
        // ones are made, and the resize below drops the surplus.
        size_t used = 0;
        const engine::EngineObject* key = nullptr;
        for (size_t i = 0; i < mDrawList.size(); ++i) {
            const engine::EngineObject* k = mDrawList[i]->batchKey();
            // Only neighbours in draw order share a batch: keys A, A, B, A give three draw calls
            // with 2, 1 and 1 widgets. The test for i == 0 opens a batch even when the first key
            // is null, which equals the starting key.
            if (i == 0 || k != key) {
                if (used == mDrawCalls.size()) mDrawCalls.push_back(gs::MakeRef<UIDrawCall>());
                UIDrawCall* dc = mDrawCalls[used++].Get();
                dc->material = gs::Ref<engine::EngineObject>(const_cast<engine::EngineObject*>(k));
                dc->depth = mDrawList[i]->mDepth;
                dc->widgetCount = 0;
                key = k;
            }
            ++mDrawCalls[used - 1]->widgetCount;
        }
        mDrawCalls.resize(used);
    }
    // Cleared before the callback, so changes made by the handler are left for the next late
    // update.
    mChanged = mAll = mOrderChanged = false;
    if (!onChange.IsNull()) {
        // Holds the panel alive in case the handler drops the last other reference to it.
        gs::Ref<UIPanel> keep(this);
        WidgetTools::InvokeDelegate(onChange, {}, "UIPanel.onChange");
    }
}

void UIPanel::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    // Read into locals so that bad input can be refused: an unknown clipping becomes None, and a
    // non-finite range leaves the old one in place.
    float a = mAlpha;
    Clipping c = mClipping;
    engine::Vector4 r = mClipRange;
    io.field("alpha", a);
    io.field("clipping", c);
    io.field("clipRange", r);
    io.field("clipSoftness", clipSoftness);
    io.field("orgClipRange", orgClipRange);
    io.field("depthPass", depthPass);
    io.field("debugInfo", debugInfo);
    if (io.reading()) {
        mAlpha = Clamp01(a);
        int ci = static_cast<int>(c);
        mClipping = ci >= 0 && ci <= 3 ? c : Clipping::None;
        if (Finite(r)) mClipRange = r;
        mAll = mChanged = true;
    }
}

void UIPanel::Traverse(gs::RefVisitor& v) const {
    engine::Component::Traverse(v);
    v.Visit(onChange);
}

void UIPanel::ClearRefs() {
    onChange = gs::Value();
    engine::Component::ClearRefs();
}

void UIPanel::OnEngineDestroy() {
    // Must come before the list is cleared, or the widgets would keep pointing to a destroyed
    // panel.
    for (UIWidget* w : mWidgets) w->mPanel = nullptr;
    mWidgets.clear();
    mDrawList.clear();
    mDrawCalls.clear();
    onChange = gs::Value();
    WidgetComponent::OnEngineDestroy();
}

}  // namespace gs::widgets
