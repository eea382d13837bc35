#pragma once
// The decimal route of script arithmetic without building decimals, for the common case.
// A double rounded to 15 significant digits (a float to 7) is a short decimal `coef * 10^-scale`
// that fits 64 bits; `+ - *` of two such values are exact in 128 bits whenever the decimal
// result would be, and such a result below 2^53 with a scale up to 22 comes back to the nearest
// double by one correctly rounded division. Each step answers false where the decimal would
// round, fail or hold more than 64 bits; the caller then takes the decimal route itself, which
// still gives every answer. Results, signs of zero included, are the decimal route's.
#include <bit>
#include <cstdint>
#include <utility>

#include "platform/clr/Decimal.h"

namespace gs::DecimalFast {

using u128 = unsigned __int128;

// An operand as the decimal route holds it: the same coefficient, scale and sign.
struct Scaled {
    uint64_t coef = 0;
    int32_t scale = 0;
    bool neg = false;
    // Field by field, never through a temporary: a temporary copied whole is read back
    // wider than it was written, and that load waits for the stores to reach the cache.
    [[gnu::always_inline]] void Set(uint64_t c, int32_t s, bool n) noexcept {
        coef = c;
        scale = s;
        neg = n;
    }
};

// A result below 2^96 with a scale 0..28, as the decimal operation would give it.
struct Wide {
    u128 coef = 0;
    int32_t scale = 0;
    bool neg = false;
    [[gnu::always_inline]] void Set(u128 c, int32_t s, bool n) noexcept {
        coef = c;
        scale = s;
        neg = n;
    }
};

enum class Take : uint8_t {
    Ok,
    Fail,   // the decimal conversion fails (NaN, infinities, 2^96 and more)
    Slow,   // exact, but the coefficient needs more than 64 bits
};

namespace detail {

inline constexpr u128 kCoefLimit = u128(1) << 96;

inline constexpr u128 Pow10(int k) {
    u128 p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

struct Tables {
    u128 pow10[29];
    u128 maxQ[29];   // largest coefficient that times 10^k stays below 2^96
    constexpr Tables() : pow10{}, maxQ{} {
        for (int k = 0; k < 29; ++k) {
            pow10[k] = Pow10(k);
            maxQ[k] = (kCoefLimit - 1) / pow10[k];
        }
    }
};
inline constexpr Tables kTables{};

// The powers the platform scales binary floating point with (literals, so 1e23 on are the
// nearest doubles, not exact).
inline constexpr double kDoublePow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                          1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                          1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};
inline constexpr float kFloatPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// (hi:lo) / d with hi < d: the quotient fits 64 bits.
[[gnu::always_inline]] inline uint64_t Div128By64(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rem) noexcept {
#if defined(__x86_64__)
    uint64_t q, r;
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d) : "cc");
    rem = r;
    return q;
#else
    const u128 n = (u128(hi) << 64) | lo;
    rem = static_cast<uint64_t>(n % d);
    return static_cast<uint64_t>(n / d);
#endif
}

// c * 10^k exactly for k <= 19, where the power fits 64 bits: one 64-bit multiply.
[[gnu::always_inline]] inline u128 TimesSmallPow10(uint64_t c, int k) noexcept {
    return u128(c) * static_cast<uint64_t>(kTables.pow10[k]);
}

// The inverse of an odd number modulo 2^64.
inline constexpr uint64_t InverseOdd(uint64_t a) {
    uint64_t x = a;   // right to 3 bits; each step doubles them
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x;
}

// Divides m by 10^K when it is a multiple, by a multiply with the inverse of 5^K (no division).
template <int K>
[[gnu::always_inline]] inline bool DropZeros(uint64_t& m) noexcept {
    constexpr uint64_t five = static_cast<uint64_t>(Pow10(K) >> K);
    constexpr uint64_t inv = InverseOdd(five);
    constexpr uint64_t limit = ~uint64_t(0) / five;
    if ((m & ((uint64_t(1) << K) - 1)) != 0) return false;
    const uint64_t q = (m >> K) * inv;
    if (q > limit) return false;
    m = q;
    return true;
}

// Whether 10 divides m, by the same inverse multiply: most coefficients have no trailing
// zero, and then one test stands for the whole chain of DropZeros.
[[gnu::always_inline]] inline bool TenDivides(uint64_t m) noexcept {
    constexpr uint64_t inv = InverseOdd(5);
    return (m & 1) == 0 && (m >> 1) * inv <= ~uint64_t(0) / 5;
}

