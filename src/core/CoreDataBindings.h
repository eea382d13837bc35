#pragma once
// Script bindings of the game core's data types: GlobalData (reached as Main.gData),
// CsvTable, ServerList, Encrypt, DynObject, DynObjectDataType, DynNetObject, DynNetGroup and
// the generic closures the scripts name. Idempotent and thread-safe; binds the engine's
// types first.
#include <utility>
#include <vector>

#include "platform/clr/String.h"

namespace gs {

class HostType;
class VKS_Environment;

void RegisterCoreDataBindings();

// The script keywords of these types ("GlobalData", "Encrypt", "DynObject",
// "List<DynObject>" ...), for the script host's registration table.
std::vector<std::pair<String, const HostType*>> CoreDataKeywords();

// Until the script host's registration table lists them: registers those keywords and "Main"
// (for Main.gData) into an environment, skipping keywords it has already.
void RegisterCoreDataKeywords(VKS_Environment& env);

}  // namespace gs
