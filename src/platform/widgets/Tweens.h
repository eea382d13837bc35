#pragma once
// The toolkit's common tweens. Each has from/to, a property for the value it drives and a
// static Begin(object, duration, target) that starts it from the current value.
#include "platform/engine/Media.h"
#include "platform/widgets/UITweener.h"

namespace gs::widgets {

class TweenPosition final : public UITweener {
public:
    GS_HOST_OBJECT(TweenPosition)
    const char* KindName() const noexcept override { return "TweenPosition"; }
    engine::Vector3 from, to;
    engine::Vector3 position() const;   // local position
    void set_position(engine::Vector3 p);
    static TweenPosition* Begin(engine::GameObject* go, float duration, engine::Vector3 pos);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

class TweenScale final : public UITweener {
public:
    GS_HOST_OBJECT(TweenScale)
    const char* KindName() const noexcept override { return "TweenScale"; }
    engine::Vector3 from = engine::Vector3::one(), to = engine::Vector3::one();
    bool updateTable = false;   // repositions the table above after each step
    engine::Vector3 scale() const;
    void set_scale(engine::Vector3 s);
    static TweenScale* Begin(engine::GameObject* go, float duration, engine::Vector3 scale);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

class TweenRotation final : public UITweener {
public:
    GS_HOST_OBJECT(TweenRotation)
    const char* KindName() const noexcept override { return "TweenRotation"; }
    engine::Vector3 from, to;   // local Euler angles, degrees
    engine::Quaternion rotation() const;
    void set_rotation(engine::Quaternion q);
    static TweenRotation* Begin(engine::GameObject* go, float duration, engine::Quaternion rot);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

// Moves between two transforms' positions, rotations and scales.
class TweenTransform final : public UITweener {
public:
    GS_HOST_OBJECT(TweenTransform)
    const char* KindName() const noexcept override { return "TweenTransform"; }
    gs::Ref<engine::Transform> from, to;
    static TweenTransform* Begin(engine::GameObject* go, float duration, engine::Transform* to);
    static TweenTransform* Begin(engine::GameObject* go, float duration, engine::Transform* from, engine::Transform* to);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;

private:
    engine::Vector3 mPos, mScale;
    engine::Quaternion mRot;
    bool mHasStart = false;
};

// Alpha of the widget on the object, else of the panel on it.
class TweenAlpha final : public UITweener {
public:
    GS_HOST_OBJECT(TweenAlpha)
    const char* KindName() const noexcept override { return "TweenAlpha"; }
    float from = 1, to = 1;
    float alpha() const;
    void set_alpha(float a);
    static TweenAlpha* Begin(engine::GameObject* go, float duration, float alpha);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

// Colour of the widget on the object, else of its renderer's material.
class TweenColor final : public UITweener {
public:
    GS_HOST_OBJECT(TweenColor)
    const char* KindName() const noexcept override { return "TweenColor"; }
    engine::Color from = engine::Color::white(), to = engine::Color::white();
    engine::Color color() const;
    void set_color(engine::Color c);
    static TweenColor* Begin(engine::GameObject* go, float duration, engine::Color color);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

// Volume of the audio source on the object.
class TweenVolume final : public UITweener {
public:
    GS_HOST_OBJECT(TweenVolume)
    const char* KindName() const noexcept override { return "TweenVolume"; }
    float from = 0, to = 1;
    float volume() const;
    void set_volume(float v);
    static TweenVolume* Begin(engine::GameObject* go, float duration, float targetVolume);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

// Field of view of the camera on the object.
class TweenFOV final : public UITweener {
public:
    GS_HOST_OBJECT(TweenFOV)
    const char* KindName() const noexcept override { return "TweenFOV"; }
    float from = 45, to = 45;
    float fov() const;
    void set_fov(float v);
    static TweenFOV* Begin(engine::GameObject* go, float duration, float to);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

// Orthographic size of the camera on the object.
class TweenOrthoSize final : public UITweener {
public:
    GS_HOST_OBJECT(TweenOrthoSize)
    const char* KindName() const noexcept override { return "TweenOrthoSize"; }
    float from = 1, to = 1;
    float orthoSize() const;
    void set_orthoSize(float v);
    static TweenOrthoSize* Begin(engine::GameObject* go, float duration, float to);
    void Sample(float factor, bool isFinished) override;
    void Serialize(engine::FieldIO& io) override;
};

}  // namespace gs::widgets
