/*
 * Expands a composite format by one left-to-right scan that copies literal text and replaces each
 * placeholder. Format parses index, alignment and format text by hand, then asks the chosen
 * FormatArg for its text and pads it. FormatArg hands its stored value on to the Number functions
 * or to a stored callback. A malformed pattern or an index beyond the arguments ends the scan with
 * FormatException, so no partial text is returned.
 */
#include "platform/clr/Format.h"

#include "platform/clr/Decimal.h"
#include "platform/clr/Exceptions.h"

namespace gs {

// The callback captures a copy of v, so the argument does not depend on the caller's Decimal
// staying alive.
FormatArg::FormatArg(const Decimal& v)
    : kind_(Kind::Object),
      object_(std::make_shared<std::function<String(std::u16string_view)>>(
          [v](std::u16string_view f) { return Number::ToString(v, f); })) {}

// Text, bool and char ignore the format string, and null gives an empty String.
String FormatArg::ToString(std::u16string_view format) const {
    switch (kind_) {
        case Kind::Null: return String();
        case Kind::Text: return text_;
        case Kind::Bool: return Number::ToString(u_.b);
        case Kind::Char: return Number::ToString(u_.c);
        case Kind::Double: return Number::ToString(u_.d, format);
        case Kind::Single: return Number::ToString(u_.f, format);
        case Kind::Signed:
            // Integers are stored widened to 64 bits and cast back to their own width here,
            // because hex output depends on it: an int8_t of -1 under "X" gives "FF", not sixteen
            // F digits.
            switch (bytes_) {
                case 1: return Number::ToString(static_cast<int8_t>(u_.i), format);
                case 2: return Number::ToString(static_cast<int16_t>(u_.i), format);
                case 4: return Number::ToString(static_cast<int32_t>(u_.i), format);
                default: return Number::ToString(u_.i, format);
            }
        case Kind::Unsigned:
            switch (bytes_) {
                case 1: return Number::ToString(static_cast<uint8_t>(u_.u), format);
                case 2: return Number::ToString(static_cast<uint16_t>(u_.u), format);
                case 4: return Number::ToString(static_cast<uint32_t>(u_.u), format);
                default: return Number::ToString(u_.u, format);
            }
        case Kind::Object: return (*object_)(format);
    }
    return String();
}

namespace {

[[noreturn]] void Bad() { throw FormatException(String("Input string was not in a correct format.")); }

}  // namespace

String Format(const String& format, const std::vector<FormatArg>& args) {
    std::u16string out;
    auto f = format.View();
    std::size_t i = 0, n = f.size();
    while (i < n) {
        char16_t c = f[i];
        // Outside a placeholder a closing brace must be doubled; a single one is an error.
        if (c == u'}') {
            if (i + 1 < n && f[i + 1] == u'}') { out.push_back(u'}'); i += 2; continue; }
            Bad();
        }
        if (c != u'{') { out.push_back(c); ++i; continue; }
        if (i + 1 < n && f[i + 1] == u'{') { out.push_back(u'{'); i += 2; continue; }
        ++i;
        // index
        if (i >= n || f[i] < u'0' || f[i] > u'9') Bad();
        int64_t index = 0;
        while (i < n && f[i] >= u'0' && f[i] <= u'9') {
            index = index * 10 + (f[i] - u'0');
            // The cap rejects long digit runs before the int64_t could overflow.
            if (index >= 1000000) Bad();
            ++i;
        }
        while (i < n && f[i] == u' ') ++i;
        // alignment
        int64_t width = 0;
        bool left = false;
        if (i < n && f[i] == u',') {
            ++i;
            while (i < n && f[i] == u' ') ++i;
            if (i < n && f[i] == u'-') { left = true; ++i; }
            if (i >= n || f[i] < u'0' || f[i] > u'9') Bad();
            while (i < n && f[i] >= u'0' && f[i] <= u'9') {
                width = width * 10 + (f[i] - u'0');
                if (width >= 1000000) Bad();
                ++i;
            }
            while (i < n && f[i] == u' ') ++i;
        }
        // format string, with "}}" and "{{" as literal braces
        std::u16string formatText;
        // A doubled brace is taken as a literal before a single one can end the text, so "{0:0}}}"
        // has the format text "0}" and prints 5 as "5}".
        if (i < n && f[i] == u':') {
            ++i;
            for (;;) {
                if (i >= n) Bad();
                if (f[i] == u'}') {
                    if (i + 1 < n && f[i + 1] == u'}') { formatText.push_back(u'}'); i += 2; continue; }
                    break;
                }
                if (f[i] == u'{') {
                    if (i + 1 < n && f[i + 1] == u'{') { formatText.push_back(u'{'); i += 2; continue; }
                    Bad();
                }
                formatText.push_back(f[i++]);
            }
        }
        // Catches whatever the steps above did not consume, such as the x in "{0x}", as well as a
        // missing closing brace.
        if (i >= n || f[i] != u'}') Bad();
        ++i;
        // Checked after the whole placeholder is parsed, so a malformed placeholder is reported as
        // such even when its index is also too large.
        if (index >= static_cast<int64_t>(args.size()))
            throw FormatException(String("Index (zero based) must be greater than or equal to zero and less than the size of the argument list."));
        String text = args[static_cast<std::size_t>(index)].ToString(formatText);
        // Text longer than the width is not cut. For 42, "{0,5}" puts three spaces in front and
        // "{0,-5}" puts them behind.
        int64_t pad = width - text.Length();
        if (pad > 0 && !left) out.append(static_cast<std::size_t>(pad), u' ');
        out.append(text.View());
        if (pad > 0 && left) out.append(static_cast<std::size_t>(pad), u' ');
    }
    return String(std::u16string_view(out));
}

}  // namespace gs
