#pragma once
// `gameshell hub [--data DIR] [--settings FILE] [--frames N]`: the headless start of the client.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs::app {

struct HubOptions {
    std::filesystem::path dataFolder;
    std::string settingsFile;   // empty: settings.json in the data folder, when there is one
    std::optional<long long> frames;
};

// Parses the arguments after "hub"; a malformed one throws std::invalid_argument naming it.
HubOptions ParseHubOptions(const std::vector<std::string>& args);
// $XDG_DATA_HOME/gameshell, else ~/.local/share/gameshell.
std::filesystem::path DefaultDataFolder();
// The scene the hub runs in when the content has none: one object carrying the hub.
nlohmann::json BuiltinLoginScene();
// Runs the hub until N frames, SIGINT, SIGTERM or the engine quits; the status the Android
// side was asked to exit with (System.exit, the channel's exit), else 0; 1 on a bad start.
int RunHub(const HubOptions& options);

}  // namespace gs::app
