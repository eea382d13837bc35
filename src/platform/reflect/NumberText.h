#pragma once
// Number texts as the platform writes them with the invariant culture: double with 15
// significant digits ("0.333333333333333", "1E+20"), float with 7, integers plain.
#include <cstdint>

#include "platform/clr/String.h"
#include "platform/reflect/Value.h"

namespace gs {

String FormatInt64(int64_t v);
String FormatUInt64(uint64_t v);
String FormatDouble(double v);
String FormatSingle(float v);
String FormatDecimalBits(DecimalBits d);
bool DecimalBitsEqual(DecimalBits a, DecimalBits b);
int32_t DecimalBitsHash(DecimalBits d);

}  // namespace gs
