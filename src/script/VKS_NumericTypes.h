#pragma once
// The eleven number types. Conversions, arithmetic and comparisons go through
// NumericTypeUtils; what it cannot do falls back to the host type adapter (text
// concatenation, enum conversion, value equality, the operator-not-supported error).
#include "script/NumericTypeUtils.h"
#include "script/RegHelper_Type.h"

namespace gs {

class VKS_Type_Numeric : public RegHelper_Type {
public:
    int rank() const noexcept { return rank_; }

    Value ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) override;
    Value Math2Value(VKS_Content& content, char16_t code, const Value& left, const VKS_TypedValue& right,
                     VKType*& returntype) override;
    bool MathLogic(VKS_Content& content, logictoken code, const Value& left, const VKS_TypedValue& right) override;
    // A new zero of the own host type (the character with code 0 for char).
    Value DefValue() override;

protected:
    VKS_Type_Numeric(int rank, const char* keyword);

private:
    const int rank_;
};

#define GS_VKS_NUMERIC_TYPE(Class, Rank, Keyword)                              \
    class Class final : public VKS_Type_Numeric {                              \
    public:                                                                    \
        Class() : VKS_Type_Numeric(NumericTypeUtils::Rank, Keyword) {}         \
    };
GS_VKS_NUMERIC_TYPE(VKS_Type_Double, T_Double, "double")
GS_VKS_NUMERIC_TYPE(VKS_Type_Float, T_Float, "float")
GS_VKS_NUMERIC_TYPE(VKS_Type_Long, T_Long, "long")
GS_VKS_NUMERIC_TYPE(VKS_Type_ULong, T_ULong, "ulong")
GS_VKS_NUMERIC_TYPE(VKS_Type_Int, T_Int, "int")
GS_VKS_NUMERIC_TYPE(VKS_Type_UInt, T_UInt, "uint")
GS_VKS_NUMERIC_TYPE(VKS_Type_Short, T_Short, "short")
GS_VKS_NUMERIC_TYPE(VKS_Type_UShort, T_UShort, "ushort")
GS_VKS_NUMERIC_TYPE(VKS_Type_Sbyte, T_SByte, "sbyte")
GS_VKS_NUMERIC_TYPE(VKS_Type_Byte, T_Byte, "byte")
GS_VKS_NUMERIC_TYPE(VKS_Type_Char, T_Char, "char")
#undef GS_VKS_NUMERIC_TYPE

}  // namespace gs
