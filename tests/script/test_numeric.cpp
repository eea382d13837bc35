// Number types: promotion, decimal arithmetic, range failures and the fallbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/clr/Exceptions.h"
#include "script/NumericTypeUtils.h"
#include "script/VKS_Content.h"
#include "script/VKS_NumericTypes.h"
#include "script/VKType.h"

using namespace gs;
namespace N = gs::NumericTypeUtils;

namespace {

// Gives the tests one instance of each number type plus the content they calculate in. The caller
// names only plain values; the left operand's kind picks the type object that does the work.
struct Numbers {
    // The index into this array is the number's rank, so the order has to follow the N::T_
    // constants: of() looks types up by RankOf, and other tests index with N::T_Char or N::T_Byte
    // directly. A swapped pair would send values to the wrong type.
    Ref<VKS_Type_Numeric> types[N::kCount] = {
        Ref<VKS_Type_Numeric>(new VKS_Type_Double), Ref<VKS_Type_Numeric>(new VKS_Type_Float),
        Ref<VKS_Type_Numeric>(new VKS_Type_Long),   Ref<VKS_Type_Numeric>(new VKS_Type_ULong),
        Ref<VKS_Type_Numeric>(new VKS_Type_Int),    Ref<VKS_Type_Numeric>(new VKS_Type_UInt),
        Ref<VKS_Type_Numeric>(new VKS_Type_Short),  Ref<VKS_Type_Numeric>(new VKS_Type_UShort),
        Ref<VKS_Type_Numeric>(new VKS_Type_Sbyte),  Ref<VKS_Type_Numeric>(new VKS_Type_Byte),
        Ref<VKS_Type_Numeric>(new VKS_Type_Char)};
    Ref<VKS_Content> content = MakeRef<VKS_Content>(nullptr, false);

    // The script type of a value by its kind (as the cell type of a literal of that kind).
    VKS_Type_Numeric& of(const Value& v) {
        // The rank doubles as the array index, so v must be of one of the eleven number kinds.
        // Text, null and other values may only appear as right operands.
        int r = N::RankOf(v.Type());
        EXPECT_GE(r, 0);
        return *types[r];
    }
    // A null value has no host type, so its cell gets a null type as well.
    static VKType* idOf(const Value& v) { return v.IsNull() ? nullptr : VKType::From(v.Type()); }

    // Runs l op r the way a script would: the left value is passed bare, the right one as a cell
    // with its own type. Math2Value reports the promoted type through t, which is copied out only
    // when the caller asks for it.
    Value calc(const Value& l, char16_t op, const Value& r, VKType** rt = nullptr) {
        VKS_CellRef right = VKS_ContentValue::New(idOf(r), r);
        VKType* t = nullptr;
        Value v = of(l).Math2Value(*content, op, l, *right, t);
        if (rt) *rt = t;
        return v;
    }
    bool logic(const Value& l, logictoken op, const Value& r, VKType* rightType = nullptr) {
        VKS_CellRef right = VKS_ContentValue::New(rightType ? rightType : idOf(r), r);
        return of(l).MathLogic(*content, op, l, *right);
    }
    // The source value's type does the converting, so the target may be something that is not in
    // types, such as an enum, string or object.
    Value convert(const Value& v, const HostType* target) {
        return of(v).ConvertTo(*content, v, VKType::From(target));
    }
};

const CoreTypeSet& C() { return CoreTypes(); }

}  // namespace

