#pragma once
// The platform's seedable pseudo-random generator: Knuth's subtractive method with the
// platform's seeding, so a given seed yields the platform's sequence. Not thread-safe:
// one instance per thread, as on the platform.
#include <cstdint>
#include <vector>

namespace gs {

class Random {
public:
    Random();                         // seeded from the clock
    explicit Random(int32_t seed);

    int32_t Next();                                  // [0, Int32.MaxValue)
    int32_t Next(int32_t maxValue);                  // [0, maxValue); ArgumentOutOfRangeException below 0
    int32_t Next(int32_t minValue, int32_t maxValue); // [min, max); ArgumentOutOfRangeException when min > max
    double NextDouble();                             // [0, 1)
    void NextBytes(std::vector<uint8_t>& buffer);

private:
    int32_t InternalSample();
    double Sample() { return InternalSample() * (1.0 / 2147483647); }
    double SampleForLargeRange();

    int32_t seedArray_[56];
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace gs
