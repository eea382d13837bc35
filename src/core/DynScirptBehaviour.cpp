#include "core/DynScirptBehaviour.h"

#include <atomic>

#include "net/NetLog.h"
#include "net/NetText.h"
#include "platform/reflect/Json.h"

namespace gs {

namespace {
std::atomic<DynScirptBehaviour*> g_processNetwork{nullptr};
}

DynScirptBehaviour* DynScirptBehaviour::ProcessNetwork() {
    static auto* receiver = new DynScirptBehaviour();
    g_processNetwork.store(receiver);
    return receiver;
}

bool DynScirptBehaviour::HasProcessNetwork() { return g_processNetwork.load() != nullptr; }

void DynScirptBehaviour::ReceiveNetData(const Value& table) {
    net::LogInfo(net::Text("ReceiveNetData:", Json::Serialize(table)));
}

}  // namespace gs
