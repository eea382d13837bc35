#include "login/ChannelSDKHandle.h"

#include "login/LoginPanels.h"
#include "ui/HubLink.h"

#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/PanelKvoLogin.h"
#include "login/QuenlorSDK.h"
#include "login/SecretLog.h"
#include "login/UserSystem.h"
#include "net/RPCServices.h"
#include "platform/clr/DateTime.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/ChannelSdk.h"

namespace gs {

bool ChannelSDKHandle::bInited = false;
bool ChannelSDKHandle::bClickEnterGame = false;
String ChannelSDKHandle::loginName;
String ChannelSDKHandle::loginPassword;
int64_t ChannelSDKHandle::lastClickPayTicks = 0;
int32_t ChannelSDKHandle::paysInFlight = 0;

namespace {

String Str(const nlohmann::json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end()) return String();
    if (it->is_string()) return String::FromUtf8(it->get<std::string>());
    if (it->is_number_integer()) return String::FromUtf8(std::to_string(it->get<int64_t>()));
    return String();
}

sdk::ChannelSdk* Sdk() {
    sdk::ChannelSdk* s = sdk::ChannelSdk::Instance();
    if (!s) log::Warning(String("ChannelSDKHandle: no channel SDK"));
    return s;
}

void InitSdk() {
    if (sdk::ChannelSdk* s = Sdk())
        s->Init(String::FromUtf8(Settings::GetString("sdk.appId", "gameshell")),
                String::FromUtf8(Settings::GetString("sdk.appKey", "gameshell-key")));
}

void TakeUser(const nlohmann::json& body) {
    const int32_t type = sdk::ChannelSdk::Instance() ? sdk::ChannelSdk::Instance()->ChannelType() : 5;
    ChannelSDKHandle::loginName = String("A_") + String::FromUtf8(std::to_string(type)) + String("_") + Str(body, "userId");
    ChannelSDKHandle::loginPassword = Str(body, "token");
    AddLogSecret(ChannelSDKHandle::loginPassword);
}

String UserLine(const nlohmann::json& body) {
    return String("uid:") + Str(body, "userId") + String(",username:") + Str(body, "userName") + String(",msg:") +
           Str(body, "msg");
}

bool IsPay(const std::string& n) { return n == "onPaySuccess" || n == "onPayFailed" || n == "onPayCancel"; }

}  // namespace

void ChannelSDKHandle::showLog(const String& title, const String& message) {
    log::Info(String("ChannelSDKHandle:") + title + String(":") + message);
}

void ChannelSDKHandle::Init() {
    gs::Ref<engine::GameObject> go = engine::GameObject::Create(String(sdk::ChannelSdk::kListenerObject));
    go->AddComponent<ChannelSDKHandle>();
    engine::Engine::Get().DontDestroyOnLoad(go.Get());
}

void ChannelSDKHandle::reInit() { InitSdk(); }

void ChannelSDKHandle::Start() {
    sdk::ChannelSdk* s = Sdk();
    if (!s) return;
    s->SetListener(objectName());
    if (engine::PlayerPrefs::GetInt(String("IsFirstLaunch"), 1) > 0) s->ShowPrivacy();
    else if (PanelKvoLogin::xieYiGou && !bInited) InitSdk();
}

bool ChannelSDKHandle::CheckNeedLogin() {
    if (loginName.IsEmpty()) return true;
    if (!bClickEnterGame) return false;
    if (PanelKvoLogin* p = PanelKvoLogin::Current()) p->ShowDownloadAndLoading();
    else Main::BackToLogin();
    Main::HideWaiting(true);
    return false;
}

void ChannelSDKHandle::StartLogin() {
    if (loginName.IsEmpty()) {
        if (PanelKvoLogin* p = PanelKvoLogin::Current()) p->BackToMainScreen();
        else Main::BackToLogin();
        return;
    }
    GlobalData& g = Main::gData();
    MessageService_Client::StartLogin(0, loginName, loginPassword, false, g.acctType, g.loginServerId,
                                      GlobalData::RandomRange(1000000, 200000000));
}

