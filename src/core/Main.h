#pragma once
// The hub: the component in the login scene that starts the game in order, loads the boot
// script, drives the network client every frame, keeps the real-time clock for delayed calls
// and deferred destruction, and watches the connection. Its statics are called by the
// downloaded scripts by name ("Main"). The connection flags are the network session's, shown
// here under the hub's names; the network reaches the hub through the session's hook table,
// and the hub reaches the UI and login folders through HubServices.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/clr/DateTime.h"
#include "platform/clr/String.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/reflect/Value.h"
#include "platform/widgets/IgnoreTimeScale.h"

namespace gs {

class ArrayObject;
class DictionaryObject;
class ListObject;
class GlobalData;
class NetGroup;
class DynScirptBehaviour;
class VKS_Environment;
struct Token;

namespace engine {
class AsyncOperation;
class AudioSource;
class WWWForm;
}  // namespace engine

// One pending real-time delayed script call.
struct DelayMemberCallInfo {
    DelayMemberCallInfo(DynScirptBehaviour* dsb, const String& funName, float fDelay);
    float fTime = 0;
    gs::WeakRef<engine::Component> dsb;   // the DynScirptBehaviour
    String funName;
    std::vector<Value> vs;
};

class Main : public widgets::IgnoreTimeScale {
public:
    GS_HOST_OBJECT(Main)
    const char* KindName() const noexcept override { return "Main"; }
    Main();
    ~Main() override;

    // One scene object queued for destruction in the next after-update pass.
    struct stDestoryDelay {
        stDestoryDelay(engine::GameObject* g, float delay) : go(g), fDelay(delay) {}
        gs::WeakRef<engine::GameObject> go;
        float fDelay = 0;
        // Destroys go with the delay when it and its transform are alive; errors are swallowed.
        void Destory() const;
    };

    // ---- instance fields (set in the scene)
    gs::Ref<engine::GameObject> bgmGO;
    gs::Ref<engine::GameObject> asGO;
    int64_t mLastEscapeTime = 0;

    // ---- statics
    // The one GlobalData, created at first use and never replaced.
    static GlobalData& gData();
    // The live hub (a weak handle: a destroyed hub reads as none).
    static gs::WeakRef<Main> instance;
    static Main* Instance();
    static gs::WeakRef<engine::Component> panelKvoLogin;   // the login panel (PanelKvoLogin)
    static String ServerName;
    static int32_t ServerId;
    static String encrPwd;   // held for the scripts; never logged
    static std::atomic<bool>& gPlayerConnected;
    static std::atomic<bool>& isConnectionLost;
    static std::atomic<bool>& isReconnecting;
    static std::atomic<bool>& isClickBackToLogin;
    static std::atomic<bool>& isKickedOff;
    static std::atomic<float>& idleTime;
    static std::atomic<float>& heartbeatInterval;
    static std::atomic<float>& heartbeatTimeout;
    static gs::Ref<engine::AudioSource> musicSource;
    static std::vector<gs::Ref<engine::AudioSource>> soundSources;
    static gs::WeakRef<engine::Component> gMusicControl;   // the music cross-fader (MusicControl)
    static std::vector<gs::Ref<engine::AudioSource>> mAudioSources;
    // Looping sounds by name, in registration order.
    static std::vector<std::pair<String, gs::Ref<engine::AudioSource>>> mAudioLoopSources;
    static gs::WeakRef<engine::GameObject> messageBoxGo;
    static gs::WeakRef<engine::GameObject> goWaitting;
    static bool popupClickEnabled;
    static gs::Ref<engine::AsyncOperation> unloadOperation;
    static String strSpace;
    static bool isPushRegistered;

    static constexpr int32_t selectedLanguageUnknow = -1;
    static constexpr int32_t selectedLanguageBIG5 = 0;
    static constexpr int32_t selectedLanguageGBK = 1;
    static constexpr int32_t selectedLanguageCantChange = 2;

    // The hub's real-time clock, seconds (whole milliseconds a frame, at most 1 s a frame).
    static float mCurrentIgnoreTimeScaleTime;
    static std::vector<DelayMemberCallInfo>& mIgnoreTimeScaleDelayMemberCallInfos();
    static std::vector<stDestoryDelay>& mDestoryDelay();
    static std::vector<String>& mCorLoadingKarthList();

    // ---- engine events
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    // "CallWithList", "OnMemoryWarning", "OnPushRequestSucc", "OnPushRequestErr".
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

