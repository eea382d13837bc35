#pragma once
// JSON reader and writer over host values: objects become Hashtable, arrays ArrayList,
// numbers double, strings String, true/false bool, null null. The writer takes Hashtable,
// Dictionary, SortedDictionary, ArrayList, List, arrays, numbers, strings, bools and null
// (other objects are written as their text).
#include "platform/reflect/Value.h"

namespace gs::Json {

// FormatException naming the position and the fault for text that is not JSON, or that
// nests deeper than kMaxDepth.
Value Parse(const String& text);
Value Parse(std::string_view utf8);
// Compact text. InvalidOperationException for structures nested deeper than kMaxDepth
// (a collection that contains itself).
String Serialize(const Value& v);

inline constexpr int kMaxDepth = 512;

}  // namespace gs::Json
