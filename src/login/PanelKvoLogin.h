#pragma once
// The login scene controller. So far: what the channel login reaches of it (the main screen
// object, the download-and-loading panel, the agreement tick state, ConfrimEnter) and the
// bundle lists of the last server-state reply; its gateway and screen sides are still to come.
#include <array>
#include <vector>

#include "login/AssetContent.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/HostType.h"

namespace gs {

class PanelDownloadAndLoading;

class PanelKvoLogin final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelKvoLogin)

    gs::Ref<engine::GameObject> panelMainGo;
    gs::WeakRef<PanelDownloadAndLoading> downloadAndLoading;

    static bool xieYiGou;
    // Per category, the entries of the last server-state reply (the script bundle never).
    static std::array<std::vector<Ref<AssetContent>>, 8> abContents;

    static PanelKvoLogin* Current();   // Main::panelKvoLogin as this type, or none
    void Awake() override;
    void ConfrimEnter();
    // panelMainGo off, the download-and-loading panel's object on (which starts the pipeline).
    void ShowDownloadAndLoading();
    // The download-and-loading panel reset and hidden, panelMainGo on.
    void BackToMainScreen();
};

}  // namespace gs
