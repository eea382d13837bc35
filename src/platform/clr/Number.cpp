/*
 * Turns numbers into text and text into numbers by the platform's rules. Most formatting first
 * reduces a value to NumberDigits, a sign, a digit string and the position of the decimal point,
 * then rounds and lays out those digits by a standard specifier or a custom pattern. Default
 * integer and floating texts take a shorter path through to_chars. Parsing trims the text and
 * yields a ParseResult, which the Parse functions turn into exceptions and the TryParse functions
 * into false.
 */
#include "platform/clr/Number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include "platform/clr/Decimal.h"
#include "platform/clr/Exceptions.h"

namespace gs {
namespace {

using Kind = NumberDigits::Kind;

[[noreturn]] void BadFormat() { throw FormatException(String("Format specifier was invalid.")); }

void Append(std::u16string& out, std::string_view ascii) {
    for (char c : ascii) out.push_back(static_cast<char16_t>(c));
}

// An empty digit string counts as zero too, since that is how zero is normally held.
bool IsZero(const NumberDigits& n) { return n.digits.find_first_not_of('0') == std::string::npos; }

// Keeps the digits before position `pos` (counted from the first digit), rounding half
// away from zero on the digit string, as the platform does after its 15/7-digit step.
void RoundAt(NumberDigits& n, int32_t pos) {
    // The digits read as 0.digits times ten to the power of scale: 1200 is "12" with scale 4, and
    // 0.05 is "5" with scale -1. Trailing zeros are dropped again at the end, so callers read
    // missing digits through DigitAt.
    auto& d = n.digits;
    // The cut lies before the first digit by at least one place, so the value is too small to
    // round up: 0.004 at one decimal has position -1 and becomes zero.
    if (pos < 0) { d.clear(); }
    else if (static_cast<std::size_t>(pos) < d.size()) {
        bool up = d[static_cast<std::size_t>(pos)] >= '5';
        d.resize(static_cast<std::size_t>(pos));
        if (up) {
            // A carry runs left over the nines. If it passes the first digit, a new 1 is put in
            // front and the point moves: 9.96 at one decimal goes from "996", scale 1, to "1",
            // scale 2, which is 10.0. Position 0 works the same way, so 0.6 at no decimals becomes
            // 1.
            int i = pos - 1;
            while (i >= 0 && d[static_cast<std::size_t>(i)] == '9') d[static_cast<std::size_t>(i--)] = '0';
            if (i < 0) {
                d.insert(d.begin(), '1');
                ++n.scale;
            } else {
                ++d[static_cast<std::size_t>(i)];
            }
        }
        while (!d.empty() && d.back() == '0') d.pop_back();
    }
    // Zero has one form, without sign or scale. This is why -0.001 under "F2" prints "0.00" with
    // no minus, provided the caller reads the sign after rounding.
    if (d.empty()) {
        n.scale = 0;
        n.negative = false;
    }
}

// Positions outside the string read as '0'. That restores dropped trailing zeros, and a negative
// index gives the zeros between the point and the first digit.
char DigitAt(const NumberDigits& n, int32_t i) {
    return (i >= 0 && static_cast<std::size_t>(i) < n.digits.size()) ? n.digits[static_cast<std::size_t>(i)] : '0';
}

// Integer part, optionally grouped by threes with ','.
void AppendInteger(std::u16string& out, const NumberDigits& n, bool group) {
    // A scale of zero or less means there are no integer digits, and a single 0 is printed
    // instead.
    int32_t count = n.scale > 0 ? n.scale : 0;
    if (count == 0) { out.push_back(u'0'); return; }
    for (int32_t i = 0; i < count; ++i) {
        // The comma depends on how many digits are still to come: in 1234567 it falls where six
        // and where three remain, giving 1,234,567.
        if (group && i > 0 && (count - i) % 3 == 0) out.push_back(u',');
        out.push_back(static_cast<char16_t>(DigitAt(n, i)));
    }
}

void AppendFraction(std::u16string& out, const NumberDigits& n, int32_t decimals) {
    if (decimals <= 0) return;
    out.push_back(u'.');
    // The first decimal stands at index scale. For 0.05, with scale -1, two decimals read index -1
    // as '0' and index 0 as '5'.
    for (int32_t i = 0; i < decimals; ++i) out.push_back(static_cast<char16_t>(DigitAt(n, n.scale + i)));
}

// The digits are padded on the left, so exponent 5 with two digits and a plus sign gives "E+05".
void AppendExponent(std::u16string& out, int32_t exp, char letter, int minDigits, bool plusSign) {
    out.push_back(static_cast<char16_t>(letter));
    if (exp < 0) { out.push_back(u'-'); exp = -exp; }
    else if (plusSign) out.push_back(u'+');
    std::string e = std::to_string(exp);
    while (static_cast<int>(e.size()) < minDigits) e.insert(e.begin(), '0');
    Append(out, e);
}

// Significant digits the platform computes before applying a format.
int DefaultPrecision(Kind k) { return k == Kind::Double ? 15 : k == Kind::Single ? 7 : 0; }

// Formats by significant digits and picks plain or scientific notation. A precision of zero or
// less means none was asked for, which also allows a decimal to keep its trailing zeros.
String General(NumberDigits n, int precision, char expLetter) {
    int p = precision;
    if (p <= 0) p = DefaultPrecision(n.kind);
    if (p <= 0) p = std::max<int>(1, static_cast<int>(n.digits.size()));   // integers, decimals: all digits
    RoundAt(n, p);
    std::u16string out;
    if (n.digits.empty()) {
        out.push_back(u'0');
        if (precision <= 0) AppendFraction(out, n, n.minFraction);   // a decimal's "0.00"
        return String(std::u16string_view(out));
    }
    if (n.negative) out.push_back(u'-');
    // With one digit before the point the exponent is one less than the scale. 1234 under "G2" is
    // cut to "12" with scale 4, and as its exponent 3 is not below the precision 2 it prints as
    // "1.2E+03".
    int32_t exp = n.scale - 1;
    bool scientific = exp >= p || exp < -4;
    // Without a precision a decimal is written out in full, however small or large it is.
    if (n.kind == Kind::Decimal && precision <= 0) scientific = false;
    if (scientific) {
        out.push_back(static_cast<char16_t>(n.digits[0]));
        if (n.digits.size() > 1) {
            out.push_back(u'.');
            Append(out, std::string_view(n.digits).substr(1));
        }
        AppendExponent(out, exp, expLetter, 2, true);
    } else {
        AppendInteger(out, n, false);
        // Counts the digits right of the point; it is zero or negative when the digits end at or
        // before it. A decimal 1.50 holds "15" with scale 1, and minFraction 2 brings back its
        // last zero.
        int32_t frac = static_cast<int32_t>(n.digits.size()) - n.scale;
        if (precision <= 0 && frac < n.minFraction) frac = n.minFraction;
        if (frac > 0) AppendFraction(out, n, frac);
    }
    return String(std::u16string_view(out));
}

// A parsed standard specifier. The letter keeps its case, because that decides the case of hex
// digits and of the exponent letter.
struct Standard {
    char letter = 0;
    int precision = -1;   // -1: none given
};

// Accepts a letter with at most two digits, so "F2" gives F and 2. Anything else, such as "0.00"
// or a longer text, returns nullopt and is treated as a custom pattern. Letters without a meaning
// pass here and are refused in FormatImpl.
std::optional<Standard> ParseStandard(std::u16string_view f) {
    if (f.empty()) return Standard{'G', -1};
    char16_t c = f[0];
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return std::nullopt;
    if (f.size() > 3) return std::nullopt;
    int p = -1;
    if (f.size() > 1) {
        p = 0;
        for (std::size_t i = 1; i < f.size(); ++i) {
            if (f[i] < u'0' || f[i] > u'9') return std::nullopt;
            p = p * 10 + (f[i] - u'0');
        }
    }
    return Standard{static_cast<char>(c), p};
}

// Declared ahead because FormatImpl calls it before its definition.
String Custom(NumberDigits n, std::u16string_view format);

// Works on the raw two's complement bits instead of the decimal digits, so the sign needs no
// handling. The precision is a minimum length: 255 under "X4" gives "00FF".
String Hex(const NumberDigits& n, int precision, bool upper) {
    uint64_t v = n.raw;
    // Shifting a 64-bit value by 64 is undefined, so the full width skips the mask.
    if (n.bits < 64) v &= (uint64_t{1} << n.bits) - 1;
    char buf[20];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string s(buf, r.ptr);
    if (upper) for (auto& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    while (static_cast<int>(s.size()) < precision) s.insert(s.begin(), '0');
    std::u16string out;
    Append(out, s);
    return String(std::u16string_view(out));
}

// Each case below rounds first and tests the sign afterwards, since rounding to zero clears it.
// The cases that print a fixed number of decimals round at scale plus p, which counts the integer
// digits and the decimals together.
String FormatImpl(NumberDigits n, std::u16string_view format) {
    auto std_ = ParseStandard(format);
    if (!std_) return Custom(std::move(n), format);
    bool isFloat = n.kind == Kind::Double || n.kind == Kind::Single;
    bool isInt = n.kind == Kind::Integer;
    int p = std_->precision;
    std::u16string out;
    switch (std_->letter) {
        case 'G': case 'g':
            return General(std::move(n), p, std_->letter == 'g' ? 'e' : 'E');
        case 'R': case 'r':
            // The round-trip form exists for floating types alone; integers and decimals are
            // refused.
            if (!isFloat) BadFormat();
            return General(std::move(n), 0, 'E');
        case 'F': case 'f':
        case 'N': case 'n': {
            if (p < 0) p = 2;
            // 1234.567 has scale 4, so two decimals cut at position 6 and leave "123457", printed
            // as 1234.57.
            RoundAt(n, n.scale + p);
            if (n.negative) out.push_back(u'-');
            AppendInteger(out, n, std_->letter == 'N' || std_->letter == 'n');
            AppendFraction(out, n, p);
            return String(std::u16string_view(out));
        }
        case 'E': case 'e': {
            if (p < 0) p = 6;
            // One digit stands before the point, so p decimals need p + 1 significant digits:
            // 1234.5 under "E2" gives "1.23E+003".
            RoundAt(n, p + 1);
            if (n.negative) out.push_back(u'-');
            out.push_back(static_cast<char16_t>(DigitAt(n, 0)));
            if (p > 0) {
                out.push_back(u'.');
                for (int i = 1; i <= p; ++i) out.push_back(static_cast<char16_t>(DigitAt(n, i)));
            }
            // Zero has no digits and scale 0, which would give exponent -1, so 0 is set directly.
            AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, std_->letter, 3, true);
            return String(std::u16string_view(out));
        }
        case 'P': case 'p': {
            if (p < 0) p = 2;
            // Moving the point two places multiplies by 100 without arithmetic. 0.125 under "P1"
            // goes from scale 0 to 2 and prints "12.5 %". Zero must keep its scale of 0.
            if (!n.digits.empty()) n.scale += 2;
            RoundAt(n, n.scale + p);
            if (n.negative) out.push_back(u'-');
            AppendInteger(out, n, true);
            AppendFraction(out, n, p);
            out += u" %";
            return String(std::u16string_view(out));
        }
        case 'C': case 'c': {
            if (p < 0) p = 2;
            RoundAt(n, n.scale + p);
            // Parentheses replace the minus sign, so -5 prints as "(¤5.00)".
            if (n.negative) out.push_back(u'(');
            out.push_back(u'\u00A4');
            AppendInteger(out, n, true);
            AppendFraction(out, n, p);
            if (n.negative) out.push_back(u')');
            return String(std::u16string_view(out));
        }
        case 'D': case 'd': {
            if (!isInt) BadFormat();
            if (n.negative) out.push_back(u'-');
            // Trailing zeros were dropped from the digits, so the scale usually gives the true
            // length: 1200 holds two digits but has scale 4. The precision adds leading zeros, and
            // 42 under "D5" becomes "00042".
            int32_t count = static_cast<int32_t>(n.digits.size()) > n.scale ? static_cast<int32_t>(n.digits.size()) : n.scale;
            if (n.digits.empty()) count = 1;
            for (int32_t i = count; i < p; ++i) out.push_back(u'0');
            for (int32_t i = 0; i < count; ++i) out.push_back(static_cast<char16_t>(DigitAt(n, i)));
            return String(std::u16string_view(out));
        }
        case 'X': case 'x':
            if (!isInt) BadFormat();
            return Hex(n, p, std_->letter == 'X');
        default:
            BadFormat();
    }
}

// ---- custom patterns ----

std::vector<std::u16string_view> Sections(std::u16string_view f) {
    // Splits at semicolons outside quotes and escapes. At most two splits are made, so a further
    // semicolon stays in the third section as text. The last piece is added even when empty, so
    // the caller can rely on a first section.
    std::vector<std::u16string_view> out;
    std::size_t start = 0;
    char16_t quote = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        char16_t c = f[i];
        if (quote) { if (c == quote) quote = 0; continue; }
        // Skips the escaped character, so an escaped quote or semicolon has no effect here.
        if (c == u'\\') { ++i; continue; }
        if (c == u'\'' || c == u'"') { quote = c; continue; }
        if (c == u';' && out.size() < 2) { out.push_back(f.substr(start, i - start)); start = i + 1; }
    }
    out.push_back(f.substr(start));
    return out;
}

// "E0", "E+00", "e-0": the length of an exponent part starting at f[i], 0 when none.
std::size_t ExponentSpec(std::u16string_view f, std::size_t i, bool& plus, int& digits) {
    if (f[i] != u'E' && f[i] != u'e') return 0;
    std::size_t j = i + 1;
    plus = false;
    // A minus in the pattern is accepted but not recorded, because a negative exponent prints its
    // sign anyway; the plus asks for a sign on the others.
    if (j < f.size() && (f[j] == u'+' || f[j] == u'-')) { plus = f[j] == u'+'; ++j; }
    std::size_t start = j;
    while (j < f.size() && f[j] == u'0') ++j;
    // Without at least one zero after it the letter is ordinary text.
    if (j == start) return 0;
    digits = static_cast<int>(j - start);
    return j - i;
}

// Formats in two passes over the chosen section. The first measures the placeholders and the
// scaling, then the number is rounded to fit, and the second writes the digits between the literal
// characters. Both passes must treat quotes, escapes and the exponent part alike, or the digits
// would no longer match the counted placeholders.
String Custom(NumberDigits n, std::u16string_view format) {
    auto sections = Sections(format);
    std::u16string_view sec = sections[0];
    bool explicitSign = false;
    bool zero = n.digits.empty() || IsZero(n);
    // The negative section supplies its own sign, so -5 under "0;(0)" prints "(5)". An empty
    // section falls back to the first one, with a minus in front.
    if (n.negative && sections.size() >= 2 && !sections[1].empty()) { sec = sections[1]; explicitSign = true; }
    if (zero && sections.size() >= 3 && !sections[2].empty()) sec = sections[2];

    // First pass: the shape of the pattern.
    int intPlaces = 0, firstIntZero = -1, fracPlaces = 0, lastFracZero = 0, percent = 0, permille = 0;
    // The counters describe the pattern "#,##0.0#" as four integer places with the first zero at
    // index 3, two fraction places with the last zero at place 1, and grouping on.
    bool decimal = false, group = false, scientific = false, expPlus = false;
    int scaling = 0, expDigits = 0;
    {
        char16_t quote = 0;
        int pendingCommas = 0;
        for (std::size_t i = 0; i < sec.size(); ++i) {
            char16_t c = sec[i];
            if (quote) { if (c == quote) quote = 0; continue; }
            if (!scientific) {
                // Tested before the switch so that the zeros of the exponent part are not counted
                // as digit placeholders. The first such part is the one that counts.
                std::size_t len = ExponentSpec(sec, i, expPlus, expDigits);
                if (len) {
                    scientific = true;
                    i += len - 1;
                    continue;
                }
            }
            switch (c) {
                case u'\\': ++i; break;
                case u'\'': case u'"': quote = c; break;
                case u'0': case u'#':
                    // What a comma means depends on what follows it. Between integer placeholders
                    // it turns on grouping, while directly before the point or the end of the
                    // section each comma divides by a thousand.
                    if (pendingCommas && !decimal && intPlaces > 0) group = true;
                    pendingCommas = 0;
                    if (decimal) {
                        ++fracPlaces;
                        if (c == u'0') lastFracZero = fracPlaces;
                    } else {
                        if (c == u'0' && firstIntZero < 0) firstIntZero = intPlaces;
                        ++intPlaces;
                    }
                    break;
                case u'.':
                    if (!decimal) { scaling += pendingCommas; pendingCommas = 0; }
                    decimal = true;
                    break;
                case u',': if (!decimal) ++pendingCommas; break;
                case u'%': ++percent; break;
                case u'\u2030': ++permille; break;
                default: break;
            }
        }
        if (!decimal) scaling += pendingCommas;
    }
    // All scaling is a shift of the point: two places up for a percent sign, three up for a per
    // mille sign and three down for a scaling comma. Under "0,," the number 12345678 goes from
    // scale 8 to 2 and prints 12. Zero has no digits and keeps scale 0.
    if (!n.digits.empty()) n.scale += 2 * percent + 3 * permille - 3 * scaling;
    int32_t exponent = 0;
    if (scientific) {
        // the integer placeholders fix how many digits stand before the point
        if (!n.digits.empty()) {
            // The exponent absorbs the distance between the real point and the placeholders.
            // 1234.5 under "0.0E+0" has scale 4 and one integer place, so the exponent is 3 and
            // the rounded digits print as "1.2E+3".
            exponent = n.scale - intPlaces;
            n.scale = intPlaces;
        }
        // A pattern without digit placeholders still keeps one significant digit.
        RoundAt(n, intPlaces + fracPlaces > 0 ? intPlaces + fracPlaces : 1);
        // 9.96 under "0.0E+0" rounds to "1" with scale 2, so the exponent goes up by one and the
        // result is "1.0E+1".
        if (!n.digits.empty() && n.scale > intPlaces) {   // rounding carried into a new digit
            exponent += n.scale - intPlaces;
            n.scale = intPlaces;
        }
        if (n.digits.empty()) exponent = 0;
    } else {
        RoundAt(n, n.scale + fracPlaces);
    }
    // Read after rounding, so a value that rounded to zero has no minus.
    bool negative = n.negative && !explicitSign;

    // Integer digits, with leading zeros up to the first '0' placeholder.
    std::string ints;
    // A number below one leaves this empty, which is why 0.5 under "#.##" prints ".5".
    for (int32_t i = 0; i < n.scale; ++i) ints.push_back(DigitAt(n, i));
    // Every place from the first '0' onward must be filled: "#00" has three places with the first
    // zero at index 1, so 5 prints as "05".
    int minInts = firstIntZero < 0 ? 0 : intPlaces - firstIntZero;
    while (static_cast<int>(ints.size()) < minInts) ints.insert(ints.begin(), '0');
    std::string fracs;
    // Takes a digit for each fraction place, then drops trailing zeros back to the last '0'
    // placeholder; 1.5 under "0.0##" stays "1.5".
    for (int32_t i = 0; i < fracPlaces; ++i) fracs.push_back(DigitAt(n, n.scale + i));
    while (static_cast<int>(fracs.size()) > lastFracZero && fracs.back() == '0') fracs.pop_back();

    std::u16string out;
    // The sign goes before the whole section, so literal text at its start follows it: -5 under
    // "$0" gives "-$5".
    if (negative) out.push_back(u'-');
    std::u16string groupedInts;
    for (std::size_t i = 0; i < ints.size(); ++i) {
        if (group && i > 0 && (ints.size() - i) % 3 == 0) groupedInts.push_back(u',');
        groupedInts.push_back(static_cast<char16_t>(ints[i]));
    }
    // Ungrouped digits go right-aligned into the placeholders; the first takes any excess.
    int intSeen = 0, fracSeen = 0;
    // Digits that have no placeholder of their own; negative when there are more placeholders than
    // digits.
    int excess = static_cast<int>(ints.size()) - intPlaces;
    bool inFraction = false, exponentDone = false;
    char16_t quote = 0;
    for (std::size_t i = 0; i < sec.size(); ++i) {
        char16_t c = sec[i];
        if (quote) {
            if (c == quote) quote = 0;
            else out.push_back(c);
            continue;
        }
        if (scientific && !exponentDone) {
            // The exponent part is parsed again because this pass needs its position and length;
            // the flag lets later ones print as plain text.
            bool plus;
            int digits;
            std::size_t len = ExponentSpec(sec, i, plus, digits);
            if (len) {
                exponentDone = true;
                out.push_back(c);
                if (exponent < 0) out.push_back(u'-');
                else if (plus) out.push_back(u'+');
                std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
                while (static_cast<int>(e.size()) < digits) e.insert(e.begin(), '0');
                Append(out, e);
                i += len - 1;
                continue;
            }
        }
        switch (c) {
            case u'\\':
                // A backslash at the very end of the section prints nothing.
                if (i + 1 < sec.size()) out.push_back(sec[++i]);
                break;
            case u'\'': case u'"': quote = c; break;
            case u'0': case u'#':
                if (!inFraction) {
                    if (group) {
                        // Grouped digits are written whole at the first placeholder, and the other
                        // integer placeholders then print nothing.
                        if (intSeen == 0) out += groupedInts;
                    } else {
                        // 12345 under "00" has an excess of three, so "123" is written at the
                        // first placeholder before the two places take 4 and 5.
                        if (intSeen == 0 && excess > 0)
                            for (int k = 0; k < excess; ++k) out.push_back(static_cast<char16_t>(ints[static_cast<std::size_t>(k)]));
                        // Aligns the digits to the right, so literals between placeholders keep
                        // their place: 5551234 under "000-0000" gives "555-1234". A negative index
                        // is a '#' place with no digit, which prints nothing.
                        int idx = static_cast<int>(ints.size()) - (intPlaces - intSeen);
                        if (idx >= 0) out.push_back(static_cast<char16_t>(ints[static_cast<std::size_t>(idx)]));
                    }
                    ++intSeen;
                } else {
                    // Places past the end had their optional zeros dropped and print nothing.
                    if (fracSeen < static_cast<int>(fracs.size())) out.push_back(static_cast<char16_t>(fracs[static_cast<std::size_t>(fracSeen)]));
                    ++fracSeen;
                }
                break;
            case u'.':
                if (!inFraction) {
                    if (intPlaces == 0 && !ints.empty()) {   // ".00": integer digits still print
                        for (char d : ints) out.push_back(static_cast<char16_t>(d));
                    }
                    inFraction = true;
                    // The point appears only with a digit after it, so 3 under "0.##" prints "3".
                    if (!fracs.empty()) out.push_back(u'.');
                }
                break;
            // Commas already had their effect in the first pass and are not printed.
            case u',': break;
            // Other characters print as they stand, including the percent and per mille signs that
            // scaled the number.
            default: out.push_back(c); break;
        }
    }
    return String(std::u16string_view(out));
}

// The digits come from the magnitude v, while raw and bits keep the original bit pattern for Hex.
NumberDigits FromUnsigned(uint64_t v, bool negative, uint64_t raw, int bits) {
    NumberDigits n;
    n.kind = Kind::Integer;
    n.negative = negative && v != 0;
    n.raw = raw;
    n.bits = bits;
    if (v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        n.digits.assign(buf, r.ptr);
        // The scale must be taken before the trailing zeros go, otherwise 1200 would become 12.
        n.scale = static_cast<int32_t>(n.digits.size());
        while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    }
    return n;
}

template <class T>
String IntegerText(T v, std::u16string_view format) {
    using U = std::make_unsigned_t<T>;
    bool neg = v < 0;
    // The negation is done in unsigned arithmetic, because the smallest signed value cannot be
    // negated in its own type: an int8_t of -128 gives 128.
    uint64_t mag = neg ? uint64_t(0) - static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
    // Without a precision these formats are the plain decimal digits, so the digit record is not
    // needed.
    if (format.empty() || format == u"G" || format == u"g" || format == u"D" || format == u"d") {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        std::u16string out;
        Append(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
        return String(std::u16string_view(out));
    }
    // The cast through the unsigned type of the same width stops sign extension, so an int8_t of
    // -1 passes raw bits 255.
    return FormatImpl(FromUnsigned(mag, neg, static_cast<uint64_t>(static_cast<U>(v)), static_cast<int>(sizeof(T) * 8)), format);
}

// Expects a value that is NaN or infinite; a finite one would be named an infinity.
String Special(double v) {
    if (std::isnan(v)) return String("NaN");
    return String(v > 0 ? "Infinity" : "-Infinity");
}

// Checks whether the given count of significant digits reads back as the same double. The
// scientific form counts digits after the point, hence precision - 1.
bool RoundTrips(double v, int precision) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    double back = 0;
    std::from_chars(buf, r.ptr, back);
    return back == v;
}

// Default text: C's shortest-form "%.15G" rule is the platform's "G15" rule (scientific
// below 1E-04 or from 1E+15, trailing zeros dropped, two-digit exponent at least).
String DefaultFloatingText(double v, int precision) {
    if (v == 0) return String("0");   // also -0
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    char16_t units[40];
    std::size_t n = static_cast<std::size_t>(r.ptr - buf);
    // The exponent letter is the one character that has to change, from 1e+15 to 1E+15.
    for (std::size_t i = 0; i < n; ++i) units[i] = static_cast<char16_t>(buf[i] == 'e' ? 'E' : buf[i]);
    return String(units, n);
}

String FloatingText(double v, Kind kind, std::u16string_view format) {
    // Must come first, since the digit record cannot express NaN or infinity. The format string
    // has no influence on these texts.
    if (!std::isfinite(v)) return Special(v);
    if (format.empty() || format == u"G" || format == u"g" || format == u"G0") {
        // A lower-case g goes on to the general path, because the default text has an upper-case
        // exponent letter.
        if (format != u"g") return DefaultFloatingText(v, kind == Kind::Double ? 15 : 7);
    }
    int base = kind == Kind::Double ? 15 : 7;
    int wide = kind == Kind::Double ? 17 : 9;
    auto std_ = ParseStandard(format);
    int precision = base;
    // Round-trip tries the short digit count first and takes the wide one only if the value does
    // not read back exactly. As a double, 0.1 stays "0.1", while one third needs 17 digits and
    // gives "0.33333333333333331".
    if (std_ && (std_->letter == 'R' || std_->letter == 'r')) {
        bool ok = kind == Kind::Double ? RoundTrips(v, 15)
                                       : [&] {
                                             char buf[40];
                                             // Six digits after the point make seven significant
                                             // ones. The text is read back as a float, because
                                             // comparing as double would demand digits a float
                                             // does not carry.
                                             auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
                                             float back = 0;
                                             std::from_chars(buf, r.ptr, back);
                                             return back == static_cast<float>(v);
                                         }();
        precision = ok ? base : wide;
        NumberDigits n = Number::DoubleDigits(v, precision);
        n.kind = kind;
        return General(std::move(n), precision, 'E');
    }
    // A general format that asks for more digits than the base count gets the wide digit string to
    // round from.
    if (std_ && (std_->letter == 'G' || std_->letter == 'g') && std_->precision > base) precision = wide;
    if (std_ && (std_->letter == 'E' || std_->letter == 'e') && std_->precision >= base) precision = base;
    // The value is first cut to this many significant digits and the format then rounds that
    // string, so digits beyond it print as zeros: 0.1 + 0.2 under "F20" shows 0.3 followed by
    // zeros.
    NumberDigits n = Number::DoubleDigits(v, precision);
    // DoubleDigits marks its result as Double; a float must be marked again so that General
    // defaults to 7 digits, not 15.
    n.kind = kind;
    return FormatImpl(std::move(n), format);
}

// ---- parsing ----

bool IsParseSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Null characters are removed at the end of the text but not at its start.
std::u16string_view TrimSpaces(std::u16string_view s) {
    while (!s.empty() && IsParseSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsParseSpace(s.back()) || s.back() == u'\0')) s.remove_suffix(1);
    return s;
}

