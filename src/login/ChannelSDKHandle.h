#pragma once
// The listener of the channel login and payment SDK: turns a channel login into the game
// server's login name and token, opens the download-and-loading panel after a login the
// enter button asked for, goes back to the login screen on logout, and sends the game-server
// login. Results come as platform messages with a JSON argument; only the platform side's
// are taken, and pay results only after a pay reached the SDK.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/clr/String.h"
#include "platform/engine/Component.h"
#include "platform/reflect/HostType.h"

namespace gs {

class ChannelSDKHandle final : public engine::Component {
public:
    GS_HOST_OBJECT(ChannelSDKHandle)

    static bool bInited;
    static bool bClickEnterGame;
    static String loginName;
    static String loginPassword;   // the channel token: never logged
    static int64_t lastClickPayTicks;
    static int32_t paysInFlight;

    // The kept listener object the SDK's native side addresses.
    static void Init();
    static void reInit();
    static bool CheckNeedLogin();
    static void StartLogin();
    static bool QuitGame();

    void Start() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;

    static void showLog(const String& title, const String& message);

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    engine::Routine CorWaitLoginPanel();
    void OnResult(const std::string& name, const nlohmann::json& body);
};

// Entries on the SDK's side that belong to the game.
void RequestChannelLogin(bool clickEnterGame);
void RequestChannelExit();
void RequestChannelPay(const nlohmann::json& order, const nlohmann::json& role);

// Installs the channel, gateway and data-sync hooks of the hub's service table and the login-scene
// hooks of the network's login handlers.
void InstallLoginServices();

}  // namespace gs
