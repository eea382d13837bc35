/*
 * Implements the rounding, sign, absolute value and clamping helpers that need error checks or a
 * rounding mode. Bad input is turned into the platform's exceptions before any arithmetic that
 * could overflow.
 */
#include "platform/clr/Math.h"

#include "platform/clr/Exceptions.h"

namespace gs::Math {
namespace {
// Indexed directly by the digit count, which Round limits to 0..15.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

[[noreturn]] void NaNSign() {
    throw ArithmeticException(String("Function does not accept floating point Not-a-Number values."));
}
[[noreturn]] void MinAbs() {
    throw OverflowException(String("Negating the minimum value of a twos complement number is invalid."));
}
// A NaN value fails both comparisons and is returned unchanged.
template <class T>
T ClampT(T v, T min, T max) {
    if (min > max) throw ArgumentException(String("'min' cannot be greater than max."));
    return v < min ? min : v > max ? max : v;
}
}  // namespace

double Round(double v, MidpointRounding mode) noexcept {
    if (mode == MidpointRounding::AwayFromZero) return std::round(v);
    return std::nearbyint(v);   // the default rounding mode is to nearest, ties to even
}

double Round(double v, int32_t digits, MidpointRounding mode) {
    if (digits < 0 || digits > 15)
        throw ArgumentOutOfRangeException(String("digits"), String("Rounding digits must be between 0 and 15, inclusive."));
    // Doubles this large have no fraction left to round; NaN and infinities also skip the block
    // and come back unchanged. With two digits 0.125 becomes 12.5, which gives 0.12 to even and
    // 0.13 away from zero.
    if (std::fabs(v) < 1e16) {
        double p = kPow10[digits];
        v = Round(v * p, mode) / p;
    }
    return v;
}

float Round(float v) noexcept { return std::nearbyint(v); }

int32_t Sign(double v) {
    // NaN would otherwise fail both comparisons and be reported as 0.
    if (std::isnan(v)) NaNSign();
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}
int32_t Sign(float v) {
    if (std::isnan(v)) NaNSign();
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// The minimum has no positive counterpart in its type, so it must be refused before the negation.
int32_t Abs(int32_t v) { if (v == INT32_MIN) MinAbs(); return v < 0 ? -v : v; }
int64_t Abs(int64_t v) { if (v == INT64_MIN) MinAbs(); return v < 0 ? -v : v; }
int16_t Abs(int16_t v) { if (v == INT16_MIN) MinAbs(); return static_cast<int16_t>(v < 0 ? -v : v); }
int8_t Abs(int8_t v) { if (v == INT8_MIN) MinAbs(); return static_cast<int8_t>(v < 0 ? -v : v); }

double Clamp(double v, double min, double max) { return ClampT(v, min, max); }
int32_t Clamp(int32_t v, int32_t min, int32_t max) { return ClampT(v, min, max); }
int64_t Clamp(int64_t v, int64_t min, int64_t max) { return ClampT(v, min, max); }
float Clamp(float v, float min, float max) { return ClampT(v, min, max); }

}  // namespace gs::Math
