#pragma once
// A mutable UTF-16 text buffer with the platform's StringBuilder operations.
#include <string>

#include "platform/clr/Format.h"
#include "platform/clr/String.h"

namespace gs {

class StringBuilder {
public:
    StringBuilder() = default;
    explicit StringBuilder(const String& initial) : buf_(initial.View()) {}

    int32_t Length() const noexcept { return static_cast<int32_t>(buf_.size()); }
    // Shortens, or pads with U+0000 as the platform does. ArgumentOutOfRangeException below 0.
    void SetLength(int32_t length);
    // Checked access: IndexOutOfRangeException.
    char16_t operator[](int32_t index) const;
    void SetChar(int32_t index, char16_t c);

    StringBuilder& Append(const String& s) { buf_.append(s.View()); return *this; }
    StringBuilder& Append(std::u16string_view s) { buf_.append(s); return *this; }
    StringBuilder& Append(const char* utf8) { return Append(String(utf8)); }
    StringBuilder& Append(char16_t c) { buf_.push_back(c); return *this; }
    StringBuilder& Append(char16_t c, int32_t repeatCount);
    StringBuilder& Append(bool v) { return Append(Number::ToString(v)); }
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char16_t> &&
                 !std::same_as<T, char>)
    StringBuilder& Append(T v) { return Append(FormatArg(v).ToString({})); }
    StringBuilder& AppendLine() { buf_.push_back(u'\n'); return *this; }
    StringBuilder& AppendLine(const String& s) { return Append(s).AppendLine(); }
    template <class... A>
    StringBuilder& AppendFormat(const String& format, const A&... args) { return Append(Format(format, args...)); }

    StringBuilder& Insert(int32_t index, const String& s);
    StringBuilder& Remove(int32_t start, int32_t length);
    StringBuilder& Replace(const String& oldValue, const String& newValue);
    StringBuilder& Replace(char16_t oldChar, char16_t newChar);
    StringBuilder& Clear() { buf_.clear(); return *this; }

    String ToString() const { return String(std::u16string_view(buf_)); }
    String ToString(int32_t start, int32_t length) const;
    std::u16string_view View() const noexcept { return buf_; }

private:
    std::u16string buf_;
};

}  // namespace gs
