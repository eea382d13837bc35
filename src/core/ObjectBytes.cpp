#include "core/ObjectBytes.h"

namespace gs::objectbytes {

std::vector<uint8_t> Write(const Value&) { throw SerializationException(String("not built yet")); }
Value Read(const std::vector<uint8_t>&) { throw SerializationException(String("not built yet")); }

}  // namespace gs::objectbytes
