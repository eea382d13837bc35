#include "ui/Boxes.h"

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "net/ServiceConnection.h"
#include "platform/engine/Serialize.h"
#include "ui/HubLink.h"

namespace gs {

using namespace engine;

namespace ui {

String Localise(const String& text) {
    if (text.Contains(String("MSG_")) || (!text.IsEmpty() && text[0] == u'_')) return Msg(text);
    return text;
}

}  // namespace ui

namespace {

void Show(const gs::Ref<widgets::UILabel>& label, const String& text) {
    if (Alive(label)) label->set_text(text);
}

String ButtonText(const String& given, const char* key) {
    return given.IsEmpty() ? ui::Msg(String(key)) : ui::Localise(given);
}

// After a button's action: the box closes, unless the action opened another box.
void CloseIfStillOpen(GameObject* self) {
    auto open = Main::messageBoxGo.Lock();
    if (!open || open.Get() == self) Main::CloseMessageBox();
}

// The box acts on its first click only, so an action that fails must not leave it open for good.
template <class Action>
void RunThenClose(GameObject* self, Action&& action) {
    try {
        action();
    } catch (...) {
        CloseIfStillOpen(self);
        throw;
    }
    CloseIfStillOpen(self);
}

void CallScript(const gs::WeakRef<DynScirptBehaviour>& dsb, const String& fn) {
    if (fn.IsEmpty()) return;
    if (auto d = dsb.Lock(); d && Alive(d.Get())) d->CallFunction(fn);
}

}  // namespace

// ---- MessageBox

void MessageBox::SetupMessageBox(const String& title, const String& text, const String& button, ui::Callback confirm) {
    Show(labelContent, ui::Localise(text));
    mDsb = gs::WeakRef<DynScirptBehaviour>();
    mStrOnOK = String();
    onPopupConfirm = std::move(confirm);
    Show(labelConfirmButton, ButtonText(button, "MSG_BUTTON_CONFIRM"));
    Show(labelTitle, ui::Localise(title));
}

void MessageBox::SetupMessageBox(const String& title, const String& text, const String& button, const String& function,
                                 DynScirptBehaviour* dsb) {
    Show(labelContent, ui::Localise(text));
    mDsb = gs::WeakRef<DynScirptBehaviour>(dsb);
    mStrOnOK = function;
    onPopupConfirm.Clear();
    Show(labelConfirmButton, ButtonText(button, "MSG_BUTTON_CONFIRM"));
    Show(labelTitle, ui::Localise(title));
}

void MessageBox::Start() { ui::PlaySoundEffect(String("TS_SE06_Warning")); }

void MessageBox::OnClickConfirm() {
    if (clicked_) return;
    clicked_ = true;
    gs::Ref<GameObject> self(gameObject());
    RunThenClose(self.Get(), [&] {
        if (onPopupConfirm)
            onPopupConfirm();
        else
            CallScript(mDsb, mStrOnOK);
    });
}

bool MessageBox::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name == String("OnClickConfirm")) {
        OnClickConfirm();
        return true;
    }
    return Component::ReceiveMessage(name, arg);
}

void MessageBox::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("labelTitle", labelTitle);
    io.field("labelContent", labelContent);
    io.field("labelConfirmButton", labelConfirmButton);
}

// ---- MessageBox2

void MessageBox2::Common(const String& title, const String& text, const String& okLabel, const String& cancelLabel) {
    Show(labelContent, ui::Localise(text));
    Show(labelConfirmButton, ButtonText(okLabel, "MSG_BUTTON_CONFIRM"));
    Show(labelCancelButton, ButtonText(cancelLabel, "MSG_BUTTON_CANCEL"));
    const bool key = title.Contains(String("MSG_")) || (!title.IsEmpty() && title[0] == u'_');
    if (!key && title.Contains(String(".png")) && Alive(spriteTitle)) {
        spriteTitle->set_spriteName(title.Replace(String(".png"), String()));
        spriteTitle->MakePixelPerfect();
        spriteTitle->gameObject()->SetActive(true);
        if (Alive(labelTitle)) labelTitle->gameObject()->SetActive(false);
        return;
    }
    Show(labelTitle, ui::Localise(title));
}

void MessageBox2::SetupMessageBox(const String& title, const String& text, const String& okLabel,
                                  const String& cancelLabel, ui::Callback confirm, ui::Callback cancel) {
    Common(title, text, okLabel, cancelLabel);
    onPopupConfirm = std::move(confirm);
    onPopupCancel = std::move(cancel);
    mDsb = gs::WeakRef<DynScirptBehaviour>();
    mStrOnOK = mStrOnCancel = String();
}

void MessageBox2::SetupMessageBox(const String& title, const String& text, const String& sprite, Vector3 spritePos,
                                  Vector3 spriteScale, const String& okLabel, const String& cancelLabel,
                                  const String& okFunction, const String& cancelFunction, DynScirptBehaviour* dsb) {
    Common(title, text, okLabel, cancelLabel);
    onPopupConfirm.Clear();
    onPopupCancel.Clear();
    mDsb = gs::WeakRef<DynScirptBehaviour>(dsb);
    mStrOnOK = okFunction;
    mStrOnCancel = cancelFunction;
    if (!sprite.IsEmpty() && Alive(spriteContent)) {
        spriteContent->gameObject()->SetActive(true);
        spriteContent->set_spriteName(sprite);
        spriteContent->transform()->set_localPosition(spritePos);
        spriteContent->transform()->set_localScale(spriteScale);
    }
}

void MessageBox2::Start() { ui::PlaySoundEffect(String("TS_SE06_Warning")); }

void MessageBox2::Click(bool ok) {
    if (clicked_) return;
    clicked_ = true;
    gs::Ref<GameObject> self(gameObject());
    const ui::Callback& cb = ok ? onPopupConfirm : onPopupCancel;
    RunThenClose(self.Get(), [&] {
        if (cb)
            cb();
        else
            CallScript(mDsb, ok ? mStrOnOK : mStrOnCancel);
    });
}

void MessageBox2::OnClickConfirm() { Click(true); }
void MessageBox2::OnClickCancel() { Click(false); }

bool MessageBox2::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name == String("OnClickConfirm")) {
        OnClickConfirm();
        return true;
    }
    if (name == String("OnClickCancel")) {
        OnClickCancel();
        return true;
    }
    return Component::ReceiveMessage(name, arg);
}

void MessageBox2::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("labelTitle", labelTitle);
    io.field("labelContent", labelContent);
    io.field("labelConfirmButton", labelConfirmButton);
    io.field("labelCancelButton", labelCancelButton);
    io.field("spriteTitle", spriteTitle);
    io.field("spriteContent", spriteContent);
}

// ---- PanelWait

float PanelWait::fTimeout = 10;

void PanelWait::Awake() { mTimeout = fTimeout > 0 ? fTimeout : 1e8f; }

void PanelWait::Update() {
    mTimeout -= UpdateRealTimeDelta();
    if (mTimeout >= 0 || fired_) return;
    fired_ = true;
    if (auto c = Main::gData().connection.load()) c->Disconnect();
    Main::isConnectionLost.store(true);
    Main::HideWaiting(false);
}

void PanelWait::Serialize(FieldIO& io) {
    IgnoreTimeScale::Serialize(io);
    io.field("goContent", goContent);
}

}  // namespace gs
