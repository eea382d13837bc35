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
    static void OnInitGame() {}
    static void Login();
    static void Logout();
    static void Switch();
    static void OnLoginFaildFromServer();
    static void StartLogin();
    static bool QuitGame() { return false; }
    static void Exit();
    // The pay-done command to the game server.
    static void SendPayDone();

    // Share and photo: a screenshot at the end of the frame (a share only for msgType "img").
    static gs::WeakRef<engine::Component> mDsbShareNotify;   // the script behaviour told of a share
    static void Share(const String& sceneType, const String& msgType, const String& msg, engine::Rect rect,
                      engine::Component* dsbNotify, int32_t qualityJPG);
    static void SavePhoto(engine::Rect rect, int32_t qualityJPG);
    void OnShareSuccess(const String& result);
    // The login controller's notice tweens replayed and its notice shown.
    static void ShowNotice();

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
    engine::Routine CorShare(String msgType, engine::Rect rect, int32_t qualityJPG);
    engine::Routine CorSavePhoto(engine::Rect rect, int32_t qualityJPG);
};

}  // namespace gs
