/*
 * Defines the built-in component registration call, which here does nothing.
 */
#include "platform/engine/Serialize.h"
namespace gs::engine {
void RegisterBuiltinComponents() {}
}
