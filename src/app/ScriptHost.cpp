/*
 * Prepares the script host in two parts: it registers the binding groups once per process, and it
 * gives the script runner a factory for its environment. The factory goes through the game's own
 * environment pool: it installs a temporary platform whose makeEnvironment yields environment 0,
 * rebuilds the pool and returns that entry. After a run the script threads are stopped before the
 * pool is shut down.
 */
#include "app/ScriptHost.h"

#include <chrono>
#include <mutex>

#include "core/CoreDataBindings.h"
#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "core/ScriptThread.h"
#include "platform/engine/Bindings.h"
#include "platform/skeleton/Bindings.h"
#include "platform/widgets/Bindings.h"
#include "login/LoginBindings.h"
#include "ui/UiBindings.h"
#include "platform/reflect/HostType.h"
#include "script/RegHelper_Type.h"
#include "script/ScriptRunner.h"
#include "net/NetBindings.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Expression_Compiler.h"

namespace gs {
void RegisterHubTypes();
}

namespace gs::app {

namespace {

// The engine's classes under their short names ("Vector3", "GameObject" ...) and statics,
// the runner's own vocabulary on top of the game's.
void registerEngineTypes(VKS_Environment& env) {
    engine::RegisterEngineBindings();
    for (const HostType* t : HostType::Registered(String("UnityEngine."))) {
        const String& keyword = t->Name();
        // A keyword that already has a type keeps it; the engine class of that name is skipped.
        if (env.GetTypeByKeywordQuiet(keyword)) continue;
        if (auto made = RegHelper_Type::MakeType(t, keyword)) env.RegType(made);
    }
}

// Threads still running could use the environments, so they are stopped first.
void finishRun() {
    StopScriptThreads(std::chrono::seconds(5), std::chrono::milliseconds(1000));
    ForTestScript::Shutdown();
}

}  // namespace

void RegisterAllBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterEngineBindings();
        widgets::RegisterWidgetBindings();
        skeleton::RegisterSkeletonBindings();
        RegisterNetBindings();
        RegisterCoreDataBindings();
        RegisterScriptHostBindings();
        RegisterHubTypes();
        RegisterUiBindings();
        RegisterLoginBindings();
    });
}

void InstallRunnerPool() {
    ScriptRunner::AddHostRegistration(registerEngineTypes);
    ScriptRunner::SetEnvironmentFactory(
        [](std::shared_ptr<IVKS_Logger> logger, std::unique_ptr<IVKS_Expression_Compiler> compiler) {
            RegisterAllBindings();
            // std::function needs a copyable callable and a unique_ptr cannot be copied, so the
            // compiler sits behind a shared_ptr. *owned turns empty once the compiler has been
            // moved out.
            auto owned = std::make_shared<std::unique_ptr<IVKS_Expression_Compiler>>(std::move(compiler));
            ForTestScript::Platform p;
            p.makeEnvironment = [logger, owned](int index) -> Ref<VKS_Environment> {
                // The compiler can be given away once, so index 0 gets it; other indexes and a
                // second request get an empty reference.
                if (index != 0 || !*owned) return {};
                // The runner's logger and compiler, and its keywords before the table's.
                auto env = MakeRef<VKS_Environment>(logger, std::move(*owned));
                ScriptRunner::RegisterHostTypes(*env);
                return env;
            };
            ForTestScript::SetPlatform(p);
            ForTestScript::ResetEnvs();
            // The platform serves this one rebuild; leaving it set would keep the logger and the
            // emptied holder alive.
            ForTestScript::SetPlatform({});
            auto all = ForTestScript::envs();
            return all.empty() ? Ref<VKS_Environment>() : all[0];
        });
    ScriptRunner::SetAfterRun(finishRun);
}

}  // namespace gs::app
