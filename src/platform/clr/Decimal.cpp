/*
 * Does decimal arithmetic on a 96-bit coefficient, a sign and a power-of-ten scale from 0 to 28.
 * Operators widen the coefficients to 128 or 256 bits, compute exactly or keep a remainder, and
 * round half to even once when the result must be cut back. The arithmetic and floating-point
 * kernels report a DecimalStatus instead of throwing; thin wrappers turn a failure into an
 * exception. Text input goes through a digit buffer before it becomes a coefficient. The constexpr
 * power tables are the only shared state, so calls need no particular order.
 */
#include "platform/clr/Decimal.h"

#include <bit>
#include <charconv>

#include "platform/clr/Exceptions.h"

namespace gs {

namespace {

using u128 = unsigned __int128;

constexpr u128 kCoefLimit = u128(1) << 96;  // coefficients are below this
constexpr int kMaxScale = Decimal::kMaxScale;

// 39 entries because 10^38 is the largest power of ten below 2^128; one more would wrap.
constexpr std::array<u128, 39> MakePow10() {
    std::array<u128, 39> t{};
    t[0] = 1;
    for (int i = 1; i < 39; ++i) t[i] = t[i - 1] * 10;
    return t;
}
constexpr std::array<u128, 39> kPow10 = MakePow10();

// Stops at 10^19, the largest power of ten that fits 64 bits. Code that divides in chunks limits
// its steps to 19 digits for this reason.
constexpr std::array<uint64_t, 20> MakePow10u64() {
    std::array<uint64_t, 20> t{};
    t[0] = 1;
    for (int i = 1; i < 20; ++i) t[i] = t[i - 1] * 10;
    return t;
}
constexpr std::array<uint64_t, 20> kPow10u64 = MakePow10u64();

// Largest coefficient that can be multiplied by 10^k and stay below 2^96.
constexpr std::array<u128, 29> MakeMaxQ() {
    // 29 entries cover a scale difference of 0 to 28. The last one is 7, since 2^96 - 1 is about
    // 7.92 * 10^28: a coefficient of 7 can still gain 28 digits, 8 cannot.
    std::array<u128, 29> t{};
    for (int i = 0; i < 29; ++i) t[i] = (kCoefLimit - 1) / kPow10[i];
    return t;
}
constexpr std::array<u128, 29> kMaxQ = MakeMaxQ();

// 5^27 still fits 64 bits but 5^28 needs 66, so the table is 128 bits wide and scale 28 takes the
// slower branch of DivMod.
constexpr std::array<u128, 29> MakePow5() {
    std::array<u128, 29> t{};
    t[0] = 1;
    for (int i = 1; i < 29; ++i) t[i] = t[i - 1] * 5;
    return t;
}
constexpr std::array<u128, 29> kPow5 = MakePow5();

// The double powers of ten the platform scales with when converting from binary floating
// point (literal values, so 1e23 and above are the nearest doubles).
constexpr double kDoublePow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                   1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};
// Ends at 10^10 because that is the last power of ten a float holds exactly: 5^10 = 9765625 is
// below 2^24, 5^11 is not. ToSingle's quick path relies on this.
constexpr float kFloatPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

constexpr const char* kOverflowDecimal = "Value was either too large or too small for a Decimal.";

// Must be called with a failed status only: whatever is not DivideByZero is reported as an
// overflow, Ok included.
[[noreturn]] void ThrowStatus(DecimalStatus st) {
    if (st == DecimalStatus::DivideByZero) throw DivideByZeroException();
    throw OverflowException(String(kOverflowDecimal));
}

// Number of significant bits, with 0 for zero; 5 gives 3. The explicit zero case matters to Div,
// which asks for the length of a quotient that may still be 0.
inline int BitLen128(u128 v) {
    uint64_t hi = static_cast<uint64_t>(v >> 64);
    if (hi) return 128 - std::countl_zero(hi);
    uint64_t lo = static_cast<uint64_t>(v);
    return lo ? 64 - std::countl_zero(lo) : 0;
}

// (hi:lo) / d with hi < d; the quotient fits 64 bits.
inline uint64_t Div128By64(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rem) {
#if defined(__x86_64__)
    // divq raises a divide error if the quotient exceeds 64 bits, so hi < d is a hard requirement
    // here, not just a matter of accuracy.
    uint64_t q, r;
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d) : "cc");
    rem = r;
    return q;
#else
    u128 n = (u128(hi) << 64) | lo;
    rem = static_cast<uint64_t>(n % d);
    return static_cast<uint64_t>(n / d);
#endif
}

inline u128 DivMod(u128 n, u128 d, u128& rem) {
    // For a 64-bit divisor this is long division in two steps. The first step leaves nhi % d64,
    // which is below d64 and therefore meets the precondition of Div128By64. The divisor must not
    // be zero.
    if ((d >> 64) == 0) {
        uint64_t d64 = static_cast<uint64_t>(d);
        uint64_t nhi = static_cast<uint64_t>(n >> 64), nlo = static_cast<uint64_t>(n);
        if (nhi == 0) {
            rem = nlo % d64;
            return nlo / d64;
        }
        uint64_t qhi = nhi / d64, r;
        uint64_t qlo = Div128By64(nhi % d64, nlo, d64, r);
        rem = r;
        return (u128(qhi) << 64) | qlo;
    }
    // The remainder comes from a multiplication, which is cheaper than a second 128-bit division.
    u128 q = n / d;
    rem = n - q * d;
    return q;
}

// Unsigned 256-bit scratch number for exact intermediate results.
struct U256 {
    uint64_t w[4] = {0, 0, 0, 0};  // little-endian limbs

