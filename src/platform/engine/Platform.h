#pragma once
namespace gs::engine {
class Engine;
class Platform {
public:
    explicit Platform(Engine& e) : engine_(e) {}
    void BeginFrame() {}
    void AfterRoutines() {}
    void EndFrame() {}
private:
    Engine& engine_;
};
}  // namespace gs::engine
