#pragma once
// The plain adapter the game's vocabulary registers over a core keyword (text, char, bool,
// the 16-bit unsigned "UInt16"), with the core type it replaced. Where the adapter fails
// (raises, or converts to null) and the core type gives the platform's result, the core type
// answers: text + a non-text operand holding a value ("a" + 1 is "a1"); char and UInt16
// arithmetic with numbers or chars, order comparisons, negation, ++ and --, conversions to
// numbers; the first value of an unset field (false, '\0', 0). Everything else — text + text,
// ==/!=, is/as, member calls, bool operators — stays the adapter's.
#include "script/RegHelper_Type.h"

namespace gs {

class RegHelper_TypeFallback final : public RegHelper_Type {
public:
    RegHelper_TypeFallback(const HostType* type, const String& keyword, Ref<IVKS_Type> core);

    // The core type behind it (tests).
    IVKS_Type* core() const noexcept { return core_.Get(); }

    Value DefValue() override;
    Value ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) override;
    Value Math2Value(VKS_Content& content, char16_t code, const Value& left, const VKS_TypedValue& right,
                     VKType*& returntype) override;
    bool MathLogic(VKS_Content& content, logictoken code, const Value& left, const VKS_TypedValue& right) override;

private:
    enum class Kind { Text, Char, UInt16, Bool };
    Ref<IVKS_Type> core_;
    Kind kind_;
};

}  // namespace gs
