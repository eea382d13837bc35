// The hub's life events, per-frame passes, watchdog, reconnect and server clock.
#include "core/Main.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/HubSupport.h"
#include "core/Logger.h"
#include "core/ScriptThread.h"
#include "net/NetSession.h"
#include "net/RPCManager.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/clr/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "platform/engine/Web.h"
#include "platform/reflect/Gc.h"
#include "platform/reflect/Json.h"
#include "platform/reflect/Collections.h"
#include "platform/widgets/WidgetHost.h"

namespace gs {

using engine::Engine;
using engine::GameObject;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;

gs::WeakRef<Main> Main::instance;
gs::WeakRef<engine::Component> Main::panelKvoLogin;
String Main::ServerName;
int32_t Main::ServerId = 0;
String Main::encrPwd;
// These are references to NetSession's atomics, not copies, so a store made under either name is
// seen under both and nothing has to be kept in step.
std::atomic<bool>& Main::gPlayerConnected = NetSession::gPlayerConnected;
std::atomic<bool>& Main::isConnectionLost = NetSession::isConnectionLost;
std::atomic<bool>& Main::isReconnecting = NetSession::isReconnecting;
std::atomic<bool>& Main::isClickBackToLogin = NetSession::isClickBackToLogin;
std::atomic<bool>& Main::isKickedOff = NetSession::isKickedOff;
std::atomic<float>& Main::idleTime = NetSession::idleTime;
std::atomic<float>& Main::heartbeatInterval = NetSession::heartbeatInterval;
std::atomic<float>& Main::heartbeatTimeout = NetSession::heartbeatTimeout;
gs::Ref<engine::AudioSource> Main::musicSource;
std::vector<gs::Ref<engine::AudioSource>> Main::soundSources;
gs::WeakRef<engine::Component> Main::gMusicControl;
std::vector<gs::Ref<engine::AudioSource>> Main::mAudioSources;
std::vector<std::pair<String, gs::Ref<engine::AudioSource>>> Main::mAudioLoopSources;
gs::WeakRef<engine::GameObject> Main::messageBoxGo;
gs::WeakRef<engine::GameObject> Main::goWaitting;
bool Main::popupClickEnabled = true;
gs::Ref<engine::AsyncOperation> Main::unloadOperation;
String Main::strSpace;
bool Main::isPushRegistered = false;
// Seconds since the first pass, moved on only in LateUpdate. Delayed calls take their due time
// from it, so they do not depend on the engine's time scale.
float Main::mCurrentIgnoreTimeScaleTime = 0;
// Static, so it outlives the hub object: after a return to the login scene, the new hub's Start
// sees true and does not repeat FirstStart.
bool Main::m_HadInitialize = false;
bool Main::isSoundMute = false;
bool Main::isMusicMute = false;
String Main::soundKey("kvopSE");
String Main::musicKey("kvopBGM");
float Main::nextShowTipsBoxTime = 0;
TimeSpan Main::serverTimeDiff;
float Main::sScaleX = 1;
float Main::sScaleY = 1;

// The list is made at first use and not deleted, so no destructor runs at process exit while other
// code may still reach it. The two accessors below work the same way.
std::vector<DelayMemberCallInfo>& Main::mIgnoreTimeScaleDelayMemberCallInfos() {
    static auto* list = new std::vector<DelayMemberCallInfo>();
    return *list;
}
std::vector<Main::stDestoryDelay>& Main::mDestoryDelay() {
    static auto* list = new std::vector<stDestoryDelay>();
    return *list;
}
std::vector<String>& Main::mCorLoadingKarthList() {
    static auto* list = new std::vector<String>();
    return *list;
}

GlobalData& Main::gData() {
    static auto* data = new GlobalData();   // lives until the process ends
    return *data;
}

// Locking the weak handle is not enough, because an object that is still referenced may already be
// destroyed in the engine; Alive covers that case. The strong reference ends on return, so use the
// raw pointer at once and do not store it.
Main* Main::Instance() {
    auto m = instance.Lock();
    return engine::Alive(m.Get()) ? m.Get() : nullptr;
}

// fTime is a point on the hub's clock, not a remaining time: with the clock at 12.5 and a delay of
// 2 the entry is due at 14.5 and runs in the first pass that reaches that value.
DelayMemberCallInfo::DelayMemberCallInfo(DynScirptBehaviour* d, const String& name, float fDelay)
    : fTime(Main::mCurrentIgnoreTimeScaleTime + fDelay), dsb(d), funName(name) {}

// fDelay is handed to the engine here, so it counts from the queue pass and not from the moment of
// queueing. The catch keeps one failing entry from ending the loop in RunDestroyQueue.
void Main::stDestoryDelay::Destory() const {
    try {
        auto g = go.Lock();
        if (engine::Alive(g.Get()) && engine::Alive(g->transform())) Engine::Get().Destroy(g.Get(), fDelay);
    } catch (...) {
    }
}

Main::Main() = default;
Main::~Main() = default;

void Main::Serialize(engine::FieldIO& io) {
    IgnoreTimeScale::Serialize(io);
    io.field("bgmGO", bgmGO);
    io.field("asGO", asGO);
}

// ---- events -------------------------------------------------------------------------------

void Main::Awake() {
    // Must come first: StartReconnect, BackToLogin and UnloadUnusedAssets all check for the main
    // thread.
    hub::NoteMainThread();
    InstallNetHooks();
    InstallWidgetHooks();
    auto& p = Engine::Get().platform();
    p.analyticsEnabled = false;
    p.deviceStatsEnabled = false;
    p.analyticsInitializeOnStartup = false;
    p.limitUserTracking = false;
    p.performanceReportingEnabled = false;
    if (hub::Services::IsLiuHai()) {
        p.orientation = engine::ScreenOrientation::AutoRotation;
        p.autorotateToLandscapeLeft = true;
        p.autorotateToLandscapeRight = false;
        p.autorotateToPortrait = false;
        p.autorotateToPortraitUpsideDown = false;
        // The last assignment wins: the mode ends as LandscapeLeft, and left landscape is the one
        // direction left enabled for autorotation.
        p.orientation = engine::ScreenOrientation::LandscapeLeft;
    }
    // The earlier hub has to be looked up before instance is overwritten. Once it is, the old
    // hub's Update and LateUpdate return at their first line, so two hubs do not drive the network
    // in the same frame while the old one waits to be destroyed.
    if (Main* previous = Instance(); previous && previous != this) DestoryDelay(previous->gameObject(), 0);
    instance = this;
    musicSource = bgmGO ? gs::Ref<engine::AudioSource>(bgmGO->GetComponent<engine::AudioSource>()) : nullptr;
    // The vector is static and may still hold the sources of an earlier hub, so it is emptied
    // before this hub's sources go in.
    soundSources.clear();
    if (asGO)
        for (auto* s : asGO->GetComponents<engine::AudioSource>()) soundSources.emplace_back(s);
    if (soundSources.empty()) Logger::LogWarning("Main: no sound-effect source; effects are skipped");
    // Scale against a 960 by 640 reference screen: 1920 by 1080 gives 2 and 1.6875, so the two
    // factors can differ.
    sScaleX = static_cast<float>(p.screenWidth()) / 960.0f;
    sScaleY = static_cast<float>(p.screenHeight()) / 640.0f;
    CloseMessageBox();
    HideWaiting(true);
}

void Main::Start() {
    // The hub has to outlive scene changes. When the login scene is loaded again it brings another
    // hub, whose Awake retires this one.
    engine::DontDestroyOnLoad(gameObject());
    auto& p = Engine::Get().platform();
    p.targetFrameRate = 30;
    p.sleepTimeout = -1;
    ServerName = engine::PlayerPrefs::GetString(String("kvoLastLoginServer"), String());
    ServerId = engine::PlayerPrefs::GetInt(String("kvoLastLoginServerId"), 0);
    // A stored 1 means muted. A missing key reads as 0, so sound is on by default; music follows
    // the same rule.
    isSoundMute = engine::PlayerPrefs::GetInt(soundKey, 0) == 1;
    for (auto& s : soundSources)
        if (engine::Alive(s.Get())) s->set_mute(isSoundMute);
    isMusicMute = engine::PlayerPrefs::GetInt(musicKey, 0) == 1;
    if (engine::Alive(musicSource.Get())) musicSource->set_mute(isMusicMute);
    // Parks the idle counter far below any heartbeat interval. At this size a float moves in steps
    // of 1024, so adding a frame's fraction of a second leaves it unchanged until some code stores
    // a new value.
    idleTime.store(-1e10f);
    hub::Guarded("DynScirptBehaviour.Init", [] { DynScirptBehaviour::Init(); });
    if (m_HadInitialize) {
        hub::Guarded("ClearValues", [] { gData().ClearValues(); });
    } else {
        FirstStart();
    }
    hub::Services::GetServerInfo(panelKvoLogin.Lock().Get());
}

void Main::FirstStart() {
    hub::Guarded("ForTestScript.Init", [] { ForTestScript::Init(); });
    StartRoutine(CorLoadBootScript());
    hub::Guarded("GlobalData.Initialize", [] { gData().Initialize(); });
    MessageService_Client::InitSecretMap();
    Player_Client::InitSecretMap();
    KvoChat_Client::InitSecretMap();
    hub::Services::ResourceManagerInit();
    hub::Services::ChannelInit();
    Logger::LogWarning(String("systemMemorySize=") +
                       String::FromUtf8(std::to_string(Engine::Get().platform().systemMemorySize())));
    // Set only after the steps above have returned. If one of them throws out of this method, the
    // flag stays false and the next Start comes through here again.
    m_HadInitialize = true;
    engine::PlayerPrefs::SetInt(String("selectedLanguage"), selectedLanguageCantChange);
    engine::PlayerPrefs::Save();
    const String apk = engine::PlayerPrefs::GetString(String("lastInstallApk"), String());
    if (!apk.IsEmpty()) {
        // The file is deleted before the key is cleared, so if the process ends in between, the
        // next launch tries again. Saving at once keeps a finished deletion from being repeated.
        hub::DeleteInstalledPackage(apk);
        engine::PlayerPrefs::SetString(String("lastInstallApk"), String());
        engine::PlayerPrefs::Save();
    }
}

void Main::Update() {
    if (Instance() != this) return;
    // Runs before the heartbeat step: whichever way it handles a loss, it leaves idleTime or
    // heartbeatInterval at a value that stops a heartbeat in the same frame.
    hub::Guarded("Main.Update lost connection", [this] { LostConnectionPass(); });
    hub::Guarded("Main.Update heartbeat", [this] {
        const float interval = heartbeatInterval.load();
        // An interval of zero or less turns heartbeats off; LostConnectionPass stores -1 for that
        // purpose.
        if (interval > 0 && idleTime.load() >= interval) {
            if (auto player = gData().player.load()) player->Heartbeat();
            // The earlier timeout is stopped first, so one runs at a time and it belongs to the
            // latest heartbeat. Starting it under a name is what lets this line,
            // LostConnectionPass and the network's stopCoroutine hook find it.
            StopRoutine(String("CorHeartbeatTimeout"));
            StartRoutine(String("CorHeartbeatTimeout"), CorHeartbeatTimeout());
        }
    });
    hub::Guarded("Main.Update back key", [this] {
        if (!engine::Input::GetKey(engine::KeyCode::Escape)) return;
        const int64_t now = DateTime::Now().Ticks();
        if (now <= mLastEscapeTime) return;
        // GetKey stays true while the key is held, so without this pause a box would open every
        // frame. A tick is 100 nanoseconds, so 3,000,000 ticks are 0.3 seconds.
        mLastEscapeTime = now + 3'000'000;
        if (hub::Services::ChannelQuitGame()) return;
        // The box keeps the callback and may outlast this hub, so it holds a weak handle and
        // checks it when pressed.
        gs::WeakRef<Main> self(this);
        ShowConfirmBox(gData().GetMsg(String("MSG_WARNING_LEAVE_GAME")), [self] {
            if (auto m = self.Lock(); engine::Alive(m.Get())) m->QuitGame();
        });
        if (auto box = messageBoxGo.Lock(); engine::Alive(box.Get()))
            box->transform()->set_localPosition(engine::Vector3{0, 0, -100000});
    });
}

void Main::LostConnectionPass() {
    if (!isConnectionLost.load()) return;
    idleTime.store(-1e10f);
    // Cleared before the early return, so one loss is handled once, and a loss that arrives while
    // the player is going back to login or has been kicked off is dropped without a box.
    isConnectionLost.store(false);
    if (isClickBackToLogin.load() || isKickedOff.load()) return;
    if (auto wait = goWaitting.Lock(); engine::Alive(wait.Get())) {
        for (auto& c : wait->components())
            if (engine::Alive(c.Get())) c->StopAllRoutines();
        HideWaiting(false);
    }
    StopRoutine(String("CorHeartbeatTimeout"));
    // Brings the counter back from its parked value. With the interval at -1, no heartbeat goes
    // out until a positive interval is stored.
    idleTime.store(0);
    heartbeatInterval.store(-1);
    // Stops scaled time while the player decides; StartReconnect and BackToLogin start it again.
    // The hub's own clock runs on real time, so delayed calls still come due.
    Engine::Get().set_timeScale(0);
    gData().connection.load()->Disconnect();
    // The battle call comes first, so a value it sets is seen by the read after it. When both
    // conditions hold, the box offers only the way back to login; otherwise the usual offline box
    // opens.
    if (hub::CallBattle("CheckForceBack2Login") && gData().GetInt(String("ForceBack2Login"), 0) > 0) {
        ShowMessageBox(String(), gData().GetMsg(String("MSG_OFFLINE_FORCE_BACK2LOGIN")),
                       gData().GetMsg(String("MSG_OFFLINE_BUTTON_BACK2LOGIN")), [] { BackToLogin(); });
        return;
    }
    hub::ShowOfflineBox();
}

void Main::LateUpdate() {
    if (Instance() != this) return;
    // Received packets run before the send, so what their handlers queue can leave in the same
    // frame.
    hub::Guarded("ExecutePackets", [] { RPCManager::GetInstance().ExecutePackets(); });
    hub::Guarded("SendToService", [] { gData().connection.load()->SendToService(); });
    const float dt = UpdateRealTimeDelta();
    idleTime.store(idleTime.load() + dt);
    mCurrentIgnoreTimeScaleTime += dt;
    // Delayed calls run before the destroy queue, so an object that such a call queues for
    // destruction is handled in this same pass.
    RunDueDelayedCalls();
    RunDestroyQueue();
}

void Main::RunDueDelayedCalls() {
    auto& list = mIgnoreTimeScaleDelayMemberCallInfos();
    // Walked from the end so due entries can be removed; calls queued meanwhile are appended
    // behind the walk and wait for a later pass.
    for (size_t i = list.size(); i-- > 0;) {
        // The size test matters because a called function may shorten the list during the walk.
        // With A due, B not due and C due, C runs first, B stays and A runs last: entries due in
        // the same pass run newest first.
        if (i >= list.size() || list[i].fTime > mCurrentIgnoreTimeScaleTime) continue;
        // Moved out and erased before the call, since the called function may append to this
        // vector, and a reference into it could then dangle.
        DelayMemberCallInfo info = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        hub::CallIfActive(info.dsb, info.funName, info.vs);
    }
}

void Main::RunDestroyQueue() {
    auto& queue = mDestoryDelay();
    if (queue.empty()) return;
    std::vector<stDestoryDelay> old;
    // Swapping first means that entries added while the old ones are destroyed land in the empty
    // queue and wait for the next pass, and the loop's vector does not change under it.
    old.swap(queue);
    for (const auto& d : old) d.Destory();
}

void Main::OnApplicationQuit() {
    RPCManager::GetInstance().running.store(false);
    RPCManager::GetInstance().Stop();
    auto conn = gData().connection.load();
    // Closing the connection comes before the join, so the receive thread is not left waiting on
    // an open connection while this thread waits for it.
    conn->Disconnect();
    conn->JoinReceiveThread();
    hub::JoinPreloadThreads();
    // Script code must not run on while the process ends: the worker and the script threads
    // stop at their next statement and are joined, within a bound.
    StopScriptThreads(std::chrono::milliseconds(0), std::chrono::milliseconds(1000));
}

void Main::OnApplicationPause(bool) {}

void Main::OnDestroy() {
    // When a replaced hub is destroyed, Instance returns the newer one and the preload threads
    // carry on. They are joined here only when no live hub is left.
    if (Instance() == nullptr) hub::JoinPreloadThreads();
}

bool Main::ReceiveMessage(const String& name, const gs::Value* arg) {
    // A null argument becomes an empty text. The four names below report true even if their
    // handler fails inside Guarded; other names go to the base class.
    const String text = arg ? arg->ToString() : String();
    if (name == String("CallWithList")) {
        hub::Guarded("CallWithList", [&] { CallWithList(arg ? arg->As<ListObject>() : nullptr); });
        return true;
    }
    if (name == String("OnMemoryWarning")) {
        OnMemoryWarning();
        return true;
    }
    if (name == String("OnPushRequestSucc")) {
        hub::Guarded("OnPushRequestSucc", [&] { OnPushRequestSucc(text); });
        return true;
    }
    if (name == String("OnPushRequestErr")) {
        hub::Guarded("OnPushRequestErr", [&] { OnPushRequestErr(text); });
        return true;
    }
    return IgnoreTimeScale::ReceiveMessage(name, arg);
}

// Rebuilds a routine from its name alone, so those that take a delay get a fixed one: 0 for the
// unload and 0.4 seconds for the popup clicks.
Routine Main::MakeRoutine(const String& name) {
    if (name == String("CorReconnect")) return CorReconnect();
    if (name == String("CorHeartbeatTimeout")) return CorHeartbeatTimeout();
    if (name == String("CorUnloadUnusedAssets")) return CorUnloadUnusedAssets(0);
    if (name == String("CorEnablePopupClicks")) return CorEnablePopupClicks(0.4f);
    if (name == String("CorLogTimer")) return CorLogTimer();
    return IgnoreTimeScale::MakeRoutine(name);
}

// ---- reconnect, back to login, quit --------------------------------------------------------

void Main::StartReconnect() {
    hub::RequireMainThread("Main.StartReconnect");
    Main* hubNow = hub::RequireInstance();
    ShowWaiting(-1, true);
    // Ends a reconnect still in progress before its connection is replaced, so two attempts do not
    // run side by side.
    hubNow->StopRoutine(String("CorReconnect"));
    isReconnecting.store(true);
    // LostConnectionPass may have set the time scale to 0. If the battle does not set its own
    // speed, it goes back to 1, or the game would stay frozen.
    if (!hub::CallBattle("SetSpeedUp")) Engine::Get().set_timeScale(1);
    engine::PlayerPrefs::Save();
    Logger::LogInfo("Disconnect-StartReconnect()");
    gData().connection.load()->Disconnect();
    // A loss the old connection reported late (its reader and its writer each report one) is
    // about the connection being replaced; left set, it would close the new one next frame.
    isConnectionLost.store(false);
    auto next = std::make_shared<ServiceConnection>();
    // Published before its receive thread starts, so by the time that thread runs, code that loads
    // gData().connection gets the new one. Holders of the old pointer keep that object alive until
    // they let go.
    gData().connection.store(next);
    next->StartReceiveThread();
    Logger::LogInfo(String("StartReconnect") + String(std::string(59, '=').c_str()));
    hubNow->StartRoutine(String("CorReconnect"), hubNow->CorReconnect());
}

void Main::BackToLogin() {
    hub::RequireMainThread("Main.BackToLogin");
    // Set before the disconnect, so a loss reported by the closing connection is dropped in
    // LostConnectionPass and no offline box opens over the login scene.
    isClickBackToLogin.store(true);
    // The send queue is static and so shared by successive connections; packets left in it could
    // go out on the next one.
    ServiceConnection::ClearSendQueue();
    // The engine may be absent here. The network part runs in either case; the time scale, the
    // saved settings and the scene load are skipped.
    Engine* e = Engine::Current();
    if (e) e->set_timeScale(1);
    if (e) engine::PlayerPrefs::Save();
    Logger::LogInfo("Disconnect-Main BackToLogin()");
    gData().connection.load()->Disconnect();
    // A new connection is stored at once because LateUpdate uses the pointer without a null test.
    // Unlike in StartReconnect, its receive thread is not started here.
    gData().connection.store(std::make_shared<ServiceConnection>());
    Logger::LogInfo(String("BackToLogin") + String(std::string(59, '=').c_str()));
    // These statics hold strong references that would keep the old scene's audio sources alive.
    // The next hub's Awake fills musicSource again.
    musicSource = nullptr;
    gMusicControl = gs::WeakRef<engine::Component>();
    if (e) e->LoadScene(String("Login"));
    mAudioSources.clear();
    mAudioLoopSources.clear();
}

void Main::QuitGame() {
    for (const char* root : {"MainMenuRoot", "LoginUIRoot"})
        if (GameObject* g = GameObject::Find(String(root))) g->SetActive(false);
    // A lost connection may have left the scale at 0, where a wait in scaled time would not end.
    Engine::Get().set_timeScale(1);
    StartRoutine(CorExitGame(0.01f));
}

// ---- server clock, unload, push --------------------------------------------------------------

void Main::SetServerTime(uint32_t serverTime) {
    // Widened to 64 bits before multiplying, because a 32-bit product would overflow after 429
    // seconds. 1,700,000,000 seconds become 17,000,000,000,000,000 ticks, counted from the Unix
    // epoch on the next line.
    const uint64_t ticks = static_cast<uint64_t>(serverTime) * 10'000'000ull;
    const DateTime utc(DateTime::UnixEpochTicks + static_cast<int64_t>(ticks), DateTimeKind::Utc);
    // Keeps the offset and not the time: if the server says 10:00:05 when the local clock shows
    // 10:00:00, the offset is 5 seconds, and GetServerTime adds it to whatever the clock shows
    // later.
    serverTimeDiff = utc.ToLocalTime() - DateTime::Now();
    Logger::LogInfo(serverTimeDiff.ToString());
}

// The result is in local time, since the offset was taken between two local times. Before the
// first SetServerTime the offset is zero and this is the device's own clock.
DateTime Main::GetServerTime() { return DateTime::Now() + serverTimeDiff; }

bool Main::IsUnloadIdle() { return !unloadOperation; }

void Main::UnloadUnusedAssets() { UnloadUnusedAssets(0); }

void Main::UnloadUnusedAssets(float dt) {
    hub::RequireMainThread("Main.UnloadUnusedAssets");
    // A request made while an unload operation is held is dropped, not queued.
    if (unloadOperation) return;
    Main* hubNow = hub::RequireInstance();
    hubNow->StartRoutine(String("CorUnloadUnusedAssets"), hubNow->CorUnloadUnusedAssets(dt));
}

void Main::CollectGarbage() { gs::CollectCycles(); }

void Main::OnMemoryWarning() { Logger::LogWarning("OnMemoryWarning"); }

void Main::OnPushRequestSucc(const String& json) {
    Value parsed;
    try {
        parsed = Json::Parse(json);
    } catch (const std::exception&) {
    }
    auto* table = parsed.As<DictionaryObject>();
    // Text that fails to parse leaves parsed empty, so it ends here together with valid JSON that
    // is not an object. The flag keeps its earlier value.
    if (!table) {
        Logger::LogWarning(String("Unable to parse Json string:") + hub::MaskTokens(json));
        return;
    }
    const String selector = hub::TableText(*table, String("selector"));
    Logger::LogWarning(String("selector:") + selector);
    // Other selectors are logged and leave the flag as it was; OnPushRequestErr is what resets it.
    if (selector == String("bindDeviceToken:")) isPushRegistered = true;
}

void Main::OnPushRequestErr(const String& json) {
    isPushRegistered = false;
    Logger::LogWarning(String("OnPushRequestErr:") + hub::MaskTokens(json));
}

// ---- boot carrier ------------------------------------------------------------------------------

String Main::_CorInit(std::span<const uint8_t> bytes) const {
    const size_t n = bytes.size();
    // The last 16 bytes are a trailer: a four-byte offset, high byte first, followed by the two
    // starting key bytes. The payload runs from the offset up to the trailer. With n = 1040 and
    // trailer bytes 0, 0, 1, 0 the offset is 256 and the length is 1040 - 16 - 256 = 768.
    if (n < 16) throw ArgumentException(String("boot carrier shorter than 16 bytes"));
    const uint32_t offset = (static_cast<uint32_t>(bytes[n - 16]) << 24) | (static_cast<uint32_t>(bytes[n - 15]) << 16) |
                            (static_cast<uint32_t>(bytes[n - 14]) << 8) | static_cast<uint32_t>(bytes[n - 13]);
    // Computed as signed 64-bit, so an offset past the trailer gives a negative length, and an
    // empty text, instead of wrapping to a huge size.
    const int64_t length = static_cast<int64_t>(n - 16) - static_cast<int64_t>(offset);
    if (length < 0) return String();
    // Works on a copy, so the caller's bytes stay as they were.
    std::string payload(reinterpret_cast<const char*>(bytes.data()) + offset, static_cast<size_t>(length));
    uint8_t a = bytes[n - 12], b = bytes[n - 11];
    for (int64_t i = 0; i < length; ++i) {
        auto& c = reinterpret_cast<uint8_t&>(payload[static_cast<size_t>(i)]);
        // Even positions use b, which grows, and odd positions use a, which shrinks. With a = 3
        // and b = 5 the first four bytes are lowered by 6, 2, 7 and 1. The casts keep the
        // arithmetic modulo 256, which the decoding relies on when a key or a byte wraps.
        if (i % 2 == 0) {
            c = static_cast<uint8_t>(c - b - 1);
            ++b;
        } else {
            c = static_cast<uint8_t>(c - a + 1);
            --a;
        }
    }
    return String::FromUtf8(payload);
}

// ---- the button that reconnects, the map button ------------------------------------------------

void ButtonRecoonect::OnClick() {
    ServiceConnection::ClearSendQueue();
    // Taken before StartReconnect, which may put a new connection in gData(). Loading it
    // afterwards could make the Disconnect below close the new one.
    auto old = Main::gData().connection.load();
    old->StartReconnect();
    // The replaced connection is closed, so it cannot keep reading for nobody.
    old->Disconnect();
}

bool ButtonRecoonect::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name == String("OnClick")) {
        OnClick();
        return true;
    }
    return Component::ReceiveMessage(name, arg);
}

