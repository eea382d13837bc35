// The login controller's screen side: first start and change-account animations, the text
// panel with the agreement sequence, the registration-line button, permission answers, and
// the buttons' calls by name.
#include <algorithm>
#include <string>

#include "core/DynScirptBehaviour.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "login/ChannelSDKHandle.h"
#include "login/PanelKvoLogin.h"
#include "login/PanelUser.h"
#include "login/QuenlorSDK.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Web.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UIPanel.h"
#include "ui/PanelParts.h"

namespace gs {

// Static, so a login scene entered again in the same process skips the SDK start and the opening
// animation.
bool PanelKvoLogin::inited = false;
bool PanelKvoLogin::bCheckPermissioned = false;

namespace {

GlobalData& G() { return Main::gData(); }

widgets::UILabel* LabelUnder(const gs::Ref<engine::GameObject>& go) {
    // The true argument includes inactive children, so a label is found even while its part of the
    // panel is hidden. Null means no object or no label, and callers test for it.
    return engine::Alive(go) ? go->GetComponentInChildren<widgets::UILabel>(true) : nullptr;
}

// "scheme://host[:port]" of the gateway address, where the two texts lie too.
std::string WebOrigin() {
    const std::string url = G().serverURL.ToUtf8();
    // Without a scheme the address cannot be split, so a fixed local origin is used.
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "https://127.0.0.1:9999";
    // The search starts 3 characters further on, past "://", so the slashes of the scheme are not
    // taken for the start of the path. An address without a path is returned whole.
    const size_t path = url.find('/', scheme + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

String Setting(const char* key, const std::string& def) { return String::FromUtf8(Settings::GetString(key, def)); }

}  // namespace

// The setting wins; the default, a text file at the gateway's origin, applies only when none is
// configured.
String PanelKvoLogin::UserAgreementURL() { return Setting("web.userAgreementURL", WebOrigin() + "/user.txt"); }
String PanelKvoLogin::PrivacyPolicyURL() { return Setting("web.privacyPolicyURL", WebOrigin() + "/policy.txt"); }
String PanelKvoLogin::IcpURL() { return Setting("web.icpURL", "https://beian.miit.gov.cn"); }

void PanelKvoLogin::Start() {
    GlobalData::LocalizeLabels(gameObject(), true);
    // Set when the player came back from the game: the change-account variant also brings back the
    // notice and marks the user panel as uninitialised.
    if (Main::isClickBackToLogin) StartRoutine(String("ChangeAccountAnimotion"));
    if (!inited) {
        inited = true;
        StartRoutine(String("CorInitGame"));
        StartRoutine(String("PlayStartAnimotion"));
    } else if (engine::Alive(goFirst) && goFirst->activeSelf()) {
        goFirst->SetActive(false);
    }
    DynScirptBehaviour::ClearProcessNetwork();
}

engine::Routine PanelKvoLogin::CorInitGame() {
    // The short wait lets the rest of the scene start before the SDK is called.
    co_await engine::WaitForSeconds(0.05);
    QuenlorSDK::OnInitGame();
}

void PanelKvoLogin::OnPanelFirstDone() {
    if (engine::Alive(goFirst)) {
        HidePopup* hider = goFirst->GetComponent<HidePopup>();
        // The hide helper is added on demand, so the scene object need not carry it. Its panel and
        // tween group must be set before hide() runs.
        if (!hider) hider = goFirst->AddComponent<HidePopup>();
        if (hider) {
            hider->mainPanel = goFirst;
            hider->tweenGroup = 1;
            hider->hide();
        }
    }
    StartRoutine(String("PlayStartAnimotion"));
}

engine::Routine PanelKvoLogin::CorAnimation(bool changeAccount) {
    // A reference to the member, so the object created below is remembered and a second run of the
    // same variant does not instantiate it again.
    gs::Ref<engine::GameObject>& ani = changeAccount ? ani_ReStart : ani_Start;
    if (!engine::Alive(ani)) {
        if (engine::GameObject* tmpl =
                engine::Resources::Load<engine::GameObject>(String("Static/Login/LoginAnimation/login-animation"))) {
            gs::Ref<engine::GameObject> go(engine::Instantiate(tmpl, engine::Vector3{0, 0, 0}, transform()->rotation()));
            if (engine::Alive(go)) {
                go->transform()->SetParent(transform(), true);
                const int w = engine::Screen::width(), h = engine::Screen::height();
                // Only screens wider than 1.78125 to 1 are stretched: 1920 by 1080 gives 1.778 and
                // keeps the normal scale, 2400 by 1080 gives 2.222 and is widened by 1.2. The
                // check on h avoids a division by zero.
                const bool wide = h > 0 && static_cast<double>(w) / h > 1.78125;
                go->transform()->set_localScale(wide ? engine::Vector3{1.2f, 1, 1} : engine::Vector3::one());
                ani = go;
            }
        } else {
            log::Warning(String("PanelKvoLogin: no login animation template"));
        }
    }
    Main::PlaySoundExclusive(String("St_kaiju"));
    // The time scale is global, so everything that follows it runs faster until it is set back to
    // 1 after the wait.
    engine::Time::set_timeScale(1.5f);
    co_await engine::WaitForSeconds(3.2);
    engine::Time::set_timeScale(1);
    if (engine::Alive(panelMainGo)) panelMainGo->SetActive(true);
    if (changeAccount) {
        if (engine::Alive(noticeGo)) noticeGo->SetActive(true);
        // Makes the user panel count as not initialised, so that data of the previous account is
        // not taken as current.
        if (engine::Alive(user)) user->isInit = false;
        // The change-account road starts the music before waiting for the SDK, the first start
        // only after it.
        if (Main::musicSource) Main::musicSource->Play();
    }
    // The Android side's first answer has no time-out: say so once when it is long in coming.
    const float since = engine::Time::realtimeSinceStartup();
    bool warned = false;
    while (!QuenlorSDK::isInitOK) {
        if (!warned && engine::Time::realtimeSinceStartup() - since >= 30) {
            warned = true;
            log::Warning(String("PanelKvoLogin: still waiting for the platform SDK's initialisation after 30 s"));
        }
        // Yields once per frame, so the game keeps running while the flag is polled.
        co_await engine::NextFrame();
    }
    // Must come after the loop, as the SDK has to be initialised before it is told that the login
    // screen is ready.
    QuenlorSDK::LoginReady();
    if (!changeAccount && Main::musicSource) Main::musicSource->Play();
}

// ---------------------------------------------------------------- text panel

void PanelKvoLogin::ShowUserRuleInfo(int32_t type) {
    if (engine::Alive(ruleInfo)) ruleInfo->SetActive(true);
    if (engine::Alive(ruleDragPanel)) {
        // Clip range and position are set at each opening, which undoes the scrolling left over
        // from the text shown before.
        if (widgets::UIPanel* clip = ruleDragPanel->panel()) clip->set_clipRange(engine::Vector4{0, 15, 788, 366});
        ruleDragPanel->gameObject()->transform()->set_localPosition(engine::Vector3{0, -40, -600});
    }
    widgets::UILabel* title = LabelUnder(userRuleTitle);
    if (type == 2) {
        if (title) title->set_text(G().GetMsg(String("MSG_LOGIN_AGETIPS")));
        if (widgets::UILabel* body = LabelUnder(userRuleInfo)) {
            body->set_lineHeight(400);
            String text;
            for (int i = 1; i <= 7; ++i)
                text = text + G().GetMsg(String::FromUtf8("MSG_LOGIN_AGETIPS_INFO" + std::to_string(i)));
            body->set_text(text);
        }
        return;
    }
    // An unknown type leaves the panel open with its previous title and text.
    if (type != 0 && type != 1) return;
    if (title) title->set_text(G().GetMsg(String(type == 0 ? "MSG_USER_AGREEMENT_TITLE" : "MSG_PRIVACY_POLICY_TITLE")));
    // The title changes at once, the body when the download is done; until then the previous text
    // stays.
    StartRoutine(String("CorLoadRuleInfo"), CorLoadRuleInfo(type == 0 ? UserAgreementURL() : PrivacyPolicyURL()));
}

engine::Routine PanelKvoLogin::CorLoadRuleInfo(String url) {
    Main::ShowWaiting(-1, true);
    log::Info(url);
    gs::Ref<engine::WebRequest> req = engine::WebRequest::Get(url);
    req->set_timeout(30);
    co_await req->SendWebRequest();
    // Taken down before the result is examined, so success and failure both end the waiting
    // display.
    Main::HideWaiting(true);
    if (!req->error().IsEmpty()) {
        log::Warning(String("CorLoadRuleInfo error=") + req->error());
        co_return;
    }
    // The label is looked up after the wait rather than before it, since the panel may have
    // changed or gone in the meantime.
    if (widgets::UILabel* body = LabelUnder(userRuleInfo)) body->set_text(req->text());
}

// Steps through the two texts. From -1 it shows the agreement and moves to 0; from 0 it shows the
// privacy policy and returns to -1.
void PanelKvoLogin::OpenUserRule() {
    if (mShowType < 0) {
        mShowType = 0;
        ShowUserRuleInfo(0);
    } else if (mShowType == 0) {
        mShowType = -1;
        ShowUserRuleInfo(1);
    }
}

void PanelKvoLogin::HideUserRule() {
    if (engine::Alive(ruleInfo)) ruleInfo->SetActive(false);
    // Closing the agreement of the sequence opens the privacy policy at once; closing that finds
    // -1 and ends it. A text opened by its own button leaves mShowType at -1, so it closes without
    // a successor.
    if (mShowType == 0) OpenUserRule();
}

void PanelKvoLogin::OnClickICP() { engine::Application::OpenURL(IcpURL()); }

// ---------------------------------------------------------------- permissions

void PanelKvoLogin::PermissionAnswered(const char* what, const String& name) {
    log::Warning(String(what) + name);
    // Granted or denied, the permission counts as answered and leaves the list. Repeated entries
    // of the name all go, and an unknown name changes nothing.
    mRequestPermissions.erase(std::remove(mRequestPermissions.begin(), mRequestPermissions.end(), name),
                              mRequestPermissions.end());
}

void PanelKvoLogin::OnPermissionGranted(const String& name) { PermissionAnswered("OnPermissionGranted:", name); }
void PanelKvoLogin::OnPermissionDenied(const String& name) { PermissionAnswered("OnPermissionDenied:", name); }
void PanelKvoLogin::OnPermissionDeniedAndDontAskAgain(const String& name) {
    PermissionAnswered("OnPermissionDeniedAndDontAskAgain:", name);
}

// ---------------------------------------------------------------- calls by name

bool PanelKvoLogin::ReceiveMessage(const String& name, const gs::Value* arg) {
    const std::string n = name.ToUtf8();
    // Only the permission messages use the argument; a missing or non-string value reaches them as
    // an empty name.
    const String text = arg && arg->IsString() ? arg->AsString() : String();
    // The names are those set on the scene's buttons, so a renamed method must keep its string
    // here, and a new button needs its own branch. Names not listed go to the base class, whose
    // answer is returned.
    if (n == "GetServerInfo") GetServerInfo();
    else if (n == "OnClickEnterGame") OnClickEnterGame();
    else if (n == "OnClickSwitchAccount") OnClickSwitchAccount();
    else if (n == "OnClickXieYi") OnClickXieYi();
    else if (n == "OpenYHFWXY") OpenYHFWXY();
    else if (n == "OpenYSXY") OpenYSXY();
    else if (n == "OnClickAgeTips") OnClickAgeTips();
    else if (n == "HideUserRule") HideUserRule();
    else if (n == "OpenUserRule") OpenUserRule();
    else if (n == "OnClickICP") OnClickICP();
    else if (n == "OnPanelFirstDone") OnPanelFirstDone();
    else if (n == "OnDownloadConfrimOK") OnDownloadConfrimOK();
    else if (n == "OnDownloadConfrimCancel") OnDownloadConfrimCancel();
    else if (n == "OnRemindDownloadConfrimOK") OnRemindDownloadConfrimOK();
    else if (n == "OnPermissionGranted") OnPermissionGranted(text);
    else if (n == "OnPermissionDenied") OnPermissionDenied(text);
    else if (n == "OnPermissionDeniedAndDontAskAgain") OnPermissionDeniedAndDontAskAgain(text);
    else return Component::ReceiveMessage(name, arg);
    return true;
}

}  // namespace gs
