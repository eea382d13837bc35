// The short-decimal route of double and float arithmetic against the decimal route it stands
// in for: every operator, comparison and conversion with a double or float operand, on random
// and edge operands, must give the same bits and the same failures. GS_NUMERIC_CASES sets the
// case count (sanitizer builds default to fewer).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/clr/Decimal.h"
#include "platform/clr/DecimalFast.h"
#include "script/NumericTypeUtils.h"
#include "script/VKS_NumProgram.h"
#include "script/VKS_Value.h"

using namespace gs;
namespace N = gs::NumericTypeUtils;

namespace {

// ---- the decimal route, step by step, as the number types took it before the fast route ----

bool refDecimal(int rank, const Value& v, Decimal& out) {
    switch (rank) {
        case N::T_Double: return Decimal::TryFromDouble(v.AsDouble(), out) == DecimalStatus::Ok;
        case N::T_Float: return Decimal::TryFromSingle(v.AsSingle(), out) == DecimalStatus::Ok;
        case N::T_Char: out = Decimal(static_cast<uint32_t>(v.AsChar())); return true;
        case N::T_Long: case N::T_Int: case N::T_Short: case N::T_SByte: out = Decimal(v.AsInt64()); return true;
        default: out = Decimal(v.AsUInt64()); return true;
    }
}

template <class T>
Value refInteger(const Decimal& d) {
    T x;
    return d.TryToInteger(x) ? Value(x) : Value();
}

Value refBack(int rank, const Decimal& d) {
    switch (rank) {
        case N::T_Double: return Value(d.ToDouble());
        case N::T_Float: return Value(d.ToSingle());
        case N::T_Long: return refInteger<int64_t>(d);
        case N::T_ULong: return refInteger<uint64_t>(d);
        case N::T_Int: return refInteger<int32_t>(d);
        case N::T_UInt: return refInteger<uint32_t>(d);
        case N::T_Short: return refInteger<int16_t>(d);
        case N::T_UShort: return refInteger<uint16_t>(d);
        case N::T_SByte: return refInteger<int8_t>(d);
        case N::T_Byte: return refInteger<uint8_t>(d);
        default: {
            uint16_t x;
            return d.TryToInteger(x) ? Value(static_cast<char16_t>(x)) : Value();
        }
    }
}

bool refMath(int lr, char16_t op, const Value& l, int rr, const Value& r, Value& out) {
    Decimal a, b, d;
    if (!refDecimal(lr, l, a) || !refDecimal(rr, r, b)) return false;
    DecimalStatus st;
    switch (op) {
        case u'+': st = Decimal::TryAdd(a, b, d); break;
        case u'-': st = Decimal::TrySubtract(a, b, d); break;
        case u'*': st = Decimal::TryMultiply(a, b, d); break;
        case u'/': st = Decimal::TryDivide(a, b, d); break;
        default: st = Decimal::TryRemainder(a, b, d); break;
    }
    if (st != DecimalStatus::Ok) return false;
    out = refBack(N::GetReturnRank(lr, rr), d);
    return true;
}

// Same kind and the same bits (so -0 differs from 0).
bool sameBits(const Value& a, const Value& b) {
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
        case ValueKind::Null: return true;
        case ValueKind::Double: return std::bit_cast<uint64_t>(a.AsDouble()) == std::bit_cast<uint64_t>(b.AsDouble());
        case ValueKind::Single: return std::bit_cast<uint32_t>(a.AsSingle()) == std::bit_cast<uint32_t>(b.AsSingle());
        case ValueKind::Char: return a.AsChar() == b.AsChar();
        default: return a.AsUInt64() == b.AsUInt64();
    }
}

std::string show(const Value& v) {
    char buf[64];
    switch (v.Kind()) {
        case ValueKind::Null: return "null";
        case ValueKind::Double: std::snprintf(buf, sizeof buf, "%.17g", v.AsDouble()); return buf;
        case ValueKind::Single: std::snprintf(buf, sizeof buf, "%.9gf", static_cast<double>(v.AsSingle())); return buf;
        default: return std::to_string(static_cast<long long>(v.AsInt64()));
    }
}

// ---- operands ----

class Operands {
public:
    explicit Operands(uint64_t seed) : rng_(seed) {}

