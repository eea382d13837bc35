// The hub's whole life against the in-process game server: first start with the boot carrier,
// login, sync and heartbeats, the offline box, reconnect, back to login, quit; and the options
// of `gameshell hub`.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameServer.h"
#include "app/HubCommand.h"
#include "core/ForTestScript.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "net/NetSession.h"
#include "net/RPCManager.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Serialize.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Stands in for the environment pool: takes "CompileProject" and reports it compiled.
class PoolStandIn final : public engine::Component {
public:
    static inline std::vector<std::string> compiled;
    static inline double compiledAt = -1;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override {
        if (name != String("CompileProject")) return Component::ReceiveMessage(name, arg);
        compiled.push_back(arg ? arg->ToString().ToUtf8() : "");
        compiledAt = engine::Engine::Get().time();
        ForTestScript::projectCompileFailed.store(false);
        ForTestScript::projectCompiled.store(true);
        return true;
    }
};

// The boot carrier: a picture, the text scrambled with two seeds, the 16-byte trailer.
std::vector<uint8_t> Carrier(const std::string& text) {
    std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE0};
    uint8_t a = 9, b = 250;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        out.push_back(i % 2 == 0 ? static_cast<uint8_t>(c + b++ + 1) : static_cast<uint8_t>(c + a-- - 1));
    }
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(4u >> s));
    out.push_back(9);
    out.push_back(250);
    out.resize(out.size() + 10, 0);
    return out;
}

class HubLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gs_hublife_" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* d : {"data", "res", "streaming/Login", "scenes"}) fs::create_directories(root / d);
        const auto carrier = Carrier("class TestBgMap {}");
        std::ofstream(root / "streaming/Login/MainScene.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(carrier.data()), static_cast<std::streamsize>(carrier.size()));
        engine::EngineConfig cfg;
        cfg.dataFolder = root / "data";
        cfg.resourcesFolder = root / "res";
        cfg.streamingAssetsFolder = root / "streaming";
        cfg.scenesFolder = root / "scenes";
        engine = std::make_unique<engine::Engine>(cfg);
        RegisterHubTypes();
        engine::ComponentRegistry::Register<PoolStandIn>(String("PoolStandIn"));
        engine->RegisterSceneDocument(String("Login"), app::BuiltinLoginScene());
        server.Start(0);
        Main::gData().serverHost = String("127.0.0.1");
        Main::gData().serverPort = server.Port();
        // The login road's part: the login request of a reconnect.
        HubServices::Get().channelStartLogin = [] {
            MessageService_Client::StartLogin(0, String("alice"), String("token"), true, 1, 7, 1234567);
        };
    }

    void TearDown() override {
        engine.reset();
        auto c = Main::gData().connection.load();
        c->Disconnect();
        c->JoinReceiveThread();
        server.Stop();
        HubServices::Reset();
        NetSession::ResetHooks();
        fs::remove_all(root);
    }

    // Frames of 1/30 s, each at least as long in real time, until pred holds: the hub's clock
    // never runs ahead of the network threads, so its budgets (the reconnect's 10 s) are
    // real seconds on a loaded machine too.
    bool TickUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(33334);
            engine->Tick(1.0 / 30);
            std::this_thread::sleep_until(next);
        }
        return pred();
    }
    bool Logged(const std::string& part) const {
        for (const auto& e : capture.Entries())
            if (e.text.ToUtf8().find(part) != std::string::npos) return true;
        return false;
    }
    std::string Dump() const {
        std::string s;
        for (const auto& e : capture.Entries()) s += e.text.ToUtf8() + "\n";
        return s;
    }
    const BoxSetup* OpenBox() const {
        auto box = Main::messageBoxGo.Lock();
        if (!engine::Alive(box.Get())) return nullptr;
        auto it = HubServices::Recorded().boxes.find(box.Get());
        return it == HubServices::Recorded().boxes.end() ? nullptr : &it->second;
    }
    int Count(const std::vector<std::string>& all, const std::string& what) const {
        return static_cast<int>(std::count(all.begin(), all.end(), what));
    }

    log::ScopedCapture capture;
    fs::path root;
    std::unique_ptr<engine::Engine> engine;
    devserver::GameServer server;
};

