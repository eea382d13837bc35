/*
 * Stands in for a host type inside the script: it names the type, converts its values and runs its
 * operators by looking up the host type's own operator methods. MakeType is the entry for a
 * registration and sends delegate types on to the adapter of their shape. Conversion and
 * arithmetic both work on boxed values, and a conversion that finds no rule answers null instead
 * of raising, which callers use as a signal. The member table is shared by all threads and built
 * when first asked for.
 */
#include "script/RegHelper_Type.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/clr/Decimal.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Convert.h"
#include "script/RegHelper_TypeFunction.h"
#include "script/VKS_Content.h"
#include "script/VKS_Literals.h"
#include "script/VKType.h"

namespace gs {
namespace {

String withoutSpaces(const String& s) { return s.Replace(String(" "), String("")); }

// Spaces are dropped from a given keyword only, so "My Type" registers as "MyType"; the host
// type's own name is used as it is.
String keywordFor(const HostType* type, const std::optional<String>& setkeyword) {
    if (setkeyword) return withoutSpaces(*setkeyword);
    return type->Name();
}

// Hands the pointer back so that the check can run inside the initialiser list. _type is declared
// before the other fields and so is initialised first, which means a null type raises here before
// type->Name() is reached.
const HostType* requireType(const HostType* t) {
    if (!t) throw ArgumentNullException(String("type"));
    return t;
}

[[noreturn]] void throwNotSupported(const String& keyword, const String& op) {
    throw NotSupportedException(String("类型") + keyword + String("不支持运算符") + op);
}

// Null means that the character has no operator method, and Math2Value turns that into the
// not-supported error.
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


}  // namespace

Value VKS_ConvertChangeType(const Value& v, ValueKind target) {
    switch (target) {
        case ValueKind::Bool: return Value(BoxConvert::ToBoolean(v));
        case ValueKind::Char: return Value(BoxConvert::ToChar(v));
        case ValueKind::SByte: return Value(BoxConvert::ToSByte(v));
        case ValueKind::Byte: return Value(BoxConvert::ToByte(v));
        case ValueKind::Int16: return Value(BoxConvert::ToInt16(v));
        case ValueKind::UInt16: return Value(BoxConvert::ToUInt16(v));
        case ValueKind::Int32: return Value(BoxConvert::ToInt32(v));
        case ValueKind::UInt32: return Value(BoxConvert::ToUInt32(v));
        case ValueKind::Int64: return Value(BoxConvert::ToInt64(v));
        case ValueKind::UInt64: return Value(BoxConvert::ToUInt64(v));
        case ValueKind::Single: return Value(BoxConvert::ToSingle(v));
        case ValueKind::Double: return Value(BoxConvert::ToDouble(v));
        case ValueKind::Decimal: return Value(BoxConvert::ToDecimal(v));
        case ValueKind::String: return Value(BoxConvert::ToString(v));
        // The remaining kinds, such as enums and plain objects, are not conversion targets and end
        // in InvalidCastException.
        default: break;
    }
    throw InvalidCastException();
}

// ---- construction ----

RegHelper_Type::RegHelper_Type(const HostType* type)
    : _type(requireType(type)), keyword_(type->Name()), type_(VKType::From(type)) {}

RegHelper_Type::RegHelper_Type(const HostType* type, const std::optional<String>& setkeyword)
    : _type(requireType(type)), type_(nullptr) {
    // The refusal comes before the keyword and identity are set. Delegate types go through the
    // DeleTag constructor, which makes no such check.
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

// Reads the invoke signature into a shape and its type arguments. A delegate that returns Boolean
// and takes Int32 and String gives NonVoidAction2 with the arguments Boolean, Int32, String;
// without a result it would be Action2 with Int32, String.
VKS_DeleShapeInfo RegHelper_Type::DelegateShapeOf(const HostType* type) {
    VKS_DeleShapeInfo info;
    if (!IsDelegateType(type)) return info;
    const MethodInfo* invoke = type->GetMethod(String("Invoke"));
    if (!invoke) invoke = type->DelegateInvokeMethod();
    if (!invoke) throw NullReferenceException();
    const auto& params = invoke->Parameters();
    // This limit also guards the two tables below, which have entries for 0 to 3 parameters and
    // are indexed by the parameter count.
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
        // The local subclass exists to reach the protected DeleTag constructor. The delegate test
        // has just been made, so the public constructor would only repeat it.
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

// Builds the table without a lock. Several threads may each make one, but a single exchange
// succeeds; the losers' tables are freed by their unique_ptr and every caller gets the pointer
// that was stored. A returned table lives as long as this object.
IVKS_TypeFunction* RegHelper_Type::function() {
    if (IVKS_TypeFunction* f = function_.load(std::memory_order_acquire)) [[likely]] return f;
    std::unique_ptr<IVKS_TypeFunction> made = MakeRegHelperTypeFunction(_type);
    IVKS_TypeFunction* expected = nullptr;
    if (function_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return made.release();
    return expected;
}

RegHelper_Type::~RegHelper_Type() { delete function_.load(std::memory_order_acquire); }

// ---- conversion ----

Value RegHelper_Type::ConvertTo(VKS_Content&, const Value& src, VKType* targetType) {
    // The rules are tried in a fixed order: same type, enum source, enum target, the type's own
    // conversion operators, then plain assignability. The first that applies gives the answer.
    const HostType* T = VKType::ToHostType(targetType);
    const CoreTypeSet& core = CoreTypes();
    if (_type == T) return src;
    // An enum source leaves as an integer. Targets other than UInt32, Int16 and UInt16 get the
    // Int32 form, and a value outside the chosen range raises instead of being cut off.
    if (_type->IsEnum()) {
        if (T == core.UInt32) return VKS_ConvertChangeType(src, ValueKind::UInt32);
        if (T == core.Int16) return VKS_ConvertChangeType(src, ValueKind::Int16);
        if (T == core.UInt16) return VKS_ConvertChangeType(src, ValueKind::UInt16);
        return VKS_ConvertChangeType(src, ValueKind::Int32);
    }
    // Integers, chars and bools become the enum by their numeric value, so true gives the member
    // numbered 1. Null, text and floating-point values raise.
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
    // The operator is chosen by its result type alone. T differs from _type at this point, and a
    // conversion operator must have its declaring type on one side, so one that returns T takes
    // this type as its source.
    if (T) {
        for (const MethodInfo* m : _type->Methods()) {
            if (!m->IsStatic()) continue;
            const String& n = m->Name();
            if ((n == String("op_Implicit") || n == String("op_Explicit")) && m->ReturnType() == T)
                return m->Invoke(Value(), {src});
        }
    }
    // Null tells the caller that no rule applied. GetMethodSlow rejects an overload on it, and
    // RegHelper_TypeFallback asks the core type instead.
    if (!T || T->IsAssignableFrom(_type) || (!src.IsNull() && T->IsInstanceOfType(src))) return src;
    return Value();
}

// ---- operators ----

Value RegHelper_Type::Math2Value(VKS_Content&, char16_t code, const Value& left, const VKS_TypedValue& right,
                                 VKType*& returntype) {
    returntype = type_;
    const HostType* rightType = VKType::ToHostType(right.type);
    // Text on the right turns + into a join whatever the left type is: 1 + "a" gives "1a". A null
    // on either side counts as empty text, so the result is never null.
    if (code == u'+' && rightType == CoreTypes().String) {
        returntype = CoreIds().String;
        String l = left.IsNull() ? String() : left.ToString();
        if (right.value.IsNull()) return Value(l);
        return Value(l + right.value.ToString());
    }
    const char* name = opName(code);
    if (!name) throwNotSupported(keyword_, String::FromChar(code));
    // The operator method is searched on the left operand's type with the exact pair of types; the
    // right operand's type is not asked for one.
    const HostType* types[2] = {_type, rightType};
    const MethodInfo* m = _type->GetMethod(String(name), std::span<const HostType* const>(types, 2));
    if (!m) throwNotSupported(keyword_, String::FromChar(code));
    return m->Invoke(Value(), {left, right.value});
}

bool RegHelper_Type::MathLogic(VKS_Content&, logictoken code, const Value& left, const VKS_TypedValue& right) {
    const char* name = logicOpName(code);
    if (!name) throwNotSupported(keyword_, LogicTokenName(code));
    const MethodInfo* m = nullptr;
    if (code == logictoken::equal || code == logictoken::not_equal) {
        bool eq = code == logictoken::equal;
        // A null left value or an untyped right operand, such as the null literal, is compared by
        // reference. The host operator is not run for it, so x == null works for types that
        // declare no op_Equality.
        if (left.IsNull() || right.type == nullptr) {
            bool same = left.ReferenceEquals(right.value);
            return eq ? same : !same;
        }
        m = _type->GetMethod(String(name));
        // Without an operator method equality falls back to Equals, whereas the order comparisons
        // have no such substitute and raise.
        if (!m) {
            bool equal = left.Equals(right.value);
            return eq ? equal : !equal;
        }
    } else {
        m = _type->GetMethod(String(name));
        if (!m) throwNotSupported(keyword_, LogicTokenName(code));
    }
    Value r = m->Invoke(Value(), {left, right.value});
    // An operator method may be declared with another result type, so the kind is checked before
    // the value is read as a bool.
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
    // A value outside the enum is shown as its number, which keeps the error text usable.
    return Value(static_cast<int32_t>(code)).ToString();
}

}  // namespace gs