    double Double() {
        switch (pick(10)) {
            case 0: return static_cast<double>(static_cast<int64_t>(rng_() >> pick(64)) * sign());   // integers
            case 1: case 2: {
                // Short decimals: up to 15 digits with a few places.
                const int digits = 1 + pick(15);
                const uint64_t k = rng_() % pow10(digits);
                return sign() * static_cast<double>(k) / static_cast<double>(pow10(pick(digits + 3)));
            }
            case 3: {
                // Near the 15-digit and 2^53 edges, a few units of the last place away.
                static const double edges[] = {1e15, 1e14, 9007199254740992.0, 1e16, 999999999999999.0, 0.5, 1.0,
                                               1e-28, 5e-29, 7.9228162514264337e28, 1e-14, 1e22, 1e23};
                double e = edges[pick(std::size(edges))];
                for (int n = pick(5); n > 0; --n) e = std::nextafter(e, pick(2) ? INFINITY : 0.0);
                return sign() * e;
            }
            case 4: return std::bit_cast<double>(rng_());   // anything: NaNs, infinities, subnormals
            case 5: {
                static const double specials[] = {0.0, -0.0, NAN, INFINITY, -INFINITY, 4.9e-324, 2.2250738585072014e-308,
                                                  1.7976931348623157e308, 8e28, 1e29, 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3};
                return specials[pick(std::size(specials))];
            }
            case 6: return sign() * std::ldexp(static_cast<double>(rng_() >> 11), pick(200) - 150);   // wide range
            default: {
                // Sums and products of short decimals, as loops leave them.
                const double a = static_cast<double>(rng_() % 100000) / 1000, b = static_cast<double>(rng_() % 1000) / 100;
                return sign() * (pick(2) ? a + b : a * b);
            }
        }
    }
    float Single() {
        switch (pick(4)) {
            case 0: return std::bit_cast<float>(static_cast<uint32_t>(rng_()));
            case 1: return sign() * static_cast<float>(rng_() % 10000000) / static_cast<float>(pow10(pick(9)));
            default: return static_cast<float>(Double());
        }
    }
    int64_t Integer() {
        static const int64_t edges[] = {0, 1, -1, 2147483647, -2147483648LL, 4294967295LL, 9007199254740993LL,
                                        std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                                        999999999999999LL, 1000000000000000LL};
        if (pick(4) == 0) return edges[pick(std::size(edges))];
        return static_cast<int64_t>(rng_()) >> pick(64);
    }
    // A value carried as the rank says; integers brought into range by wrapping.
    Value Of(int rank) {
        switch (rank) {
            case N::T_Double: return Value(Double());
            case N::T_Float: return Value(Single());
            case N::T_Long: return Value(Integer());
            case N::T_ULong: return Value(static_cast<uint64_t>(Integer()));
            case N::T_Int: return Value(static_cast<int32_t>(Integer()));
            case N::T_UInt: return Value(static_cast<uint32_t>(Integer()));
            case N::T_Short: return Value(static_cast<int16_t>(Integer()));
            case N::T_UShort: return Value(static_cast<uint16_t>(Integer()));
            case N::T_SByte: return Value(static_cast<int8_t>(Integer()));
            case N::T_Byte: return Value(static_cast<uint8_t>(Integer()));
            default: return Value(static_cast<char16_t>(Integer()));
        }
    }
    int Rank() {
        // Mostly doubles and floats, the rest every integer type.
        const int k = pick(8);
        return k < 3 ? N::T_Double : k < 5 ? N::T_Float : N::T_Long + pick(9);
    }
    int pick(std::size_t n) { return static_cast<int>(rng_() % n); }

private:
    static uint64_t pow10(int k) {
        uint64_t p = 1;
        while (k-- > 0) p *= 10;
        return p;
    }
    double sign() { return (rng_() & 1) ? -1.0 : 1.0; }
    std::mt19937_64 rng_;
};

long caseCount() {
    const char* env = std::getenv("GS_NUMERIC_CASES");
    const long n = env ? std::strtol(env, nullptr, 10) : 0;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr long kDefault = 1'000'000;   // the instrumented builds run ten times slower
#else
    constexpr long kDefault = 10'000'000;
#endif
    return n > 0 ? n : kDefault;
}

