#pragma once
// IVKS_Type: what the engine asks of the script type of a value (conversion, arithmetic,
// comparison, literal nodes, member table); IVKS_TypeFunction: the member table;
// IVKS_Value: the literal nodes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"
#include "platform/reflect/Value.h"
#include "script/IVKS_Expression.h"
#include "script/VKS_Symbol.h"
#include "script/VKS_Value.h"

namespace gs {

class VKType;
class VKS_Content;
class IVKS_TypeFunction;
class IVKS_Value;

// Comparison codes; the numbers are fixed.
enum class logictoken : int32_t {
    less = 0,
    less_equal = 1,
    more = 2,
    more_equal = 3,
    equal = 4,
    not_equal = 5,
};
// "less", "less_equal", ...; the number for a value outside the six.
String LogicTokenName(logictoken code);

class IVKS_Type : public Object {
public:
    virtual String keyword() = 0;
    virtual String _namespace() = 0;
    virtual VKType* type() = 0;   // may be null (the null type)
    // First value of a script-class field of this type without initialiser; may be null.
    virtual Value DefValue() = 0;
    virtual std::shared_ptr<IVKS_Value> MakeValue(const Value& value) = 0;
    // src converted to the target; a null Value when it cannot be converted.
    virtual Value ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) = 0;
    // left `code` right, code one of + - * / %; sets returntype to the result's type.
    virtual Value Math2Value(VKS_Content& content, char16_t code, const Value& left,
                             const VKS_TypedValue& right, VKType*& returntype) = 0;
    virtual bool MathLogic(VKS_Content& content, logictoken code, const Value& left,
                           const VKS_TypedValue& right) = 0;
    virtual IVKS_TypeFunction* function() = 0;
};

class IVKS_Type_WithBase : public IVKS_Type {
public:
    virtual void SetBaseType(std::vector<Ref<IVKS_Type>> bases) = 0;
};

class IVKS_Environment;
class DeleFunction;
class DeleLambda;

// Implemented by the script types of host delegate types: makes host delegates of that type.
class IVKS_Type_Dele {
public:
    virtual ~IVKS_Type_Dele() = default;
    virtual Value CreateDelegate(IVKS_Environment& env, DeleFunction& delefunc) = 0;
    virtual Value CreateDelegate(IVKS_Environment& env, DeleLambda& lambda) = 0;
};

// Per-call-site record of a host method found by a member or static call.
class MethodCache {
public:
    const MethodInfo* info = nullptr;
    bool cachefail = false;
    bool slow = false;
    // The name the call site wrote; a host member table keeps it so that a cached call can
    // fall back to a full call (a receiver of another type, a search that failed).
    VKS_Symbol function;
};

// The member table of a script type. Argument lists may be null (a host call without
// arguments). Every result cell is a new cell.
class IVKS_TypeFunction {
public:
    virtual ~IVKS_TypeFunction() = default;
    virtual VKS_CellRef New(VKS_Content& content, const VKS_CellList* params) = 0;
    virtual VKS_CellRef StaticCall(VKS_Content& content, VKS_Symbol function, const VKS_CellList* params) = 0;
    virtual VKS_CellRef StaticCall(VKS_Content& content, VKS_Symbol function, const VKS_CellList* params,
                                   MethodCache* cache) = 0;
    virtual VKS_CellRef StaticCallCache(VKS_Content& content, const VKS_CellList* params, MethodCache* cache) = 0;
    virtual VKS_CellRef StaticValueGet(VKS_Content& content, VKS_Symbol valuename) = 0;
    virtual bool StaticValueSet(VKS_Content& content, VKS_Symbol valuename, const Value& value) = 0;
    virtual bool hasMemberCall(VKS_Symbol func) = 0;
    virtual VKS_CellRef MemberCall(VKS_Content& content, const Value& object_this, VKS_Symbol func,
                                   const VKS_CellList* params) = 0;
    virtual VKS_CellRef MemberCall(VKS_Content& content, const Value& object_this, VKS_Symbol func,
                                   const VKS_CellList* params, MethodCache* cache) = 0;
    // May answer null.
    virtual VKS_CellRef MemberValueGet(VKS_Content& content, const Value& object_this, VKS_Symbol valuename) = 0;
    virtual VKS_CellRef MemberCallCache(VKS_Content& content, const Value& object_this,
                                        const VKS_CellList* params, MethodCache* cache) = 0;
    virtual bool MemberValueSet(VKS_Content& content, const Value& object_this, VKS_Symbol valuename,
                                const Value& value) = 0;
    virtual VKS_CellRef IndexGet(VKS_Content& content, const Value& object_this, const Value& key) = 0;
    virtual void IndexSet(VKS_Content& content, const Value& object_this, const Value& key, const Value& value) = 0;
};

// A literal node: a node that answers a new cell with a fixed type and value.
class IVKS_Value : public VKS_ExpressionBase {
public:
    IVKS_Value() noexcept : VKS_ExpressionBase(0, 0, 0, 0) { answersFresh_ = true; }
    virtual VKType* type() const = 0;
    virtual const Value& value() const = 0;
    VKS_ExprList* listParam() override { return nullptr; }
    // InStack, a new cell with type and value, OutStack.
    VKS_CellRef ComputeValue(VKS_Content& content) override;
    bool EvalTemp(VKS_Content& content, VKS_TypedValue& out) override;
};

}  // namespace gs
