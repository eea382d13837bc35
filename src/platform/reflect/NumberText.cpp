/*
 * Gives the value layer its number texts and decimal operations by forwarding to Number and
 * Decimal; decimals arrive as raw bits and are reinterpreted with bit_cast, which requires both
 * types to have equal size.
 */
#include "platform/reflect/NumberText.h"

#include <bit>

#include "platform/clr/Number.h"

namespace gs {

String FormatInt64(int64_t v) { return Number::ToString(v); }
String FormatUInt64(uint64_t v) { return Number::ToString(v); }
String FormatDouble(double v) { return Number::ToString(v); }
String FormatSingle(float v) { return Number::ToString(v); }

String FormatDecimalBits(DecimalBits d) { return String(std::bit_cast<Decimal>(d).ToString().c_str()); }

bool DecimalBitsEqual(DecimalBits a, DecimalBits b) {
    return Decimal::Compare(std::bit_cast<Decimal>(a), std::bit_cast<Decimal>(b)) == 0;
}

int32_t DecimalBitsHash(DecimalBits d) {
    std::size_t h = std::bit_cast<Decimal>(d).Hash();
    // Folds the upper half into the lower before narrowing, so both count: 0x0000000100000002
    // gives 3.
    return static_cast<int32_t>(h ^ (h >> 32));
}

}  // namespace gs
