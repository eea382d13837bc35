#pragma once
// Drives the interface the way a player would, through the engine's input (touches and
// keys) and frames, for tests and tools: objects are named by path ("Root/Panel/Button",
// as GameObject::Find takes it). A missing or inactive target, a target without a collider
// or one covered by another box is an error (the input is still given where there is a
// point to give it at, so the box in front takes the click).
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"

namespace gs::widgets {

class UIDriver {
public:
    explicit UIDriver(engine::Engine& engine, double frameSeconds = 1.0 / 30);

    // Each answers true on success; error() tells what went wrong otherwise.
    bool Click(const String& path);
    bool Press(const String& path);
    bool Release(const String& path);
    // Presses, moves by `pixels` in `steps` frames, releases.
    bool Drag(const String& path, engine::Vector2 pixels, int steps = 4);
    // Selects the input at the path and types the text character by character.
    bool Type(const String& path, const String& text);
    // Selects the object and presses and releases the key.
    bool Key(const String& path, engine::KeyCode key);
    void Frames(int n);

    const std::string& error() const noexcept { return error_; }
    // The screen point (pixels) of an object's collider centre, false without one.
    bool ScreenPoint(engine::GameObject* go, engine::Vector3& out) const;

private:
    engine::GameObject* Target(const String& path);
    bool Aim(const String& path, engine::Vector3& point);
    void Touch(engine::Vector3 point, engine::TouchPhase phase, engine::Vector2 delta = {});
    bool Fail(std::string message);

    engine::Engine& engine_;
    double dt_;
    std::string error_;
    bool pressed_ = false;
    engine::Vector3 pressPoint_;
};

}  // namespace gs::widgets
