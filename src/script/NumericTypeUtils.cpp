/*
 * Converts, computes and compares script numbers of eleven numeric types, each known by a rank
 * that indexes the tables here. An operation tries its routes from cheapest to most general:
 * 128-bit integers when both sides are integers held in their own kind, then a short-decimal route
 * when a float or double takes part, then Decimal. The order affects only which route answers
 * first; a route that declines leaves the work to the next. TryConvertTo, Math2Value and MathLogic
 * report failure through a success flag, while GetDecimalValue and Decimal2TargetType throw.
 */
#include "script/NumericTypeUtils.h"

#include <limits>

#include "platform/clr/DecimalFast.h"
#include "platform/clr/Exceptions.h"
#include "script/RegHelper_Type.h"
#include "script/VKType.h"

namespace gs::NumericTypeUtils {
namespace {

using i128 = __int128;

// Indexed by rank, so the order must match the rank constants, kRanges and _TypeList. A row moved
// in one table alone would make values be read or boxed as the wrong type.
constexpr ValueKind kKinds[kCount] = {ValueKind::Double, ValueKind::Single, ValueKind::Int64,  ValueKind::UInt64,
                                      ValueKind::Int32,  ValueKind::UInt32, ValueKind::Int16,  ValueKind::UInt16,
                                      ValueKind::SByte,  ValueKind::Byte,   ValueKind::Char};

constexpr bool isFloatRank(int r) { return r == T_Double || r == T_Float; }
constexpr bool isSignedRank(int r) { return r == T_Long || r == T_Int || r == T_Short || r == T_SByte; }

// Range of every integer rank (index = rank; floats unused).
struct Range {
    // Both bounds are inclusive. 128 bits let one type hold the lowest int64 as well as the
    // highest uint64.
    i128 lo, hi;
};
constexpr Range kRanges[kCount] = {
    {0, 0},
    {0, 0},
    {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()},
    {0, std::numeric_limits<uint64_t>::max()},
    {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
    {0, std::numeric_limits<uint32_t>::max()},
    {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()},
    {0, std::numeric_limits<uint16_t>::max()},
    {std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max()},
    {0, std::numeric_limits<uint8_t>::max()},
    {0, 0xFFFF},
};

// An integer operand whose value is carried exactly as its rank says (the usual case).
inline bool exactInteger(int rank, const Value& v, i128& out) noexcept {
    // Float ranks and -1 lie below T_Long, so this test also keeps a negative rank from indexing
    // kKinds. A value held in another kind is refused, not converted; the callers then fall back
    // to toDecimal, which converts it.
    if (rank < T_Long || v.Kind() != kKinds[rank]) return false;
    if (rank == T_Char) out = v.AsChar();
    else if (isSignedRank(rank)) out = v.AsInt64();
    else out = static_cast<i128>(v.AsUInt64());
    return true;
}

// Only for integer ranks: the float rows are {0, 0} and would let nothing but zero through.
inline bool inRange(int rank, i128 x) noexcept { return x >= kRanges[rank].lo && x <= kRanges[rank].hi; }

// The boxed integer of a rank; x is in range.
inline Value integerValue(int rank, i128 x) noexcept {
    // The cast would silently cut a value that does not fit, so callers test inRange first. The
    // default branch serves T_Char, and a float rank would land there too, so it must be kept out
    // beforehand.
    switch (rank) {
        case T_Long: return Value(static_cast<int64_t>(x));
        case T_ULong: return Value(static_cast<uint64_t>(x));
        case T_Int: return Value(static_cast<int32_t>(x));
        case T_UInt: return Value(static_cast<uint32_t>(x));
        case T_Short: return Value(static_cast<int16_t>(x));
        case T_UShort: return Value(static_cast<uint16_t>(x));
        case T_SByte: return Value(static_cast<int8_t>(x));
        case T_Byte: return Value(static_cast<uint8_t>(x));
        default: return Value(static_cast<char16_t>(x));
    }
}

// The value brought to its rank's type by the general conversion, then widened to decimal.
bool toDecimal(int rank, const Value& v, Decimal& out) noexcept {
    if (rank < 0) return false;
    // Lives as long as the function because p may point at it further down.
    Value converted;
    const Value* p = &v;
    if (v.Kind() != kKinds[rank]) {
        // The conversion may throw, and this function is noexcept, so an escaping exception would
        // end the program. It becomes a plain false instead.
        try {
            converted = VKS_ConvertChangeType(v, kKinds[rank]);
        } catch (...) {
            return false;
        }
        p = &converted;
    }
    switch (rank) {
        case T_Double: return Decimal::TryFromDouble(p->AsDouble(), out) == DecimalStatus::Ok;
        case T_Float: return Decimal::TryFromSingle(p->AsSingle(), out) == DecimalStatus::Ok;
        case T_Char: out = Decimal(static_cast<uint32_t>(p->AsChar())); return true;
        default:
            out = isSignedRank(rank) ? Decimal(p->AsInt64()) : Decimal(p->AsUInt64());
            return true;
    }
}

// The decimal in a rank's type; a null Value when it does not fit (no number result is null).
template <class T>
inline Value integerOrNull(const Decimal& d) noexcept {
    // T picks both the range TryToInteger tests and the kind of the boxed result.
    T x;
    if (!d.TryToInteger(x)) return Value();
    return Value(x);
}

// Float and double targets give a value here; the integer targets can give null, which callers
// read as "does not fit".
Value fromDecimal(int rank, const Decimal& d) noexcept {
    switch (rank) {
        case T_Double: return Value(d.ToDouble());
        case T_Float: return Value(d.ToSingle());
        case T_Long: return integerOrNull<int64_t>(d);
        case T_ULong: return integerOrNull<uint64_t>(d);
        case T_Int: return integerOrNull<int32_t>(d);
        case T_UInt: return integerOrNull<uint32_t>(d);
        case T_Short: return integerOrNull<int16_t>(d);
        case T_UShort: return integerOrNull<uint16_t>(d);
        case T_SByte: return integerOrNull<int8_t>(d);
        case T_Byte: return integerOrNull<uint8_t>(d);
        case T_Char: {
            // Read as a 16-bit number, then cast, so that the result is boxed as a character and
            // not as a ushort.
            uint16_t x;
            if (!d.TryToInteger(x)) return Value();
            return Value(static_cast<char16_t>(x));
        }
        default: return Value();
    }
}

// An operand as the short-decimal route takes it: carried as its rank says, and short.
[[gnu::always_inline]] inline bool fastOperand(int rank, const Value& v, DecimalFast::Scaled& out) noexcept {
    // There is no range check on rank here; the Fast functions call anyFloat first, which refuses
    // ranks outside the table. A false answer means only that this route declines, not that the
    // operation fails.
    if (v.Kind() != kKinds[rank]) return false;
    switch (rank) {
        case T_Double: return DecimalFast::FromDouble(v.AsDouble(), out) == DecimalFast::Take::Ok;
        case T_Float: return DecimalFast::FromSingle(v.AsSingle(), out) == DecimalFast::Take::Ok;
        case T_Char: out = DecimalFast::FromUInt64(v.AsChar()); return true;
        default:
            out = isSignedRank(rank) ? DecimalFast::FromInt64(v.AsInt64()) : DecimalFast::FromUInt64(v.AsUInt64());
            return true;
    }
}

inline bool anyFloat(int a, int b) noexcept {
    return a >= 0 && b >= 0 && a < kCount && b < kCount && (isFloatRank(a) || isFloatRank(b));
}

}  // namespace

const std::array<const HostType*, kCount>& _TypeList() {
    // Built on the first call and then shared, in the same order as kKinds, so that an index is a
    // rank.
    static const std::array<const HostType*, kCount> list = [] {
        const CoreTypeSet& c = CoreTypes();
        return std::array<const HostType*, kCount>{c.Double, c.Single, c.Int64, c.UInt64, c.Int32, c.UInt32,
                                                   c.Int16,  c.UInt16, c.SByte, c.Byte,   c.Char};
    }();
    return list;
}

// Matches by pointer identity; null or a type outside the list gives -1, which the other functions
// treat as "not numeric".
int RankOf(const HostType* type) noexcept {
    if (!type) return -1;
    const auto& l = _TypeList();
    for (int i = 0; i < kCount; ++i)
        if (l[static_cast<std::size_t>(i)] == type) return i;
    return -1;
}

int RankOf(const VKType* type) noexcept { return type ? type->numericRank : -1; }

ValueKind KindOf(int rank) noexcept { return rank >= 0 && rank < kCount ? kKinds[rank] : ValueKind::Null; }

namespace {
struct IdTable {
    // One script type identity per rank, looked up once so that IdOf costs only an index.
    VKType* ids[kCount];
    IdTable() {
        for (int i = 0; i < kCount; ++i) ids[i] = VKType::From(_TypeList()[static_cast<std::size_t>(i)]);
    }
};
const IdTable& idTable() {
    static const IdTable t;
    return t;
}
}  // namespace

VKType* IdOf(int rank) noexcept { return rank >= 0 && rank < kCount ? idTable().ids[rank] : nullptr; }

// The order of the tests is the promotion rule. Ulong is tested before long, so long with ulong
// gives ulong, and a negative result of that pair then fails the range test. Int with uint gives
// long, and anything smaller gives int: short 30000 + short 30000 is int 60000.
int GetReturnRank(int a, int b) noexcept {
    if (a == T_Double || b == T_Double) return T_Double;
    if (a == T_Float || b == T_Float) return T_Float;
    if (a == T_ULong || b == T_ULong) return T_ULong;
    if (a == T_Long || b == T_Long || (a == T_Int && b == T_UInt) || (a == T_UInt && b == T_Int)) return T_Long;
    if (a == T_UInt || b == T_UInt) return T_UInt;
    return T_Int;
}

const HostType* GetReturnType_Math2Value(const HostType* leftType, const HostType* rightType) {
    // The index stays valid even when RankOf gives -1, because GetReturnRank answers one of the
    // listed ranks for any input.
    return _TypeList()[static_cast<std::size_t>(GetReturnRank(RankOf(leftType), RankOf(rightType)))];
}

Decimal GetDecimalValue(const HostType* type, const Value& value) {
    int rank = RankOf(type);
    if (rank < 0) throw Exception(String("unknown decimal type..."));
    // Unlike in toDecimal, an exception from this conversion reaches the caller.
    Value converted = value.Kind() == kKinds[rank] ? value : VKS_ConvertChangeType(value, kKinds[rank]);
    Decimal d;
    switch (rank) {
        case T_Double: return Decimal::FromDouble(converted.AsDouble());
        case T_Float: return Decimal::FromSingle(converted.AsSingle());
        default:
            if (!toDecimal(rank, converted, d)) throw OverflowException();
            return d;
    }
}

Value Decimal2TargetType(const HostType* type, const Decimal& value) {
    int rank = RankOf(type);
    if (rank < 0) throw Exception(String("unknown target type..."));
    Value out = fromDecimal(rank, value);
    // A null from fromDecimal can only mean a number that does not fit, since the rank was checked
    // above.
    if (out.IsNull()) throw OverflowException(String("Value was either too large or too small for the target type."));
    return out;
}

Value TryConvertTo(int originalRank, const Value& src, VKType* targetType, bool& convertSuccess) {
    convertSuccess = false;
    int target = RankOf(targetType);
    if (target < 0 || originalRank < 0) return Value();
    i128 x;
    // Integer to integer needs no decimal: int 300 to byte fails the range test and gives null
    // with convertSuccess false, while int 200 gives byte 200.
    if (!isFloatRank(target) && exactInteger(originalRank, src, x)) {
        if (!inRange(target, x)) return Value();
        convertSuccess = true;
        return integerValue(target, x);
    }
    {
        Value fast;
        // True means the route has decided, not that the conversion worked: a null in fast is a
        // final "out of range", so the decimal route is not tried again.
        if (FastConvert(originalRank, src, target, fast)) {
            convertSuccess = !fast.IsNull();
            return fast;
        }
    }
    // Left for integers held in a kind other than their rank's, and for floating values the short
    // route declined.
    Decimal d;
    if (!toDecimal(originalRank, src, d)) return Value();
    Value out = fromDecimal(target, d);
    convertSuccess = !out.IsNull();
    return out;
}

Value Math2Value(int leftRank, char16_t opCode, const Value& left, const VKS_TypedValue& right,
                 VKType*& returntype, bool& math2ValueSuccess) {
    // Both outputs are cleared first and set only just before a successful return, so each failure
    // leaves returntype null.
    math2ValueSuccess = false;
    returntype = nullptr;
    int rightRank = RankOf(right.type);
    if (leftRank < 0 || rightRank < 0) return Value();
    int R = GetReturnRank(leftRank, rightRank);
    i128 a, b;
    if (exactInteger(leftRank, left, a) && exactInteger(rightRank, right.value, b)) {
        // Exact integer arithmetic: decimal quotients of 64-bit operands never round across
        // an integer, so truncating here gives the decimal path's result.
        i128 r;
        // Sums and differences of 64-bit operands cannot overflow 128 bits, and the lowest int64
        // divided by -1 is simply 2^63 here, which the range test then refuses for long. Only a
        // product can overflow: the highest ulong squared is close to 2^128.
        switch (opCode) {
            case u'+': r = a + b; break;
            case u'-': r = a - b; break;
            case u'*':
                if (__builtin_mul_overflow(a, b, &r)) return Value();   // beyond every result type
                break;
            case u'/': if (b == 0) return Value(); r = a / b; break;
            case u'%': if (b == 0) return Value(); r = a % b; break;
            default: return Value();
        }
        // Both operands are integers, so R is an integer type.
        if (!inRange(R, r)) return Value();
        // Results do not wrap or widen: int 2000000000 + int 2000000000 is 4000000000, above the
        // int limit 2147483647, so it has already returned null.
        returntype = IdOf(R);
        math2ValueSuccess = true;
        return integerValue(R, r);
    }
    {
        Value fast;
        int fr;
        if (FastMath2(leftRank, rightRank, opCode, left, right.value, fast, fr)) {
            returntype = IdOf(fr);
            math2ValueSuccess = true;
            return fast;
        }
    }
    Decimal d1, d2, r;
    if (!toDecimal(leftRank, left, d1) || !toDecimal(rightRank, right.value, d2)) return Value();
    DecimalStatus st;
    switch (opCode) {
        case u'+': st = Decimal::TryAdd(d1, d2, r); break;
        case u'-': st = Decimal::TrySubtract(d1, d2, r); break;
        case u'*': st = Decimal::TryMultiply(d1, d2, r); break;
        case u'/': st = Decimal::TryDivide(d1, d2, r); break;
        case u'%': st = Decimal::TryRemainder(d1, d2, r); break;
        default: return Value();
    }
    if (st != DecimalStatus::Ok) return Value();
    // The calculation may succeed in decimal and still not fit R, so null is tested before
    // returntype is set.
    Value out = fromDecimal(R, r);
    if (out.IsNull()) return Value();
    returntype = IdOf(R);
    math2ValueSuccess = true;
    return out;
}

bool MathLogic(int leftRank, logictoken logicCode, const Value& left, const VKS_TypedValue& right,
               bool& mathLogicSuccess) {
    // A false return is also a valid answer, so callers must read this flag to tell "not less"
    // from "could not compare".
    mathLogicSuccess = false;
    int rightRank = RankOf(right.type);
    if (leftRank < 0 || rightRank < 0) return false;
    // Holds the sign of left against right, whichever route sets it. The FastCompare branch below
    // is empty because the call itself writes c.
    int c;
    i128 a, b;
    if (exactInteger(leftRank, left, a) && exactInteger(rightRank, right.value, b)) {
        // Compared in 128 bits, so signs survive mixed types: long -1 against ulong 1 gives -1,
        // with no wrap to a huge unsigned number.
        c = a < b ? -1 : (a > b ? 1 : 0);
    } else if (FastCompare(leftRank, rightRank, left, right.value, c)) {
    } else {
        Decimal d1, d2;
        if (!toDecimal(leftRank, left, d1) || !toDecimal(rightRank, right.value, d2)) return false;
        c = Decimal::Compare(d1, d2);
    }
    bool result;
    if (!LogicOf(logicCode, c, result)) return false;
    mathLogicSuccess = true;
    return result;
}

// Only the sign of c counts: with c = -1, less, less_equal and not_equal are true. A code outside
// the six returns false and leaves out untouched.
bool LogicOf(logictoken code, int c, bool& out) noexcept {
    switch (code) {
        case logictoken::less: out = c < 0; return true;
        case logictoken::less_equal: out = c <= 0; return true;
        case logictoken::more: out = c > 0; return true;
        case logictoken::more_equal: out = c >= 0; return true;
        case logictoken::equal: out = c == 0; return true;
        case logictoken::not_equal: out = c != 0; return true;
    }
    return false;
}

bool SlowQuotient(int R, char16_t opCode, const DecimalFast::Scaled& a, const DecimalFast::Scaled& b,
                  double& out) noexcept {
    // The decimal does these, from operands already taken.
    Decimal r;
    const Decimal d1 = DecimalFast::ToDecimal(a), d2 = DecimalFast::ToDecimal(b);
    // Any opCode other than '/' is worked out as a remainder, so callers must pass only '/' or
    // '%'.
    if ((opCode == u'/' ? Decimal::TryDivide(d1, d2, r) : Decimal::TryRemainder(d1, d2, r)) != DecimalStatus::Ok)
        return false;
    // For a float result the decimal is rounded to single before widening, so out holds exactly a
    // float's value and a later cast back loses nothing.
    out = R == T_Double ? r.ToDouble() : static_cast<double>(r.ToSingle());
    return true;
}

bool FastMath2(int leftRank, int rightRank, char16_t opCode, const Value& left, const Value& right, Value& out,
               int& resultRank) noexcept {
    if (!anyFloat(leftRank, rightRank)) return false;
    DecimalFast::Scaled a, b;
    if (!fastOperand(leftRank, left, a) || !fastOperand(rightRank, right, b)) return false;
    // With at least one floating operand this agrees with GetReturnRank: double wins, otherwise
    // float, so int with float gives float.
    const int R = leftRank == T_Double || rightRank == T_Double ? T_Double : T_Float;
    double d;
    bool exact;
    if (!FastMathTaken(R, opCode, a, b, d, nullptr, exact)) return false;
    out = R == T_Double ? Value(d) : Value(static_cast<float>(d));
    resultRank = R;
    return true;
}

bool FastCompare(int leftRank, int rightRank, const Value& left, const Value& right, int& out) noexcept {
    if (!anyFloat(leftRank, rightRank)) return false;
    DecimalFast::Scaled a, b;
    if (!fastOperand(leftRank, left, a) || !fastOperand(rightRank, right, b)) return false;
    out = DecimalFast::Compare(a, b);
    return true;
}

bool FastConvert(int originalRank, const Value& src, int targetRank, Value& out) noexcept {
    // A float on either side is enough, so this serves int to double as well as double to int.
    if (!anyFloat(originalRank, targetRank)) return false;
    DecimalFast::Scaled a;
    if (!fastOperand(originalRank, src, a)) return false;
    const DecimalFast::Wide w{a.coef, a.scale, a.neg};
    switch (targetRank) {
        case T_Double: out = Value(DecimalFast::ToDouble(w)); return true;
        case T_Float: out = Value(DecimalFast::ToSingle(w)); return true;
        default: {
            // Truncated toward zero; out of range gives no value, as the decimal's range check.
            const uint64_t mag = DecimalFast::TruncatedMagnitude(a);
            // The magnitude is widened before the sign is applied, so 2^63 can become the lowest
            // int64. For example -3.9 has magnitude 3 and gives -3, and -0.5 gives 0, which fits
            // even an unsigned target.
            const i128 x = a.neg ? -static_cast<i128>(mag) : static_cast<i128>(mag);
            out = inRange(targetRank, x) ? integerValue(targetRank, x) : Value();
            return true;
        }
    }
}

}  // namespace gs::NumericTypeUtils
