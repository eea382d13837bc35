#pragma once
// Step routines that run on a script behaviour rather than on the hub.
#include <vector>

#include "platform/clr/String.h"
#include "platform/engine/Routine.h"
#include "platform/reflect/Value.h"

namespace gs {

class DynScirptBehaviour;

// Waits while a tween of group 1 of the panel still plays, then releases the panel: unregisters
// it (only while its name still holds this panel) and destroys it, or deactivates it when kept.
engine::Routine HideAndRelease(DynScirptBehaviour* panel);
// Waits the delay in game time, then calls the function on the behaviour.
engine::Routine CorCallFunctionDelay(DynScirptBehaviour* dsb, String funName, std::vector<Value> args, float delay);

}  // namespace gs
