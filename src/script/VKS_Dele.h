#pragma once
// Script-side values of a method reference and of a lambda.
#include <vector>

#include "platform/reflect/Object.h"
#include "script/IVKS_Expression.h"
#include "script/VKS_Symbol.h"

namespace gs {

class SType;
class SInstance;
class VKS_Content;

// A method of a script class named without being called.
class DeleFunction : public Object {
public:
    DeleFunction(Ref<SType> calltype, Ref<SInstance> callthis, VKS_Symbol function);
    ~DeleFunction() override;
    const HostType* GetType() const noexcept override;
    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

    Ref<SType> calltype;
    Ref<SInstance> callthis;   // null where no instance was current
    VKS_Symbol function;
};

// A lambda value: parameters, body and a clone of the context it was made in.
class DeleLambda : public Object {
public:
    DeleLambda() = default;
    ~DeleLambda() override;
    const HostType* GetType() const noexcept override;

    std::vector<const HostType*> paramTypes;   // null entries for untyped parameters
    std::vector<VKS_Symbol> paramNames;
    Ref<VKS_Content> content;
    VKS_ExprPtr expr_func;
};

}  // namespace gs
