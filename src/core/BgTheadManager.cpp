#include "core/BgTheadManager.h"

#include "core/DynScirptBehaviour.h"
#include "core/ScriptInstanceHelper.h"
#include "platform/reflect/Collections.h"

namespace gs {

std::atomic<bool> BgTheadManager::running{true};

AsyncTheadOperation::AsyncTheadOperation() = default;
void AsyncTheadOperation::run() {}
void AsyncTheadOperation::Traverse(RefVisitor&) const {}
void AsyncTheadOperation::ClearRefs() {}

void BgTheadManager::AddOperation(DynScirptBehaviour*, const String&, std::span<const Value>) {}
void BgTheadManager::SetPassSleep(std::chrono::milliseconds) {}
bool BgTheadManager::Started() { return false; }
int BgTheadManager::Pending() { return 0; }
bool BgTheadManager::WaitIdle(std::chrono::milliseconds) { return true; }
void BgTheadManager::Stop() {}
void BgTheadManager::run() {}

}  // namespace gs