// Each row checks both the promotion rule and the value. For example int -5 + uint 2 must be long
// -3, since neither operand type holds every value of the other, while long 5 + ulong 3 stays
// ulong 8.
TEST(NumericTypes, ArithmeticTable) {
    Numbers n;
    struct Case {
        const char* what;
        Value l;
        char16_t op;
        Value r;
        Value expected;
        // Null marks a row that must throw; its expected value is then not looked at.
        const HostType* type;
    };
    // The fractions show that the sum is done in decimal: 0.1 + 0.2 must equal 0.3 exactly, where
    // binary doubles give 0.30000000000000004. The "neg" rows multiply by int -1, so a negated
    // uint 7 becomes long -7. Long min / -1 is 9223372036854775808, one more than a long can hold,
    // and therefore throws.
    const Case cases[] = {
        {"7/2", int32_t(7), u'/', int32_t(2), int32_t(3), C().Int32},
        {"-7/2", int32_t(-7), u'/', int32_t(2), int32_t(-3), C().Int32},
        {"-7%2", int32_t(-7), u'%', int32_t(2), int32_t(-1), C().Int32},
        {"7%-2", int32_t(7), u'%', int32_t(-2), int32_t(1), C().Int32},
        {"7/2.0", int32_t(7), u'/', 2.0, 3.5, C().Double},
        {"0.1+0.2", 0.1, u'+', 0.2, 0.3, C().Double},
        {"'a'+1", char16_t(u'a'), u'+', int32_t(1), int32_t(98), C().Int32},
        {"'a'+'b'", char16_t(u'a'), u'+', char16_t(u'b'), int32_t(195), C().Int32},
        {"byte+byte", uint8_t(200), u'+', uint8_t(100), int32_t(300), C().Int32},
        {"sbyte*short", int8_t(-3), u'*', int16_t(7), int32_t(-21), C().Int32},
        {"uint+short", uint32_t(5), u'+', int16_t(2), uint32_t(7), C().UInt32},
        {"uint+char", uint32_t(5), u'+', char16_t(1), uint32_t(6), C().UInt32},
        {"int+uint", int32_t(-5), u'+', uint32_t(2), int64_t(-3), C().Int64},
        {"uint+int", uint32_t(4000000000u), u'+', int32_t(1), int64_t(4000000001LL), C().Int64},
        {"long+ulong", int64_t(5), u'+', uint64_t(3), uint64_t(8), C().UInt64},
        {"ulong*int", uint64_t(3), u'*', int32_t(4), uint64_t(12), C().UInt64},
        {"float+int", 1.5f, u'+', int32_t(1), 2.5f, C().Single},
        {"float+double", 0.1f, u'+', 0.2, 0.3, C().Double},
        {"double/3", 1.0, u'/', int32_t(3), 1.0 / 3.0, C().Double},
        {"neg short", int16_t(5), u'*', int32_t(-1), int32_t(-5), C().Int32},
        {"neg char", char16_t(u'A'), u'*', int32_t(-1), int32_t(-65), C().Int32},
        {"neg uint", uint32_t(7), u'*', int32_t(-1), int64_t(-7), C().Int64},
        {"neg ulong 0", uint64_t(0), u'*', int32_t(-1), uint64_t(0), C().UInt64},
        {"long max", std::numeric_limits<int64_t>::max(), u'-', int64_t(1), std::numeric_limits<int64_t>::max() - 1,
         C().Int64},
        {"ulong max/1", std::numeric_limits<uint64_t>::max(), u'/', uint64_t(1), std::numeric_limits<uint64_t>::max(),
         C().UInt64},
        {"long min/-1 as decimal", std::numeric_limits<int64_t>::min(), u'/', int64_t(-1), Value(), nullptr},
        {"double%", 7.5, u'%', 2.0, 1.5, C().Double},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, as all rows share the same checks.
        SCOPED_TRACE(c.what);
        if (!c.type) {
            EXPECT_ANY_THROW(n.calc(c.l, c.op, c.r));
            continue;
        }
        VKType* rt = nullptr;
        Value v = n.calc(c.l, c.op, c.r, &rt);
        // The reported script type and the kind the value really carries are separate outputs, so
        // both are checked against the row.
        EXPECT_EQ(rt, VKType::From(c.type));
        EXPECT_EQ(v.Type(), c.type);
        EXPECT_TRUE(v.Equals(c.expected)) << v.ToString().ToUtf8() << " vs " << c.expected.ToString().ToUtf8();
    }
}

