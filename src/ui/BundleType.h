#pragma once
// The asset-bundle categories live with the game core (its tables read bundles too); this
// layer adds their names.
#include "core/BundleType.h"

namespace gs {

// "Cs", "Csv", ... "MAX"; null for a value outside the enumeration.
const char* BundleTypeName(BundleType t) noexcept;

}  // namespace gs
