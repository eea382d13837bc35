#include "core/DynScirptBehaviour.h"

#include <atomic>

#include "core/Main.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Json.h"

namespace gs {

namespace {
gs::Ref<DynScirptBehaviour> g_processNetwork;
}

std::map<String, gs::WeakRef<DynScirptBehaviour>>& DynScirptBehaviour::allHotUpdatePanels() {
    static auto* panels = new std::map<String, gs::WeakRef<DynScirptBehaviour>>();
    return *panels;
}

DynScirptBehaviour* DynScirptBehaviour::GetPanel(const String& name) {
    auto& panels = allHotUpdatePanels();
    auto it = panels.find(name);
    if (it == panels.end()) return nullptr;
    auto p = it->second.Lock();
    return engine::Alive(p.Get()) ? p.Get() : nullptr;
}

DynScirptBehaviour* DynScirptBehaviour::ShowPanel(const String& name, engine::Transform*) {
    net::LogInfo(net::Text("ShowPanel:", name));
    return GetPanel(name);
}

void DynScirptBehaviour::Init() {
    for (auto& [name, weak] : allHotUpdatePanels()) {
        auto p = weak.Lock();
        if (engine::Alive(p.Get()) && engine::Alive(p->gameObject())) Main::DestoryDelay(p->gameObject(), 0);
    }
    allHotUpdatePanels().clear();
}

DynScirptBehaviour* DynScirptBehaviour::ProcessNetwork() {
    if (!g_processNetwork) g_processNetwork = gs::Ref<DynScirptBehaviour>(new DynScirptBehaviour());
    return g_processNetwork.Get();
}

bool DynScirptBehaviour::HasProcessNetwork() { return static_cast<bool>(g_processNetwork); }

void DynScirptBehaviour::CallFunction(const String& funName, std::span<const Value> args) {
    String line = net::Text("CallFunction:", funName);
    for (const auto& a : args) line = line + String(",") + a.ToString();
    net::LogInfo(line);
}

void DynScirptBehaviour::CallWithList(ListObject* list) {
    if (!list || list->Count() == 0) return;
    std::vector<Value> args(list->Items().begin() + 1, list->Items().end());
    CallFunction(list->Items()[0].ToString(), args);
}

void DynScirptBehaviour::ReceiveNetData(const Value& table) {
    net::LogInfo(net::Text("ReceiveNetData:", Json::Serialize(table)));
}

}  // namespace gs
