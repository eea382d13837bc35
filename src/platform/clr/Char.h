#pragma once
// The platform's Char classification on UTF-16 code units, from ICU's general categories.
// A lone surrogate unit is category Cs: neither letter nor digit. The (String, index)
// forms look at a whole surrogate pair where one starts at index.
#include <cstdint>

#include "platform/clr/String.h"

namespace gs::Char {

bool IsLetter(char16_t c) noexcept;          // Lu Ll Lt Lm Lo
bool IsDigit(char16_t c) noexcept;           // Nd
bool IsNumber(char16_t c) noexcept;          // Nd Nl No
bool IsLetterOrDigit(char16_t c) noexcept;
bool IsPunctuation(char16_t c) noexcept;     // Pc Pd Ps Pe Pi Pf Po
bool IsSeparator(char16_t c) noexcept;       // Zs Zl Zp
bool IsSymbol(char16_t c) noexcept;          // Sm Sc Sk So
bool IsControl(char16_t c) noexcept;         // Cc
bool IsWhiteSpace(char16_t c) noexcept;      // separators, U+0009..U+000D, U+0085, U+00A0
bool IsUpper(char16_t c) noexcept;
bool IsLower(char16_t c) noexcept;
bool IsSurrogate(char16_t c) noexcept;
bool IsHighSurrogate(char16_t c) noexcept;
bool IsLowSurrogate(char16_t c) noexcept;
char16_t ToUpperInvariant(char16_t c) noexcept;
char16_t ToLowerInvariant(char16_t c) noexcept;
char16_t ToUpper(char16_t c) noexcept;       // invariant culture
char16_t ToLower(char16_t c) noexcept;
// The numeric value of a digit or number character, -1 when it has none.
double GetNumericValue(char16_t c) noexcept;

// Checked (String, index) forms: ArgumentOutOfRangeException for a bad index.
bool IsLetter(const String& s, int32_t index);
bool IsDigit(const String& s, int32_t index);
bool IsNumber(const String& s, int32_t index);
bool IsLetterOrDigit(const String& s, int32_t index);
bool IsPunctuation(const String& s, int32_t index);
bool IsSeparator(const String& s, int32_t index);
bool IsSymbol(const String& s, int32_t index);
bool IsWhiteSpace(const String& s, int32_t index);

// Code point from a surrogate pair; ArgumentOutOfRangeException for a bad pair.
int32_t ConvertToUtf32(char16_t high, char16_t low);
String ConvertFromUtf32(int32_t codePoint);

}  // namespace gs::Char
