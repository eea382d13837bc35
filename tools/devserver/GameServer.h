#pragma once
// Loopback game server speaking the client's RPC protocol: hello, key block, filtered
// frames both ways, login, server time, player sync, JSON commands, heartbeats, chat and
// logout on demand, and fault modes for the client's error paths.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gs {
class PacketBuff;
}

namespace gs::devserver {

enum class FaultMode {
    None,
    SplitBytes,      // every frame written one byte at a time
    Stall,           // read requests but answer nothing
    CorruptFrame,    // the next frame has one coded byte flipped
    CloseMidFrame,   // the next frame is cut in half and the connection closed
    StopReading,     // leave the client's bytes unread, so its writes back up
};

// Login result of a name and password (the channel token); 0 lets the player in.
using LoginCheck = std::function<uint16_t(const std::string& name, const std::string& password)>;

// The check a channel issues: the token must match (compared in constant time) and, when
// name is not empty, the login name too; anything else gets result 2 (login refused).
LoginCheck TokenLoginCheck(std::string token, std::string name = {});

struct ServerOptions {
    // A fixed result other than 0 answers every login with it (for tests of the client's
    // failure paths); with 0, loginCheck decides when set, else every login passes.
    uint16_t loginResult = 0;
    LoginCheck loginCheck;
    bool syncAfterLogin = true;
    uint32_t serverTime = 1767052800;   // seconds since 1970
    uint8_t playerSrvId = 1;
    uint32_t playerObjId = 1;
    std::vector<uint8_t> keyBlock;      // 256 bytes; empty: a fixed pattern
    // Answer text of a command; the default echoes it as {"ret":0,"cmd":<text>}.
    std::function<std::string(const std::string&)> commandHandler;
};

class GameServer {
public:
    explicit GameServer(ServerOptions options = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Listens on 127.0.0.1 (port 0 picks a free one); returns the port.
    uint16_t Start(uint16_t port);
    void Stop();
    uint16_t Port() const { return port_; }

    void SetLoginResult(uint16_t result);
    void SetLoginCheck(LoginCheck check);
    void SetFault(FaultMode mode);
    // To every open session.
    void SendChat(const std::vector<std::string>& jsons);
    void SendLogout();
    // count command replies {"ret":0,"burst":i} written with one write.
    void SendBurst(int count);
    void CloseAll();

    // What the server has seen, for tests. The logs keep the last kLogLimit entries.
    static constexpr std::size_t kLogLimit = 4096;
    int SessionsAccepted() const { return accepted_.load(); }
    int OpenSessions() const;
    // Sessions whose thread has not been joined yet.
    int LiveSessions() const;
    std::vector<uint16_t> ReceivedRpcIds() const;
    std::vector<std::string> Commands() const;
    // Every command seen, including those the log no longer keeps.
    std::size_t CommandCount() const;
    std::string LastCommand() const;
    std::vector<std::string> LoginNames() const;
    int BadFrames() const { return badFrames_.load(); }
    // Connections closed unserved because the process was out of descriptors.
    int DroppedConnections() const { return dropped_.load(); }
    // Waits (up to timeoutMs) until pred holds; pred may call the getters above.
    bool WaitFor(const std::function<bool()>& pred, int timeoutMs);

private:
    struct Session;
    void AcceptLoop();
    void Reap();
    void Serve(std::shared_ptr<Session> s);
    void Handle(Session& s, uint16_t rpc, ::gs::PacketBuff& p);

    ServerOptions options_;
    int listenFd_ = -1;
    int spareFd_ = -1;   // given up to accept and drop a connection when descriptors run out
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    std::atomic<int> accepted_{0};
    std::atomic<int> badFrames_{0};
    std::atomic<int> dropped_{0};
    std::atomic<FaultMode> fault_{FaultMode::None};
    std::atomic<uint16_t> loginResult_{0};

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::list<std::shared_ptr<Session>> sessions_;   // each with its thread, until reaped
    std::deque<uint16_t> rpcIds_;
    std::deque<std::string> commands_;
    std::size_t commandCount_ = 0;
    std::deque<std::string> loginNames_;
    LoginCheck loginCheck_;   // under lock_
};

}  // namespace gs::devserver
