#pragma once
// The login scene controller: the gateway request and the application of its reply, the
// selected server, the server-state request, the enter decision and the script-bundle step;
// and its screen side: the start and change-account animations, the agreement tick and the
// text panel of the agreement, privacy and age-advice texts.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/GlobalData.h"
#include "login/AssetContent.h"
#include "login/PanelUser.h"
#include "login/ServerInfo.h"
#include "platform/clr/DateTime.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Web.h"
#include "platform/reflect/HostType.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UITexture.h"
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
    // The screen side's references.
    gs::Ref<engine::GameObject> goFirst, ani_Start, ani_ReStart, userRuleTitle, userRuleInfo, ruleInfo, tiaoKuan;
    gs::Ref<PanelUser> user;
    gs::Ref<widgets::UIDraggablePanel> ruleDragPanel;   // the text panel's scroll area (may be absent)
    gs::Ref<widgets::UITexture> texFirst;
    int32_t mShowType = -1;   // -1 none shown or finished, 0 the sequence's user agreement showing
    std::vector<String> mRequestPermissions;
    static bool inited;               // the first start of a controller in this process happened
    static bool bCheckPermissioned;
    // The download-size confirmation of the scene (none: straight on to the channel login).
    gs::WeakRef<PanelConfrimUpdate> confrimUpdate;

    bool initDone = false;
    String strLoadingCS;
    static String mStrLastCsFileNameAndCRC;
    // Read by the scripts only: now + 6 s at start, now + 5 s whenever the boot panel restarts.
    static DateTime mMinWaitTime;
    static bool xieYiGou;
    // Per category, the entries of the last server-state reply (the script bundle never).
    static std::array<std::vector<Ref<AssetContent>>, 8> abContents;

    static PanelKvoLogin* Current();   // Main::panelKvoLogin as this type, or none
    void Awake() override;
    void Serialize(engine::FieldIO& io) override;
    // The scene's buttons (UIButtonMessage function names).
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
    Ref<AssetContent> CreateAssetContent(const String& url, BundleType rt) { return AssetContent::Create(url, rt); }
    void StartCorLoadCS(const Ref<AssetContent>& ac);
    // The scripts' requests: only logged, the answer is not used. Run them on this controller.
    engine::Routine httpGet(String url);
    // Until a login screen is current, looking every `step` seconds; no time-out, but one
    // warning naming `who` after 30 s.
    static engine::Routine WaitForCurrent(double step, const char* who);
    engine::Routine httpPost(String url, engine::WWWForm form);
    bool stateRequestRunning() const noexcept { return stateRequest_; }

    // The agreement tick (active: agreed), kept in the preference "DoesUserFirstEnterGame".
    void SetDefaultXieYiState(int32_t isStatr);
    void OnClickXieYi();
    void SaveXieYi();

    // Screen side.
    void Start() override;
    void OnPanelFirstDone();
    void ReloadTextureAfterLoadedFirstAB() {}
    void OpenYHFWXY() { ShowUserRuleInfo(0); }
    void OpenYSXY() { ShowUserRuleInfo(1); }
    void OnClickAgeTips() { ShowUserRuleInfo(2); }
    // 0 the user agreement, 1 the privacy policy (both downloaded), 2 the age advice.
    void ShowUserRuleInfo(int32_t type);
    void HideUserRule();
    void OpenUserRule();
    void OnClickICP();
    void CheckPermission() { bCheckPermissioned = true; }
    void OnPermissionGranted(const String& name);
    void OnPermissionDenied(const String& name);
    void OnPermissionDeniedAndDontAskAgain(const String& name);
    // The addresses of the two texts and of the registration authority.
    static String UserAgreementURL();
    static String PrivacyPolicyURL();
    static String IcpURL();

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
    engine::Routine CorInitGame();
    engine::Routine CorAnimation(bool changeAccount);
    engine::Routine CorLoadRuleInfo(String url);
    void PermissionAnswered(const char* what, const String& name);
    void SelectAfterReply();

    Ref<ServerList> mSelectServer;
    bool stateRequest_ = false;
};

}  // namespace gs
