// End to end: the client's connection against the in-process test game server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "GameServer.h"
#include "NetFixture.h"
#include "net/NetSettings.h"
#include "platform/reflect/Json.h"

namespace gs {
namespace {

using devserver::FaultMode;
using devserver::GameServer;
using test::Conn;
using test::PumpUntil;

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        test::InitSecretsOnce();
        test::ResetHubFlags();
        ServiceConnection::ClearSendQueue();
        ServiceConnection::reachability = nullptr;
        ServiceConnection::waittingDataSynFromServer = nullptr;
        devserver::ServerOptions options;
        // A command may carry the exact reply text the server should answer with.
        options.commandHandler = [](const std::string& text) {
            auto j = nlohmann::json::parse(text, nullptr, false);
            if (!j.is_discarded() && j.is_object() && j.contains("reply")) return j["reply"].get<std::string>();
            return nlohmann::json{{"ret", 0}, {"cmd", j.is_discarded() ? nlohmann::json(text) : j}}.dump();
        };
        server_ = std::make_unique<GameServer>(options);
        const uint16_t port = server_->Start(0);
        ASSERT_NE(port, 0);
        NetSession::Get().serverHost = String("127.0.0.1");
        NetSession::Get().serverPort = port;
        NetSession::Get().connection.store(std::make_shared<ServiceConnection>());
    }

    void TearDown() override {
        auto c = Conn();
        c->Disconnect();
        c->JoinReceiveThread();
        server_->Stop();
        ServiceConnection::ClearSendQueue();
        ServiceConnection::reachability = nullptr;
        ServiceConnection::waittingDataSynFromServer = nullptr;
        NetSession::Get().connection.store(std::make_shared<ServiceConnection>());
    }

    void Connect() {
        Conn()->StartReceiveThread();
        ASSERT_TRUE(PumpUntil([] { return Conn()->aesReady.load(); })) << log_.Dump();
        EXPECT_TRUE(NetSession::gPlayerConnected.load());
    }

    void Login() {
        Connect();
        MessageService_Client::StartLogin(0, String("alice"), String("secret-pw"), false, 1, 7, 1234567);
        ASSERT_TRUE(PumpUntil([] { return NetSession::Get().player.load()->m_netId == RPCNetID(1, 1); })) << log_.Dump();
    }

    // Sends a command and waits for its reply to be handed on (or for the tips box).
    void Command(const std::string& json) { NetSession::Get().player.load()->SendComman(String::FromUtf8(json)); }

    bool ConnectionDown() const { return !Conn()->socketReady.load() && NetSession::isConnectionLost.load(); }

    test::LogWatch log_;
    std::unique_ptr<GameServer> server_;
};

TEST_F(Session, LoginSyncServerTimeAndCommand) {
    Login();
    EXPECT_TRUE(PumpUntil([&] { return log_.Has("CB_GetServiceTime service time:") && log_.Count("CB_GetServiceTime") >= 4; }));
    EXPECT_EQ(server_->LoginNames(), std::vector<std::string>{"alice"});
    EXPECT_EQ(RPCManager::GetInstance().FindNetObject(RPCNetID(1, 1)), NetSession::Get().player.load());
    EXPECT_TRUE(log_.Has("CB_LoginResult0"));
    EXPECT_TRUE(log_.Has("SetServerTime:1767052800"));
    EXPECT_FALSE(log_.Has("secret-pw"));   // the password never reaches the log

    Command(R"({"op":"bag","n":3})");
    ASSERT_TRUE(PumpUntil([&] { return log_.Has(R"(ReceiveNetData:{"cmd":{"n":3,"op":"bag"},"ret":0})"); })) << log_.Dump();
    EXPECT_EQ(NetSession::idleTime.load(), 0.0f);
    auto ids = server_->ReceivedRpcIds();
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], 2880);
    EXPECT_EQ(ids[1], 2802);
    EXPECT_EQ(ids[2], 35595);
    EXPECT_GT(RPCManager::GetInstance().UploadTraffic.load(), 0);
}