    static U256 From(u128 v) {
        U256 r;
        r.w[0] = static_cast<uint64_t>(v);
        r.w[1] = static_cast<uint64_t>(v >> 64);
        return r;
    }
    // a, b below 2^128 each, with at least one below 2^96 (always so here).
    static U256 Mul(u128 a, u128 b) {
        uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
        uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
        u128 p00 = u128(a0) * b0, p01 = u128(a0) * b1, p10 = u128(a1) * b0, p11 = u128(a1) * b1;
        U256 r;
        r.w[0] = static_cast<uint64_t>(p00);
        // The middle column adds three values below 2^64, so it cannot overflow 128 bits; its
        // upper half is the carry into the high limbs.
        u128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
        r.w[1] = static_cast<uint64_t>(mid);
        u128 hi = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + p11;
        r.w[2] = static_cast<uint64_t>(hi);
        r.w[3] = static_cast<uint64_t>(hi >> 64);
        return r;
    }
    void Add(u128 v) {
        u128 s = u128(w[0]) + static_cast<uint64_t>(v);
        w[0] = static_cast<uint64_t>(s);
        s = u128(w[1]) + static_cast<uint64_t>(v >> 64) + static_cast<uint64_t>(s >> 64);
        w[1] = static_cast<uint64_t>(s);
        // The carry moves up only while a limb wraps to zero, so the loop usually ends at once.
        uint64_t c = static_cast<uint64_t>(s >> 64);
        for (int i = 2; i < 4 && c; ++i) {
            w[i] += c;
            c = w[i] == 0 ? 1 : 0;
        }
    }
    // Requires *this >= v.
    void Sub(u128 v) {
        uint64_t v0 = static_cast<uint64_t>(v), v1 = static_cast<uint64_t>(v >> 64);
        uint64_t b = w[0] < v0 ? 1 : 0;
        w[0] -= v0;
        uint64_t t = w[1] - v1;
        // Two ways to borrow from limb 1: v1 is larger than the limb, or the limbs are equal and
        // the borrow from limb 0 takes the zero difference below zero.
        uint64_t b2 = (w[1] < v1 || t < b) ? 1 : 0;
        w[1] = t - b;
        for (int i = 2; i < 4 && b2; ++i) {
            // A zero limb wraps to all ones and hands the borrow on; a nonzero limb absorbs it.
            b2 = w[i] == 0 ? 1 : 0;
            w[i] -= 1;
        }
    }
    bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool Fits96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    int BitLen() const {
        for (int i = 3; i >= 0; --i)
            if (w[i]) return i * 64 + 64 - std::countl_zero(w[i]);
        return 0;
    }
    u128 Low128() const { return (u128(w[1]) << 64) | w[0]; }
    // Divides in place by d (nonzero), returns the remainder.
    uint64_t DivSmall(uint64_t d) {
        uint64_t r = 0;
        for (int i = 3; i >= 0; --i) {
            // With no carried remainder and a limb below d, the quotient limb is 0 and the limb
            // itself is the remainder, so the division is skipped. Either way r stays below d,
            // which the next Div128By64 needs.
            if (r == 0 && w[i] < d) {
                r = w[i];
                w[i] = 0;
                continue;
            }
            w[i] = Div128By64(r, w[i], d, r);
        }
        return r;
    }
};

inline Decimal MakeDec(u128 c, int scale, bool neg) {
    return Decimal::FromParts(static_cast<uint32_t>(c), static_cast<uint32_t>(static_cast<uint64_t>(c) >> 32),
                              static_cast<uint32_t>(c >> 64), neg, scale);
}

inline u128 Coef(Decimal d) { return (u128(d.Hi()) << 64) | d.Low64(); }

// Brings an exact value v * 10^-scale into range: drops the fewest digits so the
// coefficient fits 96 bits and the scale is at most 28, rounding half to even.
DecimalStatus Reduce(U256 v, int scale, bool neg, Decimal& out) {
    // k counts the digits to drop. It starts with the number needed to bring the scale down to 28
    // and is raised when the coefficient is too wide.
    int k = scale > kMaxScale ? scale - kMaxScale : 0;
    int bits = v.BitLen();
    if (bits > 96) {
        // 1233 / 4096 is just under log10(2). For 128 bits the estimate is 32 * 1233 / 4096, or 9
        // digits. It must not be too high, since digits dropped without need cannot be recovered;
        // if it is too low, the loop below corrects it.
        int est = ((bits - 96) * 1233) >> 12;  // floor((bits-96)*log10(2)), a lower bound
        if (est > k) k = est;
    }
    if (k == 0 && v.Fits96()) {
        out = MakeDec(v.Low128(), scale, neg);
        return DecimalStatus::Ok;
    }
    // At 97 to 99 bits the estimate is 0 although the value does not fit, so at least one digit
    // has to go.
    if (k == 0) k = 1;
    // Only fraction digits may be dropped. Needing more than scale of them means the whole part
    // itself is too large.
    if (k > scale) return DecimalStatus::Overflow;
    bool sticky = false;
    // Removes all but the last of the k digits in chunks, noting in sticky whether any was
    // nonzero. The last digit is kept apart because it decides the rounding: dropping 3 digits of
    // 12345678 removes 78 (sticky), then takes digit 6, and 12345 becomes 12346.
    for (int j = k - 1; j > 0;) {
        int step = j > 19 ? 19 : j;
        if (v.DivSmall(kPow10u64[step]) != 0) sticky = true;
        j -= step;
    }
    uint64_t digit = v.DivSmall(10);
    while (!v.Fits96()) {
        if (k == scale) return DecimalStatus::Overflow;
        // The previous rounding digit is now below the new one, so it can only count as part of
        // the sticky tail. Rounding once at the end avoids double rounding.
        if (digit != 0) sticky = true;
        digit = v.DivSmall(10);
        ++k;
    }
    u128 q = v.Low128();
    // Above half rounds up. Exactly half rounds up only from an odd q, and a sticky tail turns an
    // apparent half into more than half.
    if (digit > 5 || (digit == 5 && (sticky || (q & 1)))) {
        ++q;
        // The increment can carry to exactly 2^96, which needs one more digit dropped and so one
        // more fraction digit to spare.
        if (q == kCoefLimit) {
            if (k == scale) return DecimalStatus::Overflow;
            q = kCoefLimit / 10 + 1;  // 2^96 / 10 = ...33.6 rounds up
            ++k;
        }
    }
    out = MakeDec(q, scale - k, neg);
    return DecimalStatus::Ok;
}

// Whole-number part and remainder of the coefficient at its scale.
inline u128 SplitScale(u128 c, int scale, u128& rem) {
    // scale here is simply the number of low digits to split off; Round passes fewer than the full
    // scale. At 0 there is nothing to split and the remainder is 0.
    if (scale == 0) {
        rem = 0;
        return c;
    }
    // Most small values stay in plain 64-bit division; the limit of 19 is the end of the 64-bit
    // power table.
    if ((c >> 64) == 0 && scale <= 19) {
        uint64_t c64 = static_cast<uint64_t>(c), p = kPow10u64[scale];
        rem = c64 % p;
        return c64 / p;
    }
    return DivMod(c, kPow10[scale], rem);
}

