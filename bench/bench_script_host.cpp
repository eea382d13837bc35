// The script host: lending an environment, building one and a pool, and a frame of 10,000
// script behaviours with an empty "Update" (every frame, and with the default rate: never).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "core/ScriptLogger.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "script/IVKS_Type.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKS_Environment.h"
#include "script/VKType.h"

namespace {

using namespace gs;

// Times the script host from a single lent environment up to whole engine frames. Pool sets a
// pretended processor count and then rebuilds the environments, in that order, so that the rebuild
// sees the new count. The pool is static state shared by the benchmarks, so those that use it set
// it up themselves and shut it down at the end. The last two benchmarks run the same empty Update
// for 10,000 instances, first through the engine's Tick and then straight on the script class,
// which shows what the frame adds.
void Pool(int processors) {
    ForTestScript::Platform p;
    p.processorCount = [processors] { return processors; };
    ForTestScript::SetPlatform(p);
    ForTestScript::ResetEnvs();
}

void BM_GetFreeEnvReleaseEnv(benchmark::State& state) {
    Pool(1);
    for (int i = 0; i < 4; ++i) ForTestScript::SubCountSpecial(ForTestScript::envs()[0]);
    for (auto _ : state) {
        Ref<VKS_Environment> e = ForTestScript::GetFreeEnv();
        // Giving the environment back in the same pass leaves it free for the next one.
        ForTestScript::ReleaseEnv(e);
        benchmark::DoNotOptimize(e);
    }
    ForTestScript::Shutdown();
}
BENCHMARK(BM_GetFreeEnvReleaseEnv);

void BM_EnvironmentInit(benchmark::State& state) {
    // The host bindings are registered before the loop, so the passes time only the building and
    // filling of an environment.
    RegisterScriptHostBindings();
    for (auto _ : state) {
        Ref<VKS_Environment> env = MakeRef<VKS_Environment>(std::make_shared<ScriptLogger>());
        ForTestScript::init(*env);
        benchmark::DoNotOptimize(env);
    }
}
BENCHMARK(BM_EnvironmentInit)->Unit(benchmark::kMillisecond);

void BM_ResetEnvs8(benchmark::State& state) {
    // From the second pass on, the reset also meets the environments left by the pass before.
    for (auto _ : state) Pool(8);
    ForTestScript::Shutdown();
}
BENCHMARK(BM_ResetEnvs8)->Unit(benchmark::kMillisecond);

// A frame of 10,000 behaviours whose class has an empty Update; fps 120 (every frame) or -1.
void BM_BehaviourFrame(benchmark::State& state) {
    log::ScopedCapture quiet;
    namespace fs = std::filesystem;
    // The process id in the name keeps two benchmark processes running at once out of each other's
    // folders.
    fs::path root = fs::temp_directory_path() / ("gs_bench_host_" + std::to_string(::getpid()));
    for (const char* d : {"data", "res", "streaming", "scenes"}) fs::create_directories(root / d);
    engine::EngineConfig cfg;
    cfg.dataFolder = root / "data";
    cfg.resourcesFolder = root / "res";
    cfg.streamingAssetsFolder = root / "streaming";
    cfg.scenesFolder = root / "scenes";
    {
        // The engine lives in this inner block so that it is destroyed before remove_all deletes
        // the folders it was configured with.
        auto eng = std::make_unique<engine::Engine>(cfg);
        Pool(1);
        Ref<VKS_Environment> env = ForTestScript::envs()[0];
        VKS_Project project;
        project.Set(String("b.cs"),
                    env->ParserToken(String("class B { public DynScirptBehaviour dsb; public GameObject gameObject; "
                                            "public void Update(float dt) { } }")));
        env->Project_Compile(project, false);
        // The class must be compiled before it is published as "B", the name that the template's
        // component uses below.
        ForTestScript::AddLoadedScript(String("B"), env, false);
        Ref<engine::GameObject> tmpl = eng->CreateTemplate(String("B"));
        auto* d = tmpl->AddComponent<DynScirptBehaviour>();
        d->scriptFileName = String("B");
        // Set on the template before the copies are made. A tick advances 1/60 s, longer than the
        // 1/120 s between updates at rate 120, so an update is due on every frame.
        d->scriptUpdateFPS = static_cast<float>(state.range(0));
        for (int i = 0; i < 10000; ++i) engine::Instantiate(tmpl.Get(), engine::Vector3(0, 0, 0), engine::Quaternion::identity());
        // One frame runs untimed, which keeps first-frame work of the new objects out of the
        // measurement.
        eng->Tick(1.0 / 60);
        for (auto _ : state) eng->Tick(1.0 / 60);
        ForTestScript::Shutdown();
    }
    fs::remove_all(root);
}
BENCHMARK(BM_BehaviourFrame)->Arg(120)->Arg(-1)->Unit(benchmark::kMillisecond);

// The yardstick for the frame above: the same empty Update called straight on the class for
// 10,000 instances, each in a context of its own, with a fresh float cell per call; by name
// through MemberCall with a fresh list (0), or the method record found once (1).
void BM_DirectSTypeUpdate(benchmark::State& state) {
    log::ScopedCapture quiet;
    Pool(1);
    Ref<VKS_Environment> env = ForTestScript::envs()[0];
    VKS_Project project;
    project.Set(String("b.cs"), env->ParserToken(String("class B { public void Update(float dt) { } }")));
    env->Project_Compile(project, false);
    ForTestScript::AddLoadedScript(String("B"), env, false);
    struct One {
        Ref<VKS_Content> content;
        Value inst;
    };
    std::vector<One> all;
    IVKS_TypeFunction* fn = nullptr;
    for (int i = 0; i < 10000; ++i) {
        One o;
        // The call also fills o.content, the context in which this instance is created and later
        // called.
        IVKS_Type* t = ForTestScript::GetScriptType(String("B"), o.content);
        // Overwritten on each pass; the loops below use the last value for all instances, which
        // relies on every lookup of "B" giving the same class.
        fn = t->function();
        o.inst = fn->New(*o.content, nullptr)->value;
        all.push_back(std::move(o));
    }
    const VKS_Symbol update = VKS_Symbol::Intern(String("Update"));
    VKType* single = VKType::From(CoreTypes().Single);
    // An unchecked cast: it rests on B being a script class, whose function table is an SType.
    auto* cls = static_cast<SType*>(fn);
    // Points at the class's own record, so the class has to stay loaded and unchanged while the
    // loop uses it.
    const SType::Function* rec = cls->FindFunction(update);
    if (state.range(0) == 0) {
        for (auto _ : state) {
            for (One& o : all) {
                VKS_CellList cells{VKS_ContentValue::New(single, Value(1.0f / 60))};
                benchmark::DoNotOptimize(fn->MemberCall(*o.content, o.inst, update, &cells));
            }
        }
    } else {
        for (auto _ : state) {
            for (One& o : all) {
                VKS_CellRef cell = VKS_ContentValue::New(single, Value(1.0f / 60));
                // Passes the cell by address with a count of 1, so this branch builds no argument
                // list and does no lookup by name.
                benchmark::DoNotOptimize(cls->InvokeOwn(*o.content, *rec, false, o.inst.As<SInstance>(), update, &cell, 1));
            }
        }
    }
    // Drops the instances and contexts before the pool they came from is shut down.
    all.clear();
    ForTestScript::Shutdown();
}
BENCHMARK(BM_DirectSTypeUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
