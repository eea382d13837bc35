/*
 * Moves one sheet between its faces and checks the typed text, with a tip for the first rule
 * broken. The face buttons go through Slide, which aims the position tween, shows or hides the
 * back button and swaps the title sprite. Enabling the panel brings it back to the login face. The
 * login account input is shared: it decides the password hint, whether the password face opens and
 * which account that face shows.
 */
#include "login/PanelUser.h"

#include "platform/engine/Serialize.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "platform/engine/Engine.h"
#include "ui/PanelParts.h"

namespace gs {

void PanelUser::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    io.field("tpPos", tpPos);
    io.field("goBack", goBack);
    io.field("goAccountListbox", goAccountListbox);
    io.field("noticeGo", noticeGo);
    io.field("spriteTitle", spriteTitle);
    io.field("ipLoginAccount", ipLoginAccount);
    io.field("ipLoginPassword", ipLoginPassword);
    io.field("ipRegisterAccount", ipRegisterAccount);
    io.field("ipRegisterPW1", ipRegisterPW1);
    io.field("ipRegisterPW2", ipRegisterPW2);
    io.field("ipPasswordOld", ipPasswordOld);
    io.field("ipPasswordNew1", ipPasswordNew1);
    io.field("ipPasswordNew2", ipPasswordNew2);
    io.field("ipPasswordAccount", ipPasswordAccount);
    io.field("cbLoginSelect", cbLoginSelect);
    io.field("cbSavePW", cbSavePW);
    io.field("gridAccountList", gridAccountList);
}

namespace {

String Msg(const char* key) { return Main::gData().GetMsg(String(key)); }
String TextOf(const gs::Ref<widgets::UIInput>& in) { return in ? in->text() : String(); }
// Lengths from 6 to 16 are accepted, so 5 and 17 fail. A missing input reads as empty through
// TextOf and fails too.
bool BadLength(const String& s) { return s.Length() < 6 || s.Length() > 16; }   // UTF-16 units

}  // namespace

void PanelUser::ChoosePasswordTips() {
    if (!ipLoginPassword) return;
    // An empty guest word is ruled out before the search, so a lacking translation makes nobody a
    // guest. The hint reflects the account at the time of the call and has to be chosen again
    // after the text changes.
    const String guest = Msg("MSG_GUEST");
    ipLoginPassword->set_defaultText(!guest.IsEmpty() && TextOf(ipLoginAccount).Contains(guest) ? Msg("MSG_GUEST_NO_PASSWORD")
                                                                                               : Msg("MSG_PASSWORD_TIPS"));
    ipLoginPassword->CheckIsEmpty();
}

void PanelUser::Start() {
    if (ipLoginAccount) ipLoginAccount->set_defaultText(Msg("MSG_ACCOUNT_TIPS"));
    ChoosePasswordTips();
    GlobalData::LocalizeLabels(gameObject(), false);
}

void PanelUser::OnEnable() {
    if (gameObject())
        if (HidePopup* hider = gameObject()->GetComponent<HidePopup>()) engine::Destroy(hider);
    OnClickBack();
}

engine::Routine PanelUser::MakeRoutine(const String& name) {
    if (name == String("RepositionAccountHis")) return RepositionAccountHis();
    return Component::MakeRoutine(name);
}

engine::Routine PanelUser::RepositionAccountHis() {
    // The grid may be destroyed during the frame of waiting, so it is tested afterwards.
    co_await engine::NextFrame();
    if (engine::Alive(gridAccountList)) gridAccountList->Reposition();
}

void PanelUser::Slide(engine::Vector3 from, engine::Vector3 to, bool back, const char* title) {
    if (tpPos) {
        // Both ends have to be in place before the tween is reset and played, since it runs
        // between them.
        tpPos->from = from;
        tpPos->to = to;
        tpPos->Reset();
        tpPos->PlayForward();
    }
    if (goBack) goBack->SetActive(back);
    if (spriteTitle) {
        spriteTitle->set_spriteName(String(title));
        spriteTitle->MakePixelPerfect();
    }
}

void PanelUser::OnClickBack() {
    // Starts from the sheet's present place, so the way back works from either side without a
    // jump. Without a tween the start is the origin.
    const engine::Vector3 here = tpPos && tpPos->gameObject() ? tpPos->position() : engine::Vector3{};
    Slide(here, engine::Vector3{0, 0, 0}, false, "load");
}

// Register and bind share the place at x = 500 and differ only in the title sprite; the password
// face lies on the other side, at -500.
void PanelUser::OnClickLoginRegister() { Slide({0, 0, 0}, {500, 0, 0}, true, "zhuce"); }
void PanelUser::OnClickLoginBind() { Slide({0, 0, 0}, {500, 0, 0}, true, "bangding"); }

void PanelUser::OnClickLoginPassword() {
    const String account = TextOf(ipLoginAccount);
    const String guest = Msg("MSG_GUEST");
    if (account.IsEmpty()) Main::ShowTipsBox(String("MSG_USER_LOGIN_ACCOUNT_EMPTY"));
    else if (!guest.IsEmpty() && account.Contains(guest)) Main::ShowTipsBox(String("MSG_USER_LOGIN_PASSWORD_ACCOUNT_AUTO"));
    else Slide({0, 0, 0}, {-500, 0, 0}, true, "changeword");
}

void PanelUser::OnClickLoginSelect(bool bState) {
    if (goAccountListbox) goAccountListbox->SetActive(bState);
}

void PanelUser::OnClickHideAccountList() {
    // Only the tick is removed here; the list box itself is switched in OnClickLoginSelect.
    if (cbLoginSelect) cbLoginSelect->set_isChecked(false);
}

void PanelUser::OnClickLoginLogin() {
    // isInit starts true and no method of this class sets it back, so the first press shows the
    // notice and later ones hide it.
    if (isInit) {
        if (noticeGo) noticeGo->SetActive(true);
        isInit = false;
    } else if (noticeGo) {
        noticeGo->SetActive(false);
    }
}

void PanelUser::OnClickRegisterRegister() {
    if (BadLength(TextOf(ipRegisterAccount))) Main::ShowTipsBox(String("MSG_USER_LOGIN_ACCOUNT_LENGTH"));
    else if (BadLength(TextOf(ipRegisterPW1))) Main::ShowTipsBox(String("MSG_USER_LOGIN_PASSWORD_LENGTH"));
    else if (TextOf(ipRegisterPW1) != TextOf(ipRegisterPW2)) Main::ShowTipsBox(String("MSG_USER_REGISTER_PASSWORD_NOT_MATCH"));
}

void PanelUser::OnClickPasswordChange() {
    // Copied from the login face on each press, replacing what this field held. The second new
    // password needs no length test of its own, because it must equal the first.
    if (ipPasswordAccount) ipPasswordAccount->set_text(TextOf(ipLoginAccount));
    if (TextOf(ipPasswordAccount).IsEmpty()) Main::ShowTipsBox(String("MSG_USER_LOGIN_ACCOUNT_EMPTY"));
    else if (BadLength(TextOf(ipPasswordOld)) || BadLength(TextOf(ipPasswordNew1)))
        Main::ShowTipsBox(String("MSG_USER_LOGIN_PASSWORD_LENGTH"));
    else if (TextOf(ipPasswordNew1) != TextOf(ipPasswordNew2)) Main::ShowTipsBox(String("MSG_USER_REGISTER_PASSWORD_NOT_MATCH"));
}

}  // namespace gs
