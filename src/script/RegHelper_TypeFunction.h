#pragma once
// RegHelper_TypeFunction: the member table of a host type (construction, static and
// instance calls, fields and properties, indexers), reached by reflection.
#include <memory>

#include "platform/reflect/HostType.h"
#include "script/IVKS_Type.h"

namespace gs {

// A new member table for a host type; what every RegHelper_Type holds as its `function`.
std::unique_ptr<IVKS_TypeFunction> MakeRegHelperTypeFunction(const HostType* type);

}  // namespace gs