bool ChannelSDKHandle::QuitGame() {
    log::Info(String("QuitGame"));
    sdk::ChannelSdk* s = sdk::ChannelSdk::Instance();
    if (s && s->HasExitDialog()) {
        RequestChannelExit();
        return true;
    }
    return false;
}

engine::Routine ChannelSDKHandle::MakeRoutine(const String& name) {
    if (name == String("CorWaitLoginPanel")) return CorWaitLoginPanel();
    return Component::MakeRoutine(name);
}

engine::Routine ChannelSDKHandle::CorWaitLoginPanel() {
    Main::ShowWaiting(-1, true);
    co_await PanelKvoLogin::WaitForCurrent(0.1, "ChannelSDKHandle");
    RequestChannelLogin(false);
}

bool ChannelSDKHandle::ReceiveMessage(const String& name, const gs::Value* arg) {
    static const char* const kResults[] = {
        "onInitSuccess", "onInitFailed", "onLoginSuccess", "onSwitchAccountSuccess", "onLoginFailed",
        "onLogoutSuccess", "onSucceed", "onFailed", "onPaySuccess", "onPayFailed", "onPayCancel",
        "onExitSuccess", "onPrivaceAgree", "onPrivaceRefuse"};
    const std::string n = name.ToUtf8();
    bool known = false;
    for (const char* r : kResults) known = known || n == r;
    if (!known) return Component::ReceiveMessage(name, arg);
    if (!engine::Engine::Get().platform().deliveringPlatformMessage()) {
        log::Warning(String("ChannelSDKHandle: ") + name + String(" not from the SDK, dropped"));
        return true;
    }
    if (IsPay(n)) {
        if (paysInFlight <= 0) {
            log::Warning(String("ChannelSDKHandle: ") + name + String(" without a pay, dropped"));
            return true;
        }
        --paysInFlight;
    }
    const std::string text = arg && arg->IsString() ? arg->AsString().ToUtf8() : std::string();
    nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object()) {
        // The text may hold a token: only the callback's name is logged.
        log::Error(String("ChannelSDKHandle: the result of ") + name + String(" is not a JSON object"));
        if (n == "onLoginSuccess" || n == "onSwitchAccountSuccess") OnResult("onLoginFailed", {{"msg", "bad result"}});
        return true;
    }
    OnResult(n, body);
    return true;
}

void ChannelSDKHandle::OnResult(const std::string& n, const nlohmann::json& body) {
    PanelKvoLogin* panel = PanelKvoLogin::Current();
    if (n == "onInitSuccess") {
        bInited = true;
        showLog(String("onInitSuccess"), String());
        RequestChannelLogin(false);
    } else if (n == "onInitFailed") {
        bInited = false;
        showLog(String("onInitFailed"), String("msg:") + Str(body, "msg"));
    } else if (n == "onLoginSuccess") {
        Main::HideWaiting(true);
        showLog(String("onLoginSuccess"), UserLine(body));
        Main::gData().acctType = 60;
        TakeUser(body);
        UserSystem::mUid = loginName;
        UserSystem::LoadLoginedAccountLvAndHeadicon(loginName);
        if (bClickEnterGame) {
            if (panel) panel->ShowDownloadAndLoading();
            else Main::BackToLogin();
        }
    } else if (n == "onSwitchAccountSuccess") {
        showLog(String("onSwitchAccountSuccess"), UserLine(body));
        TakeUser(body);
        if (!panel) Main::BackToLogin();
        UserSystem::mUid = loginName;
        UserSystem::LoadLoginedAccountLvAndHeadicon(loginName);
    } else if (n == "onLoginFailed") {
        Main::HideWaiting(true);
        showLog(String("onLoginFailed"), String("msg:") + Str(body, "msg"));
        loginName = String();
        loginPassword = String();
    } else if (n == "onLogoutSuccess") {
        Main::HideWaiting(true);
        showLog(String("onLogoutSuccess"), String());
        loginName = String();
        loginPassword = String();
        if (!panel) Main::BackToLogin();
        else panel->BackToMainScreen();
        StopAllRoutines();
        StartRoutine(String("CorWaitLoginPanel"));
    } else if (n == "onSucceed") {
        showLog(String("onSucceed"), Str(body, "msg"));
        Main::HideWaiting(true);
    } else if (n == "onFailed") {
        showLog(String("onFailed"), String("msg:") + Str(body, "msg"));
        Main::HideWaiting(true);
    } else if (IsPay(n)) {
        showLog(String::FromUtf8(n), String("orderId:") + Str(body, "orderId") + String(",cpOrderId:") +
                                         Str(body, "cpOrderId") + String(",extraParam") + Str(body, "extraParam"));
        Main::HideWaiting(true);
    } else if (n == "onExitSuccess") {
        showLog(String("onExitSuccess"), String());
        if (sdk::ChannelSdk* s = Sdk()) s->ExitGame();
    } else if (n == "onPrivaceAgree") {
        showLog(String("onPrivaceAgree"), String());
        Main::HideWaiting(true);
        engine::PlayerPrefs::SetInt(String("IsFirstLaunch"), 0);
        engine::PlayerPrefs::Save();
    } else if (n == "onPrivaceRefuse") {
        showLog(String("onPrivaceRefuse"), String());
        Main::HideWaiting(true);
        QuenlorSDK::Exit();
    }
}

