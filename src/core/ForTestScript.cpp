#include "core/ForTestScript.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <thread>

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/ScriptLogger.h"
#include "core/ScriptThread.h"
#include "core/ScriptTypeTable.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/Collections.h"
#include "script/IVKS_Type.h"
#include "script/VKS_Content.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Expression_Compiler.h"
#include "script/VKS_Stop.h"
#include "script/VKS_TokenParser.h"

namespace gs {

ForTestScript* ForTestScript::mInstance = nullptr;
engine::GameObject* ForTestScript::gGo = nullptr;
std::recursive_mutex ForTestScript::mGuard;
std::atomic<bool> ForTestScript::projectCompiled{false};
std::atomic<bool> ForTestScript::projectCompileFailed{false};

namespace {

// Guarded by mGuard.
std::vector<Ref<VKS_Environment>> gEnvs;
std::deque<VKS_Environment*> gFree;
std::map<String, int> gLoaded;
std::vector<String> gLoading;
int gCountSpecial = 4;

// GetScriptType's waits: a generation bumped by every change that may end one.
std::mutex gWaitMu;
std::condition_variable gWaitCv;
uint64_t gWaitGen = 0;

ForTestScript::Platform gPlatform;
std::mutex gPlatformMu;

ForTestScript::Platform CurrentPlatform() {
    std::lock_guard<std::mutex> g(gPlatformMu);
    return gPlatform;
}

int Processors() {
    auto p = CurrentPlatform();
    if (p.processorCount) return p.processorCount();
    return static_cast<int>(std::thread::hardware_concurrency());
}

std::chrono::steady_clock::time_point Now() {
    auto p = CurrentPlatform();
    return p.now ? p.now() : std::chrono::steady_clock::now();
}

bool Holds(VKS_Environment* env) {
    if (!env) return false;
    for (const auto& e : gEnvs)
        if (e.Get() == env) return true;
    return false;
}

bool Queued(VKS_Environment* env) {
    for (VKS_Environment* e : gFree)
        if (e == env) return true;
    return false;
}

void EnsureBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterEngineBindings();
        RegisterScriptHostBindings();
    });
}

Ref<VKS_Environment> MakeEnvironment(int index) {
    auto p = CurrentPlatform();
    Ref<VKS_Environment> env;
    if (p.makeEnvironment) env = p.makeEnvironment(index);
    if (!env) env = MakeRef<VKS_Environment>(std::make_shared<ScriptLogger>());
    ForTestScript::init(*env);
    return env;
}

}  // namespace

void ForTestScript::SetPlatform(Platform p) {
    std::lock_guard<std::mutex> g(gPlatformMu);
    gPlatform = std::move(p);
}

const ForTestScript::Platform& ForTestScript::platform() { return gPlatform; }

std::vector<Ref<VKS_Environment>> ForTestScript::envs() {
    std::lock_guard<std::recursive_mutex> g(mGuard);
    return gEnvs;
}

const std::vector<String>& ForTestScript::mNeedLoadedScript() {
    static const std::vector<String> names = [] {
        std::vector<String> v;
        for (int i = 1; i <= kPreloadCount; ++i) {
            char buf[24];
            std::snprintf(buf, sizeof buf, "PreloadScript%02d", i);
            v.push_back(String(buf));
        }
        return v;
    }();
    return names;
}

void ForTestScript::Init() {
    if (mInstance) {
        if (engine::GameObject* old = mInstance->gameObject()) Main::DestoryDelay(old, 0);
        mInstance = nullptr;
    }
    if (!engine::Engine::Current()) return;
    auto go = engine::GameObject::Create(String("ForTestScript"));
    mInstance = go->AddComponent<ForTestScript>();
    engine::DontDestroyOnLoad(go.Get());
}

void ForTestScript::Start() {
    mInstance = this;
    gGo = gameObject();
    ResetEnvs();
}

void ForTestScript::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
    if (gGo == gameObject()) gGo = nullptr;
}

int ForTestScript::LastEnvIndex(int processors) noexcept {
    if (processors <= 1) return 5;
    if (processors == 2) return 6;
    return processors > 4096 ? 4099 : processors + 3;
}

int ForTestScript::GetThreadCount() { return LastEnvIndex(Processors()) - 4; }

void ForTestScript::ResetEnvs() {
    EnsureBindings();
    {
        std::lock_guard<std::recursive_mutex> g(mGuard);
        ScriptThread::Clear();
        gFree.clear();
        gEnvs.clear();
        const int last = LastEnvIndex(Processors());
        for (int i = 0; i <= last; ++i) {
            Ref<VKS_Environment> env = MakeEnvironment(i);
            gEnvs.push_back(env);
            if (i >= 4 && i != last) gFree.push_back(env.Get());
        }
    }
    ClearLoadScript();
}

void ForTestScript::ClearLoadScript() {
    {
        std::lock_guard<std::recursive_mutex> g(mGuard);
        gLoaded.clear();
        gLoading.clear();
        gCountSpecial = 4;
        gLoaded[String("TestBgMap")] = 0;
    }
    NotifyWaiters();
}