TEST_F(Session, CommandRepliesByRet) {
    Login();
    struct Case {
        std::string reply;
        std::string expect;
    } cases[] = {
        {R"({"ret":-12})", "ShowTipsBox:MSG_CB_SENDCOMMAN_ERROR12"},
        {R"([1,2])", "CB_SendComman:unpack json faild"},
        {R"({"ret":2.5,"k":1})", R"(ReceiveNetData:{"ret":2.5,"k":1})"},   // keys in arrival order
        {R"({"k":2})", R"(ReceiveNetData:{"k":2})"},
    };
    for (const auto& c : cases) {
        log_.Clear();
        Command(nlohmann::json{{"reply", c.reply}}.dump());
        EXPECT_TRUE(PumpUntil([&] { return log_.Has(c.expect); })) << c.reply << "\n" << log_.Dump();
    }
}

TEST_F(Session, HeartbeatStopsItsTimeout) {
    Login();
    NetSession::idleTime = 30;
    NetSession::Get().player.load()->Heartbeat();
    EXPECT_EQ(NetSession::idleTime.load(), 0.0f);
    EXPECT_TRUE(PumpUntil([&] { return log_.Has("StopCoroutine:CorHeartbeatTimeout"); })) << log_.Dump();
    // The login's own requests may still be on their way, so the heartbeat need not be the last.
    const auto ids = server_->ReceivedRpcIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 35037), 1) << ::testing::PrintToString(ids);
}

TEST_F(Session, ChatGroupsAndLogout) {
    Login();
    server_->SendChat({R"({"m":"hi"})", R"({"m":"yo"})"});
    EXPECT_TRUE(PumpUntil([&] { return log_.Has(R"(DispatchChatMessages:{"m":"yo"})"); })) << log_.Dump();
    EXPECT_TRUE(log_.Has(R"(DispatchChatMessages:{"m":"hi"})"));
    server_->SendLogout();
    EXPECT_TRUE(PumpUntil([] { return NetSession::isKickedOff.load(); }));
    EXPECT_TRUE(log_.Has("ShowMessageBox:MSG_RELOGIN_KICK"));
}

TEST_F(Session, LoginFailuresCloseTheConnection) {
    struct Case {
        uint16_t result;
        const char* box;
    } cases[] = {{2, "MSG_CHAR_LOGIN_FAIL"}, {1, "MSG_CHAR_LOGIN_KICK"}, {15, "MSG_LOGIN_ACCOUNT_BANNED"}};
    for (const auto& c : cases) {
        test::ResetHubFlags();
        log_.Clear();
        server_->SetLoginResult(c.result);
        NetSession::Get().connection.store(std::make_shared<ServiceConnection>());
        Connect();
        MessageService_Client::StartLogin(0, String("bob"), String("x"), false, 1, 7, 1);
        ASSERT_TRUE(PumpUntil([] { return NetSession::isClickBackToLogin.load(); })) << log_.Dump();
        EXPECT_TRUE(log_.Has(std::string("ShowMessageBox:") + c.box));
        EXPECT_FALSE(Conn()->socketReady.load());
        Conn()->JoinReceiveThread();
    }
}