inline int CompareAbs(u128 ca, int sa, u128 cb, int sb) {
    // The side with fewer fraction digits is multiplied up to the other's scale: 1.5 against 1.50
    // compares 15 * 10 with 150 and gives 0. If the product would reach 2^96, that side is larger
    // without multiplying, as the other coefficient is below 2^96.
    if (sa != sb) {
        if (sa < sb) {
            int diff = sb - sa;
            if (ca > kMaxQ[diff]) return 1;
            ca *= kPow10[diff];
        } else {
            int diff = sa - sb;
            if (cb > kMaxQ[diff]) return -1;
            cb *= kPow10[diff];
        }
    }
    return ca < cb ? -1 : ca > cb ? 1 : 0;
}

u128 StripZeros(u128 c, int& scale) {
    // Zero has no last nonzero digit to stop at, so it is given scale 0 directly.
    if (c == 0) {
        scale = 0;
        return 0;
    }
    // A multiple of ten is even, so the low bit rules out odd coefficients without a division. The
    // scale never drops below 0: 1500 at scale 3 becomes 15 at scale 1, but 100 at scale 1 stops
    // at 10.
    while (scale > 0 && (c & 1) == 0) {
        u128 r;
        u128 q = DivMod(c, 10, r);
        if (r != 0) break;
        c = q;
        --scale;
    }
    return c;
}

inline double Pow2(int e) {  // e within the normal double range
    // Writes the biased exponent with an empty fraction field, which gives an exact power of two.
    return std::bit_cast<double>(static_cast<uint64_t>(1023 + e) << 52);
}

// The value's top bits: value = m * 2^e, with the lowest bit of m set when any lower bit
// or remainder was dropped, so a single hardware conversion rounds correctly.
inline uint64_t ScaledMantissa(u128 c, int scale, int& e) {
    // Since 10^scale = 5^scale * 2^scale, only the power of five needs a division; the rest goes
    // into e. Shifting c to the top of 128 bits leaves at least 62 quotient bits, more than a
    // double's 53. c must not be zero, because the shift would then be 128; callers handle zero
    // first.
    int sh = 128 - BitLen128(c);
    u128 a = c << sh;
    u128 r;
    u128 q = DivMod(a, kPow5[scale], r);
    bool sticky = r != 0;
    int t = 0;
    if ((q >> 64) != 0) {
        t = BitLen128(q) - 64;
        if ((q & ((u128(1) << t) - 1)) != 0) sticky = true;
        q >>= t;
    }
    // Undoes the shift by sh, adds the t bits cut off and applies 2^-scale. For c = 1 and scale 0:
    // sh = 127, t = 64, m = 2^63 and e = -63, which gives 1.
    e = t - sh - scale;
    return static_cast<uint64_t>(q) | (sticky ? 1u : 0u);
}

