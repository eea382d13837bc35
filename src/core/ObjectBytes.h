#pragma once
// The hub's binary form of script values (ObjectToBytes / BytesToObject): a closed, tagged
// format of null, bool, char, the numbers, Decimal, String, DateTime, primitive arrays and the
// platform's collections, with shared references and cycles kept. Anything else, and any
// malformed input, is a SerializationException.
#include <cstdint>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/Value.h"

namespace gs {

GS_EXCEPTION_CLASS(SerializationException, SystemException, "System.Runtime.Serialization.SerializationException",
                   "Serialization error.")

namespace objectbytes {

std::vector<uint8_t> Write(const Value& v);
Value Read(const std::vector<uint8_t>& bytes);

}  // namespace objectbytes
}  // namespace gs
