#include "login/PanelKvoLogin.h"

#include "core/Main.h"
#include "login/PanelDownloadAndLoading.h"

namespace gs {

bool PanelKvoLogin::xieYiGou = false;
std::array<std::vector<Ref<AssetContent>>, 8> PanelKvoLogin::abContents;
bool PanelDownloadAndLoading::waittingDataSynFromServer = true;

void PanelDownloadAndLoading::Reset() { StopAllRoutines(); }

PanelKvoLogin* PanelKvoLogin::Current() { return dynamic_cast<PanelKvoLogin*>(Main::panelKvoLogin.Lock().Get()); }

void PanelKvoLogin::Awake() { Main::panelKvoLogin = gs::WeakRef<engine::Component>(this); }

void PanelKvoLogin::ShowDownloadAndLoading() {
    if (panelMainGo) panelMainGo->SetActive(false);
    if (PanelDownloadAndLoading* d = downloadAndLoading.Lock().Get())
        if (d->gameObject()) d->gameObject()->SetActive(true);
}

void PanelKvoLogin::BackToMainScreen() {
    if (PanelDownloadAndLoading* d = downloadAndLoading.Lock().Get()) {
        d->Reset();
        if (d->gameObject()) d->gameObject()->SetActive(false);
    }
    if (panelMainGo) panelMainGo->SetActive(true);
}

void PanelKvoLogin::ConfrimEnter() { ShowDownloadAndLoading(); }

}  // namespace gs