TEST_F(Session, LoginCheckRefusesAWrongTokenOrName) {
    server_->SetLoginCheck(devserver::TokenLoginCheck("9f2c41d07be3a5a8", "A_5_1001"));
    struct Case {
        const char* name;
        const char* password;
        bool in;
    } cases[] = {
        {"A_5_1001", "9f2c41d07be3a5a8", true},
        {"A_5_1001", "9f2c41d07be3a5a9", false},   // last character differs
        {"A_5_1001", "9f2c41d07be3a5a", false},    // a prefix of the token
        {"A_5_1001", "", false},
        {"A_5_1002", "9f2c41d07be3a5a8", false},   // someone else's name with the token
    };
    for (const auto& c : cases) {
        test::ResetHubFlags();
        log_.Clear();
        NetSession::Get().connection.store(std::make_shared<ServiceConnection>());
        Connect();
        MessageService_Client::StartLogin(0, String(c.name), String(c.password), false, 1, 7, 1);
        if (c.in) {
            ASSERT_TRUE(PumpUntil([&] { return log_.Has("SetServerTime:1767052800"); })) << c.password << "\n" << log_.Dump();
            EXPECT_TRUE(log_.Has("CB_LoginResult0"));
            EXPECT_TRUE(Conn()->socketReady.load());
            Conn()->Disconnect();
        } else {
            ASSERT_TRUE(PumpUntil([] { return NetSession::isClickBackToLogin.load(); })) << c.password << "\n" << log_.Dump();
            EXPECT_TRUE(log_.Has("ShowMessageBox:MSG_CHAR_LOGIN_FAIL")) << c.password;
        }
        Conn()->JoinReceiveThread();
    }
    // A fixed failure still wins over the check.
    test::ResetHubFlags();
    log_.Clear();
    server_->SetLoginResult(15);
    NetSession::Get().connection.store(std::make_shared<ServiceConnection>());
    Connect();
    MessageService_Client::StartLogin(0, String("A_5_1001"), String("9f2c41d07be3a5a8"), false, 1, 7, 1);
    ASSERT_TRUE(PumpUntil([] { return NetSession::isClickBackToLogin.load(); })) << log_.Dump();
    EXPECT_TRUE(log_.Has("ShowMessageBox:MSG_LOGIN_ACCOUNT_BANNED"));
    // An empty token lets nobody in, not even an empty password.
    EXPECT_EQ(devserver::TokenLoginCheck("")("A_5_1001", ""), 2);
}

TEST_F(Session, UnhandledLoginResultOnlyLogs) {
    server_->SetLoginResult(7);
    Connect();
    MessageService_Client::StartLogin(0, String("bob"), String("x"), false, 1, 7, 1);
    ASSERT_TRUE(PumpUntil([&] { return log_.Has("CB_LoginResult:7"); })) << log_.Dump();
    EXPECT_TRUE(Conn()->socketReady.load());
    EXPECT_FALSE(NetSession::isClickBackToLogin.load());
}

TEST_F(Session, OldSessionReplacesAndClosesTheConnection) {
    server_->SetLoginResult(14);
    Connect();
    auto first = Conn();
    MessageService_Client::StartLogin(0, String("bob"), String("x"), false, 1, 7, 1);
    ASSERT_TRUE(PumpUntil([&] { return Conn() != first; })) << log_.Dump();
    EXPECT_FALSE(first->socketReady.load());
    first->JoinReceiveThread();
    ASSERT_TRUE(PumpUntil([] { return Conn()->aesReady.load(); }));
    EXPECT_EQ(ServiceConnection::SendQueueCount(), 0u);
    EXPECT_EQ(ServiceConnection::OldSendQueueCount(), 0u);
    // The replaced connection's end raised no offline box for the new one.
    EXPECT_FALSE(NetSession::isConnectionLost.load());
    EXPECT_TRUE(server_->WaitFor([&] { return true; }, 0));
    EXPECT_EQ(server_->SessionsAccepted(), 2);
}

TEST_F(Session, SplitFramesAtEveryByte) {
    server_->SetFault(FaultMode::SplitBytes);
    Login();
    Command(R"({"split":1})");
    EXPECT_TRUE(PumpUntil([&] { return log_.Has(R"("split":1)") && log_.Has("ReceiveNetData:"); })) << log_.Dump();
    server_->SendChat({R"({"c":1})"});
    EXPECT_TRUE(PumpUntil([&] { return log_.Has(R"(DispatchChatMessages:{"c":1})"); }));
}

TEST_F(Session, BurstOfFramesInOneWrite) {
    Login();
    server_->SendBurst(400);   // more than the decode queue's bound
    ASSERT_TRUE(PumpUntil([&] { return log_.Has(R"("burst":399)"); })) << log_.Count("ReceiveNetData:");
    EXPECT_EQ(log_.Count(R"(ReceiveNetData:{"ret":0,"burst":)"), 400);
    EXPECT_TRUE(Conn()->socketReady.load());
}

