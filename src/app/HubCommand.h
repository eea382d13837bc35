#pragma once
// `gameshell hub [--data DIR] [--settings FILE] [--frames N]`: the headless start of the client.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs::engine {
class Engine;
}

namespace gs::app {

struct HubOptions {
    std::filesystem::path dataFolder;
    std::string settingsFile;   // empty: settings.json in the data folder, when there is one
    std::optional<long long> frames;
    // 0: frames paced to the target frame rate on the real clock. Above 0: every frame
    // advances the engine's clocks by this many seconds and the loop sleeps realSleepMs.
    double frameSeconds = 0;
    int realSleepMs = 1;
};

// What a caller adds to the run (the headless player, the in-process server).
struct RunHooks {
    // After the settings are loaded, before the engine is made; false ends with status 1.
    std::function<bool()> prepare;
    // After every frame; true stops the run.
    std::function<bool(engine::Engine&)> afterFrame;
    // Once the loop ended, before the engine goes; answers the status (given the hub's).
    std::function<int(engine::Engine&, int)> finish;
};

// Parses the arguments after "hub"; a malformed one throws std::invalid_argument naming it.
HubOptions ParseHubOptions(const std::vector<std::string>& args);
// $XDG_DATA_HOME/gameshell, else ~/.local/share/gameshell.
std::filesystem::path DefaultDataFolder();
// The scene the hub runs in when the content has none: one object carrying the hub.
nlohmann::json BuiltinLoginScene();
// Runs the hub until N frames, SIGINT, SIGTERM or the engine quits; the status the Android
// side was asked to exit with (System.exit, the channel's exit), else 0; 1 on a bad start.
int RunHub(const HubOptions& options, const RunHooks& hooks = {});

}  // namespace gs::app
