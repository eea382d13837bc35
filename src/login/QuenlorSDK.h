#pragma once
// The facade the Android side calls by method name (one text argument or none) and the
// scripts by keyword: login, init and exit messages, the pay messages. Login and pay results
// are taken only from the platform side.
#include <cstdint>

#include "platform/clr/String.h"
#include "platform/engine/Component.h"
#include "platform/reflect/HostType.h"

namespace gs {

class QuenlorSDK final : public engine::Component {
public:
    GS_HOST_OBJECT(QuenlorSDK)

    static String loginName;
    static String loginPassword;   // never logged
    static String channel;
    static bool mIsClickLogin;
    static String mPackageNameSuffix;
    static gs::WeakRef<QuenlorSDK> mInstance;
    static bool isInitOK;

    static String GetPackageName();
    static void Init() {}
    static void LoginReady() {}
    static void Login();
    static void Logout();
    static void Switch();
    static void OnLoginFaildFromServer();
    static void StartLogin();
    static bool QuitGame() { return false; }
    static void Exit();
    // The pay-done command to the game server.
    static void SendPayDone();

    void Start() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;

    void OnLoginResult(const String& result);
    void OnPayResult(const String& result);
    void OnNotifyPaySuccess();

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    engine::Routine CorWaitLoginPanel();
    engine::Routine CorExitGame(float time);
};

}  // namespace gs