// A positive scaled integer `mant * 10^-power` made canonical the way the decimal
// conversion leaves it: trailing zeros dropped down to scale 0, at most `keep` of them.
[[gnu::always_inline]] inline Take Finish(uint64_t mant, int power, bool neg, int keep, Scaled& out) noexcept {
    if (mant == 0) return Take::Ok;   // a positive zero
    if (power < 0) {
        u128 c = u128(mant) * kTables.pow10[-power];
        if ((c >> 64) != 0) return Take::Slow;
        out.Set(static_cast<uint64_t>(c), 0, neg);
        return Take::Ok;
    }
    int lmax = power < keep ? power : keep;
    if (lmax >= 1 && TenDivides(mant)) {
        if (lmax >= 8 && DropZeros<8>(mant)) { power -= 8; lmax -= 8; }
        if (lmax >= 4 && DropZeros<4>(mant)) { power -= 4; lmax -= 4; }
        if (lmax >= 2 && DropZeros<2>(mant)) { power -= 2; lmax -= 2; }
        if (lmax >= 1 && DropZeros<1>(mant)) power -= 1;
    }
    out.Set(mant, power, neg);
    return Take::Ok;
}

}  // namespace detail

// 15 significant digits, half to even, by the platform's scaling in double arithmetic.
[[gnu::always_inline]] inline Take FromDouble(double input, Scaled& out) noexcept {
    out.Set(0, 0, false);
    const uint64_t bits = std::bit_cast<uint64_t>(input);
    const int exp = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
    if (exp < -94) return Take::Ok;
    if (exp > 96) return Take::Fail;
    const bool neg = (bits >> 63) != 0;
    double dbl = neg ? -input : input;
    if (dbl < 1e-28) return Take::Ok;
    int power = 14 - ((exp * 19728) >> 16);
    if (power >= 0) {
        if (power > 28) power = 28;
        dbl *= detail::kDoublePow10[power];
    } else if (power != -1 || dbl >= 1e15) {
        dbl /= detail::kDoublePow10[-power];
    } else {
        power = 0;
    }
    if (dbl < 1e14 && power < 28) {
        dbl *= 10;
        ++power;
    }
    uint64_t mant = static_cast<uint64_t>(static_cast<int64_t>(dbl));   // below 2^63 here
    const double frac = dbl - static_cast<double>(static_cast<int64_t>(mant));
    if (frac > 0.5 || (frac == 0.5 && (mant & 1))) ++mant;
    return detail::Finish(mant, power, neg, 14, out);
}

// 7 significant digits, half to even.
[[gnu::always_inline]] inline Take FromSingle(float input, Scaled& out) noexcept {
    out.Set(0, 0, false);
    const uint32_t bits = std::bit_cast<uint32_t>(input);
    const int exp = static_cast<int>((bits >> 23) & 0xFF) - 126;
    if (exp < -94) return Take::Ok;
    if (exp > 96) return Take::Fail;
    const bool neg = (bits >> 31) != 0;
    double dbl = neg ? -static_cast<double>(input) : static_cast<double>(input);
    if (dbl < 1e-28) return Take::Ok;
    int power = 6 - ((exp * 19728) >> 16);
    if (power >= 0) {
        if (power > 28) power = 28;
        dbl *= detail::kDoublePow10[power];
    } else if (power != -1 || dbl >= 1e7) {
        dbl /= detail::kDoublePow10[-power];
    } else {
        power = 0;
    }
    if (dbl < 1e6 && power < 28) {
        dbl *= 10;
        ++power;
    }
    uint32_t mant = static_cast<uint32_t>(dbl);
    const double frac = dbl - static_cast<double>(mant);
    if (frac > 0.5 || (frac == 0.5 && (mant & 1))) ++mant;
    return detail::Finish(mant, power, neg, 6, out);
}

inline Scaled FromInt64(int64_t v) noexcept {
    return v < 0 ? Scaled{0 - static_cast<uint64_t>(v), 0, true} : Scaled{static_cast<uint64_t>(v), 0, false};
}
inline Scaled FromUInt64(uint64_t v) noexcept { return Scaled{v, 0, false}; }