TEST_F(HubLifecycle, FromFirstStartToQuit) {
    // ---- first start: the hub starts in order; the boot text goes to the pool after 1 s
    auto pool = engine::GameObject::Create(String("ForTestScript"));
    pool->AddComponent<PoolStandIn>();
    engine->DontDestroyOnLoad(pool.Get());
    ForTestScript::gGo = pool.Get();
    engine->LoadScene(String("Login"));
    engine->Tick(1.0 / 30);
    // The hub's first start makes the real pool, whose own start claims gGo a frame later;
    // the stand-in takes the boot text back so the test sees what the hub sends.
    engine->Tick(1.0 / 30);
    ForTestScript::gGo = pool.Get();
    Main* hub = Main::Instance();
    ASSERT_NE(hub, nullptr);
    const auto& calls = HubServices::Recorded().calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].ToUtf8(), "ResourceManager.Init");
    EXPECT_EQ(calls[1].ToUtf8(), "ChannelSDKHandle.Init");
    EXPECT_EQ(calls[2].ToUtf8(), "GetServerInfo");   // the last step of the start
    EXPECT_EQ(engine->platform().targetFrameRate, 30);
    EXPECT_FALSE(engine->platform().analyticsEnabled);
    ASSERT_TRUE(TickUntil([] { return !PoolStandIn::compiled.empty(); })) << Dump();
    EXPECT_EQ(PoolStandIn::compiled[0], "class TestBgMap {}");
    EXPECT_GE(PoolStandIn::compiledAt, 1.0);
    ASSERT_TRUE(TickUntil([] { return !ForTestScript::projectCompiled.load(); }));   // polled and cleared

    // ---- login, sync, heartbeats (the login road would send the first login)
    auto conn = Main::gData().connection.load();
    conn->StartReceiveThread();
    ASSERT_TRUE(TickUntil([&] { return conn->aesReady.load(); })) << Dump();
    MessageService_Client::StartLogin(0, String("alice"), String("token"), false, 1, 7, 1234567);
    ASSERT_TRUE(TickUntil([] { return Main::gData().player.load()->m_netId == RPCNetID(1, 1); })) << Dump();
    EXPECT_TRUE(Main::gPlayerConnected.load());
    const DateTime serverNow = DateTime(DateTime::UnixEpochTicks + 1767052800LL * 10'000'000, DateTimeKind::Utc).ToLocalTime();
    const double skew = std::abs((Main::GetServerTime() - serverNow).TotalSeconds());
    EXPECT_LT(skew, 5.0);
    Main::gData().player.load()->SendComman(String(R"({"op":"hello"})"));   // idle time counts from here
    Main::heartbeatInterval.store(0.5f);
    const auto beats = [&] {
        int n = 0;
        for (uint16_t id : server.ReceivedRpcIds()) n += id == RPC_Player_Heartbeat;
        return n;
    };
    ASSERT_TRUE(TickUntil([&] { return beats() >= 3; })) << Dump();
    EXPECT_FALSE(Main::isConnectionLost.load());

    // ---- pause and resume change nothing; a 60 s gap moves the hub clock by 1 s
    const float clock = Main::mCurrentIgnoreTimeScaleTime;
    engine->Pause(true);
    engine->Pause(false);
    EXPECT_EQ(Main::mCurrentIgnoreTimeScaleTime, clock);
    Main::heartbeatInterval.store(-1);
    engine->Tick(60);
    EXPECT_NEAR(Main::mCurrentIgnoreTimeScaleTime - clock, 1.0f, 1e-4f);

    // ---- the server drops us: the offline box at time scale 0; a command waits under the panel
    server.CloseAll();
    ASSERT_TRUE(TickUntil([&] { return OpenBox() != nullptr; })) << Dump();
    EXPECT_EQ(engine->timeScale(), 0);
    EXPECT_EQ(OpenBox()->text.ToUtf8(), "MSG_OFFLINE_MSG");
    Main::ShowWaiting(5, true);
    Main::gData().player.load()->SendComman(String(R"({"op":"buy","n":1})"));
    ASSERT_TRUE(Player_Client::LastJson().has_value());

    // ---- reconnect: re-login and sync; the command reaches the server once
    HubServices::Recorded().dataSync = true;
    ASSERT_TRUE(HubServices::PressBoxButton(Main::messageBoxGo.Lock().Get(), true));
    EXPECT_TRUE(Main::isReconnecting.load());
    const auto before = Main::gData().player.load();
    ASSERT_TRUE(TickUntil([&] { return Main::gData().player.load() != before; })) << Dump();
    HubServices::Recorded().dataSync = false;   // the scripts take the player data
    ASSERT_TRUE(TickUntil([] { return !Main::isReconnecting.load(); })) << Dump();
    ASSERT_TRUE(server.WaitFor([&] { return Count(server.Commands(), R"({"op":"buy","n":1})") >= 1; }, 60000));
    TickUntil([] { return false; }, 30);
    EXPECT_EQ(Count(server.Commands(), R"({"op":"buy","n":1})"), 1);
    EXPECT_EQ(server.LoginNames().size(), 2u);
    EXPECT_EQ(engine->timeScale(), 1);

    // ---- back to login: a later start (values cleared, no second boot compile)
    Main::gData().SetInt(String("k"), 5);
    Main::BackToLogin();
    ASSERT_TRUE(TickUntil([&] { return Main::Instance() && Main::Instance() != hub; })) << Dump();
    TickUntil([] { return false; }, 45);
    EXPECT_EQ(Main::gData().GetInt(String("k"), 0), 0);
    EXPECT_EQ(PoolStandIn::compiled.size(), 1u);
    EXPECT_FALSE(Main::isClickBackToLogin.load() && Main::isConnectionLost.load());

    // ---- with the server gone: the box after 10 unscaled seconds, even at time scale 0
    server.Stop();
    Main::isClickBackToLogin.store(false);
    Main::CloseMessageBox();
    Main::StartReconnect();
    engine->set_timeScale(0);
    for (int i = 0; i < 95; ++i) engine->Tick(0.1);
    EXPECT_TRUE(Main::isReconnecting.load());
    for (int i = 0; i < 10; ++i) engine->Tick(0.1);
    EXPECT_FALSE(Main::isReconnecting.load());
    ASSERT_NE(OpenBox(), nullptr);

    // ---- quit: the RPC manager stops and the connection's thread is joined
    engine->Quit();
    EXPECT_FALSE(RPCManager::GetInstance().running.load());
    EXPECT_FALSE(Main::gData().connection.load()->socketReady.load());
}