// Keeps bad text apart from a value out of range, since each leads to a different exception in
// ThrowParse.
enum class ParseResult { Ok, Format, Overflow };

// Magnitude and sign of an integer text; Overflow beyond 2^64 - 1.
ParseResult ParseMagnitude(std::u16string_view s, bool& negative, uint64_t& mag) {
    s = TrimSpaces(s);
    negative = false;
    if (!s.empty() && (s[0] == u'-' || s[0] == u'+')) {
        negative = s[0] == u'-';
        s.remove_prefix(1);
    }
    // Covers empty text, blank text and a sign standing alone.
    if (s.empty()) return ParseResult::Format;
    mag = 0;
    bool overflow = false;
    for (char16_t c : s) {
        // Overflow does not stop the loop, so a bad character later in a huge number still makes
        // it a format error.
        if (c < u'0' || c > u'9') return ParseResult::Format;
        uint64_t d = static_cast<uint64_t>(c - u'0');
        // Tests before multiplying, because the product itself could wrap. With
        // 1844674407370955161 read so far, a next digit 5 just reaches the 64-bit maximum and a 6
        // is refused.
        if (mag > (UINT64_MAX - d) / 10) overflow = true;
        else mag = mag * 10 + d;
    }
    return overflow ? ParseResult::Overflow : ParseResult::Ok;
}

