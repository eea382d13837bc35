#include "script/RegHelper_Type.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/clr/Decimal.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Number.h"
#include "script/RegHelper_TypeFunction.h"
#include "script/VKS_Content.h"
#include "script/VKS_Literals.h"
#include "script/VKType.h"

namespace gs {
namespace {

String withoutSpaces(const String& s) { return s.Replace(String(" "), String("")); }

String keywordFor(const HostType* type, const std::optional<String>& setkeyword) {
    if (setkeyword) return withoutSpaces(*setkeyword);
    return type->Name();
}

const HostType* requireType(const HostType* t) {
    if (!t) throw ArgumentNullException(String("type"));
    return t;
}

[[noreturn]] void throwNotSupported(const String& keyword, const String& op) {
    throw NotSupportedException(String("类型") + keyword + String("不支持运算符") + op);
}

const char* opName(char16_t code) {
    switch (code) {
        case u'+': return "op_Addition";
        case u'-': return "op_Subtraction";
        case u'*': return "op_Multiply";
        case u'/': return "op_Division";
        case u'%': return "op_Modulus";
        default: return nullptr;
    }
}

const char* logicOpName(logictoken code) {
    switch (code) {
        case logictoken::less: return "op_LessThan";
        case logictoken::less_equal: return "op_LessThanOrEqual";
        case logictoken::more: return "op_GreaterThan";
        case logictoken::more_equal: return "op_GreaterThanOrEqual";
        case logictoken::equal: return "op_Equality";
        case logictoken::not_equal: return "op_Inequality";
    }
    return nullptr;
}

Decimal toDecimal(DecimalBits b) { return std::bit_cast<Decimal>(b); }
Value decimalValue(Decimal d) { return Value::FromDecimalBits(std::bit_cast<DecimalBits>(d)); }

// Integer range check of the general conversion.
template <class T>
Value checkedInteger(int64_t v) {
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        throw OverflowException(String(std::is_signed_v<T> ? "Value was either too large or too small for a signed value."
                                                           : "Value was either too large or too small for an unsigned value."));
    return Value(static_cast<T>(v));
}
template <class T>
Value checkedIntegerU(uint64_t v) {
    if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        throw OverflowException(String("Value was either too large or too small for the target type."));
    return Value(static_cast<T>(v));
}

Value integerOf(ValueKind target, bool negative, int64_t s, uint64_t u) {
    // `negative` tells which of s/u holds the value.
    switch (target) {
        case ValueKind::SByte: return negative ? checkedInteger<int8_t>(s) : checkedIntegerU<int8_t>(u);
        case ValueKind::Byte: if (negative) checkedInteger<uint8_t>(s); return checkedIntegerU<uint8_t>(u);
        case ValueKind::Int16: return negative ? checkedInteger<int16_t>(s) : checkedIntegerU<int16_t>(u);
        case ValueKind::UInt16: if (negative) checkedInteger<uint16_t>(s); return checkedIntegerU<uint16_t>(u);
        case ValueKind::Int32: return negative ? checkedInteger<int32_t>(s) : checkedIntegerU<int32_t>(u);
        case ValueKind::UInt32: if (negative) checkedInteger<uint32_t>(s); return checkedIntegerU<uint32_t>(u);
        case ValueKind::Int64: return negative ? Value(s) : checkedIntegerU<int64_t>(u);
        case ValueKind::UInt64: if (negative) checkedInteger<uint32_t>(s); return Value(u);
        case ValueKind::Char:
            if (negative || u > 0xFFFF) throw OverflowException(String("Value was either too large or too small for a character."));
            return Value(static_cast<char16_t>(u));
        default: break;
    }
    throw InvalidCastException();
}

bool isIntegerTarget(ValueKind k) { return IsIntegerKind(k) || k == ValueKind::Char; }

Value fromDouble(double d, ValueKind target) {
    if (target == ValueKind::Double) return Value(d);
    if (target == ValueKind::Single) return Value(static_cast<float>(d));
    if (target == ValueKind::Decimal) {
        Decimal x = Decimal::FromDouble(d);
        return decimalValue(x);
    }
    if (target == ValueKind::Bool) return Value(d != 0.0);
    if (target == ValueKind::Char) throw InvalidCastException(String("Invalid cast from 'Double' to 'Char'."));
    if (!isIntegerTarget(target)) throw InvalidCastException();
    if (std::isnan(d)) throw OverflowException();
    double r = std::nearbyint(d);   // default rounding: half to even
    if (r < -9.2233720368547758e18 || r >= 1.8446744073709552e19) throw OverflowException();
    if (r < 0) return integerOf(target, true, static_cast<int64_t>(r), 0);
    if (r >= 9.2233720368547758e18) return integerOf(target, false, 0, static_cast<uint64_t>(r));
    return integerOf(target, false, 0, static_cast<uint64_t>(static_cast<int64_t>(r)));
}

}  // namespace

Value VKS_ConvertChangeType(const Value& v, ValueKind target) {
    switch (v.Kind()) {
        case ValueKind::Null:
            switch (target) {
                case ValueKind::Bool: return Value(false);
                case ValueKind::Char: return Value(char16_t(0));
                case ValueKind::Single: return Value(0.0f);
                case ValueKind::Double: return Value(0.0);
                case ValueKind::Decimal: return Value::FromDecimalBits(DecimalBits{});
                default: return integerOf(target, false, 0, 0);
            }
        case ValueKind::Bool:
            if (target == ValueKind::Char) throw InvalidCastException(String("Invalid cast from 'Boolean' to 'Char'."));
            if (target == ValueKind::Bool) return v;
            return fromDouble(v.AsBool() ? 1.0 : 0.0, target);
        case ValueKind::Char:
            if (target == ValueKind::Bool || target == ValueKind::Single || target == ValueKind::Double ||
                target == ValueKind::Decimal)
                throw InvalidCastException();
            return integerOf(target, false, 0, v.AsChar());
        case ValueKind::SByte:
        case ValueKind::Int16:
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::Enum: {
            int64_t s = v.AsInt64();
            if (target == ValueKind::Bool) return Value(s != 0);
            if (target == ValueKind::Single) return Value(static_cast<float>(s));
            if (target == ValueKind::Double) return Value(static_cast<double>(s));
            if (target == ValueKind::Decimal) {
                Decimal x(s);
                return decimalValue(x);
            }
            return s < 0 ? integerOf(target, true, s, 0) : integerOf(target, false, 0, static_cast<uint64_t>(s));
        }
        case ValueKind::Byte:
        case ValueKind::UInt16:
        case ValueKind::UInt32:
        case ValueKind::UInt64: {
            uint64_t u = v.AsUInt64();
            if (target == ValueKind::Bool) return Value(u != 0);
            if (target == ValueKind::Single) return Value(static_cast<float>(u));
            if (target == ValueKind::Double) return Value(static_cast<double>(u));
            if (target == ValueKind::Decimal) {
                Decimal x(u);
                return decimalValue(x);
            }
            return integerOf(target, false, 0, u);
        }
        case ValueKind::Single:
            if (target == ValueKind::Single) return v;
            if (target == ValueKind::Decimal) {
                Decimal x = Decimal::FromSingle(v.AsSingle());
                return decimalValue(x);
            }
            return fromDouble(static_cast<double>(v.AsSingle()), target);
        case ValueKind::Double:
            return fromDouble(v.AsDouble(), target);
        case ValueKind::Decimal: {
            Decimal d = toDecimal(v.AsDecimalBits());
            if (target == ValueKind::Decimal) return v;
            if (target == ValueKind::Double) return Value(d.ToDouble());
            if (target == ValueKind::Single) return Value(d.ToSingle());
            if (target == ValueKind::Bool) return Value(!d.IsZero());
            if (target == ValueKind::Char) throw InvalidCastException();
            Decimal r = Decimal::Round(d);
            int64_t s = 0;
            uint64_t u = 0;
            if (r.IsNegative() && !r.IsZero()) {
                if (!r.TryToInteger(s)) throw OverflowException();
                return integerOf(target, true, s, 0);
            }
            if (!r.TryToInteger(u)) throw OverflowException();
            return integerOf(target, false, 0, u);
        }
        case ValueKind::String: {
            const String& s = v.AsString();
            switch (target) {
                case ValueKind::Bool: return Value(Number::ParseBoolean(s));
                case ValueKind::Char: return Value(Number::ParseChar(s));
                case ValueKind::SByte: return Value(Number::ParseSByte(s));
                case ValueKind::Byte: return Value(Number::ParseByte(s));
                case ValueKind::Int16: return Value(Number::ParseInt16(s));
                case ValueKind::UInt16: return Value(Number::ParseUInt16(s));
                case ValueKind::Int32: return Value(Number::ParseInt32(s));
                case ValueKind::UInt32: return Value(Number::ParseUInt32(s));
                case ValueKind::Int64: return Value(Number::ParseInt64(s));
                case ValueKind::UInt64: return Value(Number::ParseUInt64(s));
                case ValueKind::Single: return Value(Number::ParseSingle(s));
                case ValueKind::Double: return Value(Number::ParseDouble(s));
                case ValueKind::Decimal: {
                    Decimal x = Decimal::Parse(s.View());
                    return decimalValue(x);
                }
                default: break;
            }
            throw InvalidCastException();
        }
        case ValueKind::Object:
        default:
            break;
    }
    throw InvalidCastException(String("Object must implement IConvertible."));
}

// ---- construction ----

RegHelper_Type::RegHelper_Type(const HostType* type)
    : _type(requireType(type)), keyword_(type->Name()), type_(VKType::From(type)) {}

RegHelper_Type::RegHelper_Type(const HostType* type, const std::optional<String>& setkeyword)
    : _type(requireType(type)), type_(nullptr) {
    if (IsDelegateType(type)) throw Exception(String("你想注册的Type是一个Delegate，需要用特别的注册方法"));
    keyword_ = keywordFor(type, setkeyword);
    type_ = VKType::From(type);
}

RegHelper_Type::RegHelper_Type(const HostType* type, const std::optional<String>& setkeyword, DeleTag)
    : _type(requireType(type)), keyword_(keywordFor(type, setkeyword)), type_(VKType::From(type)) {}

bool RegHelper_Type::IsDelegateType(const HostType* type) noexcept {
    if (!type) return false;
    return type->IsDelegate() || type->IsSubclassOf(CoreTypes().Delegate);
}

VKS_DeleShapeInfo RegHelper_Type::DelegateShapeOf(const HostType* type) {
    VKS_DeleShapeInfo info;
    if (!IsDelegateType(type)) return info;
    const MethodInfo* invoke = type->GetMethod(String("Invoke"));
    if (!invoke) invoke = type->DelegateInvokeMethod();
    if (!invoke) throw NullReferenceException();
    const auto& params = invoke->Parameters();
    if (params.size() >= 4) throw Exception(String("还没有支持这么多参数的委托"));
    bool isVoid = invoke->ReturnType() == nullptr || invoke->ReturnType() == CoreTypes().Void;
    if (!isVoid) info.typeArgs.push_back(invoke->ReturnType());
    for (const auto& p : params) info.typeArgs.push_back(p.type);
    static constexpr VKS_DeleShape kVoid[] = {VKS_DeleShape::Action0, VKS_DeleShape::Action1, VKS_DeleShape::Action2,
                                              VKS_DeleShape::Action3};
    static constexpr VKS_DeleShape kNonVoid[] = {VKS_DeleShape::NonVoidAction0, VKS_DeleShape::NonVoidAction1,
                                                 VKS_DeleShape::NonVoidAction2, VKS_DeleShape::NonVoidAction3};
    info.shape = isVoid ? kVoid[params.size()] : kNonVoid[params.size()];
    return info;
}

Ref<RegHelper_Type> RegHelper_Type::MakeType(const HostType* type, const std::optional<String>& keyword) {
    requireType(type);
    if (!IsDelegateType(type)) {
        struct Plain final : RegHelper_Type {
            Plain(const HostType* t, const std::optional<String>& k) : RegHelper_Type(t, k, DeleTag{}) {}
        };
        return Ref<RegHelper_Type>(new Plain(type, keyword));
    }
    return MakeDelegateAdapter(DelegateShapeOf(type), type, keyword);
}

String RegHelper_Type::_namespace() { return type_->NameSpace(); }

std::shared_ptr<IVKS_Value> RegHelper_Type::MakeValue(const Value& value) {
    auto v = std::make_shared<VKS_Value_Object>(_type);
    v->value_value = value;
    return v;
}

IVKS_TypeFunction* RegHelper_Type::function() {
    if (!function_) function_ = MakeRegHelperTypeFunction(_type);
    return function_.get();
}

// ---- conversion ----

Value RegHelper_Type::ConvertTo(VKS_Content&, const Value& src, VKType* targetType) {
    const HostType* T = VKType::ToHostType(targetType);
    const CoreTypeSet& core = CoreTypes();
    if (_type == T) return src;
    if (_type->IsEnum()) {
        if (T == core.UInt32) return VKS_ConvertChangeType(src, ValueKind::UInt32);
        if (T == core.Int16) return VKS_ConvertChangeType(src, ValueKind::Int16);
        if (T == core.UInt16) return VKS_ConvertChangeType(src, ValueKind::UInt16);
        return VKS_ConvertChangeType(src, ValueKind::Int32);
    }
    if (T && T->IsEnum()) {
        switch (src.Kind()) {
            case ValueKind::SByte: case ValueKind::Int16: case ValueKind::Int32: case ValueKind::Int64:
            case ValueKind::Byte: case ValueKind::UInt16: case ValueKind::UInt32: case ValueKind::UInt64:
            case ValueKind::Enum:
                return Value::FromEnum(T, src.AsInt64());
            case ValueKind::Char: return Value::FromEnum(T, src.AsChar());
            case ValueKind::Bool: return Value::FromEnum(T, src.AsBool() ? 1 : 0);
            case ValueKind::Null: throw ArgumentNullException(String("value"));
            default:
                throw ArgumentException(String("The value passed in must be an enum base or an underlying type for an "
                                               "enum, such as an Int32."),
                                        String("value"));
        }
    }
    if (T) {
        for (const MethodInfo* m : _type->Methods()) {
            if (!m->IsStatic()) continue;
            const String& n = m->Name();
            if ((n == String("op_Implicit") || n == String("op_Explicit")) && m->ReturnType() == T)
                return m->Invoke(Value(), {src});
        }
    }
    if (!T || T->IsAssignableFrom(_type) || (!src.IsNull() && T->IsInstanceOfType(src))) return src;
    return Value();
}

// ---- operators ----

Value RegHelper_Type::Math2Value(VKS_Content&, char16_t code, const Value& left, const VKS_ContentValue& right,
                                 VKType*& returntype) {
    returntype = type_;
    const HostType* rightType = VKType::ToHostType(right.type);
    if (code == u'+' && rightType == CoreTypes().String) {
        returntype = CoreIds().String;
        String l = left.IsNull() ? String() : left.ToString();
        if (right.value.IsNull()) return Value(l);
        return Value(l + right.value.ToString());
    }
    const char* name = opName(code);
    if (!name) throwNotSupported(keyword_, String::FromChar(code));
    const HostType* types[2] = {_type, rightType};
    const MethodInfo* m = _type->GetMethod(String(name), std::span<const HostType* const>(types, 2));
    if (!m) throwNotSupported(keyword_, String::FromChar(code));
    return m->Invoke(Value(), {left, right.value});
}

bool RegHelper_Type::MathLogic(VKS_Content&, logictoken code, const Value& left, const VKS_ContentValue& right) {
    const char* name = logicOpName(code);
    if (!name) throwNotSupported(keyword_, LogicTokenName(code));
    const MethodInfo* m = nullptr;
    if (code == logictoken::equal || code == logictoken::not_equal) {
        bool eq = code == logictoken::equal;
        if (left.IsNull() || right.type == nullptr) {
            bool same = left.ReferenceEquals(right.value);
            return eq ? same : !same;
        }
        m = _type->GetMethod(String(name));
        if (!m) {
            bool equal = left.Equals(right.value);
            return eq ? equal : !equal;
        }
    } else {
        m = _type->GetMethod(String(name));
        if (!m) throwNotSupported(keyword_, LogicTokenName(code));
    }
    Value r = m->Invoke(Value(), {left, right.value});
    if (r.Kind() != ValueKind::Bool) throw InvalidCastException();
    return r.AsBool();
}

String LogicTokenName(logictoken code) {
    switch (code) {
        case logictoken::less: return String("less");
        case logictoken::less_equal: return String("less_equal");
        case logictoken::more: return String("more");
        case logictoken::more_equal: return String("more_equal");
        case logictoken::equal: return String("equal");
        case logictoken::not_equal: return String("not_equal");
    }
    return Value(static_cast<int32_t>(code)).ToString();
}

}  // namespace gs
