#pragma once
// The hub. The connection flags are the network session's, shown under the hub's names; the
// network reaches the hub's helpers through the session's hook table, which InstallNetHooks fills.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/clr/String.h"

namespace gs {

class GlobalData;
class NetGroup;

namespace engine {
class GameObject;
}

class Main {
public:
    static Main* instance;
    // The one GlobalData, created at first use and never replaced.
    static GlobalData& gData();

    static std::atomic<bool>& gPlayerConnected;
    static std::atomic<bool>& isConnectionLost;
    static std::atomic<bool>& isReconnecting;
    static std::atomic<bool>& isClickBackToLogin;
    static std::atomic<bool>& isKickedOff;
    static std::atomic<float>& idleTime;
    static std::atomic<float>& heartbeatInterval;
    static std::atomic<float>& heartbeatTimeout;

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
    // Hands the object to the engine's destruction after delay seconds; gone objects are skipped.
    static void DestoryDelay(engine::GameObject* go, float delay);

    // Points the network session's hub table at these helpers.
    static void InstallNetHooks();

    void QuitGame();
    void StopCoroutine(const String& name);
};

}  // namespace gs
