/*
 * Evaluates literal nodes either into a new cell or straight into the caller's typed temporary,
 * and builds script instance literals.
 */
#include "script/VKS_Literals.h"

#include "script/SType.h"
#include "script/VKS_Content.h"

namespace gs {

VKS_CellRef IVKS_Value::ComputeValue(VKS_Content& content) {
    content.InStack(this);
    VKS_CellRef c = VKS_ContentValue::New(type(), value());
    content.OutStack(this);
    return c;
}

bool IVKS_Value::EvalTemp(VKS_Content& content, VKS_TypedValue& out) {
    VKS_NodeFrame frame(content, this);
    out.type = type();
    out.value = value();
    frame.Done();
    return true;
}

// The initialisers read the members, since the parameters are already moved from; value_type and
// value_value must stay declared before type_ and value_.
VKS_Value_ScriptValue::VKS_Value_ScriptValue(Ref<SType> t, Ref<SInstance> i)
    : value_type(std::move(t)), value_value(std::move(i)), type_(VKType::From(value_type.Get())),
      value_(Value(value_value)) {}

VKS_Value_ScriptValue::~VKS_Value_ScriptValue() = default;

String VKS_Value_ScriptValue::ToString() const {
    return type_->Name() + String("|") + (value_value ? value_value->ToString() : String());
}

}  // namespace gs