// a + b (or a - b) as the decimal addition gives it; false where it would round.
[[gnu::always_inline]] inline bool AddSub(const Scaled& a, const Scaled& b, bool subtract, Wide& out) noexcept {
    bool na = a.neg, nb = b.neg != subtract;
    int sa = a.scale, sb = b.scale;
    u128 ca = a.coef, cb = b.coef;
    if (sa != sb) {
        if (sa > sb) {   // the lower scale on the left, as the decimal aligns
            std::swap(ca, cb);
            std::swap(sa, sb);
            std::swap(na, nb);
        }
        const int diff = sb - sa;
        if (diff <= 19) {
            ca = detail::TimesSmallPow10(static_cast<uint64_t>(ca), diff);
            if ((ca >> 96) != 0) return false;   // ca was past maxQ[diff]
        } else {
            if (ca > detail::kTables.maxQ[diff]) return false;
            ca *= detail::kTables.pow10[diff];
        }
    }
    if (na == nb) {
        const u128 sum = ca + cb;
        if (sum >= detail::kCoefLimit) return false;
        out.Set(sum, sb, na);
    } else if (ca >= cb) {
        out.Set(ca - cb, sb, na);   // an exact zero keeps the left sign
    } else {
        out.Set(cb - ca, sb, nb);
    }
    return true;
}

// a * b as the decimal multiplication gives it; false where it would round.
[[gnu::always_inline]] inline bool Mul(const Scaled& a, const Scaled& b, Wide& out) noexcept {
    const bool neg = a.neg != b.neg;
    const int scale = a.scale + b.scale;
    if (scale > Decimal::kMaxScale) return false;
    if ((a.coef >> 32) == 0 && (b.coef >> 32) == 0) {
        out.Set(u128(a.coef * b.coef), scale, neg);   // a zero product keeps the sign here
        return true;
    }
    const u128 p = u128(a.coef) * b.coef;
    if (p == 0) {
        out.Set(0, 0, false);
        return true;
    }
    if (p >= detail::kCoefLimit) return false;
    out.Set(p, scale, neg);
    return true;
}

inline Decimal ToDecimal(const Wide& w) noexcept {
    return Decimal::FromParts(static_cast<uint32_t>(w.coef), static_cast<uint32_t>(static_cast<uint64_t>(w.coef) >> 32),
                              static_cast<uint32_t>(w.coef >> 64), w.neg, w.scale);
}
inline Decimal ToDecimal(const Scaled& s) noexcept { return ToDecimal(Wide{s.coef, s.scale, s.neg}); }

namespace detail {
// The nearest double to c / 10^s for c < 2^96, 1 <= s <= 27: c / 5^s to 64 bits by one
// division (a wide c shifted down first, the bits shifted out kept as a sticky remainder),
// its remainder deciding the ties, then the power of two.
inline double ScaledToDouble(u128 c, int s) noexcept {
    const uint64_t d = static_cast<uint64_t>(kTables.pow10[s] >> s);   // 5^s, below 2^63
    const uint64_t chi = static_cast<uint64_t>(c >> 64);
    const int ln = chi ? 128 - std::countl_zero(chi) : 64 - std::countl_zero(static_cast<uint64_t>(c));
    const int ld = 64 - std::countl_zero(d);
    int shift = 63 + ld - ln;   // c * 2^shift / d lies in [2^62, 2^64)
    bool lost = false;
    u128 num;
    if (shift >= 0) {
        num = c << shift;
    } else {
        // floor(c / (d 2^k)) is floor(floor(c / 2^k) / d); the dropped bits only say "above".
        lost = (c & ((u128(1) << -shift) - 1)) != 0;
        num = c >> -shift;
    }
    uint64_t r;
    uint64_t q = Div128By64(static_cast<uint64_t>(num >> 64), static_cast<uint64_t>(num), d, r);
    if ((q >> 63) == 0) {
        // One more quotient bit; a shifted c gives its next bit back to the remainder.
        uint64_t next = 0;
        if (shift < 0) {
            const int k = -shift;
            next = static_cast<uint64_t>(c >> (k - 1)) & 1;
            lost = k > 1 && (c & ((u128(1) << (k - 1)) - 1)) != 0;
        }
        const u128 r2 = (u128(r) << 1) | next;
        q = (q << 1) | (r2 >= d ? 1u : 0u);
        r = static_cast<uint64_t>(r2 >= d ? r2 - d : r2);
        ++shift;
    }
    const uint64_t low = q & 0x7FF, m = q >> 11;
    const bool up = low > 0x400 || (low == 0x400 && (r != 0 || lost || (m & 1)));
    // Exact: at most 2^53 times a power of two of the normal range.
    return static_cast<double>(m + (up ? 1u : 0u)) *
           std::bit_cast<double>(static_cast<uint64_t>(1023 + 11 - shift - s) << 52);
}
}  // namespace detail

