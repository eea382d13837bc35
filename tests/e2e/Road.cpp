/*
 * Runs each road in a forked child and carries its findings back through files in a private
 * folder. PlayRoad makes the folder, forks, waits, reads the child's output, log and result.json
 * into a RoadResult, then removes the folder. Child starts the local server, runs the player and
 * gathers findings in one JSON object, partly in the beforeStop hook and partly after RunPlay
 * returns. The keys written in Child and read in PlayRoad must match, because an absent key
 * quietly becomes the field's default.
 */
#include "Road.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/LocalServer.h"
#include "app/PlayCommand.h"
#include "core/Main.h"
#include "login/AssetContent.h"
#include "login/Autopilot.h"
#include "login/PanelKvoLogin.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/ChannelSdk.h"

namespace gs::e2e {

namespace fs = std::filesystem;

namespace {

// The messages a road may end on, as the child's tables word them.
const char* const kMessageKeys[] = {"MSG_CONNECT_FAIL", "MSG_SERVER_MAINTENANCE", "MSG_LOGIN_UPDATE_CONFRIM_CONTENT",
                                    "MSG_BACK2LOGIN", "MSG_CHAR_LOGIN_FAIL", "MSG_WARNING_LEAVE_GAME"};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The defaults of every road: short enough to tell a stuck step quickly on a loaded machine,
// long enough never to cut a sound one.
nlohmann::json TestSettings(const RoadSetup& setup) {
    // merge_patch descends into nested objects, so a test that sets only demo.heartbeats keeps the
    // 60 second step timeout; a null in the test's settings removes the default key.
    nlohmann::json s = {{"demo", {{"stepTimeoutSeconds", 60}, {"heartbeats", 3}}}};
    s.merge_patch(setup.settings);
    return s;
}

[[noreturn]] void Child(const RoadSetup& setup, const fs::path& dir) {
    std::freopen((dir / "out.txt").c_str(), "w", stdout);
    std::freopen((dir / "log.txt").c_str(), "w", stderr);
    // With the signal's default action, a child that outlives childSeconds dies of SIGALRM, which
    // PlayRoad reports as status -1 and a test failure.
    alarm(static_cast<unsigned>(setup.childSeconds));
    nlohmann::json result;
    int status = 1;
    try {
        std::ofstream(dir / "settings.json") << TestSettings(setup).dump(2);
        devserver::ServerOptions game;
        game.loginResult = setup.loginResult;
        game.syncAfterLogin = setup.syncAfterLogin;
        app::LocalServer server(setup.content.empty() ? app::PackedWebContent() : setup.content, game);
        server.SetWebOptions(setup.web);
        std::string error;
        if (!server.Start(error)) throw std::runtime_error(error);
        server.web().SetFault(setup.fault);
        server.web().SelectScriptBundle(setup.scriptBundle);
        // Comes after the fault and bundle choice, so what a test sets here has the last word.
        if (setup.prepare) setup.prepare(server);

        nlohmann::json notes = nlohmann::json::object();
        app::PlayOptions o;
        o.hub.dataFolder = setup.data;
        o.hub.settingsFile = (dir / "settings.json").string();
        o.hub.frameSeconds = 1.0 / 30;
        o.server = &server;
        if (setup.eachFrame)
            o.eachFrame = [&](engine::Engine& e) { return setup.eachFrame(e, server, notes); };
        // If the road throws before this hook runs, these keys stay absent and failure reads as
        // empty, so tests need to check the status too.
        o.beforeStop = [&](engine::Engine&, const Autopilot& pilot) {
            result["failure"] = pilot.failure();
            result["onScreen"] = Autopilot::OnScreen();
            result["abCache"] = engine::PlayerPrefs::GetString(String("ABCache"), String()).ToUtf8();
            result["token"] = sdk::ChannelSdk::ProcessToken();
            PanelKvoLogin* login = PanelKvoLogin::Current();
            result["loginScreen"] = login && login->panelMainGo && login->panelMainGo->activeInHierarchy();
            result["today"] = ABCache::Today();
            nlohmann::json msgs = nlohmann::json::object();
            // RoadResult::Msg returns the key itself for a message not gathered here, so a test
            // that expects another message must add its key to kMessageKeys.
            for (const char* key : kMessageKeys) msgs[key] = Main::gData().GetMsg(String(key)).ToUtf8();
            result["messages"] = msgs;
        };
        status = app::RunPlay(o);
        result["notes"] = notes;
        result["loginNames"] = server.game().LoginNames();
        std::vector<int> ids;
        for (uint16_t id : server.game().ReceivedRpcIds()) ids.push_back(id);
        result["rpcIds"] = ids;
        result["requests"] = server.web().Requests();
        server.Stop();
    } catch (const std::exception& e) {
        // Keys set before the throw are still written below; status 3 sets a harness error apart
        // from the 0 and 1 that tests expect.
        std::fprintf(stderr, "road harness: %s\n", e.what());
        status = 3;
    }
    std::ofstream(dir / "result.json") << result.dump();
    std::fflush(stdout);
    std::fflush(stderr);
    // _exit skips the exit handlers and static destructors inherited from the test process, and
    // stdio flushing with them, hence the two flushes just before.
    _exit(status);
}

}  // namespace

int RoadResult::Requests(const std::string& prefix) const {
    int n = 0;
    for (const auto& r : requests) n += r.rfind(prefix, 0) == 0;
    return n;
}

bool HaveContent(std::string& why) {
    const fs::path web = app::PackedWebContent();
    if (fs::is_directory(web / "ab")) return true;
    why = "no packed content at " + web.string();
    return false;
}

fs::path FreshData(const std::string& name) {
    // The process id keeps test processes running side by side apart; reusing a name within one
    // process wipes the earlier folder.
    const fs::path p = fs::temp_directory_path() / ("gs-e2e-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

RoadResult PlayRoad(const RoadSetup& setup) {
    static int roads = 0;
    const fs::path dir = FreshData("road" + std::to_string(++roads));
    // Text still buffered at the fork would be copied into the child and written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) Child(setup, dir);
    RoadResult r;
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return r;
    }
    int ws = 0;
    waitpid(pid, &ws, 0);
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    if (WIFSIGNALED(ws)) ADD_FAILURE() << "the road's process died of signal " << WTERMSIG(ws);
    r.lines = ReadFile(dir / "out.txt");
    r.log = ReadFile(dir / "log.txt");
    // With exceptions off, a missing or cut-short file parses to a discarded value, not an object,
    // and the fields keep their defaults.
    const nlohmann::json j = nlohmann::json::parse(ReadFile(dir / "result.json"), nullptr, false);
    if (j.is_object()) {
        r.failure = j.value("failure", "");
        r.onScreen = j.value("onScreen", "");
        r.abCache = j.value("abCache", "");
        r.token = j.value("token", "");
        r.loginScreen = j.value("loginScreen", false);
        r.loginNames = j.value("loginNames", std::vector<std::string>{});
        r.rpcIds = j.value("rpcIds", std::vector<int>{});
        r.requests = j.value("requests", std::vector<std::string>{});
        r.notes = j.value("notes", nlohmann::json::object());
        r.today = j.value("today", 0);
        r.messages = j.value("messages", nlohmann::json::object());
    }
    fs::remove_all(dir);
    return r;
}

}  // namespace gs::e2e
