#pragma once
// Engine classes the game's scripts name but the headless engine does not simulate: physics
// bodies and hits, meshes, sprites, the audio listener, the debug log, waits, the bundle
// cache and a few enumerations. They keep what is written to them and do nothing else.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gs::engine {

class Behaviour : public Component {
public:
    GS_HOST_OBJECT(Behaviour)
    const char* KindName() const noexcept override { return "Behaviour"; }
};
class MonoBehaviour : public Behaviour {
public:
    GS_HOST_OBJECT(MonoBehaviour)
    const char* KindName() const noexcept override { return "MonoBehaviour"; }
};
class MeshRenderer final : public Component {
public:
    GS_HOST_OBJECT(MeshRenderer)
    const char* KindName() const noexcept override { return "MeshRenderer"; }
    int32_t sortingOrder = 0;
};
class ParticleSystemRenderer final : public Component {
public:
    GS_HOST_OBJECT(ParticleSystemRenderer)
    const char* KindName() const noexcept override { return "ParticleSystemRenderer"; }
    int32_t sortingOrder = 0;
};
class AudioListener final : public Component {
public:
    GS_HOST_OBJECT(AudioListener)
    const char* KindName() const noexcept override { return "AudioListener"; }
    static float volume;
    static bool pause;
};
class Rigidbody final : public Component {
public:
    GS_HOST_OBJECT(Rigidbody)
    const char* KindName() const noexcept override { return "Rigidbody"; }
    Vector3 velocity;
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
};
class Rigidbody2D final : public Component {
public:
    GS_HOST_OBJECT(Rigidbody2D)
    const char* KindName() const noexcept override { return "Rigidbody2D"; }
    Vector2 velocity;
    float mass = 1;
    float gravityScale = 1;
    bool isKinematic = false;
};
class Sprite final : public gs::Object {
public:
    GS_HOST_OBJECT(Sprite)
    String name;
    Rect rect;
};
class Mesh final : public gs::Object {
public:
    GS_HOST_OBJECT(Mesh)
    String name;
    int32_t vertexCount = 0;
};
class Texture3D final : public gs::Object {
public:
    GS_HOST_OBJECT(Texture3D)
    int32_t width = 0, height = 0, depth = 0;
};
class WaitForSecondsInstruction final : public gs::Object {
public:
    GS_HOST_OBJECT(WaitForSecondsInstruction)
    float seconds = 0;
};
class InputEvent final : public gs::Object {
public:
    GS_HOST_OBJECT(InputEvent)
    int32_t type = 0;
    int32_t keyCode = 0;
    Vector2 mousePosition;
};
struct Ray {
    Vector3 origin, direction;
};
struct Ray2D {
    Vector2 origin, direction;
};
struct RaycastHit {
    Vector3 point, normal;
    float distance = 0;
};
struct RaycastHit2D {
    Vector2 point, normal;
    float distance = 0;
};
struct Collision {
    Vector3 relativeVelocity;
};
struct Collision2D {
    Vector2 relativeVelocity;
};

// Binds the classes above under "UnityEngine.*"; idempotent.
void RegisterInertEngineTypes();

}  // namespace gs::engine
