#include "core/ForTestScript.h"

#include <cstdio>

#include "script/VKS_Content.h"
#include "script/VKS_Environment.h"

namespace gs {

ForTestScript* ForTestScript::mInstance = nullptr;
engine::GameObject* ForTestScript::gGo = nullptr;
std::recursive_mutex ForTestScript::mGuard;
std::atomic<bool> ForTestScript::projectCompiled{false};
std::atomic<bool> ForTestScript::projectCompileFailed{false};

namespace {
ForTestScript::Platform g_platform;
}

void ForTestScript::SetPlatform(Platform p) { g_platform = std::move(p); }
const ForTestScript::Platform& ForTestScript::platform() { return g_platform; }
std::vector<Ref<VKS_Environment>> ForTestScript::envs() { return {}; }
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
void ForTestScript::Init() {}
void ForTestScript::ResetEnvs() {}
int ForTestScript::GetThreadCount() { return 1; }
int ForTestScript::LastEnvIndex(int processors) noexcept {
    return processors <= 1 ? 5 : processors == 2 ? 6 : processors + 3;
}
void ForTestScript::ClearLoadScript() {}
Ref<VKS_Environment> ForTestScript::NewEnv(const Ref<VKS_Environment>&) { return {}; }
Ref<VKS_Environment> ForTestScript::GetFreeEnv() { return {}; }
void ForTestScript::ReleaseEnv(const Ref<VKS_Environment>&) {}
void ForTestScript::SubCountSpecial(const Ref<VKS_Environment>&) {}
int ForTestScript::GetCountSpecial() { return 4; }
bool ForTestScript::AddLoadingScript(const String&, const Ref<VKS_Environment>&) { return false; }
void ForTestScript::AddLoadedScript(const String&, const Ref<VKS_Environment>&, bool) {}
void ForTestScript::Force() {}
bool ForTestScript::IsReady() { return false; }
IVKS_Type* ForTestScript::GetScriptType(const String&, Ref<VKS_Content>&) { return nullptr; }
void ForTestScript::NotifyWaiters() {}
void ForTestScript::CompileScript(engine::AssetBundle*) {}
void ForTestScript::RunCode(const String& text) { RunCodeIn0(text); }
void ForTestScript::CompileProject(const String& text) { CompileProjectIn0(text); }
void ForTestScript::RunCodeIn0(const String&) {}
void ForTestScript::CompileProjectIn0(const String&) {}
void ForTestScript::init(VKS_Environment&) {}
void ForTestScript::Shutdown() {}
void ForTestScript::Start() {}
bool ForTestScript::ReceiveMessage(const String& name, const gs::Value* arg) { return Component::ReceiveMessage(name, arg); }
engine::Routine ForTestScript::MakeRoutine(const String& name) { return Component::MakeRoutine(name); }
String ForTestScript::GetLoadedScript(const String&, bool) { return String(); }

}  // namespace gs
