#pragma once
// The server list of the login screen: tabs (the account's servers, the recommended ones,
// groups of ten ids) and, for the chosen tab, one entry per server. An entry of a server the
// account has played on also shows its level, head icon, rank frame with diamonds and stars.
#include <climits>
#include <cstdint>
#include <map>

#include "core/GlobalData.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/HostType.h"
#include "platform/widgets/UICheckbox.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"
#include "platform/widgets/UITexture.h"

namespace gs {

class OneServerInfo;
class OneServerSelect;

class PanelServerList final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelServerList)
    // Tab indexes besides the groups of ten ids (n = id / 10).
    static constexpr int32_t kRecommended = -2;
    static constexpr int32_t kMine = -1;

    gs::Ref<widgets::UIGrid> gridServerSelect, gridServerInfo;
    gs::Ref<widgets::UIDraggablePanel> dpSelects, dpServerInfos;
    gs::Ref<widgets::UILabel> currentLabel;
    std::map<int32_t, gs::Ref<OneServerSelect>> mAllServerSelects;
    static gs::WeakRef<PanelServerList> instance;   // the panel last enabled

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Serialize(engine::FieldIO& io) override;

    void ShowServer(int32_t index);
    // The entries' draggable panel back at its start, at (143, -40, -5), clipped to 590 x 480.
    void ResetEntriesPanel();
    // Whether a server belongs to a tab.
    static bool InTab(const ServerList& s, int32_t index);
    // The title of a tab.
    static String TabTitle(int32_t index);

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    engine::Routine CorStart();
    engine::Routine CorShowServer(int32_t index);
};

class OneServerSelect final : public engine::Component {
public:
    GS_HOST_OBJECT(OneServerSelect)
    gs::Ref<widgets::UILabel> labelName;
    gs::Ref<widgets::UICheckbox> cbSelect;
    int32_t mServerIndex = INT32_MIN;   // any index counts as new
    std::map<int32_t, gs::Ref<OneServerInfo>> mAllServerInfos;   // nothing fills it

    int32_t serverIndex() const noexcept { return mServerIndex; }
    void set_serverIndex(int32_t index);
    void OnActivate(bool state);
    static OneServerSelect* NewInstance(engine::GameObject* parent, int32_t index);

    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
};

class OneServerInfo final : public engine::Component {
public:
    GS_HOST_OBJECT(OneServerInfo)
    gs::Ref<widgets::UISprite> spriteStateIcon, spriteSelfInfoFrame, zuan01, zuan02, zuan03;
    gs::Ref<widgets::UILabel> labelId, labelName;
    gs::Ref<widgets::UITexture> texIcon;
    gs::Ref<engine::GameObject> goSelfInfo, star;
    gs::Ref<ServerList> mServerList;
    gs::Ref<widgets::UICheckbox> cbSelect;
    gs::Ref<widgets::UIGrid> lvGrid;

    ServerList* serverList() const noexcept { return mServerList.Get(); }
    void set_serverList(const gs::Ref<ServerList>& server);
    void OnClick();
    static OneServerInfo* NewInstance(engine::GameObject* parent, const gs::Ref<ServerList>& server);

    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    void ShowRecord(const String& record);
};

}  // namespace gs