template <class T>
ParseResult ParseInteger(const String& text, T& out) {
    // The target is written on success alone, so a failed parse leaves the caller's variable as it
    // was.
    bool neg;
    uint64_t mag;
    auto r = ParseMagnitude(text.View(), neg, mag);
    if (r != ParseResult::Ok) return r;
    if constexpr (std::is_signed_v<T>) {
        // The negative side reaches one further: for int8_t the limit is 127, or 128 with a minus.
        // The magnitude is then negated as unsigned so that the minimum does not overflow.
        uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (neg ? 1 : 0);
        if (mag > limit) return ParseResult::Overflow;
        out = neg ? static_cast<T>(static_cast<int64_t>(uint64_t(0) - mag)) : static_cast<T>(mag);
    } else {
        // A minus is tolerated for zero, so "-0" parses as an unsigned 0.
        if (neg && mag != 0) return ParseResult::Overflow;
        if (mag > static_cast<uint64_t>(std::numeric_limits<T>::max())) return ParseResult::Overflow;
        out = static_cast<T>(mag);
    }
    return ParseResult::Ok;
}

// The general template has no body, so each type that is parsed needs its own message below.
template <class T> const char* OverflowName();
template <> const char* OverflowName<int8_t>() { return "Value was either too large or too small for a signed byte."; }
template <> const char* OverflowName<uint8_t>() { return "Value was either too large or too small for an unsigned byte."; }
template <> const char* OverflowName<int16_t>() { return "Value was either too large or too small for an Int16."; }
template <> const char* OverflowName<uint16_t>() { return "Value was either too large or too small for a UInt16."; }
template <> const char* OverflowName<int32_t>() { return "Value was either too large or too small for an Int32."; }
template <> const char* OverflowName<uint32_t>() { return "Value was either too large or too small for a UInt32."; }
template <> const char* OverflowName<int64_t>() { return "Value was either too large or too small for an Int64."; }
template <> const char* OverflowName<uint64_t>() { return "Value was either too large or too small for a UInt64."; }
template <> const char* OverflowName<double>() { return "Value was either too large or too small for a Double."; }
template <> const char* OverflowName<float>() { return "Value was either too large or too small for a Single."; }

