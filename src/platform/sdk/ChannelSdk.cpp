/*
 * Simulates a channel SDK whose outcomes are chosen by configuration. Requests are first recorded
 * in calls_, then checked against inited_ and loggedIn_ where that matters, and answered through
 * Answer, which sends JSON to the current listener. Init has to succeed before Login or
 * SwitchAccount can, and Pay needs both an initialised SDK and a logged-in user. Text reads the
 * settings with defaults, so an empty configuration gives a working, successful channel.
 */
#include "platform/sdk/ChannelSdk.h"

#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/sdk/AndroidSide.h"

namespace gs::sdk {

namespace {
std::unique_ptr<ChannelSdk>& Slot() {
    static std::unique_ptr<ChannelSdk> slot;
    return slot;
}
}  // namespace

std::string RandomHex(size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::random_device rd;
    std::string out;
    out.reserve(length);
    // The low four bits pick one of the 16 digits, so each character carries 4 bits: a length of
    // 32 gives 128 bits.
    for (size_t i = 0; i < length; ++i) out.push_back(digits[rd() & 15]);
    return out;
}

ChannelSdk& ChannelSdk::Install(engine::Engine& engine, nlohmann::json config) {
    // Replacing the instance drops its login state, switch count and recorded calls. Pointers from
    // an earlier Instance() become invalid.
    Slot() = std::make_unique<ChannelSdk>(engine, std::move(config));
    return *Slot();
}

ChannelSdk* ChannelSdk::Instance() noexcept { return Slot().get(); }
void ChannelSdk::Uninstall() noexcept { Slot().reset(); }

ChannelSdk::ChannelSdk(engine::Engine& engine, nlohmann::json config)
    : engine_(engine), config_(config.is_object() ? std::move(config) : nlohmann::json::object()) {}

const std::string& ChannelSdk::ProcessToken() {
    // Held by the process and not by the instance, so the token stays the same across logins,
    // account switches and a new Install.
    static const std::string token = RandomHex(32);
    return token;
}

// Integers are accepted as text, so a userId of 77 reads as "77". Any other type, such as a bool
// or null, counts as missing and gives def.
std::string ChannelSdk::Text(const char* key, const char* def) const {
    auto it = config_.find(key);
    if (it == config_.end()) return def;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return def;
}

void ChannelSdk::Record(const char* name, nlohmann::json args) { calls_.push_back({name, std::move(args)}); }

// The listener is read at the time of the call, so SetListener affects later answers only.
void ChannelSdk::Answer(const char* callback, const nlohmann::json& body) {
    engine_.platform().UnitySendMessage(listener_, String(callback), String::FromUtf8(body.dump()));
}

nlohmann::json ChannelSdk::UserRecord(const char* msg) const {
    std::string uid = Text("userId", "123");
    // Each switch yields a different user: "123" becomes "123s1", then "123s2". Neither Logout nor
    // Login resets the count, so a later login reports the last switched user.
    if (switches_ > 0) uid += "s" + std::to_string(switches_);
    return {{"userId", uid}, {"userName", Text("userName", "player")}, {"token", ProcessToken()}, {"msg", msg}};
}

void ChannelSdk::SetListener(const String& objectName) {
    Record("setListener", {{"object", objectName.ToUtf8()}});
    listener_ = objectName;
}

void ChannelSdk::ShowPrivacy() {
    Record("showPrivacy");
    // Only the exact text "refuse" refuses; any other setting agrees.
    Answer(Text("privacy", "agree") == "refuse" ? "onPrivaceRefuse" : "onPrivaceAgree", nlohmann::json::object());
}

void ChannelSdk::Init(const String& appId, const String& appKey) {
    // The key is a secret: recorded as present or not, never its value.
    Record("init", {{"appId", appId.ToUtf8()}, {"appKey", appKey.IsEmpty() ? "" : "***"}});
    std::string wantId = Text("appId", "gameshell"), wantKey = Text("appKey", "gameshell-key");
    // Empty values are rejected on their own, so they fail even if the configuration also asks for
    // empty ones.
    if (appId.IsEmpty() || appKey.IsEmpty() || appId.ToUtf8() != wantId || appKey.ToUtf8() != wantKey) {
        // A failed Init undoes an earlier successful one but leaves loggedIn_ alone, which is why
        // Pay tests both flags.
        inited_ = false;
        Answer("onInitFailed", {{"msg", "appId or appKey rejected"}});
        return;
    }
    inited_ = true;
    Answer("onInitSuccess", nlohmann::json::object());
}

void ChannelSdk::Login() {
    Record("login");
    if (!inited_) {
        Answer("onLoginFailed", {{"msg", "not initialised"}});
        return;
    }
    // A refused login also ends an existing session, whereas the uninitialised case above leaves
    // loggedIn_ unchanged.
    if (Text("login", "success") != "success") {
        loggedIn_ = false;
        Answer("onLoginFailed", {{"msg", "login refused by the channel"}});
        return;
    }
    loggedIn_ = true;
    Answer("onLoginSuccess", UserRecord("login success"));
}

void ChannelSdk::Logout() {
    Record("logout");
    loggedIn_ = false;
    Answer("onLogoutSuccess", nlohmann::json::object());
}

void ChannelSdk::SwitchAccount() {
    Record("switchAccount");
    if (!inited_) {
        Answer("onFailed", {{"msg", "not initialised"}});
        return;
    }
    // Counted before UserRecord runs, so the answer already carries the new user id. No earlier
    // login is needed, and the "login" setting is not consulted.
    ++switches_;
    loggedIn_ = true;
    Answer("onSwitchAccountSuccess", UserRecord("switch success"));
}

bool ChannelSdk::HasExitDialog() const {
    auto it = config_.find("exitDialog");
    // Only a boolean false turns the dialog off; a missing or non-boolean setting, even the text
    // "false", leaves it on.
    return it == config_.end() || !it->is_boolean() || it->get<bool>();
}

void ChannelSdk::Exit() {
    Record("exit");
    Answer("onExitSuccess", nlohmann::json::object());
}

void ChannelSdk::ExitGame() {
    Record("exitGame");
    // Going through AndroidSide stores the exit code as well, unless one is already set. Without
    // an instance the engine just quits.
    if (AndroidSide* a = AndroidSide::Instance()) a->EndProcess(0);
    else engine_.Quit();
}

void ChannelSdk::Pay(const nlohmann::json& order, const nlohmann::json& role) {
    Record("pay", {{"order", order}, {"role", role}});
    std::string answer = Text("pay", "success");
    const char* cb = answer == "cancel" ? "onPayCancel" : answer == "fail" ? "onPayFailed" : "onPaySuccess";
    // Overrides the configured result, so even "cancel" is reported as a failure when there is no
    // session.
    if (!inited_ || !loggedIn_) cb = "onPayFailed";
    // A missing or non-string field becomes an empty text, so a cpOrderId of 42 comes back as "".
    // The contains test must come first, since operator[] on a const object requires the key to
    // exist.
    auto field = [&](const char* k) { return order.is_object() && order.contains(k) && order[k].is_string() ? order[k].get<std::string>() : std::string(); };
    Answer(cb, {{"orderId", RandomHex(16)}, {"cpOrderId", field("cpOrderId")}, {"extraParam", field("extraParam")}});
}

void ChannelSdk::CreateRole(const nlohmann::json& role) { Record("createRole", role); }
void ChannelSdk::UpdateRole(const nlohmann::json& role) { Record("updateRole", role); }
void ChannelSdk::EnterGame(const nlohmann::json& role) { Record("enterGame", role); }

void ChannelSdk::CallFunction(int32_t code) {
    Record("callFunction", {{"code", code}});
    if (IsFunctionSupported(code)) Answer("onSucceed", {{"msg", "function " + std::to_string(code)}});
    else Answer("onFailed", {{"msg", "function " + std::to_string(code) + " not supported"}});
}

bool ChannelSdk::IsFunctionSupported(int32_t code) const {
    auto it = config_.find("functions");
    // A configured array replaces the built-in list entirely, so an empty array supports nothing.
    // The comparison is made in 64 bits, so 4294967397 is not cut down to 101.
    if (it != config_.end() && it->is_array()) {
        for (const auto& c : *it)
            if (c.is_number_integer() && c.get<int64_t>() == code) return true;
        return false;
    }
    return code == 101 || code == 102 || code == 107 || code == 108 || code == 109;
}

void ChannelSdk::ShowToolbar(int32_t position) { Record("showToolbar", {{"position", position}}); }
void ChannelSdk::HideToolbar() { Record("hideToolbar"); }
void ChannelSdk::Share(const nlohmann::json& record) {
    Record("share", record);
    Answer("onSucceed", {{"msg", "share"}});
}
void ChannelSdk::CustomerServiceCenter(const nlohmann::json& role) { Record("customerServiceCenter", role); }

int32_t ChannelSdk::ChannelType() const {
    auto it = config_.find("channelType");
    return it != config_.end() && it->is_number_integer() ? it->get<int32_t>() : 5;
}

// Uses the same record as the login answer, so both give the same id, switch suffix included.
String ChannelSdk::UserId() const { return loggedIn_ ? String::FromUtf8(UserRecord("")["userId"].get<std::string>()) : String(); }

String ChannelSdk::DeviceId() const { return engine_.platform().deviceUniqueIdentifier(); }

String ChannelSdk::GetConfigValue(const String& key) const {
    auto it = config_.find("config");
    if (it == config_.end() || !it->is_object()) return String();
    auto v = it->find(key.ToUtf8());
    // An absent key and a non-string value both give an empty text, so callers cannot tell them
    // apart.
    return v != it->end() && v->is_string() ? String::FromUtf8(v->get<std::string>()) : String();
}

bool ChannelSdk::Called(const std::string& name) const {
    for (const auto& c : calls_)
        if (c.name == name) return true;
    return false;
}

}  // namespace gs::sdk
