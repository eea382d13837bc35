#include "platform/reflect/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace gs {

String FormatInt64(int64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    return String(buf);
}

String FormatUInt64(uint64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
    return String(buf);
}

namespace {
String FormatG(double v, int digits) {
    if (std::isnan(v)) return String("NaN");
    if (std::isinf(v)) return String(v > 0 ? "Infinity" : "-Infinity");
    if (v == 0.0) return String("0");   // also -0
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    return String(buf);
}
}  // namespace

String FormatDouble(double v) { return FormatG(v, 15); }
String FormatSingle(float v) { return FormatG(static_cast<double>(v), 7); }

String FormatDecimalBits(DecimalBits d) {
    // Replaced by the platform decimal's own text once it is wired in.
    (void)d;
    return String("0");
}

bool DecimalBitsEqual(DecimalBits a, DecimalBits b) { return a.lo == b.lo && a.hi == b.hi; }

int32_t DecimalBitsHash(DecimalBits d) { return static_cast<int32_t>(d.lo ^ (d.lo >> 32) ^ d.hi ^ (d.hi >> 32)); }

}  // namespace gs
