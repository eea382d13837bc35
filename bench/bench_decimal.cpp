// Decimal operations on the interpreter's hot path: every script number operation goes
// through decimal and back.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/clr/Decimal.h"
#include "platform/clr/DecimalFast.h"

namespace {

using gs::Decimal;

// Operands as scripts produce them: small integers and doubles with up to 15 digits.
std::vector<Decimal> Operands() {
    std::vector<Decimal> v;
    // Mixes short values with ones that fill the 15 digits: 1.0 / 3 is taken as 0.333333333333333.
    const double doubles[] = {0.1, 2.5, 1.0 / 3, 3.14159265358979, 1234.5678, 0.007, 99999.99, 1e-5};
    for (double d : doubles) v.push_back(Decimal::FromDouble(d));
    // Eight integers join the eight doubles, sixteen operands in all. None is zero, which the
    // divide benchmark depends on.
    for (int i : {1, 2, 3, 7, 100, 12345, -42, 1000000}) v.push_back(Decimal(i));
    return v;
}

// The operation is a template argument, so each instance calls a function known at compile time
// and pays for no indirect call through a variable.
template <Decimal (*Op)(Decimal, Decimal)>
void BinaryOp(benchmark::State& state) {
    std::vector<Decimal> v = Operands();
    size_t n = v.size(), i = 0;
    for (auto _ : state) {
        // With 16 operands the second index starts at 3 and steps by 7, which shares no factor
        // with 16, so it visits all of them. The two indexes differ by 6i + 3, an odd number, so
        // an operand is never paired with itself.
        Decimal r = Op(v[i % n], v[(i * 7 + 3) % n]);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

void BM_DecimalAdd(benchmark::State& s) { BinaryOp<Decimal::Add>(s); }
void BM_DecimalMultiply(benchmark::State& s) { BinaryOp<Decimal::Multiply>(s); }
void BM_DecimalDivide(benchmark::State& s) { BinaryOp<Decimal::Divide>(s); }
BENCHMARK(BM_DecimalAdd);
BENCHMARK(BM_DecimalMultiply);
BENCHMARK(BM_DecimalDivide);

void BM_DecimalAddIntegers(benchmark::State& state) {
    Decimal a(12345), b(-678);
    for (auto _ : state) {
        // Passing the operands through DoNotOptimize makes the compiler assume they may have
        // changed; otherwise it could compute the constant sum once and leave the loop empty.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Decimal r = a + b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecimalAddIntegers);

void BM_DecimalDivideIntegers(benchmark::State& state) {
    // 7 / 3 has no finite decimal expansion, so the division has to work to the full precision of
    // the type.
    Decimal a(7), b(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Decimal r = a / b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecimalDivideIntegers);

void BM_DecimalFromDouble(benchmark::State& state) {
    // Eight values, so the index wraps with a mask. The 18-digit one has more digits than the 15
    // kept and must be rounded; the last one covers a negative sign.
    const double v[] = {0.1, 2.5, 1.0 / 3, 3.14159265358979, 1234.5678, 0.007, 123456789012345678.0, -1e-5};
    size_t i = 0;
    for (auto _ : state) {
        Decimal r = Decimal::FromDouble(v[i++ & 7]);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecimalFromDouble);

void BM_DecimalToDouble(benchmark::State& state) {
    std::vector<Decimal> v = Operands();
    v.push_back(Decimal(1) / Decimal(3));  // 28 digits: the exact slow path
    v.push_back(Decimal(2) / Decimal(7));
    // The two quotients bring the count to 18, so the index needs a remainder where a mask would
    // not do.
    size_t n = v.size(), i = 0;
    for (auto _ : state) {
        double r = v[i++ % n].ToDouble();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecimalToDouble);

void BM_DecimalToDoubleLong(benchmark::State& state) {
    // Only the long quotient, so the slow conversion shows undiluted by the short operands in the
    // mixed benchmark above.
    Decimal d = Decimal(1) / Decimal(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(d);
        double r = d.ToDouble();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecimalToDoubleLong);

void BM_DecimalToInt32(benchmark::State& state) {
    // Has a fraction, so the conversion must drop digits and cannot just read out the coefficient.
    Decimal d = Decimal::FromDouble(3.99);
    for (auto _ : state) {
        benchmark::DoNotOptimize(d);
        int32_t r = d.ToInt32();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecimalToInt32);

void BM_DecimalCompare(benchmark::State& state) {
    std::vector<Decimal> v = Operands();
    size_t n = v.size(), i = 0;
    for (auto _ : state) {
        // The index distance is 4i + 1, which is never a multiple of 16, so no value is compared
        // with itself.
        bool r = v[i % n] < v[(i * 5 + 1) % n];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_DecimalCompare);

// The short-decimal route next to the decimal route it stands in for, on the same doubles:
// the 15-digit rounding alone, a whole double + and * (both operands taken, the operation,
// the nearest double back), and the conversion back alone.
const double kDoubles[] = {0.1, 2.5, 1.0 / 3, 3.14159265358979, 1234.5678, 0.007, 99999.99, -1e-5};

void BM_FastFromDouble(benchmark::State& state) {
    // The same eight doubles as in BM_DecimalFromDouble, so the two times can be set side by side.
    const double v[] = {0.1, 2.5, 1.0 / 3, 3.14159265358979, 1234.5678, 0.007, 123456789012345678.0, -1e-5};
    size_t i = 0;
    for (auto _ : state) {
        gs::DecimalFast::Scaled r;
        benchmark::DoNotOptimize(gs::DecimalFast::FromDouble(v[i++ & 7], r));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FastFromDouble);

template <bool Multiply>
void RouteDecimal(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        Decimal a, b, r;
        Decimal::TryFromDouble(kDoubles[i & 7], a);
        // Steps through all eight values in another order; the distance 2i + 1 is odd, so a and b
        // always come from different slots. RouteFast uses the same indexes and therefore the same
        // pairs.
        Decimal::TryFromDouble(kDoubles[(i * 3 + 1) & 7], b);
        // Multiply is a template constant, so the choice is settled at compile time and adds no
        // branch to the loop.
        if (Multiply) Decimal::TryMultiply(a, b, r);
        else Decimal::TryAdd(a, b, r);
        double d = r.ToDouble();
        benchmark::DoNotOptimize(d);
        ++i;
    }
}

template <bool Multiply>
void RouteFast(benchmark::State& state) {
    namespace F = gs::DecimalFast;
    size_t i = 0;
    for (auto _ : state) {
        F::Scaled a, b;
        F::Wide w;
        F::FromDouble(kDoubles[i & 7], a);
        F::FromDouble(kDoubles[(i * 3 + 1) & 7], b);
        if (Multiply) F::Mul(a, b, w);
        else F::AddSub(a, b, false, w);
        // The wide result goes straight back to a double, closing the same round trip as the
        // decimal route.
        double d = F::ToDouble(w);
        benchmark::DoNotOptimize(d);
        ++i;
    }
}

void BM_RouteDecimalAdd(benchmark::State& s) { RouteDecimal<false>(s); }
void BM_RouteFastAdd(benchmark::State& s) { RouteFast<false>(s); }
void BM_RouteDecimalMultiply(benchmark::State& s) { RouteDecimal<true>(s); }
void BM_RouteFastMultiply(benchmark::State& s) { RouteFast<true>(s); }
BENCHMARK(BM_RouteDecimalAdd);
BENCHMARK(BM_RouteFastAdd);
BENCHMARK(BM_RouteDecimalMultiply);
BENCHMARK(BM_RouteFastMultiply);

void BM_FastToDouble(benchmark::State& state) {
    namespace F = gs::DecimalFast;
    F::Wide v[8];
    for (int k = 0; k < 8; ++k) {
        F::Scaled s;
        F::FromDouble(kDoubles[k], s);
        // Copies coefficient, scale and sign unchanged into the wide form, so the loop converts
        // plain 15-digit values and no arithmetic or rounding is timed.
        v[k] = {s.coef, s.scale, s.neg};
    }
    size_t i = 0;
    for (auto _ : state) {
        double r = F::ToDouble(v[i++ & 7]);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FastToDouble);

}  // namespace