struct FaultCase {
    const char* name;
    FaultMode mode;
    const char* logged;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class SessionFaults : public Session, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SessionFaults, EndInACleanDisconnect) {
    const FaultCase& c = GetParam();
    Login();
    // The login's server-time answer comes first, so no frame is on its way when the fault
    // starts: the receive thread is waiting in its read when the stalled connection is closed.
    ASSERT_TRUE(PumpUntil([&] { return log_.Has("CB_GetServiceTime service time:"); })) << log_.Dump();
    server_->SetFault(c.mode);
    Command(R"({"after":"fault"})");
    if (c.mode == FaultMode::Stall) {
        // The server takes the request and goes silent: the hub's time-out closes the connection.
        ASSERT_TRUE(PumpUntil([&] {
            auto ids = server_->ReceivedRpcIds();
            return !ids.empty() && ids.back() == RPC_Player_SendComman;
        }));
        for (int i = 0; i < 20; ++i) test::LateUpdate();
        Conn()->Disconnect();
    }
    ASSERT_TRUE(PumpUntil([&] { return ConnectionDown(); })) << log_.Dump();
    Conn()->JoinReceiveThread();
    EXPECT_TRUE(log_.Has(c.logged)) << log_.Dump();
    EXPECT_FALSE(log_.Has(R"(ReceiveNetData:{"cmd":{"after":"fault"})"));
    EXPECT_FALSE(NetSession::gPlayerConnected.load());
    // Nothing more happens on later frames.
    for (int i = 0; i < 5; ++i) test::LateUpdate();
}

INSTANTIATE_TEST_SUITE_P(Faults, SessionFaults,
                         ::testing::Values(FaultCase{"Stall", FaultMode::Stall, "ReceiveLoop:Error:System.IO.IOException:"},
                                           FaultCase{"Corrupt", FaultMode::CorruptFrame, "R0004"},
                                           FaultCase{"CloseMidFrame", FaultMode::CloseMidFrame,
                                                     "ReceiveLoop:Error:System.IO.IOException:networkStream.Read()zero size:"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Session, QueuedRequestsAreResentAfterAReconnect) {
    Login();
    // The network goes away with two commands waiting: they are held for the next connection.
    int reach = 2;
    ServiceConnection::reachability = [&] { return reach; };
    Command(R"({"n":"first"})");
    Command(R"({"n":"second"})");
    reach = 0;
    test::LateUpdate();
    EXPECT_TRUE(log_.Has("SendToService:NotReachable"));
    EXPECT_TRUE(NetSession::isConnectionLost.load());
    EXPECT_EQ(ServiceConnection::OldSendQueueCount(), 2u);
    Conn()->JoinReceiveThread();

    reach = 2;
    NetSession::isConnectionLost = false;
    Conn()->StartReconnect();
    ASSERT_TRUE(PumpUntil([] { return Conn()->aesReady.load(); })) << log_.Dump();
    MessageService_Client::StartLogin(0, String("alice"), String("pw"), false, 1, 7, 1);
    ASSERT_TRUE(PumpUntil([&] { return server_->LoginNames().size() == 2; }));
    ServiceConnection::ReSendOldQueue();
    // Both requests reach the server readable on a connection with fresh coders, in order.
    ASSERT_TRUE(PumpUntil([&] { return log_.Has(R"("n":"second")"); })) << log_.Dump();
    auto cmds = server_->Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0], R"({"n":"first"})");
    EXPECT_EQ(cmds[1], R"({"n":"second"})");
    EXPECT_EQ(server_->BadFrames(), 0);
}

