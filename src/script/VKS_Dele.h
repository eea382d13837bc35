#pragma once
// Script-side values of a method reference (DeleFunction), a lambda (DeleLambda) and a host
// event member (DeleEvent). The delegate adapters (RegHelper_Dele.h) turn the first two into
// host delegates.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/reflect/Delegate.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"
#include "script/IVKS_Expression.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKS_Symbol.h"

namespace gs {

class SType;
class SInstance;
class VKS_Content;
class VKType;
class IVKS_Environment;

// A method of a script class named without being called.
class DeleFunction : public Object {
public:
    DeleFunction(Ref<SType> calltype, Ref<SInstance> callthis, VKS_Symbol function);
    ~DeleFunction() override;
    const HostType* GetType() const noexcept override;
    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

    // The host delegate made from this reference for `deletype` by `env`: with `dele`, stores
    // it (replacing an earlier one) and answers it; without, answers the stored one or null.
    // Kept in the instance's table, or the class's when no instance was current, and apart
    // per environment, so a delegate only ever runs script code in the environment that
    // made it.
    Value cacheFunction(const IVKS_Environment* env, const HostType* deletype, const Value& dele);

    Ref<SType> calltype;
    Ref<SInstance> callthis;   // null where no instance was current
    VKS_Symbol function;
};

// What a lambda needs of a parameter node. The variable-read node answers its name and no
// type; the declaration node (`T x`) its name and declared type. Any other node is no
// parameter.
class IVKS_LambdaParam {
public:
    virtual ~IVKS_LambdaParam() = default;
    virtual VKS_Symbol LambdaParamName() const = 0;
    virtual VKType* LambdaParamType() const = 0;   // null for a plain name
};

// A lambda value: parameters, body and a clone of the context it was made in.
class DeleLambda : public Object {
public:
    DeleLambda() = default;
    // "DeleLambda 参数不正确" when a parameter node is neither a plain name nor a declaration.
    DeleLambda(VKS_Content& content, const VKS_ExprList& param, VKS_ExprPtr func);
    ~DeleLambda() override;
    const HostType* GetType() const noexcept override;
    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

    // Parameter names each followed by "_", then the body's token and line range: a_b_12_30_4_6.
    String GetKey() const;

    std::vector<const HostType*> paramTypes;   // null entries for untyped parameters
    std::vector<VKS_Symbol> paramNames;
    Ref<VKS_Content> content;
    VKS_ExprPtr expr_func;
};

// A host event member as a script value: the owner and the event.
class DeleEvent : public Object {
public:
    DeleEvent(const Value& source, const EventInfo* event);
    ~DeleEvent() override;
    const HostType* GetType() const noexcept override;
    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

    Value source;   // null for a static event
    const EventInfo* _event;
};

}  // namespace gs
