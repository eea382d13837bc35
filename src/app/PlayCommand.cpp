/*
 * Plays the login road by hanging three hooks on a hub run: prepare picks or starts the server and
 * rewrites the settings, afterFrame drives the autopilot, and finish turns its outcome into the
 * exit status. The hooks share the server pointers, the autopilot and the stop flag, which are
 * locals of RunPlay captured by reference and so have to outlive the RunHub call.
 */
#include "app/PlayCommand.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "app/LocalServer.h"
#include "core/Settings.h"
#include "login/Autopilot.h"
#include "platform/engine/Engine.h"

namespace gs::app {

// Steps over option and value in pairs. A last option without a value still answers true: for a
// lone --frames the index passes the end and the loop stops, which leaves the judgement to the
// option parser.
bool IsPlayCommand(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--data" && a != "--settings" && a != "--frames") return false;
        ++i;   // its value
    }
    return true;
}

PlayOptions ParsePlayOptions(const std::vector<std::string>& args) {
    PlayOptions o;
    o.hub = ParseHubOptions(args);
    return o;
}

namespace {

// The settings document as the file has it (already checked by the load before).
nlohmann::json SettingsDocument() {
    const nlohmann::json* root = Settings::Find("");
    return root ? *root : nlohmann::json::object();
}

bool NamesItsServer() {
    return Settings::Find("web.host") != nullptr || Settings::Find("web.serverURL") != nullptr;
}

}  // namespace

int RunPlay(const PlayOptions& options) {
    auto say = [&options](const std::string& line) {
        if (options.out) options.out(line);
        else std::cout << line << std::endl;
    };
    std::unique_ptr<LocalServer> own;
    LocalServer* server = nullptr;
    std::unique_ptr<Autopilot> pilot;
    bool stoppedByCaller = false;

    RunHooks hooks;
    hooks.prepare = [&]() -> bool {
        if (NamesItsServer()) {
            say("road: playing against " + Settings::GetString("web.serverURL", Settings::GetString("web.host", "")));
            return true;
        }
        server = options.server;
        if (!server) {
            own = std::make_unique<LocalServer>(options.webContent.empty() ? PackedWebContent() : options.webContent);
            server = own.get();
        }
        std::string error;
        if (!server->Start(error)) {
            std::cerr << "gameshell: the local server did not start: " << error << "\n";
            return false;
        }
        Settings::LoadText(server->PointSettingsAt(SettingsDocument()).dump(), "settings with the local server");
        say("road: local server at " + server->web().BaseUrl() + ", game port " + std::to_string(server->game().Port()));
        return true;
    };
    hooks.afterFrame = [&](engine::Engine& engine) {
        // The autopilot needs the engine, which does not exist yet in prepare, so the first frame
        // makes it.
        if (!pilot) {
            AutopilotOptions a = Autopilot::FromSettings();
            a.out = say;
            pilot = std::make_unique<Autopilot>(engine, a);
        }
        if (options.eachFrame && options.eachFrame(engine)) {
            stoppedByCaller = true;
            return true;
        }
        return pilot->AfterFrame();
    };
    hooks.finish = [&](engine::Engine& engine, int hubStatus) {
        // No autopilot means that no frame got this far, which counts as a failed start.
        if (!pilot) return 1;
        if (!pilot->finished() && engine.quitRequested() && !stoppedByCaller) pilot->EngineQuit();
        if (options.beforeStop) options.beforeStop(engine, *pilot);
        // A road cut short, say by the --frames limit, is a failure too; only a stop by the caller
        // is excused, and not when a step had already failed.
        if (pilot->failed() || (!pilot->finished() && !stoppedByCaller)) return 1;
        return hubStatus;
    };
    const int status = RunHub(options.hub, hooks);
    // A server lent by the caller is left running.
    if (own) own->Stop();
    return status;
}

}  // namespace gs::app
