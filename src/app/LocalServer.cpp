/*
 * Runs a game server and a web server inside this process and lays their addresses into a settings
 * document for the client. Start brings up the game side first because the web side is told its
 * port, and Stop closes them in the reverse order. The settings can be pointed at real ports only
 * after Start has succeeded.
 */
#include "app/LocalServer.h"

#include "core/Settings.h"
#include "platform/sdk/ChannelSdk.h"

namespace gs::app {

// loginCheckSet_ is declared before game_, so it looks at the login check while the options still
// hold it; initialised after the move it could miss one.
LocalServer::LocalServer(std::filesystem::path webContent, devserver::ServerOptions game)
    : content_(std::move(webContent)),
      loginCheckSet_(static_cast<bool>(game.loginCheck)),
      game_(std::make_unique<devserver::GameServer>(std::move(game))) {}

LocalServer::~LocalServer() { Stop(); }

bool LocalServer::Start(std::string& error) {
    if (running_) return true;
    std::error_code ec;
    if (!std::filesystem::is_directory(content_, ec)) {
        error = "no packed content at " + content_.string() + " (build it first)";
        return false;
    }
    // The game server lets in only the channel account of this process with its token.
    if (!loginCheckSet_) {
        // With neither setting present the account becomes A_5_123.
        const std::string name = "A_" + std::to_string(Settings::GetInt("sdk.channelType", 5)) + "_" +
                                 Settings::GetString("sdk.userId", "123");
        game_->SetLoginCheck(devserver::TokenLoginCheck(sdk::ChannelSdk::ProcessToken(), name));
    }
    const uint16_t gamePort = game_->Start(0);
    if (gamePort == 0) {
        error = "the game server could not listen on loopback";
        return false;
    }
    devserver::WebOptions w = webOptions_;
    w.content = content_;
    w.gamePort = gamePort;
    web_ = std::make_unique<devserver::WebServer>(w);
    if (web_->Start(0) == 0) {
        // The game side already listens here, so it is closed again before the failure is
        // reported.
        game_->Stop();
        error = "the web side could not listen on loopback";
        return false;
    }
    running_ = true;
    return true;
}

void LocalServer::Stop() {
    if (web_) web_->Stop();
    if (game_) game_->Stop();
    running_ = false;
}

nlohmann::json LocalServer::PointSettingsAt(nlohmann::json s) const {
    if (!s.is_object()) s = nlohmann::json::object();
    auto put = [&s](const char* section, const char* key, nlohmann::json value) {
        nlohmann::json& sec = s[section];
        if (!sec.is_object()) sec = nlohmann::json::object();
        // A key that is present keeps its value even when that is null; a section that is not an
        // object has been replaced by an empty one just above.
        if (!sec.contains(key)) sec[key] = std::move(value);
    };
    const std::string base = web_ ? web_->BaseUrl() : std::string("http://127.0.0.1:0");
    put("web", "serverURL", base + "/GatewayWbx.php");
    put("web", "serverStateURL", base + "/ServerStateWbx.php");
    put("web", "userAgreementURL", base + "/user.txt");
    put("web", "privacyPolicyURL", base + "/policy.txt");
    put("net", "serverHost", "127.0.0.1");
    put("net", "serverPort", game_->Port());
    // The road leaves through the game's own leave box, not a channel dialog.
    put("sdk", "exitDialog", false);
    return s;
}

std::filesystem::path PackedWebContent() { return GS_PACKED_WEB_CONTENT; }

}  // namespace gs::app
