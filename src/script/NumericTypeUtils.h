#pragma once
// Numeric promotion and arithmetic shared by the eleven number types. Both operands are
// brought into the platform decimal, computed there and converted back into the promoted
// result type; a failure (non-number operand, overflow, division by zero, result out of
// range) is reported through the success flag so the caller can fall back to the general
// host-type behaviour. Integer operands take an exact 128-bit path that gives the same
// results and failures as the decimal path.
#include <array>
#include <cstdint>

#include "platform/clr/Decimal.h"
#include "platform/clr/DecimalFast.h"
#include "platform/reflect/HostType.h"
#include "script/IVKS_Type.h"
#include "script/VKS_Value.h"

namespace gs {

class VKType;

namespace NumericTypeUtils {

constexpr int T_Double = 0;
constexpr int T_Float = 1;
constexpr int T_Long = 2;
constexpr int T_ULong = 3;
constexpr int T_Int = 4;
constexpr int T_UInt = 5;
constexpr int T_Short = 6;
constexpr int T_UShort = 7;
constexpr int T_SByte = 8;
constexpr int T_Byte = 9;
constexpr int T_Char = 10;
constexpr int kCount = 11;

constexpr bool IsFloatRank(int r) noexcept { return r == T_Double || r == T_Float; }

// The eleven host number types in rank order.
const std::array<const HostType*, kCount>& _TypeList();
// Rank of a host type / identity in _TypeList, -1 when it is none of them.
int RankOf(const HostType* type) noexcept;
int RankOf(const VKType* type) noexcept;
// The Value kind carrying each rank.
ValueKind KindOf(int rank) noexcept;
VKType* IdOf(int rank) noexcept;

// Throwing forms, as named: "unknown decimal type..." / "unknown target type..." for a
// type that is not a number type; overflow and conversion errors of the platform.
Decimal GetDecimalValue(const HostType* type, const Value& value);
Value Decimal2TargetType(const HostType* type, const Decimal& value);
// The promoted result type of a binary operation (see the rank rules); int for non-numbers.
const HostType* GetReturnType_Math2Value(const HostType* leftType, const HostType* rightType);
int GetReturnRank(int a, int b) noexcept;

// Generic over the original / left number type, given by its rank.
Value TryConvertTo(int originalRank, const Value& src, VKType* targetType, bool& convertSuccess);
Value Math2Value(int leftRank, char16_t opCode, const Value& left, const VKS_TypedValue& right,
                 VKType*& returntype, bool& math2ValueSuccess);
bool MathLogic(int leftRank, logictoken logicCode, const Value& left, const VKS_TypedValue& right,
               bool& mathLogicSuccess);

// The forms with a double or float operand by the short-decimal route (platform/clr/
// DecimalFast.h): true with the answer the decimal route gives; false when that route must
// decide (it then also reports every failure). Nothing has happened either way.
bool FastMath2(int leftRank, int rightRank, char16_t opCode, const Value& left, const Value& right, Value& out,
               int& resultRank) noexcept;
// The same on operands already taken, for a result of rank R (T_Double or T_Float): `out` the
// double, or the float widened. When the result is an exact short decimal that FromDouble of
// the double would give back (DecimalFast::ShortOfExact), `*taken` (when asked for) holds it and `exact` is true.
// With `owed`, such a result whose double is one exact division (below 2^53, scale up to
// 22, not zero) is left without its double: `out` is unset and `*owed` true, and the double is
// ToDouble of `*taken`, the same value by the same single rounding.
// `/` the fast quotient declined, and `%`, by the decimal.
bool SlowQuotient(int R, char16_t opCode, const DecimalFast::Scaled& a, const DecimalFast::Scaled& b,
                  double& out) noexcept;
[[gnu::always_inline]] inline bool FastMathTaken(int R, char16_t opCode, const DecimalFast::Scaled& a,
                                                 const DecimalFast::Scaled& b, double& out, DecimalFast::Scaled* taken,
                                                 bool& exact, bool* owed = nullptr) noexcept {
    exact = false;
    DecimalFast::Wide w;
    // Plain compares, not a jump table: a program's steps repeat the same few operators.
    if (opCode == u'+' || opCode == u'-') {
        if (!DecimalFast::AddSub(a, b, opCode == u'-', w)) return false;
    } else if (opCode == u'*') {
        if (!DecimalFast::Mul(a, b, w)) return false;
    } else if (opCode == u'/') {
        if (R == T_Double && DecimalFast::DivToDouble(a, b, out)) return true;
        return SlowQuotient(R, opCode, a, b, out);
    } else if (opCode == u'%') {
        return SlowQuotient(R, opCode, a, b, out);
    } else {
        return false;
    }
    if (R == T_Double) {
        exact = taken && DecimalFast::ShortOfExact(w, *taken);
        if (owed) {
            *owed = exact && w.coef != 0 && (w.coef >> 53) == 0 && w.scale <= 22;
            if (*owed) return true;
        }
        out = DecimalFast::ToDouble(w);
    } else {
        out = static_cast<double>(DecimalFast::ToSingle(w));
    }
    return true;
}
// The comparison's outcome (-1, 0, 1) of two numbers at least one of which is a double or float.
bool FastCompare(int leftRank, int rightRank, const Value& left, const Value& right, int& out) noexcept;
// A double or float converted to a number type, or a number converted to double or float.
bool FastConvert(int originalRank, const Value& src, int targetRank, Value& out) noexcept;
// The truth of a comparison code for a comparison outcome; false for an unknown code.
bool LogicOf(logictoken code, int c, bool& out) noexcept;

}  // namespace NumericTypeUtils
}  // namespace gs
