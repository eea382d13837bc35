#pragma once
// The delegate adapters: the script type of one host delegate type. It turns method
// references and lambdas into host delegates of exactly that type, and gives + and - (and
// so += and -=) their meaning on host delegates and host events.
#include <optional>
#include <vector>

#include "script/RegHelper_Type.h"
#include "script/VKS_Dele.h"

namespace gs {

// One adapter per host delegate type, of the shape of its invoke signature (the eight
// shapes: no result or a result, 0 to 3 parameters). The shape is data here, not a C++
// template: the signature's host types are only known at run time.
class RegHelper_Dele : public RegHelper_Type, public IVKS_Type_Dele {
public:
    RegHelper_Dele(const HostType* type, const std::optional<String>& setkeyword, VKS_DeleShapeInfo shape);

    VKS_DeleShape Shape() const noexcept { return shape_.shape; }
    bool HasResult() const noexcept { return hasResult_; }
    const HostType* ReturnType() const noexcept { return returnType_; }
    const std::vector<const HostType*>& ParamTypes() const noexcept { return paramTypes_; }

    Value CreateDelegate(IVKS_Environment& env, DeleFunction& delefunc) override;
    Value CreateDelegate(IVKS_Environment& env, DeleLambda& lambda) override;
    // + and - (and so += and -=) on a host delegate, null or a host event member.
    Value Math2Value(VKS_Content& content, char16_t code, const Value& left, const VKS_TypedValue& right,
                     VKType*& returntype) override;

private:
    VKS_DeleShapeInfo shape_;
    bool hasResult_ = false;
    const HostType* returnType_ = nullptr;
    std::vector<const HostType*> paramTypes_;
};

// A call of a host delegate from script code with the call site's argument cells: as
// DynamicInvoke of their values, the result in a new cell of the result's own type. A lambda
// made by an adapter takes the cells without an argument array.
VKS_CellRef CallHostDelegate(Delegate& dele, const VKS_CellList& args);
// The int form of the script lambda a delegate value calls alone (see VKS_IntFunction), or null.
class VKS_IntFunction;
const VKS_IntFunction* IntFormOfDelegate(const Value& v);

}  // namespace gs
