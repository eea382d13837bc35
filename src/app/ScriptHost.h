#pragma once
// The script host as the executable sets it up: every folder's bindings, and the runner
// compiling into environment 0 of a pool built as the game's.
namespace gs::app {

// Every folder's binding functions, before any pool is built.
void RegisterAllBindings();
// `gameshell script`: the runner's environment is environment 0 of a fresh pool; after the
// entry the runner waits up to 5 s for script threads and worker operations, then stops them.
void InstallRunnerPool();

}  // namespace gs::app