TEST_F(Session, FailedWriteKeepsEveryRequestInOrder) {
    Login();
    // Let the login's server-time request go first, so only commands are held below.
    ASSERT_TRUE(PumpUntil([&] { return log_.Has("CB_GetServiceTime service time:"); }));
    // The server stops reading: the socket backs up and a write runs into its time-out.
    const int32_t savedTimeout = GetNetSettings().sendTimeoutMs;
    GetNetSettings().sendTimeoutMs = 300;
    server_->SetFault(FaultMode::StopReading);
    std::mt19937 rng(1);
    std::vector<std::string> sent;
    for (int i = 0; i < 400; ++i) {
        std::string filler(20000, ' ');
        for (auto& ch : filler) ch = static_cast<char>('!' + rng() % 90);
        for (auto& ch : filler)
            if (ch == '"' || ch == '\\') ch = 'x';
        sent.push_back(nlohmann::json{{"i", i}, {"f", filler}, {"reply", R"({"ret":0})"}}.dump());
        Command(sent.back());
    }
    ASSERT_TRUE(PumpUntil([&] { return NetSession::isConnectionLost.load(); }, 60000))
        << ServiceConnection::SendQueueCount();
    GetNetSettings().sendTimeoutMs = savedTimeout;
    EXPECT_TRUE(log_.Has("SendToService:System.IO.IOException:write timed out"));
    EXPECT_EQ(ServiceConnection::SendQueueCount(), 0u);
    const std::size_t held = ServiceConnection::OldSendQueueCount();
    ASSERT_GT(held, 0u);
    Conn()->JoinReceiveThread();

    // A new connection takes them all, filtered anew, in the order they were queued. The old
    // session is closed first, so its unread backlog is not read after all.
    server_->CloseAll();
    // Its thread has ended before the next connection, so nothing it read can come after.
    ASSERT_TRUE(server_->WaitFor([&] { return server_->LiveSessions() == 0; }, 60000));
    server_->SetFault(FaultMode::None);
    NetSession::isConnectionLost = false;
    Conn()->StartReconnect();
    ASSERT_TRUE(PumpUntil([] { return Conn()->aesReady.load(); }));
    ServiceConnection::ReSendOldQueue();
    ASSERT_TRUE(PumpUntil([&] { return server_->LastCommand() == sent.back(); }, 120000));
    std::vector<int> got, want;
    for (const auto& c : server_->Commands()) got.push_back(nlohmann::json::parse(c)["i"].get<int>());
    for (int i = 400 - static_cast<int>(held); i < 400; ++i) want.push_back(i);
    // The old session may have read a few before it stopped; the held ones follow, all of them, in order.
    ASSERT_GE(got.size(), held) << ::testing::PrintToString(got);
    EXPECT_EQ(std::vector<int>(got.end() - static_cast<std::ptrdiff_t>(held), got.end()), want);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()) && std::adjacent_find(got.begin(), got.end()) == got.end())
        << ::testing::PrintToString(got);
    EXPECT_EQ(server_->BadFrames(), 0);
}

TEST_F(Session, DataSyncFlagDropsHeldRequests) {
    Login();
    ServiceConnection::waittingDataSynFromServer = [] { return true; };
    ServiceConnection::reachability = [] { return 0; };
    Command(R"({"n":1})");
    test::LateUpdate();
    EXPECT_EQ(ServiceConnection::OldSendQueueCount(), 0u);
    EXPECT_EQ(ServiceConnection::SendQueueCount(), 0u);
}

TEST_F(Session, RequestsWaitForTheKeyBlock) {
    // Queued before the connection exists: sent once this connection's key block is in.
    Command(R"({"early":1})");
    EXPECT_EQ(ServiceConnection::SendQueueCount(), 1u);
    Connect();
    EXPECT_TRUE(PumpUntil([&] { return server_->Commands().size() == 1; }));
    EXPECT_EQ(server_->BadFrames(), 0);
}

TEST_F(Session, ReachabilityChangeCloses) {
    Connect();
    int reach = 2;
    ServiceConnection::reachability = [&] { return reach; };
    test::LateUpdate();
    reach = 1;
    test::LateUpdate();
    EXPECT_TRUE(log_.Has("SendToService:old internetReachability=ReachableViaLocalAreaNetwork,but nowInternetReachability=ReachableViaCarrierDataNetwork"));
    EXPECT_TRUE(NetSession::isConnectionLost.load());
}

TEST_F(Session, ConnectFailureIsReported) {
    NetSession::Get().serverPort = 1;   // nothing listens there
    Conn()->StartReceiveThread();
    ASSERT_TRUE(PumpUntil([] { return NetSession::isConnectionLost.load(); }));
    Conn()->JoinReceiveThread();
    EXPECT_TRUE(log_.Has("ReceiveLoop:Socket error:"));
}

