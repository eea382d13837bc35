#pragma once
// JSON of the command channel, read into the platform's tables (objects as Hashtable,
// arrays as ArrayList, numbers as double). The tables are cycle-collected objects, so
// parse on the main thread's dispatch only, never on the receive or decode thread.
#include <cstdint>
#include <optional>

#include "platform/clr/String.h"
#include "platform/reflect/Value.h"

namespace gs::net {

// The parsed value (a Hashtable for an object), or none when the text is not valid JSON
// (the fault is logged).
std::optional<Value> ParseJsonText(const String& text);
// "ret" of a reply Hashtable as a 32-bit integer: missing or null give 0, numbers are
// rounded to the nearest integer (halves to even), numeric texts are parsed; anything
// else, or a value outside the 32-bit range, throws. A value that is not a Hashtable has
// no "ret" and gives 0.
int32_t CommandRet(const Value& table);

}  // namespace gs::net
