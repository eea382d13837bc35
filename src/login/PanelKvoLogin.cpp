/*
 * Drives the login scene from the gateway request to the hand-over to the channel login.
 * GetServerInfo fetches the server list, settings and script-bundle texts; ApplyServerInfo spreads
 * them over GlobalData, the labels and the selected server, and starts CorLoadCS for the script
 * bundle. Entering the game runs through OnClickEnterGame, the server-state request,
 * ApplyServerState and CheckEnterGame, which ends in an update box, a download question or
 * RequestChannelLogin. The static abContents links these steps: ApplyServerState must fill it
 * before CheckEnterGame adds up the missing bytes. CorLoadCS publishes its progress as CsLoadState
 * in GlobalData, -1 while loading and 1 when done.
 */
#include "login/PanelKvoLogin.h"

#include <algorithm>
#include <filesystem>

#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "login/ChannelSDKHandle.h"
#include "login/PanelConfrimUpdate.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/QuenlorSDK.h"
#include "net/ServiceConnection.h"
#include "platform/clr/DateTime.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Media.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Serialize.h"
#include "platform/engine/Web.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"
#include "platform/widgets/UITweener.h"
#include "ui/Effects.h"
#include "ui/ResourceManager.h"

namespace gs {

// Copy of the tick object's active state, refreshed by Awake and OnClickXieYi.
bool PanelKvoLogin::xieYiGou = false;
// Despite the name, this holds the address followed by the size of the last script bundle that
// loaded to the end. Being static, it outlives the controller, so a new login scene can skip
// loading the same bundle again.
String PanelKvoLogin::mStrLastCsFileNameAndCRC;
DateTime PanelKvoLogin::mMinWaitTime = DateTime::Now().AddSeconds(6);
std::array<std::vector<Ref<AssetContent>>, 8> PanelKvoLogin::abContents;

namespace {

String Num(int64_t v) { return String::FromUtf8(std::to_string(v)); }
GlobalData& G() { return Main::gData(); }
// Scene references may be unset, so text goes through this null check instead of a direct
// set_text.
void SetText(const gs::Ref<widgets::UILabel>& l, const String& t) {
    if (l) l->set_text(t);
}

// Form-URL encoding: UTF-8 bytes, space as '+', letters, digits and -_.!*() kept.
String FormEncode(const String& s) {
    // Lower-case digits. A byte is split into its high and low four bits: "/" is 0x2f and becomes
    // "%2f", and "é" is two UTF-8 bytes and becomes "%c3%a9".
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: bytes of 128 and above would be negative as a signed char, which
    // isalnum does not accept and which would spoil the shift used as a table index.
    for (unsigned char c : s.ToUtf8()) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')') out.push_back(static_cast<char>(c));
        else if (c == ' ') out.push_back('+');
        else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return String::FromUtf8(out);
}

// Reads the setting login.timeouts.<which>; def applies when it is not configured.
int Timeout(const char* which, int def) { return static_cast<int>(Settings::GetInt(std::string("login.timeouts.") + which, def)); }

bool HttpAddress(const String& url) {
    std::string u = url.ToUtf8();
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (u.rfind("http://", 0) == 0 && u.size() > 7) || (u.rfind("https://", 0) == 0 && u.size() > 8);
}

void PlayTweens(engine::GameObject* go) {
    if (!go) return;
    // Each tween is reset before it plays, so that showing the notice again runs the effect from
    // its beginning.
    for (auto* t : go->GetComponentsInChildren<widgets::UITweener>(false)) {
        t->Reset();
        t->PlayForward();
    }
}

}  // namespace

// Null both when no controller is registered and when the registered component is of another type,
// so callers must test the result.
PanelKvoLogin* PanelKvoLogin::Current() { return dynamic_cast<PanelKvoLogin*>(Main::panelKvoLogin.Lock().Get()); }

