#include "core/Main.h"

#include <string>

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/ScriptInstanceHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"

namespace gs {

namespace {
std::atomic<bool> g_waitingShown{false};
}

Main* Main::instance = nullptr;
std::atomic<bool> Main::gPlayerConnected{false};
std::atomic<bool> Main::isConnectionLost{false};
std::atomic<bool> Main::isReconnecting{false};
std::atomic<bool> Main::isClickBackToLogin{false};
std::atomic<bool> Main::isKickedOff{false};
std::atomic<float> Main::idleTime{-1e10f};
std::atomic<float> Main::heartbeatInterval{-1.0f};
std::atomic<float> Main::heartbeatTimeout{5.0f};

GlobalData& Main::gData() {
    static auto* data = new GlobalData();   // lives until the process ends
    return *data;
}

void Main::ShowMessageBox(const String& text, std::function<void()>) {
    net::LogInfo(net::Text("ShowMessageBox:", text));
}

void Main::ShowTipsBox(const String& text) { net::LogInfo(net::Text("ShowTipsBox:", text)); }

void Main::ShowWaiting(float, bool) { g_waitingShown.store(true); }

void Main::HideWaiting(bool clearPlayer) {
    if (clearPlayer) Player_Client::Clear();
    g_waitingShown.store(false);
    net::LogInfo(net::Text("HideWaiting:", clearPlayer));
}

bool Main::HasWaiting() { return g_waitingShown.load(); }

void Main::BackToLogin() {
    isClickBackToLogin.store(true);
    ServiceConnection::ClearSendQueue();
    gData().connection.load()->Disconnect();
    gData().connection.store(std::make_shared<ServiceConnection>());
    net::LogInfo(String("BackToLogin"));
}

void Main::RestartLogTimer() { net::LogInfo(String("RestartLogTimer")); }

void Main::SetServerTime(uint32_t serverTime) { net::LogInfo(net::Text("SetServerTime:", serverTime)); }

void Main::DispatchChatMessages(const std::shared_ptr<NetGroup>& group) {
    if (!group) return;
    for (const auto& member : group->objList)
        if (auto chat = std::dynamic_pointer_cast<KvoChat_Client>(member))
            net::LogInfo(net::Text("DispatchChatMessages:", chat->json()));
}

void Main::QuitGame() { net::LogInfo(String("QuitGame")); }

void Main::StopCoroutine(const String& name) { net::LogInfo(net::Text("StopCoroutine:", name)); }

void Main::DestoryDelay(engine::GameObject* go, float delay) {
    if (engine::Alive(go) && engine::Engine::Current()) engine::Destroy(go, delay);
}

void Main::PlayTweenGroup(engine::GameObject* target, int, bool, bool, bool) {
    if (engine::Alive(target) && !target->activeSelf()) target->SetActive(true);
}

void Main::DelayMemberCall(DynScirptBehaviour*, const String&, std::span<const Value>, float) {}

engine::Routine Main::HideAndRelease(DynScirptBehaviour* panel) {
    gs::Ref<DynScirptBehaviour> keep(panel);
    if (!engine::Alive(panel)) co_return;
    if (!panel->keepInMemory) {
        DynScirptBehaviour::Unregister(panel->scriptFileName, panel);
        DestoryDelay(panel->gameObject(), 0);
    } else if (panel->gameObject()->activeSelf()) {
        panel->gameObject()->SetActive(false);
    }
}

engine::Routine Main::CorCallFunctionDelay(DynScirptBehaviour* dsb, String name, std::vector<Value> args, float delay) {
    gs::Ref<DynScirptBehaviour> keep(dsb);
    co_await engine::WaitForSeconds(delay);
    if (engine::Alive(dsb) && dsb->instanceHelper)
        dsb->instanceHelper->CallFunction(name, std::span<const Value>(args.data(), args.size()));
}

}  // namespace gs
