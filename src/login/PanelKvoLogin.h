#pragma once
// The login scene controller: the gateway request and the application of its reply, the
// selected server, the server-state request, the enter decision and the script-bundle step.
// Its screen side (animations, agreement texts) is still to come.
#include <array>
#include <functional>
#include <vector>

#include "core/GlobalData.h"
#include "login/AssetContent.h"
#include "login/ServerInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/HostType.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"

namespace gs {


class PanelDownloadAndLoading;
class PanelConfrimUpdate;

class PanelKvoLogin final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelKvoLogin)

    // Widget references (bound by the scene; each may be none).
    gs::Ref<widgets::UILabel> verNew, notice, icp, selectServerName, selectServerPrefixName, selectServerState;
    gs::Ref<widgets::UISprite> selectServerStateIcon;
    gs::Ref<engine::GameObject> noticeGo, Label_Contact, gou;
    gs::Ref<engine::GameObject> panelMainGo;
    gs::WeakRef<PanelDownloadAndLoading> downloadAndLoading;
    // The download-size confirmation of the scene (none: straight on to the channel login).
    gs::WeakRef<PanelConfrimUpdate> confrimUpdate;

    bool initDone = false;
    String strLoadingCS;
    static String mStrLastCsFileNameAndCRC;
    static bool xieYiGou;
    // Per category, the entries of the last server-state reply (the script bundle never).
    static std::array<std::vector<Ref<AssetContent>>, 8> abContents;

    static PanelKvoLogin* Current();   // Main::panelKvoLogin as this type, or none
    void Awake() override;
    void Serialize(engine::FieldIO& io) override;
    // The screen's buttons send their click handlers by name ("OnClickEnterGame" ...).
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;

    void GetServerInfo();
    // Applies a read reply; false (nothing applied but the box) for a "Maintain" reply.
    bool ApplyServerInfo(const ServerInfoReply& reply);
    ServerList* selectServer() const { return mSelectServer.Get(); }
    void set_selectServer(const Ref<ServerList>& value);
    void OnClickEnterGame();
    void OnClickSwitchAccount();
    // Applies a read server-state reply.
    void ApplyServerState(const ServerStateReply& reply);
    void CheckEnterGame();
    void OnRemindDownloadConfrimOK();
    void OnDownloadConfrimOK();
    void OnDownloadConfrimCancel();
    void StartCorLoadCS(const Ref<AssetContent>& ac);
    bool stateRequestRunning() const noexcept { return stateRequest_; }

    // The agreement tick (active: agreed), kept in the preference "DoesUserFirstEnterGame".
    void SetDefaultXieYiState(int32_t isStatr);
    void OnClickXieYi();
    void SaveXieYi();

    void ConfrimEnter();
    // panelMainGo off, the download-and-loading panel's object on (which starts the pipeline).
    void ShowDownloadAndLoading();
    // The download-and-loading panel reset and hidden, panelMainGo on.
    void BackToMainScreen();

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    engine::Routine CorGetServerInfo();
    engine::Routine CorCheckServerState();
    engine::Routine CorLoadCS(Ref<AssetContent> ac);
    void SelectAfterReply();

    Ref<ServerList> mSelectServer;
    bool stateRequest_ = false;
};

}  // namespace gs
