#pragma once
// The modal boxes the hub opens and the waiting overlay.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/IgnoreTimeScale.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"
#include "ui/Callback.h"

namespace gs {

class DynScirptBehaviour;

namespace ui {
// Texts handed to boxes and tips: one that contains "MSG_" or begins with "_" is a
// localisation key and shows its message; any other is shown as it is.
String Localise(const String& text);
}  // namespace ui

// The one-button box.
class MessageBox final : public engine::Component {
public:
    GS_HOST_OBJECT(MessageBox)
    const char* KindName() const noexcept override { return "MessageBox"; }
    gs::Ref<widgets::UILabel> labelTitle, labelContent, labelConfirmButton;
    ui::Callback onPopupConfirm;
    gs::WeakRef<DynScirptBehaviour> mDsb;
    String mStrOnOK;

    void SetupMessageBox(const String& title, const String& text, const String& button, ui::Callback confirm);
    void SetupMessageBox(const String& title, const String& text, const String& button, const String& function,
                         DynScirptBehaviour* dsb);
    // The confirm button's click (a box acts on its first click only).
    void OnClickConfirm();

    void Start() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    bool clicked_ = false;
};

// The two-button box.
class MessageBox2 final : public engine::Component {
public:
    GS_HOST_OBJECT(MessageBox2)
    const char* KindName() const noexcept override { return "MessageBox2"; }
    gs::Ref<widgets::UILabel> labelTitle, labelContent, labelConfirmButton, labelCancelButton;
    gs::Ref<widgets::UISprite> spriteTitle, spriteContent;
    ui::Callback onPopupConfirm, onPopupCancel;
    gs::WeakRef<DynScirptBehaviour> mDsb;
    String mStrOnOK, mStrOnCancel;

    void SetupMessageBox(const String& title, const String& text, const String& okLabel, const String& cancelLabel,
                         ui::Callback confirm, ui::Callback cancel);
    void SetupMessageBox(const String& title, const String& text, const String& sprite, engine::Vector3 spritePos,
                         engine::Vector3 spriteScale, const String& okLabel, const String& cancelLabel,
                         const String& okFunction, const String& cancelFunction, DynScirptBehaviour* dsb);
    void SetStrOnCancel(const String& function) { mStrOnCancel = function; }
    void OnClickConfirm();
    void OnClickCancel();

    void Start() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    void Common(const String& title, const String& text, const String& okLabel, const String& cancelLabel);
    void Click(bool ok);
    bool clicked_ = false;
};

// The network waiting overlay: its count-down, on real time, closes the connection.
class PanelWait final : public widgets::IgnoreTimeScale {
public:
    GS_HOST_OBJECT(PanelWait)
    const char* KindName() const noexcept override { return "PanelWait"; }
    gs::Ref<engine::GameObject> goContent;
    static float fTimeout;
    float mTimeout = 1e8f;

    void Awake() override;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;

private:
    bool fired_ = false;
};

}  // namespace gs