// a op b through the number types' routine against the decimal route; true when the fast
// route answered by itself.
bool checkMath(int lr, char16_t op, const Value& l, int rr, const Value& r) {
    Value ref;
    const bool refOk = refMath(lr, op, l, rr, r, ref);
    VKType* rt = nullptr;
    bool ok;
    const Value got = N::Math2Value(lr, op, l, VKS_TypedValue{N::IdOf(rr), r}, rt, ok);
    auto what = [&] {
        return show(l) + " " + char(op) + " " + show(r) + " ranks " + std::to_string(lr) + "," + std::to_string(rr);
    };
    EXPECT_EQ(ok, refOk && !ref.IsNull()) << what();
    if (ok) {
        EXPECT_TRUE(sameBits(got, ref)) << what() << ": " << show(got) << " vs " << show(ref);
        EXPECT_EQ(rt, N::IdOf(N::GetReturnRank(lr, rr))) << what();
    }
    Value fast;
    int fr;
    if (!N::FastMath2(lr, rr, op, l, r, fast, fr)) return false;
    EXPECT_TRUE(ok && sameBits(fast, got)) << what();
    return true;
}

constexpr logictoken kLogic[] = {logictoken::less,      logictoken::less_equal, logictoken::more,
                                 logictoken::more_equal, logictoken::equal,      logictoken::not_equal};

}  // namespace

// Operands taken alone: the 15- and 7-digit rounding gives the decimal's coefficient, scale
// and sign, or fails where it fails.
TEST(NumericFast, RoundingMatchesTheDecimalConversion) {
    Operands gen(1);
    const long n = caseCount() / 4;
    long fast = 0;
    for (long i = 0; i < n; ++i) {
        const bool single = (i & 3) == 0;
        const double d = gen.Double();
        const float f = gen.Single();
        Decimal ref;
        DecimalFast::Scaled s;
        const DecimalStatus st = single ? Decimal::TryFromSingle(f, ref) : Decimal::TryFromDouble(d, ref);
        const DecimalFast::Take t = single ? DecimalFast::FromSingle(f, s) : DecimalFast::FromDouble(d, s);
        auto what = [&] { return single ? show(Value(f)) : show(Value(d)); };
        ASSERT_EQ(st != DecimalStatus::Ok, t == DecimalFast::Take::Fail) << what();
        if (t != DecimalFast::Take::Ok) continue;
        ++fast;
        ASSERT_TRUE(DecimalFast::ToDecimal(s).BitwiseEquals(ref)) << what() << " -> " << ref.ToString();
    }
    EXPECT_GT(fast, n / 2);
}

// Every operator, comparison and conversion with a double or float operand, through the number
// types' routines: the same answer, type and failure as the decimal route, and the fast route
// answers the common cases itself.
TEST(NumericFast, OperatorsComparisonsAndConversionsMatchTheDecimalRoute) {
    Operands gen(2);
    const long n = caseCount();
    long answered[2] = {0, 0}, tried[2] = {0, 0};   // + - * apart from /
    for (long i = 0; i < n; ++i) {
        int lr = gen.Rank(), rr = gen.Rank();
        if (lr > N::T_Float && rr > N::T_Float) (gen.pick(2) ? lr : rr) = gen.pick(2);
        const Value l = gen.Of(lr), r = gen.Of(rr);
        const VKS_TypedValue right{N::IdOf(rr), r};
        const int form = gen.pick(12);
        if (form < 5) {
            const char16_t op = u"+-*/%"[form < 3 ? gen.pick(3) : gen.pick(5)];
            ++tried[op == u'/'];
            if (checkMath(lr, op, l, rr, r)) ++answered[op == u'/'];
            if (::testing::Test::HasFatalFailure()) return;
        } else if (form < 9) {
            const logictoken code = kLogic[gen.pick(6)];
            Decimal a, b;
            const bool refOk = refDecimal(lr, l, a) && refDecimal(rr, r, b);
            bool ok;
            const bool got = N::MathLogic(lr, code, l, right, ok);
            ASSERT_EQ(ok, refOk) << show(l) << " cmp " << show(r);
            if (ok) {
                bool want;
                N::LogicOf(code, Decimal::Compare(a, b), want);
                ASSERT_EQ(got, want) << show(l) << " cmp " << static_cast<int>(code) << " " << show(r);
            }
        } else {
            // Conversions: a double or float to any number type, any number to double or float.
            const int target = gen.pick(2) ? gen.pick(N::kCount) : gen.pick(2);
            const int from = N::IsFloatRank(target) ? lr : (N::IsFloatRank(lr) ? lr : gen.pick(2));
            const Value src = from == lr ? l : gen.Of(from);
            Decimal d;
            const Value ref = refDecimal(from, src, d) ? refBack(target, d) : Value();
            bool ok;
            const Value got = N::TryConvertTo(from, src, N::IdOf(target), ok);
            ASSERT_EQ(ok, !ref.IsNull()) << show(src) << " to rank " << target;
            ASSERT_TRUE(sameBits(got, ref)) << show(src) << " to rank " << target << ": " << show(got) << " vs "
                                            << show(ref);
        }
    }
    // Most of these operands are short decimals the fast route computes itself.
    EXPECT_GT(answered[0], tried[0] / 2);
    EXPECT_GT(answered[1], tried[1] / 2);
}

