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