Ref<VKS_Environment> ForTestScript::NewEnv(const Ref<VKS_Environment>& old) {
    EnsureBindings();
    std::lock_guard<std::recursive_mutex> g(mGuard);
    for (auto it = gEnvs.begin(); it != gEnvs.end(); ++it)
        if (it->Get() == old.Get()) {
            gEnvs.erase(it);
            break;
        }
    Ref<VKS_Environment> env = MakeEnvironment(static_cast<int>(gEnvs.size()));
    gEnvs.push_back(env);
    return env;
}

Ref<VKS_Environment> ForTestScript::GetFreeEnv() {
    std::lock_guard<std::recursive_mutex> g(mGuard);
    const int T = static_cast<int>(gEnvs.size()) - 5;
    const int F = static_cast<int>(gFree.size());
    const int U = T - F;
    if (F > 0 && U + gCountSpecial < T) {
        VKS_Environment* env = gFree.front();
        gFree.pop_front();
        return Ref<VKS_Environment>(env);
    }
    return {};
}

void ForTestScript::ReleaseEnv(const Ref<VKS_Environment>& env) {
    std::lock_guard<std::recursive_mutex> g(mGuard);
    // Never queued twice: a second release would hand one environment to two threads.
    if (Holds(env.Get()) && !Queued(env.Get())) gFree.push_back(env.Get());
}

void ForTestScript::SubCountSpecial(const Ref<VKS_Environment>& env) {
    std::lock_guard<std::recursive_mutex> g(mGuard);
    if (Holds(env.Get())) --gCountSpecial;
}

int ForTestScript::GetCountSpecial() {
    std::lock_guard<std::recursive_mutex> g(mGuard);
    return gCountSpecial;
}

bool ForTestScript::AddLoadingScript(const String& name, const Ref<VKS_Environment>& env) {
    std::lock_guard<std::recursive_mutex> g(mGuard);
    if (!Holds(env.Get())) return false;
    for (const String& n : gLoading)
        if (n == name) return false;
    gLoading.push_back(name);
    return true;
}

void ForTestScript::AddLoadedScript(const String& name, const Ref<VKS_Environment>& env, bool toFree) {
    {
        std::lock_guard<std::recursive_mutex> g(mGuard);
        if (!Holds(env.Get())) return;
        gLoaded.emplace(name, 1);
        for (auto it = gLoading.begin(); it != gLoading.end(); ++it)
            if (*it == name) {
                gLoading.erase(it);
                break;
            }
        if (toFree && !Queued(env.Get())) gFree.push_back(env.Get());
    }
    NotifyWaiters();
}

String ForTestScript::GetLoadedScript(const String& name, bool bFirst) {
    std::lock_guard<std::recursive_mutex> g(mGuard);
    if (gLoaded.count(name)) return name;
    String dst = Main::gData().GetCsvString(String("ST_SpecialPrefabAndCS"), name, String("dst"));
    String want = name;
    if (!dst.IsEmpty()) {
        if (gLoaded.count(dst)) return dst;
        want = dst;
    }
    if (bFirst) {
        DynScirptBehaviour* boot = DynScirptBehaviour::GetPanel(String("TestBgMap"));
        if (!boot) {
            Logger::LogWarning(String("GetLoadedScript: no TestBgMap panel to load ") + want);
            return String();
        }
        boot->CallFunction(String("LoadScript"), {Value(want)});
        // The loader may have compiled it at once.
        if (gLoaded.count(want)) return want;
    }
    return String();
}

void ForTestScript::Force() {
    const auto& names = mNeedLoadedScript();
    for (std::size_t i = 4; i < names.size(); ++i) GetLoadedScript(names[i], true);
}

bool ForTestScript::IsReady() {
    std::lock_guard<std::recursive_mutex> g(mGuard);
    for (const String& n : mNeedLoadedScript()) {
        if (!gLoaded.count(n)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d", static_cast<int>(gLoaded.size()));
            Logger::LogInfo(n + String("not loaded yet.now loaded count=") + String(buf));
            return false;
        }
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(gLoaded.size()));
    Logger::LogInfo(String("Loaded count=") + String(buf));
    return true;
}

void ForTestScript::NotifyWaiters() {
    {
        std::lock_guard<std::mutex> g(gWaitMu);
        ++gWaitGen;
    }
    gWaitCv.notify_all();
}

