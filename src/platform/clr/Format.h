#pragma once
// Composite formatting as the platform's String.Format: "{index[,alignment][:format]}",
// "{{" and "}}" for literal braces. Bad patterns and out-of-range indexes throw
// FormatException.
#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/clr/Number.h"
#include "platform/clr/String.h"

namespace gs {

// One argument of a composite format: a number, text, bool, char, null (prints nothing)
// or any object with `String ToString(std::u16string_view format) const`.
class FormatArg {
public:
    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(const String& s) : kind_(Kind::Text), text_(s) {}
    FormatArg(const char* utf8) : kind_(Kind::Text), text_(utf8) {}
    FormatArg(bool v) : kind_(Kind::Bool) { u_.b = v; }
    FormatArg(char16_t v) : kind_(Kind::Char) { u_.c = v; }
    FormatArg(double v) : kind_(Kind::Double) { u_.d = v; }
    FormatArg(float v) : kind_(Kind::Single) { u_.f = v; }
    FormatArg(const Decimal& v);
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char> &&
                 !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t>)
    FormatArg(T v) : kind_(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned), bytes_(sizeof(T)) {
        if constexpr (std::is_signed_v<T>) u_.i = static_cast<int64_t>(v);
        else u_.u = static_cast<uint64_t>(v);
    }
    template <class T>
        requires requires(const T& t, std::u16string_view f) {
            { t.ToString(f) } -> std::convertible_to<String>;
        }
    FormatArg(const T& v)
        : kind_(Kind::Object),
          object_(std::make_shared<std::function<String(std::u16string_view)>>(
              [v](std::u16string_view f) { return String(v.ToString(f)); })) {}

    // The argument's text under a format string (empty: its default text).
    String ToString(std::u16string_view format) const;

private:
    enum class Kind { Null, Text, Bool, Char, Signed, Unsigned, Double, Single, Object };
    Kind kind_ = Kind::Null;
    int bytes_ = 0;
    union {
        bool b;
        char16_t c;
        int64_t i;
        uint64_t u;
        double d;
        float f;
    } u_{};
    String text_;
    std::shared_ptr<std::function<String(std::u16string_view)>> object_;
};

String Format(const String& format, const std::vector<FormatArg>& args);
inline String Format(const String& format, std::initializer_list<FormatArg> args) {
    return Format(format, std::vector<FormatArg>(args));
}
template <class... A>
String Format(const String& format, const A&... args) {
    return Format(format, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace gs
