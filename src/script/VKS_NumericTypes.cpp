/*
 * Runs conversion, arithmetic and comparison in two stages: the shared numeric routines try first
 * with this type's rank, and their `ok` decides whether that answer stands or the base class gets
 * the same arguments. The rank, fixed at construction, is the only state added here, and it also
 * picks the zero that DefValue returns.
 */
#include "script/VKS_NumericTypes.h"

namespace gs {

// `rank` indexes the host type list, so it must be a valid position there. The base is built
// before `rank_`, hence the parameter is used.
VKS_Type_Numeric::VKS_Type_Numeric(int rank, const char* keyword)
    : RegHelper_Type(NumericTypeUtils::_TypeList()[static_cast<std::size_t>(rank)], String(keyword), DeleTag{}),
      rank_(rank) {}

Value VKS_Type_Numeric::ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) {
    bool ok;
    Value v = NumericTypeUtils::TryConvertTo(rank_, src, targetType, ok);
    if (ok) return v;
    return RegHelper_Type::ConvertTo(content, src, targetType);
}

Value VKS_Type_Numeric::Math2Value(VKS_Content& content, char16_t code, const Value& left,
                                   const VKS_TypedValue& right, VKType*& returntype) {
    bool ok;
    // `returntype` goes by reference to both stages, so the caller reads it only after the return.
    Value v = NumericTypeUtils::Math2Value(rank_, code, left, right, returntype, ok);
    if (ok) return v;
    return RegHelper_Type::Math2Value(content, code, left, right, returntype);
}

bool VKS_Type_Numeric::MathLogic(VKS_Content& content, logictoken code, const Value& left,
                                 const VKS_TypedValue& right) {
    bool ok;
    bool r = NumericTypeUtils::MathLogic(rank_, code, left, right, ok);
    if (ok) return r;
    return RegHelper_Type::MathLogic(content, code, left, right);
}

// The casts choose the payload type: a short's zero is an int16_t, not a plain int. Ten ranks are
// listed, so the default serves the eleventh, char.
Value VKS_Type_Numeric::DefValue() {
    switch (rank_) {
        case NumericTypeUtils::T_Double: return Value(0.0);
        case NumericTypeUtils::T_Float: return Value(0.0f);
        case NumericTypeUtils::T_Long: return Value(int64_t(0));
        case NumericTypeUtils::T_ULong: return Value(uint64_t(0));
        case NumericTypeUtils::T_Int: return Value(int32_t(0));
        case NumericTypeUtils::T_UInt: return Value(uint32_t(0));
        case NumericTypeUtils::T_Short: return Value(int16_t(0));
        case NumericTypeUtils::T_UShort: return Value(uint16_t(0));
        case NumericTypeUtils::T_SByte: return Value(int8_t(0));
        case NumericTypeUtils::T_Byte: return Value(uint8_t(0));
        default: return Value(char16_t(0));
    }
}

}  // namespace gs
