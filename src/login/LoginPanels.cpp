/*
 * Fills in the texts of the small login panels, runs the rows of earlier accounts and drives a
 * shared loading overlay. The rows and the notice look up PanelKvoLogin::Current() at the moment
 * of use and do nothing to it when it is gone. The overlay keeps its progress in statics: callers
 * show it and raise the limit, while LateUpdate moves the bar towards that limit and hides the
 * object near the end.
 */
#include "login/LoginPanels.h"

#include <algorithm>
#include <cstdio>

#include "core/GlobalData.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "login/BuiltInItem.h"
#include "login/PanelKvoLogin.h"
#include "login/PanelUser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "ui/HubLink.h"
#include "ui/ResourceManager.h"

namespace gs {

namespace {

String Msg(const char* key) { return Main::gData().GetMsg(String(key)); }
// A label that is unassigned or already destroyed is passed over, so a panel works with only part
// of its labels.
void SetText(const gs::Ref<widgets::UILabel>& l, const String& t) {
    if (engine::Alive(l)) l->set_text(t);
}

}  // namespace

// ---------------------------------------------------------------- PanelLoginName

void PanelLoginName::Serialize(engine::FieldIO& io) {
    // The strings are the keys that tie stored data to the members, so renaming a member must not
    // change its string.
    Component::Serialize(io);
    io.field("labelButtonLogin", labelButtonLogin);
    io.field("labelButtonLoginYJ", labelButtonLoginYJ);
    io.field("labelInputLoginName", labelInputLoginName);
    io.field("labelInputLoginPass", labelInputLoginPass);
    io.field("labelLoginNameHead", labelLoginNameHead);
    io.field("labelLoginPassHead", labelLoginPassHead);
    io.field("labelTitle", labelTitle);
}

// labelInputLoginName and labelInputLoginPass are left out here and keep whatever text they
// already hold.
void PanelLoginName::Start() {
    SetText(labelButtonLogin, Msg("MSG_LOGIN_BUTTON_LOGIN_HEAD"));
    SetText(labelButtonLoginYJ, Msg("MSG_LOGIN_BUTTON_LOGIN_YJ_HEAD"));
    SetText(labelLoginNameHead, Msg("MSG_LOGIN_NAME_HEAD"));
    SetText(labelLoginPassHead, Msg("MSG_LOGIN_PWD_HEAD"));
    SetText(labelTitle, Msg("MSG_LOGIN_TITLE"));
}

// ---------------------------------------------------------------- PanelNotice

void PanelNotice::Start() { GlobalData::LocalizeLabels(gameObject(), false); }

// The login panel may be gone by the time the notice is disabled, and the rules may already be
// open, so both are checked before opening them.
void PanelNotice::OnDisable() {
    if (engine::PlayerPrefs::GetInt(String("DoesUserFirstEnterGame"), 0) > 0) return;
    PanelKvoLogin* login = PanelKvoLogin::Current();
    if (!login || !engine::Alive(login->gameObject())) return;
    if (engine::Alive(login->ruleInfo) && login->ruleInfo->activeSelf()) return;
    login->OpenUserRule();
}

// ---------------------------------------------------------------- OneAccountHis

namespace {

// The order of the labels under the row decides which one holds the name. Without a label the
// getter gives an empty string and the setter does nothing.
widgets::UILabel* FirstLabel(const engine::Component* c) {
    if (!c->gameObject()) return nullptr;
    auto labels = c->gameObject()->GetComponentsInChildren<widgets::UILabel>(true);
    return labels.empty() ? nullptr : labels.front();
}

PanelUser* AccountPanel() {
    PanelKvoLogin* login = PanelKvoLogin::Current();
    return login && engine::Alive(login->user) ? login->user.Get() : nullptr;
}

}  // namespace

String OneAccountHis::loginName() const {
    widgets::UILabel* l = FirstLabel(this);
    return l ? l->text() : String();
}

void OneAccountHis::set_loginName(const String& name) {
    if (widgets::UILabel* l = FirstLabel(this)) l->set_text(name);
}

void OneAccountHis::OnClick() {
    PanelUser* user = AccountPanel();
    if (!user) return;
    if (engine::Alive(user->ipLoginAccount)) user->ipLoginAccount->set_text(loginName());
    user->ChoosePasswordTips();
    if (engine::Alive(user->cbLoginSelect)) user->cbLoginSelect->set_isChecked(false);
}

// The panel is looked up before the row is destroyed; afterwards only the local pointer is used,
// since this object may no longer exist. Destroying at once keeps the row out of the repositioning
// that follows.
void OneAccountHis::OnClickDelete() {
    PanelUser* user = AccountPanel();
    engine::DestroyImmediate(gameObject());
    if (user) user->StartRoutine(String("RepositionAccountHis"));
}

// Returns null when the item could not be made, so callers must check the result.
OneAccountHis* OneAccountHis::NewInstance(engine::GameObject* parent, const String& str) {
    OneAccountHis* t = NewBuiltInItem<OneAccountHis>("Static/Prefab/OneAccountHis", "OneAccountHis==null", parent, engine::Vector3{0, 0, 0});
    if (t) t->set_loginName(str);
    return t;
}

bool OneAccountHis::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name == String("OnClick")) OnClick();
    else if (name == String("OnClickDelete")) OnClickDelete();
    else return Component::ReceiveMessage(name, arg);
    return true;
}