// Expects a failed result; anything other than Overflow is reported as a format error.
[[noreturn]] void ThrowParse(ParseResult r, const char* overflowMessage) {
    if (r == ParseResult::Overflow) throw OverflowException(String(overflowMessage));
    throw FormatException(String("Input string was not in a correct format."));
}

template <class T>
T ParseOrThrow(const String& s) {
    T v{};
    auto r = ParseInteger(s, v);
    if (r != ParseResult::Ok) ThrowParse(r, OverflowName<T>());
    return v;
}

// Checks the text by hand and copies it into a plain ASCII form for from_chars, without sign or
// group commas. The sign is applied to the result at the end.
template <class T>
ParseResult ParseFloating(const String& text, T& out) {
    auto s = TrimSpaces(text.View());
    // The three special words must match exactly, including case.
    if (s == u"NaN") { out = std::numeric_limits<T>::quiet_NaN(); return ParseResult::Ok; }
    if (s == u"Infinity" || s == u"+Infinity") { out = std::numeric_limits<T>::infinity(); return ParseResult::Ok; }
    if (s == u"-Infinity") { out = -std::numeric_limits<T>::infinity(); return ParseResult::Ok; }
    std::string clean;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) { negative = s[i] == u'-'; ++i; }
    int digits = 0, intDigits = 0;
    bool seenPoint = false;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c >= u'0' && c <= u'9') {
            clean.push_back(static_cast<char>(c));
            ++digits;
            // The count of integer digits marks where the point stands in the cleaned text; the
            // underflow test below relies on it.
            if (!seenPoint) ++intDigits;
        } else if (c == u',' && !seenPoint && digits > 0) {
            // Commas are skipped wherever they follow a digit of the integer part, without
            // checking groups of three: "1,234.5" gives 1234.5, and "1,2,3" gives 123.
            continue;   // group separator
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            clean.push_back('.');
        } else {
            break;
        }
    }
    // Refuses a lone sign or point.
    if (digits == 0) return ParseResult::Format;
    long exponent = 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        std::size_t j = i + 1;
        bool expNeg = false;
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+')) { expNeg = s[j] == u'-'; ++j; }
        std::size_t expStart = j;
        while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') {
            // Further exponent digits are consumed but ignored once the value is this large, which
            // keeps the long from overflowing.
            if (exponent < 100000) exponent = exponent * 10 + (s[j] - u'0');
            ++j;
        }
        // An exponent letter must be followed by at least one digit.
        if (j == expStart) return ParseResult::Format;
        if (expNeg) exponent = -exponent;
        clean += 'e';
        clean += std::to_string(exponent);
        i = j;
    }
    // Whatever stopped the scan early, such as a letter or a second point, is still unread here.
    if (i != s.size()) return ParseResult::Format;
    T v{};
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    // from_chars uses this one code for values too large and too small, and leaves v unset.
    if (r.ec == std::errc::result_out_of_range) {
        // tell overflow from underflow by the decimal exponent of the first significant digit
        std::size_t first = clean.find_first_of("123456789");
        long pointPos = intDigits;
        // Gives the position of the first nonzero digit, leaving out the point if it comes
        // earlier. For "1e400" the sum is 1 - 0 + 400, above zero, so it is an overflow; "1e-400"
        // gives -399 and becomes zero without an error.
        long firstPos = first == std::string::npos ? 0 : static_cast<long>(first) - (first > static_cast<std::size_t>(intDigits) ? 1 : 0);
        if (first != std::string::npos && pointPos - firstPos + exponent > 0) return ParseResult::Overflow;
        v = 0;
    } else if (r.ec != std::errc()) {
        return ParseResult::Format;
    }
    if (std::isinf(v)) return ParseResult::Overflow;
    out = negative ? -v : v;
    return ParseResult::Ok;
}

