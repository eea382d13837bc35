#include "net/NetSession.h"

#include "net/NetLog.h"
#include "net/NetSettings.h"
#include "net/NetText.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/reflect/Json.h"

namespace gs {

namespace {
std::atomic<bool> g_waitingShown{false};
}

std::atomic<int64_t> NetSession::loginClientTime{net::LocalNowTicks()};
std::atomic<int64_t> NetSession::serverTimeOffset{0};
std::atomic<bool> NetSession::gPlayerConnected{false};
std::atomic<bool> NetSession::isConnectionLost{false};
std::atomic<bool> NetSession::isReconnecting{false};
std::atomic<bool> NetSession::isClickBackToLogin{false};
std::atomic<bool> NetSession::isKickedOff{false};
std::atomic<float> NetSession::idleTime{-1e10f};
std::atomic<float> NetSession::heartbeatInterval{-1.0f};
std::atomic<float> NetSession::heartbeatTimeout{5.0f};

NetSession::NetSession()
    : connection(std::make_shared<ServiceConnection>()),
      player(std::make_shared<Player>()),
      messageService(std::make_shared<MessageService>()),
      serverHost(String::FromUtf8(GetNetSettings().defaultServerHost)),
      serverPort(GetNetSettings().defaultServerPort) {}

NetSession& NetSession::Get() {
    static auto* session = new NetSession();   // lives until the process ends
    return *session;
}

uint32_t NetSession::GetSecret(uint16_t rpcID) const {
    auto it = gSecretMap.find(rpcID);
    return it == gSecretMap.end() ? 0u : it->second;
}

NetSession::HubHooks& NetSession::Hooks() {
    static auto* hooks = new HubHooks();
    return *hooks;
}

void NetSession::ResetHooks() { Hooks() = HubHooks{}; }

void NetSession::DefaultBackToLogin() {
    isClickBackToLogin.store(true);
    ServiceConnection::ClearSendQueue();
    Get().connection.load()->Disconnect();
    Get().connection.store(std::make_shared<ServiceConnection>());
    net::LogInfo(String("BackToLogin"));
}

void NetSession::ShowMessageBox(const String& text, std::function<void()> action) {
    if (auto& h = Hooks().showMessageBox) return h(text, std::move(action));
    net::LogInfo(net::Text("ShowMessageBox:", text));
}

void NetSession::ShowTipsBox(const String& text) {
    if (auto& h = Hooks().showTipsBox) return h(text);
    net::LogInfo(net::Text("ShowTipsBox:", text));
}

void NetSession::ShowWaiting(float timeout, bool showContent) {
    if (auto& h = Hooks().showWaiting) return h(timeout, showContent);
    g_waitingShown.store(true);
}

void NetSession::HideWaiting(bool clearPlayer) {
    if (auto& h = Hooks().hideWaiting) return h(clearPlayer);
    if (clearPlayer) Player_Client::Clear();
    g_waitingShown.store(false);
    net::LogInfo(net::Text("HideWaiting:", clearPlayer));
}

bool NetSession::HasWaiting() {
    if (auto& h = Hooks().hasWaiting) return h();
    return g_waitingShown.load();
}

void NetSession::BackToLogin() {
    if (auto& h = Hooks().backToLogin) return h();
    DefaultBackToLogin();
}

void NetSession::RestartLogTimer() {
    if (auto& h = Hooks().restartLogTimer) return h();
    net::LogInfo(String("RestartLogTimer"));
}

void NetSession::SetServerTime(uint32_t serverTime) {
    if (auto& h = Hooks().setServerTime) return h(serverTime);
    net::LogInfo(net::Text("SetServerTime:", serverTime));
}

void NetSession::DispatchChatMessages(const std::shared_ptr<NetGroup>& group) {
    if (auto& h = Hooks().dispatchChatMessages) return h(group);
    if (!group) return;
    for (const auto& member : group->objList)
        if (auto chat = std::dynamic_pointer_cast<KvoChat_Client>(member))
            net::LogInfo(net::Text("DispatchChatMessages:", chat->json()));
}

void NetSession::QuitGame() {
    if (auto& h = Hooks().quitGame) return h();
    net::LogInfo(String("QuitGame"));
}

void NetSession::StopCoroutine(const String& routine) {
    if (auto& h = Hooks().stopCoroutine) return h(routine);
    net::LogInfo(net::Text("StopCoroutine:", routine));
}

String NetSession::GetMsg(const String& key) {
    if (auto& h = Hooks().getMsg) return h(key);
    return key;
}

void NetSession::ReceiveNetData(const Value& table) {
    if (auto& h = Hooks().receiveNetData) return h(table);
    net::LogInfo(net::Text("ReceiveNetData:", Json::Serialize(table)));
}

}  // namespace gs