// Known digits, so that a change made to both routes alike still shows.
TEST(NumericFast, RoundingDigits) {
    struct Case {
        double in;
        const char* text;
    };
    const Case cases[] = {
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345678.0, "123456789012346000"},
        {1e15 - 0.5, "1000000000000000"},   // 999999999999999.5: half to even
        {1e15 - 1.5, "999999999999998"},
        {-2.5e-5, "-0.000025"},
        {9007199254740993.0, "9007199254740990"},
        {1e-28, "0.0000000000000000000000000001"},
        {4e-29, "0"},
    };
    for (const Case& c : cases) {
        DecimalFast::Scaled s;
        ASSERT_EQ(DecimalFast::FromDouble(c.in, s), DecimalFast::Take::Ok) << c.text;
        EXPECT_EQ(DecimalFast::ToDecimal(s).ToString(), c.text);
    }
    DecimalFast::Scaled s;
    ASSERT_EQ(DecimalFast::FromSingle(1.0f / 3, s), DecimalFast::Take::Ok);
    EXPECT_EQ(DecimalFast::ToDecimal(s).ToString(), "0.3333333");
    ASSERT_EQ(DecimalFast::FromSingle(16777217.0f, s), DecimalFast::Take::Ok);
    EXPECT_EQ(DecimalFast::ToDecimal(s).ToString(), "16777220");
}

// Every operator on pairs of edge operands: exact midpoints between doubles (2^53 + 1 over one),
// signed zeros, results at the decimal's limits, tiny and huge quotients.
TEST(NumericFast, EdgePairs) {
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 2.0, 0.5, 3.0, 0.1, 1e-28, 1e-14, 1e15, 999999999999999.0,
                              9007199254740992.0, 1e20, 7.9e28, 8e28, 1.0 / 3, 4e-10, 1e-9, NAN, INFINITY};
    const int64_t longs[] = {0, 1, -1, 3, 9007199254740993LL, 18014398509481986LL, 1000000000000000001LL,
                             std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
    std::vector<std::pair<int, Value>> operands;
    for (double d : doubles) {
        operands.emplace_back(N::T_Double, Value(d));
        operands.emplace_back(N::T_Float, Value(static_cast<float>(d)));
    }
    for (int64_t v : longs) {
        operands.emplace_back(N::T_Long, Value(v));
        operands.emplace_back(N::T_ULong, Value(static_cast<uint64_t>(v)));
        operands.emplace_back(N::T_Int, Value(static_cast<int32_t>(v)));
    }
    for (const auto& [lr, l] : operands)
        for (const auto& [rr, r] : operands)
            if (N::IsFloatRank(lr) || N::IsFloatRank(rr))
                for (char16_t op : {u'+', u'-', u'*', u'/', u'%'}) checkMath(lr, op, l, rr, r);
}

// An exact short result held as its short decimal is what rounding its double again gives:
// the same coefficient, scale and sign, on results of + - * of operands of every sort and on
// coefficients made up directly around 10^15 with trailing zeros at every scale.
TEST(NumericFast, ExactShortResultsNeedNoSecondRounding) {
    Operands gen(3);
    const long n = caseCount() / 4;
    long held = 0;
    for (long i = 0; i < n; ++i) {
        DecimalFast::Wide w;
        if (i & 1) {
            DecimalFast::Scaled a, b;
            if (DecimalFast::FromDouble(gen.Double(), a) != DecimalFast::Take::Ok ||
                DecimalFast::FromDouble(gen.Double(), b) != DecimalFast::Take::Ok)
                continue;
            const int op = gen.pick(3);
            if (!(op == 2 ? DecimalFast::Mul(a, b, w) : DecimalFast::AddSub(a, b, op == 1, w))) continue;
        } else {
            static const uint64_t edges[] = {999999999999999ull, 1000000000000000ull, 100000000000000ull,
                                             99999999999999ull, 1ull, 5ull, 9007199254740993ull};
            uint64_t c = gen.pick(3) ? static_cast<uint64_t>(gen.Integer()) % 1000000000000000ull : edges[gen.pick(std::size(edges))];
            c += static_cast<uint64_t>(gen.pick(5)) - 2;
            int zeros = gen.pick(6);
            while (zeros-- > 0 && c < UINT64_MAX / 10) c *= 10;
            w = {c, gen.pick(29), gen.pick(2) == 0};
        }
        DecimalFast::Scaled s, again;
        if (!DecimalFast::ShortOfExact(w, s)) continue;
        ++held;
        const double d = DecimalFast::ToDouble(w);
        ASSERT_EQ(DecimalFast::FromDouble(d, again), DecimalFast::Take::Ok) << show(Value(d));
        ASSERT_TRUE(s.coef == again.coef && s.scale == again.scale && s.neg == again.neg)
            << show(Value(d)) << ": " << DecimalFast::ToDecimal(s).ToString() << " vs "
            << DecimalFast::ToDecimal(again).ToString();
    }
    EXPECT_GT(held, n / 4);
}