template <class T>
T ParseFloatingOrThrow(const String& s) {
    T v{};
    auto r = ParseFloating(s, v);
    if (r != ParseResult::Ok) ThrowParse(r, OverflowName<T>());
    return v;
}

}  // namespace

namespace Number {

// Produces the digit record from the scientific form with the requested number of significant
// digits. A NaN or infinity returns an empty record that would print as zero, so callers must sort
// these out first.
NumberDigits DoubleDigits(double v, int precision) {
    NumberDigits n;
    n.kind = Kind::Double;
    if (!std::isfinite(v)) return n;
    n.negative = std::signbit(v) && v != 0;
    if (v == 0) return n;
    if (precision < 1) precision = 1;
    // The limit keeps sign-free digits, point and exponent within the buffer.
    if (precision > 40) precision = 40;
    char buf[64];
    // One byte is held back for the terminating zero that atoi needs below.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, precision - 1);
    *r.ptr = 0;
    std::string_view t(buf, static_cast<std::size_t>(r.ptr - buf));
    auto e = t.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (t[i] != '.') n.digits.push_back(t[i]);
    int exp = std::atoi(buf + e + 1);
    // Scientific form has one digit before the point, so the scale is one more than the exponent:
    // 1234.5 is 1.2345e+03, giving scale 4.
    n.scale = exp + 1;
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    return n;
}

String Format(const NumberDigits& number, std::u16string_view format) { return FormatImpl(number, format); }

// Reads the record from the decimal's own text, so no digit passes through binary floating point.
NumberDigits DecimalDigits(const Decimal& v) {
    NumberDigits n;
    n.kind = Kind::Decimal;
    std::string text = v.ToString();   // "[-]digits[.digits]"
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') { n.negative = true; ++i; }
    std::size_t point = text.find('.', i);
    std::string all;
    int32_t intCount = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] == '.') continue;
        all.push_back(text[k]);
        if (point == std::string::npos || k < point) ++intCount;
    }
    // Remembers how many decimals the text shows, trailing zeros included, for the default format:
    // "1.50" gives 2.
    n.minFraction = point == std::string::npos ? 0 : static_cast<int32_t>(text.size() - point - 1);
    std::size_t first = all.find_first_not_of('0');
    // Zero loses its sign but keeps minFraction, so "0.00" prints the same again.
    if (first == std::string::npos) {
        n.negative = false;
        return n;
    }
    n.digits = all.substr(first);
    // Leading zeros are taken off the scale as well: "0.05" has one integer digit and two leading
    // zeros, which gives "5" with scale -1.
    n.scale = intCount - static_cast<int32_t>(first);
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    return n;
}

