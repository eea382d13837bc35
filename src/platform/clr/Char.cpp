/*
 * Sorts UTF-16 text into character classes and converts between code units and code points, with
 * ICU's general category deciding most classes. The private helpers take a full code point. The
 * one-unit overloads pass their unit straight in, so half of a surrogate pair is judged as a
 * surrogate, while the (String, index) overloads go through At first, which checks the index and
 * joins a pair. No state is kept between calls.
 */
#include "platform/clr/Char.h"

#include <unicode/uchar.h>

#include "platform/clr/Exceptions.h"

namespace gs::Char {
namespace {

inline int32_t Category(UChar32 c) noexcept { return u_charType(c); }

bool Letter(UChar32 c) noexcept {
    switch (Category(c)) {
        case U_UPPERCASE_LETTER: case U_LOWERCASE_LETTER: case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER: case U_OTHER_LETTER: return true;
        default: return false;
    }
}
bool Digit(UChar32 c) noexcept { return Category(c) == U_DECIMAL_DIGIT_NUMBER; }
bool Number(UChar32 c) noexcept {
    auto t = Category(c);
    return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}
bool Punctuation(UChar32 c) noexcept {
    switch (Category(c)) {
        case U_CONNECTOR_PUNCTUATION: case U_DASH_PUNCTUATION: case U_START_PUNCTUATION:
        case U_END_PUNCTUATION: case U_INITIAL_PUNCTUATION: case U_FINAL_PUNCTUATION:
        case U_OTHER_PUNCTUATION: return true;
        default: return false;
    }
}
bool Separator(UChar32 c) noexcept {
    auto t = Category(c);
    return t == U_SPACE_SEPARATOR || t == U_LINE_SEPARATOR || t == U_PARAGRAPH_SEPARATOR;
}
bool Symbol(UChar32 c) noexcept {
    auto t = Category(c);
    return t == U_MATH_SYMBOL || t == U_CURRENCY_SYMBOL || t == U_MODIFIER_SYMBOL || t == U_OTHER_SYMBOL;
}
bool WhiteSpace(UChar32 c) noexcept {
    // Tab to carriage return and 0x85 are control characters to ICU, so Separator would miss them.
    // The second line skips values up to 0xFF, so space and 0xA0 must be listed here too.
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0) return true;
    return c > 0xFF && Separator(c);
}

// The code point at index: a whole pair when one starts there, else the unit itself.
UChar32 At(const String& s, int32_t index) {
    // A high surrogate in the last position, or a low one at index, comes back as it is and then
    // classifies as a surrogate.
    if (index < 0 || index >= s.Length()) throw ArgumentOutOfRangeException(String("index"));
    char16_t c = s.Data()[index];
    // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (IsHighSurrogate(c) && index + 1 < s.Length() && IsLowSurrogate(s.Data()[index + 1]))
        return 0x10000 + ((c - 0xD800) << 10) + (s.Data()[index + 1] - 0xDC00);
    return c;
}

}  // namespace

bool IsLetter(char16_t c) noexcept { return Letter(c); }
bool IsDigit(char16_t c) noexcept { return Digit(c); }
bool IsNumber(char16_t c) noexcept { return Number(c); }
bool IsLetterOrDigit(char16_t c) noexcept { return Letter(c) || Digit(c); }
bool IsPunctuation(char16_t c) noexcept { return Punctuation(c); }
bool IsSeparator(char16_t c) noexcept { return Separator(c); }
bool IsSymbol(char16_t c) noexcept { return Symbol(c); }
bool IsControl(char16_t c) noexcept { return Category(c) == U_CONTROL_CHAR; }
bool IsWhiteSpace(char16_t c) noexcept { return WhiteSpace(c); }
bool IsUpper(char16_t c) noexcept { return Category(c) == U_UPPERCASE_LETTER; }
bool IsLower(char16_t c) noexcept { return Category(c) == U_LOWERCASE_LETTER; }
bool IsSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

char16_t ToUpperInvariant(char16_t c) noexcept {
    // ASCII is shifted by arithmetic and needs no ICU lookup: 'a' (97) becomes 'A' (65).
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    UChar32 u = u_toupper(c);
    // ICU's simple mapping gives one code point for one; a result too large for a single unit
    // leaves the character unchanged.
    return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}
char16_t ToLowerInvariant(char16_t c) noexcept {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    UChar32 u = u_tolower(c);
    return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}
char16_t ToUpper(char16_t c) noexcept { return ToUpperInvariant(c); }
char16_t ToLower(char16_t c) noexcept { return ToLowerInvariant(c); }

// The result is a double because some characters stand for fractions: U+00BD gives 0.5. ICU's
// marker for no value is turned into -1.
double GetNumericValue(char16_t c) noexcept {
    double v = u_getNumericValue(c);
    return v == U_NO_NUMERIC_VALUE ? -1.0 : v;
}

bool IsLetter(const String& s, int32_t i) { return Letter(At(s, i)); }
bool IsDigit(const String& s, int32_t i) { return Digit(At(s, i)); }
bool IsNumber(const String& s, int32_t i) { return Number(At(s, i)); }
// The code point is fetched once, so both tests judge the same value after one bounds check.
bool IsLetterOrDigit(const String& s, int32_t i) { UChar32 c = At(s, i); return Letter(c) || Digit(c); }
bool IsPunctuation(const String& s, int32_t i) { return Punctuation(At(s, i)); }
bool IsSeparator(const String& s, int32_t i) { return Separator(At(s, i)); }
bool IsSymbol(const String& s, int32_t i) { return Symbol(At(s, i)); }
bool IsWhiteSpace(const String& s, int32_t i) { return WhiteSpace(At(s, i)); }

int32_t ConvertToUtf32(char16_t high, char16_t low) {
    if (!IsHighSurrogate(high)) throw ArgumentOutOfRangeException(String("highSurrogate"), String("A valid high surrogate character is between 0xd800 and 0xdbff, inclusive."));
    if (!IsLowSurrogate(low)) throw ArgumentOutOfRangeException(String("lowSurrogate"), String("A valid low surrogate character is between 0xdc00 and 0xdfff, inclusive."));
    // The smallest pair, D800 DC00, gives 0x10000 and the largest, DBFF DFFF, gives 0x10FFFF.
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

String ConvertFromUtf32(int32_t cp) {
    // Surrogate values are refused because they would yield a string holding half a pair.
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        throw ArgumentOutOfRangeException(String("utf32"), String("A valid UTF32 value is between 0x000000 and 0x10ffff, inclusive, and should not include surrogate codepoint values (0x00d800 ~ 0x00dfff)."));
    if (cp < 0x10000) return String::FromChar(static_cast<char16_t>(cp));
    // Reverses ConvertToUtf32: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and
    // lower ten bits 0x200 give DE00.
    char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                        static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
    return String(pair, 2);
}

}  // namespace gs::Char