inline bool IsWhite(char32_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

// Digits of a parsed number, as the platform's number buffer holds them:
// value = 0.digits * 10^scale.
struct ParsedNumber {
    // The largest coefficient has 29 digits, so 30 leaves a digit to round by. Nonzero digits
    // further on are remembered only through nonZeroTail.
    static constexpr int kMaxDigits = 30;
    // The extra element holds the terminating NUL by which NumberToDecimal finds the end of the
    // digits.
    char digits[kMaxDigits + 1] = {};
    int count = 0;
    // "12.34" is held as digits 1234 with scale 2, and "0.0012" as digits 12 with scale -2.
    int scale = 0;
    bool negative = false;
    bool nonZeroTail = false;
};

constexpr int kScaleCap = 1000000;  // far beyond any value; keeps huge inputs from overflowing

template <class Ch>
bool ParseText(std::basic_string_view<Ch> s, ParsedNumber& n, bool allowExponent) {
    // Accepts white space, a sign, digits with an optional point, an optional exponent, then white
    // space, a trailing sign and NULs. Commas may stand anywhere after the first digit and before
    // the point; group sizes are not checked, so "1,2,3" reads as 123.
    size_t i = 0, len = s.size();
    // Returns 0 past the end, so lookahead needs no bounds test. A real NUL in the text also reads
    // as 0, which is why the loops test i < len as well.
    auto at = [&](size_t k) -> char32_t { return k < len ? static_cast<char32_t>(s[k]) : 0; };
    while (i < len && IsWhite(at(i))) ++i;
    bool signSeen = false;
    if (at(i) == '+' || at(i) == '-') {
        n.negative = at(i) == '-';
        signSeen = true;
        ++i;
    }
    bool anyDigits = false, inFraction = false, nonZero = false;
    int stored = 0;
    for (;; ++i) {
        char32_t c = at(i);
        if (i < len && c >= '0' && c <= '9') {
            anyDigits = true;
            // Leading zeros are not stored. Before the point they have no effect; after it each
            // lowers the scale.
            if (c != '0' || nonZero) {
                if (stored < ParsedNumber::kMaxDigits) {
                    n.digits[stored++] = static_cast<char>(c);
                } else if (c != '0') {
                    n.nonZeroTail = true;
                }
                // A whole-part digit raises the scale even if the buffer is full, otherwise a long
                // number would lose magnitude.
                if (!inFraction && n.scale < kScaleCap) ++n.scale;
                nonZero = true;
            } else if (inFraction && n.scale > -kScaleCap) {
                --n.scale;
            }
        } else if (i < len && c == '.' && !inFraction) {
            inFraction = true;
        } else if (i < len && c == ',' && anyDigits && !inFraction) {
            // group separator
        } else {
            break;
        }
    }
    if (!anyDigits) return false;
    n.count = stored;
    n.digits[stored] = 0;
    if (allowExponent && (at(i) == 'e' || at(i) == 'E')) {
        // An 'e' with no digits after it is not an exponent. The position is put back on the 'e',
        // and the final end-of-text test then rejects the input.
        size_t save = i++;
        bool expNeg = false;
        if (at(i) == '+' || at(i) == '-') {
            expNeg = at(i) == '-';
            ++i;
        }
        if (i < len && at(i) >= '0' && at(i) <= '9') {
            int exp = 0;
            while (i < len && at(i) >= '0' && at(i) <= '9') {
                // Stops accumulating at six digits so that int cannot overflow, while the loop
                // still consumes the remaining digits.
                if (exp < 100000) exp = exp * 10 + static_cast<int>(at(i) - '0');
                ++i;
            }
            if (exp > 1000) exp = 9999;
            n.scale += expNeg ? -exp : exp;
        } else {
            i = save;
        }
    }
    for (;;) {
        // A trailing sign counts only if there was no leading one: "5-" is -5, but "-5-" stops at
        // the second sign and fails.
        if (i < len && IsWhite(at(i))) {
            ++i;
        } else if (!signSeen && (at(i) == '+' || at(i) == '-') && i < len) {
            n.negative = at(i) == '-';
            signSeen = true;
            ++i;
        } else {
            break;
        }
    }
    while (i < len && at(i) == 0) ++i;  // trailing NULs are accepted
    return i == len;
}

// Digits to decimal, rounding half to even past the precision; false on overflow.
bool NumberToDecimal(const ParsedNumber& n, Decimal& out) {
    const char* p = n.digits;
    int e = n.scale;
    bool sign = n.negative;
    unsigned c = static_cast<unsigned char>(*p);
    // No stored digits means the value is zero. Its fraction digits survive as the scale, up to
    // 28, so "0.00" gives a zero with scale 2, and the sign is kept.
    if (c == 0) {
        int sc = -e;
        if (sc < 0) sc = 0;
        if (sc > kMaxScale) sc = kMaxScale;
        out = Decimal::FromParts(0, 0, 0, sign, sc);
        return true;
    }
    // The first digit is nonzero, so a scale of 30 or more means at least 10^29, beyond the
    // largest coefficient.
    if (e > 29) return false;

    uint64_t low64 = 0;
    // Consumes digits into 64 bits while e tracks the power of ten still owed. "12.34" starts at e
    // = 2 and ends with 1234 and e = -2, hence scale 2. It stops early when another multiplication
    // by ten might overflow, and the 96-bit loop continues from there.
    while (e > -28) {
        --e;
        low64 = low64 * 10 + (c - '0');
        c = static_cast<unsigned char>(*++p);
        if (low64 >= UINT64_MAX / 10) break;
        if (c == 0) {
            // The digits ran out before the whole part was complete, so zeros are appended: "1e3"
            // starts at e = 4, takes the 1 and grows to 1000 with e = 0.
            while (e > 0) {
                --e;
                low64 *= 10;
                if (low64 >= UINT64_MAX / 10) break;
            }
            break;
        }
    }

    uint32_t high = 0;
    // Goes on while one more digit fits 96 bits. The bound is (2^96 - 1) / 10, and exactly at the
    // bound the next digit may be at most 5, because 2^96 - 1 ends in 5.
    while ((e > 0 || (c != 0 && e > -28)) &&
           (high < UINT32_MAX / 10 ||
            (high == UINT32_MAX / 10 &&
             (low64 < 0x9999999999999999ull || (low64 == 0x9999999999999999ull && c <= '5'))))) {
        // Multiplies high:low64 by ten in 32-bit pieces so that the carries can be seen.
        uint64_t tmpLow = static_cast<uint64_t>(static_cast<uint32_t>(low64)) * 10;
        uint64_t tmp64 = (low64 >> 32) * 10 + (tmpLow >> 32);
        low64 = static_cast<uint32_t>(tmpLow) + (tmp64 << 32);
        high = static_cast<uint32_t>(tmp64 >> 32) + high * 10;
        if (c != 0) {
            c -= '0';
            low64 += c;
            if (low64 < c) ++high;
            c = static_cast<unsigned char>(*++p);
        }
        --e;
    }

    // c is the first digit that was not used. After a 5 with an even coefficient, the remaining
    // digits and nonZeroTail decide whether it is an exact tie, which stays down.
    if (c >= '5') {
        bool round = true;
        if (c == '5' && (low64 & 1) == 0) {
            c = static_cast<unsigned char>(*++p);
            bool zeroTail = !n.nonZeroTail;
            while (c != 0 && zeroTail) {
                zeroTail = c == '0';
                c = static_cast<unsigned char>(*++p);
            }
            if (zeroTail) round = false;
        }
        // Both words wrapping to zero means the coefficient reached 2^96. It is replaced by a
        // tenth of that, rounded up, with one fraction digit fewer; if none was left, e becomes 1
        // and the next test reports overflow.
        if (round && ++low64 == 0 && ++high == 0) {
            low64 = 0x999999999999999Aull;
            high = UINT32_MAX / 10;
            ++e;
        }
    }

    if (e > 0) return false;
    // Here the value is below 1e-29, less than half the smallest unit, so any 1 produced by the
    // rounding above is discarded and a signed zero remains.
    if (e <= -29) {
        out = Decimal::FromParts(0, 0, 0, sign, kMaxScale);
    } else {
        out = Decimal::FromParts(static_cast<uint32_t>(low64), static_cast<uint32_t>(low64 >> 32), high, sign, -e);
    }
    return true;
}

template <class Ch>
bool TryParseImpl(std::basic_string_view<Ch> text, Decimal& out, bool allowExponent, bool& overflow) {
    ParsedNumber n;
    // Tells a well-formed number that is too large from malformed text, both of which return
    // false. out is not written in either case.
    overflow = false;
    if (!ParseText(text, n, allowExponent)) return false;
    if (!NumberToDecimal(n, out)) {
        overflow = true;
        return false;
    }
    return true;
}

// typeName includes its article ("an Int64") because it goes straight into the message.
template <class T>
T ToIntegerOrThrow(const Decimal& d, const char* typeName) {
    T v{};
    if (!d.TryToInteger(v)) {
        throw OverflowException(String(("Value was either too large or too small for " + std::string(typeName) + ".").c_str()));
    }
    return v;
}

}  // namespace

// Holds the kernels that need Decimal's private fields. They write out only on success, except the
// two floating-point conversions, which set it to zero first.
struct DecimalImpl {
    static Decimal Raw(u128 c, int scale, bool neg) {
        // Performs no checks: the caller must ensure c < 2^96 and a scale of 0 to 28. Higher bits
        // of c would be cut off silently.
        Decimal d;
        d.lo64_ = static_cast<uint64_t>(c);
        d.hi_ = static_cast<uint32_t>(c >> 64);
        d.flags_ = (neg ? Decimal::kSignMask : 0u) | (static_cast<uint32_t>(scale) << Decimal::kScaleShift);
        return d;
    }