void ChangeMap::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    io.field("isCorChangeMap", isCorChangeMap);
}

// ---- the toolkit's and the network's tables ------------------------------------------------------

void Main::InstallWidgetHooks() {
    // The lambdas capture nothing and look the hub up when called, so they stay valid when one hub
    // replaces another, and installing them again in each Awake just overwrites the same entries.
    auto& w = widgets::WidgetHost::Get();
    w.hubObject = []() -> engine::GameObject* {
        Main* m = Instance();
        return m ? m->gameObject() : nullptr;
    };
    w.isSoundMute = [] { return IsSoundMute(); };
    w.blockPopupClicks = [] {
        if (Instance()) BlockPopupClicks();
    };
}


void Main::InstallNetHooks() {
    auto& h = NetSession::Hooks();
    h.showMessageBox = [](const String& text, std::function<void()> action) { ShowMessageBox(text, std::move(action)); };
    h.showTipsBox = [](const String& text) { ShowTipsBox(text); };
    h.showWaiting = [](float timeout, bool showContent) { ShowWaiting(timeout, showContent); };
    h.hideWaiting = [](bool clearPlayer) { HideWaiting(clearPlayer); };
    h.hasWaiting = [] { return HasWaiting(); };
    h.backToLogin = [] { BackToLogin(); };
    h.restartLogTimer = [] { RestartLogTimer(); };
    h.setServerTime = [](uint32_t t) { SetServerTime(t); };
    // Hooks that need a hub object, like this one, quitGame and stopCoroutine, do nothing when no
    // live hub exists.
    h.dispatchChatMessages = [](const std::shared_ptr<NetGroup>& g) {
        if (Main* m = Instance()) m->DispatchChatMessages(g);
    };
    h.quitGame = [] {
        if (Main* m = Instance()) m->QuitGame();
    };
    h.stopCoroutine = [](const String& name) {
        if (Main* m = Instance()) m->StopRoutine(name);
    };
    h.getMsg = [](const String& key) { return gData().GetMsg(key); };
    // Without a script behaviour registered to receive network data, the table is dropped here.
    h.receiveNetData = [](const Value& table) {
        if (auto* receiver = DynScirptBehaviour::ProcessNetwork()) receiver->ReceiveNetData(table);
    };
    ServiceConnection::waittingDataSynFromServer = [] { return hub::Services::DataSync(); };
}

}  // namespace gs
