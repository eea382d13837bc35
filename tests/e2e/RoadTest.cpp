// The whole road in and out, against the in-process local server on a fast game clock.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "Road.h"
#include "app/LocalServer.h"
#include "core/ForTestScript.h"
#include "login/Autopilot.h"
#include "net/RPCServices.h"
#include "ui/Boxes.h"
#include "platform/engine/Engine.h"

namespace gs::e2e {
namespace {

#define NEED_CONTENT()                            \
    do {                                          \
        std::string why;                          \
        if (!HaveContent(why)) GTEST_SKIP() << why; \
    } while (0)

// Every "path,day" of the cache index.
std::vector<std::pair<std::string, int>> CacheEntries(const std::string& index) {
    std::vector<std::pair<std::string, int>> out;
    size_t at = 0;
    while (at < index.size()) {
        size_t bar = index.find('|', at);
        if (bar == std::string::npos) bar = index.size();
        const std::string item = index.substr(at, bar - at);
        const size_t comma = item.rfind(',');
        if (comma != std::string::npos) out.emplace_back(item.substr(0, comma), std::stoi(item.substr(comma + 1)));
        at = bar + 1;
    }
    return out;
}

TEST(Road, InAndOutInOrder) {
    NEED_CONTENT();
    RoadSetup setup;
    setup.data = FreshData("in-and-out");
    const RoadResult r = PlayRoad(setup);
    ASSERT_EQ(r.status, 0) << r.lines << r.log.substr(r.log.size() > 4000 ? r.log.size() - 4000 : 0);
    EXPECT_TRUE(r.failure.empty()) << r.failure;

    // One line per step, in the road's order, then the summary.
    size_t at = 0;
    for (int s = 0; s < static_cast<int>(Autopilot::Step::Done); ++s) {
        const std::string line = std::string("road: ") + Autopilot::StepName(static_cast<Autopilot::Step>(s));
        const size_t found = r.lines.find(line, at);
        ASSERT_NE(found, std::string::npos) << "no line \"" << line << "\" after the earlier steps in\n" << r.lines;
        at = found;
    }
    EXPECT_NE(r.lines.find("road: summary: done", at), std::string::npos) << r.lines;
    // The server was picked in the list its button opened, and the list closed again.
    EXPECT_TRUE(r.Line("road: server list: chosen from the list: ")) << r.lines;
    // Both agreement texts were read before the tick.
    EXPECT_TRUE(r.Line("user agreement read") && r.Line("privacy policy read")) << r.lines;

    // The game login went out once with the channel's account and token.
    ASSERT_FALSE(r.loginNames.empty());
    EXPECT_EQ(r.loginNames.front().rfind("A_5_", 0), 0u) << r.loginNames.front();
    EXPECT_NE(std::find(r.rpcIds.begin(), r.rpcIds.end(), 2880), r.rpcIds.end());
    EXPECT_NE(r.lines.find("road: heartbeats: "), std::string::npos);

    // Every downloaded bundle is indexed ten days ahead.
    const auto entries = CacheEntries(r.abCache);
    EXPECT_FALSE(entries.empty()) << r.abCache;
    for (const auto& [path, day] : entries) EXPECT_EQ(day, r.today + 10) << path;

    // Neither the channel token nor a password reached the log or the road lines.
    ASSERT_FALSE(r.token.empty());
    EXPECT_EQ(r.log.find(r.token), std::string::npos);
    EXPECT_EQ(r.lines.find(r.token), std::string::npos);
}

TEST(Road, SecondRoadDownloadsNothing) {
    NEED_CONTENT();
    RoadSetup setup;
    setup.data = FreshData("second");
    const RoadResult first = PlayRoad(setup);
    ASSERT_EQ(first.status, 0) << first.lines;
    EXPECT_GT(first.Requests("GET /ab/"), 0);
    const RoadResult second = PlayRoad(setup);
    ASSERT_EQ(second.status, 0) << second.lines;
    EXPECT_EQ(second.Requests("GET /ab/"), 0) << second.lines;
    EXPECT_TRUE(second.Line("road: downloads: nothing to download")) << second.lines;
}

// Back at the login screen mid-game, a gateway that names another script bundle makes the
// client fetch it and start its script pool and boot again before the screen goes on.
TEST(Road, NewScriptBundleRestartsTheBoot) {
    NEED_CONTENT();
    namespace fs = std::filesystem;
    RoadSetup setup;
    setup.data = FreshData("newcs");
    setup.content = FreshData("newcs-content");
    fs::copy(app::PackedWebContent(), setup.content, fs::copy_options::recursive);
    fs::copy_file(setup.content / "ab" / "Cs" / "scripts.ab", setup.content / "ab" / "Cs" / "scripts2.ab");
    setup.eachFrame = [](engine::Engine& e, app::LocalServer& s, nlohmann::json& notes) {
        static engine::GameObject* pool = nullptr;
        const bool inGame = e.GetSceneByName(String("MainMenu")) && !e.GetSceneByName(String("Login"));
        if (!notes.contains("dropped")) {
            if (inGame && Player_Client::heartbeatsAnswered.load() >= 1) {
                pool = ForTestScript::gGo;
                s.web().SelectScriptBundle(1);
                s.game().CloseAll();   // the offline handling loads the login scene again
                notes["dropped"] = true;
            }
            return false;
        }
        // The game offers to reconnect; the player declines, back to the login screen.
        for (auto* box : e.FindObjectsOfType<MessageBox2>())
            if (!notes.contains("declined")) {
                notes["declined"] = true;
                box->OnClickCancel();
            }
        notes["second"] = s.web().CountRequests("GET /ab/scripts2.ab");
        if (ForTestScript::gGo != pool && ForTestScript::IsReady()) notes["restarted"] = true;
        return notes.value("restarted", false);
    };
    const RoadResult r = PlayRoad(setup);
    fs::remove_all(setup.content);
    EXPECT_TRUE(r.notes.value("dropped", false)) << r.lines;
    EXPECT_EQ(r.notes.value("second", 0), 1) << r.lines;
    EXPECT_TRUE(r.notes.value("restarted", false)) << r.lines << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
}

}  // namespace
}  // namespace gs::e2e
