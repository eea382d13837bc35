#pragma once
// The start of the client as the executable does it: every folder's bindings, the services
// the hub and the login road reach through hook tables, and the platform stand-ins.
namespace gs::engine {
class Engine;
}

namespace gs::app {

// Bindings of every folder, then the UI's and the login road's hooks, the channel SDK
// (its answers from the settings object "sdk") and the Android side.
void InstallAppServices(engine::Engine& engine);
// After the first scene is loaded: the Android side reports its start, the push plugin
// registers with the hub's object.
void StartPlatformSide(engine::Engine& engine);
// The status the process ends with: the one the Android side was asked to exit with, else 0.
int ExitStatus();
// Drops the stand-ins (before their engine goes).
void UninstallAppServices();

}  // namespace gs::app
