/*
 * Turns calls into request packets for the game server and turns its replies into changes of
 * session, player and login scene. A request goes from BeginRequest through its field writes to
 * FinishRequest, which queues it on the current connection. On the way back Process reads a
 * reply's body in wire order and calls the matching CB_ handler. A successful login asks for the
 * server time, whose reply sets the session's clock offset. The last player command is kept under
 * a lock with its request id, so that a reconnect can repeat it without sending it twice.
 */
#include "net/RPCServices.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "net/NetSession.h"
#include "net/NetJson.h"
#include "net/NetLog.h"
#include "net/NetSettings.h"
#include "net/NetText.h"
#include "net/ServerClock.h"
#include "net/ServiceConnection.h"
#include "platform/reflect/Collections.h"
#include "platform/clr/Exceptions.h"

namespace gs {

namespace {

// The header goes in first, so callers append their fields right behind it, and the order of their
// Write calls is the wire order.
PacketBuff::Ptr BeginRequest(uint16_t rpcId) {
    auto p = PacketBuff::CreateInstance();
    p->WritePackHeader(rpcId);
    return p;
}

// The size can be filled in only once the body is complete, so nothing may be written to the
// packet after this. Send merely queues it; the socket write happens later in SendToService.
void FinishRequest(PacketBuff::Ptr p) {
    p->WritePackSize();
    NetSession::Get().connection.load()->Send(std::move(p), true);
}

// Assigns through the map's index, so running it again overwrites the entries instead of
// duplicating them.
void RegisterSecrets(std::initializer_list<uint16_t> ids) {
    auto& map = NetSession::Get().gSecretMap;
    const auto& settings = GetNetSettings();
    for (uint16_t id : ids) map[id] = settings.SecretFor(id);
}


}  // namespace

// ---- message service --------------------------------------------------------------------------

int32_t MessageService_Client::InitSecretMap() {
    // These are the values of RPC_MessageService_Enum without its two range bounds. An id added to
    // the enum has to be added here too if it is to get an entry.
    RegisterSecrets({2880, 2328, 2802, 2566, 2571, 2450, 2862, 2306, 2214, 2902, 2991, 2365, 2199});
    return 0;
}

// The parameter types pick the Write overloads, so changing a type here can change the bytes sent,
// not just the signature.
void MessageService_Client::StartLogin(uint32_t ip, const String& loginName, const String& password, bool bReconnect,
                                       int32_t acctType, int32_t serverID, int32_t dump) {
    auto p = BeginRequest(RPC_MessageService_StartLogin);
    p->Write(ip);
    p->Write(loginName);
    p->Write(password);
    p->Write(bReconnect);
    p->Write(acctType);
    p->Write(serverID);
    p->Write(dump);
    FinishRequest(std::move(p));
}

// Carries the same fields as StartLogin in the same order, but without ip and bReconnect.
void MessageService_Client::Reconnect(const String& loginName, const String& password, int32_t acctType,
                                      int32_t serverID, int32_t dump) {
    auto p = BeginRequest(RPC_MessageService_Reconnect);
    p->Write(loginName);
    p->Write(password);
    p->Write(acctType);
    p->Write(serverID);
    p->Write(dump);
    FinishRequest(std::move(p));
}

void MessageService_Client::GetServiceTime() { FinishRequest(BeginRequest(RPC_MessageService_GetServiceTime)); }

// Each case reads the whole body into locals before it calls the handler, so handlers never touch
// the packet. The reads must keep the order of the fields on the wire.
void MessageService_Client::Process(uint16_t rpcID, PacketBuff& p) {
    switch (rpcID) {
        case RPC_MessageService_CB_SendChatMessage: {
            auto grp = std::make_shared<NetGroup>();
            grp->Read(p);
            CB_SendChatMessage(std::move(grp));
            break;
        }
        case RPC_MessageService_CB_GetServiceTime: {
            uint32_t t = 0;
            p.Read(t);
            CB_GetServiceTime(t);
            break;
        }
        case RPC_MessageService_CB_ReciveMessage: {
            std::vector<String> text;
            std::vector<uint16_t> types;
            p.Read(text);
            p.Read(types);
            CB_ReciveMessage(text, types);
            break;
        }
        case RPC_MessageService_CB_LoginResult: {
            uint16_t r = 0;
            p.Read(r);
            CB_LoginResult(r);
            break;
        }
        // The class id comes first because it decides which object is created to receive the rest.
        // The time stamp follows the object's data, so it can be read only after ReadNetObjectRef.
        case RPC_MessageService_CB_SynPlayer: {
            uint16_t classId = 0;
            p.Read(classId);
            auto obj = NetObject::CreateObject(classId);
            p.ReadNetObjectRef(obj.get());
            uint32_t t = 0;
            p.Read(t);
            CB_SynPlayer(std::move(obj), t);
            break;
        }
        case RPC_MessageService_CB_Logout: {
            bool b = false;
            p.Read(b);
            CB_Logout(b);
            break;
        }
        default:
            break;
    }
}

// One instance serves the whole process and is never deleted, so it outlives static destruction.
// Each hook may be empty, which is why callers test it before the call.
MessageService::LoginSceneHooks& MessageService::Hooks() {
    static auto* hooks = new LoginSceneHooks();
    return *hooks;
}

void MessageService::ResetLoginPanel() {
    if (Hooks().resetLoginPanel) Hooks().resetLoginPanel();
}

// Shared ending of the refused logins: it shows the text for key, whose callback leads back to the
// login, then closes the connection and resets the panel.
void MessageService::LoginFailedBox(const char* key) {
    NetSession::HideWaiting(true);
    NetSession::ShowMessageBox(NetSession::GetMsg(String(key)), [] { NetSession::BackToLogin(); });
    NetSession::isClickBackToLogin.store(true);
    NetSession::Get().connection.load()->Disconnect();
    ResetLoginPanel();
}

void MessageService::CB_LoginResult(uint16_t r) {
    net::LogWarning(net::Text("CB_LoginResult", r));
    switch (r) {
        case LOGIN_SUCCESSED:
            // Stored before the time request goes out, because CB_GetServiceTime subtracts the
            // server's time from this value.
            NetSession::loginClientTime.store(net::LocalNowTicks());
            GetServiceTime();
            if (Hooks().setLoadingStepIn) Hooks().setLoadingStepIn(1.1f);
            NetSession::RestartLogTimer();
            break;
        // This result ends the login as well: LoginFailedBox closes the connection.
        case LOGIN_SUCCESSED_NEED_KICK:
            LoginFailedBox("MSG_CHAR_LOGIN_KICK");
            break;
        case LOGIN_FAILED_WRONG_PASSWORD:
        case LOGIN_FAILED_ACC_NOT_EXISTS:
            LoginFailedBox("MSG_CHAR_LOGIN_FAIL");
            break;
        case LOGIN_FAILED_BANNED:
            LoginFailedBox("MSG_LOGIN_ACCOUNT_BANNED");
            break;
        case LOGIN_OLD_SESSION: {
            // Empties both queues and forgets the last command first, so nothing meant for the old
            // session is sent over the new connection.
            ServiceConnection::ClearSendQueue();
            auto old = NetSession::Get().connection.load();
            // Puts a new connection in place before the old one is closed. The old receive thread
            // then finds that it is no longer current and leaves the queues and the lost flag
            // alone. The local pointer keeps the old object alive through the swap.
            old->StartReconnect();
            // The replaced connection is closed, so it cannot keep reading for nobody.
            old->Disconnect();
            break;
        }
        // Results without a case of their own, such as LOGIN_VERSION_WRONG (6), only reset the
        // panel; the connection stays open.
        default:
            net::LogInfo(net::Text("CB_LoginResult:", r));
            ResetLoginPanel();
            break;
    }
}

void MessageService::CB_SynPlayer(std::shared_ptr<NetObject> obj, uint32_t iServerTime) {
    if (!obj) {
        // Unknown class: keep the player we have rather than lose it.
        net::LogError(String("CB_SynPlayer:no player object in the sync, previous player kept"));
        return;
    }
    // A known class that is not a Player is an error, unlike the null object above: it throws
    // before the stored player or the server time changes.
    auto player = std::dynamic_pointer_cast<Player>(obj);
    if (!player) throw InvalidCastException(net::Text("CB_SynPlayer:not a Player, classId=", obj->classId));
    NetSession::Get().player.store(player);
    NetSession::SetServerTime(iServerTime);
    // With the login scene still present this sync completes a login, so the main menu is loaded;
    // otherwise only the waiting state is ended.
    if (Hooks().loginUIRootExists && Hooks().loginUIRootExists()) {
        if (Hooks().loadMainMenu) Hooks().loadMainMenu();
        NetSession::HideWaiting(true);
    } else {
        NetSession::HideWaiting(false);
    }
}

// Sets serverTimeOffset to local login time minus server time, in ticks of 100 ns. If the stamp
// converts to 08:00:00 and loginClientTime was 08:00:05, the offset is 50,000,000, and adding it
// to later server stamps gives local time.
void MessageService::CB_GetServiceTime(uint32_t serviceTime) {
    net::LogInfo(net::Text("CB_GetServiceTime now time:", net::FormatLocalTicks(net::LocalNowTicks())));
    net::LogInfo(net::Text("CB_GetServiceTime diffFromService=", NetSession::serverTimeOffset.load()));
    NetSession::serverTimeOffset.store(0);
    int64_t serverDate = 0;
    net::ServerTimeToTicks(serviceTime, 0, serverDate);   // with a zero offset it is always in range
    const std::string serverText = net::FormatLocalTicks(serverDate);
    net::LogInfo(net::Text("CB_GetServiceTime service time:", serverText));
    const int64_t client = NetSession::loginClientTime.load();
    const int64_t offset = client - serverDate;
    NetSession::serverTimeOffset.store(offset);
    net::LogInfo(net::Text("CB_GetServiceTime service time:" + serverText + ",client time:" + net::FormatLocalTicks(client) +
                               ",diff",
                           offset));
}

// The flag in the reply is ignored: each logout reply marks the player as kicked off, and the
// box's callback quits the game.
void MessageService::CB_Logout(bool) {
    net::LogWarning(String("CB_Logout..."));
    NetSession::isKickedOff.store(true);
    NetSession::ShowMessageBox(NetSession::GetMsg(String("MSG_RELOGIN_KICK")), [] {
        NetSession::QuitGame();
    });
}

void MessageService::CB_SendChatMessage(std::shared_ptr<NetGroup> grp) { NetSession::DispatchChatMessages(grp); }

// ---- player ---------------------------------------------------------------------------------

std::mutex Player_Client::lastJsonLock_;
// Guarded by lastJsonLock_ together with mLastRequestId; the two are set and cleared as a pair.
std::optional<String> Player_Client::mLastJson;
uint64_t Player_Client::mLastRequestId = 0;

int32_t Player_Client::InitSecretMap() {
    RegisterSecrets({RPC_Player_SendComman, RPC_Player_CB_SendComman, RPC_Player_Heartbeat, RPC_Player_CB_Heartbeat,
                     RPC_Player_UP_STATE, RPC_Player_REQ_STATE});
    return 0;
}

// Queues the command first and then decides whether to remember it. It is kept only while
// something is waiting for an answer; otherwise the earlier command is forgotten too.
void Player_Client::SendComman(const String& strJson) {
    auto p = BeginRequest(RPC_Player_SendComman);
    RPCNetID id = m_netId;
    p->Write(id);
    p->Write(strJson);
    // Starts at 1 because 0 stands for no request. Ids only grow, and ResendLastComman relies on
    // that when it compares them with >=.
    static std::atomic<uint64_t> nextRequestId{1};
    const uint64_t requestId = nextRequestId.fetch_add(1);
    p->requestId = requestId;
    FinishRequest(std::move(p));
    NetSession::idleTime.store(0);
    std::lock_guard lock(lastJsonLock_);
    if (NetSession::HasWaiting()) {
        mLastJson = strJson;
        mLastRequestId = requestId;
    } else {
        mLastJson.reset();
        mLastRequestId = 0;
    }
}

void Player_Client::ResendLastComman() {
    std::optional<String> last;
    uint64_t requestId = 0;
    {
        // Copied out under the lock, which is released before SendComman: that method locks the
        // same non-recursive mutex and would otherwise deadlock.
        std::lock_guard lock(lastJsonLock_);
        last = mLastJson;
        requestId = mLastRequestId;
    }
    // A command goes once: not again while its request waits in a queue (or came back from the
    // old one), nor when the current connection has written it already.
    if (!last || last->IsEmpty() || ServiceConnection::IsQueued(requestId)) return;
    // With a remembered id of 7, a connection that has written up to 9 has sent it already, so
    // nothing happens. If it has written only up to 5, the command goes out again under a new id.
    if (requestId != 0 && NetSession::Get().connection.load()->LastRequestWritten() >= requestId) return;
    SendComman(*last);
}

std::atomic<int64_t> Player_Client::heartbeatsAnswered{0};

// Sending a heartbeat restarts the idle count, just as its reply does in Process.
void Player_Client::Heartbeat() {
    auto p = BeginRequest(RPC_Player_Heartbeat);
    RPCNetID id = m_netId;
    p->Write(id);
    FinishRequest(std::move(p));
    NetSession::idleTime.store(0);
}

void Player_Client::Clear() {
    std::lock_guard lock(lastJsonLock_);
    mLastJson.reset();
    mLastRequestId = 0;
}

std::optional<String> Player_Client::LastJson() {
    std::lock_guard lock(lastJsonLock_);
    return mLastJson;
}

void Player_Client::Process(uint16_t rpcID, PacketBuff& p) {
    if (rpcID == RPC_Player_CB_Heartbeat) {
        NetSession::idleTime.store(0);
        heartbeatsAnswered.fetch_add(1);
        CB_Heartbeat();
    } else if (rpcID == RPC_Player_CB_SendComman) {
        NetSession::idleTime.store(0);
        String json;
        p.Read(json);
        CB_SendComman(json);
    }
}

void Player::CB_SendComman(const String& strJson) {
    // Main-thread dispatch: the reply becomes a Hashtable here, never on the network threads.
    auto parsed = net::ParseJsonText(strJson);
    // Points into parsed, so it must not outlive it. Text that fails to parse and JSON that is not
    // a Hashtable both end in the error at the bottom.
    const auto* table = parsed ? parsed->As<DictionaryObject>() : nullptr;
    if (table && table->IsHashtable()) {
        const int32_t ret = net::CommandRet(*parsed);
        // Zero and positive codes pass the whole table on; only negative ones are reported as
        // errors. A ret of -5 is shown as 5.
        if (ret >= 0) {
            NetSession::ReceiveNetData(*parsed);
            return;
        }
        net::LogWarning(net::Text("CB_SendComman:ret=", ret));
        const int64_t magnitude = -static_cast<int64_t>(ret);   // |INT32_MIN| fits in 64 bits
        NetSession::ShowTipsBox(net::Text("MSG_CB_SENDCOMMAN_ERROR", magnitude));
        NetSession::HideWaiting(true);
        return;
    }
    net::LogError(String("CB_SendComman:unpack json faild"));
    NetSession::ShowTipsBox(String("MSG_CB_SENDCOMMAN_ERROR"));
    NetSession::HideWaiting(true);
}

// The timeout coroutine is stopped by name, so this string must match the name it is started
// under.
void Player::CB_Heartbeat() {
    NetSession::StopCoroutine(String("CorHeartbeatTimeout"));
}

// ---- chat -----------------------------------------------------------------------------------

int32_t KvoChat_Client::InitSecretMap() {
    RegisterSecrets({RPC_KvoChat_UP_STATE, RPC_KvoChat_REQ_STATE});
    return 0;
}

// ReadMask has to run first: the mask precedes the attributes in the body, and UpdateAttribute
// uses it to decide what to read.
void KvoChat_Client::Process(uint16_t rpcID, PacketBuff& p) {
    if (rpcID == RPC_KvoChat_UP_STATE) {
        ReadMask(p);
        UpdateAttribute(p);
    }
}

void KvoChat_Client::UpdateAttribute(PacketBuff& p) {
    // The text is in the body only if its mask bit is set. Reading it regardless would consume
    // bytes that are not there.
    if (m_updateMask.IsUpdated(jsonMask)) {
        p.Read(json_);
        OnUpdateJson(json_);
    }
}

}  // namespace gs
