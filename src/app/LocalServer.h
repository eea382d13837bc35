#pragma once
// The local server run inside the client: the game server and the web side on free loopback
// ports, over the packed content, and the settings that point the client at them.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "GameServer.h"
#include "WebServer.h"

namespace gs::app {

class LocalServer {
public:
    explicit LocalServer(std::filesystem::path webContent, devserver::ServerOptions game = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Both sides listening; false with the reason otherwise.
    bool Start(std::string& error);
    void Stop();
    bool running() const noexcept { return running_; }

    devserver::GameServer& game() { return *game_; }
    devserver::WebServer& web() { return *web_; }

    // The gateway, state and text addresses of the web side and the game server's port,
    // laid over the given settings document (keys already there stay).
    nlohmann::json PointSettingsAt(nlohmann::json settings) const;

private:
    std::filesystem::path content_;
    std::unique_ptr<devserver::GameServer> game_;
    std::unique_ptr<devserver::WebServer> web_;
    bool running_ = false;
};

// The packed web content of the build (ab/, img/, web/).
std::filesystem::path PackedWebContent();

}  // namespace gs::app
