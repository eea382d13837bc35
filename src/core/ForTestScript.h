#pragma once
// The environment pool: every script environment of the process, the book of loaded and
// loading script classes, and the boot project compiled into environment 0. All state is
// static; the component supplies the scene object the boot loader messages and the moment
// the pool is built. Processor count, sleeps and the clock are injectable (tests).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/clr/String.h"
#include "platform/engine/Component.h"
#include "platform/reflect/Object.h"

namespace gs {

class VKS_Environment;
class VKS_Content;
class IVKS_Type;

namespace engine {
class AssetBundle;
class GameObject;
}  // namespace engine

class ForTestScript : public engine::Component {
public:
    GS_HOST_OBJECT(ForTestScript)
    const char* KindName() const noexcept override { return "ForTestScript"; }

    // What the pool asks of the platform; every member may be replaced (empty: the default).
    struct Platform {
        std::function<int()> processorCount;                        // hardware threads
        std::function<std::chrono::steady_clock::time_point()> now; // waits measure with this
        // GetScriptType's pause between checks (the default waits on the pool's condition,
        // woken when a class is recorded, the book cleared or the thread stopped).
        std::function<void(std::chrono::milliseconds d)> sleep;
        // Makes environment `index` before its registrations (the runner's logger and
        // keywords for environment 0); null or an empty answer: a new one with a ScriptLogger.
        std::function<Ref<VKS_Environment>(int index)> makeEnvironment;
    };
    static void SetPlatform(Platform p);
    static const Platform& platform();

    // The live component and its scene object (set when it starts).
    static ForTestScript* mInstance;
    static engine::GameObject* gGo;
    // The pool's lock (re-entrant: LoadScript runs under it and may call back in).
    static std::recursive_mutex mGuard;
    // A copy of the pool taken under mGuard (scripts see it as the static "envs").
    static std::vector<Ref<VKS_Environment>> envs();
    static constexpr int kPreloadCount = 10;
    // "PreloadScript01" ... "PreloadScript10".
    static const std::vector<String>& mNeedLoadedScript();

    // Cleared while CompileProject runs, set after it; projectCompileFailed tells whether
    // the last boot text failed to compile (the hub opens "TestBgMap" only without it).
    static std::atomic<bool> projectCompiled;
    static std::atomic<bool> projectCompileFailed;

    // Destroys the previous component's object (DestoryDelay) and makes a new kept object
    // "ForTestScript" whose start rebuilds the pool.
    static void Init();
    // Rebuilds the pool under mGuard (script threads stopped first), then ClearLoadScript.
    static void ResetEnvs();
    // The number of pooled environments for this processor count (1, 2, p - 1).
    static int GetThreadCount();
    // The index of the last environment ResetEnvs builds for p processors (5, 6, p + 3).
    static int LastEnvIndex(int processors) noexcept;
    static void ClearLoadScript();
    // A new environment with the full registrations, appended to the pool in place of `old`.
    static Ref<VKS_Environment> NewEnv(const Ref<VKS_Environment>& old);
    static Ref<VKS_Environment> GetFreeEnv();
    static void ReleaseEnv(const Ref<VKS_Environment>& env);
    static void SubCountSpecial(const Ref<VKS_Environment>& env);
    static int GetCountSpecial();
    static bool AddLoadingScript(const String& name, const Ref<VKS_Environment>& env);
    static void AddLoadedScript(const String& name, const Ref<VKS_Environment>& env, bool toFree);
    static void Force();
    static bool IsReady();
    // The loaded class of that name (after asking the boot script to load it, waiting up to
    // 4.8 s) and, in `content`, a new context of the environment that holds it; null (and
    // `content` untouched) when there is none.
    static IVKS_Type* GetScriptType(const String& name, Ref<VKS_Content>& content);
    // Wakes every GetScriptType wait (a class was recorded, the book cleared, a stop).
    static void NotifyWaiters();

    // Message targets.
    void CompileScript(engine::AssetBundle* bundle);
    void RunCode(const String& text);
    void CompileProject(const String& text);
    // The static forms on environment 0 (the component's forward to these).
    static void RunCodeIn0(const String& text);
    static void CompileProjectIn0(const String& text);

    // Registers the full vocabulary into one environment (the pool does it for each).
    static void init(VKS_Environment& env);
    // Empties the pool and the books (tests; the process's end).
    static void Shutdown();

    void Start() override;
    void OnDestroy() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;

protected:
    engine::Routine MakeRoutine(const String& name) override;

private:
    static String GetLoadedScript(const String& name, bool bFirst);
    engine::Routine CsLoadState();
};

}  // namespace gs
