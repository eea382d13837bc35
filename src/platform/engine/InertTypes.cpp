/*
 * Makes a set of engine types known by their platform names: components, assets, a wait
 * instruction, an input event, plain physics values, static helpers and enums. The types carry
 * data and no behaviour here; their bindings mostly expose fields, and no simulation, drawing or
 * sound is started. RegisterInertEngineTypes is the way in and runs Bind once per process. Bind
 * first calls RegisterEngineBindings, then describes each type to the reflection layer and enters
 * the attachable components in ComponentRegistry as well.
 */
#include "platform/engine/InertTypes.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/clr/Log.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Bind.h"

namespace gs::engine {

// One process-wide value each, not one per listener or per Engine. Bind exposes these same
// variables as static fields, so a value set in one test's engine is still there for the next.
float AudioListener::volume = 1;
bool AudioListener::pause = false;

namespace {

// Text for the log bindings. Null is tested first and becomes the word "Null", so ToString is not
// asked of a null value.
String Text(const gs::Value& v) { return v.IsNull() ? String("Null") : v.ToString(); }

// Order matters: Component serves as a base below but is not bound here, so the engine's own
// bindings come first. Likewise Behaviour is bound before MonoBehaviour, which names it as base.
void Bind() {
    RegisterEngineBindings();
    gs::bind<Behaviour>("UnityEngine.Behaviour").base<Component>();
    gs::bind<MonoBehaviour>("UnityEngine.MonoBehaviour").base<Behaviour>();
    // This and the next four components sit directly under Component, not Behaviour, so a lookup
    // by the Behaviour host type does not match them.
    gs::bind<MeshRenderer>("UnityEngine.MeshRenderer").base<Component>().field("sortingOrder", &MeshRenderer::sortingOrder);
    gs::bind<ParticleSystemRenderer>("UnityEngine.ParticleSystemRenderer")
        .base<Component>()
        .field("sortingOrder", &ParticleSystemRenderer::sortingOrder);
    gs::bind<AudioListener>("UnityEngine.AudioListener")
        .base<Component>()
        .static_field("volume", &AudioListener::volume)
        .static_field("pause", &AudioListener::pause);
    gs::bind<Rigidbody>("UnityEngine.Rigidbody")
        .base<Component>()
        .field("velocity", &Rigidbody::velocity)
        .field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity);
    gs::bind<Rigidbody2D>("UnityEngine.Rigidbody2D")
        .base<Component>()
        .field("velocity", &Rigidbody2D::velocity)
        .field("mass", &Rigidbody2D::mass)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("isKinematic", &Rigidbody2D::isKinematic);
    // A second table beside the reflection names: GameObject::AddComponent with a string goes
    // through this registry, under the short name. Behaviour and MonoBehaviour are left out, so
    // these lines do not make them attachable by name.
    ComponentRegistry::Register<Rigidbody>(String("Rigidbody"));
    ComponentRegistry::Register<Rigidbody2D>(String("Rigidbody2D"));
    ComponentRegistry::Register<MeshRenderer>(String("MeshRenderer"));
    ComponentRegistry::Register<AudioListener>(String("AudioListener"));
    ComponentRegistry::Register<ParticleSystemRenderer>(String("ParticleSystemRenderer"));

    // Sprite gets neither constructor nor factory here, while Mesh can be created empty through
    // its binding.
    gs::bind<Sprite>("UnityEngine.Sprite").field("name", &Sprite::name).field("rect", &Sprite::rect);
    gs::bind<Mesh>("UnityEngine.Mesh").ctor<>().field("name", &Mesh::name).field("vertexCount", &Mesh::vertexCount);
    gs::bind<Texture3D>("UnityEngine.Texture3D")
        .factory([](int32_t w, int32_t h, int32_t d) {
            // The Ref owns the object from the moment it is made, and returning it hands that
            // ownership on. Only the three sizes are recorded; no texel storage is allocated here.
            gs::Ref<Texture3D> t(new Texture3D());
            t->width = w;
            t->height = h;
            t->depth = d;
            return t;
        })
        .field("width", &Texture3D::width)
        .field("height", &Texture3D::height)
        .field("depth", &Texture3D::depth);
    // Creating one only stores the duration; no timer starts here. The field is exposed under a
    // name that differs from the C++ member.
    gs::bind<WaitForSecondsInstruction>("UnityEngine.WaitForSeconds")
        .factory([](float s) {
            gs::Ref<WaitForSecondsInstruction> w(new WaitForSecondsInstruction());
            w->seconds = s;
            return w;
        })
        .field("m_Seconds", &WaitForSecondsInstruction::seconds);
    gs::bind<InputEvent>("UnityEngine.Event")
        .ctor<>()
        .field("type", &InputEvent::type)
        .field("keyCode", &InputEvent::keyCode)
        .field("mousePosition", &InputEvent::mousePosition);