String ToString(const Decimal& v, std::u16string_view f) {
    auto std_ = ParseStandard(f);
    if (std_ && (std_->letter == 'R' || std_->letter == 'r')) BadFormat();
    return FormatImpl(DecimalDigits(v), f);
}

String ToString(double v, std::u16string_view f) { return FloatingText(v, Kind::Double, f); }
// Widening to double is exact, and the Single kind holds the output to 7 digits, so 0.1f prints
// "0.1" and not the digits of the widened value.
String ToString(float v, std::u16string_view f) { return FloatingText(static_cast<double>(v), Kind::Single, f); }
String ToString(int8_t v, std::u16string_view f) { return IntegerText(v, f); }
String ToString(uint8_t v, std::u16string_view f) { return IntegerText(v, f); }
String ToString(int16_t v, std::u16string_view f) { return IntegerText(v, f); }
String ToString(uint16_t v, std::u16string_view f) { return IntegerText(v, f); }
String ToString(int32_t v, std::u16string_view f) { return IntegerText(v, f); }
String ToString(uint32_t v, std::u16string_view f) { return IntegerText(v, f); }
String ToString(int64_t v, std::u16string_view f) { return IntegerText(v, f); }
String ToString(uint64_t v, std::u16string_view f) { return IntegerText(v, f); }
String ToString(bool v) { return String(v ? "True" : "False"); }
String ToString(char16_t v) { return String::FromChar(v); }

