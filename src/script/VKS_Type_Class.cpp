#include "script/VKS_Type_Class.h"

#include "platform/clr/Exceptions.h"
#include "script/IVKS_Environment.h"
#include "script/VKS_Content.h"
#include "script/VKS_Literals.h"
#include "script/VKType.h"

namespace gs {

VKS_Type_Class::VKS_Type_Class(String keyword, bool isInterface, String filename)
    : keyword_(keyword), stype_(MakeRef<SType>(keyword, String(), std::move(filename), isInterface)),
      type_(VKType::From(stype_.Get())) {}

VKS_Type_Class::~VKS_Type_Class() = default;

void VKS_Type_Class::SetBaseType(std::vector<Ref<IVKS_Type>> bases) { types = std::move(bases); }

void VKS_Type_Class::EmbDebugToken(std::shared_ptr<const std::vector<Token>> tokens) {
    stype_->EmbDebugToken(std::move(tokens));
}

std::shared_ptr<IVKS_Value> VKS_Type_Class::MakeValue(const Value& value) {
    return std::make_shared<VKS_Value_ScriptValue>(stype_, Ref<SInstance>(value.As<SInstance>()));
}

Value VKS_Type_Class::ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) {
    if (targetType == type_) return src;
    IVKS_Type* target = content.environment->GetType(targetType);
    if (target == this) return src;
    if (VKType::ToHostType(targetType) == CoreTypes().Object) return src;
    if (types)
        for (const Ref<IVKS_Type>& b : *types)
            if (b.Get() == target) return src;
    throw NotImplementedException();
}

Value VKS_Type_Class::Math2Value(VKS_Content&, char16_t, const Value&, const VKS_TypedValue&, VKType*&) {
    throw NotImplementedException();
}

bool VKS_Type_Class::MathLogic(VKS_Content&, logictoken code, const Value& left, const VKS_TypedValue& right) {
    if (code == logictoken::equal) return left.ReferenceEquals(right.value);
    if (code == logictoken::not_equal) return !left.ReferenceEquals(right.value);
    throw NotImplementedException();
}

void VKS_Type_Class::Traverse(RefVisitor& visitor) const {
    if (types)
        for (const Ref<IVKS_Type>& b : *types) visitor.Visit(static_cast<const Object*>(b.Get()));
}

void VKS_Type_Class::ClearRefs() { types.reset(); }

}  // namespace gs
