/*
 * Shows how much has to be downloaded and passes the player's answer on: OK goes to the current
 * PanelKvoLogin, cancel ends the game through Main.
 */
#include "login/PanelConfrimUpdate.h"

#include "platform/engine/Serialize.h"
#include <cstdio>

#include "core/GlobalData.h"
#include "core/Main.h"
#include "login/PanelKvoLogin.h"
#include "platform/clr/Log.h"

namespace gs {

void PanelConfrimUpdate::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    io.field("labelTips", labelTips);
}

// Only the first placeholder is replaced, from "{0" to the next "}", whatever format it carries:
// "Size {0:F2} MB" with 12.5 gives "Size 12.50 MB". The text is set before the panel is shown.
void PanelConfrimUpdate::Init(float downloadSize) {
    const String format = Main::gData().GetMsg(String("MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT"));
    // The server's text is a format with one place, "{0}" or "{0:F2}"; anything else is shown as it is.
    char num[32];
    std::snprintf(num, sizeof num, "%.2f", static_cast<double>(downloadSize));
    String text = format;
    const int32_t open = format.IndexOf(String("{0"));
    if (open >= 0) {
        const int32_t close = format.IndexOf(u'}', open);
        if (close > open) text = format.Substring(0, open) + String::FromUtf8(num) + format.Substring(close + 1);
    }
    if (labelTips) labelTips->set_text(text);
    if (gameObject()) gameObject()->SetActive(true);
}

void PanelConfrimUpdate::OnClickOK() {
    if (PanelKvoLogin* p = PanelKvoLogin::Current()) p->OnRemindDownloadConfrimOK();
    if (gameObject()) gameObject()->SetActive(false);
}

// Names other than these two are reported as unhandled and are not passed to the base class.
bool PanelConfrimUpdate::ReceiveMessage(const String& name, const gs::Value*) {
    if (name == String("OnClickOK")) OnClickOK();
    else if (name == String("OnClickCancel")) OnClickCancel();
    else return false;
    return true;
}

void PanelConfrimUpdate::OnClickCancel() {
    if (Main* m = Main::Instance()) m->QuitGame();
}

}  // namespace gs
