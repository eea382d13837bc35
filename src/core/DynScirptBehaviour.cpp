#include "core/DynScirptBehaviour.h"

#include <atomic>

#include "core/ScriptInstanceHelper.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Json.h"

namespace gs {

namespace {
std::atomic<DynScirptBehaviour*> g_processNetwork{nullptr};
}

DynScirptBehaviour::DynScirptBehaviour() = default;
DynScirptBehaviour::~DynScirptBehaviour() = default;

const HostType* DynScirptBehaviour::EvenType(Even) { return nullptr; }

DynScirptBehaviour* DynScirptBehaviour::GetPanel(const String&) { return nullptr; }
void DynScirptBehaviour::ShowPanel(const String&) {}
DynScirptBehaviour* DynScirptBehaviour::ShowPanel(const String& name, engine::Transform* parent) {
    return ShowPanel(name, parent, engine::Vector3(0, 0, -5));
}
DynScirptBehaviour* DynScirptBehaviour::ShowPanel(const String&, engine::Transform*, engine::Vector3) { return nullptr; }
void DynScirptBehaviour::ClosePanel(const String&, bool) {}
bool DynScirptBehaviour::IsShow(const String&) { return false; }
bool DynScirptBehaviour::isExist(const String&) { return false; }
bool DynScirptBehaviour::isNotExist(const String&) { return true; }
bool DynScirptBehaviour::IsPanelHidden(const String&) { return true; }
DynScirptBehaviour* DynScirptBehaviour::NewInstance(const String& name, engine::Transform* parent) {
    return NewInstance(name, parent, engine::Vector3(0, 0, -5), engine::Vector3(1, 1, 1));
}
DynScirptBehaviour* DynScirptBehaviour::NewInstance(const String& name, engine::Transform* parent, engine::Vector3 p) {
    return NewInstance(name, parent, p, engine::Vector3(1, 1, 1));
}
DynScirptBehaviour* DynScirptBehaviour::NewInstance(const String&, engine::Transform*, engine::Vector3, engine::Vector3) {
    return nullptr;
}
engine::GameObject* DynScirptBehaviour::LoadHotUpdatePrefab(const String&) { return nullptr; }

DynScirptBehaviour* DynScirptBehaviour::ProcessNetwork() {
    static auto* receiver = new DynScirptBehaviour();
    g_processNetwork.store(receiver);
    return receiver;
}

bool DynScirptBehaviour::HasProcessNetwork() { return g_processNetwork.load() != nullptr; }
void DynScirptBehaviour::ClearProcessNetwork() {}
void DynScirptBehaviour::Init() {}
void DynScirptBehaviour::Unregister(const String&, const DynScirptBehaviour*) {}

bool DynScirptBehaviour::ColliderEnabled() const { return false; }
void DynScirptBehaviour::set_ColliderEnabled(bool) {}
void DynScirptBehaviour::SetObject(const String&, const Value&) {}
void DynScirptBehaviour::SetInt(const String&, int32_t) {}
void DynScirptBehaviour::SetString(const String&, const String&) {}
void DynScirptBehaviour::SetFloat(const String&, float) {}
void DynScirptBehaviour::SetBool(const String&, bool) {}
Value DynScirptBehaviour::GetObject(const String&, const Value& def) const { return def; }
int32_t DynScirptBehaviour::GetInt(const String&, int32_t def) const { return def; }
String DynScirptBehaviour::GetString(const String&, const String& def) const { return def; }
float DynScirptBehaviour::GetFloat(const String&, float def) const { return def; }
bool DynScirptBehaviour::GetBool(const String&, bool def) const { return def; }

void DynScirptBehaviour::ReceiveNetData(const Value& table) {
    net::LogInfo(net::Text("ReceiveNetData:", Json::Serialize(table)));
}
void DynScirptBehaviour::Save() {}
void DynScirptBehaviour::CallFunction(const String&, std::span<const Value>) {}
void DynScirptBehaviour::CallWithList(const Value&) {}
void DynScirptBehaviour::MemberCallEx(const String&) {}
void DynScirptBehaviour::CallFunctionDelay(const String&, std::span<const Value>, float) {}
void DynScirptBehaviour::OnClickMessage(const String&) {}
void DynScirptBehaviour::OnClick() {}
void DynScirptBehaviour::OnPress(bool) {}
void DynScirptBehaviour::OnDrag(engine::Vector2) {}
void DynScirptBehaviour::Awake() {}
void DynScirptBehaviour::OnEnable() {}
void DynScirptBehaviour::Start() {}
void DynScirptBehaviour::Update() {}
void DynScirptBehaviour::OnDisable() {}
void DynScirptBehaviour::OnDestroy() {}
bool DynScirptBehaviour::ReceiveMessage(const String& name, const gs::Value* arg) {
    return Component::ReceiveMessage(name, arg);
}
void DynScirptBehaviour::Serialize(engine::FieldIO& io) { Component::Serialize(io); }
void DynScirptBehaviour::Traverse(RefVisitor& visitor) const { Component::Traverse(visitor); }
void DynScirptBehaviour::ClearRefs() { Component::ClearRefs(); }
engine::Routine DynScirptBehaviour::MakeRoutine(const String& name) { return Component::MakeRoutine(name); }
void DynScirptBehaviour::EnsureHelper() {}

void RegisterScriptHostBindings() {}

}  // namespace gs
