#pragma once
// What the network client owns (connection, packet context, player, message service, game-server
// address, per-RPC cipher numbers, the shared connection flags) and the table through which it
// reaches the hub. The network sits below the hub, so the hub installs the table at start;
// until then the defaults log each call, which is all the network's own tests need.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "net/PacketBuff.h"
#include "net/SharedSlot.h"
#include "platform/clr/String.h"
#include "platform/reflect/Value.h"

namespace gs {

class ServiceConnection;
class Player;
class MessageService;
class NetGroup;

class NetSession {
public:
    // The one session, created at first use and never replaced.
    static NetSession& Get();

    // Replaced on reconnect and back-to-login while other threads read it.
    SharedSlot<ServiceConnection> connection;
    RPCContext gContext;
    // Replaced by the player sync; scripts may send commands from worker threads.
    SharedSlot<Player> player;
    std::shared_ptr<MessageService> messageService;

    int32_t acctType = 0;
    int32_t loginServerId = 0;
    String serverHost;
    int32_t serverPort = 10000;

    // Filled at the hub's first start, before any connection; read-only after.
    std::map<uint16_t, uint32_t> gSecretMap;
    uint32_t GetSecret(uint16_t rpcID) const;

    // Local time of the last successful login and the server clock offset, in 100 ns ticks.
    static std::atomic<int64_t> loginClientTime;
    static std::atomic<int64_t> serverTimeOffset;

    // Connection state shared by the network threads and the hub (the hub shows them as its own).
    static std::atomic<bool> gPlayerConnected;
    static std::atomic<bool> isConnectionLost;
    static std::atomic<bool> isReconnecting;
    static std::atomic<bool> isClickBackToLogin;
    static std::atomic<bool> isKickedOff;
    static std::atomic<float> idleTime;
    static std::atomic<float> heartbeatInterval;
    static std::atomic<float> heartbeatTimeout;

    // What the reply handlers ask of the hub. Main thread only; a field left empty falls back
    // to its default.
    struct HubHooks {
        std::function<void(const String& text, std::function<void()> action)> showMessageBox;
        std::function<void(const String& text)> showTipsBox;
        std::function<void(float timeout, bool showContent)> showWaiting;
        std::function<void(bool clearPlayer)> hideWaiting;
        std::function<bool()> hasWaiting;
        std::function<void()> backToLogin;
        std::function<void()> restartLogTimer;
        std::function<void(uint32_t serverTime)> setServerTime;
        std::function<void(const std::shared_ptr<NetGroup>& group)> dispatchChatMessages;
        std::function<void()> quitGame;
        std::function<void(const String& routine)> stopCoroutine;
        std::function<String(const String& key)> getMsg;
        // A command reply for the scripts' "ReceiveNetData".
        std::function<void(const Value& table)> receiveNetData;
    };
    static HubHooks& Hooks();
    // Puts every field back to its default (tests, and a hub that goes away).
    static void ResetHooks();

    // The calls through the table.
    static void ShowMessageBox(const String& text, std::function<void()> action = {});
    static void ShowTipsBox(const String& text);
    static void ShowWaiting(float timeout, bool showContent);
    static void HideWaiting(bool clearPlayer);
    static bool HasWaiting();
    static void BackToLogin();
    static void RestartLogTimer();
    static void SetServerTime(uint32_t serverTime);
    static void DispatchChatMessages(const std::shared_ptr<NetGroup>& group);
    static void QuitGame();
    static void StopCoroutine(const String& routine);
    static String GetMsg(const String& key);
    static void ReceiveNetData(const Value& table);

    // The default back-to-login: drop the queue, close and replace the connection.
    static void DefaultBackToLogin();

private:
    NetSession();
};

}  // namespace gs
