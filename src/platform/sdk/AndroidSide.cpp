/*
 * Sends platform messages to one facade object and keeps a history of what was sent and called.
 * The process-wide instance lives in Slot(), filled by Install and emptied by Uninstall. Send
 * records a message before the platform gets it. Call records too, then either ends the engine
 * through EndProcess or passes the call on to the platform.
 */
#include "platform/sdk/AndroidSide.h"

#include <charconv>
#include <memory>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"

namespace gs::sdk {

namespace {
std::unique_ptr<AndroidSide>& Slot() {
    static std::unique_ptr<AndroidSide> slot;
    return slot;
}
}  // namespace

AndroidSide& AndroidSide::Install(engine::Engine& engine, nlohmann::json config) {
    // The new instance is built before the old one is destroyed. References and pointers to the
    // old one dangle from here on.
    Slot() = std::make_unique<AndroidSide>(engine, std::move(config));
    return *Slot();
}

AndroidSide* AndroidSide::Instance() noexcept { return Slot().get(); }
void AndroidSide::Uninstall() noexcept { Slot().reset(); }

AndroidSide::AndroidSide(engine::Engine& engine, nlohmann::json config)
    : engine_(engine), config_(config.is_object() ? std::move(config) : nlohmann::json::object()) {
    // Reads config_ because the parameter may already be moved from. A missing or non-string name
    // falls back to kFacadeObject.
    auto it = config_.find("facadeObject");
    facade_ = String(it != config_.end() && it->is_string() ? it->get<std::string>().c_str() : kFacadeObject);
}

void AndroidSide::Start() { Send(String("OnInitOK")); }

void AndroidSide::Send(const String& method, const String& argument) {
    std::string line = method.ToUtf8();
    if (!argument.IsEmpty()) {
        std::string a = argument.ToUtf8();
        // Masks the recorded line only: "bob#pw#ch#1" is kept as "OnLoginResult:bob#***#ch#1",
        // while the platform still gets the full argument.
        if (line == "OnLoginResult") {
            // The second '#' field is the password.
            size_t p = a.find('#');
            if (p != std::string::npos) {
                size_t q = a.find('#', p + 1);
                a = a.substr(0, p + 1) + "***" + (q == std::string::npos ? std::string() : a.substr(q));
            }
        }
        line += ":" + a;
    }
    sent_.push_back(line);
    engine_.platform().UnitySendMessage(facade_, method, argument);
}

void AndroidSide::SendLoginResult(const String& account, const String& password, const String& channel, int32_t type) {
    String text = String::Concat({account, String("#"), password, String("#"), channel, String("#"),
                                  String::FromUtf8(std::to_string(type))});
    Send(String("OnLoginResult"), text);
}

nlohmann::json AndroidSide::Call(const String& className, const String& method, std::vector<String> args) {
    SdkCall rec{className.ToUtf8() + "." + method.ToUtf8(), nlohmann::json::array()};
    for (const auto& a : args) rec.args.push_back(a.ToUtf8());
    calls_.push_back(rec);
    if (rec.name == "java.lang.System.exit") {
        int32_t code = 0;
        if (!args.empty()) {
            std::string t = args[0].ToUtf8();
            // The whole text must be a number that fits: "3" gives 3, but "3x", an empty text or
            // an overflow gives 1. With no argument the code stays 0.
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
            if (ec != std::errc() || p != t.data() + t.size()) {
                log::Warning(String("System.exit: the status is not a number; 1 is used"));
                code = 1;
            }
        }
        EndProcess(code);
        return nullptr;
    }
    return engine_.platform().CallAndroid(className, method, std::move(args));
}

void AndroidSide::EndProcess(int32_t code) {
    // The first code wins; a later call asks the engine to quit again but leaves the code as it
    // was.
    if (!exitCode_) exitCode_ = code;
    engine_.Quit();
}

void PushPlugin::Register(engine::Engine& engine, const String& objectName, const nlohmann::json& config) {
    // value() throws on JSON that is not an object, so the type is tested first.
    bool fail = config.is_object() && config.value("fail", false);
    nlohmann::json body = fail ? nlohmann::json{{"selector", "bindDeviceToken:"}, {"error", "push service refused"}}
                               : nlohmann::json{{"selector", "bindDeviceToken:"}, {"deviceToken", RandomHex(32)}};
    engine.platform().UnitySendMessage(objectName, String(fail ? "OnPushRequestErr" : "OnPushRequestSucc"),
                                       String::FromUtf8(body.dump()));
}

}  // namespace gs::sdk
