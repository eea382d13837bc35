#include "core/Main.h"

#include <string>

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "net/NetLog.h"
#include "net/NetSession.h"
#include "net/NetText.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/engine/GameObject.h"

namespace gs {

namespace {
std::atomic<bool> g_waitingShown{false};
}

Main* Main::instance = nullptr;
std::atomic<bool>& Main::gPlayerConnected = NetSession::gPlayerConnected;
std::atomic<bool>& Main::isConnectionLost = NetSession::isConnectionLost;
std::atomic<bool>& Main::isReconnecting = NetSession::isReconnecting;
std::atomic<bool>& Main::isClickBackToLogin = NetSession::isClickBackToLogin;
std::atomic<bool>& Main::isKickedOff = NetSession::isKickedOff;
std::atomic<float>& Main::idleTime = NetSession::idleTime;
std::atomic<float>& Main::heartbeatInterval = NetSession::heartbeatInterval;
std::atomic<float>& Main::heartbeatTimeout = NetSession::heartbeatTimeout;

GlobalData& Main::gData() {
    static auto* data = new GlobalData();   // lives until the process ends
    return *data;
}

void Main::ShowMessageBox(const String& text, std::function<void()>) {
    net::LogInfo(net::Text("ShowMessageBox:", text));
}

void Main::ShowTipsBox(const String& text) { net::LogInfo(net::Text("ShowTipsBox:", text)); }

void Main::ShowWaiting(float, bool) { g_waitingShown.store(true); }

void Main::HideWaiting(bool clearPlayer) {
    if (clearPlayer) Player_Client::Clear();
    g_waitingShown.store(false);
    net::LogInfo(net::Text("HideWaiting:", clearPlayer));
}

bool Main::HasWaiting() { return g_waitingShown.load(); }

void Main::BackToLogin() { NetSession::DefaultBackToLogin(); }

void Main::RestartLogTimer() { net::LogInfo(String("RestartLogTimer")); }

void Main::SetServerTime(uint32_t serverTime) { net::LogInfo(net::Text("SetServerTime:", serverTime)); }

void Main::DispatchChatMessages(const std::shared_ptr<NetGroup>& group) {
    if (!group) return;
    for (const auto& member : group->objList)
        if (auto chat = std::dynamic_pointer_cast<KvoChat_Client>(member))
            net::LogInfo(net::Text("DispatchChatMessages:", chat->json()));
}

void Main::DestoryDelay(engine::GameObject* go, float delay) {
    if (go && !go->IsDestroyed()) engine::EngineObject::Destroy(go, delay);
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
    h.dispatchChatMessages = [](const std::shared_ptr<NetGroup>& g) { DispatchChatMessages(g); };
    h.quitGame = [] {
        if (instance) instance->QuitGame();
    };
    h.stopCoroutine = [](const String& name) {
        if (instance) instance->StopCoroutine(name);
    };
    h.getMsg = [](const String& key) { return gData().GetMsg(key); };
    h.receiveNetData = [](const Value& table) {
        if (auto* receiver = DynScirptBehaviour::ProcessNetwork()) receiver->ReceiveNetData(table);
    };
}

void Main::QuitGame() { net::LogInfo(String("QuitGame")); }

void Main::StopCoroutine(const String& name) { net::LogInfo(net::Text("StopCoroutine:", name)); }

}  // namespace gs
