#pragma once
// The platform's Math helpers with its rounding and error rules.
#include <cmath>
#include <cstdint>
#include <limits>

namespace gs {

enum class MidpointRounding { ToEven = 0, AwayFromZero = 1 };

namespace Math {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double E = 2.7182818284590452354;

// Half to even unless told otherwise.
double Round(double v, MidpointRounding mode = MidpointRounding::ToEven) noexcept;
// ArgumentOutOfRangeException for digits outside 0..15.
double Round(double v, int32_t digits, MidpointRounding mode = MidpointRounding::ToEven);
float Round(float v) noexcept;
inline double Floor(double v) noexcept { return std::floor(v); }
inline double Ceiling(double v) noexcept { return std::ceil(v); }
inline double Truncate(double v) noexcept { return std::trunc(v); }

// ArithmeticException for NaN.
int32_t Sign(double v);
int32_t Sign(float v);
template <class T>
    requires std::is_integral_v<T>
int32_t Sign(T v) noexcept { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// OverflowException for the minimum of a two's complement type.
int32_t Abs(int32_t v);
int64_t Abs(int64_t v);
int16_t Abs(int16_t v);
int8_t Abs(int8_t v);
inline double Abs(double v) noexcept { return std::fabs(v); }
inline float Abs(float v) noexcept { return std::fabs(v); }

// NaN wins, as on the platform.
inline double Max(double a, double b) noexcept { return (a > b || std::isnan(a)) ? a : b; }
inline double Min(double a, double b) noexcept { return (a < b || std::isnan(a)) ? a : b; }
inline float Max(float a, float b) noexcept { return (a > b || std::isnan(a)) ? a : b; }
inline float Min(float a, float b) noexcept { return (a < b || std::isnan(a)) ? a : b; }
template <class T>
    requires std::is_integral_v<T>
constexpr T Max(T a, T b) noexcept { return a > b ? a : b; }
template <class T>
    requires std::is_integral_v<T>
constexpr T Min(T a, T b) noexcept { return a < b ? a : b; }

// ArgumentException when min > max.
double Clamp(double v, double min, double max);
int32_t Clamp(int32_t v, int32_t min, int32_t max);
int64_t Clamp(int64_t v, int64_t min, int64_t max);
float Clamp(float v, float min, float max);

inline double Pow(double x, double y) noexcept { return std::pow(x, y); }
inline double Sqrt(double v) noexcept { return std::sqrt(v); }
inline double Exp(double v) noexcept { return std::exp(v); }
inline double Log(double v) noexcept { return std::log(v); }
inline double Log(double v, double base) noexcept { return std::log(v) / std::log(base); }
inline double Log10(double v) noexcept { return std::log10(v); }
inline double Sin(double v) noexcept { return std::sin(v); }
inline double Cos(double v) noexcept { return std::cos(v); }
inline double Tan(double v) noexcept { return std::tan(v); }
inline double Asin(double v) noexcept { return std::asin(v); }
inline double Acos(double v) noexcept { return std::acos(v); }
inline double Atan(double v) noexcept { return std::atan(v); }
inline double Atan2(double y, double x) noexcept { return std::atan2(y, x); }
// The remainder of x / y rounded to nearest, as the platform's IEEERemainder.
inline double IEEERemainder(double x, double y) noexcept { return std::remainder(x, y); }

}  // namespace Math
}  // namespace gs