    static DecimalStatus AddSub(Decimal a, Decimal b, bool subtract, Decimal& out) {
        // Subtraction is addition with b's sign flipped, so only the signs decide below whether
        // the magnitudes are added or subtracted.
        bool na = a.IsNegative(), nb = b.IsNegative() != subtract;
        int sa = a.Scale(), sb = b.Scale();
        u128 ca = Coef(a), cb = Coef(b);
        if (sa != sb) {
            if (sa > sb) {  // keep the lower scale in a
                std::swap(ca, cb);
                std::swap(sa, sb);
                std::swap(na, nb);
            }
            // Aligns to the larger scale: 1.5 + 0.25 becomes 150 + 25 at scale 2, or 1.75.
            int diff = sb - sa;
            if (ca > kMaxQ[diff]) {
                // Aligned value needs more than 96 bits: exact in 256 bits, then round.
                U256 v = U256::Mul(ca, kPow10[diff]);
                if (na == nb) v.Add(cb);
                else v.Sub(cb);  // |a| aligned >= 2^96 > |b|
                return Reduce(v, sb, na, out);
            }
            ca *= kPow10[diff];
            sa = sb;
        }
        if (na == nb) {
            u128 sum = ca + cb;
            // Two coefficients below 2^96 sum to less than 2^97, so dropping a single digit is
            // enough, and rounding up cannot overflow again.
            if (sum >= kCoefLimit) {
                if (sa == 0) return DecimalStatus::Overflow;
                u128 r;
                u128 q = DivMod(sum, 10, r);
                if (r > 5 || (r == 5 && (q & 1))) ++q;
                out = Raw(q, sa - 1, na);
                return DecimalStatus::Ok;
            }
            out = Raw(sum, sa, na);
        } else if (ca >= cb) {
            // The larger magnitude gives the sign. Equal magnitudes give a zero with the sign na,
            // so a negative zero is possible; Compare, Hash and ToString treat it as plain zero.
            out = Raw(ca - cb, sa, na);
        } else {
            out = Raw(cb - ca, sa, nb);
        }
        return DecimalStatus::Ok;
    }

    static DecimalStatus Mul(Decimal a, Decimal b, Decimal& out) {
        bool neg = a.IsNegative() != b.IsNegative();
        int scale = a.Scale() + b.Scale();
        // Both coefficients are below 2^32, so the product fits 64 bits. The combined scale can
        // reach 56, and any excess over 28 is rounded away.
        if (a.hi_ == 0 && b.hi_ == 0 && (a.lo64_ >> 32) == 0 && (b.lo64_ >> 32) == 0) {
            uint64_t p = a.lo64_ * b.lo64_;
            if (scale > kMaxScale) {
                // Dividing by more than 10^19 leaves less than a half.
                if (scale > kMaxScale + 19) {
                    out = Decimal();
                    return DecimalStatus::Ok;
                }
                uint64_t pw = kPow10u64[scale - kMaxScale];
                uint64_t q = p / pw, r = p - q * pw;
                uint64_t half = pw >> 1;
                if (r > half || (r == half && (q & 1))) ++q;
                out = Raw(q, kMaxScale, neg);
                return DecimalStatus::Ok;
            }
            out = Raw(p, scale, neg);
            return DecimalStatus::Ok;
        }
        u128 ca = Coef(a), cb = Coef(b);
        if (a.hi_ == 0 && b.hi_ == 0) {
            u128 p = u128(a.lo64_) * b.lo64_;
            // A zero product on the wider paths loses its scale and sign, whereas the 32-bit path
            // above normally keeps them: 0 * 0.5 gives 0.0 there.
            if (p == 0) {
                out = Decimal();
                return DecimalStatus::Ok;
            }
            if (p < kCoefLimit && scale <= kMaxScale) {
                out = Raw(p, scale, neg);
                return DecimalStatus::Ok;
            }
            return Reduce(U256::From(p), scale, neg, out);
        }
        U256 p = U256::Mul(ca, cb);
        if (p.IsZero()) {
            out = Decimal();
            return DecimalStatus::Ok;
        }
        if (p.Fits96() && scale <= kMaxScale) {
            out = Raw(p.Low128(), scale, neg);
            return DecimalStatus::Ok;
        }
        return Reduce(p, scale, neg, out);
    }

    static DecimalStatus Div(Decimal a, Decimal b, Decimal& out) {
        if (b.IsZero()) return DecimalStatus::DivideByZero;
        bool neg = a.IsNegative() != b.IsNegative();
        // The natural scale can be negative, down to -28; the quotient then needs that many zeros
        // appended or further digits from the remainder.
        int s = a.Scale() - b.Scale();
        u128 ca = Coef(a), cb = Coef(b);
        u128 r;
        u128 q = DivMod(ca, cb, r);
        // An exact quotient keeps its natural scale, trailing zeros included: 1.00 / 1 stays 1.00.
        // With a negative scale it is multiplied up: 6 / 0.3 is 2 at scale -1, hence 20.
        if (r == 0) {
            if (s < 0) {
                if (q > kMaxQ[-s]) return DecimalStatus::Overflow;
                q *= kPow10[-s];
                s = 0;
            }
            out = Raw(q, s, neg);
            return DecimalStatus::Ok;
        }
        // Inexact at the natural scale: extend with as many digits as fit, round half to
        // even, then drop trailing zeros.
        const int chunk = (cb >> 64) == 0 ? 19 : 9;  // keeps r * 10^k within 128 bits
        // Each pass appends k digits of r * 10^k / cb to q. For 1 / 3 the first pass adds 19
        // digits and the second the 9 left before scale 28.
        for (;;) {
            int room = kMaxScale - s;
            if (room <= 0) break;
            int bl = BitLen128(q);
            int k = ((96 - bl) * 1233) >> 12;  // a lower bound of the digits that fit
            while (k < 28 && q <= kMaxQ[k + 1]) ++k;
            if (k > room) k = room;
            if (k > chunk) k = chunk;
            if (k == 0) break;
            u128 m = r * kPow10[k];
            u128 dq = DivMod(m, cb, r);
            q = q * kPow10[k] + dq;
            s += k;
            // q <= kMaxQ[k] bounds q * 10^k but not the digits added to it, so the sum can pass
            // 2^96.
            if (q >= kCoefLimit) {
                // The new digits spilled over 96 bits: give one back.
                u128 digit;
                q = DivMod(q, 10, digit);
                --s;
                // The division's remainder still counts here: a dropped 5 with r != 0 is more than
                // half. Clearing r afterwards prevents a second rounding.
                if (digit > 5 || (digit == 5 && (r != 0 || (q & 1)))) ++q;
                if (s < 0) return DecimalStatus::Overflow;
                r = 0;
                goto done;
            }
            if (r == 0) {
                if (s < 0) {
                    if (-s > kMaxScale || q > kMaxQ[-s]) return DecimalStatus::Overflow;
                    q *= kPow10[-s];
                    s = 0;
                }
                goto done;
            }
        }
        // No more digits fit, yet whole-part digits are still missing, so the quotient is too
        // large.
        if (s < 0) return DecimalStatus::Overflow;
        {
            // Comparing twice the remainder with the divisor tests for half without a fraction; r
            // is below 2^96, so doubling cannot overflow.
            u128 twice = r << 1;
            if (twice > cb || (twice == cb && (q & 1))) {
                ++q;
                if (q == kCoefLimit) {
                    if (s == 0) return DecimalStatus::Overflow;
                    q = kCoefLimit / 10 + 1;
                    --s;
                }
            }
        }
    done:
        // Chunks may bring in surplus zeros: 1 / 0.5 becomes 2 * 10^18 at scale 18 and is stripped
        // to 2.
        q = StripZeros(q, s);
        out = Raw(q, s, neg);
        return DecimalStatus::Ok;
    }