// Whatever goes wrong inside the calculation, the caller must see the one exception class. Int max
// + 1 is computed as 2147483648 but int + int stays int, so it does not fit. Long -5 + ulong 3 is
// -2, which the promoted ulong cannot hold. Dividing 1.0 by 0.0 fails too instead of giving
// infinity, and text is refused for every operator but +.
TEST(NumericTypes, FailuresEndInOperatorNotSupported) {
    Numbers n;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Value l;
        char16_t op;
        Value r;
    };
    const Case cases[] = {
        {"int max + 1", int32_t(2147483647), u'+', int32_t(1)},
        {"int min - 1", int32_t(-2147483647 - 1), u'-', int32_t(1)},
        {"int / 0", int32_t(1), u'/', int32_t(0)},
        {"int % 0", int32_t(1), u'%', int32_t(0)},
        {"double / 0", 1.0, u'/', 0.0},
        {"NaN + 1", nan, u'+', int32_t(1)},
        {"1 + inf", int32_t(1), u'+', inf},
        {"negative long + ulong", int64_t(-5), u'+', uint64_t(3)},
        {"neg ulong", uint64_t(5), u'*', int32_t(-1)},
        {"ulong * ulong overflow", std::numeric_limits<uint64_t>::max(), u'*', uint64_t(2)},
        {"unknown operator", int32_t(1), u'^', int32_t(1)},
        {"1 - text", int32_t(1), u'-', Value(String("x"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(n.calc(c.l, c.op, c.r), NotSupportedException);
    }
}

// With text on the right, + leaves arithmetic altogether: the number is turned into its text and
// the result type is string, not a promoted number type.
TEST(NumericTypes, TextOperandConcatenates) {
    Numbers n;
    VKType* rt = nullptr;
    Value v = n.calc(int32_t(1), u'+', Value(String("x")), &rt);
    EXPECT_EQ(rt, CoreIds().String);
    EXPECT_EQ(v.AsString(), String("1x"));
    v = n.calc(0.5, u'+', Value(String("y")), &rt);
    EXPECT_EQ(v.AsString(), String("0.5y"));
}

TEST(NumericTypes, Comparisons) {
    Numbers n;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Holds only because both sides are compared as decimals; in binary, 0.1f widened to double is
    // about 0.1000000015 and differs from 0.1.
    EXPECT_TRUE(n.logic(0.1f, logictoken::equal, 0.1));
    EXPECT_TRUE(n.logic(int32_t(1), logictoken::less, 1.5));
    EXPECT_TRUE(n.logic(char16_t(u'a'), logictoken::equal, int32_t(97)));
    // The operands must not be brought to ulong first: -1 would wrap to 18446744073709551615 and
    // the two would look equal.
    EXPECT_TRUE(n.logic(uint64_t(18446744073709551615ull), logictoken::more, int64_t(-1)));
    EXPECT_TRUE(n.logic(int64_t(-1), logictoken::less_equal, int64_t(-1)));
    EXPECT_FALSE(n.logic(int32_t(3), logictoken::more_equal, int32_t(4)));
    EXPECT_TRUE(n.logic(int32_t(3), logictoken::not_equal, int32_t(4)));
    // Non-numbers: value equality for == and !=, an error for the order comparisons.
    EXPECT_FALSE(n.logic(int32_t(1), logictoken::equal, Value(String("1"))));
    // The right cell here has neither type nor value. A missing value counts as different from any
    // number, so this is true and not an error.
    EXPECT_TRUE(n.logic(int32_t(1), logictoken::not_equal, Value()));
    EXPECT_THROW(n.logic(int32_t(1), logictoken::less, Value(String("x"))), NotSupportedException);
    // NaN: the decimal path fails; value equality says NaN equals NaN.
    EXPECT_TRUE(n.logic(nan, logictoken::equal, nan));
    // The opposite of plain C++ doubles, where nan != nan is true.
    EXPECT_FALSE(n.logic(nan, logictoken::not_equal, nan));
    // Value equality cannot answer an order question, so there is no fallback and the comparison
    // throws, as it does for text.
    EXPECT_THROW(n.logic(nan, logictoken::less, 1.0), NotSupportedException);
}

// A conversion that cannot be done answers a null value and does not throw, unlike the arithmetic
// above.
TEST(NumericTypes, Conversions) {
    Numbers n;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Value v;
        const HostType* target;
        std::optional<Value> expected;   // nullopt: null result
    };
    // Fractions are cut toward zero, so -3.99 gives -3 and not -4. 16777217 is 2^24 + 1, which a
    // float cannot represent, and rounds to 16777216. 1e19 lies above the long maximum but below
    // the ulong maximum, so it must not pass through a long on the way.
    const Case cases[] = {
        {"float 0.1 to double", 0.1f, C().Double, Value(0.1)},
        {"3.99 to int", 3.99, C().Int32, Value(int32_t(3))},
        {"-3.99 to int", -3.99, C().Int32, Value(int32_t(-3))},
        {"300 to byte", int32_t(300), C().Byte, std::nullopt},
        {"-1 to uint", int32_t(-1), C().UInt32, std::nullopt},
        {"65 to char", int32_t(65), C().Char, Value(char16_t(u'A'))},
        {"char to int", char16_t(u'a'), C().Int32, Value(int32_t(97))},
        {"long to short", int64_t(-32768), C().Int16, Value(int16_t(-32768))},
        {"ulong max to long", std::numeric_limits<uint64_t>::max(), C().Int64, std::nullopt},
        {"int to float", int32_t(16777217), C().Single, Value(16777216.0f)},
        {"double to ulong", 1e19, C().UInt64, Value(uint64_t(10000000000000000000ull))},
        {"NaN to int", nan, C().Int32, std::nullopt},
        {"int to text", int32_t(5), C().String, std::nullopt},
        {"int to bool", int32_t(1), C().Boolean, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value v = n.convert(c.v, c.target);
        // The null check has to come first and skip the rest, because reading an empty optional is
        // undefined.
        if (!c.expected) {
            EXPECT_TRUE(v.IsNull()) << v.ToString().ToUtf8();
            continue;
        }
        EXPECT_EQ(v.Type(), c.target);
        EXPECT_TRUE(v.Equals(*c.expected)) << v.ToString().ToUtf8();
    }
    // NaN to double keeps the NaN (same type, unchanged); to object the value itself.
    Value same = n.convert(nan, C().Double);
    // Stops the test here if the kind is wrong, before AsDouble reads the value.
    ASSERT_EQ(same.Kind(), ValueKind::Double);
    EXPECT_TRUE(std::isnan(same.AsDouble()));
    EXPECT_TRUE(n.convert(int32_t(7), C().Object).Equals(Value(int32_t(7))));
}

// A number becomes an enum value by its underlying number: int 1 gives the member value 1, which
// is Green, tagged with the enum's own host type.
TEST(NumericTypes, ConvertToEnum) {
    Numbers n;
    HostType* e = HostType::Create(String("NumTestColor"), String("Tests"), TypeFlags::Enum | TypeFlags::ValueType,
                                   CoreTypes().Enum);
    e->SetEnum(CoreTypes().Int32, {{String("Red"), 0}, {String("Green"), 1}});
    // Sets the kind in which values of this type are carried, matching the IsEnum check on the
    // result.
    e->SetCarrierKind(ValueKind::Enum);
    Value v = n.convert(int32_t(1), e);
    ASSERT_TRUE(v.IsEnum());
    EXPECT_EQ(v.EnumType(), e);
    EXPECT_EQ(v.EnumValue(), 1);
}

TEST(NumericTypes, DefValuesAndReturnTypes) {
    Numbers n;
    // The default is a zero of the type's own kind: a char '\0' here and not an int 0, which the
    // kind check would reject.
    Value c = n.types[N::T_Char]->DefValue();
    ASSERT_EQ(c.Kind(), ValueKind::Char);
    EXPECT_EQ(c.AsChar(), u'\0');
    Value d = n.types[N::T_Double]->DefValue();
    ASSERT_EQ(d.Kind(), ValueKind::Double);
    EXPECT_EQ(d.AsDouble(), 0.0);
    EXPECT_EQ(n.types[N::T_Byte]->keyword(), String("byte"));
    EXPECT_EQ(n.types[N::T_Byte]->type(), VKType::From(C().Byte));

    // The promotion rule is asked by types alone, without values. The ulong side wins over long,
    // float wins over any integer, and types narrower than int meet at int. The string row shows
    // that a non-number does not raise an error here but ends at int.
    EXPECT_EQ(N::GetReturnType_Math2Value(C().Int64, C().UInt64), C().UInt64);
    EXPECT_EQ(N::GetReturnType_Math2Value(C().UInt32, C().SByte), C().UInt32);
    EXPECT_EQ(N::GetReturnType_Math2Value(C().Char, C().Char), C().Int32);
    EXPECT_EQ(N::GetReturnType_Math2Value(C().Single, C().UInt64), C().Single);
    EXPECT_EQ(N::GetReturnType_Math2Value(C().String, C().Int16), C().Int32);
    // The type decides, not the content: the text "1" is not parsed as a number.
    EXPECT_THROW(N::GetDecimalValue(C().String, Value(String("1"))), Exception);
    // 256 is one past the byte range. At this level the failure is an exception, which
    // decimalReference below relies on.
    EXPECT_THROW(N::Decimal2TargetType(C().Byte, Decimal(256)), OverflowException);
}

// The integer fast path must agree with the decimal algorithm on every operation it takes.
namespace {
// The decimal algorithm written out: both operands to decimal, compute, back to the
// promoted type; any error is a failure.
bool decimalReference(int lr, char16_t op, const Value& l, int rr, const Value& r, Value& out) {
    // The try spans reading the operands, computing and converting back, so a failure at any of
    // these steps gives false. Only on success does out hold a result.
    try {
        Decimal d1 = N::GetDecimalValue(N::_TypeList()[lr], l);
        Decimal d2 = N::GetDecimalValue(N::_TypeList()[rr], r);
        Decimal d;
        // The default branch stands for %, so callers may pass only the five arithmetic operators.
        switch (op) {
            case u'+': d = d1 + d2; break;
            case u'-': d = d1 - d2; break;
            case u'*': d = d1 * d2; break;
            case u'/': d = d1 / d2; break;
            default: d = d1 % d2; break;
        }
        // The range check happens here: ulong 3 - ulong 5 is a valid decimal -2, but converting it
        // to ulong throws.
        out = N::Decimal2TargetType(N::GetReturnType_Math2Value(N::_TypeList()[lr], N::_TypeList()[rr]), d);
        return true;
    } catch (const Exception&) {
        return false;
    }
}
}  // namespace

// Runs each operand pair through both ways and demands the same success or failure, the same kind
// and the same value. Rank pairs are taken in both orders, as promotion and division depend on
// which side an operand is.
TEST(NumericTypes, IntegerFastPathMatchesDecimalPath) {
    // Mostly the limits of the integer types, where sums and products are likeliest to leave the
    // range.
    const int64_t samples[] = {0, 1, -1, 2, -7, 7, 127, -128, 255, 32767, -32768, 65535, 2147483647, -2147483648LL,
                               4294967295LL, 1000000007, -999999999999LL, std::numeric_limits<int64_t>::max(),
                               std::numeric_limits<int64_t>::min()};
    const int ranks[] = {N::T_Long, N::T_ULong, N::T_Int, N::T_UInt, N::T_Short, N::T_SByte, N::T_Byte, N::T_Char};
    for (int lr : ranks)
        for (int rr : ranks)
            for (int64_t a : samples)
                for (int64_t b : samples) {
                    bool okA, okB;
                    Value la = N::TryConvertTo(N::T_Long, Value(a), N::IdOf(lr), okA);
                    Value rb = N::TryConvertTo(N::T_Long, Value(b), N::IdOf(rr), okB);
                    // Samples that do not fit the rank are left out, for instance -1 as ulong or
                    // 255 as sbyte. Converted values would otherwise differ from what the message
                    // prints.
                    if (!okA || !okB) continue;
                    VKS_CellRef right = VKS_ContentValue::New(N::IdOf(rr), rb);
                    for (char16_t op : {u'+', u'-', u'*', u'/', u'%'}) {
                        VKType* t = nullptr;
                        bool ok;
                        // Failure comes back through ok and not as an exception, so it can be
                        // compared with the reference directly.
                        Value fast = N::Math2Value(lr, op, la, *right, t, ok);
                        Value ref;
                        bool refOk = decimalReference(lr, op, la, rr, rb, ref);
                        // Success must be compared before the values: after a failure ref is still
                        // empty and there is nothing to match.
                        ASSERT_EQ(ok, refOk) << a << " " << char(op) << " " << b << " ranks " << lr << "," << rr;
                        if (!ok) continue;
                        ASSERT_EQ(fast.Type(), ref.Type());
                        ASSERT_TRUE(fast.Equals(ref)) << a << " " << char(op) << " " << b;
                    }
                }
    // Large ulong operands too.
    const uint64_t big[] = {18446744073709551615ull, 18446744073709551614ull, 9223372036854775808ull, 3ull};
    // The samples above start as int64, so they stop at the long maximum; these go beyond it.
    // 9223372036854775808 * 3 fits a decimal but not a ulong, so the reference fails on converting
    // back, and the fast path has to notice the same overflow by its own means.
    for (uint64_t a : big)
        for (uint64_t b : big) {
            VKS_CellRef right = VKS_ContentValue::New(N::IdOf(N::T_ULong), Value(b));
            for (char16_t op : {u'+', u'-', u'*', u'/', u'%'}) {
                VKType* t = nullptr;
                bool ok;
                Value fast = N::Math2Value(N::T_ULong, op, Value(a), *right, t, ok);
                Value ref;
                bool refOk = decimalReference(N::T_ULong, op, Value(a), N::T_ULong, Value(b), ref);
                ASSERT_EQ(ok, refOk) << a << " " << char(op) << " " << b;
                if (ok) {
                    ASSERT_TRUE(fast.Equals(ref)) << a << " " << char(op) << " " << b;
                }
            }
        }
}
