#pragma once
// VKS_Type_Class: the script type of a class declared in script. Its member table is the
// class's SType; its base list serves conversions only (an instance converts to its own
// class, `object` and the classes and interfaces listed after ":").
#include <memory>
#include <optional>
#include <vector>

#include "script/IVKS_Type.h"
#include "script/SType.h"
#include "script/Token.h"

namespace gs {

class VKS_Type_Class : public IVKS_Type_WithBase {
public:
    VKS_Type_Class(String keyword, bool isInterface, String filename);
    ~VKS_Type_Class() override;

    // Replaces the base list.
    void SetBaseType(std::vector<Ref<IVKS_Type>> bases) override;
    void EmbDebugToken(std::shared_ptr<const std::vector<Token>> tokens);

    String keyword() override { return keyword_; }
    String _namespace() override { return String(); }
    VKType* type() override { return type_; }
    Value DefValue() override { return Value(); }
    std::shared_ptr<IVKS_Value> MakeValue(const Value& value) override;
    // The value unchanged for this class, `object` or a listed base; else not implemented.
    Value ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) override;
    Value Math2Value(VKS_Content& content, char16_t code, const Value& left, const VKS_TypedValue& right,
                     VKType*& returntype) override;
    // == and != by identity; the order comparisons are not implemented.
    bool MathLogic(VKS_Content& content, logictoken code, const Value& left, const VKS_TypedValue& right) override;
    IVKS_TypeFunction* function() override { return stype_.Get(); }

    SType* stype() const noexcept { return stype_.Get(); }
    bool compiled = false;
    // The base list, one entry per name after ":"; absent for a class declared without one.
    std::optional<std::vector<Ref<IVKS_Type>>> types;

    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

private:
    String keyword_;
    Ref<SType> stype_;
    VKType* type_;
};

}  // namespace gs