int8_t ParseSByte(const String& s) { return ParseOrThrow<int8_t>(s); }
uint8_t ParseByte(const String& s) { return ParseOrThrow<uint8_t>(s); }
int16_t ParseInt16(const String& s) { return ParseOrThrow<int16_t>(s); }
uint16_t ParseUInt16(const String& s) { return ParseOrThrow<uint16_t>(s); }
int32_t ParseInt32(const String& s) { return ParseOrThrow<int32_t>(s); }
uint32_t ParseUInt32(const String& s) { return ParseOrThrow<uint32_t>(s); }
int64_t ParseInt64(const String& s) { return ParseOrThrow<int64_t>(s); }
uint64_t ParseUInt64(const String& s) { return ParseOrThrow<uint64_t>(s); }
double ParseDouble(const String& s) { return ParseFloatingOrThrow<double>(s); }
float ParseSingle(const String& s) { return ParseFloatingOrThrow<float>(s); }

// The integer overloads return false for bad text and for overflow alike, and out then keeps its
// earlier value.
bool TryParse(const String& s, int8_t& out) noexcept { return ParseInteger(s, out) == ParseResult::Ok; }
bool TryParse(const String& s, uint8_t& out) noexcept { return ParseInteger(s, out) == ParseResult::Ok; }
bool TryParse(const String& s, int16_t& out) noexcept { return ParseInteger(s, out) == ParseResult::Ok; }
bool TryParse(const String& s, uint16_t& out) noexcept { return ParseInteger(s, out) == ParseResult::Ok; }
bool TryParse(const String& s, int32_t& out) noexcept { return ParseInteger(s, out) == ParseResult::Ok; }
bool TryParse(const String& s, uint32_t& out) noexcept { return ParseInteger(s, out) == ParseResult::Ok; }
bool TryParse(const String& s, int64_t& out) noexcept { return ParseInteger(s, out) == ParseResult::Ok; }
bool TryParse(const String& s, uint64_t& out) noexcept { return ParseInteger(s, out) == ParseResult::Ok; }
bool TryParse(const String& s, double& out) noexcept {
    // Building the cleaned text may allocate and throw; in a noexcept function that would end the
    // program, so it is reported as a failed parse.
    try { return ParseFloating(s, out) == ParseResult::Ok; } catch (...) { return false; }
}
bool TryParse(const String& s, float& out) noexcept {
    try { return ParseFloating(s, out) == ParseResult::Ok; } catch (...) { return false; }
}

