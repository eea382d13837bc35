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
    // Without a login check of its own, the game server checks the channel token and account
    // of this process (a wrong token gets login result 2).
    explicit LocalServer(std::filesystem::path webContent, devserver::ServerOptions game = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // The web side's options before Start (its content and game port are the server's own).
    void SetWebOptions(devserver::WebOptions options) { webOptions_ = std::move(options); }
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
    devserver::WebOptions webOptions_;
    bool loginCheckSet_ = false;
    std::unique_ptr<devserver::GameServer> game_;
    std::unique_ptr<devserver::WebServer> web_;
    bool running_ = false;
};

// The packed web content of the build (ab/, img/, web/).
std::filesystem::path PackedWebContent();

}  // namespace gs::app
