#include "core/ForTestScript.h"

#include "core/Main.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "platform/engine/Engine.h"

namespace gs {

gs::WeakRef<engine::GameObject> ForTestScript::gGo;
std::atomic<bool> ForTestScript::projectCompiled{false};

namespace {
gs::WeakRef<engine::GameObject> g_poolObject;
}

void ForTestScript::Init() {
    if (auto old = g_poolObject.Lock(); engine::Alive(old.Get())) Main::DestoryDelay(old.Get(), 0);
    auto go = engine::GameObject::Create(String("ForTestScript"));
    go->AddComponent<ForTestScript>();
    engine::DontDestroyOnLoad(go.Get());
    g_poolObject = go;
}

void ForTestScript::Start() { gGo = gameObject(); }

bool ForTestScript::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name != String("CompileProject")) return Component::ReceiveMessage(name, arg);
    net::LogInfo(net::Text("CompileProject:", arg ? static_cast<int64_t>(arg->ToString().Length()) : 0));
    projectCompiled.store(true);
    return true;
}

}  // namespace gs
