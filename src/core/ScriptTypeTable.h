#pragma once
// The script vocabulary: the one table of the keywords every pool environment registers,
// in their fixed order, each with the registered name of its host type and the adapter it
// gets. Only this table registers keywords; the folders' binding functions bind host types.
// A row whose host type is not bound (yet) is skipped.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/clr/String.h"

namespace gs {

class HostType;
class VKS_Environment;

enum class ScriptRowAdapter : uint8_t {
    Plain,        // MakeType (a delegate adapter for a delegate type)
    DeleAction0,  // the parameterless void-delegate adapter
    DeleAction1,  // the one-parameter void-delegate adapter
};

struct ScriptTypeRow {
    const char* keyword;    // as registered; blanks are removed by the adapter
    const char* hostType;   // the host type's registered name, generic arguments in <>
    ScriptRowAdapter adapter;
};

// The 413 rows in registration order.
std::span<const ScriptTypeRow> ScriptTypeRows();
// The row's keyword as scripts write it (blanks removed).
String ScriptRowKeyword(const ScriptTypeRow& row);
// The host type a row names (closing generics and making arrays as needed); null when
// a name in it is not bound.
const HostType* ResolveScriptRowType(const char* hostType);
// Registers every resolvable row into `env`, in order; answers the number registered.
int RegisterScriptTypeTable(VKS_Environment& env);
// The rows that cannot be registered now.
std::vector<const ScriptTypeRow*> PendingScriptTypeRows();

}  // namespace gs