    // ---- lifecycle, watchdog, server clock (statics unless marked)
    static void StartReconnect();
    static void BackToLogin();
    void QuitGame();
    static void SetServerTime(uint32_t serverTime);
    static DateTime GetServerTime();
    static bool IsUnloadIdle();
    static void UnloadUnusedAssets();
    static void UnloadUnusedAssets(float dt);
    static void CollectGarbage();
    void OnMemoryWarning();
    void OnPushRequestSucc(const String& json);
    void OnPushRequestErr(const String& json);
    // The boot script text of a carrier; ArgumentException under 16 bytes.
    String _CorInit(std::span<const uint8_t> bytes) const;

    // ---- message boxes, waiting panel, tips, movie
    static void ShowMessageBox(const String& text);
    static void ShowMessageBox(const String& text, std::function<void()> confirm);
    static void ShowMessageBox(const String& title, const String& text, const String& button,
                               std::function<void()> confirm);
    static void ShowScriptMessageBox(const String& function, const String& text, DynScirptBehaviour* dsb);
    static void ShowScriptMessageBox(const String& function, const String& title, const String& text,
                                     const String& button, DynScirptBehaviour* dsb);
    static void ShowConfirmBox(const String& text, std::function<void()> ok);
    static void ShowConfirmBox(const String& text, std::function<void()> ok, std::function<void()> cancel);
    static void ShowConfirmBox(const String& title, const String& text, const String& okButton,
                               const String& cancelButton, std::function<void()> ok, std::function<void()> cancel);
    static void ShowScriptConfirmBox(const String& okFunction, const String& text, DynScirptBehaviour* dsb);
    static void ShowScriptConfirmBox(const String& okFunction, const String& title, const String& text,
                                     const String& okButton, const String& cancelButton, DynScirptBehaviour* dsb);
    static void ShowScriptConfirmBox(const String& okFunction, const String& title, const String& text,
                                     const String& okButton, const String& cancelButton, DynScirptBehaviour* dsb,
                                     const String& sprite, engine::Vector3 spritePos, engine::Vector3 spriteScale);
    static void SetConfirmBoxCancel(const String& function);
    static void CloseMessageBox();
    static void ShowWaiting(float timeout, bool showContent);
    static void HideWaiting(bool clearPlayer);
    // Whether the waiting panel (goWaitting) exists.
    static bool HasWaiting();
    static void ShowTipsBox(const String& text);
    static void ShowTipsTop(const String& text);
    static void PlayMovie(const String& fileName);

    // ---- sound
    static bool IsSoundMute();
    static bool IsMusicMute();
    static void SetSoundMute(bool mute);
    static void SetMusicMute(bool mute);
    static void PlaySoundEffect(const String& name);
    static void PlaySoundEffect(const String& name, float delay);
    static void PlaySoundExclusive(const String& name);
    static void PlayLoopSound(const String& name);
    static void StopLoopSound(const String& name);

    // ---- texts and numbers
    static String FormatChineseNumber(int32_t n);
    static String FormatTimeOrDays(uint32_t seconds);
    static String FormatDaysAndTime(uint32_t seconds);
    static String SecondsToHms(uint32_t seconds);
    static String SecondsToMs(uint32_t seconds);
    static String BytesToString(const ArrayObject* bytes);   // null for null
    static String StripTextSymbols(const String& text);
    static bool HasMultipleChars(const String& text);
    static int32_t GetVisibleLength(const String& text);
    static String Color32ToTag(engine::Color color);
    static String JoinToString(const ListObject* list);
    static String JoinToString(const DictionaryObject* map);
    static int32_t GetNumByString(const String& text);
    static void SetUsingGBK(bool value);

    // ---- pointer, tweens, objects
    static float GetPointerX();
    static float GetPointerY();
    static engine::Vector3 ConvertPosition(engine::GameObject* from, engine::GameObject* to);
    static void PlayTweenGroup(engine::GameObject* target, int32_t group, bool includeChildren, bool includeHidden,
                               bool reset);
    static void PlayPopScale(engine::GameObject* go, float inTime, float outTime);
    static void BlockPopupClicks();
    static void DestoryDelay(engine::GameObject* go, float delay);

    // ---- delayed calls: the delay is always last; 0 … 9 arguments
    static void DelayMemberCallRealtime(DynScirptBehaviour* dsb, const String& funName, float delay);
    void DelayMemberCall(DynScirptBehaviour* dsb, const String& funName, float delay);
    // The forms with 1 … 9 arguments, by list (the binder's overloads for the scripts call these).
    static void DelayMemberCallRealtime(DynScirptBehaviour* dsb, const String& funName, std::vector<Value> args,
                                            float delay);
    void DelayMemberCall(DynScirptBehaviour* dsb, const String& funName, std::vector<Value> args, float delay);

