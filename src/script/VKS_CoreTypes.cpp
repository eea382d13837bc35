/*
 * Implements the operations of the bool, null, string, var, lambda and method-reference types.
 * Only null and string compute anything: '+' builds a string and equality yields a bool, while
 * bool and var answer their identity and throw for the rest. Lambda and method-reference values
 * can only be converted, by finding the delegate adapter of the target type in the content's
 * environment and letting it build the delegate. Results come back as Value, and Math2Value
 * reports the script type of its result through returntype.
 */
#include "script/VKS_CoreTypes.h"

#include "platform/clr/Exceptions.h"
#include "script/RegHelper_TypeFunction.h"
#include "script/VKS_Content.h"
#include "script/VKS_Dele.h"
#include "script/VKS_Literals.h"
#include "script/VKType.h"

namespace gs {
namespace {

// A string operand: its text, or null; anything else is an invalid cast.
const String* stringOperand(const Value& v) {
    // Null is tested first so it comes back as nullptr and never reaches the cast failure below.
    // The pointer returned otherwise points into v, so it is usable only while v lives.
    if (v.IsNull()) return nullptr;
    if (!v.IsString()) throw InvalidCastException();
    return &v.AsString();
}

}  // namespace

// ---- bool ----

VKType* VKS_Type_Bool::type() { return CoreIds().Bool; }
// No bool operation below is served by this adapter: each one throws, so a caller can rely only on
// its keyword, namespace, identity and default.
std::shared_ptr<IVKS_Value> VKS_Type_Bool::MakeValue(const Value&) { throw NotImplementedException(); }
Value VKS_Type_Bool::ConvertTo(VKS_Content&, const Value&, VKType*) { throw NotImplementedException(); }
Value VKS_Type_Bool::Math2Value(VKS_Content&, char16_t, const Value&, const VKS_TypedValue&, VKType*&) {
    throw NotImplementedException();
}
bool VKS_Type_Bool::MathLogic(VKS_Content&, logictoken, const Value&, const VKS_TypedValue&) {
    throw NotImplementedException();
}
IVKS_TypeFunction* VKS_Type_Bool::function() { throw NotImplementedException(); }

// ---- null ----

std::shared_ptr<IVKS_Value> VKS_Type_NULL::MakeValue(const Value&) { return std::make_shared<VKS_Value_Null>(); }

// Handles an expression whose left side is the null literal, so left is ignored. Only a right side
// of string type is accepted, and returntype is left untouched when the call throws.
Value VKS_Type_NULL::Math2Value(VKS_Content&, char16_t, const Value&, const VKS_TypedValue& right,
                                VKType*& returntype) {
    if (VKType::ToHostType(right.type) == CoreTypes().String) {
        returntype = CoreIds().String;
        // A null string on the right gives one "null", not two; with "ab" on the right the result
        // is "nullab".
        if (right.value.IsNull()) return Value(String("null"));
        return Value(String("null") + right.value.ToString());
    }
    throw NotImplementedException();
}

// The left side is known to be null, so the answer depends on the right value alone: null == x
// holds exactly when x is null. Ordering operators throw.
bool VKS_Type_NULL::MathLogic(VKS_Content&, logictoken code, const Value&, const VKS_TypedValue& right) {
    if (code == logictoken::equal) return right.value.IsNull();
    if (code == logictoken::not_equal) return !right.value.IsNull();
    throw NotImplementedException();
}

IVKS_TypeFunction* VKS_Type_NULL::function() { throw NotImplementedException(); }

// ---- string ----

VKS_Type_String::VKS_Type_String() : function_(MakeRegHelperTypeFunction(CoreTypes().String)) {}
// unique_ptr needs the complete IVKS_TypeFunction to delete it, so the destructor is defined here
// instead of in the header.
VKS_Type_String::~VKS_Type_String() = default;
VKType* VKS_Type_String::type() { return CoreIds().String; }

// Null is stored as a default-constructed String because the typed holder keeps a String by value
// and cannot represent null. A value that is neither null nor a string throws
// InvalidCastException.
std::shared_ptr<IVKS_Value> VKS_Type_String::MakeValue(const Value& v) {
    const String* s = stringOperand(v);
    return std::make_shared<VKS_Value_Value<String>>(s ? *s : String());
}

// Never throws for an unsuitable target: it answers a null Value, so a caller cannot tell a failed
// conversion from a converted null string by the result alone.
Value VKS_Type_String::ConvertTo(VKS_Content&, const Value& src, VKType* targetType) {
    const HostType* T = VKType::ToHostType(targetType);
    if (!T) return Value();   // a script class (or nothing) cannot hold a string
    const CoreTypeSet& core = CoreTypes();
    if (T == core.String) return src;
    if (T == core.Void) return Value();
    // Covers wider host types that can hold a string, which receive the source value unchanged; a
    // target such as an integer type gets null.
    return T->IsAssignableFrom(core.String) ? src : Value();
}

// Joins text, converting the right operand with ToString, so "a" + 1 gives "a1". Null is treated
// differently on each side: on the right it adds the word "null", on the left it adds no text.
Value VKS_Type_String::Math2Value(VKS_Content&, char16_t code, const Value& left, const VKS_TypedValue& right,
                                  VKType*& returntype) {
    // Set before the operator check, so returntype is already string even when another operator
    // throws.
    returntype = CoreIds().String;
    if (code != u'+') throw NotImplementedException();
    const String* l = stringOperand(left);
    String base = l ? *l : String();
    if (right.value.IsNull()) return Value(base + String("null"));
    return Value(base + right.value.ToString());
}

// The operator is checked before the operands, so an ordering operator throws
// NotImplementedException whatever the values are. A right side that is neither null nor a string
// then throws InvalidCastException instead of comparing unequal.
bool VKS_Type_String::MathLogic(VKS_Content&, logictoken code, const Value& left, const VKS_TypedValue& right) {
    if (code != logictoken::equal && code != logictoken::not_equal) throw NotImplementedException();
    const String* l = stringOperand(left);
    const String* r = stringOperand(right.value);
    // Two nulls are equal and null never equals a non-null string; the text is compared only when
    // both pointers are set, which keeps the dereferences valid.
    bool eq = (!l && !r) || (l && r && *l == *r);
    return code == logictoken::equal ? eq : !eq;
}

IVKS_TypeFunction* VKS_Type_String::function() { return function_.get(); }

// ---- var ----

VKType* VKS_Type_Var::type() { return CoreIds().Var; }
std::shared_ptr<IVKS_Value> VKS_Type_Var::MakeValue(const Value&) { throw NotImplementedException(); }
Value VKS_Type_Var::ConvertTo(VKS_Content&, const Value&, VKType*) { throw NotImplementedException(); }
Value VKS_Type_Var::Math2Value(VKS_Content&, char16_t, const Value&, const VKS_TypedValue&, VKType*&) {
    throw NotImplementedException();
}
bool VKS_Type_Var::MathLogic(VKS_Content&, logictoken, const Value&, const VKS_TypedValue&) {
    throw NotImplementedException();
}
IVKS_TypeFunction* VKS_Type_Var::function() { throw NotImplementedException(); }

// ---- lambdas and method references ----

namespace {

// Finds the environment's adapter for a delegate type. dynamic_cast of a null pointer gives null,
// so a missing registration and a non-delegate target both end in the same InvalidCastException.
IVKS_Type_Dele& deleAdapter(VKS_Content& content, VKType* targetType) {
    IVKS_Type* t = content.environment->GetType(targetType);
    auto* d = dynamic_cast<IVKS_Type_Dele*>(t);
    if (!d) throw InvalidCastException();
    return *d;
}

// Shared failure for arithmetic on lambdas and method references. For '+' with 5 on the right the
// message is "code:+ right:+", the type's text, "=" and "5". Being noreturn, it lets its callers
// end without returning a Value.
[[noreturn]] void throwDeleMath(char16_t code, const VKS_TypedValue& right) {
    String text = String("code:") + String::FromChar(code) + String(" right:+") +
                  (right.type ? right.type->ToString() : String()) + String("=");
    if (!right.value.IsNull()) text = text + right.value.ToString();
    throw NotImplementedException(text);
}

}  // namespace

VKType* VKS_Type_Lambda::type() { return VKType::From(EngineTypes().DeleLambda); }
std::shared_ptr<IVKS_Value> VKS_Type_Lambda::MakeValue(const Value&) { throw NotSupportedException(); }
// The target is resolved before the source is looked at, so a non-delegate target throws
// InvalidCastException even when the source is not a lambda. The adapter receives the lambda by
// reference together with the environment.
Value VKS_Type_Lambda::ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) {
    IVKS_Type_Dele& d = deleAdapter(content, targetType);
    DeleLambda* l = src.As<DeleLambda>();
    if (!l) throw NullReferenceException();
    return d.CreateDelegate(*content.environment, *l);
}
Value VKS_Type_Lambda::Math2Value(VKS_Content&, char16_t code, const Value&, const VKS_TypedValue& right, VKType*&) {
    throwDeleMath(code, right);
}
bool VKS_Type_Lambda::MathLogic(VKS_Content&, logictoken, const Value&, const VKS_TypedValue&) {
    throw NotImplementedException();
}

VKType* VKS_Type_Delegate::type() { return VKType::From(EngineTypes().DeleFunction); }
std::shared_ptr<IVKS_Value> VKS_Type_Delegate::MakeValue(const Value&) { throw NotSupportedException(); }
// Same order as the lambda conversion, but the source must hold a DeleFunction, which selects the
// adapter's other CreateDelegate overload.
Value VKS_Type_Delegate::ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) {
    IVKS_Type_Dele& d = deleAdapter(content, targetType);
    DeleFunction* f = src.As<DeleFunction>();
    if (!f) throw NullReferenceException();
    return d.CreateDelegate(*content.environment, *f);
}
Value VKS_Type_Delegate::Math2Value(VKS_Content&, char16_t code, const Value&, const VKS_TypedValue& right,
                                    VKType*&) {
    throwDeleMath(code, right);
}
bool VKS_Type_Delegate::MathLogic(VKS_Content&, logictoken, const Value&, const VKS_TypedValue&) {
    throw NotImplementedException();
}

}  // namespace gs
