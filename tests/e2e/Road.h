#pragma once
// One login road played by the headless player against the in-process local server, in a
// process of its own (the hub starts once per process), on a game clock run fast: the child
// plays, the parent reads what it saw.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WebServer.h"

namespace gs::app {
class LocalServer;
}
namespace gs::engine {
class Engine;
}

namespace gs::e2e {

struct RoadSetup {
    std::filesystem::path data;                        // the data folder; kept between roads
    std::filesystem::path content;                     // the web side's content; empty: the packed one
    nlohmann::json settings = nlohmann::json::object();   // laid over the test defaults
    devserver::WebFault fault = devserver::WebFault::None;
    uint16_t loginResult = 0;
    bool syncAfterLogin = true;
    size_t scriptBundle = 0;
    devserver::WebOptions web;                         // e.g. a certificate for https
    // Runs in the child once the local server listens, before the road.
    std::function<void(app::LocalServer&)> prepare;
    // Runs in the child after every frame; true ends the road there. It may write its own
    // findings into `notes` (part of the result).
    std::function<bool(engine::Engine&, app::LocalServer&, nlohmann::json& notes)> eachFrame;
    int childSeconds = 240;                            // the child is killed after this
};

struct RoadResult {
    int status = -1;                  // the child's exit status; -1 when it died
    std::string lines;                // standard output ("road:" lines)
    std::string log;                  // standard error (the log)
    std::string failure;              // the player's failed step, empty after the whole road
    std::string onScreen;             // box or tip on screen when the road ended
    std::vector<std::string> loginNames;
    std::vector<int> rpcIds;
    std::vector<std::string> requests;   // web requests, in order
    std::string abCache;              // the preference "ABCache" at the end
    std::string token;                // the channel token of the child
    bool loginScreen = false;         // the login screen is shown (its main panel active)
    nlohmann::json notes = nlohmann::json::object();
    int today = 0;                    // the cache index's day number in the child
    nlohmann::json messages = nlohmann::json::object();   // key -> the child's wording

    std::string Msg(const std::string& key) const { return messages.value(key, key); }
    bool Line(const std::string& text) const { return lines.find(text) != std::string::npos; }
    int Requests(const std::string& prefix) const;
};

// Skips (false) when the build has no packed content to serve.
bool HaveContent(std::string& why);
RoadResult PlayRoad(const RoadSetup& setup);
// A fresh data folder under the test's temporary directory.
std::filesystem::path FreshData(const std::string& name);

}  // namespace gs::e2e