// The nearest double / float, as the decimal's conversion gives it.
[[gnu::always_inline]] inline double ToDouble(const Wide& w) noexcept {
    double r;
    if ((w.coef >> 53) == 0 && w.scale <= 22) {
        r = static_cast<double>(static_cast<uint64_t>(w.coef)) / detail::kDoublePow10[w.scale];
    } else if (w.scale >= 1 && w.scale <= 27) {
        r = detail::ScaledToDouble(w.coef, w.scale);   // w.coef < 2^96
    } else if ((w.coef >> 64) == 0 && w.scale == 0) {
        r = static_cast<double>(static_cast<uint64_t>(w.coef));
    } else {
        return ToDecimal(w).ToDouble();
    }
    return w.neg ? -r : r;
}
[[gnu::always_inline]] inline float ToSingle(const Wide& w) noexcept {
    if ((w.coef >> 24) == 0 && w.scale <= 10) {
        const float r = static_cast<float>(static_cast<uint32_t>(w.coef)) / detail::kFloatPow10[w.scale];
        return w.neg ? -r : r;
    }
    return ToDecimal(w).ToSingle();
}

// a / b as the nearest double of the decimal quotient. The decimal rounds the quotient to at
// least 28 digits (or to 28 places), well within a unit of the 64-bit binary quotient taken
// here, so both round to the same double unless the quotient lies within that unit of a
// midpoint between two doubles; false then, and for zero divisors, quotients outside
// [2^-30, 2^95) and operands whose aligned coefficients need more than 64 bits.
[[gnu::always_inline]] inline bool DivToDouble(const Scaled& a, const Scaled& b, double& out) noexcept {
    if (b.coef == 0) return false;
    const bool neg = a.neg != b.neg;
    if (a.coef == 0) {
        out = neg ? -0.0 : 0.0;   // the decimal's zero keeps the quotient's sign
        return true;
    }
    u128 n = a.coef, d = b.coef;
    const int e = b.scale - a.scale;
    // A coefficient aligned by 10^20 or more needs more than 64 bits.
    if (e > 19 || e < -19) return false;
    if (e > 0) n = detail::TimesSmallPow10(a.coef, e);
    else if (e < 0) d = detail::TimesSmallPow10(b.coef, -e);
    if ((n >> 64) != 0 || (d >> 64) != 0) return false;
    const int ln = 64 - std::countl_zero(static_cast<uint64_t>(n));
    const int ld = 64 - std::countl_zero(static_cast<uint64_t>(d));
    const int k = 63 + ld - ln;   // n * 2^k / d lies in [2^62, 2^64)
    if (k < 0 || k > 93 || 64 - k > 95) return false;
    const u128 num = n << k;
    uint64_t r;
    uint64_t q = detail::Div128By64(static_cast<uint64_t>(num >> 64), static_cast<uint64_t>(num),
                                    static_cast<uint64_t>(d), r);
    int shift = k;
    if ((q >> 63) == 0) {   // one more bit of the quotient
        const u128 r2 = u128(r) << 1;
        q = (q << 1) | (r2 >= d ? 1u : 0u);
        r = static_cast<uint64_t>(r2 >= d ? r2 - d : r2);
        ++shift;
        if (shift > 93) return false;
    }
    const uint64_t low = q & 0x7FF;
    if (low >= 0x3FE && low <= 0x401) return false;   // too near a midpoint to tell
    const uint64_t m = (q >> 11) + (low > 0x400 ? 1u : 0u);
    // m * 2^(11 - shift), exact: m has at most 54 bits and the result is a normal double.
    const double r2 = static_cast<double>(m) * std::bit_cast<double>(static_cast<uint64_t>(1023 + 11 - shift) << 52);
    out = neg ? -r2 : r2;
    return true;
}

