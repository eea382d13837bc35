// The hub's hooks into this layer.
#include "core/DynScirptBehaviour.h"
#include "core/HubServices.h"
#include "ui/Boxes.h"
#include "ui/Items.h"
#include "ui/ResourceManager.h"
#include "ui/ScreenAdapt.h"
#include "ui/UiBindings.h"

namespace gs {

void InstallUiServices() {
    HubServices& h = HubServices::Get();
    h.resourceManagerInit = [] { ResourceManager::Init(); };
    h.loadSound = [](const String& name) { return gs::Ref<engine::AudioClip>(ResourceManager::LoadSound(name)); };
    h.decodeBytes = [](std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out;
        return ResourceManager::Decrypt(bytes.data(), bytes.size(), out) ? out : bytes;
    };
    h.isLiuHai = [] { return PanelOffsetIphoneX::isLiuHai(); };
    h.setupMessageBox = [](engine::GameObject* box, const BoxSetup& s) {
        if (!engine::Alive(box)) return false;
        auto dsbRef = s.dsb.Lock();
        auto* dsb = dynamic_cast<DynScirptBehaviour*>(dsbRef.Get());
        if (!s.twoButtons) {
            auto* mb = box->GetComponent<MessageBox>();
            if (!mb) return false;
            if (s.scripted)
                mb->SetupMessageBox(s.title, s.text, s.okButton, s.okFunction, dsb);
            else
                mb->SetupMessageBox(s.title, s.text, s.okButton, ui::Callback(s.ok));
            return true;
        }
        auto* mb = box->GetComponent<MessageBox2>();
        if (!mb) return false;
        if (s.scripted)
            mb->SetupMessageBox(s.title, s.text, s.sprite, s.spritePos, s.spriteScale, s.okButton, s.cancelButton,
                                s.okFunction, s.cancelFunction, dsb);
        else
            mb->SetupMessageBox(s.title, s.text, s.okButton, s.cancelButton, ui::Callback(s.ok), ui::Callback(s.cancel));
        return true;
    };
    h.setConfirmBoxCancel = [](engine::GameObject* box, const String& function) {
        auto* mb = engine::Alive(box) ? box->GetComponent<MessageBox2>() : nullptr;
        if (!mb) return false;
        mb->SetStrOnCancel(function);
        return true;
    };
    h.newTipsBox = [](engine::GameObject* parent, const String& text) { OneTipsBox::NewInstance(parent, text); };
    h.newTipsTop = [](engine::GameObject* parent, const String& text) { OneTipsTop::NewInstance(parent, text); };
    h.setWaitTimeout = [](float timeout) { PanelWait::fTimeout = timeout; };
    h.showWaitContent = [](engine::GameObject* panel, bool show) {
        auto* w = engine::Alive(panel) ? panel->GetComponent<PanelWait>() : nullptr;
        if (w && engine::Alive(w->goContent)) w->goContent->SetActive(show);
    };
}

}  // namespace gs