    static DecimalStatus Rem(Decimal a, Decimal b, Decimal& out) {
        if (b.IsZero()) return DecimalStatus::DivideByZero;
        if (a.IsZero()) {
            out = a;
            return DecimalStatus::Ok;
        }
        int sa = a.Scale(), sb = b.Scale();
        u128 ca = Coef(a), cb = Coef(b);
        int cmp = CompareAbs(ca, sa, cb, sb);
        if (cmp == 0) {
            out = Raw(0, sa > sb ? sa : sb, a.IsNegative());
            return DecimalStatus::Ok;
        }
        // A smaller dividend is its own remainder and is returned unchanged, scale included.
        if (cmp < 0) {
            out = a;
            return DecimalStatus::Ok;
        }
        u128 r;
        if (sa < sb) {
            // (ca * 10^(sb-sa)) mod cb, a few digits at a time.
            const int chunk = (cb >> 64) == 0 ? 19 : 9;
            // Reducing modulo cb before each scaling keeps the value small. For 7 % 0.4: 7 mod 4 =
            // 3, then 30 mod 4 = 2 at scale 1, or 0.2.
            DivMod(ca, cb, r);
            for (int j = sb - sa; j > 0;) {
                int step = j > chunk ? chunk : j;
                DivMod(r * kPow10[step], cb, r);
                j -= step;
            }
        } else {
            // |b| <= |a| < 2^96, so the aligned divisor fits.
            u128 d = cb * kPow10[sa - sb];
            DivMod(ca, d, r);
        }
        // The remainder takes the dividend's sign and the larger scale; 5.5 % 2 is 55 mod 20 = 15
        // at scale 1, or 1.5.
        out = Raw(r, sa > sb ? sa : sb, a.IsNegative());
        return DecimalStatus::Ok;
    }

    static DecimalStatus FromDouble(double input, Decimal& out) {
        out = Decimal();
        uint64_t bits = std::bit_cast<uint64_t>(input);
        // With this bias the value is f * 2^exp with f in [0.5, 1), so exp is its bit length: 7
        // for 123.456.
        int exp = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
        if (exp < -94) return DecimalStatus::Ok;  // below half of 1e-28
        if (exp > 96) return DecimalStatus::Overflow;  // also NaN and infinities
        bool neg = (bits >> 63) != 0;
        double dbl = neg ? -input : input;
        if (dbl < 1e-28) return DecimalStatus::Ok;  // below one unit of the last place

        // Scale to a 15-digit integer the way the platform does (in double arithmetic).
        int power = 14 - ((exp * 19728) >> 16);
        // 19728 / 65536 approximates log10(2), so power is the shift that should leave 15 whole
        // digits. For 123.456 it is 14 - 2 = 12, giving 123456000000000.
        if (power >= 0) {
            if (power > kMaxScale) power = kMaxScale;
            dbl *= kDoublePow10[power];
        } else {
            // At power -1 the value may already have 15 digits, and dividing would lose one.
            if (power != -1 || dbl >= 1e15) dbl /= kDoublePow10[-power];
            else power = 0;
        }
        // The estimate can be one digit short; one more factor of ten corrects it unless the scale
        // is already 28.
        if (dbl < 1e14 && power < kMaxScale) {
            dbl *= 10;
            ++power;
        }
        uint64_t mant = static_cast<uint64_t>(dbl);
        double frac = dbl - static_cast<double>(mant);
        if (frac > 0.5 || (frac == 0.5 && (mant & 1))) ++mant;
        if (mant == 0) return DecimalStatus::Ok;

        if (power < 0) {
            // Even just below 2^96 the 15 digits are 792281625142643, so multiplying by 10^14
            // stays within 96 bits.
            out = Raw(u128(mant) * kPow10u64[-power], 0, neg);
            return DecimalStatus::Ok;
        }
        // Drop trailing zeros, never below scale 0 and at most 14 (a 15-digit number).
        int lmax = power < 14 ? power : 14;
        // Steps of 8, 4, 2 and 1 remove up to 14 zeros with four tests. lmax keeps the scale from
        // going negative; 123456000000000 at scale 12 ends as 123456 at scale 3.
        if (lmax >= 8 && mant % 100000000 == 0) { mant /= 100000000; power -= 8; lmax -= 8; }
        if (lmax >= 4 && mant % 10000 == 0) { mant /= 10000; power -= 4; lmax -= 4; }
        if (lmax >= 2 && mant % 100 == 0) { mant /= 100; power -= 2; lmax -= 2; }
        if (lmax >= 1 && mant % 10 == 0) { mant /= 10; power -= 1; }
        out = Raw(mant, power, neg);
        return DecimalStatus::Ok;
    }

    static DecimalStatus FromSingle(float input, Decimal& out) {
        out = Decimal();
        uint32_t bits = std::bit_cast<uint32_t>(input);
        int exp = static_cast<int>((bits >> 23) & 0xFF) - 126;
        if (exp < -94) return DecimalStatus::Ok;
        if (exp > 96) return DecimalStatus::Overflow;
        bool neg = (bits >> 31) != 0;
        double dbl = neg ? -static_cast<double>(input) : static_cast<double>(input);
        if (dbl < 1e-28) return DecimalStatus::Ok;

        // Same method as FromDouble with 7 digits, computed in double. 0.1f becomes 1000000 at
        // scale 7 and strips to exactly 0.1, leaving out the float's error.
        int power = 6 - ((exp * 19728) >> 16);
        if (power >= 0) {
            if (power > kMaxScale) power = kMaxScale;
            dbl *= kDoublePow10[power];
        } else {
            if (power != -1 || dbl >= 1e7) dbl /= kDoublePow10[-power];
            else power = 0;
        }
        if (dbl < 1e6 && power < kMaxScale) {
            dbl *= 10;
            ++power;
        }
        uint32_t mant = static_cast<uint32_t>(dbl);
        double frac = dbl - static_cast<double>(mant);
        if (frac > 0.5 || (frac == 0.5 && (mant & 1))) ++mant;
        if (mant == 0) return DecimalStatus::Ok;

        if (power < 0) {
            // The exponent can reach 22 here, past the end of the 64-bit table, hence kPow10.
            out = Raw(u128(mant) * kPow10[-power], 0, neg);
            return DecimalStatus::Ok;
        }
        int lmax = power < 6 ? power : 6;
        while (lmax > 0 && mant % 10 == 0) {
            mant /= 10;
            --power;
            --lmax;
        }
        out = Raw(mant, power, neg);
        return DecimalStatus::Ok;
    }
};

