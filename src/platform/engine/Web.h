#pragma once
namespace gs::engine {
class Engine;
class WebService {
public:
    explicit WebService(Engine& e) : engine_(e) {}
private:
    Engine& engine_;
};
}  // namespace gs::engine
