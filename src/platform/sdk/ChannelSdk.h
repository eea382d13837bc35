#pragma once
// Stand-in of the channel login and payment SDK. It keeps the state a real channel keeps
// (initialised, logged-in user, token), records every call, and answers a frame later: each
// result is a platform message to the listener object, its argument a JSON object.
//   results: onInitSuccess {} | onInitFailed {msg}; onLoginSuccess / onSwitchAccountSuccess
//   {userId, userName, token, msg} | onLoginFailed {msg}; onLogoutSuccess {};
//   onSucceed / onFailed {msg}; onPaySuccess / onPayFailed / onPayCancel
//   {orderId, cpOrderId, extraParam}; onExitSuccess {}; onPrivaceAgree {} | onPrivaceRefuse {}.
// Configuration (the settings object "sdk"): "appId", "appKey" (what Init must be given),
// "channelType" (5), "userId", "userName", "privacy" ("agree" | "refuse"),
// "login" ("success" | "fail"), "pay" ("success" | "fail" | "cancel"), "exitDialog" (true),
// "functions" (supported function codes), "config" {key: value}.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clr/String.h"

namespace gs::engine {
class Engine;
}

namespace gs::sdk {

struct SdkCall {
    std::string name;
    nlohmann::json args;
};

class ChannelSdk {
public:
    // The scene object the native side sends its results to.
    static constexpr const char* kListenerObject = "ChannelSDKCallBack";

    // Replaces the SDK of the process; the engine must outlive it.
    static ChannelSdk& Install(engine::Engine& engine, nlohmann::json config = nlohmann::json::object());
    static ChannelSdk* Instance() noexcept;
    static void Uninstall() noexcept;

    ChannelSdk(engine::Engine& engine, nlohmann::json config);

    void SetListener(const String& objectName);
    void ShowPrivacy();
    void Init(const String& appId, const String& appKey);
    void Login();
    void Logout();
    void SwitchAccount();
    bool HasExitDialog() const;
    void Exit();        // the channel's exit dialog; confirms with onExitSuccess
    void ExitGame();    // ends the process with 0
    void Pay(const nlohmann::json& order, const nlohmann::json& role);
    void CreateRole(const nlohmann::json& role);
    void UpdateRole(const nlohmann::json& role);
    void EnterGame(const nlohmann::json& role);
    void CallFunction(int32_t code);
    bool IsFunctionSupported(int32_t code) const;
    void ShowToolbar(int32_t position);
    void HideToolbar();
    void Share(const nlohmann::json& record);
    void CustomerServiceCenter(const nlohmann::json& role);

    int32_t ChannelType() const;
    String UserId() const;     // empty while logged out
    String DeviceId() const;
    String GetConfigValue(const String& key) const;

    bool inited() const noexcept { return inited_; }
    bool loggedIn() const noexcept { return loggedIn_; }
    const std::vector<SdkCall>& calls() const noexcept { return calls_; }
    bool Called(const std::string& name) const;
    // The login token of this process (random, made once).
    static const std::string& ProcessToken();

private:
    void Record(const char* name, nlohmann::json args = nlohmann::json::object());
    void Answer(const char* callback, const nlohmann::json& body);
    std::string Text(const char* key, const char* def) const;
    nlohmann::json UserRecord(const char* msg) const;

    engine::Engine& engine_;
    nlohmann::json config_;
    String listener_ = String(kListenerObject);
    bool inited_ = false;
    bool loggedIn_ = false;
    int switches_ = 0;
    std::vector<SdkCall> calls_;
};

// Random characters of [0-9a-f] from the system's random source.
std::string RandomHex(size_t length);

}  // namespace gs::sdk
