// An exact short result taken for the next operation: rounding its double again (what the
// operator nodes do) against holding it as its short decimal; and wide results back to double.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/clr/DecimalFast.h"

namespace {

using namespace gs::DecimalFast;

// Products and sums of short decimals, as a loop over positions leaves them.
std::vector<Wide> Results() {
    std::vector<Wide> out;
    const double in[] = {0.5, 2.25, 1234.5678, 0.007, 99999.99, 1e-5, 3.0, 0.125};
    for (double a : in)
        for (double b : in) {
            Scaled x, y;
            Wide w;
            FromDouble(a, x);
            FromDouble(b, y);
            if (Mul(x, y, w)) out.push_back(w);
            if (AddSub(x, y, false, w)) out.push_back(w);
        }
    return out;
}

void BM_TakeAgainFromDouble(benchmark::State& state) {
    const std::vector<Wide> v = Results();
    std::size_t i = 0;
    for (auto _ : state) {
        Scaled s;
        const double d = ToDouble(v[i++ % v.size()]);
        benchmark::DoNotOptimize(FromDouble(d, s));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TakeAgainFromDouble);

void BM_TakeHeldShortResult(benchmark::State& state) {
    const std::vector<Wide> v = Results();
    std::size_t i = 0;
    for (auto _ : state) {
        Scaled s;
        const Wide& w = v[i++ % v.size()];
        const double d = ToDouble(w);
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(ShortOfExact(w, s));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TakeHeldShortResult);

// Coefficients past 2^64 (aligned sums): one division here, the decimal's conversion before.
void BM_WideToDouble(benchmark::State& state) {
    std::vector<Wide> v;
    for (uint64_t k = 1; k <= 16; ++k) v.push_back(Wide{(u128(k * 2654435761u) << 50) + k * 977, int(8 + k), (k & 1) != 0});
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ToDouble(v[i++ % v.size()]));
}
BENCHMARK(BM_WideToDouble);

void BM_WideToDoubleByDecimal(benchmark::State& state) {
    std::vector<Wide> v;
    for (uint64_t k = 1; k <= 16; ++k) v.push_back(Wide{(u128(k * 2654435761u) << 50) + k * 977, int(8 + k), (k & 1) != 0});
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ToDecimal(v[i++ % v.size()]).ToDouble());
}
BENCHMARK(BM_WideToDoubleByDecimal);

}  // namespace