    // The rays are built and returned by value, unlike the reference-counted objects made by the
    // factories above.
    gs::bind<Ray>("UnityEngine.Ray")
        .factory([](Vector3 o, Vector3 d) { return Ray{o, d}; })
        .field("origin", &Ray::origin)
        .field("direction", &Ray::direction);
    gs::bind<Ray2D>("UnityEngine.Ray2D")
        .factory([](Vector2 o, Vector2 d) { return Ray2D{o, d}; })
        .field("origin", &Ray2D::origin)
        .field("direction", &Ray2D::direction);
    // Hits and collisions start default-constructed and are filled in through their fields; no
    // physics query stands behind them.
    gs::bind<RaycastHit>("UnityEngine.RaycastHit")
        .ctor<>()
        .field("point", &RaycastHit::point)
        .field("normal", &RaycastHit::normal)
        .field("distance", &RaycastHit::distance);
    gs::bind<RaycastHit2D>("UnityEngine.RaycastHit2D")
        .ctor<>()
        .field("point", &RaycastHit2D::point)
        .field("normal", &RaycastHit2D::normal)
        .field("distance", &RaycastHit2D::distance);
    gs::bind<Collision>("UnityEngine.Collision").ctor<>().field("relativeVelocity", &Collision::relativeVelocity);
    gs::bind<Collision2D>("UnityEngine.Collision2D").ctor<>().field("relativeVelocity", &Collision2D::relativeVelocity);

    // Statics.
    struct DebugLog {};
    // DebugLog is an empty local type that only gives bind something distinct to attach the
    // statics to; Mathf and Caching below work the same way.
    gs::bind<DebugLog>("UnityEngine.Debug")
        .static_method("Log", [](const gs::Value& v) { log::Info(Text(v)); })
        .static_method("LogWarning", [](const gs::Value& v) { log::Warning(Text(v)); })
        .static_method("LogError", [](const gs::Value& v) { log::Error(Text(v)); });
    struct Mathf {};
    // Lerp limits t to 0..1, so Lerp(0, 10, 1.5) gives 10, not 15. FloorToInt rounds down before
    // the cast, so -1.5 gives -2 where a bare cast would give -1. RoundToInt follows the current
    // rounding mode; under the default one halves go to the even neighbour, so 2.5 gives 2 and 3.5
    // gives 4.
    gs::bind<Mathf>("UnityEngine.Mathf")
        .static_property("PI", [] { return 3.14159274f; })
        .static_method("Abs", [](float v) { return std::fabs(v); })
        .static_method("Min", [](float a, float b) { return std::min(a, b); })
        .static_method("Max", [](float a, float b) { return std::max(a, b); })
        .static_method("Clamp", [](float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; })
        .static_method("Clamp01", [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; })
        .static_method("Lerp", [](float a, float b, float t) { return a + (b - a) * (t < 0 ? 0 : t > 1 ? 1 : t); })
        .static_method("Sqrt", [](float v) { return std::sqrt(v); })
        .static_method("Floor", [](float v) { return std::floor(v); })
        .static_method("Ceil", [](float v) { return std::ceil(v); })
        .static_method("FloorToInt", [](float v) { return static_cast<int32_t>(std::floor(v)); })
        .static_method("CeilToInt", [](float v) { return static_cast<int32_t>(std::ceil(v)); })
        .static_method("RoundToInt", [](float v) { return static_cast<int32_t>(std::nearbyint(v)); });
    struct Caching {};
    // Fixed answers: CleanCache deletes nothing and reports success, and ready is true from the
    // start, so a caller polling it never waits.
    gs::bind<Caching>("UnityEngine.Caching")
        .static_method("CleanCache", [] { return true; })
        .static_property("ready", [] { return true; });

    // The enums below share Int32 as underlying type. Their numbers are written out because they
    // are not always list positions: SystemLanguage jumps from 6 to 10 to 22, so adding or
    // reordering names must leave the existing numbers alone.
    const HostType* i32 = CoreTypes().Int32;
    gs::DefineEnumType("UnityEngine.EventType", i32,
                       {{String("MouseDown"), 0}, {String("MouseUp"), 1}, {String("MouseMove"), 2},
                        {String("MouseDrag"), 3}, {String("KeyDown"), 4}, {String("KeyUp"), 5},
                        {String("ScrollWheel"), 6}, {String("Repaint"), 7}, {String("Layout"), 8}});
    gs::DefineEnumType("UnityEngine.SystemLanguage", i32,
                       {{String("Chinese"), 6}, {String("English"), 10}, {String("Japanese"), 22},
                        {String("Korean"), 23}, {String("ChineseSimplified"), 40},
                        {String("ChineseTraditional"), 41}, {String("Unknown"), 42}});
    gs::DefineEnumType("UnityEngine.TextureFormat", i32,
                       {{String("Alpha8"), 1}, {String("RGB24"), 3}, {String("RGBA32"), 4}, {String("ARGB32"), 5}});
    gs::DefineEnumType("UnityEngine.PrimitiveType", i32,
                       {{String("Sphere"), 0}, {String("Capsule"), 1}, {String("Cylinder"), 2},
                        {String("Cube"), 3}, {String("Plane"), 4}, {String("Quad"), 5}});
    gs::DefineEnumType("UnityEngine.ForceMode2D", i32, {{String("Force"), 0}, {String("Impulse"), 1}});
}

}  // namespace

// May be called repeatedly and from several threads: later callers return at once, and concurrent
// ones wait until Bind has finished. If Bind throws, the flag stays unset and the next call runs
// it again from the top.
void RegisterInertEngineTypes() {
    static std::once_flag once;
    std::call_once(once, Bind);
}

}  // namespace gs::engine