void RequestChannelLogin(bool clickEnterGame) {
    ChannelSDKHandle::bClickEnterGame = clickEnterGame;
    if (ChannelSDKHandle::CheckNeedLogin())
        if (sdk::ChannelSdk* s = Sdk()) s->Login();
}

void RequestChannelExit() {
    sdk::ChannelSdk* s = sdk::ChannelSdk::Instance();
    if (s && s->HasExitDialog()) s->Exit();
    else QuenlorSDK::Exit();
}

void RequestChannelPay(const nlohmann::json& order, const nlohmann::json& role) {
    log::Info(String("Pelqo pay ") + String::FromUtf8(order.dump()));
    const int64_t now = DateTime::Now().Ticks();
    const int64_t since = now - ChannelSDKHandle::lastClickPayTicks;
    // A clock set back gives a negative difference; that must not block pays for good.
    if (since > 9999999 || since < 0) {
        ChannelSDKHandle::lastClickPayTicks = now;
        if (sdk::ChannelSdk* s = Sdk()) {
            ++ChannelSDKHandle::paysInFlight;
            s->Pay(order, role);
        }
    } else {
        log::Info(String("Pelqo pay too fast"));
    }
}

void InstallLoginServices() {
    InstallSecretMaskingLog();
    HubServices& h = HubServices::Get();
    h.channelInit = [] { ChannelSDKHandle::Init(); };
    h.channelQuitGame = [] { return ChannelSDKHandle::QuitGame(); };
    h.channelStartLogin = [] { ChannelSDKHandle::StartLogin(); };
    h.channelExit = [] { RequestChannelExit(); };
    h.getServerInfo = [](engine::Component* c) {
        if (auto* login = dynamic_cast<PanelKvoLogin*>(c)) login->GetServerInfo();
    };
    h.dataSync = [] { return PanelDownloadAndLoading::waittingDataSynFromServer; };
    h.setDataSync = [](bool v) { PanelDownloadAndLoading::waittingDataSynFromServer = v; };
    ui::openLoadingOverlayHook = [] { PanelKvoLoading::ShowLoading(); };

    // What the login handlers of the network need of the login scene.
    auto loading = []() -> PanelDownloadAndLoading* {
        PanelKvoLogin* login = PanelKvoLogin::Current();
        return login ? login->downloadAndLoading.Lock().Get() : nullptr;
    };
    auto& n = MessageService::Hooks();
    n.setLoadingStepIn = [loading](float v) {
        if (auto* p = loading()) p->set_loadingStepIn(v);
    };
    n.resetLoginPanel = [] {
        if (auto* login = PanelKvoLogin::Current()) login->BackToMainScreen();
    };
    n.loginUIRootExists = [] { return engine::GameObject::Find(String("LoginUIRoot")) != nullptr; };
    n.loadMainMenu = [loading] {
        if (auto* p = loading()) p->LoadMainMenu();
    };
}

}  // namespace gs
