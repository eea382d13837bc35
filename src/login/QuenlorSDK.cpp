#include "login/QuenlorSDK.h"

#include "core/GlobalData.h"
#include "core/Main.h"
#include "login/ChannelSDKHandle.h"
#include "login/PanelKvoLogin.h"
#include "login/Payment.h"
#include "login/SecretLog.h"
#include "login/UserSystem.h"
#include "net/RPCServices.h"
#include "platform/clr/Log.h"
#include "platform/clr/Number.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/sdk/AndroidSide.h"
#include "platform/sdk/ChannelSdk.h"

namespace gs {

String QuenlorSDK::loginName;
String QuenlorSDK::loginPassword;
String QuenlorSDK::channel;
bool QuenlorSDK::mIsClickLogin = false;
String QuenlorSDK::mPackageNameSuffix;
gs::WeakRef<QuenlorSDK> QuenlorSDK::mInstance;
bool QuenlorSDK::isInitOK = false;

namespace {
bool FromPlatform(const char* what) {
    if (engine::Engine::Get().platform().deliveringPlatformMessage()) return true;
    log::Warning(String("QuenlorSDK:") + String(what) + String(" not from the platform side, dropped"));
    return false;
}
}  // namespace

String QuenlorSDK::GetPackageName() { return String("unknown"); }

void QuenlorSDK::Start() {
    // The Login scene loaded again brings its own facade: the kept one answers alone.
    if (QuenlorSDK* kept = mInstance.Lock().Get(); kept && kept != this && engine::Alive(kept)) {
        engine::Destroy(gameObject() ? static_cast<engine::EngineObject*>(gameObject()) : this);
        return;
    }
    if (gameObject()) engine::Engine::Get().DontDestroyOnLoad(gameObject());
    mInstance = gs::WeakRef<QuenlorSDK>(this);
    std::vector<String> parts = GetPackageName().Split(u'.');
    mPackageNameSuffix = parts.empty() ? String() : parts.back();
}

void QuenlorSDK::Login() {
    mIsClickLogin = true;
    if (!loginName.IsEmpty())
        if (PanelKvoLogin* p = PanelKvoLogin::Current()) p->ConfrimEnter();
}

void QuenlorSDK::Logout() {
    loginName = String();
    if (sdk::ChannelSdk* s = sdk::ChannelSdk::Instance()) s->Logout();
}

void QuenlorSDK::Switch() { Logout(); }

void QuenlorSDK::OnLoginFaildFromServer() { loginName = String(); }

void QuenlorSDK::StartLogin() {
    GlobalData& g = Main::gData();
    MessageService_Client::StartLogin(0, loginName, loginPassword, false, g.acctType, g.loginServerId,
                                      GlobalData::RandomRange(1000000, 200000000));
}

void QuenlorSDK::Exit() {
    sdk::AndroidSide* a = sdk::AndroidSide::Instance();
    if (!a) {
        log::Warning(String("QuenlorSDK Exit occur error: no Android side"));
        engine::Engine::Get().Quit();
        return;
    }
    try {
        a->Call(String("com.unity3d.player.UnityPlayer"), String("currentActivity"));
        a->Call(String("android.app.Activity"), String("finishAffinity"));
        a->Call(String("java.lang.System"), String("exit"), {String("0")});
    } catch (const std::exception& e) {
        log::Warning(String("QuenlorSDK Exit occur error") + String::FromUtf8(e.what()));
    }
}

void QuenlorSDK::SendPayDone() {
    std::shared_ptr<Player> p = Main::gData().player.load();
    if (!p) {
        log::Warning(String("QuenlorSDK: no player for the pay-done command"));
        return;
    }
    const int32_t money = GlobalData::RandomRange(1, 10000);
    p->SendComman(String("{\"func\":88888,\"money\":") + String::FromUtf8(std::to_string(money)) + String("}"));
}

void QuenlorSDK::OnLoginResult(const String& result) {
    Main::HideWaiting(true);
    std::vector<String> parts = result.Split(u'#');
    // Account, channel and type only: the password is never logged, and a result of another
    // shape may hold it anywhere (a '#' inside it adds a field), so it shows only its count.
    if (parts.size() == 4)
        log::Warning(String("QuenlorSDK:OnLoginResult:") + parts[0] + String("#") + parts[2] + String("#") + parts[3]);
    else
        log::Warning(String("QuenlorSDK:OnLoginResult: a result of ") + gs::ToString(static_cast<int32_t>(parts.size())) + String(" fields"));
    if (!mIsClickLogin) {
        log::Warning(String("QuenlorSDK:OnLoginResult:not click Login button,and ignore it"));
        return;
    }
    mIsClickLogin = false;
    if (parts.size() != 4) {
        Main::ShowTipsBox(String("MSG_LOGIN_FAILD"));
        loginName = String();
        if (!PanelKvoLogin::Current()) Main::BackToLogin();
        return;
    }
    loginName = parts[2] + String("_") + parts[0];
    loginPassword = parts[1];
    AddLogSecret(loginPassword);
    channel = parts[2];
    int32_t type = 0;
    if (!Number::TryParse(parts[3].Trim(), type)) {
        log::Error(String("QuenlorSDK:OnLoginResult: the account type is not a decimal number"));
        return;
    }
    Main::gData().acctType = type;
    UserSystem::mUid = loginName;
    UserSystem::LoadLoginedAccountLvAndHeadicon(loginName);
    if (PanelKvoLogin* p = PanelKvoLogin::Current()) {
        p->ConfrimEnter();
    } else {
        Main::BackToLogin();
        StartRoutine(String("CorWaitLoginPanel"));
    }
}

void QuenlorSDK::OnPayResult(const String& result) {
    Main::HideWaiting(true);
    if (result == String("success")) {
        Main::ShowTipsBox(String("MSG_PAY_SUCCESS"));
        SendPayDone();
    } else if (result == String("cancel")) {
        Main::ShowTipsBox(String("MSG_PAY_CANCEL"));
    } else if (result == String("faild")) {
        Main::ShowTipsBox(String("MSG_PAY_FAILD"));
    } else {
        SendPayDone();
    }
}

void QuenlorSDK::OnNotifyPaySuccess() { SendPayDone(); }

bool QuenlorSDK::ReceiveMessage(const String& name, const gs::Value* arg) {
    const String text = arg && arg->IsString() ? arg->AsString() : String();
    const std::string n = name.ToUtf8();
    if (n == "OnLoginResult") {
        if (FromPlatform("OnLoginResult")) OnLoginResult(text);
    } else if (n == "OnPayResult" || n == "OnNotifyPaySuccess") {
        if (!FromPlatform(n.c_str())) return true;
        // A pay result without a pay that reached the SDK grants nothing.
        if (ChannelSDKHandle::lastClickPayTicks == 0) {
            log::Warning(String("QuenlorSDK:") + name + String(" without a pay, dropped"));
            return true;
        }
        if (n == "OnPayResult") OnPayResult(text);
        else OnNotifyPaySuccess();
    } else if (n == "OnGetLocalPrices") {
        Payment::OnGetLocalPrices(text);
    } else if (n == "OnShareSuccess") {
        OnShareSuccess(text);
    } else if (n == "ShowNotice") {
        ShowNotice();
    } else if (n == "OnShowTips") {
        Main::ShowTipsBox(text);
    } else if (n == "OnInitResult") {
        log::Info(String("QuenlorSDK:OnInitResult:") + text);
    } else if (n == "OnInitOK") {
        isInitOK = true;
    } else if (n == "ShowWaiting") {
        Main::ShowWaiting(-1, true);
    } else if (n == "HideWaiting") {
        Main::HideWaiting(true);
    } else if (n == "Back2Login") {
        loginName = String();
        if (!PanelKvoLogin::Current()) Main::BackToLogin();
    } else if (n == "OnQuitGame") {
        for (const char* root : {"MainMenuRoot", "LoginUIRoot"})
            if (engine::GameObject* go = engine::GameObject::Find(String(root))) go->SetActive(false);
        engine::Time::set_timeScale(1);
        log::Info(String("QuenlorSDK.LogAccount(gameexit)"));
        StopRoutine(String("CorExitGame"));
        StartRoutine(String("CorExitGame"), CorExitGame(0.01f));
    } else if (n == "ProcessQuitGameInApp") {
        Main::ShowConfirmBox(Main::gData().GetMsg(String("MSG_WARNING_LEAVE_GAME")), [] {
            if (Main* m = Main::Instance()) m->QuitGame();
        });
        if (engine::GameObject* box = Main::messageBoxGo.Lock().Get())
            box->transform()->set_localPosition(engine::Vector3{0, 0, -100000});
    } else {
        return Component::ReceiveMessage(name, arg);
    }
    return true;
}

engine::Routine QuenlorSDK::MakeRoutine(const String& name) {
    if (name == String("CorWaitLoginPanel")) return CorWaitLoginPanel();
    return Component::MakeRoutine(name);
}

engine::Routine QuenlorSDK::CorWaitLoginPanel() {
    Main::ShowWaiting(-1, true);
    co_await PanelKvoLogin::WaitForCurrent(0.5, "QuenlorSDK");
    PanelKvoLogin::Current()->ConfrimEnter();
    Main::HideWaiting(true);
}

engine::Routine QuenlorSDK::CorExitGame(float time) {
    co_await engine::WaitForSeconds(time);
    RequestChannelExit();
    Exit();
}

}  // namespace gs
