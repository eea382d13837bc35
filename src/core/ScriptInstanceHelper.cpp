#include "core/ScriptInstanceHelper.h"

#include "core/DynScirptBehaviour.h"
#include "platform/reflect/Collections.h"
#include "script/IVKS_Type.h"
#include "script/VKS_Content.h"

namespace gs {

ScriptInstanceHelper::ScriptInstanceHelper(const String&, DynScirptBehaviour*) {}
ScriptInstanceHelper::~ScriptInstanceHelper() = default;
void ScriptInstanceHelper::SetLockTimeout(std::chrono::milliseconds) {}
void ScriptInstanceHelper::OnScriptAwake() {}
void ScriptInstanceHelper::OnScriptStart() {}
void ScriptInstanceHelper::OnScriptEnable() {}
void ScriptInstanceHelper::OnScriptDisable() {}
void ScriptInstanceHelper::OnScriptDestroy() {}
void ScriptInstanceHelper::OnScriptClick() {}
void ScriptInstanceHelper::OnScriptPress(bool) {}
void ScriptInstanceHelper::OnScriptDrag(engine::Vector2) {}
void ScriptInstanceHelper::OnScriptClickMessage(const String&) {}
void ScriptInstanceHelper::Update(float) {}
void ScriptInstanceHelper::ReceiveNetData(const Value&) {}
void ScriptInstanceHelper::CallFunction(const String&, std::span<const Value>) {}
VKS_CellRef ScriptInstanceHelper::CallFunction(const String&, const VKS_CellList&) { return {}; }
bool ScriptInstanceHelper::HasFunction(const String&) const { return false; }
DynScirptBehaviour* ScriptInstanceHelper::dsb() const { return nullptr; }
void ScriptInstanceHelper::set_dsb(DynScirptBehaviour*) {}
engine::GameObject* ScriptInstanceHelper::gameObject() const { return nullptr; }
void ScriptInstanceHelper::set_gameObject(engine::GameObject*) {}
void ScriptInstanceHelper::Traverse(RefVisitor&) const {}
void ScriptInstanceHelper::ClearRefs() {}
VKS_CellRef ScriptInstanceHelper::Invoke(const String&, const VKS_CellList*, bool) { return {}; }
void ScriptInstanceHelper::EventCall(const char*, const Value*, const HostType*) {}

}  // namespace gs