TEST(HubCommand, Options) {
    const auto o = app::ParseHubOptions({"--data", "/tmp/d", "--settings", "s.json", "--frames", "12"});
    EXPECT_EQ(o.dataFolder, fs::path("/tmp/d"));
    EXPECT_EQ(o.settingsFile, "s.json");
    EXPECT_EQ(o.frames, 12);
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "1x"}, {"--data", ""}, {"--what"},
    };
    for (const auto& args : bad) EXPECT_THROW(app::ParseHubOptions(args), std::invalid_argument) << args[0];
    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(app::DefaultDataFolder(), fs::path("/tmp/xdg/gameshell"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(app::DefaultDataFolder(), fs::path("/home/u/.local/share/gameshell"));
}

TEST(HubCommand, RunsTheGivenFramesAndExitsZero) {
    const fs::path data = fs::temp_directory_path() / ("gs_hubcmd_" + std::to_string(::getpid()));
    fs::remove_all(data);
    app::HubOptions o;
    o.dataFolder = data;
    o.frames = 3;
    log::ScopedCapture capture;
    EXPECT_EQ(app::RunHub(o), 0);
    bool stopped = false;
    for (const auto& e : capture.Entries()) stopped |= e.text.ToUtf8().find("stopped after 3 frames") != std::string::npos;
    EXPECT_TRUE(stopped);
    o.settingsFile = (data / "missing.json").string();
    EXPECT_EQ(app::RunHub(o), 2);   // a usage error, as on every command line
    fs::remove_all(data);
}

}  // namespace
}  // namespace gs
