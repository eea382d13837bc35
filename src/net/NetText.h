#pragma once
// Small helpers for the log and error texts of the network client.
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/clr/String.h"

namespace gs::net {

inline String Text(std::string_view a) { return String::FromUtf8(a); }

template <class N>
    requires std::is_arithmetic_v<N>
inline String Text(std::string_view prefix, N number) {
    std::string s(prefix);
    if constexpr (std::is_same_v<N, bool>) s += number ? "True" : "False";
    else if constexpr (std::is_integral_v<N>) s += std::to_string(number);
    else s += std::to_string(number);
    return String::FromUtf8(s);
}

inline String Text(std::string_view prefix, const String& tail) {
    std::string s(prefix);
    s += tail.ToUtf8();
    return String::FromUtf8(s);
}

inline String Text(std::string_view prefix, const char* tail) {
    std::string s(prefix);
    s += tail;
    return String::FromUtf8(s);
}

inline String Text(std::string_view prefix, std::string_view tail) {
    std::string s(prefix);
    s += tail;
    return String::FromUtf8(s);
}

}  // namespace gs::net
