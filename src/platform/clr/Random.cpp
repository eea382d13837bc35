#include "platform/clr/Random.h"

#include <chrono>
#include <cstdlib>

#include "platform/clr/Exceptions.h"

namespace gs {
namespace {
constexpr int32_t kBig = 2147483647;
constexpr int32_t kSeed = 161803398;

int32_t TickCount() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch()).count();
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}
}  // namespace

Random::Random() : Random(TickCount()) {}

Random::Random(int32_t seed) {
    int32_t subtraction = seed == INT32_MIN ? kBig : std::abs(seed);
    int32_t mj = kSeed - subtraction;
    seedArray_[0] = 0;
    seedArray_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        int ii = (21 * i) % 55;
        seedArray_[ii] = mk;
        mk = mj - mk;
        if (mk < 0) mk += kBig;
        mj = seedArray_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            // wraps in 32 bits on the platform; do the same without signed overflow
            seedArray_[i] = static_cast<int32_t>(static_cast<uint32_t>(seedArray_[i]) -
                                                 static_cast<uint32_t>(seedArray_[1 + (i + 30) % 55]));
            if (seedArray_[i] < 0) seedArray_[i] += kBig;
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int32_t Random::InternalSample() {
    int locINext = inext_ + 1 >= 56 ? 1 : inext_ + 1;
    int locINextp = inextp_ + 1 >= 56 ? 1 : inextp_ + 1;
    int32_t ret = seedArray_[locINext] - seedArray_[locINextp];
    if (ret == kBig) --ret;
    if (ret < 0) ret += kBig;
    seedArray_[locINext] = ret;
    inext_ = locINext;
    inextp_ = locINextp;
    return ret;
}

double Random::SampleForLargeRange() {
    int32_t result = InternalSample();
    bool negative = InternalSample() % 2 == 0;
    if (negative) result = -result;
    double d = result;
    d += kBig - 1;
    d /= 2.0 * kBig - 1;
    return d;
}

int32_t Random::Next() { return InternalSample(); }

int32_t Random::Next(int32_t maxValue) {
    if (maxValue < 0)
        throw ArgumentOutOfRangeException(String("maxValue"), String("'maxValue' must be greater than zero."));
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t Random::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue)
        throw ArgumentOutOfRangeException(String("minValue"), String("'minValue' cannot be greater than maxValue."));
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= kBig) return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
    return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double Random::NextDouble() { return Sample(); }

void Random::NextBytes(std::vector<uint8_t>& buffer) {
    for (auto& b : buffer) b = static_cast<uint8_t>(InternalSample() % 256);
}

}  // namespace gs
