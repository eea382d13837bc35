#pragma once
// Built-in resources: a folder tree read by typed path (see ResourceStore).
#include <string>
#include <vector>

#include "platform/engine/EngineObject.h"

namespace gs::engine {

class Engine;

class ResourceStore {
public:
    explicit ResourceStore(Engine& engine) : engine_(engine) {}
    gs::Ref<EngineObject> LoadAny(const String& path, const std::string& type) { (void)path; (void)type; return nullptr; }
    void Shutdown() {}

private:
    Engine& engine_;
};

}  // namespace gs::engine
