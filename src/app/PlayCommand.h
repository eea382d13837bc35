#pragma once
// `gameshell [--data DIR] [--settings FILE]`: the client walked through the login road by the
// headless player. Without `web.host` or a gateway address (`web.serverURL`) in the settings,
// the local server (game and web side) runs in this process over the packed content, and
// the settings point at it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/HubCommand.h"

namespace gs {
class Autopilot;
}

namespace gs::app {

class LocalServer;

struct PlayOptions {
    HubOptions hub;
    // The web side's content (ab/, img/, web/); empty: the build's packed folder.
    std::filesystem::path webContent;
    // Where the "road:" lines go; standard output when empty.
    std::function<void(const std::string&)> out;
    // A local server made (and perhaps started) by the caller, used instead of one of its own.
    LocalServer* server = nullptr;
    // After every frame, before the player looks; true ends the road where it stands.
    std::function<bool(engine::Engine&)> eachFrame;
    // Before the engine goes, once the road is over (tests read the preferences here).
    std::function<void(engine::Engine&, const Autopilot&)> beforeStop;
};

// True when the arguments ask for the road (none, or only --data / --settings / --frames).
bool IsPlayCommand(const std::vector<std::string>& args);
// As the hub's options; a malformed one throws std::invalid_argument naming it.
PlayOptions ParsePlayOptions(const std::vector<std::string>& args);
// 0 after the whole road, 1 after a failed step or a bad start.
int RunPlay(const PlayOptions& options);

}  // namespace gs::app
