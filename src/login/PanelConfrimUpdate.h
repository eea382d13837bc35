#pragma once
// The download-size confirmation of the login scene: OK goes on to the channel login,
// cancel quits.
#include "platform/engine/Component.h"
#include "platform/reflect/HostType.h"
#include "platform/widgets/UILabel.h"

namespace gs {

class PanelConfrimUpdate final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelConfrimUpdate)
    void Serialize(engine::FieldIO& io) override;
    gs::Ref<widgets::UILabel> labelTips;

    // The missing MiB through the localised "MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT" ("{0}"), then shown.
    void Init(float downloadSize);
    void OnClickOK();
    void OnClickCancel();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
};

}  // namespace gs