// -1, 0 or 1, the decimal comparison (exact values; -0 equals 0).
[[gnu::always_inline]] inline int Compare(const Scaled& a, const Scaled& b) noexcept {
    const bool za = a.coef == 0, zb = b.coef == 0;
    if (za || zb) {
        if (za && zb) return 0;
        if (za) return b.neg ? 1 : -1;
        return a.neg ? -1 : 1;
    }
    if (a.neg != b.neg) return a.neg ? -1 : 1;
    u128 ca = a.coef, cb = b.coef;
    if (a.scale < b.scale) {
        const int diff = b.scale - a.scale;
        if (diff <= 19) {
            ca = detail::TimesSmallPow10(a.coef, diff);   // exact, compared as it is
        } else {
            if (ca > detail::kTables.maxQ[diff]) return a.neg ? -1 : 1;
            ca *= detail::kTables.pow10[diff];
        }
    } else if (a.scale > b.scale) {
        const int diff = a.scale - b.scale;
        if (diff <= 19) {
            cb = detail::TimesSmallPow10(b.coef, diff);
        } else {
            if (cb > detail::kTables.maxQ[diff]) return a.neg ? 1 : -1;
            cb *= detail::kTables.pow10[diff];
        }
    }
    const int c = ca < cb ? -1 : ca > cb ? 1 : 0;
    return a.neg ? -c : c;
}

// What FromDouble(ToDouble(w)) gives, without the double, for an exact result w of AddSub or
// Mul whose coefficient, trailing zeros dropped down to scale 0, is below 10^15; false
// otherwise (then round the double). Why it holds: let V be w's value, c its stripped
// coefficient (n <= 15 digits) at scale s. ToDouble is correctly rounded, so d = V(1 + e1),
// |e1| <= 2^-53. FromDouble picks its power p from d's binary exponent E alone: for
// |E| <= 97 the estimate (E * 19728) >> 16 is floor(E log10 2) (no multiple of log10 2 in
// that range comes within 5e-4 of an integer), so d 10^p lies in [10^13.69, 10^15 / 1.009),
// and after the "< 1e14" step in [10^14 (1 - 2^-52), 10^15 / 1.009) (p = -1 with d below 10^15
// keeps d itself at p = 0, an integer V within 0.12 of d). The scaled double is
// that product with at most three more roundings (the multiply or divide, an inexact power
// past 10^22, the times ten), so it is within 0.45 of M = V 10^p, and M < 10^15. M is an
// integer: M >= 10^14 (1 - 4e-16) with c < 10^n forces p - s >= 15 - n >= 0. So the rounded
// mantissa is M exactly, and stripping min(tz(M), p, 14) zeros leaves c at scale s: for
// s > 0, tz(M) = p - s <= 15 - n <= 14; for s = 0, p <= 14 as M < 10^15. The cap of p at 28
// only lowers M; V >= 1e-28 (or V = 0) keeps d clear of the zero and overflow cuts.
[[gnu::always_inline]] inline bool ShortOfExact(const Wide& w, Scaled& out) noexcept {
    if ((w.coef >> 64) != 0) return false;
    uint64_t m = static_cast<uint64_t>(w.coef);
    if (m == 0) {
        out.Set(0, 0, false);   // FromDouble of either zero
        return true;
    }
    int s = w.scale;
    if (s >= 1 && detail::TenDivides(m)) {
        while (s >= 8 && detail::DropZeros<8>(m)) s -= 8;
        if (s >= 4 && detail::DropZeros<4>(m)) s -= 4;
        if (s >= 2 && detail::DropZeros<2>(m)) s -= 2;
        if (s >= 1 && detail::DropZeros<1>(m)) s -= 1;
    }
    if (m >= 1000000000000000ull) return false;
    out.Set(m, s, w.neg);
    return true;
}

// Truncated toward zero: the magnitude of the whole part (the sign is the operand's).
[[gnu::always_inline]] inline uint64_t TruncatedMagnitude(const Scaled& s) noexcept {
    if (s.scale == 0) return s.coef;
    if (s.scale > 19) return 0;   // 10^20 exceeds every 64-bit coefficient
    return static_cast<uint64_t>(s.coef / static_cast<uint64_t>(detail::kTables.pow10[s.scale]));
}

}  // namespace gs::DecimalFast