namespace {

Value valueOf(const VKS_Num& n) {
    switch (n.rank) {
        case N::T_Int: return Value(static_cast<int32_t>(n.i));
        case N::T_Double: return Value(n.Double());
        default: return Value(n.f);
    }
}

}  // namespace

// Two steps of a number program, the second on the first's answer (which may be held as its
// short decimal), against the decimal route taking the first answer's double afresh.
TEST(NumericFast, ChainedProgramStepsMatchTheDecimalRoute) {
    Operands gen(4);
    const long n = caseCount() / 4;
    long answered = 0;
    const int ranks[] = {N::T_Double, N::T_Double, N::T_Float, N::T_Int};
    for (long i = 0; i < n; ++i) {
        const int ra = ranks[gen.pick(4)], rb = ranks[gen.pick(4)], rc = ranks[gen.pick(4)];
        VKS_Num a, b, c, ab, abc;
        const Value va = gen.Of(ra), vb = gen.Of(rb), vc = gen.Of(rc);
        ASSERT_TRUE(a.Load(ra, va) && b.Load(rb, vb) && c.Load(rc, vc));
        if (gen.pick(2)) a.Take();
        const char16_t op1 = u"+-*/"[gen.pick(4)];
        VKS_IntOp code1, code2;
        ASSERT_TRUE(VKS_IntOpOf(op1, code1));
        if (!VKS_NumProgram::Apply(code1, op1, a, b, ab)) continue;
        Value want1;
        if (ra == N::T_Int && rb == N::T_Int) {
            int64_t v;
            ASSERT_TRUE(VKS_IntApply(code1, va.AsInt32(), vb.AsInt32(), v));
            want1 = Value(static_cast<int32_t>(v));
        } else {
            ASSERT_TRUE(refMath(ra, op1, va, rb, vb, want1)) << show(va) << char(op1) << show(vb);
        }
        ASSERT_TRUE(sameBits(valueOf(ab), want1)) << show(va) << char(op1) << show(vb);
        const bool compare = gen.pick(4) == 0;
        const char16_t op2 = u"+-*/"[gen.pick(4)];
        if (compare) code2 = static_cast<VKS_IntOp>(static_cast<int>(VKS_IntOp::Less) + gen.pick(6));
        else ASSERT_TRUE(VKS_IntOpOf(op2, code2));
        const bool swap = gen.pick(2) == 0;
        const VKS_Num& l = swap ? c : ab;
        const VKS_Num& r = swap ? ab : c;
        if (!VKS_NumProgram::Apply(code2, op2, l, r, abc)) continue;
        ++answered;
        const Value lv = valueOf(l), rv = valueOf(r);
        auto what = [&] { return show(va) + char(op1) + show(vb) + " then " + show(lv) + " op " + show(rv); };
        if (l.rank == N::T_Int && r.rank == N::T_Int) continue;   // the int rule, tested with the int programs
        if (compare) {
            Decimal x, y;
            ASSERT_TRUE(refDecimal(l.rank, lv, x) && refDecimal(r.rank, rv, y)) << what();
            const int cmp = Decimal::Compare(x, y);
            const bool want = code2 == VKS_IntOp::Less        ? cmp < 0
                              : code2 == VKS_IntOp::LessEqual ? cmp <= 0
                              : code2 == VKS_IntOp::More      ? cmp > 0
                              : code2 == VKS_IntOp::MoreEqual ? cmp >= 0
                              : code2 == VKS_IntOp::Equal     ? cmp == 0
                                                              : cmp != 0;
            ASSERT_EQ(abc.i != 0, want) << what();
        } else {
            Value want2;
            ASSERT_TRUE(refMath(l.rank, op2, lv, r.rank, rv, want2)) << what();
            ASSERT_TRUE(sameBits(valueOf(abc), want2)) << what() << ": " << show(valueOf(abc)) << " vs " << show(want2);
        }
    }
    EXPECT_GT(answered, n / 4);
}

