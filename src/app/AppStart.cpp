#include "app/AppStart.h"

#include <nlohmann/json.hpp>

#include "app/ScriptHost.h"
#include "core/DynScirptBehaviour.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "login/ChannelSDKHandle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/AndroidSide.h"
#include "platform/sdk/ChannelSdk.h"
#include "ui/ResourceManager.h"
#include "ui/UiBindings.h"

namespace gs::app {

namespace {

nlohmann::json SettingsObject(const char* key) {
    const auto* v = Settings::Find(key);
    return v && v->is_object() ? *v : nlohmann::json::object();
}

}  // namespace

void InstallAppServices(engine::Engine& engine) {
    RegisterAllBindings();
    InstallUiServices();      // boxes, tips, waiting panel and the registry for the hub
    InstallLoginServices();   // channel, data sync, the network's login-scene hooks, log masking
    // Script panels and the network receiver come from the downloaded interface bundles.
    DynScirptBehaviour::SetInterfaceLoader([](const String& name) { return ResourceManager::LoadInterface(name); });
    sdk::ChannelSdk::Install(engine, SettingsObject("sdk"));
    sdk::AndroidSide::Install(engine);
}

void StartPlatformSide(engine::Engine& engine) {
    if (auto* android = sdk::AndroidSide::Instance()) android->Start();
    Main* hub = Main::Instance();
    if (hub && hub->gameObject()) sdk::PushPlugin::Register(engine, hub->gameObject()->name());
}

int ExitStatus() {
    const auto* android = sdk::AndroidSide::Instance();
    return android && android->exitCode() ? *android->exitCode() : 0;
}

void UninstallAppServices() {
    DynScirptBehaviour::SetInterfaceLoader({});
    sdk::ChannelSdk::Uninstall();
    sdk::AndroidSide::Uninstall();
}

}  // namespace gs::app
