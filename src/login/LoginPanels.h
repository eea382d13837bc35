#pragma once
// Small panels of the login scene: the account-login form's labels, the notice panel (whose
// closing leads to the agreement texts until the player has agreed), the earlier-account rows
// of the account panel, and the loading overlay.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/HostType.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"
#include "platform/widgets/UITexture.h"

namespace gs {

class PanelLoginName final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelLoginName)
    gs::Ref<widgets::UILabel> labelButtonLogin, labelButtonLoginYJ, labelInputLoginName, labelInputLoginPass,
        labelLoginNameHead, labelLoginPassHead, labelTitle;
    void Start() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelNotice final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelNotice)
    void Start() override;
    void OnDisable() override;
};

// A row of the account history: its login name is the text of its first label.
class OneAccountHis final : public engine::Component {
public:
    GS_HOST_OBJECT(OneAccountHis)
    String loginName() const;
    void set_loginName(const String& name);
    void OnClick();
    void OnClickDelete();
    static OneAccountHis* NewInstance(engine::GameObject* parent, const String& str);
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
};

// The generic loading overlay, made once from "Prefab/UI/PanelKvoLoading" and kept.
class PanelKvoLoading final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelKvoLoading)
    gs::Ref<widgets::UITexture> texBg;
    gs::Ref<widgets::UISprite> processBarFront;
    static float loadingStep, loadingStepLimit, speed;
    static int32_t lastRandomIndex;   // the last background picture, -1 none yet
    static gs::WeakRef<PanelKvoLoading> mSelfInstance;

    static void ShowLoading();
    static void HideLoading();
    static bool activeSelf();
    static void set_loadingStepIn(float v);
    static String strPercent();
    static void ForceChangeBg();

    void LateUpdate() override;
    void OnDisable() override { ChangeBg(); }
    void Serialize(engine::FieldIO& io) override;

private:
    void ChangeBg();
};

}  // namespace gs