// Program steps on edge pairs, each operand as loaded and as held: signed zeros of exact
// results (an exact zero keeps its sign, so it is never left without its double), results at
// scale 22 and 23 (the last held without their double and the first that is not), and the
// answer used again by a second step and a comparison.
TEST(NumericFast, ProgramStepsOnEdgePairs) {
    const double doubles[] = {0.0, -0.0, 0.5, -0.5, 0.1, -0.1, 3.0, 1e-11, 1e-12, -1e-11, 1e-22, 1e-23,
                              123456789012345.0, 0.000123456789012345, 4503599627370497.0, 1.0 / 3};
    auto num = [](double d, bool held) {
        VKS_Num n;
        EXPECT_TRUE(n.Load(N::T_Double, Value(d)));
        if (held) n.Take();
        return n;
    };
    long checked = 0;
    for (double x : doubles)
        for (double y : doubles)
            for (int held = 0; held < 4; ++held)
                for (char16_t op : {u'+', u'-', u'*'}) {
                    VKS_IntOp code;
                    ASSERT_TRUE(VKS_IntOpOf(op, code));
                    const VKS_Num a = num(x, held & 1), b = num(y, held & 2);
                    VKS_Num ab;
                    auto what = [&] { return show(Value(x)) + char(op) + show(Value(y)); };
                    if (!VKS_NumProgram::Apply(code, op, a, b, ab)) continue;
                    Value want;
                    ASSERT_TRUE(refMath(N::T_Double, op, Value(x), N::T_Double, Value(y), want)) << what();
                    ASSERT_TRUE(sameBits(valueOf(ab), want)) << what() << ": " << show(valueOf(ab)) << " vs " << show(want);
                    ++checked;
                    for (double z : {0.25, -0.0, 1e-6}) {
                        const VKS_Num c = num(z, false);
                        VKS_Num abc, less;
                        if (VKS_NumProgram::Apply(VKS_IntOp::Add, u'+', ab, c, abc)) {
                            Value want2;
                            ASSERT_TRUE(refMath(N::T_Double, u'+', want, N::T_Double, Value(z), want2)) << what();
                            ASSERT_TRUE(sameBits(valueOf(abc), want2)) << what() << " + " << show(Value(z));
                        }
                        if (VKS_NumProgram::Apply(VKS_IntOp::Less, u'<', ab, c, less))
                            ASSERT_EQ(less.i != 0, want.AsDouble() < z) << what() << " < " << show(Value(z));
                    }
                }
    EXPECT_GT(checked, 1000);
}

// Wide results (coefficients past 2^64, as aligned sums leave them) back to the double the
// decimal's conversion gives: random coefficients of every length and scale, and exact ties
// between two doubles with a unit either side.
TEST(NumericFast, WideResultsComeBackAsTheDecimalConvertsThem) {
    Operands gen(5);
    const long n = caseCount() / 10;
    for (long i = 0; i < n; ++i) {
        DecimalFast::Wide w;
        if (i & 1) {
            const uint64_t m = (uint64_t(1) << 52) | (static_cast<uint64_t>(gen.Integer()) >> 12);
            // (2m + 1) 2^t / 2^s is a tie; times 5^s it is a coefficient at scale s, wide for t >= 10.
            const int s = 1 + gen.pick(10), t = gen.pick(14);
            DecimalFast::u128 five = 1;
            for (int k = 0; k < s; ++k) five *= 5;
            w = {(DecimalFast::u128(2 * m + 1) << t) * five + static_cast<uint64_t>(gen.pick(3)) - 1, s,
                 gen.pick(2) == 0};
        } else {
            const int bits = 1 + gen.pick(96);
            DecimalFast::u128 c = (DecimalFast::u128(static_cast<uint64_t>(gen.Integer())) << 64) |
                                  static_cast<uint64_t>(gen.Integer());
            c &= (DecimalFast::u128(1) << bits) - 1;
            w = {c, gen.pick(29), gen.pick(2) == 0};
        }
        const double got = DecimalFast::ToDouble(w), want = DecimalFast::ToDecimal(w).ToDouble();
        ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
            << DecimalFast::ToDecimal(w).ToString() << ": " << show(Value(got)) << " vs " << show(Value(want));
    }
}
