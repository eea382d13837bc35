#pragma once
// Registers every component of this layer with the component factory (so templates can
// name them) and binds them, with the registry and its enumerations, for the scripts under
// the names the downloaded scripts use. Idempotent; the script host calls it at start.
namespace gs {

void RegisterUiBindings();

}  // namespace gs

namespace gs {

// Installs this layer's part of the hub's service table (boxes, tips, the waiting panel,
// the registry, the notch query, skeleton preloads). The app calls it at start, with
// RegisterUiBindings.
void InstallUiServices();

}  // namespace gs

#include <utility>
#include <vector>

#include "platform/clr/String.h"

namespace gs {

class HostType;
class VKS_Environment;

// Every script keyword of this layer with its host type (binds first).
std::vector<std::pair<String, const HostType*>> UiKeywords();
// Registers those keywords in a script environment (the script host's registration table
// calls it for each environment).
void RegisterUiKeywords(VKS_Environment& env);

}  // namespace gs
