/*
 * Declares the RPC ids and the classes that send requests and receive replies for login, player
 * and chat. Each _Client base owns the wire side: it writes requests, and its Process decodes a
 * reply and passes it to a virtual method that the derived class fills in. Login requests are
 * static and need no object, while player commands carry the net id of the object that sends them.
 * The last command is static state shared by all player objects, so it survives when a sync
 * replaces the player.
 */
#pragma once
// The three RPC services of the game server: generated client bases (RPC ids, request
// writers, reply readers) and the game classes with the reply handlers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "net/PacketBuff.h"
#include "platform/clr/String.h"

namespace gs {

// Ids of this service lie between the ST and ED bounds, 2000 and 2999. The values go over the wire
// in the packet header, so they cannot be renumbered on one side alone. InitSecretMap repeats them
// as plain numbers.
enum RPC_MessageService_Enum : uint16_t {
    RPC_MessageService_ENUM_ST = 2000,
    RPC_MessageService_StartLogin = 2880,
    RPC_MessageService_Reconnect = 2328,
    RPC_MessageService_GetServiceTime = 2802,
    RPC_MessageService_CB_LoginResult = 2566,
    RPC_MessageService_CB_SynPlayer = 2571,
    RPC_MessageService_CB_ReciveMessage = 2450,
    RPC_MessageService_CB_Logout = 2862,
    RPC_MessageService_CB_GetServiceTime = 2306,
    RPC_MessageService_CB_SendChatMessage = 2214,
    RPC_MessageService_RegisterProxy = 2902,
    RPC_MessageService_UnregisterProxy = 2991,
    RPC_MessageService_ReleaseSession = 2365,
    RPC_MessageService_ClientDisconnect = 2199,
    RPC_MessageService_ENUM_ED = 2999,
};

// Player_CLASSID shares the value 35000 with the lower bound. It names the object's class and not
// a call, and CB_SynPlayer's packet carries such a class id ahead of the object.
enum RPC_Player_Enum : uint16_t {
    Player_CLASSID = 35000,
    RPC_Player_ENUM_ST = 35000,
    RPC_Player_SendComman = 35595,
    RPC_Player_CB_SendComman = 39461,
    RPC_Player_Heartbeat = 35037,
    RPC_Player_CB_Heartbeat = 38995,
    RPC_Player_UP_STATE = 39867,
    RPC_Player_REQ_STATE = 39256,
    RPC_Player_ENUM_ED = 39999,
};

// As with the player, the class id equals the lower bound of the range.
enum RPC_KvoChat_Enum : uint16_t {
    KvoChat_CLASSID = 40900,
    RPC_KvoChat_ENUM_ST = 40900,
    RPC_KvoChat_UP_STATE = 40953,
    RPC_KvoChat_REQ_STATE = 40959,
    RPC_KvoChat_ENUM_ED = 40999,
};

// Process is not virtual: derived classes change what a reply does through the CB_ methods, not
// how it is read.
class MessageService_Client {
public:
    virtual ~MessageService_Client() = default;

    static int32_t InitSecretMap();

    static void StartLogin(uint32_t ip, const String& loginName, const String& password, bool bReconnect,
                           int32_t acctType, int32_t serverID, int32_t dump);
    static void Reconnect(const String& loginName, const String& password, int32_t acctType, int32_t serverID,
                          int32_t dump);
    static void GetServiceTime();

    // Reads a reply's body and calls its handler; unknown ids are ignored.
    void Process(uint16_t rpcID, PacketBuff& packetBuff);

