/*
 * Reacts to clicks on screen objects. Each component but the plain button takes the message
 * "OnClick" in ReceiveMessage, runs its own OnClick and passes other names to Component. Sliding
 * panels and pop-ups finish later than the click: SwitchPanel closes through the routine CorHide,
 * HidePopup through Update. The level-locked entries compare the account level at the moment of
 * use, and the click effect turns the pointer position into the sprite's local coordinates.
 */
#include "ui/PanelParts.h"

#include <algorithm>

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UIButtons.h"
#include "ui/Boxes.h"
#include "ui/HubLink.h"
#include "ui/Panels.h"

namespace gs {

using namespace engine;

namespace {
bool IsClick(const String& name) { return name == String("OnClick"); }
}  // namespace

// ---- SwitchPanel

void SwitchPanel::OnClick() { isShow ? Show() : Hide(); }

void SwitchPanel::Show() {
    // pos may be overwritten with the start of the slide, so its depth is saved first and put into
    // each new position: (5, 7, -250) becomes (2000, 0, -250) for RightToLeft and stays as it is
    // for None.
    z = pos.z;
    if (moveEff == MoveEff::RightToLeft) pos = Vector3{2000, 0, z};
    else if (moveEff == MoveEff::TopToBom) pos = Vector3{0, 1500, z};
    auto ui = UIManager::instance.Lock();
    GameObject* parent = nullptr;
    if (ui) parent = mTransform == parentTransform::panelAllPop ? ui->goAllPopPanel.Get() : ui->goAllMainPanel.Get();
    // Without a manager parent is still null, so this return also covers the uses of ui below.
    if (!Alive(parent)) {
        Logger::LogWarning(String("SwitchPanel: no parent group for ") + panelClassName);
        obj = nullptr;
        return;
    }
    DynScirptBehaviour* p = DynScirptBehaviour::ShowPanel(panelClassName, parent->transform(), pos);
    obj = gs::Ref<GameObject>(Alive(p) ? p->gameObject() : nullptr);
    if (!obj) return;
    if (moveEff == MoveEff::RightToLeft) {
        widgets::TweenPosition::Begin(obj.Get(), 0.3f, Vector3{0, 0, z});
    } else if (Alive(ui->goAllMainPanel)) {
        DynScirptBehaviour::ShowPanel(panelClassName, ui->goAllMainPanel->transform(), pos);
    }
}

void SwitchPanel::Hide() {
    z = pos.z;
    DynScirptBehaviour* p = DynScirptBehaviour::GetPanel(panelClassName);
    obj = gs::Ref<GameObject>(Alive(p) ? p->gameObject() : nullptr);
    if (!obj) return;
    if (moveEff == MoveEff::None) {
        DynScirptBehaviour::ClosePanel(panelClassName, false);
        return;
    }
    widgets::TweenPosition::Begin(obj.Get(), 0.3f, moveEff == MoveEff::TopToBom ? Vector3{0, 1500, z} : Vector3{2000, 0, z});
    // A second click during the slide restarts the wait instead of leaving two pending closes.
    StopRoutine(String("CorHide"));
    StartRoutine(String("CorHide"));
}

Routine SwitchPanel::MakeRoutine(const String& name) {
    if (name == String("CorHide")) return CorHide();
    return Component::MakeRoutine(name);
}

Routine SwitchPanel::CorHide() {
    // Longer than the 0.3-second tween started in Hide, so the slide is over before the panel is
    // closed.
    co_await WaitForSeconds(0.4);
    DynScirptBehaviour::ClosePanel(panelClassName, false);
}

bool SwitchPanel::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (!IsClick(name)) return Component::ReceiveMessage(name, arg);
    OnClick();
    return true;
}

void SwitchPanel::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("moveEff", moveEff);
    io.field("isShow", isShow);
    io.field("pos", pos);
    io.field("panelClassName", panelClassName);
    io.field("mTransform", mTransform);
}

// ---- HidePopup

void HidePopup::OnClick() {
    if (!Alive(mainPanel) || !Main::popupClickEnabled) return;
    Main::BlockPopupClicks();
    hide();
}

void HidePopup::hide() {
    if (Alive(mainPanel)) {
        isStart = true;
        // The tweens are gathered on the first hide only; ones added to the panel afterwards are
        // neither reversed nor waited for. Destroyed ones stay in the list, which is why each use
        // tests Alive.
        if (!collected_) {
            collected_ = true;
            for (auto* t : mainPanel->GetComponentsInChildren<widgets::UITweener>(false)) mTweens.emplace_back(t);
        }
        for (auto& t : mTweens)
            if (Alive(t) && t->tweenGroup == tweenGroup) t->PlayReverse();
    }
    // Called when the hiding starts, not when it ends, and also when there is no live panel.
    if (beginHide) beginHide();
}

void HidePopup::Update() {
    if (!isStart) return;
    // One enabled tween of the group is enough to wait another frame. With no tween in the group
    // the panel goes inactive on the first Update after hide.
    for (auto& t : mTweens)
        if (Alive(t) && t->tweenGroup == tweenGroup && t->enabled()) return;
    if (Alive(mainPanel)) mainPanel->SetActive(false);
    isStart = false;
    // Destroys the object this component sits on, which need not be mainPanel.
    if (isDestoryAfterHide) Destroy(gameObject());
}

