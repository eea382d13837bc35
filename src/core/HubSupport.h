#pragma once
// Small pieces the hub's files share: guards that log script errors, the main-thread and
// live-hub checks, calls into the battle object and into behaviours, the stuck-wait reports,
// and the calls through HubServices.
#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "core/HubServices.h"
#include "platform/clr/String.h"
#include "platform/engine/Component.h"
#include "platform/reflect/Value.h"

namespace gs {

class DictionaryObject;
class DynScirptBehaviour;
class Main;

namespace hub {

// Runs f; an error is logged (with what) and swallowed. False when f threw.
bool Guarded(const char* what, const std::function<void()>& f);

// The hub's thread; scene-touching statics called elsewhere throw InvalidOperationException.
void NoteMainThread();
void RequireMainThread(const char* what);
// Main.instance, or NullReferenceException.
Main* RequireInstance();

// Calls the battle object's script function; false when there is no "BattleField". An
// error of the script is logged and counts as called.
bool CallBattle(const char* function);
// The two-button offline box of a lost connection.
void ShowOfflineBox();
// The time-out actions of a reconnect that gave up (the box included).
void ReconnectGaveUp();

// Every script function call the hub makes on a behaviour; CallFunction unless replaced
// (tests watch the calls through it).
using ScriptCall = std::function<void(DynScirptBehaviour* dsb, const String& funName, std::span<const Value> args)>;
ScriptCall& ScriptCalls();
void CallScript(DynScirptBehaviour* dsb, const String& funName, std::span<const Value> args = {});

// Calls the behaviour's script function when it is alive and active in the hierarchy;
// errors are logged.
void CallIfActive(const gs::WeakRef<engine::Component>& dsb, const String& funName, const std::vector<Value>& args);
// Calls it when alive (no activity test); errors are logged.
void CallIfAlive(const gs::WeakRef<engine::Component>& dsb, const String& funName, const std::vector<Value>& args);

// Deletes the file of the last installed package when it is a regular file in the data folder.
void DeleteInstalledPackage(const String& path);
// Joins the preload threads that have ended; with wait, every one (the hub's quit).
void JoinPreloadThreads(bool wait = true);
// Keeps a preload thread until it is joined; `finished` is set by the thread as its last act.
void AddPreloadThread(std::thread t, std::shared_ptr<std::atomic<bool>> finished);

// Logged JSON with the values of keys that hold tokens replaced by "***".
String MaskTokens(const String& json);
// A value of a table as text ("" when missing or null).
String TableText(const DictionaryObject& table, const String& key);
// A URL without its query, for log lines.
String UrlForLog(const String& url);

// Real seconds after which an open-ended wait is reported once (hub.stuckRoutineSeconds).
double StuckSeconds();
// One open-ended wait of a routine: Check() logs one warning once it ran too long.
class StuckWatch {
public:
    StuckWatch(const char* routine, String owner, const char* wait);
    void Check();
    void Restart(const char* wait);

private:
    const char* routine_;
    String owner_;
    const char* wait_;
    double limit_;
    double start_;
    bool warned_ = false;
};

// Real time of the running engine, seconds.
double RealNow();

// The calls through HubServices (the field, or the recording default when it is empty).
namespace Services {
bool SetupMessageBox(engine::GameObject* box, const BoxSetup& setup);
bool SetConfirmBoxCancel(engine::GameObject* box, const String& function);
void SetWaitTimeout(float timeout);
void ShowWaitContent(engine::GameObject* panel, bool show);
void NewTipsBox(engine::GameObject* parent, const String& text);
void NewTipsTop(engine::GameObject* parent, const String& text);
void ResourceManagerInit();
gs::Ref<engine::AudioClip> LoadSound(const String& name);
std::vector<uint8_t> DecodeBytes(std::vector<uint8_t> bytes);
bool IsLiuHai();
SkeletonPreloadJob PreloadSkeleton(engine::Component* renderer);
void ResetRenderer(engine::Component* renderer);
void ChannelInit();
bool ChannelQuitGame();
void ChannelStartLogin();
void ChannelExit();
void GetServerInfo(engine::Component* panelKvoLogin);
bool DataSync();
void SetDataSync(bool value);
String StripSymbols(const String& text);
void PlayMovie(const String& file);
}  // namespace Services

}  // namespace hub
}  // namespace gs