int CountEntries(const char* dir) {
    int n = 0;
    if (DIR* d = ::opendir(dir)) {
        while (const dirent* e = ::readdir(d)) n += e->d_name[0] != '.' ? 1 : 0;
        ::closedir(d);
    }
    return n;   // for /proc/self/fd this includes the descriptor reading it, every time
}

// The peer side of the churn: a child process, so only the server meets the descriptor limit.
// Connections are held in batches until the server drops one; raw system calls only (the
// parent has threads). Exits 0 after `total` connections, 1 when the server stops answering.
[[noreturn]] void ChurnClient(uint16_t port, int total) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    static const uint8_t hello[10] = {10};
    const timeval wait{5, 0};
    int held[200];
    int made = 0;
    while (made < total) {
        int n = 0;
        bool dropped = false;
        while (!dropped && n < 200 && made < total) {
            int c = ::socket(AF_INET, SOCK_STREAM, 0);
            if (c < 0) ::_exit(1);
            held[n++] = c;
            ++made;
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            if (::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(1);
            ::send(c, hello, sizeof hello, MSG_NOSIGNAL);
            uint8_t key[264];
            std::size_t got = 0;
            ssize_t k = 0;
            while (got < sizeof key && (k = ::recv(c, key + got, sizeof key - got, 0)) > 0) got += static_cast<std::size_t>(k);
            if (k < 0 && errno != ECONNRESET) ::_exit(1);   // neither served nor dropped
            dropped = got < sizeof key;
        }
        for (int i = 0; i < n; ++i) ::close(held[i]);
    }
    ::_exit(0);
}

TEST_F(Session, ConnectionChurnUnderALowDescriptorLimitLeavesNothingBehind) {
    const int fds = CountEntries("/proc/self/fd");
    const int threads = CountEntries("/proc/self/task");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(fds + 40);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    struct Restore {
        rlimit r;
        ~Restore() { ::setrlimit(RLIMIT_NOFILE, &r); }
    } restore{saved};

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setrlimit(RLIMIT_NOFILE, &saved);
        ChurnClient(server_->Port(), 5000);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GE(server_->SessionsAccepted(), 4000);
    EXPECT_GT(server_->DroppedConnections(), 0);
    ASSERT_TRUE(server_->WaitFor([&] { return server_->LiveSessions() == 0; }, 60000)) << server_->LiveSessions();
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds);
    // A joined thread may stay listed for a moment while the kernel finishes its exit.
    server_->WaitFor([&] { return CountEntries("/proc/self/task") == threads; }, 60000);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
    Login();
}

TEST_F(Session, DeepJsonIsRefusedAndTheConnectionStays) {
    // The server's own command echo, so the deep text meets its parser rather than the fixture's.
    server_->Stop();
    server_ = std::make_unique<GameServer>();
    NetSession::Get().serverPort = server_->Start(0);
    Login();
    auto nest = [](int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); };
    // Too deep for the server: echoed as text, like any command that is not JSON.
    Command(nest(5000));
    ASSERT_TRUE(PumpUntil([&] { return log_.Has(R"(ReceiveNetData:{"cmd":"[[[[)"); })) << log_.Dump().substr(0, 2000);
    // As deep as the server takes: its reply, one level deeper, is too deep for the client.
    Command(nest(Json::kMaxDepth));
    ASSERT_TRUE(PumpUntil([&] { return log_.Has("CB_SendComman:unpack json faild"); })) << log_.Dump().substr(0, 2000);
    EXPECT_TRUE(log_.Has("nesting deeper than 512"));
    Command(R"({"n":1})");
    EXPECT_TRUE(PumpUntil([&] { return log_.Has(R"(ReceiveNetData:{"cmd":{"n":1},"ret":0})"); })) << log_.Dump().substr(0, 2000);
    EXPECT_EQ(server_->BadFrames(), 0);
    EXPECT_TRUE(Conn()->socketReady.load());
}

}  // namespace
}  // namespace gs
