/*
 * Measures the screen against a 960 x 640 design and applies one correction per component. The
 * shared Start delays OnStart until the screen is no longer portrait, and each OnStart then takes
 * a fresh ScreenExtent, decides whether its case applies and changes its target. Most corrections
 * add to or multiply the current value, so running OnStart twice would apply them twice. The notch
 * adapter stands apart: it has its own Start and relies on an answer cached for the process.
 */
#include "ui/ScreenAdapt.h"

#include "core/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UIPanel.h"

namespace gs {

using namespace engine;

// For 1136 x 640, R is 1.775 and E is (1136 - 960) / 2 = 88. For 1024 x 768, R is 1.333, E is
// about -53.3 and A is 40. E is therefore negative on screens narrower than 3:2, and A is negative
// on wider ones.
ScreenExtent ScreenExtent::Of(int width, int height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    ScreenExtent s{};
    // A screen without a size counts as exactly 3:2 with no excess, which also avoids dividing by
    // zero.
    if (W <= 0 || H <= 0) return ScreenExtent{1.5f, 0, 0};
    s.R = W / H;
    s.E = (W - H / 640 * 960) * 0.5f * 640 / H;
    s.A = (H - W / 960 * 640) * 0.5f * 960 / W;
    return s;
}

ScreenExtent ScreenExtent::Current() { return Of(Screen::width(), Screen::height()); }

bool ScreenExtent::Passes(OffsetScaleType ost) const {
    switch (ost) {
        case OffsetScaleType::OnlyZoomIn: return E <= 0.001f;
        case OffsetScaleType::OnlyZoomOut: return E >= -0.001f;
        default: return true;
    }
}

void PanelAdapterBase::Start() {
    if (Screen::width() < Screen::height())
        StartRoutine(String("CorStart"), CorStart());
    else
        OnStart();
}

// Checks again each frame, so OnStart never measures a portrait size.
Routine PanelAdapterBase::CorStart() {
    while (Screen::width() < Screen::height()) co_await NextFrame();
    OnStart();
}

namespace {
// Returns void so that an adapter can warn and leave in one return statement.
void Warn(const Component& c, const char* needs) {
    Logger::LogWarning(String(c.KindName()) + String(": ") + c.objectName() + String(" has no ") + String(needs));
}
}  // namespace

void PanelOffset::OnStart() {
    auto s = ScreenExtent::Current();
    if (s.R < 1.5f) return;
    Vector3 p = transform()->localPosition();
    // At E = 88 and percent 0.5, a left object moves 44 units further left and a right one 44
    // further right.
    p.x += isLeft ? -s.E * percent : s.E * percent;
    transform()->set_localPosition(p);
}

void PanelOffsetBoxCollider::OnStart() {
    auto s = ScreenExtent::Current();
    if (!s.Passes(ost)) return;
    auto* box = gameObject()->GetComponent<BoxCollider>();
    if (!box) return Warn(*this, "BoxCollider");
    // Both sides grow, hence the factor 2: E = 88 widens the box by 176. A negative E narrows it.
    box->size.x += 2 * s.E * percent;
}

void PanelOffsetDrag::OnStart() {
    auto s = ScreenExtent::Current();
    if (!s.Passes(ost)) return;
    auto* panel = gameObject()->GetComponent<widgets::UIPanel>();
    // A panel that does not clip has no range to adjust, so this leaves without a warning.
    if (!panel || panel->clipping() == widgets::UIPanel::Clipping::None) return;
    Vector4 r = panel->clipRange();
    r.x += s.E;
    r.z += 2 * s.E * percent;
    panel->set_clipRange(r);
    // Copied after the setter, so the recorded original range matches the adjusted one.
    panel->orgClipRange = panel->clipRange();
}

void PanelOffsetGrid::OnStart() {
    auto s = ScreenExtent::Current();
    if (!s.Passes(ost)) return;
    auto* grid = gameObject()->GetComponent<widgets::UIGrid>();
    if (!grid) return Warn(*this, "UIGrid");
    // With R = 1.775 and percent 0.5 the factor is 1.1375, which turns a 100-wide cell into
    // 113.75.
    grid->cellWidth *= (s.R - 1.5f) * percent + 1;
    // Asks the grid to lay its cells out again with the new width.
    grid->repositionNow = true;
}

void PanelOffsetLabel::OnStart() {
    auto s = ScreenExtent::Current();
    if (!s.Passes(ost)) return;
    auto* label = gameObject()->GetComponent<widgets::UILabel>();
    if (!label) return Warn(*this, "UILabel");
    // The cast drops the fraction: 2 * 88 * 0.3 = 52.8 adds 52.
    label->set_lineWidth(label->lineWidth() + static_cast<int32_t>(2 * s.E * percent));
}

void PanelOffsetSize::OnStart() {
    auto s = ScreenExtent::Current();
    if (!s.Passes(ost)) return;
    Vector3 sc = transform()->localScale();
    // Units are added to the scale, not multiplied in, which suits objects whose x scale is their
    // width. A scale of 1 would become 177 at E = 88.
    sc.x += 2 * s.E * percent;
    transform()->set_localScale(sc);
}

void PanelOffsetIpad::OnStart() {
    auto s = ScreenExtent::Current();
    if (s.R >= 1.5f) return;
    Vector3 p = transform()->localPosition();
    // E is negative here, so a left object moves right, towards the centre: about 53 units on 1024
    // x 768.
    if (isChangeX) p.x += isLeft ? -s.E * percent : s.E * percent;
    // Despite its name, isScale switches the vertical shift. A is positive here, so a top object
    // moves up.
    if (isScale) p.y += isTop ? s.A * percent : -s.A * percent;
    transform()->set_localPosition(p);
}

void PanelOffsetIpadScale::OnStart() {
    auto s = ScreenExtent::Current();
    if (s.R >= 1.5f) return;
    const float k = s.R / 1.5f;
    if (k < 1) transform()->set_localScale(Vector3{k, k, k});
    // A percent other than 1 replaces the aspect-based scale instead of multiplying it.
    if (percent != 1) transform()->set_localScale(Vector3{percent, percent, percent});
}

void PanelOffsetScale::OnStart() {
    auto s = ScreenExtent::Current();
    if (s.R >= 1.5f) return;
    // The same ratio as R / 1.5, for example 0.6667 / 0.75 = 0.889 on 1024 x 768.
    const float k = 0.6666667f / (static_cast<float>(Screen::height()) / static_cast<float>(Screen::width()));
    if (k > 0.99f || ost == OffsetScaleType::OnlyZoomOut) return;
    Vector3 sc = transform()->localScale();
    // Overwrites the authored x and y scale; z keeps its own value unless withZ is set.
    sc.x = sc.y = k * percent;
    if (withZ) sc.z = k * percent;
    transform()->set_localScale(sc);
}

void PanelFixFullSrceen::OnStart() {
    auto s = ScreenExtent::Current();
    if (s.R < 1.78125f) return;
    Vector3 sc = transform()->localScale();
    // Stretches x alone: 2280 x 1080 has R = 2.111, giving a factor of about 1.185.
    sc.x *= s.R / 1.78125f;
    transform()->set_localScale(sc);
}

void PanelOffset::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("isLeft", isLeft);
    io.field("percent", percent);
}
void PanelOffsetBoxCollider::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("percent", percent);
    io.field("ost", ost);
}
void PanelOffsetDrag::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("percent", percent);
    io.field("ost", ost);
}
void PanelOffsetGrid::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("percent", percent);
    io.field("ost", ost);
}
void PanelOffsetLabel::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("percent", percent);
    io.field("ost", ost);
}
void PanelOffsetSize::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("percent", percent);
    io.field("ost", ost);
}
void PanelOffsetIpad::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("isChangeX", isChangeX);
    io.field("isLeft", isLeft);
    io.field("isTop", isTop);
    io.field("isScale", isScale);
    io.field("percent", percent);
}
void PanelOffsetIpadScale::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("percent", percent);
}
void PanelOffsetScale::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("percent", percent);
    io.field("ost", ost);
    io.field("withZ", withZ);
}

int32_t PanelOffsetIphoneX::mIsLiuHai = -1;

bool PanelOffsetIphoneX::isLiuHai() {
    if (mIsLiuHai < 0) {
        // Stored before asking, so another platform, a missing engine or an unusable answer all
        // settle as "no" for later calls.
        mIsLiuHai = 0;
        if (Application::platform() == RuntimePlatform::Android) {
            auto* e = Engine::Current();
            if (e) {
                nlohmann::json answer = e->platform().CallAndroid(String("com.unity3d.player.UnityPlayer"), String("IsLiuHai"));
                // Only a JSON boolean true counts; a number or a string is taken as "no".
                if (answer.is_boolean() && answer.get<bool>()) mIsLiuHai = 1;
            }
        }
    }
    return mIsLiuHai >= 1;
}

// Runs at once, without the landscape wait of the other adapters.
void PanelOffsetIphoneX::Start() {
    if (!isLiuHai()) return;
    Vector3 p = transform()->localPosition();
    p.x += fOffset;
    transform()->set_localPosition(p);
}

}  // namespace gs
