// The executable's start: the hooks of every folder are in after InstallAppServices, the
// Android side reports its start, and the process ends with the status the
// Android side was asked to exit with.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppStart.h"
#include "app/HubCommand.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "net/NetSession.h"
#include "net/RPCServices.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AndroidSide.h"
#include "platform/sdk/ChannelSdk.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

TEST(AppStart, HooksInstalledPlatformStartedExitStatusKept) {
    log::ScopedCapture capture;
    const fs::path root = fs::temp_directory_path() / ("gs_appstart_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* d : {"data", "res", "streaming", "scenes"}) fs::create_directories(root / d);
    {
        engine::EngineConfig cfg;
        cfg.dataFolder = root / "data";
        cfg.resourcesFolder = root / "res";
        cfg.streamingAssetsFolder = root / "streaming";
        cfg.scenesFolder = root / "scenes";
        engine::Engine engine(cfg);
        app::InstallAppServices(engine);

        auto& net = MessageService::Hooks();
        EXPECT_TRUE(net.setLoadingStepIn && net.resetLoginPanel && net.loginUIRootExists && net.loadMainMenu);
        const HubServices& hub = HubServices::Get();
        EXPECT_TRUE(hub.channelInit && hub.channelQuitGame && hub.channelStartLogin && hub.channelExit && hub.getServerInfo &&
                    hub.dataSync && hub.setDataSync);
        ASSERT_NE(sdk::ChannelSdk::Instance(), nullptr);
        ASSERT_NE(sdk::AndroidSide::Instance(), nullptr);
        EXPECT_FALSE(net.loginUIRootExists());   // no login scene yet
        EXPECT_EQ(app::ExitStatus(), 0);

        // The hub's first start is once per process (the hub tests own it): no hub here, so
        // the push plugin has no one to answer and stays quiet.
        app::StartPlatformSide(engine);
        for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 30);
        EXPECT_FALSE(Main::isPushRegistered);
        const auto& sent = sdk::AndroidSide::Instance()->sent();
        EXPECT_NE(std::find(sent.begin(), sent.end(), "OnInitOK"), sent.end());

        // System.exit through the activity bridge: the engine quits, the first status is kept.
        sdk::AndroidSide::Instance()->Call(String("java.lang.System"), String("exit"), {String("3")});
        sdk::AndroidSide::Instance()->Call(String("java.lang.System"), String("exit"), {String("5")});
        EXPECT_TRUE(engine.quitRequested());
        EXPECT_EQ(app::ExitStatus(), 3);
        app::UninstallAppServices();
        EXPECT_EQ(app::ExitStatus(), 0);
    }
    HubServices::Reset();
    NetSession::ResetHooks();
    MessageService::Hooks() = {};
    fs::remove_all(root);
}

}  // namespace
}  // namespace gs
