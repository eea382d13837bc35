#pragma once
// Number text as the platform writes and reads it, always in the invariant culture.
// Defaults: double 15 significant digits, float 7, "True"/"False", a char as itself.
// Format strings: standard ("G", "F2", "N0", "D2", "E", "P", "C", "X8", "R") and simple
// custom patterns ("0.00", "#,##0", "0.#%", "0.00E+00", sections with ";").
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clr/String.h"

namespace gs {

class Decimal;

// A number as decimal digits: value = (negative ? -1 : 1) * 0.digits * 10^scale.
// Lets other number types (Decimal) share the formatter.
struct NumberDigits {
    enum class Kind { Integer, Double, Single, Decimal };
    Kind kind = Kind::Integer;
    bool negative = false;
    std::string digits;       // ASCII digits, no leading zeros; empty for zero
    int32_t scale = 0;
    // Default ("G") text shows at least this many fraction digits: a decimal's trailing zeros.
    int32_t minFraction = 0;
    // Integers only: the raw bits and width, for "X" of negative values.
    uint64_t raw = 0;
    int bits = 32;
};

namespace Number {

// Throws FormatException for a format the number kind does not accept.
String Format(const NumberDigits& number, std::u16string_view format);

String ToString(double v, std::u16string_view format = {});
String ToString(float v, std::u16string_view format = {});
String ToString(int8_t v, std::u16string_view format = {});
String ToString(uint8_t v, std::u16string_view format = {});
String ToString(int16_t v, std::u16string_view format = {});
String ToString(uint16_t v, std::u16string_view format = {});
String ToString(int32_t v, std::u16string_view format = {});
String ToString(uint32_t v, std::u16string_view format = {});
String ToString(int64_t v, std::u16string_view format = {});
String ToString(uint64_t v, std::u16string_view format = {});
inline String ToString(double v, const String& f) { return ToString(v, f.View()); }
inline String ToString(float v, const String& f) { return ToString(v, f.View()); }
// Default text keeps the decimal's scale ("1.50"); formats as for the other numbers
// ("F2", "N0", "P", custom); "R", "D" and "X" are FormatException as on the platform.
String ToString(const Decimal& v, std::u16string_view format = {});
NumberDigits DecimalDigits(const Decimal& v);
String ToString(bool v);                      // "True" / "False"
String ToString(char16_t v);                  // the character itself

// Digits of a double with `precision` significant digits, correctly rounded.
NumberDigits DoubleDigits(double v, int precision);

// Invariant parsing. Integers: [ws][+|-]digits[ws]. Floating point: [ws][+|-]digits with
// ',' group separators, '.', exponent [ws], or "NaN"/"Infinity"/"-Infinity".
// Parse throws FormatException for bad text and OverflowException out of range;
// TryParse answers false instead.
int8_t ParseSByte(const String& s);
uint8_t ParseByte(const String& s);
int16_t ParseInt16(const String& s);
uint16_t ParseUInt16(const String& s);
int32_t ParseInt32(const String& s);
uint32_t ParseUInt32(const String& s);
int64_t ParseInt64(const String& s);
uint64_t ParseUInt64(const String& s);
double ParseDouble(const String& s);
float ParseSingle(const String& s);
bool ParseBoolean(const String& s);           // "true"/"false", any case, trimmed
char16_t ParseChar(const String& s);          // exactly one character

bool TryParse(const String& s, int8_t& out) noexcept;
bool TryParse(const String& s, uint8_t& out) noexcept;
bool TryParse(const String& s, int16_t& out) noexcept;
bool TryParse(const String& s, uint16_t& out) noexcept;
bool TryParse(const String& s, int32_t& out) noexcept;
bool TryParse(const String& s, uint32_t& out) noexcept;
bool TryParse(const String& s, int64_t& out) noexcept;
bool TryParse(const String& s, uint64_t& out) noexcept;
bool TryParse(const String& s, double& out) noexcept;
bool TryParse(const String& s, float& out) noexcept;
bool TryParse(const String& s, bool& out) noexcept;

}  // namespace Number

// gs::ToString(x) for numbers, bool and char.
using Number::ToString;

// The platform's Convert from floating point to integers: rounds half to even, then
// OverflowException when outside the target range (NaN included).
namespace Convert {
int32_t ToInt32(double v);
int64_t ToInt64(double v);
int32_t ToInt32(const String& s);   // Number::ParseInt32
double ToDouble(const String& s);   // Number::ParseDouble
}  // namespace Convert

}  // namespace gs
