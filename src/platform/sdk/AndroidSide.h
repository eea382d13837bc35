#pragma once
// Stand-in of the Android side of the application: the activity that hosts the engine and
// talks to the facade object by platform messages. Start() reports "OnInitOK" a frame later;
// the other messages ("OnLoginResult", "OnPayResult", "Back2Login" ...) are sent on demand.
// Call() is the activity bridge: it goes through the platform's recorded Android calls, and
// "java.lang.System.exit(N)" ends the engine with N.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clr/String.h"
#include "platform/sdk/ChannelSdk.h"

namespace gs::engine {
class Engine;
}

namespace gs::sdk {

class AndroidSide {
public:
    // The scene object the Android side addresses.
    static constexpr const char* kFacadeObject = "QuenlorSDK";

    static AndroidSide& Install(engine::Engine& engine, nlohmann::json config = nlohmann::json::object());
    static AndroidSide* Instance() noexcept;
    static void Uninstall() noexcept;

    AndroidSide(engine::Engine& engine, nlohmann::json config);

    void Start();
    void Send(const String& method, const String& argument = String());
    // "account#password#channel#type", the facade's login result.
    void SendLoginResult(const String& account, const String& password, const String& channel, int32_t type);

    nlohmann::json Call(const String& className, const String& method, std::vector<String> args = {});
    void EndProcess(int32_t code);

    std::optional<int32_t> exitCode() const noexcept { return exitCode_; }
    // The messages sent, as "method" or "method:argument" (login passwords masked).
    const std::vector<std::string>& sent() const noexcept { return sent_; }
    const std::vector<SdkCall>& calls() const noexcept { return calls_; }

private:
    engine::Engine& engine_;
    nlohmann::json config_;
    String facade_;
    std::optional<int32_t> exitCode_;
    std::vector<std::string> sent_;
    std::vector<SdkCall> calls_;
};

// Stand-in of the push plugin: Register answers the named object a frame later with
// "OnPushRequestSucc" and {"selector":"bindDeviceToken:","deviceToken":...}, or with
// "OnPushRequestErr" when the configuration has "fail": true.
class PushPlugin {
public:
    static void Register(engine::Engine& engine, const String& objectName, const nlohmann::json& config = nlohmann::json::object());
};

}  // namespace gs::sdk
