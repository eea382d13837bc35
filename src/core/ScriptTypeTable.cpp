#include "core/ScriptTypeTable.h"

#include "script/VKS_Environment.h"

namespace gs {

std::span<const ScriptTypeRow> ScriptTypeRows() { return {}; }
String ScriptRowKeyword(const ScriptTypeRow& row) { return String(row.keyword).Replace(String(" "), String()); }
const HostType* ResolveScriptRowType(const char*) { return nullptr; }
int RegisterScriptTypeTable(VKS_Environment&) { return 0; }
std::vector<const ScriptTypeRow*> PendingScriptTypeRows() { return {}; }

}  // namespace gs