void Decimal::ThrowBadScale() {
    throw ArgumentOutOfRangeException(String("scale"), String("Decimal's scale value must be between 0 and 28, inclusive."));
}

Decimal Decimal::FromDouble(double v) {
    Decimal d;
    DecimalStatus st = DecimalImpl::FromDouble(v, d);
    if (st != DecimalStatus::Ok) ThrowStatus(st);
    return d;
}

Decimal Decimal::FromSingle(float v) {
    Decimal d;
    DecimalStatus st = DecimalImpl::FromSingle(v, d);
    if (st != DecimalStatus::Ok) ThrowStatus(st);
    return d;
}

// NaN and infinities come back as Overflow, and out is then zero.
DecimalStatus Decimal::TryFromDouble(double v, Decimal& out) noexcept { return DecimalImpl::FromDouble(v, out); }
DecimalStatus Decimal::TryFromSingle(float v, Decimal& out) noexcept { return DecimalImpl::FromSingle(v, out); }

bool Decimal::TryFromBits(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags, Decimal& out) noexcept {
    // Bits outside the sign and scale fields are refused, so an accepted value keeps the layout
    // the rest of the code reads. out is unchanged on failure.
    if ((flags & ~(kSignMask | kScaleMask)) != 0) return false;
    if (((flags & kScaleMask) >> kScaleShift) > static_cast<uint32_t>(kMaxScale)) return false;
    out.lo64_ = (static_cast<uint64_t>(mid) << 32) | lo;
    out.hi_ = hi;
    out.flags_ = flags;
    return true;
}

// Operands are taken by value, so out may be the same variable as a or b.
DecimalStatus Decimal::TryAdd(Decimal a, Decimal b, Decimal& out) noexcept { return DecimalImpl::AddSub(a, b, false, out); }
DecimalStatus Decimal::TrySubtract(Decimal a, Decimal b, Decimal& out) noexcept { return DecimalImpl::AddSub(a, b, true, out); }
DecimalStatus Decimal::TryMultiply(Decimal a, Decimal b, Decimal& out) noexcept { return DecimalImpl::Mul(a, b, out); }
DecimalStatus Decimal::TryDivide(Decimal a, Decimal b, Decimal& out) noexcept { return DecimalImpl::Div(a, b, out); }
DecimalStatus Decimal::TryRemainder(Decimal a, Decimal b, Decimal& out) noexcept { return DecimalImpl::Rem(a, b, out); }

// Generates the throwing form of each operator from its Try form, so both share one result and one
// rounding.
#define GS_DECIMAL_THROWING(Name, Try)                 \
    Decimal Decimal::Name(Decimal a, Decimal b) {      \
        Decimal r;                                     \
        DecimalStatus st = Try(a, b, r);               \
        if (st != DecimalStatus::Ok) ThrowStatus(st);  \
        return r;                                      \
    }
GS_DECIMAL_THROWING(Add, TryAdd)
GS_DECIMAL_THROWING(Subtract, TrySubtract)
GS_DECIMAL_THROWING(Multiply, TryMultiply)
GS_DECIMAL_THROWING(Divide, TryDivide)
GS_DECIMAL_THROWING(Remainder, TryRemainder)
#undef GS_DECIMAL_THROWING

int Decimal::Compare(Decimal a, Decimal b) noexcept {
    // Zeros are settled first because their sign and scale must not count: -0 equals 0.00.
    bool za = a.IsZero(), zb = b.IsZero();
    if (za || zb) {
        if (za && zb) return 0;
        if (za) return b.IsNegative() ? 1 : -1;
        return a.IsNegative() ? -1 : 1;
    }
    if (a.IsNegative() != b.IsNegative()) return a.IsNegative() ? -1 : 1;
    int c = CompareAbs(Coef(a), a.Scale(), Coef(b), b.Scale());
    return a.IsNegative() ? -c : c;
}

std::size_t Decimal::Hash() const noexcept {
    if (IsZero()) return 0;
    int scale = Scale();
    // Equal values must hash alike whatever their scale, so trailing zeros go first: 1.0 and 1.00
    // both hash as 1 at scale 0.
    u128 c = StripZeros(Coef(*this), scale);
    uint64_t h = static_cast<uint64_t>(c) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(c >> 64) + (static_cast<uint64_t>(scale) << 40) + (IsNegative() ? 0x5555u : 0u)) *
         0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

Decimal Decimal::Truncate(Decimal d) noexcept {
    int s = d.Scale();
    if (s == 0) return d;
    u128 r;
    u128 q = SplitScale(Coef(d), s, r);
    return DecimalImpl::Raw(q, 0, d.IsNegative());
}

Decimal Decimal::Floor(Decimal d) noexcept {
    int s = d.Scale();
    if (s == 0) return d;
    u128 r;
    u128 q = SplitScale(Coef(d), s, r);
    // The coefficient is a magnitude, so rounding down a negative value increases it: -1.5 gives
    // -2. This cannot overflow, as q is at most a tenth of the limit.
    if (r != 0 && d.IsNegative()) ++q;
    return DecimalImpl::Raw(q, 0, d.IsNegative());
}

Decimal Decimal::Ceiling(Decimal d) noexcept {
    int s = d.Scale();
    if (s == 0) return d;
    u128 r;
    u128 q = SplitScale(Coef(d), s, r);
    // The mirror case of Floor: 1.2 goes up to 2, while -1.2 is simply cut to -1.
    if (r != 0 && !d.IsNegative()) ++q;
    return DecimalImpl::Raw(q, 0, d.IsNegative());
}

Decimal Decimal::Round(Decimal d) noexcept {
    int s = d.Scale();
    if (s == 0) return d;
    u128 r;
    u128 q = SplitScale(Coef(d), s, r);
    u128 half = kPow10[s] >> 1;
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (r > half || (r == half && (q & 1))) ++q;
    return DecimalImpl::Raw(q, 0, d.IsNegative());
}

