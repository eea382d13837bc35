// Text and number layer: double to text, composite format, common string operations.
#include <benchmark/benchmark.h>

#include "platform/clr/Format.h"
#include "platform/clr/Number.h"
#include "platform/clr/String.h"

namespace {

// Every case in this group builds its starting values before the timed loop and hands each result
// to DoNotOptimize, so the compiler cannot drop the call being measured.
void BM_DoubleToText(benchmark::State& state) {
    double v = 1.0 / 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gs::Number::ToString(v));
        // Moves to a new value each pass so the digits keep changing; the addition itself is
        // inside the measured time.
        v += 0.001;
    }
}
BENCHMARK(BM_DoubleToText);

void BM_DoubleToTextF2(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) benchmark::DoNotOptimize(gs::Number::ToString(v, u"F2"));
}
BENCHMARK(BM_DoubleToTextF2);

void BM_IntToText(benchmark::State& state) {
    int32_t v = 123456;
    for (auto _ : state) benchmark::DoNotOptimize(gs::Number::ToString(v++));
}
BENCHMARK(BM_IntToText);

void BM_ParseDouble(benchmark::State& state) {
    gs::String s("12345.6789");
    for (auto _ : state) benchmark::DoNotOptimize(gs::Number::ParseDouble(s));
}
BENCHMARK(BM_ParseDouble);

void BM_Format(benchmark::State& state) {
    // With the arguments below this becomes "Lv.42 角色 (99.5%)": an integer, a string and a double
    // with a format specifier in one call.
    gs::String f("Lv.{0} {1} ({2:F1}%)");
    gs::String name("角色");
    for (auto _ : state) benchmark::DoNotOptimize(gs::Format(f, 42, name, 99.5));
}
BENCHMARK(BM_Format);

void BM_Split(benchmark::State& state) {
    // Nine separators, so each pass builds ten pieces.
    gs::String s("1001,2,3,44,5555,6,77,8,9,10");
    for (auto _ : state) benchmark::DoNotOptimize(s.Split(u','));
}
BENCHMARK(BM_Split);

void BM_Replace(benchmark::State& state) {
    gs::String s("the quick brown fox jumps over the lazy dog");
    // The pattern occurs twice, so each pass yields "a quick brown fox jumps over a lazy dog".
    gs::String a("the"), b("a");
    for (auto _ : state) benchmark::DoNotOptimize(s.Replace(a, b));
}
BENCHMARK(BM_Replace);

void BM_Concat(benchmark::State& state) {
    gs::String a("hello, "), b("world");
    for (auto _ : state) benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_Concat);

}  // namespace
