#include "net/NetJson.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/clr/Exceptions.h"

namespace gs::net {

std::optional<nlohmann::json> ParseJsonText(const String& text) {
    auto j = nlohmann::json::parse(text.ToUtf8(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

namespace {

int32_t FromDouble(double d) {
    if (!std::isfinite(d)) throw OverflowException(String("Value was either too large or too small for an Int32."));
    const double r = std::nearbyint(d);   // default rounding: to nearest, halves to even
    if (r < -2147483648.0 || r > 2147483647.0)
        throw OverflowException(String("Value was either too large or too small for an Int32."));
    return static_cast<int32_t>(r);
}

}  // namespace

int32_t CommandRet(const nlohmann::json& table) {
    auto it = table.find("ret");
    if (it == table.end() || it->is_null()) return 0;
    const auto& v = *it;
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number()) return FromDouble(v.get<double>());
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        char* end = nullptr;
        errno = 0;
        const long long n = std::strtoll(s.c_str(), &end, 10);
        std::size_t i = static_cast<std::size_t>(end - s.c_str());
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (s.empty() || end == s.c_str() || i != s.size())
            throw FormatException(String("Input string was not in a correct format."));
        if (errno == ERANGE || n < INT32_MIN || n > INT32_MAX)
            throw OverflowException(String("Value was either too large or too small for an Int32."));
        return static_cast<int32_t>(n);
    }
    throw InvalidCastException(String("Unable to cast object to type 'System.IConvertible'."));
}

}  // namespace gs::net