bool TryParse(const String& s, bool& out) noexcept {
    auto t = TrimSpaces(s.View());
    // Lowers ASCII capitals in the input only, so the word to compare must be given in lower case.
    auto eq = [&](std::u16string_view w) {
        if (t.size() != w.size()) return false;
        for (std::size_t i = 0; i < w.size(); ++i) {
            char16_t c = t[i];
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
            if (c != w[i]) return false;
        }
        return true;
    };
    if (eq(u"true")) { out = true; return true; }
    if (eq(u"false")) { out = false; return true; }
    return false;
}

bool ParseBoolean(const String& s) {
    bool v = false;
    if (!TryParse(s, v)) throw FormatException(String("String was not recognized as a valid Boolean."));
    return v;
}

char16_t ParseChar(const String& s) {
    // The text is not trimmed, so a single space is a valid character.
    if (s.Length() != 1) throw FormatException(String("String must be exactly one character long."));
    return s.Data()[0];
}

}  // namespace Number

namespace Convert {

int32_t ToInt32(double v) {
    double r = std::nearbyint(v);   // default rounding mode: half to even
    // Written as a negated range test so that NaN, which fails every comparison, also throws. The
    // range is checked after rounding: 2147483647.4 is accepted, but 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw OverflowException(String("Value was either too large or too small for an Int32."));
    return static_cast<int32_t>(r);
}

int64_t ToInt64(double v) {
    double r = std::nearbyint(v);
    // The upper bound is exclusive because the largest int64_t has no exact double; the nearest
    // one, two to the power 63, is already out of range.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw OverflowException(String("Value was either too large or too small for an Int64."));
    return static_cast<int64_t>(r);
}

// Text goes through the integer parser and is not rounded, so "1.5" throws FormatException.
int32_t ToInt32(const String& s) { return Number::ParseInt32(s); }
double ToDouble(const String& s) { return Number::ParseDouble(s); }

}  // namespace Convert

}  // namespace gs