bool HidePopup::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (!IsClick(name)) return Component::ReceiveMessage(name, arg);
    OnClick();
    return true;
}

void HidePopup::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("mainPanel", mainPanel);
    io.field("tweenGroup", tweenGroup);
    io.field("isTutorialDisableClick", isTutorialDisableClick);
    io.field("isDestoryAfterHide", isDestoryAfterHide);
}

// ---- level-locked entries

namespace {
// The account record's "LV"; without a record the entry stays locked.
bool LevelAtLeast(int32_t required) {
    return ui::AccountLevel() >= required;
}
}  // namespace

bool ShowTips::IsShow() const { return LevelAtLeast(reqLv); }

void ShowTips::Start() {
    if (Alive(labelLimitLV)) labelLimitLV->set_text(ui::Msg(notActiveShow));
}

void ShowTips::RefreshMenu() {
    // Unlocked shows the objects and hides the label, locked does the reverse. OnEnable runs this,
    // so a level gained while the entry is on show needs another call to become visible.
    const bool show = IsShow();
    for (auto& g : goActiveShows)
        if (Alive(g)) g->SetActive(show);
    if (Alive(labelLimitLV)) labelLimitLV->gameObject()->SetActive(!show);
}

void ShowTips::OnClick() {
    const bool unlocked = IsShow();
    if (!unlocked) Main::ShowTipsBox(notActiveTips);
    // A locked entry has these components switched off. The level is read again on each click, so
    // the first click after it is reached switches them back on.
    if (auto* t = gameObject()->GetComponent<widgets::UIButtonTween>()) t->set_enabled(unlocked);
    if (auto* a = gameObject()->GetComponent<widgets::UIButtonActivate>()) a->set_enabled(unlocked);
}

bool ShowTips::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (!IsClick(name)) return Component::ReceiveMessage(name, arg);
    OnClick();
    return true;
}

void ShowTips::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("reqLv", reqLv);
    io.field("notActiveTips", notActiveTips);
    io.field("notActiveShow", notActiveShow);
    io.field("goActiveShows", goActiveShows);
    io.field("labelLimitLV", labelLimitLV);
}

void ShowLoading::OnClick() {
    Logger::LogInfo("ShowLoading:OnClick");
    // Only the low byte of lv counts: 30 stays 30, but 260 becomes 4.
    if (LevelAtLeast(lv & 0xff)) ui::OpenLoadingOverlay();
}

bool ShowLoading::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (!IsClick(name)) return Component::ReceiveMessage(name, arg);
    OnClick();
    return true;
}

void ShowLoading::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("lv", lv);
}

// ---- scroll button, plain button

void PanelDragScroll::OnClick() {
    if (Alive(draggablePanel)) draggablePanel->Scroll(isLeft ? -delta : delta);
}

bool PanelDragScroll::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (!IsClick(name)) return Component::ReceiveMessage(name, arg);
    OnClick();
    return true;
}

void PanelDragScroll::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("draggablePanel", draggablePanel);
    io.field("delta", delta);
    io.field("isLeft", isLeft);
}

void ButtonMainScale::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("spriteUp", spriteUp);
    io.field("spriteDown", spriteDown);
}

// ---- click effect

float ShowClickEffect::scale = -1;
float ShowClickEffect::offsetX = 0;

void ShowClickEffect::OnClick() {
    ui::PlaySoundEffect(String("Kvo_click_open"));
    // The negative start value marks the measures as not yet computed; later clicks reuse them.
    // The layout is 960 by 640 units fitted to the screen height: at 2272 by 1280, scale is 2 and
    // offsetX is (2272 - 1920) * 0.5 / 2 = 88 units, the margin on each side.
    if (scale < 0) {
        scale = static_cast<float>(Screen::height()) / 640;
        offsetX = (static_cast<float>(Screen::width()) - scale * 960) * 0.5f / scale;
    }
    if (GameObject* tmpl = Resources::Load<GameObject>(String("Static/ClickEffect"))) {
        GameObject* fx = Instantiate(tmpl, Vector3{0, 0, -10}, Quaternion::identity());
        if (Alive(fx)) {
            if (auto* sprite = fx->GetComponentInChildren<widgets::UISprite>(true)) {
                fx->transform()->set_localScale(Vector3{0.003125f, 0.003125f, 1});
                const Vector3 p = Input::mousePosition();
                // Moves the origin from the screen's corner to its centre: at 2272 by 1280, a
                // pointer at (1136, 640) gives 568 - 480 - 88 = 0 and 320 - 320 = 0.
                sprite->transform()->set_localPosition(Vector3{p.x / scale - 480 - offsetX, p.y / scale - 320, 0});
                ui::DestroyLater(fx, 0.45f);
            } else {
                ui::DestroyLater(fx, 0);
            }
        }
    }
    ui::CallProcessNetwork(String("ShowClickEffectOnClick"));
}

bool ShowClickEffect::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (!IsClick(name)) return Component::ReceiveMessage(name, arg);
    OnClick();
    return true;
}

}  // namespace gs
