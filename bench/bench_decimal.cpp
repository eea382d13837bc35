// Decimal operations on the interpreter's hot path: every script number operation goes
// through decimal and back.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/clr/Decimal.h"

namespace {

using gs::Decimal;

// Operands as scripts produce them: small integers and doubles with up to 15 digits.
std::vector<Decimal> Operands() {
    std::vector<Decimal> v;
    const double doubles[] = {0.1, 2.5, 1.0 / 3, 3.14159265358979, 1234.5678, 0.007, 99999.99, 1e-5};
    for (double d : doubles) v.push_back(Decimal::FromDouble(d));
    for (int i : {1, 2, 3, 7, 100, 12345, -42, 1000000}) v.push_back(Decimal(i));
    return v;
}

template <Decimal (*Op)(Decimal, Decimal)>
void BinaryOp(benchmark::State& state) {
    std::vector<Decimal> v = Operands();
    size_t n = v.size(), i = 0;
    for (auto _ : state) {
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
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Decimal r = a + b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecimalAddIntegers);

void BM_DecimalDivideIntegers(benchmark::State& state) {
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
    size_t n = v.size(), i = 0;
    for (auto _ : state) {
        double r = v[i++ % n].ToDouble();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecimalToDouble);

void BM_DecimalToDoubleLong(benchmark::State& state) {
    Decimal d = Decimal(1) / Decimal(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(d);
        double r = d.ToDouble();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecimalToDoubleLong);

void BM_DecimalToInt32(benchmark::State& state) {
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
        bool r = v[i % n] < v[(i * 5 + 1) % n];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_DecimalCompare);

}  // namespace
