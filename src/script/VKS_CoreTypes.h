/*
 * Gives each of these script types one adapter behind the common interface, through which the
 * engine asks for a keyword, an identity, a default value, conversions, operators and member
 * access. The adapters hold no script values: operands arrive as arguments and results are
 * returned. String is the only one with state, a helper for its members. Which calls work differs
 * by type, and an unsupported one usually throws, though some answer null instead, so callers must
 * allow for both.
 */
#pragma once
// The core script types that implement IVKS_Type directly: bool, the null literal's type,
// string, var; and the two built-in types of lambdas and method references.
#include <memory>

#include "script/IVKS_Type.h"

namespace gs {

// Supplies bool's names, identity and default; its operations throw NotImplementedException.
class VKS_Type_Bool final : public IVKS_Type {
public:
    String keyword() override { return String("bool"); }
    String _namespace() override { return String(); }
    VKType* type() override;
    // The only default here that is not null: an unassigned bool must hold a real false.
    Value DefValue() override { return Value(false); }
    std::shared_ptr<IVKS_Value> MakeValue(const Value&) override;
    Value ConvertTo(VKS_Content&, const Value&, VKType*) override;
    Value Math2Value(VKS_Content&, char16_t, const Value&, const VKS_TypedValue&, VKType*&) override;
    bool MathLogic(VKS_Content&, logictoken, const Value&, const VKS_TypedValue&) override;
    IVKS_TypeFunction* function() override;
};

// The type of the null literal: registered under "null" only (no identity).
class VKS_Type_NULL final : public IVKS_Type {
public:
    String keyword() override { return String("null"); }
    String _namespace() override { return String(); }
    // There is no identity to return, so code that takes the type of a null literal must accept a
    // null pointer.
    VKType* type() override { return nullptr; }
    Value DefValue() override { return Value(); }
    std::shared_ptr<IVKS_Value> MakeValue(const Value&) override;
    // Null converts to any target as null, without looking at the target; a value type such as
    // bool therefore also receives null, not its default.
    Value ConvertTo(VKS_Content&, const Value&, VKType*) override { return Value(); }
    // Supports joining with a string-typed right operand only; on success returntype is set to
    // string, so the result no longer has the null type.
    Value Math2Value(VKS_Content&, char16_t code, const Value& left, const VKS_TypedValue& right,
                     VKType*& returntype) override;
    // Supports equal and not_equal, deciding from right alone.
    bool MathLogic(VKS_Content&, logictoken code, const Value& left, const VKS_TypedValue& right) override;
    IVKS_TypeFunction* function() override;
};

// Works on strings that may be null: the default is null, and comparison keeps null distinct from
// text. Building one reads CoreTypes() for the member helper, so the core host types must be
// available by then.
class VKS_Type_String final : public IVKS_Type {
public:
    VKS_Type_String();
    ~VKS_Type_String() override;
    String keyword() override { return String("string"); }
    String _namespace() override { return String(); }
    VKType* type() override;
    Value DefValue() override { return Value(); }
    std::shared_ptr<IVKS_Value> MakeValue(const Value& v) override;
    // Answers a null Value, without throwing, when the target cannot hold a string.
    Value ConvertTo(VKS_Content&, const Value& src, VKType* targetType) override;
    // Accepts '+' only; the right operand may be of any type, since its text is what gets
    // appended.
    Value Math2Value(VKS_Content&, char16_t code, const Value& left, const VKS_TypedValue& right,
                     VKType*& returntype) override;
    bool MathLogic(VKS_Content&, logictoken code, const Value& left, const VKS_TypedValue& right) override;
    // The pointer still belongs to this object: callers must not delete it or keep it beyond the
    // adapter's lifetime.
    IVKS_TypeFunction* function() override;

private:
    // Created once in the constructor and never replaced, so every call to function() answers the
    // same helper.
    std::unique_ptr<IVKS_TypeFunction> function_;
};

// Stands for the var keyword itself, not for a value's actual type, which is why it has an
// identity and a null default but throws for conversion and operators.
class VKS_Type_Var final : public IVKS_Type {
public:
    String keyword() override { return String("var"); }
    String _namespace() override { return String(); }
    VKType* type() override;
    Value DefValue() override { return Value(); }
    std::shared_ptr<IVKS_Value> MakeValue(const Value&) override;
    Value ConvertTo(VKS_Content&, const Value&, VKType*) override;
    Value Math2Value(VKS_Content&, char16_t, const Value&, const VKS_TypedValue&, VKType*&) override;
    bool MathLogic(VKS_Content&, logictoken, const Value&, const VKS_TypedValue&) override;
    IVKS_TypeFunction* function() override;
};

// "()=>": the type of lambda values (DeleLambda).
class VKS_Type_Lambda : public IVKS_Type {
public:
    String keyword() override { return String("()=>"); }
    String _namespace() override { return String(); }
    // Derived from the same host type that DeleLambda::GetType reports, so value and adapter agree
    // on identity.
    VKType* type() override;
    Value DefValue() override { return Value(); }
    std::shared_ptr<IVKS_Value> MakeValue(const Value&) override;
    // targetType must have a delegate adapter in the content's environment, and src must hold a
    // lambda; the first failing gives InvalidCastException, the second NullReferenceException.
    Value ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) override;
    Value Math2Value(VKS_Content&, char16_t, const Value&, const VKS_TypedValue&, VKType*&) override;
    bool MathLogic(VKS_Content&, logictoken, const Value&, const VKS_TypedValue&) override;
    // Answers null where bool, null and var throw, so a caller has to test the pointer before
    // looking up members.
    IVKS_TypeFunction* function() override { return nullptr; }
};

// "(){}": the type of method references (DeleFunction).
class VKS_Type_Delegate : public IVKS_Type {
public:
    String keyword() override { return String("(){}"); }
    String _namespace() override { return String(); }
    VKType* type() override;
    Value DefValue() override { return Value(); }
    std::shared_ptr<IVKS_Value> MakeValue(const Value&) override;
    // Takes a DeleFunction as its source and otherwise keeps the lambda adapter's rules.
    Value ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) override;
    Value Math2Value(VKS_Content&, char16_t, const Value&, const VKS_TypedValue&, VKType*&) override;
    bool MathLogic(VKS_Content&, logictoken, const Value&, const VKS_TypedValue&) override;
    IVKS_TypeFunction* function() override { return nullptr; }
};

}  // namespace gs
