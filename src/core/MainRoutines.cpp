// The hub's step routines: boot script, reconnect, heartbeat time-out and the short timers.
#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/HubSupport.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "net/NetSession.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Web.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Json.h"

namespace gs {

using engine::Engine;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;

Routine Main::CorLoadBootScript() {
    co_await WaitForSeconds(1);
    const String url = engine::Application::streamingAssetsPath() + String("/Login/MainScene.jpg");
    auto request = engine::WebRequest::Get(url);
    auto op = request->SendWebRequest();
    hub::StuckWatch watch("CorLoadBootScript", objectName(), "the boot carrier request");
    while (!op->isDone()) {
        watch.Check();
        co_yield nullptr;
    }
    if (!request->error().IsEmpty()) {
        Logger::LogError(String("CorLoadBootScript: ") + request->error());
        co_return;
    }
    String text;
    const bool ok = hub::Guarded("CorLoadBootScript", [&] {
        const auto bytes = hub::Services::DecodeBytes(request->bytes());
        text = _CorInit(bytes);
    });
    if (!ok || text.IsEmpty()) co_return;
    engine::GameObject* pool = ForTestScript::gGo;
    if (!engine::Alive(pool)) {
        Logger::LogError("CorLoadBootScript: no script pool to compile the boot script");
        co_return;
    }
    const Value arg(text);
    hub::Guarded("CompileProject", [&] { pool->SendMessage(String("CompileProject"), &arg); });
    watch.Restart("the boot script compile");
    while (!ForTestScript::projectCompiled.load()) {
        watch.Check();
        co_await WaitForSeconds(0.1);
    }
    ForTestScript::projectCompiled.store(false);
    if (ForTestScript::projectCompileFailed.load()) {
        Logger::LogError("CorLoadBootScript: the boot script did not compile");
        co_return;
    }
    hub::Guarded("ShowPanel TestBgMap", [&] {
        DynScirptBehaviour::ShowPanel(String("TestBgMap"), transform() ? transform()->parent() : nullptr);
    });
}

Routine Main::CorReconnect() {
    hub::Services::SetDataSync(true);
    // Budgets and polls run on real time: the time scale 0 of an offline box or of a battle's
    // speed hook would otherwise freeze the reconnect for good.
    double budget = 10;
    double last = hub::RealNow();
    auto elapsed = [&last] {
        const double now = hub::RealNow();
        const double d = now - last;
        last = now;
        return d;
    };
    for (;;) {
        bool connected = false;
        if (!hub::Guarded("CorReconnect", [&] {
                connected = gPlayerConnected.load() && gData().connection.load()->aesReady.load();
                if (!connected) Logger::LogInfo("waitting for PlayerStatusEnum and aesReady");
            })) {
            hub::ReconnectGaveUp();
            co_return;
        }
        if (connected) break;
        co_await WaitForSecondsRealtime(0.1);
        budget -= elapsed();
        if (budget <= 0) {
            hub::ReconnectGaveUp();
            co_return;
        }
    }
    Logger::LogInfo("Main.gPlayerStatus==PlayerStatusEnum.InConnect&&Main.gData.connection.aesReady");
    if (!hub::Guarded("ChannelSDKHandle.StartLogin", [] { hub::Services::ChannelStartLogin(); })) {
        hub::ReconnectGaveUp();
        co_return;
    }
    budget = 30;
    elapsed();
    while (hub::Services::DataSync()) {
        co_await WaitForSecondsRealtime(0.1);
        budget -= elapsed();
        if (budget <= 0) {
            hub::ReconnectGaveUp();
            budget = 30;
        }
    }
    const bool resent = hub::Guarded("CorReconnect resend", [] {
        ServiceConnection::ReSendOldQueue();
        if (auto player = gData().player.load()) player->ResendLastComman();
    });
    isReconnecting.store(false);
    isClickBackToLogin.store(false);
    if (!resent) co_return;
    if (engine::GameObject::Find(String("BattleField"))) {
        idleTime.store(0);
        heartbeatInterval.store(10);
        heartbeatTimeout.store(5);
        hub::CallBattle("CheckReSendPVP_Request");
    }
}

Routine Main::CorHeartbeatTimeout() {
    co_await WaitForSeconds(heartbeatTimeout.load());
    gData().connection.load()->Disconnect();
    isConnectionLost.store(true);
}

Routine Main::CorExitGame(float delay) {
    co_await WaitForSeconds(delay);
    hub::Services::ChannelExit();
}

Routine Main::CorUnloadUnusedAssets(float dt) {
    if (unloadOperation) co_return;
    Logger::LogInfo("CorUnloadUnusedAssets:start");
    if (dt > 0) {
        unloadOperation = gs::Ref<engine::AsyncOperation>(new engine::AsyncOperation());
        co_await WaitForSeconds(dt);
    } else {
        co_yield nullptr;
    }
    unloadOperation = engine::Resources::UnloadUnusedAssets();
    hub::StuckWatch watch("CorUnloadUnusedAssets", objectName(), "the asset unload");
    while (unloadOperation && !unloadOperation->isDone()) {
        watch.Check();
        co_yield nullptr;
    }
    unloadOperation = nullptr;
    Logger::LogInfo("CorUnloadUnusedAssets:end");
}

Routine Main::CorPlaySound(String name, float delay) {
    co_await WaitForSeconds(delay);
    PlaySoundEffect(name);
}

Routine Main::CorEnablePopupClicks(float delay) {
    co_await WaitForSeconds(delay);
    popupClickEnabled = true;
}

Routine Main::CorLogTimer() {
    co_await WaitForSeconds(1);
    Logger::LogWarning("CorLogTimer");
}

Routine Main::CorDelayMemberCall(gs::WeakRef<engine::Component> dsb, String funName, std::vector<Value> args,
                                 float delay) {
    co_await WaitForSeconds(delay);
    hub::CallIfActive(dsb, funName, args);
}

Routine Main::CorDispatchChatMessages(std::shared_ptr<NetGroup> group) {
    hub::StuckWatch watch("CorDispatchChatMessages", objectName(), "the network receiver");
    DynScirptBehaviour* receiver = nullptr;
    while (!(receiver = DynScirptBehaviour::ProcessNetwork())) {
        watch.Check();
        co_await WaitForSeconds(0.5);
    }
    gs::Ref<DynScirptBehaviour> keep(receiver);
    for (int32_t i = 0; i < group->GetCount(); ++i) {
        const auto child = group->objList[static_cast<size_t>(i)];
        if (!child) continue;
        auto chat = std::dynamic_pointer_cast<KvoChat_Client>(child);
        if (!chat) {
            Logger::LogWarning("CorDispatchChatMessages: a child that is no chat object, skipped");
            continue;
        }
        Logger::LogInfo(String("json=") + chat->json());
        Value parsed;
        try {
            parsed = Json::Parse(chat->json());
        } catch (const std::exception&) {
        }
        auto* table = parsed.As<DictionaryObject>();
        if (!table) {
            Logger::LogWarning("CorDispatchChatMessages: a chat text that is no JSON object, skipped");
            continue;
        }
        const Value arg = parsed;
        hub::Guarded("CB_SendChat", [&] { hub::CallScript(keep.Get(), String("CB_SendChat"), std::span<const Value>(&arg, 1)); });
    }
}

Routine Main::CorSetInt(String name, int32_t value, float delay) {
    co_await WaitForSeconds(delay);
    gData().SetInt(name, value);
}

Routine Main::CorSetFloat(String name, float value, float delay) {
    co_await WaitForSeconds(delay);
    gData().SetFloat(name, value);
}

Routine Main::CorSetString(String name, String value, float delay) {
    co_await WaitForSeconds(delay);
    gData().SetString(name, value);
}

Routine Main::CorSetObject(String name, Value value, float delay) {
    co_await WaitForSeconds(delay);
    gData().SetObject(name, value);
}

namespace {

Routine AwaitRequest(gs::Ref<engine::WebRequest> request, gs::WeakRef<engine::Component> dsb, String function) {
    request->set_timeout(30);
    auto op = request->SendWebRequest();
    co_await op;
    String result;
    if (!request->error().IsEmpty()) {
        result = request->error();
        Logger::LogWarning(String("HTTP ") + request->method() + String(" ") + hub::UrlForLog(request->url()) +
                           String(" failed: ") + result);
    } else {
        result = request->text();
    }
    if (function.IsEmpty()) co_return;
    const Value arg(result);
    hub::CallIfAlive(dsb, function, {arg});
}

}  // namespace

Routine Main::CorHttpGet(String url, gs::WeakRef<engine::Component> dsb, String function) {
    return AwaitRequest(engine::WebRequest::Get(url), std::move(dsb), std::move(function));
}

Routine Main::CorHttpPost(String url, engine::WWWForm form, gs::WeakRef<engine::Component> dsb, String function) {
    return AwaitRequest(engine::WebRequest::Post(url, form), std::move(dsb), std::move(function));
}

}  // namespace gs