Decimal Decimal::Round(Decimal d, int decimals) {
    if (decimals < 0 || decimals > kMaxScale) {
        throw ArgumentOutOfRangeException(String("decimals"),
                                          String("Decimal can only round to between 0 and 28 digits of precision."));
    }
    int s = d.Scale();
    // Values with few enough digits are returned as they are; no zeros are added to reach
    // decimals.
    if (s <= decimals) return d;
    int drop = s - decimals;
    u128 r;
    u128 q = SplitScale(Coef(d), drop, r);
    u128 half = kPow10[drop] >> 1;
    // 2.345 to two places splits into 234 and 5, an exact half, and stays at 2.34 because 234 is
    // even.
    if (r > half || (r == half && (q & 1))) ++q;
    return DecimalImpl::Raw(q, decimals, d.IsNegative());
}

double Decimal::ToDouble() const noexcept {
    double r;
    int s = Scale();
    // Zero has to be taken out before ScaledMantissa, which needs a nonzero coefficient.
    if (IsZero()) {
        r = 0.0;
    } else if (hi_ == 0 && (lo64_ >> 53) == 0 && s <= 22) {
        r = static_cast<double>(lo64_) / kDoublePow10[s];  // both exact: one correct rounding
    } else {
        int e;
        uint64_t m = ScaledMantissa(Coef(*this), s, e);
        // Only the conversion of m rounds; multiplying by a power of two is exact here.
        r = static_cast<double>(m) * Pow2(e);
    }
    return IsNegative() ? -r : r;
}

float Decimal::ToSingle() const noexcept {
    float r;
    int s = Scale();
    // A coefficient below 2^24 and a power up to 10^10 are both exact floats, so the division
    // rounds once. Zeros with a larger scale fall to the next branch.
    if (hi_ == 0 && (lo64_ >> 24) == 0 && s <= 10) {
        r = static_cast<float>(lo64_) / kFloatPow10[s];
    } else if (IsZero()) {
        r = 0.0f;
    } else {
        int e;
        uint64_t m = ScaledMantissa(Coef(*this), s, e);
        float f = static_cast<float>(m);                              // the one rounding
        r = static_cast<float>(static_cast<double>(f) * Pow2(e));  // exact: normal range
    }
    return IsNegative() ? -r : r;
}

int64_t Decimal::ToInt64() const { return ToIntegerOrThrow<int64_t>(*this, "an Int64"); }
uint64_t Decimal::ToUInt64() const { return ToIntegerOrThrow<uint64_t>(*this, "a UInt64"); }
int32_t Decimal::ToInt32() const { return ToIntegerOrThrow<int32_t>(*this, "an Int32"); }
uint32_t Decimal::ToUInt32() const { return ToIntegerOrThrow<uint32_t>(*this, "a UInt32"); }
int16_t Decimal::ToInt16() const { return ToIntegerOrThrow<int16_t>(*this, "an Int16"); }
uint16_t Decimal::ToUInt16() const { return ToIntegerOrThrow<uint16_t>(*this, "a UInt16"); }
int8_t Decimal::ToSByte() const { return ToIntegerOrThrow<int8_t>(*this, "a signed byte"); }
uint8_t Decimal::ToByte() const { return ToIntegerOrThrow<uint8_t>(*this, "an unsigned byte"); }
char16_t Decimal::ToChar() const { return ToIntegerOrThrow<char16_t>(*this, "a character"); }

std::string Decimal::ToString() const {
    char buf[64];
    char* end = buf;
    u128 c = Coef(*this);
    // Splits at 10^19 because each half then fits 64 bits; the upper half is below 10^10.
    uint64_t top = static_cast<uint64_t>(c / kPow10u64[19]);
    uint64_t low = static_cast<uint64_t>(c % kPow10u64[19]);
    if (top != 0) {
        end = std::to_chars(end, buf + sizeof buf, top).ptr;
        char tmp[20];
        char* te = std::to_chars(tmp, tmp + sizeof tmp, low).ptr;
        int n = static_cast<int>(te - tmp);
        // The lower half must keep its leading zeros, or digits would shift: 10^19 is printed as 1
        // followed by 19 zeros.
        for (int i = n; i < 19; ++i) *end++ = '0';
        for (int i = 0; i < n; ++i) *end++ = tmp[i];
    } else {
        end = std::to_chars(end, buf + sizeof buf, low).ptr;
    }
    int ndig = static_cast<int>(end - buf);
    int s = Scale();
    std::string out;
    out.reserve(static_cast<size_t>(ndig + s + 3));
    if (IsNegative() && c != 0) out.push_back('-');
    if (s == 0) {
        out.append(buf, end);
    } else if (ndig <= s) {
        // No whole digits: 5 at scale 3 becomes "0." plus two zeros plus 5, or 0.005.
        out.append("0.");
        out.append(static_cast<size_t>(s - ndig), '0');
        out.append(buf, end);
    } else {
        // The point goes s digits from the end, so 12345 at scale 2 prints as 123.45. Trailing
        // zeros are kept, so the text shows the scale.
        out.append(buf, static_cast<size_t>(ndig - s));
        out.push_back('.');
        out.append(buf + (ndig - s), end);
    }
    return out;
}

std::u16string Decimal::ToU16String() const {
    std::string s = ToString();
    // ToString yields only ASCII digits, a point and a minus sign, so copying char by char is a
    // correct conversion.
    return std::u16string(s.begin(), s.end());
}

bool Decimal::TryParse(std::string_view text, Decimal& out, bool allowExponent) noexcept {
    // The flag is dropped: callers of this form cannot tell malformed text from a number that is
    // too large.
    bool overflow;
    return TryParseImpl(text, out, allowExponent, overflow);
}

bool Decimal::TryParse(std::u16string_view text, Decimal& out, bool allowExponent) noexcept {
    bool overflow;
    return TryParseImpl(text, out, allowExponent, overflow);
}

Decimal Decimal::Parse(std::string_view text, bool allowExponent) {
    Decimal d;
    bool overflow;
    if (!TryParseImpl(text, d, allowExponent, overflow)) {
        // Well-formed but too large is an OverflowException; the rest is a FormatException.
        if (overflow) throw OverflowException(String(kOverflowDecimal));
        throw FormatException(String("Input string was not in a correct format."));
    }
    return d;
}

Decimal Decimal::Parse(std::u16string_view text, bool allowExponent) {
    Decimal d;
    bool overflow;
    if (!TryParseImpl(text, d, allowExponent, overflow)) {
        if (overflow) throw OverflowException(String(kOverflowDecimal));
        throw FormatException(String("Input string was not in a correct format."));
    }
    return d;
}

}  // namespace gs
