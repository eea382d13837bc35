#pragma once
// The account panel of the login scene: four faces on one sliding sheet (login, register,
// bind, change password). It checks what the player typed and shows tips; it sends and stores
// nothing (the channel login logs players in).
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/HostType.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UICheckbox.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UIInput.h"
#include "platform/widgets/UISprite.h"

namespace gs {

class PanelUser final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelUser)
    void Serialize(engine::FieldIO& io) override;

    bool isInit = true;
    gs::Ref<widgets::TweenPosition> tpPos;
    gs::Ref<engine::GameObject> goBack, goAccountListbox, noticeGo;
    gs::Ref<widgets::UISprite> spriteTitle;
    gs::Ref<widgets::UIInput> ipLoginAccount, ipLoginPassword, ipRegisterAccount, ipRegisterPW1, ipRegisterPW2;
    gs::Ref<widgets::UIInput> ipPasswordOld, ipPasswordNew1, ipPasswordNew2, ipPasswordAccount;
    gs::Ref<widgets::UICheckbox> cbLoginSelect, cbSavePW;
    gs::Ref<widgets::UIGrid> gridAccountList;

    void Start() override;
    void OnEnable() override;

    void OnClickBack();
    void OnClickLoginRegister();
    void OnClickLoginBind();
    void OnClickLoginPassword();
    void OnClickLoginSelect(bool bState);
    void OnClickHideAccountList();
    void OnClickLoginLogin();
    void OnClickRegisterRegister();
    void OnClickRegisterBind() { OnClickRegisterRegister(); }
    void OnClickPasswordChange();
    void OnGetAccountDone() {}
    void OnClickLoginSavePW(bool) {}
    void OnClickLoginAuto() {}
    void OnClickLoginContinue() {}
    // The password input's default text for the account typed (a guest has none).
    void ChoosePasswordTips();

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    // One frame later, the account grid lays its rows out again.
    engine::Routine RepositionAccountHis();
    void Slide(engine::Vector3 from, engine::Vector3 to, bool back, const char* title);
};

}  // namespace gs