// ---------------------------------------------------------------- PanelKvoLoading

float PanelKvoLoading::loadingStep = 0;
float PanelKvoLoading::loadingStepLimit = 0;
// Share of the remaining gap closed per second of frame time; ShowLoading puts it back to 1.
float PanelKvoLoading::speed = 1;
int32_t PanelKvoLoading::lastRandomIndex = -1;
// Weak, so it does not keep the overlay alive: once the object is destroyed, the next ShowLoading
// builds a new one.
gs::WeakRef<PanelKvoLoading> PanelKvoLoading::mSelfInstance;

void PanelKvoLoading::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    io.field("texBg", texBg);
    io.field("processBarFront", processBarFront);
}

void PanelKvoLoading::ShowLoading() {
    PanelKvoLoading* self = mSelfInstance.Lock().Get();
    if (!engine::Alive(self)) {
        engine::GameObject* tmpl = engine::Resources::Load<engine::GameObject>(String("Prefab/UI/PanelKvoLoading"));
        engine::GameObject* go = tmpl ? engine::Instantiate(tmpl, engine::Vector3{0, 0, -5}, engine::Quaternion::identity()) : nullptr;
        if (!engine::Alive(go)) {
            Logger::LogWarning(String("PanelKvoLoading: can't load Prefab/UI/PanelKvoLoading"));
            return;
        }
        go->transform()->set_localPosition(engine::Vector3{0, 0, -1.1f});
        self = go->GetComponent<PanelKvoLoading>();
        if (!self) {
            Logger::LogWarning(String("PanelKvoLoading: the template has no PanelKvoLoading"));
            Main::DestoryDelay(go, 0);
            return;
        }
        mSelfInstance = gs::WeakRef<PanelKvoLoading>(self);
    }
    // Progress is cleared before the object becomes active, so LateUpdate never starts from the
    // values of an earlier run.
    loadingStep = 0;
    loadingStepLimit = 0;
    speed = 1;
    if (engine::Alive(self->processBarFront)) self->processBarFront->set_fillAmount(0);
    self->gameObject()->SetActive(true);
}

void PanelKvoLoading::HideLoading() {
    if (PanelKvoLoading* self = mSelfInstance.Lock().Get(); engine::Alive(self)) self->gameObject()->SetActive(false);
}

bool PanelKvoLoading::activeSelf() {
    PanelKvoLoading* self = mSelfInstance.Lock().Get();
    return engine::Alive(self) && self->gameObject()->activeSelf();
}

// Adds to the limit rather than setting it, and stops at 1: a limit of 0.8 raised by 0.3 becomes
// 1.0.
void PanelKvoLoading::set_loadingStepIn(float v) { loadingStepLimit = std::min(loadingStepLimit + v, 1.0f); }

// Gives two fractions, not a percentage: step 0.5 with limit 0.8 reads "0.50/0.80".
String PanelKvoLoading::strPercent() {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f/%.2f", static_cast<double>(loadingStep), static_cast<double>(loadingStepLimit));
    return String::FromUtf8(buf);
}

void PanelKvoLoading::ForceChangeBg() {
    if (PanelKvoLoading* self = mSelfInstance.Lock().Get(); engine::Alive(self)) self->ChangeBg();
}

// Each frame closes part of the gap to the limit. At speed 1 and a frame of 0.05 s, a step of 0
// with limit 1 goes to 0.05, then 0.0975. The frame time is capped so that one long frame cannot
// make the bar jump. With a limit below 0.99 the overlay stays up until the limit is raised or
// HideLoading is called.
void PanelKvoLoading::LateUpdate() {
    if (loadingStep <= loadingStepLimit) {
        const float k = std::min(engine::Time::deltaTime(), 0.05f);
        loadingStep += (loadingStepLimit - loadingStep) * std::clamp(k * speed, 0.0f, 1.0f);
        if (engine::Alive(processBarFront)) processBarFront->set_fillAmount(loadingStep);
        if (loadingStep < 0.99f) return;
    }
    // Deactivating triggers OnDisable, which calls ChangeBg, so the next picture is chosen while
    // the overlay is hidden.
    gameObject()->SetActive(false);
    loadingStep = loadingStepLimit = 0;
    if (engine::Alive(processBarFront)) processBarFront->set_fillAmount(0);
}

void PanelKvoLoading::ChangeBg() {
    // Bounded: a generator that keeps repeating one number must not hold the frame.
    int32_t index = lastRandomIndex;
    for (int i = 0; i < 100 && index == lastRandomIndex; ++i) index = GlobalData::RandomRange(0, 5);
    // After 100 equal draws the current picture simply stays. On the first run the last index is
    // -1, so any drawn number from 0 up is accepted.
    if (index == lastRandomIndex) return;
    lastRandomIndex = index;
    ResourceManager::LoadImage(String("Login"), String::FromUtf8("LoginBg" + std::to_string(index) + ".jpg"), texBg.Get());
}

}  // namespace gs
