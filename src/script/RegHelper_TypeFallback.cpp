/*
 * Puts a plain host type adapter in front of the core script type it replaces and decides, per
 * operation, which of the two answers. The kind fixed at construction drives the choice: text
 * joins, and arithmetic, ordering and number conversions of Char and UInt16, may reach the core
 * type, while the rest goes to the base class. Without a core type every operation falls through
 * to the base class.
 */
#include "script/RegHelper_TypeFallback.h"

#include "platform/clr/Exceptions.h"
#include "script/VKType.h"

namespace gs {

RegHelper_TypeFallback::RegHelper_TypeFallback(const HostType* type, const String& keyword, Ref<IVKS_Type> core)
    : RegHelper_Type(type, keyword), core_(std::move(core)) {
    const CoreTypeSet& c = CoreTypes();
    // A type that is not String, Char or UInt16 is treated as Bool, so the caller must register no
    // other type here.
    kind_ = type == c.String ? Kind::Text : type == c.Char ? Kind::Char : type == c.UInt16 ? Kind::UInt16 : Kind::Bool;
}

Value RegHelper_TypeFallback::DefValue() {
    // Text keeps the base class's null as its first value; the other kinds take the core type's.
    if (kind_ != Kind::Text && core_) return core_->DefValue();
    return RegHelper_Type::DefValue();
}

namespace {
bool IsNumberTarget(VKType* target) {
    const HostType* t = VKType::ToHostType(target);
    if (!t || !t->IsPrimitive()) return false;
    const CoreTypeSet& c = CoreTypes();
    return t != c.Boolean && t != c.String;
}
}  // namespace

Value RegHelper_TypeFallback::ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) {
    // Char and UInt16 to and from numbers (the result of c + 1 goes back to char this way).
    const bool numeric = (kind_ == Kind::Char || kind_ == Kind::UInt16) && core_ && IsNumberTarget(targetType) &&
                         (src.IsNumeric() || src.Kind() == ValueKind::Char);
    if (!numeric) return RegHelper_Type::ConvertTo(content, src, targetType);
    Value r;
    try {
        // The adapter is tried first, and the core type steps in when it raises, gives null or
        // gives a value of a kind the target does not carry. For Char to Int32 the base class
        // finds no rule and returns null, unless the host type declares a conversion operator, so
        // the core type converts.
        r = RegHelper_Type::ConvertTo(content, src, targetType);
    } catch (const Exception&) {
        return core_->ConvertTo(content, src, targetType);
    }
    const HostType* target = VKType::ToHostType(targetType);
    if (r.IsNull() || (target && r.Kind() != target->CarrierKind())) return core_->ConvertTo(content, src, targetType);
    return r;
}

Value RegHelper_TypeFallback::Math2Value(VKS_Content& content, char16_t code, const Value& left,
                                         const VKS_TypedValue& right, VKType*& returntype) {
    if (core_) {
        const Value& r = right.value;
        switch (kind_) {
            case Kind::Text:
                if (code == u'+' && !r.IsNull()) {
                    // The platform's text + anything holding a value: the two texts joined.
                    auto join = [&] {
                        // Set again here because the attempt that failed may already have written
                        // another result type.
                        returntype = type();
                        return Value((left.IsNull() ? String() : left.ToString()) + r.ToString());
                    };
                    // The adapter looks at the declared type of the right operand, not its value.
                    // Text held in a cell typed as Object therefore finds no operator method
                    // there, raises, and is joined here.
                    if (r.IsString()) {
                        try {
                            return RegHelper_Type::Math2Value(content, code, left, right, returntype);
                        } catch (const Exception&) {
                            return join();
                        }
                    }
                    try {
                        return core_->Math2Value(content, code, left, right, returntype);
                    } catch (const Exception&) {
                        return join();
                    }
                }
                break;
            case Kind::Char:
            case Kind::UInt16:
                if (r.IsNumeric() || r.Kind() == ValueKind::Char)
                    return core_->Math2Value(content, code, left, right, returntype);
                break;
            case Kind::Bool: break;
        }
    }
    return RegHelper_Type::Math2Value(content, code, left, right, returntype);
}

bool RegHelper_TypeFallback::MathLogic(VKS_Content& content, logictoken code, const Value& left,
                                       const VKS_TypedValue& right) {
    const bool order = code == logictoken::less || code == logictoken::less_equal || code == logictoken::more ||
                       code == logictoken::more_equal;
    // Equality is left out on purpose of the order test above, so == and != on Char and UInt16
    // still run the base class's rules.
    if (order && core_ && (kind_ == Kind::Char || kind_ == Kind::UInt16))
        return core_->MathLogic(content, code, left, right);
    return RegHelper_Type::MathLogic(content, code, left, right);
}

}  // namespace gs