    void SetIntLater(const String& name, int32_t value, float delay);
    void SetFloatLater(const String& name, float value, float delay);
    void SetStringLater(const String& name, const String& value, float delay);
    void SetObjectLater(const String& name, const Value& value, float delay);

    // ---- services
    static void HttpGet(const String& url, DynScirptBehaviour* dsb, const String& function);
    static void HttpPost(const String& url, const engine::WWWForm& form, DynScirptBehaviour* dsb,
                         const String& function);
    void DispatchChatMessages(const std::shared_ptr<NetGroup>& group);
    void CallWithList(ListObject* list);
    static void CompileScript(const String& name, std::vector<Token>& tokens, bool embDebugToken,
                              VKS_Environment* env);
    // The caller starts the returned routine; renderer is the skeletal renderer.
    engine::Routine CorPreloadSkeleton(String key, engine::Component* renderer);
    static String Md5Hex(const String& text);   // ArgumentNullException for a null text
    static gs::Ref<ArrayObject> ObjectToBytes(const Value& obj);
    static Value BytesToObject(const ArrayObject* bytes);
    static bool IsGameObjectDestroyed(const Value& obj);
    static bool IsGameObjectAlive(const Value& obj);
    static bool HasUserAuthorizedPermission(const String& permission);
    static void RequestUserPermission(const String& permission);
    static void LogServer(const String& step, const String& value, const String& valueEx);
    static void RestartLogTimer();

    // ---- step routines
    engine::Routine CorLoadBootScript();
    engine::Routine CorReconnect();
    engine::Routine CorHeartbeatTimeout();
    engine::Routine CorExitGame(float delay);
    engine::Routine CorUnloadUnusedAssets(float dt);
    engine::Routine CorPlaySound(String name, float delay);
    engine::Routine CorEnablePopupClicks(float delay);
    engine::Routine CorLogTimer();
    engine::Routine CorDelayMemberCall(gs::WeakRef<engine::Component> dsb, String funName, std::vector<Value> args,
                                       float delay);
    engine::Routine CorDispatchChatMessages(std::shared_ptr<NetGroup> group);
    engine::Routine CorSetInt(String name, int32_t value, float delay);
    engine::Routine CorSetFloat(String name, float value, float delay);
    engine::Routine CorSetString(String name, String value, float delay);
    engine::Routine CorSetObject(String name, Value value, float delay);
    engine::Routine CorHttpGet(String url, gs::WeakRef<engine::Component> dsb, String function);
    engine::Routine CorHttpPost(String url, engine::WWWForm form, gs::WeakRef<engine::Component> dsb, String function);

    // Points the network session's hub table and the toolkit's host table at the hub.
    static void InstallNetHooks();
    static void InstallWidgetHooks();

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    void FirstStart();
    void LostConnectionPass();
    void RunDueDelayedCalls();
    static void RunDestroyQueue();
    static void OpenBox(bool twoButtons, std::function<void(engine::GameObject*)> setup);
    static void ShowTips(bool top, const String& text);

    static bool m_HadInitialize;
    static bool isSoundMute;
    static bool isMusicMute;
    static String soundKey;
    static String musicKey;
    static float nextShowTipsBoxTime;
    static TimeSpan serverTimeDiff;
    static float sScaleX;
    static float sScaleY;
    static constexpr int32_t mGetNumByStringTable[5] = {10000, 1000, 100, 10, 1};
};

// The button that reconnects at once: clears the send queues and restarts the connection.
class ButtonRecoonect : public engine::Component {
public:
    GS_HOST_OBJECT(ButtonRecoonect)
    const char* KindName() const noexcept override { return "ButtonRecoonect"; }
    void OnClick();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
};

// A scene button with one scene-set flag; its click does nothing.
class ChangeMap : public engine::Component {
public:
    GS_HOST_OBJECT(ChangeMap)
    const char* KindName() const noexcept override { return "ChangeMap"; }
    bool isCorChangeMap = false;
    void OnClick() {}
    void Serialize(engine::FieldIO& io) override;
};

// Registers "Main", "ButtonRecoonect" and "ChangeMap" with the component registry and binds the
// hub's statics for the scripts (the script host puts the type into its registrations).
void RegisterHubTypes();

}  // namespace gs