    virtual void CB_LoginResult(uint16_t loginResult) = 0;
    virtual void CB_SynPlayer(std::shared_ptr<NetObject> player, uint32_t iServerTime) = 0;
    virtual void CB_ReciveMessage(const std::vector<String>& text, const std::vector<uint16_t>& messageType) = 0;
    virtual void CB_Logout(bool bLogout) = 0;
    virtual void CB_GetServiceTime(uint32_t serviceTime) = 0;
    virtual void CB_SendChatMessage(std::shared_ptr<NetGroup> grp) = 0;
};

class MessageService : public MessageService_Client {
public:
    // Values arrive as a plain uint16_t in the login reply, so the numbers are part of the
    // protocol. CB_LoginResult has cases for 0, 1, 2, 3, 14 and 15; the others take its default
    // branch.
    enum LoginResultEnum : uint16_t {
        LOGIN_SUCCESSED = 0,
        LOGIN_SUCCESSED_NEED_KICK = 1,
        LOGIN_FAILED_WRONG_PASSWORD = 2,
        LOGIN_FAILED_ACC_NOT_EXISTS = 3,
        LOGIN_FAILED_ANTIHACK_TIMEOUT = 4,
        LOGIN_WAITING_CHANGESTATE = 5,
        LOGIN_VERSION_WRONG = 6,
        LOGIN_ANTIHACKING = 7,
        LOGIN_FAILED_KICKED = 8,
        LOGIN_REACTIVATE_ACCOUNT = 9,
        LOGIN_REACTIVATE_SUCCESSED = 10,
        LOGIN_REACTIVATE_FAILED = 11,
        LOGIN_SESSION_INVALID = 12,
        LOGIN_OFFLINE_CACHE_MISSING = 13,
        LOGIN_OLD_SESSION = 14,
        LOGIN_FAILED_BANNED = 15,
    };

    // What the handlers need of the login scene; the login layer installs these.
    struct LoginSceneHooks {
        std::function<void(float)> setLoadingStepIn;   // panelKvoLogin's loading panel, loadingStepIn
        std::function<void()> resetLoginPanel;         // reset loading panel, show panelMainGo
        std::function<bool()> loginUIRootExists;       // scene object "LoginUIRoot" exists
        std::function<void()> loadMainMenu;            // loading panel's LoadMainMenu
    };
    // Returns the one shared set by reference; assigning its members installs the hooks. It has no
    // lock of its own.
    static LoginSceneHooks& Hooks();

    void CB_LoginResult(uint16_t loginResult) override;
    void CB_SynPlayer(std::shared_ptr<NetObject> player, uint32_t iServerTime) override;
    void CB_ReciveMessage(const std::vector<String>&, const std::vector<uint16_t>&) override {}
    void CB_Logout(bool bLogout) override;
    void CB_GetServiceTime(uint32_t serviceTime) override;
    void CB_SendChatMessage(std::shared_ptr<NetGroup> grp) override;

private:
    void LoginFailedBox(const char* key);
    void ResetLoginPanel();
};

// Sets classId in the constructor, which ties the object to the player's id range.
class Player_Client : public NetObject {
public:
    Player_Client() { classId = Player_CLASSID; }

    static int32_t InitSecretMap();

    // Queues the command and returns at once; the answer comes later through CB_SendComman.
    void SendComman(const String& strJson);
    // Does nothing when no command is remembered, when it is still queued, or when the current
    // connection has already written it.
    void ResendLastComman();
    void Heartbeat();
    // Heartbeat replies received in this process (the headless player counts them).
    static std::atomic<int64_t> heartbeatsAnswered;
    // Forgets the remembered command; ServiceConnection::ClearSendQueue calls it along with
    // emptying the queues.
    static void Clear();
    // Returns a copy taken under the lock, or nullopt when no command is remembered.
    static std::optional<String> LastJson();

    void Process(uint16_t rpcID, PacketBuff& packetBuff) override;
    void UpdateAttribute(PacketBuff&) override {}

    virtual void CB_SendComman(const String& strJson) = 0;
    virtual void CB_Heartbeat() = 0;

private:
    static std::mutex lastJsonLock_;
    // Set only if something was waiting when the command was sent, and empty otherwise.
    static std::optional<String> mLastJson;
    static uint64_t mLastRequestId;   // the remembered command's request, while it is queued
};

class Player : public Player_Client {
public:
    void CB_SendComman(const String& strJson) override;
    void CB_Heartbeat() override;
};

class KvoChat_Client : public NetObject {
public:
    // Mask value under which a state update announces json_; UpdateAttribute reads the text only
    // when it is set.
    static constexpr uint16_t jsonMask = 2;
    KvoChat_Client() { classId = KvoChat_CLASSID; }

    static int32_t InitSecretMap();

    const String& json() const noexcept { return json_; }
    // Changes the local copy only: it sends nothing and does not call OnUpdateJson.
    void set_json(const String& v) { json_ = v; }

    void Process(uint16_t rpcID, PacketBuff& packetBuff) override;
    void UpdateAttribute(PacketBuff& packetBuff) override;
    // Runs after json_ holds the new text, so json() already returns it.
    virtual void OnUpdateJson(const String&) {}

private:
    String json_;
};

class KvoChat : public KvoChat_Client {};

}  // namespace gs