IVKS_Type* ForTestScript::GetScriptType(const String& name, Ref<VKS_Content>& content) {
    if (name.IsEmpty()) return nullptr;
    uint64_t gen;
    {
        std::lock_guard<std::mutex> g(gWaitMu);
        gen = gWaitGen;
    }
    String keyword = GetLoadedScript(name, true);
    if (keyword.IsEmpty()) {
        const auto deadline = Now() + std::chrono::milliseconds(4800);
        for (;;) {
            keyword = GetLoadedScript(name, false);
            if (!keyword.IsEmpty()) break;
            VKS_CheckStop();
            auto now = Now();
            if (now >= deadline) break;
            auto step = std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(200));
            auto p = CurrentPlatform();
            if (p.sleep) {
                p.sleep(std::chrono::duration_cast<std::chrono::milliseconds>(step));
            } else {
                // Woken by a recorded class, a cleared book or a stop; never under mGuard.
                std::unique_lock<std::mutex> lock(gWaitMu);
                gWaitCv.wait_for(lock, step, [&] {
                    VKS_StopFlag* f = VKS_CurrentStop();
                    return gWaitGen != gen || (f && f->Requested());
                });
                gen = gWaitGen;
            }
        }
        if (keyword.IsEmpty()) return nullptr;
    }
    std::lock_guard<std::recursive_mutex> g(mGuard);
    for (const auto& env : gEnvs) {
        if (IVKS_Type* t = env->GetTypeByKeywordQuiet(keyword)) {
            content = env->CreateContent();
            return t;
        }
    }
    return nullptr;
}

void ForTestScript::CompileScript(engine::AssetBundle*) { StartRoutine(String("CsLoadState")); }

engine::Routine ForTestScript::MakeRoutine(const String& name) {
    if (name == String("CsLoadState")) return CsLoadState();
    return Component::MakeRoutine(name);
}

engine::Routine ForTestScript::CsLoadState() { co_await engine::WaitForSeconds(1); }

void ForTestScript::RunCode(const String& text) { RunCodeIn0(text); }
void ForTestScript::CompileProject(const String& text) { CompileProjectIn0(text); }

void ForTestScript::RunCodeIn0(const String& text) {
    Ref<VKS_Environment> env;
    {
        std::lock_guard<std::recursive_mutex> g(mGuard);
        if (!gEnvs.empty()) env = gEnvs[0];
    }
    if (!env) {
        log::Error(String("RunCode: no script environment"));
        return;
    }
    Ref<VKS_Content> ctx = env->CreateContent();
    // The nodes and tokens outlive the dump: the context's stack points into them.
    VKS_TokenList tokens;
    VKS_ExprPtr expr;
    try {
        tokens = env->ParserToken(text);
        expr = env->Expr_CompilerToken(tokens);
        if (expr) expr->ComputeValue(*ctx);
    } catch (...) {
        String what = CaptureCurrentException()->ToString();
        log::Error(ctx->DumpValue() + ctx->DumpStack(nullptr) + what);
    }
}

void ForTestScript::CompileProjectIn0(const String& text) {
    projectCompiled.store(false);
    Ref<VKS_Environment> env;
    {
        std::lock_guard<std::recursive_mutex> g(mGuard);
        if (!gEnvs.empty()) env = gEnvs[0];
    }
    bool failed = true;
    if (env) {
        auto* compiler = dynamic_cast<VKS_Expression_Compiler*>(env->compiler());
        const int32_t before = compiler ? compiler->FailureCount() : 0;
        // Each failure with its position; the observer already there (the runner's) hears it too.
        VKS_Expression_Compiler::ErrorObserver previous;
        auto placed = std::make_shared<int>(0);
        if (compiler) {
            previous = compiler->errorObserver();
            compiler->SetErrorObserver([previous, placed](const VKS_TokenList& tlist, int32_t pos, int32_t posend) {
                if (previous) previous(tlist, pos, posend);
                ++*placed;
                const int32_t n = static_cast<int32_t>(tlist.size());
                if (pos >= 0 && pos < n)
                    Logger::LogError(String("CompileProject:") + tlist[static_cast<std::size_t>(pos)].SourcePos());
                else
                    Logger::LogError("CompileProject: at the end of the text");
            });
        }
        try {
            VKS_Project project;
            project.Set(String("CompileProject"), env->tokenParser()->Parse(text));
            env->Project_Compile(project, false);
            failed = compiler && compiler->FailureCount() != before;
            if (failed && *placed == 0) {
                char buf[48];
                std::snprintf(buf, sizeof buf, "CompileProject: %d error(s)", static_cast<int>(compiler->FailureCount() - before));
                Logger::LogError(buf);
            }
        } catch (...) {
            Logger::LogError(String("CompileProject:") + CaptureCurrentException()->ToString());
        }
        if (compiler) compiler->SetErrorObserver(previous);
    } else {
        Logger::LogError("CompileProject: no script environment");
    }
    projectCompileFailed.store(failed);
    projectCompiled.store(true);
}

void ForTestScript::init(VKS_Environment& env) { RegisterScriptTypeTable(env); }

void ForTestScript::Shutdown() {
    {
        std::lock_guard<std::recursive_mutex> g(mGuard);
        ScriptThread::Clear();
        gFree.clear();
        gEnvs.clear();
        gLoaded.clear();
        gLoading.clear();
        gCountSpecial = 4;
    }
    NotifyWaiters();
}

bool ForTestScript::ReceiveMessage(const String& name, const gs::Value* arg) {
    const String text = arg && arg->IsString() ? arg->AsString() : String();
    if (name == String("CompileProject")) {
        CompileProject(text);
        return true;
    }
    if (name == String("RunCode")) {
        RunCode(text);
        return true;
    }
    return Component::ReceiveMessage(name, arg);
}

}  // namespace gs