// The strings are the keys under which the scene stores its references, so they have to match the
// stored data. ani_Start and ani_ReStart are not listed because CorAnimation creates them at run
// time.
void PanelKvoLogin::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    io.field("verNew", verNew);
    io.field("notice", notice);
    io.field("icp", icp);
    io.field("selectServerName", selectServerName);
    io.field("selectServerPrefixName", selectServerPrefixName);
    io.field("selectServerState", selectServerState);
    io.field("selectServerStateIcon", selectServerStateIcon);
    io.field("noticeGo", noticeGo);
    io.field("Label_Contact", Label_Contact);
    io.field("gou", gou);
    io.field("panelMainGo", panelMainGo);
    io.field("goFirst", goFirst);
    io.field("user", user);
    io.field("userRuleTitle", userRuleTitle);
    io.field("userRuleInfo", userRuleInfo);
    io.field("ruleInfo", ruleInfo);
    io.field("ruleDragPanel", ruleDragPanel);
    io.field("tiaoKuan", tiaoKuan);
    io.field("texFirst", texFirst);
    // Kept weak: the loading panel lives on its own object.
    gs::Ref<PanelDownloadAndLoading> loading = downloadAndLoading.Lock();
    io.field("downloadAndLoading", loading);
    // Only a read writes back to the weak member; on a write the locked reference is just a
    // temporary for the field call.
    if (io.reading()) downloadAndLoading = gs::WeakRef<PanelDownloadAndLoading>(loading.Get());
    gs::Ref<PanelConfrimUpdate> confirm = confrimUpdate.Lock();
    io.field("confrimUpdate", confirm);
    if (io.reading()) confrimUpdate = gs::WeakRef<PanelConfrimUpdate>(confirm.Get());
}

void PanelKvoLogin::Awake() {
    // Registered first, so that Current() finds this controller from here on.
    Main::panelKvoLogin = gs::WeakRef<engine::Component>(this);
    RenderTextureRoot::Reset();
    const bool agreed = engine::PlayerPrefs::GetInt(String("DoesUserFirstEnterGame"), 0) > 0;
    // The tick object's own active flag is the agreement state on screen; the preference restores
    // it from the last run.
    if (gou) gou->SetActive(agreed);
    xieYiGou = gou ? gou->activeSelf() : agreed;
    if (agreed) CheckPermission();
}

// The argument is inverted: 0 means ticked and stores 1, any other value means unticked and stores
// 0. It counts only while no agreement is stored; with a stored one the tick is simply shown.
void PanelKvoLogin::SetDefaultXieYiState(int32_t isStatr) {
    if (engine::PlayerPrefs::GetInt(String("DoesUserFirstEnterGame"), 0) <= 0) {
        if (gou) gou->SetActive(isStatr == 0);
        engine::PlayerPrefs::SetInt(String("DoesUserFirstEnterGame"), isStatr == 0 ? 1 : 0);
        engine::PlayerPrefs::Save();
    } else if (gou) {
        gou->SetActive(true);
    }
}

