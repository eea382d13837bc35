#pragma once
// JSON of the command channel. Until the platform's JSON reader (objects as hash tables,
// numbers as doubles) is available, command replies are parsed with nlohmann::json here.
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/clr/String.h"

namespace gs::net {

// The parsed text, or none when it is not valid JSON.
std::optional<nlohmann::json> ParseJsonText(const String& text);
// "ret" of a reply object as a 32-bit integer: missing or null give 0, numbers are rounded
// to the nearest integer (halves to even), numeric texts are parsed; anything else, or a
// value outside the 32-bit range, throws.
int32_t CommandRet(const nlohmann::json& table);

}  // namespace gs::net
