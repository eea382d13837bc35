#include "platform/reflect/Invoke.h"
namespace gs::detail {
void RegisterJsonType() {}
}
