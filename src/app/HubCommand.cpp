/*
 * Turns the hub's arguments into options and takes the client through start-up, a frame loop and
 * shutdown. Settings come first, because the network and the engine are configured from them; then
 * the services are installed and the login scene is loaded. The loop ends on a quit request, a
 * stop signal, the frame limit or the afterFrame hook. The result is 2 for an unusable settings
 * file, 1 for other failed preparation, and otherwise the exit status, which the finish hook may
 * replace.
 */
#include "app/HubCommand.h"

#include "app/AppStart.h"
#include "app/CommandLine.h"
#include "app/ScriptHost.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "core/Logger.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "net/NetSettings.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"

namespace gs::app {

namespace {

// The handler does no more than set this flag; the loop looks at it between frames, so shutdown
// runs on the loop's own thread.
std::atomic<bool> g_stop{false};
extern "C" void OnStopSignal(int) { g_stop.store(true); }

// The number must take up the whole text: "12x" stops after 2 of 3 characters and is refused. A
// failed or overflowing conversion sets used to 0, which differs from the length as long as text
// is not empty; ParseHubOptions ensures that.
long long ParseCount(const std::string& text) {
    size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || n < 0) throw std::invalid_argument("--frames needs a whole number >= 0, not '" + text + "'");
    return n;
}

}  // namespace

HubOptions ParseHubOptions(const std::vector<std::string>& args) {
    HubOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the value, so the loop does not read it again as an option.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].empty()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--data") o.dataFolder = value();
        else if (a == "--settings") o.settingsFile = value();
        else if (a == "--frames") o.frames = ParseCount(value());
        else throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (o.dataFolder.empty()) o.dataFolder = DefaultDataFolder();
    return o;
}

std::filesystem::path DefaultDataFolder() {
    // An empty variable counts as unset. With neither variable set, the folder lies below the
    // current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gameshell";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "gameshell";
}

nlohmann::json BuiltinLoginScene() {
    return nlohmann::json::parse(R"({"name": "Login", "objects": [
        {"name": "Main", "components": [{"type": "Main"}]}]})");
}

int RunHub(const HubOptions& options, const RunHooks& hooks) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(options.dataFolder, ec);
    if (ec) {
        std::cerr << "gameshell hub: cannot make the data folder " << options.dataFolder << ": " << ec.message() << "\n";
        return 1;
    }
    const fs::path settings = options.settingsFile.empty() ? options.dataFolder / "settings.json" : fs::path(options.settingsFile);
    // A settings file that cannot be used is the caller's mistake, as on the other command lines.
    try {
        // The default settings.json may be absent, but a file named by the caller must load.
        if (!options.settingsFile.empty() || fs::exists(settings)) Settings::LoadFile(settings.string());
    } catch (const std::exception& e) {
        std::cerr << "gameshell: " << e.what() << "\n" << kUsage;
        return 2;
    }
    for (const std::string& w : Settings::Warnings()) std::cerr << "warning: " << w << '\n';
    try {
        // Runs before the settings reach the network, so changes the hook makes to them still take
        // effect.
        if (hooks.prepare && !hooks.prepare()) return 1;
        Settings::ApplyTo(GetNetSettings());
    } catch (const std::exception& e) {
        std::cerr << "gameshell hub: " << e.what() << "\n";
        return 1;
    }
    const fs::path content = Settings::GetString("app.contentFolder", GS_CONTENT_DIR);
    engine::EngineConfig cfg;
    cfg.dataFolder = options.dataFolder;
    cfg.resourcesFolder = content / "resources";
    cfg.streamingAssetsFolder = content / "streaming";
    cfg.scenesFolder = content / "scenes";
    if (const auto* e = Settings::Find("engine"); e && e->is_object()) cfg.settings = *e;

    RegisterAllBindings();   // every folder's components, so scenes and templates can name them
    engine::Engine engine(cfg);
    InstallAppServices(engine);
    // The built-in scene steps in only when the content folder has no Login.json.
    if (!fs::exists(cfg.scenesFolder / "Login.json")) engine.RegisterSceneDocument(String("Login"), BuiltinLoginScene());
    engine.LoadScene(String("Login"));

    // Clears a stop left over from an earlier run in the same process.
    g_stop.store(false);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    long long frames = 0;
    auto next = std::chrono::steady_clock::now();
    while (!engine.quitRequested()) {
        // Checked before the frame runs, so --frames 0 runs none and --frames 3 exactly three.
        if (g_stop.load() || (options.frames && frames >= *options.frames)) {
            engine.Quit();
            break;
        }
        if (options.frameSeconds > 0) engine.Tick(options.frameSeconds);
        else engine.RunFrame();
        if (++frames == 1) StartPlatformSide(engine);   // the hub exists once the scene is in
        if (hooks.afterFrame && hooks.afterFrame(engine)) {
            if (!engine.quitRequested()) engine.Quit();
            break;
        }
        if (options.frameSeconds > 0) {
            // Game time runs fast; the sleep leaves the web and network threads their turn.
            std::this_thread::sleep_for(std::chrono::milliseconds(options.realSleepMs));
            continue;
        }
        // Paced to the target frame rate (30 unless the hub set another): sleeps, never spins.
        const int fps = engine.platform().targetFrameRate > 0 ? engine.platform().targetFrameRate : 30;
        // At 30 frames a second the deadline moves on by 33333 microseconds. A frame that overruns
        // it resets the deadline to now, so lost time is not made up by a burst of quick frames.
        next += std::chrono::microseconds(1'000'000 / fps);
        const auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else next = now;
    }
    // From here a second signal ends the process at once, even if shutdown hangs.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // Read before UninstallAppServices, which drops the Android side that holds the exit code.
    int status = ExitStatus();
    if (hooks.finish) status = hooks.finish(engine, status);
    Logger::LogInfo("gameshell hub: stopped after " + std::to_string(frames) + " frames, status " + std::to_string(status));
    UninstallAppServices();
    return status;
}

}  // namespace gs::app
