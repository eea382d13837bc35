#include "script/VKS_Dele.h"

#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKType.h"

namespace gs {

DeleFunction::DeleFunction(Ref<SType> t, Ref<SInstance> i, VKS_Symbol f)
    : calltype(std::move(t)), callthis(std::move(i)), function(f) {}
DeleFunction::~DeleFunction() = default;
const HostType* DeleFunction::GetType() const noexcept { return EngineTypes().DeleFunction; }

void DeleFunction::Traverse(RefVisitor& visitor) const {
    if (calltype) visitor.Visit(static_cast<const Object*>(calltype.Get()));
    if (callthis) visitor.Visit(static_cast<const Object*>(callthis.Get()));
}

void DeleFunction::ClearRefs() {
    callthis = nullptr;
}

DeleLambda::~DeleLambda() = default;
const HostType* DeleLambda::GetType() const noexcept { return EngineTypes().DeleLambda; }

}  // namespace gs
