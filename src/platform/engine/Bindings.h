#pragma once
// Registers the engine's classes as host types under the platform's names
// ("UnityEngine.GameObject", "UnityEngine.Transform", "UnityEngine.Vector3", "UnityEngine.Time",
// "UnityEngine.PlayerPrefs", "UnityEngine.AssetBundle" ...), with the members scripts use.
// Idempotent and thread-safe; the script host calls it before building its environments.
namespace gs::engine {

void RegisterEngineBindings();

}  // namespace gs::engine
