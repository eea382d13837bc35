#pragma once
// The hub. These are the statics and helpers the network client uses; the scene-facing
// bodies (boxes, tips, waiting panel, scene loads) arrive with the engine and UI layers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <span>
#include <vector>

#include "platform/clr/String.h"
#include "platform/engine/Routine.h"
#include "platform/reflect/Value.h"

namespace gs {

class GlobalData;
class NetGroup;
class DynScirptBehaviour;
namespace engine {
class GameObject;
}

class Main {
public:
    static Main* instance;
    // The one GlobalData, created at first use and never replaced.
    static GlobalData& gData();

    static std::atomic<bool> gPlayerConnected;
    static std::atomic<bool> isConnectionLost;
    static std::atomic<bool> isReconnecting;
    static std::atomic<bool> isClickBackToLogin;
    static std::atomic<bool> isKickedOff;
    static std::atomic<float> idleTime;
    static std::atomic<float> heartbeatInterval;
    static std::atomic<float> heartbeatTimeout;

    static void ShowMessageBox(const String& text, std::function<void()> action = {});
    static void ShowTipsBox(const String& text);
    static void ShowWaiting(float timeout, bool showContent);
    static void HideWaiting(bool clearPlayer);
    // Whether the waiting overlay (goWaitting) exists.
    static bool HasWaiting();
    static void BackToLogin();
    static void RestartLogTimer();
    static void SetServerTime(uint32_t serverTime);
    static void DispatchChatMessages(const std::shared_ptr<NetGroup>& group);

    // Destroys `go` after `delay` seconds (queued, done in the hub's late update).
    static void DestoryDelay(engine::GameObject* go, float delay);
    static void PlayTweenGroup(engine::GameObject* target, int group, bool includeChildren, bool includeHidden,
                               bool reset);
    // Calls dsb.name(args) after `delay` real seconds when dsb is then alive and active.
    void DelayMemberCall(DynScirptBehaviour* dsb, const String& name, std::span<const Value> args, float delay);

    // Step routines the script behaviour starts on a panel: the hide of ClosePanel (waits
    // for the panel's group-1 tweens, then removes and destroys it, or deactivates it when
    // it is kept in memory) and a delayed call by name.
    static engine::Routine HideAndRelease(DynScirptBehaviour* panel);
    static engine::Routine CorCallFunctionDelay(DynScirptBehaviour* dsb, String name, std::vector<Value> args,
                                                float delay);

    void QuitGame();
    void StopCoroutine(const String& name);
};

}  // namespace gs
