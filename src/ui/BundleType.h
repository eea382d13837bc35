#pragma once
// The asset-bundle categories; values and names are part of the script-facing API.
#include <cstdint>

namespace gs {

enum class BundleType : int32_t {
    Cs = 0,
    Csv = 1,
    Interface = 2,
    Image = 3,
    Sound = 4,
    Buff = 5,
    Actor = 6,
    Effect = 7,
    MAX = 8,
};

// "Cs", "Csv", ... "MAX"; null for a value outside the enumeration.
const char* BundleTypeName(BundleType t) noexcept;

}  // namespace gs