void PanelKvoLogin::SaveXieYi() {
    // Reads the tick from the object, so the object must be switched before this is called.
    // Without a tick object, 0 is stored.
    engine::PlayerPrefs::SetInt(String("DoesUserFirstEnterGame"), gou && gou->activeSelf() ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void PanelKvoLogin::OnClickXieYi() {
    if (!gou) return;
    gou->SetActive(!gou->activeSelf());
    SaveXieYi();
    xieYiGou = gou->activeSelf();
    // An SDK that is not initialised yet gets its initialisation at the moment the tick is set;
    // clearing the tick starts nothing.
    if (xieYiGou && !ChannelSDKHandle::bInited) ChannelSDKHandle::reInit();
}

// Maps the names given to StartRoutine to coroutines. A new routine started by name alone needs an
// entry here; CorLoadCS and CorLoadRuleInfo take arguments and are therefore passed to
// StartRoutine ready-made.
engine::Routine PanelKvoLogin::MakeRoutine(const String& name) {
    if (name == String("CorGetServerInfo")) return CorGetServerInfo();
    if (name == String("CorCheckServerState")) return CorCheckServerState();
    if (name == String("PlayStartAnimotion")) return CorAnimation(false);
    if (name == String("ChangeAccountAnimotion")) return CorAnimation(true);
    if (name == String("CorInitGame")) return CorInitGame();
    return Component::MakeRoutine(name);
}

// ---------------------------------------------------------------- server info

void PanelKvoLogin::GetServerInfo() {
    // Shown before the routine starts; each way out of CorGetServerInfo, including the two inside
    // ApplyServerInfo, hides it again.
    Main::ShowWaiting(-1, true);
    StartRoutine(String("CorGetServerInfo"));
}

engine::Routine PanelKvoLogin::CorGetServerInfo() {
    // The reply is applied once per controller. A later call only takes down the waiting display
    // that GetServerInfo has just put up.
    if (initDone) {
        Main::HideWaiting(true);
        co_return;
    }
    SetText(verNew, String("V-.-.-- -- -"));
    // A server chosen earlier in this run wins over the stored one. The id stays 0 when neither
    // exists and is sent that way.
    if (Main::ServerId == 0) Main::ServerId = engine::PlayerPrefs::GetInt(String("kvoLastLoginServerId"), 0);
    const String url = G().serverURL + String("?platform=android&ver=") + engine::Application::version() +
                       String("&bundleID=") + engine::Application::identifier() + String("&memory=") +
                       Num(engine::SystemInfo::systemMemorySize()) + String("&lastServerId=") + Num(Main::ServerId) +
                       String("&deviceModel=") + FormEncode(engine::SystemInfo::deviceModel());
    log::Info(String("CorGetServerInfo:") + url);
    gs::Ref<engine::WebRequest> req = engine::WebRequest::Get(url);
    req->set_timeout(Timeout("request", 30));
    co_await req->SendWebRequest();
    // Shared by transport and parse errors. The retry goes through GetServerInfo rather than the
    // routine, so the waiting display comes back with it.
    auto fail = [this](const String& why) {
        Main::ShowMessageBox(G().GetMsg(String("MSG_CONNECT_FAIL")), [this] { GetServerInfo(); });
        Main::HideWaiting(true);
        (void)why;
    };
    if (!req->error().IsEmpty()) {
        log::Error(String("CorGetServerInfo error=") + req->error());
        fail(req->error());
        co_return;
    }
    const String text = req->text();
    log::Info(String("CorGetServerInfo:cb") + text);
    ServerInfoReply reply;
    std::string error;
    if (!ParseServerInfo(text.ToUtf8(), reply, error)) {
        log::Error(String("CorGetServerInfo: the reply is not well-formed XML: ") + String::FromUtf8(error));
        fail(String::FromUtf8(error));
        co_return;
    }
    ApplyServerInfo(reply);
}

bool PanelKvoLogin::ApplyServerInfo(const ServerInfoReply& r) {
    GlobalData& g = G();
    // Maintenance ends everything here: nothing else of the reply is applied and initDone stays
    // false, so another GetServerInfo would ask the gateway again.
    if (r.maintain) {
        Main::ShowMessageBox(*r.maintain, [] {
            if (Main* m = Main::Instance()) m->QuitGame();
        });
        Main::HideWaiting(true);
        return false;
    }
    if (r.noticeVersion) {
        const int32_t old = engine::PlayerPrefs::GetInt(String("NoticeVersion"), 0);
        // Written only on a change, which saves a preference flush at each login.
        if (*r.noticeVersion != old) {
            engine::PlayerPrefs::SetInt(String("NoticeVersion"), *r.noticeVersion);
            engine::PlayerPrefs::Save();
        }
        log::Info(String("NoticeVersion:old=") + Num(old) + String("new=") + Num(*r.noticeVersion));
    }
    if (r.notice) {
        SetText(notice, *r.notice);
        g.SetString(String("GameNotice"), *r.notice);
        PlayTweens(noticeGo.Get());
        log::Info(String("Notice=") + *r.notice);
    }
    for (const String& h : r.horseLights) {
        if (g.horseLightConfigList) g.horseLightConfigList->Add(Value(h));
        log::Info(String("HorseLight=") + h);
    }
    if (r.version) {
        g.SetString(String("ServerVersion"), *r.version);
        SetText(verNew, String("V") + *r.version);
    }
    // Generic number settings of the reply. CheckEnterGame reads needUpdate and
    // needRemindDownloadSize from the same store, each with 0 as its default.
    for (const auto& [key, value] : r.numbers) g.SetInt(key, value);
    if (r.icp && icp)
        icp->set_text(String("出版单位：") + String::FromUtf8(Settings::GetString("login.publisher", "gameshell")) +
                      String("|ICP备案号：") + *r.icp);
    if (r.latestInstaller) g.SetString(String("LatestInstaller"), *r.latestInstaller);
    if (r.imagePath) ResourceManager::url = *r.imagePath;
    if (!r.servers.empty()) {
        for (const auto& s : r.servers) {
            // A server already known under this id is replaced by the new entry; if the reply
            // repeats an id, the last one stays.
            g.gServerList.Remove(s->Id);
            g.gServerList.Set(s->Id, s);
        }
        SelectAfterReply();
    }
    // The array is static and may still hold entries from an earlier login scene. They must go,
    // because ConfrimEnter takes an empty array as the sign that the state request is still
    // needed.
    for (auto& list : abContents) list.clear();
    for (const auto& texts : r.csTexts)
        for (const String& t : texts)
            if (Ref<AssetContent> ac = AssetContent::Create(t, BundleType::Cs)) {
                // The texts of one group are alternatives: the first that yields an entry is
                // loaded, and the break skips the rest of that group.
                StartCorLoadCS(ac);
                break;
            }
    if (Label_Contact)
        Label_Contact->SetActive(QuenlorSDK::GetPackageName().ToUtf8() ==
                                 Settings::GetString("login.contactPackageId", "com.wqzt.plk.nelk"));
    if (r.autoTick) SetDefaultXieYiState(*r.autoTick);
    Main::HideWaiting(true);
    // Set last, after the whole reply has been applied, because it turns later requests into
    // no-ops.
    initDone = true;
    return true;
}

void PanelKvoLogin::SelectAfterReply() {
    GlobalData& g = G();
    std::vector<std::pair<int32_t, Ref<ServerList>>> items = g.gServerList.Items();
    // Highest id first: ids 3, 12, 7 become 12, 7, 3. The list is then emptied and filled again in
    // that order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    g.gServerList.Clear();
    for (const auto& [id, s] : items) g.gServerList.Set(id, s);
    auto select = [this](const Ref<ServerList>& s) {
        set_selectServer(s);
        Main::ServerName = s->HostName;
    };
    // With no remembered name the first pass selects the highest id and thereby sets ServerName,
    // so later passes match by name only. When several servers share the name, the last match,
    // with the lowest id, stays selected.
    for (const auto& [id, s] : items)
        if (Main::ServerName.IsEmpty() || Main::ServerName == s->HostName) select(s);
    if (Main::ServerName.IsEmpty() && !items.empty()) select(items.front().second);
    // Covers a remembered name that no longer occurs in the list: the highest id is taken instead.
    if (!mSelectServer && !items.empty()) select(items.front().second);
}

void PanelKvoLogin::set_selectServer(const Ref<ServerList>& value) {
    // Compares the objects, not the ids, so a fresh entry for the same server still goes through
    // and refreshes host, port and labels.
    if (value.Get() == mSelectServer.Get()) return;
    mSelectServer = value;
    GlobalData& g = G();
    if (!value) {
        SetText(selectServerName, String());
        SetText(selectServerPrefixName, String());
        SetText(selectServerState, String());
        // Without a selection the connection data falls back to a local default instead of keeping
        // the previous server's.
        g.serverHost = String("127.0.0.1");
        g.serverPort = 9000;
        return;
    }
    // Name and id are kept in Main as well as in the preferences: Main serves this run, the
    // preferences the next start.
    Main::ServerName = value->HostName;
    Main::ServerId = value->Id;
    engine::PlayerPrefs::SetString(String("kvoLastLoginServer"), Main::ServerName);
    engine::PlayerPrefs::SetInt(String("kvoLastLoginServerId"), Main::ServerId);
    g.SetInt(String("ServerID"), value->Id);
    engine::PlayerPrefs::SetInt(String("kvoLoginServerId"), value->Id);
    engine::PlayerPrefs::Save();
    SetText(selectServerName, value->HostName);
    SetText(selectServerPrefixName, Num(value->Id) + g.GetMsg(String("MSG_LOGIN_SERVER_AREA")));
    SetText(selectServerState, g.GetMsg(String("MSG_LOGIN_SERVER_STATE") + Num(value->state)));
    if (selectServerStateIcon) selectServerStateIcon->set_spriteName(String("stateLight") + Num(value->state));
    g.serverHost = value->Host;
    g.loginServerId = value->Id;
    // One of the offered ports is picked at random. With no port list the previous serverPort
    // remains in force.
    if (value->Port && !value->Port->empty())
        g.serverPort = (*value->Port)[static_cast<size_t>(GlobalData::RandomRange(0, static_cast<int32_t>(value->Port->size())))];
}

// ---------------------------------------------------------------- enter

void PanelKvoLogin::OnClickEnterGame() {
    // An unticked agreement stops the entry here; a scene without the tick object is not held
    // back.
    if (gou && !gou->activeSelf()) {
        Main::ShowTipsBox(String("MSG_PLZ_CONFIRM_USER_RULE"));
        return;
    }
    OnClickSwitchAccount();
}

void PanelKvoLogin::OnClickSwitchAccount() {
    // A second press while the state request runs would start a second road.
    if (stateRequest_) {
        log::Info(String("enter ignored: the server-state request is running"));
        return;
    }
    // With no state address configured there is nothing to ask, and the enter decision is made on
    // what is already known.
    if (G().serverStateURL.IsEmpty()) CheckEnterGame();
    else StartRoutine(String("CorCheckServerState"));
}

engine::Routine PanelKvoLogin::CorCheckServerState() {
    // Checked before the flag is raised, so this early exit cannot leave stateRequest_ set and
    // block later presses.
    if (!mSelectServer) {
        Main::ShowTipsBox(String("MSG_SERVER_MAINTENANCE"));
        co_return;
    }
    stateRequest_ = true;
    Main::ShowWaiting(10, true);
    const String url = G().serverStateURL + String("?platform=android&serverId=") + Num(mSelectServer->Id) +
                       String("&ver=") + engine::Application::version() + String("&bundleID=") +
                       engine::Application::identifier() + String("&memory=") + Num(engine::SystemInfo::systemMemorySize());
    log::Info(url);
    gs::Ref<engine::WebRequest> req = engine::WebRequest::Get(url);
    req->set_timeout(Timeout("request", 30));
    co_await req->SendWebRequest();
    Main::HideWaiting(true);
    // Cleared right after the wait and before the reply is judged, so that every exit below lets
    // the player press again.
    stateRequest_ = false;
    if (!req->error().IsEmpty()) {
        Main::ShowTipsBox(String("MSG_SERVER_MAINTENANCE"));
        log::Info(String("callback") + req->text() + String(",error") + req->error());
        co_return;
    }
    const String text = req->text();
    log::Info(String("CheckServerState:cb") + text);
    ServerStateReply reply;
    std::string error;
    if (!ParseServerState(text.ToUtf8(), reply, error)) {
        log::Error(String("CheckServerState: the reply is not well-formed XML: ") + String::FromUtf8(error));
        Main::ShowTipsBox(String("MSG_SERVER_MAINTENANCE"));
        co_return;
    }
    if (reply.failed) {
        Main::ShowTipsBox(*reply.failed);
        co_return;
    }
    // Must come before CheckEnterGame, which sums the sizes of the entries stored here.
    ApplyServerState(reply);
    CheckEnterGame();
}

void PanelKvoLogin::ApplyServerState(const ServerStateReply& reply) {
    for (auto& list : abContents) list.clear();
    // Category 0 is the script bundle. It goes straight to its loader and its slot in abContents
    // stays empty, so its size never enters the download question.
    for (const auto& ac : reply.lists[0]) StartCorLoadCS(ac);
    for (size_t cat = 1; cat < abContents.size(); ++cat) abContents[cat] = reply.lists[cat];
}

void PanelKvoLogin::CheckEnterGame() {
    // Messages still queued from an earlier connection are dropped, and the back-to-login and
    // reconnect marks are cleared, before a new entry begins.
    ServiceConnection::ClearSendQueue();
    Main::isClickBackToLogin = false;
    Main::isReconnecting = false;
    GlobalData& g = G();
    // A required update comes before everything else: both answers of the box end in QuitGame.
    if (g.GetInt(String("needUpdate"), 0) >= 1) {
        log::Info(String("version not match,need download and reinstall"));
        Main::ShowConfirmBox(g.GetMsg(String("MSG_TIPS")), g.GetMsg(String("MSG_LOGIN_UPDATE_CONFRIM_CONTENT")),
                             g.GetMsg(String("MSG_LOGIN_UPDATE_CONFRIM_OK")), g.GetMsg(String("MSG_LOGIN_UPDATE_CONFRIM_CANCEL")),
                             [this] { OnDownloadConfrimOK(); }, [this] { OnDownloadConfrimCancel(); });
        return;
    }
    int64_t missing = 0;   // 64-bit: many large bundles overflow 32 bits
    for (const auto& list : abContents)
        for (const auto& ac : list)
            if (!ac->isExist) missing += ac->size;
    // The shift turns bytes into whole MiB, rounding down. With 157286400 bytes missing the value
    // is 150: a threshold of 200 goes on without asking, a threshold of 100 asks and shows 150.0.
    // With the default threshold of 0, any missing byte leads to the question.
    if (missing < 1 || (missing >> 20) < g.GetInt(String("needRemindDownloadSize"), 0)) {
        OnRemindDownloadConfrimOK();
        return;
    }
    const float mib = static_cast<float>(static_cast<double>(missing) / 1048576.0);
    // A scene without the confirmation panel goes on as if the player had agreed.
    if (gs::Ref<PanelConfrimUpdate> c = confrimUpdate.Lock()) c->Init(mib);
    else OnRemindDownloadConfrimOK();
}

void PanelKvoLogin::OnRemindDownloadConfrimOK() {
    // Reached both from the question's answer and directly from CheckEnterGame, so the music stops
    // on either road.
    if (Main::musicSource) Main::musicSource->Stop();
    Main::ShowWaiting(100000, true);
    RequestChannelLogin(true);
}

void PanelKvoLogin::OnDownloadConfrimOK() {
    log::Info(String("OnDownloadConfrimOK"));
    const String url = G().GetString(String("LatestInstaller"), String());
    // The address comes from the gateway reply, so it is checked before it is handed to the
    // system. The game quits whether or not it was opened.
    if (HttpAddress(url)) engine::Application::OpenURL(url);
    else log::Warning(String("OnDownloadConfrimOK: not an http(s) address, not opened: ") + url);
    if (Main* m = Main::Instance()) m->QuitGame();
}

void PanelKvoLogin::OnDownloadConfrimCancel() {
    log::Info(String("OnDownloadConfrimCancel"));
    if (Main* m = Main::Instance()) m->QuitGame();
}

void PanelKvoLogin::ConfrimEnter() {
    bool empty = true;
    for (const auto& list : abContents) empty = empty && list.empty();
    // Nothing is stored yet, so the state request has to run first; it leads back through
    // CheckEnterGame. Without a state address the panel opens even with empty lists.
    if (empty && !G().serverStateURL.IsEmpty()) {
        StartRoutine(String("CorCheckServerState"));
        return;
    }
    ShowDownloadAndLoading();
}

void PanelKvoLogin::ShowDownloadAndLoading() {
    if (panelMainGo) panelMainGo->SetActive(false);
    if (PanelDownloadAndLoading* d = downloadAndLoading.Lock().Get())
        if (d->gameObject()) d->gameObject()->SetActive(true);
}

void PanelKvoLogin::BackToMainScreen() {
    if (PanelDownloadAndLoading* d = downloadAndLoading.Lock().Get()) {
        d->Reset();
        if (d->gameObject()) d->gameObject()->SetActive(false);
    }
    // Runs even when the loading panel is gone, so the player is never left without the main
    // screen by a dead weak reference.
    if (panelMainGo) panelMainGo->SetActive(true);
}

// Static because it is awaited while no controller exists, so the caller runs it on another
// component. The coroutine copies only the pointer who, which must therefore stay valid
// throughout; a string literal does.
engine::Routine PanelKvoLogin::WaitForCurrent(double step, const char* who) {
    const float since = engine::Time::time();
    bool warned = false;
    while (!Current()) {
        co_await engine::WaitForSeconds(step);
        // Tested once per look, so the delay depends on step: with a step of 20 the looks fall at
        // 20 and 40 seconds, and the warning comes at 40.
        if (!warned && engine::Time::time() - since >= 30) {
            warned = true;
            log::Warning(String(who) + String(".CorWaitLoginPanel: still no login screen after 30 s"));
        }
    }
}

// ---------------------------------------------------------------- the scripts' requests

namespace {

// The form's values may hold a password: only the address is logged before the request.
engine::Routine LoggedRequest(const char* what, gs::Ref<engine::WebRequest> req) {
    const String prefix = String("PanelKvoLogin:") + String(what);
    log::Info(prefix + req->url());
    req->set_timeout(Timeout("request", 30));
    co_await req->SendWebRequest();
    if (req->error().IsEmpty()) log::Info(prefix + String(" cb=") + req->text());
    else log::Info(prefix + String(" error=") + req->error());
}

}  // namespace

// Not a coroutine itself: the request is built at the call, and LoggedRequest keeps its own
// reference to it across the wait.
engine::Routine PanelKvoLogin::httpGet(String url) { return LoggedRequest("httpGet", engine::WebRequest::Get(url)); }

engine::Routine PanelKvoLogin::httpPost(String url, engine::WWWForm form) {
    return LoggedRequest("httpPost", engine::WebRequest::Post(url, form));
}

// ---------------------------------------------------------------- script bundle

void PanelKvoLogin::StartCorLoadCS(const Ref<AssetContent>& ac) {
    const String key = ac->url + Num(ac->size);
    // Both the gateway reply and the state reply can name the same bundle. The second call is
    // dropped here, so a load in progress is not restarted.
    if (key == strLoadingCS) return;
    strLoadingCS = key;
    // A different bundle replaces the one in progress; without the stop, two routines would work
    // on the same load state.
    StopRoutine(String("CorLoadCS"));
    StartRoutine(String("CorLoadCS"), CorLoadCS(ac));
}

// The entry is taken by value, so it stays alive across the waits. On failure the routine starts a
// successor under the same name directly, because StartCorLoadCS would see an unchanged key and
// return.
engine::Routine PanelKvoLogin::CorLoadCS(Ref<AssetContent> ac) {
    const String key = ac->url + Num(ac->size);
    auto restartBoot = [](bool& found) {
        DynScirptBehaviour* p = DynScirptBehaviour::GetPanel(String("TestBgMap"));
        found = p != nullptr;
        if (!p) return;
        if (p->gameObject()) {
            // Switching the object off and on makes the panel go through its disable and enable
            // steps again, which is the restart.
            p->gameObject()->SetActive(false);
            p->gameObject()->SetActive(true);
        }
        mMinWaitTime = DateTime::Now().AddSeconds(5);
    };
    // This bundle was already loaded in this process, so only the boot panel is restarted. If that
    // panel is not there, nothing more is done.
    if (key == mStrLastCsFileNameAndCRC) {
        bool found = false;
        restartBoot(found);
        if (!found) co_return;
        co_await engine::WaitForSeconds(0.05);
        G().SetInt(String("CsLoadState"), 1);
        co_await engine::WaitForSeconds(0.3);
        ForTestScript::Force();
        co_return;
    }
    const std::filesystem::path target(ac->urlLocal().ToUtf8());
    if (!ac->isExist && !ac->isStreamingAssets) {
        // The transfer is written beside the target under ".dl", so an interrupted download leaves
        // no partial file under the final name.
        const std::filesystem::path temporary = target.string() + ".dl";
        gs::Ref<engine::WebRequest> req = engine::WebRequest::Get(ac->url);
        req->set_timeout(Timeout("scriptBundle", 300));
        req->SetDownloadFile(temporary);
        // Has to be attached before the request is sent, since the sum is built from the data as
        // it arrives; PlaceDownloadedFile then receives the result through downloadSum().
        SumAsItArrives(*req, ac->sum);
        co_await req->SendWebRequest();
        std::string why;
        if (req->error().IsEmpty() && !PlaceDownloadedFile(temporary, target, ac->size, ac->sum, req->downloadSum(), why))
            log::Warning(String("download") + ac->url + String("error:") + String::FromUtf8(why));
        else if (!req->error().IsEmpty())
            log::Warning(String("download") + ac->url + String("error:") + req->error());
        // Success is judged by this check, not by the request's error, so a refused placement also
        // leads to the retry after 5 seconds.
        ac->CheckExist();
        if (!ac->isExist) {
            co_await engine::WaitForSeconds(5);
            StartRoutine(String("CorLoadCS"), CorLoadCS(ac));   // this one ends here
            co_return;
        }
    }
    G().SetInt(String("CsLoadState"), -1);
    // A non-empty key means an earlier bundle is in use: its boot panel is closed and the boot
    // script is loaded again, on Main instead of this controller. On the first load there is
    // nothing to take down.
    if (!mStrLastCsFileNameAndCRC.IsEmpty()) {
        ForTestScript::Init();
        DynScirptBehaviour::ClosePanel(String("TestBgMap"), false);
        if (Main* m = Main::Instance()) m->StartRoutine(String("CorLoadBootScript"), m->CorLoadBootScript());
    }
    // Must precede AddAssetBundle below, as clearing afterwards would hit the new bundle too.
    ResourceManager::ClearCsAB(true);
    gs::Ref<engine::AssetBundleCreateRequest> load = engine::AssetBundle::LoadFromFileAsync(target);
    co_await load;
    engine::AssetBundle* bundle = load->assetBundle();
    if (!bundle) {
        log::Warning(String("load") + ac->urlLocal() + String("error:") + String("not a bundle"));
        // A bundle shipped with the application is not deleted; its retry just loads the same file
        // again.
        if (!ac->isStreamingAssets) {
            std::error_code ec;
            std::filesystem::remove(target, ec);   // a file that does not load is not kept
            ac->isExist = false;                    // so the retry fetches it again
        }
        co_await engine::WaitForSeconds(5);
        StartRoutine(String("CorLoadCS"), CorLoadCS(ac));
        co_return;
    }
    ResourceManager::AddAssetBundle(bundle, BundleType::Cs);
    ac->Cache();
    bool found = false;
    double waited = 0;
    // Looks every 0.2 seconds until the boot panel exists. The call that finds it also restarts it
    // and ends the loop, so the restart happens once.
    for (restartBoot(found); !found; restartBoot(found)) {
        co_await engine::WaitForSeconds(0.2);
        waited += 0.2;
        // The narrow window keeps the warning from being repeated on each later pass.
        if (waited >= 30 && waited < 30.2) log::Warning(String("CorLoadCS: still waiting for TestBgMap after 30 s"));
    }
    co_await engine::WaitForSeconds(0.05);
    G().SetInt(String("CsLoadState"), 1);
    co_await engine::WaitForSeconds(0.3);
    ForTestScript::Force();
    // Recorded only at the very end, so a load that failed or was stopped midway is not mistaken
    // for a finished one.
    mStrLastCsFileNameAndCRC = key;
}

}  // namespace gs
