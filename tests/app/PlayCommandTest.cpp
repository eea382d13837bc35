#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/LocalServer.h"
#include "app/PlayCommand.h"
#include "core/Settings.h"

namespace gs::app {
namespace {

TEST(PlayCommand, OnlyDataAndSettingsAskForTheRoad) {
    const struct {
        std::vector<std::string> args;
        bool play;
    } cases[] = {
        {{}, true},
        {{"--data", "/tmp/x"}, true},
        {{"--settings", "s.json", "--data", "d"}, true},
        {{"--version"}, false},
        {{"script", "a.cs"}, false},
        {{"--settings", "s.json", "script", "a.cs"}, false},
        {{"hub"}, false},
        {{"--bogus"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlayCommand(c.args), c.play) << ::testing::PrintToString(c.args);
}

TEST(PlayCommand, LocalServerFillsOnlyWhatTheSettingsLeaveOpen) {
    const auto content = std::filesystem::temp_directory_path() / ("gs-play-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "ab");
    LocalServer server(content);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    const nlohmann::json s = server.PointSettingsAt({{"web", {{"serverStateURL", ""}}}, {"sdk", {{"exitDialog", true}}}});
    EXPECT_EQ(s["web"]["serverURL"], server.web().BaseUrl() + "/GatewayWbx.php");
    EXPECT_EQ(s["web"]["serverStateURL"], "");   // the file's own value stays
    EXPECT_EQ(s["net"]["serverPort"], server.game().Port());
    EXPECT_EQ(s["sdk"]["exitDialog"], true);
    server.Stop();
    std::filesystem::remove_all(content);
}

TEST(PlayCommand, MissingContentIsABadStart) {
    PlayOptions o;
    o.hub.dataFolder = std::filesystem::temp_directory_path() / ("gs-play-data-" + std::to_string(::getpid()));
    o.webContent = o.hub.dataFolder / "no-such-content";
    std::vector<std::string> lines;
    o.out = [&](const std::string& l) { lines.push_back(l); };
    Settings::Reset();
    EXPECT_EQ(RunPlay(o), 1);
    EXPECT_TRUE(lines.empty());
    std::filesystem::remove_all(o.hub.dataFolder);
}

}  // namespace
}  // namespace gs::app
