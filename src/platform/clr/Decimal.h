#pragma once
// The platform's 96-bit decimal: an unsigned 96-bit coefficient, a sign and a power-of-ten
// scale 0..28. Results of arithmetic keep as many decimal places as the 96 bits allow and
// round half to even. Trivially copyable, 16 bytes, zero-initialised by default, so values
// can live inline in tagged unions.
#include <array>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gs {

// Outcome of the non-throwing operations; the throwing forms raise OverflowException or
// DivideByZeroException (platform/clr/Exceptions.h) for the failures.
enum class DecimalStatus : uint8_t { Ok, Overflow, DivideByZero };

class Decimal {
public:
    static constexpr int kMaxScale = 28;
    static constexpr uint32_t kSignMask = 0x80000000u;
    static constexpr uint32_t kScaleMask = 0x00FF0000u;
    static constexpr int kScaleShift = 16;

    constexpr Decimal() noexcept = default;

    // Every integer type converts exactly (bool is not a number).
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    constexpr Decimal(T v) noexcept {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<T>) {
            if (v < 0) {
                lo64_ = 0 - static_cast<uint64_t>(static_cast<int64_t>(v));
                flags_ = kSignMask;
                return;
            }
        }
        lo64_ = static_cast<uint64_t>(v);
    }

    // Rounded to 15 significant digits (float: 7), half to even; magnitudes below 1e-28
    // give zero; NaN, infinities and magnitudes of 2^96 and more are an overflow.
    static Decimal FromDouble(double v);
    static Decimal FromSingle(float v);
    static DecimalStatus TryFromDouble(double v, Decimal& out) noexcept;
    static DecimalStatus TryFromSingle(float v, Decimal& out) noexcept;

    // Parts as the platform's constructor takes them; a scale above 28 throws
    // ArgumentOutOfRangeException.
    static constexpr Decimal FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale) {
        if (scale < 0 || scale > kMaxScale) ThrowBadScale();
        Decimal d;
        d.lo64_ = (static_cast<uint64_t>(mid) << 32) | lo;
        d.hi_ = hi;
        d.flags_ = (negative ? kSignMask : 0u) | (static_cast<uint32_t>(scale) << kScaleShift);
        return d;
    }
    // The four words of GetBits (lo, mid, hi, flags); false when flags has bits other than
    // the sign and a scale 0..28.
    static bool TryFromBits(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags, Decimal& out) noexcept;

    static constexpr Decimal Zero() noexcept { return Decimal(); }
    static constexpr Decimal One() noexcept { return Decimal(1); }
    static constexpr Decimal MinusOne() noexcept { return Decimal(-1); }
    static constexpr Decimal MaxValue() noexcept { return FromParts(~0u, ~0u, ~0u, false, 0); }
    static constexpr Decimal MinValue() noexcept { return FromParts(~0u, ~0u, ~0u, true, 0); }

    // Raw access, for serialisation and formatting.
    constexpr uint32_t Lo() const noexcept { return static_cast<uint32_t>(lo64_); }
    constexpr uint32_t Mid() const noexcept { return static_cast<uint32_t>(lo64_ >> 32); }
    constexpr uint32_t Hi() const noexcept { return hi_; }
    constexpr uint64_t Low64() const noexcept { return lo64_; }
    constexpr uint32_t Flags() const noexcept { return flags_; }
    constexpr int Scale() const noexcept { return static_cast<int>((flags_ & kScaleMask) >> kScaleShift); }
    constexpr bool IsNegative() const noexcept { return (flags_ & kSignMask) != 0; }
    constexpr bool IsZero() const noexcept { return lo64_ == 0 && hi_ == 0; }
    // lo, mid, hi, flags as signed words, as the platform's GetBits returns them.
    constexpr std::array<int32_t, 4> GetBits() const noexcept {
        return {static_cast<int32_t>(Lo()), static_cast<int32_t>(Mid()), static_cast<int32_t>(hi_),
                static_cast<int32_t>(flags_)};
    }

    // Arithmetic. The throwing forms raise OverflowException / DivideByZeroException.
    static Decimal Add(Decimal a, Decimal b);
    static Decimal Subtract(Decimal a, Decimal b);
    static Decimal Multiply(Decimal a, Decimal b);
    static Decimal Divide(Decimal a, Decimal b);
    // Remainder of the truncated division; its sign is the dividend's.
    static Decimal Remainder(Decimal a, Decimal b);
    static constexpr Decimal Negate(Decimal a) noexcept {
        a.flags_ ^= kSignMask;
        return a;
    }
    static DecimalStatus TryAdd(Decimal a, Decimal b, Decimal& out) noexcept;
    static DecimalStatus TrySubtract(Decimal a, Decimal b, Decimal& out) noexcept;
    static DecimalStatus TryMultiply(Decimal a, Decimal b, Decimal& out) noexcept;
    static DecimalStatus TryDivide(Decimal a, Decimal b, Decimal& out) noexcept;
    static DecimalStatus TryRemainder(Decimal a, Decimal b, Decimal& out) noexcept;

    // Exact comparison of values: 1.0 == 1.00, -0 == 0. Returns -1, 0 or 1.
    static int Compare(Decimal a, Decimal b) noexcept;
    // Consistent with Compare: equal values hash equal.
    std::size_t Hash() const noexcept;

    // Whole-number rounding; results have scale 0 (the sign of a zero result is kept).
    static Decimal Truncate(Decimal d) noexcept;
    static Decimal Floor(Decimal d) noexcept;
    static Decimal Ceiling(Decimal d) noexcept;
    static Decimal Round(Decimal d) noexcept;  // half to even
    // Half to even to `decimals` places (0..28, else ArgumentOutOfRangeException); a value
    // with fewer places is returned unchanged.
    static Decimal Round(Decimal d, int decimals);

    // Nearest representable value.
    double ToDouble() const noexcept;
    float ToSingle() const noexcept;
    // Truncated toward zero; a result outside the type's range throws OverflowException.
    int64_t ToInt64() const;
    uint64_t ToUInt64() const;
    int32_t ToInt32() const;
    uint32_t ToUInt32() const;
    int16_t ToInt16() const;
    uint16_t ToUInt16() const;
    int8_t ToSByte() const;
    uint8_t ToByte() const;
    char16_t ToChar() const;
    // Non-throwing truncating conversion to any integer type; false when out of range.
    template <std::integral T>
    bool TryToInteger(T& out) const noexcept;

    // Invariant text: the coefficient with `Scale()` decimals kept ("1.00"), "-" for
    // negative non-zero values, "0" style for every zero.
    std::string ToString() const;
    std::u16string ToU16String() const;

    // Invariant parsing: [ws][+|-]digits[,digits...][.digits][ws], or a trailing sign;
    // with allowExponent also [e|E[+|-]digits]. Digits beyond the precision round half to
    // even. Parse throws FormatException / OverflowException.
    static bool TryParse(std::string_view text, Decimal& out, bool allowExponent = false) noexcept;
    static bool TryParse(std::u16string_view text, Decimal& out, bool allowExponent = false) noexcept;
    static Decimal Parse(std::string_view text, bool allowExponent = false);
    static Decimal Parse(std::u16string_view text, bool allowExponent = false);

    friend Decimal operator+(Decimal a, Decimal b) { return Add(a, b); }
    friend Decimal operator-(Decimal a, Decimal b) { return Subtract(a, b); }
    friend Decimal operator*(Decimal a, Decimal b) { return Multiply(a, b); }
    friend Decimal operator/(Decimal a, Decimal b) { return Divide(a, b); }
    friend Decimal operator%(Decimal a, Decimal b) { return Remainder(a, b); }
    friend constexpr Decimal operator-(Decimal a) noexcept { return Negate(a); }
    friend constexpr Decimal operator+(Decimal a) noexcept { return a; }
    Decimal& operator+=(Decimal b) { return *this = Add(*this, b); }
    Decimal& operator-=(Decimal b) { return *this = Subtract(*this, b); }
    Decimal& operator*=(Decimal b) { return *this = Multiply(*this, b); }
    Decimal& operator/=(Decimal b) { return *this = Divide(*this, b); }
    Decimal& operator%=(Decimal b) { return *this = Remainder(*this, b); }

    friend bool operator==(Decimal a, Decimal b) noexcept { return Compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(Decimal a, Decimal b) noexcept {
        int c = Compare(a, b);
        return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
    }

    // Same representation (coefficient, scale and sign), unlike ==.
    constexpr bool BitwiseEquals(Decimal o) const noexcept {
        return lo64_ == o.lo64_ && hi_ == o.hi_ && flags_ == o.flags_;
    }

private:
    friend struct DecimalImpl;
    [[noreturn]] static void ThrowBadScale();

    uint64_t lo64_ = 0;   // low 64 bits of the coefficient
    uint32_t hi_ = 0;     // high 32 bits of the coefficient
    uint32_t flags_ = 0;  // bits 16..23 scale, bit 31 sign, as the platform's flags word
};

static_assert(sizeof(Decimal) == 16);
static_assert(std::is_trivially_copyable_v<Decimal>);

template <std::integral T>
bool Decimal::TryToInteger(T& out) const noexcept {
    Decimal t = Truncate(*this);
    if (t.hi_ != 0) return false;
    uint64_t mag = t.lo64_;
    if constexpr (std::is_signed_v<T>) {
        using U = std::make_unsigned_t<T>;
        constexpr uint64_t maxPos = static_cast<uint64_t>(static_cast<U>(~U(0)) >> 1);
        if (t.IsNegative()) {
            if (mag > maxPos + 1) return false;
            out = static_cast<T>(static_cast<int64_t>(0 - mag));
        } else {
            if (mag > maxPos) return false;
            out = static_cast<T>(mag);
        }
    } else {
        constexpr uint64_t maxVal = static_cast<uint64_t>(static_cast<T>(~T(0)));
        if (mag > maxVal || (t.IsNegative() && mag != 0)) return false;
        out = static_cast<T>(mag);
    }
    return true;
}

}  // namespace gs

template <>
struct std::hash<gs::Decimal> {
    std::size_t operator()(const gs::Decimal& d) const noexcept { return d.Hash(); }
};
