// Script bindings of the engine classes.
#include "platform/engine/Bindings.h"

#include <mutex>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Web.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/SystemTypes.h"

namespace gs::engine {

// Declared outside the unnamed namespace below on purpose. Inside it, this name would mean a
// separate function with internal linkage, and the call in BindValues would find no definition at
// link time.
void BindValueTypes();   // ValueTypes.cpp

namespace {

// The body of a finished request, as the platform's download handler shows it.
class DownloadHandler final : public gs::Object {
public:
    GS_HOST_OBJECT(DownloadHandler)
    explicit DownloadHandler(WebRequest* r) : request(r) {}
    // A counted reference and not a raw pointer, so a script that keeps the handler also keeps the
    // request alive. Nothing is copied out of the request: text and isDone are asked of it at each
    // read, so a handler taken before the request finishes shows the result later on.
    gs::Ref<WebRequest> request;
};


// The type object a script passes for a component type (ArgumentNullException for null).
const gs::HostType* TypeArg(gs::TypeObject* t) {
    // Checked before the type is used, so a script that passes null gets an exception naming the
    // argument "type". Callers may use the returned pointer without testing it.
    if (!t) throw gs::ArgumentNullException(String("type"));
    return t->Type();
}

// The shared search behind the array forms and the InChildren forms, both generic and not. With
// children set, the game object does the search itself; without it, the object's own components
// are filtered here. The pointers returned are plain and own nothing, so use them at once or wrap
// them in Values.
std::vector<Component*> ComponentArrayOf(GameObject* g, const gs::HostType* type, bool children) {
    std::vector<Component*> out;
    // A component without a game object reaches this as null and gives an empty list. Callers can
    // then build an empty array or answer null without a test of their own.
    if (!g) return out;
    if (children) return g->GetComponentsInChildren(type, false);
    // Asking for Component fetches the full list, since that is the common base, and the test
    // below then uses each component's runtime type. Asking for a base type therefore also finds
    // its subclasses: with an AudioSource and a Camera attached, Component yields both and Camera
    // yields one. The list's order is kept.
    for (Component* c : g->GetComponents<Component>())
        if (type->IsAssignableFrom(c->GetType())) out.push_back(c);
    return out;
}

// Component[] of the components of `type` (or its subclasses).
gs::Value ComponentArray(GameObject* g, const gs::HostType* type, bool children) {
    // The array's element type is Component whatever type was asked for, because here the type is
    // known only at run time from a type object. A script that wants a typed array uses the
    // generic form, which builds its array over T.
    std::vector<gs::Value> vals;
    for (Component* c : ComponentArrayOf(g, type, children)) vals.emplace_back(static_cast<const gs::Object*>(c));
    return gs::Value(gs::ArrayObject::FromValues(gs::TypeOf<Component>(), std::move(vals)));
}

// The object whose components a generic call on a GameObject or a Component reads.
GameObject* OwnerOf(const gs::Value& self) {
    // Generic bodies are written once for both classes and get the receiver as an untyped Value,
    // so its class is found here. A GameObject answers itself and a Component answers its owner,
    // which may be null. Any other value gives null too, so callers must test the result.
    if (auto* g = self.As<GameObject>()) return g;
    if (auto* c = self.As<Component>()) return c->gameObject();
    return nullptr;
}

// A null pointer becomes a default Value and not a Value made from a null object pointer, so "not
// found" looks the same from each generic method. The upcast to gs::Object picks the form of Value
// that holds an object.
gs::Value ComponentValue(Component* c) { return c ? gs::Value(static_cast<const gs::Object*>(c)) : gs::Value(); }

// GetComponent<T>() and its kin, closed at the call over T.
template <class B>
void GenericComponentMembers(B& b) {
    using gs::MethodBody;
    using Targs = std::span<const gs::HostType* const>;
    // Stands for the method's single type parameter in the declared signatures, so the return type
    // can be written as T or T[] before any concrete type is known. The concrete type arrives
    // later through targs.
    const gs::HostType* T = gs::GenericParameterType(0);
    // Binding happens in two steps. The outer lambda runs with the concrete type arguments and
    // returns the body, and the body then runs for calls on a receiver. For GetComponent<Camera>()
    // targs[0] is Camera's type, the body captures it as t, and the call becomes
    // g->GetComponent(t).
    b.generic_method("GetComponent", 1, T, {}, [](Targs targs) -> MethodBody {
        // Copied out of targs before the body is built. A span is only a view, so a body that
        // captured targs itself could read it after the array behind it is gone.
        const gs::HostType* t = targs[0];
        return [t](const gs::Value& s, const gs::Value*) {
            GameObject* g = OwnerOf(s);
            return ComponentValue(g ? g->GetComponent(t) : nullptr);
        };
    });
    b.generic_method("GetComponentInChildren", 1, T, {}, [](Targs targs) -> MethodBody {
        const gs::HostType* t = targs[0];
        return [t](const gs::Value& s, const gs::Value*) {
            // Builds the whole list and takes its first entry, so this method and
            // GetComponentsInChildren agree on which component comes first. The empty test must
            // stay ahead of all[0], since indexing an empty vector is undefined.
            auto all = ComponentArrayOf(OwnerOf(s), t, true);
            return ComponentValue(all.empty() ? nullptr : all[0]);
        };
    });
    // One pass registers GetComponents and the other GetComponentsInChildren; they differ only in
    // the flag. The flag is captured by value in both lambdas, because the loop variable is gone
    // by the time a script calls the method.
    for (bool children : {false, true}) {
        b.generic_method(children ? "GetComponentsInChildren" : "GetComponents", 1, T->MakeArrayType(1), {},
                         [children](Targs targs) -> MethodBody {
                             const gs::HostType* t = targs[0];
                             return [t, children](const gs::Value& s, const gs::Value*) {
                                 std::vector<gs::Value> vals;
                                 for (Component* c : ComponentArrayOf(OwnerOf(s), t, children)) vals.push_back(ComponentValue(c));
                                 // Built over t and not over Component, so the array matches the
                                 // T[] declared as the return type. GetComponents<Camera>() gives
                                 // a Camera array, while the form that takes a type object gives a
                                 // Component array. No match, or no owner, gives an array of
                                 // length zero and not null.
                                 return gs::Value(gs::ArrayObject::FromValues(t, std::move(vals)));
                             };
                         });
    }
}

void BindValues() {
    // Touch is bound after the basic value types. Its members go in as member pointers, so scripts
    // see real fields on a plain value, unlike the classes further down, whose data goes through
    // getters and setters.
    BindValueTypes();
    gs::bind<Touch>("UnityEngine.Touch")
        .field("fingerId", &Touch::fingerId)
        .field("position", &Touch::position)
        .field("deltaPosition", &Touch::deltaPosition)
        .field("phase", &Touch::phase)
        .field("tapCount", &Touch::tapCount);
}

void BindEnums() {
    // In this function the strings are the names scripts use, and the numbers come from the C++
    // enumerators. Renumbering an enumerator changes what scripts see without an edit here, but a
    // new enumerator stays unknown to scripts until a line is added for it.
    gs::bind_enum<SendMessageOptions>("UnityEngine.SendMessageOptions")
        .value("RequireReceiver", SendMessageOptions::RequireReceiver)
        .value("DontRequireReceiver", SendMessageOptions::DontRequireReceiver);
    gs::bind_enum<RuntimePlatform>("UnityEngine.RuntimePlatform")
        .value("WindowsEditor", RuntimePlatform::WindowsEditor)
        .value("IPhonePlayer", RuntimePlatform::IPhonePlayer)
        .value("Android", RuntimePlatform::Android)
        .value("LinuxPlayer", RuntimePlatform::LinuxPlayer);
    gs::bind_enum<NetworkReachability>("UnityEngine.NetworkReachability")
        .value("NotReachable", NetworkReachability::NotReachable)
        .value("ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork)
        .value("ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork);
    gs::bind_enum<TouchPhase>("UnityEngine.TouchPhase")
        .value("Began", TouchPhase::Began)
        .value("Moved", TouchPhase::Moved)
        .value("Stationary", TouchPhase::Stationary)
        .value("Ended", TouchPhase::Ended)
        .value("Canceled", TouchPhase::Canceled);
    gs::bind_enum<WrapMode>("UnityEngine.WrapMode")
        .value("Default", WrapMode::Default)
        .value("Once", WrapMode::Once)
        .value("Loop", WrapMode::Loop)
        .value("PingPong", WrapMode::PingPong)
        .value("ClampForever", WrapMode::ClampForever);
    // The numbers are those of the enum in Assets.h, Repeat 0 and Clamp 1. Scripts read and write
    // them through Texture.wrapMode, which BindAssets adds.
    gs::bind_enum<TextureWrapMode>("UnityEngine.TextureWrapMode")
        .value("Repeat", TextureWrapMode::Repeat)
        .value("Clamp", TextureWrapMode::Clamp);
    gs::bind_enum<ScreenOrientation>("UnityEngine.ScreenOrientation")
        .value("Portrait", ScreenOrientation::Portrait)
        .value("PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown)
        .value("LandscapeLeft", ScreenOrientation::LandscapeLeft)
        .value("LandscapeRight", ScreenOrientation::LandscapeRight)
        .value("AutoRotation", ScreenOrientation::AutoRotation);
    // The builder is kept in a variable because the digit and letter keys are added by the loops
    // below and not in the chain.
    auto keys = gs::bind_enum<KeyCode>("UnityEngine.KeyCode");
    keys.value("None", KeyCode::None).value("Backspace", KeyCode::Backspace).value("Tab", KeyCode::Tab)
        .value("Return", KeyCode::Return).value("Escape", KeyCode::Escape).value("Space", KeyCode::Space)
        .value("Delete", KeyCode::Delete).value("UpArrow", KeyCode::UpArrow).value("DownArrow", KeyCode::DownArrow)
        .value("RightArrow", KeyCode::RightArrow).value("LeftArrow", KeyCode::LeftArrow).value("Home", KeyCode::Home)
        .value("Menu", KeyCode::Menu).value("Mouse0", KeyCode::Mouse0).value("Mouse1", KeyCode::Mouse1)
        .value("Mouse2", KeyCode::Mouse2);
    // Depends on the enumerators Alpha0 to Alpha9 being consecutive: i = 3 pairs "Alpha3" with
    // Alpha0 + 3. A gap in the enum would give the names after it wrong codes, with no error at
    // compile time.
    for (int i = 0; i < 10; ++i) {
        static const char* names[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                      "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
        keys.value(names[i], static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i));
    }
    // The same scheme for letters, and it needs A to Z to be consecutive: i = 2 pairs "C" with A +
    // 2.
    for (int i = 0; i < 26; ++i) {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // Static, so that the characters behind c_str() outlive the loop and the function; a local
        // string would leave a dangling pointer if the binding keeps the pointer it is given. Each
        // slot is written once per run of this function, and RegisterEngineBindings lets one run
        // complete.
        static std::string names[26];
        names[i] = std::string(1, letters[i]);
        keys.value(names[i].c_str(), static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i));
    }
}

void BindObjects() {
    // Instance members take a reference, while the static ones take a pointer, because a script
    // may pass null there. The Destroy forms and DestroyImmediate do nothing for null. Instantiate
    // is registered once per argument list, since a lambda does not carry over the default
    // arguments of the engine method it calls; a new parameter there needs another overload here.
    gs::bind<EngineObject>("UnityEngine.Object")
        .property("name", [](EngineObject& o) { return o.name(); }, [](EngineObject& o, const String& n) { o.set_name(n); })
        .method("GetInstanceID", [](EngineObject& o) { return o.GetInstanceID(); })
        .method("ToString", [](EngineObject& o) { return o.ToString(); })
        .static_method("Destroy", [](EngineObject* o) { if (o) Engine::Get().Destroy(o); })
        .static_method("Destroy", [](EngineObject* o, float t) { if (o) Engine::Get().Destroy(o, t); })
        .static_method("DestroyImmediate", [](EngineObject* o) { if (o) Engine::Get().DestroyImmediate(o); })
        .static_method("DontDestroyOnLoad", [](EngineObject* o) {
            // The engine keeps whole game objects, so a component is turned into its owner first.
            // Null fails both casts and is ignored, and so is an engine object of another kind,
            // such as a Texture2D.
            if (auto* go = dynamic_cast<GameObject*>(o)) Engine::Get().DontDestroyOnLoad(go);
            else if (auto* c = dynamic_cast<Component*>(o)) Engine::Get().DontDestroyOnLoad(c->gameObject());
        })
        .static_method("Instantiate", [](GameObject* o) { return Engine::Get().Instantiate(o); })
        .static_method("Instantiate", [](GameObject* o, Transform* parent) { return Engine::Get().Instantiate(o, parent); })
        .static_method("Instantiate", [](GameObject* o, Transform* parent, bool stays) {
            return Engine::Get().Instantiate(o, parent, stays);
        })
        .static_method("Instantiate", [](GameObject* o, const Vector3& p, const Quaternion& r) {
            return Engine::Get().Instantiate(o, p, r);
        })
        .op("op_Implicit", [](EngineObject* o) { return Alive(o); })
        .op("op_Equality", [](EngineObject* a, EngineObject* b) {
            // Each side is turned into null unless it is alive, and only then are the pointers
            // compared. A destroyed object therefore equals null, and two different destroyed
            // objects equal each other, while a live one equals just itself. Comparing the raw
            // pointers would make a script's "x == null" false after Destroy. The implicit
            // conversion to bool uses the same Alive test.
            return (Alive(a) ? a : nullptr) == (Alive(b) ? b : nullptr);
        })
        .op("op_Inequality", [](EngineObject* a, EngineObject* b) {
            // Uses the same mapping as op_Equality, so the two are exact opposites for every pair.
            // Change them together.
            return (Alive(a) ? a : nullptr) != (Alive(b) ? b : nullptr);
        });

    // Answered by the routine factories that scripts may call; StartCoroutine takes it.
    gs::bind<RoutineObject>("UnityEngine.RoutineObject");

    // Members that reach through to the game object test it first, since a component may have
    // none. The tag is then an empty string, CompareTag is false, lookups find nothing and
    // messages go nowhere. The tag can be read here but is set through GameObject. The builder is
    // kept for the generic methods added after the chain.
    auto component = gs::bind<Component>("UnityEngine.Component")
        .base<EngineObject>()
        .property("gameObject", [](Component& c) { return c.gameObject(); })
        .property("transform", [](Component& c) { return c.transform(); })
        .property("tag", [](Component& c) { return c.gameObject() ? c.gameObject()->tag() : String(); })
        .property("enabled", [](Component& c) { return c.enabled(); }, [](Component& c, bool v) { c.set_enabled(v); })
        .property("isActiveAndEnabled", [](Component& c) { return c.isActiveAndEnabled(); })
        .method("GetComponent", [](Component& c, const String& type) {
            return c.gameObject() ? c.gameObject()->GetComponent(type) : nullptr;
        })
        .method("GetComponent", [](Component& c, gs::TypeObject* type) {
            // TypeArg runs only when there is an owner, so a component without one answers null
            // even for a null type. The array forms below evaluate TypeArg first and throw for a
            // null type in either case.
            return c.gameObject() ? c.gameObject()->GetComponent(TypeArg(type)) : nullptr;
        })
        .method("GetComponents", [](Component& c, gs::TypeObject* type) {
            return ComponentArray(c.gameObject(), TypeArg(type), false);
        })
        .method("GetComponentInChildren", [](Component& c, gs::TypeObject* type) -> Component* {
            // Goes through the list and not a direct lookup, which covers a missing owner as well:
            // the list is then empty and the answer is null. The explicit Component* return type
            // is needed because the two branches of the conditional would otherwise leave the
            // script's type to deduction.
            auto all = ComponentArrayOf(c.gameObject(), TypeArg(type), true);
            return all.empty() ? nullptr : all[0];
        })
        .method("GetComponentsInChildren", [](Component& c, gs::TypeObject* type) {
            return ComponentArray(c.gameObject(), TypeArg(type), true);
        })
        .method("CompareTag", [](Component& c, const String& t) { return c.gameObject() && c.gameObject()->CompareTag(t); })
        .method("SendMessage", [](Component& c, const String& n) { if (c.gameObject()) c.gameObject()->SendMessage(n); })
        .method("SendMessage", [](Component& c, const String& n, const gs::Value& v) {
            // Passes the address of the value even when the value itself is null, so the receiver
            // is called with one argument that is null. The form with the name alone passes no
            // value at all.
            if (c.gameObject()) c.gameObject()->SendMessage(n, &v);
        })
        .method("StartCoroutine", [](Component& c, const String& n) { c.StartRoutine(n); })
        .method("StartCoroutine", [](Component& c, RoutineObject* r) {
            // Tested before Take(), which would otherwise be called through a null pointer.
            // Neither StartCoroutine form returns anything, so a script gets no handle to a
            // running routine; the ways to stop one that are bound here are by name or all at
            // once.
            if (!r) throw gs::NullReferenceException(String("StartCoroutine: no routine"));
            c.StartRoutine(r->Take());
        })
        .method("StopCoroutine", [](Component& c, const String& n) { c.StopRoutine(n); })
        .method("StopAllCoroutines", [](Component& c) { c.StopAllRoutines(); });
    // Adds the forms closed over a type to Component. The same template serves GameObject below,
    // with OwnerOf hiding the difference between the two receivers.
    GenericComponentMembers(component);

    // Assigning parent is the same call as SetParent with one argument, so both follow that
    // method's default for the third value; a script that needs the other choice uses the
    // two-argument form. Find and FindChild are two names for one search. The properties
    // lossyScale, root and childCount are derived from the hierarchy and have no setter.
    gs::bind<Transform>("UnityEngine.Transform")
        .base<Component>()
        .property("position", [](Transform& t) { return t.position(); }, [](Transform& t, const Vector3& v) { t.set_position(v); })
        .property("localPosition", [](Transform& t) { return t.localPosition(); },
                  [](Transform& t, const Vector3& v) { t.set_localPosition(v); })
        .property("localScale", [](Transform& t) { return t.localScale(); }, [](Transform& t, const Vector3& v) { t.set_localScale(v); })
        .property("lossyScale", [](Transform& t) { return t.lossyScale(); })
        .property("rotation", [](Transform& t) { return t.rotation(); }, [](Transform& t, const Quaternion& q) { t.set_rotation(q); })
        .property("localRotation", [](Transform& t) { return t.localRotation(); },
                  [](Transform& t, const Quaternion& q) { t.set_localRotation(q); })
        .property("eulerAngles", [](Transform& t) { return t.eulerAngles(); }, [](Transform& t, const Vector3& v) { t.set_eulerAngles(v); })
        .property("localEulerAngles", [](Transform& t) { return t.localEulerAngles(); },
                  [](Transform& t, const Vector3& v) { t.set_localEulerAngles(v); })
        .property("parent", [](Transform& t) { return t.parent(); }, [](Transform& t, Transform* p) { t.SetParent(p); })
        .property("root", [](Transform& t) { return t.root(); })
        .property("childCount", [](Transform& t) { return t.childCount(); })
        .method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p); })
        .method("SetParent", [](Transform& t, Transform* p, bool stays) { t.SetParent(p, stays); })
        .method("GetChild", [](Transform& t, int32_t i) { return t.GetChild(i); })
        .method("Find", [](Transform& t, const String& n) { return t.Find(n); })
        .method("FindChild", [](Transform& t, const String& n) { return t.Find(n); })
        .method("DetachChildren", [](Transform& t) { t.DetachChildren(); })
        .method("GetSiblingIndex", [](Transform& t) { return t.GetSiblingIndex(); })
        .method("SetSiblingIndex", [](Transform& t, int32_t i) { t.SetSiblingIndex(i); })
        .method("SetAsFirstSibling", [](Transform& t) { t.SetAsFirstSibling(); })
        .method("SetAsLastSibling", [](Transform& t) { t.SetAsLastSibling(); })
        .method("IsChildOf", [](Transform& t, Transform* p) { return t.IsChildOf(p); })
        .method("TransformPoint", [](Transform& t, const Vector3& v) { return t.TransformPoint(v); })
        .method("InverseTransformPoint", [](Transform& t, const Vector3& v) { return t.InverseTransformPoint(v); })
        .method("Translate", [](Transform& t, const Vector3& v) { t.Translate(v); });

    // Scripts create game objects through factories that wrap the new object in a Ref at once, so
    // it has an owner from the start. The gameObject property answers the object itself, which
    // lets a script write x.gameObject whether x is a GameObject or a Component.
    auto gameObject = gs::bind<GameObject>("UnityEngine.GameObject")
        .base<EngineObject>()
        .factory([] { return gs::Ref<GameObject>(new GameObject()); })
        .factory([](const String& name) { return gs::Ref<GameObject>(new GameObject(name)); })
        .property("transform", [](GameObject& g) { return g.transform(); })
        .property("gameObject", [](GameObject& g) { return &g; })
        .property("activeSelf", [](GameObject& g) { return g.activeSelf(); })
        .property("activeInHierarchy", [](GameObject& g) { return g.activeInHierarchy(); })
        .property("tag", [](GameObject& g) { return g.tag(); }, [](GameObject& g, const String& t) { g.set_tag(t); })
        .property("layer", [](GameObject& g) { return g.layer(); }, [](GameObject& g, int32_t l) { g.set_layer(l); })
        .method("SetActive", [](GameObject& g, bool v) { g.SetActive(v); })
        .method("CompareTag", [](GameObject& g, const String& t) { return g.CompareTag(t); })
        .method("GetComponent", [](GameObject& g, const String& type) { return g.GetComponent(type); })
        .method("AddComponent", [](GameObject& g, const String& type) { return g.AddComponent(type); })
        .method("GetComponent", [](GameObject& g, gs::TypeObject* type) { return g.GetComponent(TypeArg(type)); })
        .method("GetComponents", [](GameObject& g, gs::TypeObject* type) { return ComponentArray(&g, TypeArg(type), false); })
        .method("GetComponentInChildren", [](GameObject& g, gs::TypeObject* type) -> Component* {
            // The same first-of-the-list rule as on Component, but there is no owner to test,
            // since g is the object itself.
            auto all = ComponentArrayOf(&g, TypeArg(type), true);
            return all.empty() ? nullptr : all[0];
        })
        .method("GetComponentsInChildren", [](GameObject& g, gs::TypeObject* type) { return ComponentArray(&g, TypeArg(type), true); })
        .method("AddComponent", [](GameObject& g, gs::TypeObject* type) -> Component* {
            // The null test comes first because the subclass test on the next line already calls
            // through the pointer.
            const gs::HostType* t = TypeArg(type);
            if (!t->IsSubclassOf(gs::TypeOf<Component>()))
                throw gs::ArgumentException(String("AddComponent asks for a component type."), String("componentType"));
            // The class is passed on by name, so this form ends in the same lookup as AddComponent
            // with a string. A component class must therefore be known to the engine under exactly
            // the name its type reports.
            return g.AddComponent(t->Name());
        })
        .method("SendMessage", [](GameObject& g, const String& n) { g.SendMessage(n); })
        .method("SendMessage", [](GameObject& g, const String& n, const gs::Value& v) { g.SendMessage(n, &v); })
        .method("SendMessage", [](GameObject& g, const String& n, const gs::Value& v, SendMessageOptions o) {
            // With options given, a null value means "no argument": SendMessage("Hit", null,
            // DontRequireReceiver) passes a null pointer, as if no value had been written. A
            // script needs this because the options come third and something must fill the second
            // place. The two-argument form above passes even a null value along.
            g.SendMessage(n, v.IsNull() ? nullptr : &v, o);
        })
        .method("BroadcastMessage", [](GameObject& g, const String& n) { g.BroadcastMessage(n); })
        .method("BroadcastMessage", [](GameObject& g, const String& n, const gs::Value& v) { g.BroadcastMessage(n, &v); })
        .method("BroadcastMessage", [](GameObject& g, const String& n, const gs::Value& v, SendMessageOptions o) {
            // Follows the same rule as SendMessage: a null value in the middle place stands for no
            // argument.
            g.BroadcastMessage(n, v.IsNull() ? nullptr : &v, o);
        })
        .static_method("Find", [](const String& n) { return GameObject::Find(n); })
        .static_method("FindWithTag", [](const String& t) { return GameObject::FindWithTag(t); })
        .static_method("FindGameObjectWithTag", [](const String& t) { return GameObject::FindWithTag(t); });
    GenericComponentMembers(gameObject);
    // Added to GameObject alone and not in the shared template, so Component offers no generic
    // AddComponent. The declared return type is T, so a script gets the new component without a
    // cast.
    gameObject.generic_method("AddComponent", 1, gs::GenericParameterType(0), {},
                              [](std::span<const gs::HostType* const> targs) -> gs::MethodBody {
                                  const gs::HostType* t = targs[0];
                                  return [t](const gs::Value& s, const gs::Value*) {
                                      // Tested when the method is called and not when it is closed
                                      // over T, so a wrong T raises the exception in the script at
                                      // the call itself.
                                      if (!t->IsSubclassOf(gs::TypeOf<Component>()))
                                          throw gs::ArgumentException(String("AddComponent asks for a component type."), String("componentType"));
                                      GameObject* g = OwnerOf(s);
                                      return ComponentValue(g ? g->AddComponent(t->Name()) : nullptr);
                                  };
                              });
}

// Most classes here are bound with bind_static: scripts cannot create them, and each member
// forwards to an engine-wide service. The exceptions are the scene handle, the load mode enum and
// AsyncOperation, which scripts hold as values or objects.
void BindServices() {
    // Among these, timeScale alone can be set; the rest are clock and frame readings owned by the
    // engine's loop.
    gs::bind_static("UnityEngine.Time")
        .static_property("deltaTime", [] { return Time::deltaTime(); })
        .static_property("unscaledDeltaTime", [] { return Time::unscaledDeltaTime(); })
        .static_property("time", [] { return Time::time(); })
        .static_property("unscaledTime", [] { return Time::unscaledTime(); })
        .static_property("realtimeSinceStartup", [] { return Time::realtimeSinceStartup(); })
        .static_property("timeScale", [] { return Time::timeScale(); }, [](float s) { Time::set_timeScale(s); })
        .static_property("frameCount", [] { return Time::frameCount(); });

    // The getters come in pairs. Without a default argument the fallback is the one PlayerPrefs
    // itself declares, so it is not repeated here and cannot drift from the C++ side.
    gs::bind_static("UnityEngine.PlayerPrefs")
        .static_method("SetInt", [](const String& k, int32_t v) { PlayerPrefs::SetInt(k, v); })
        .static_method("SetFloat", [](const String& k, float v) { PlayerPrefs::SetFloat(k, v); })
        .static_method("SetString", [](const String& k, const String& v) { PlayerPrefs::SetString(k, v); })
        .static_method("GetInt", [](const String& k) { return PlayerPrefs::GetInt(k); })
        .static_method("GetInt", [](const String& k, int32_t d) { return PlayerPrefs::GetInt(k, d); })
        .static_method("GetFloat", [](const String& k) { return PlayerPrefs::GetFloat(k); })
        .static_method("GetFloat", [](const String& k, float d) { return PlayerPrefs::GetFloat(k, d); })
        .static_method("GetString", [](const String& k) { return PlayerPrefs::GetString(k); })
        .static_method("GetString", [](const String& k, const String& d) { return PlayerPrefs::GetString(k, d); })
        .static_method("HasKey", [](const String& k) { return PlayerPrefs::HasKey(k); })
        .static_method("DeleteKey", [](const String& k) { PlayerPrefs::DeleteKey(k); })
        .static_method("DeleteAll", [] { PlayerPrefs::DeleteAll(); })
        .static_method("Save", [] { PlayerPrefs::Save(); });

    // Sleep timeout, orientation and the autorotate flags are plain fields of the engine's
    // platform object. Setting one stores the value and calls nothing, and reading gives back what
    // was last stored. The platform is fetched anew at each access, so no pointer to it is kept in
    // the bindings.
    gs::bind_static("UnityEngine.Screen")
        .static_property("width", [] { return Screen::width(); })
        .static_property("height", [] { return Screen::height(); })
        .static_property("dpi", [] { return Screen::dpi(); })
        .static_property("sleepTimeout", [] { return Engine::Get().platform().sleepTimeout; },
                         [](int32_t v) { Engine::Get().platform().sleepTimeout = v; })
        .static_property("orientation", [] { return Engine::Get().platform().orientation; },
                         [](ScreenOrientation o) { Engine::Get().platform().orientation = o; })
        .static_property("autorotateToPortrait", [] { return Engine::Get().platform().autorotateToPortrait; },
                         [](bool v) { Engine::Get().platform().autorotateToPortrait = v; })
        .static_property("autorotateToPortraitUpsideDown", [] { return Engine::Get().platform().autorotateToPortraitUpsideDown; },
                         [](bool v) { Engine::Get().platform().autorotateToPortraitUpsideDown = v; })
        .static_property("autorotateToLandscapeLeft", [] { return Engine::Get().platform().autorotateToLandscapeLeft; },
                         [](bool v) { Engine::Get().platform().autorotateToLandscapeLeft = v; })
        .static_property("autorotateToLandscapeRight", [] { return Engine::Get().platform().autorotateToLandscapeRight; },
                         [](bool v) { Engine::Get().platform().autorotateToLandscapeRight = v; })
        .static_method("SetResolution", [](int32_t w, int32_t h, bool fs) { Screen::SetResolution(w, h, fs); });

    gs::bind_static("UnityEngine.SystemInfo")
        .static_property("systemMemorySize", [] { return SystemInfo::systemMemorySize(); })
        .static_property("deviceModel", [] { return SystemInfo::deviceModel(); })
        .static_property("deviceUniqueIdentifier", [] { return SystemInfo::deviceUniqueIdentifier(); })
        .static_property("operatingSystem", [] { return SystemInfo::operatingSystem(); })
        .static_property("processorCount", [] { return SystemInfo::processorCount(); });

    // isMobilePlatform is a constant true and does not look at platform, so scripts take their
    // mobile branches even where platform reports LinuxPlayer. Keep this in mind when a script
    // tests both.
    gs::bind_static("UnityEngine.Application")
        .static_property("platform", [] { return Application::platform(); })
        .static_property("version", [] { return Application::version(); })
        .static_property("identifier", [] { return Application::identifier(); })
        .static_property("persistentDataPath", [] { return Application::persistentDataPath(); })
        .static_property("dataPath", [] { return Application::dataPath(); })
        .static_property("streamingAssetsPath", [] { return Application::streamingAssetsPath(); })
        .static_property("temporaryCachePath", [] { return Application::temporaryCachePath(); })
        .static_property("internetReachability", [] { return Application::internetReachability(); })
        .static_property("isMobilePlatform", [] { return true; })
        .static_property("targetFrameRate", [] { return Application::targetFrameRate(); },
                         [](int32_t f) { Application::set_targetFrameRate(f); })
        .static_method("OpenURL", [](const String& u) { Application::OpenURL(u); })
        .static_method("Quit", [] { Application::Quit(); });

    gs::bind_static("UnityEngine.Input")
        .static_method("GetKey", [](KeyCode k) { return Input::GetKey(k); })
        .static_method("GetKeyDown", [](KeyCode k) { return Input::GetKeyDown(k); })
        .static_method("GetKeyUp", [](KeyCode k) { return Input::GetKeyUp(k); })
        .static_method("GetMouseButton", [](int32_t b) { return Input::GetMouseButton(b); })
        .static_method("GetMouseButtonDown", [](int32_t b) { return Input::GetMouseButtonDown(b); })
        .static_method("GetMouseButtonUp", [](int32_t b) { return Input::GetMouseButtonUp(b); })
        .static_method("GetTouch", [](int32_t i) { return Input::GetTouch(i); })
        .static_property("mousePosition", [] { return Input::mousePosition(); })
        .static_property("touchCount", [] { return Input::touchCount(); });

    // The second Load turns the kind text into an AssetKind, and a name that is not recognised
    // becomes Any. A misspelt kind thus raises no error at that step: Load(p, "textur") runs as a
    // load with no restriction on the kind. The text goes through UTF-8 because the lookup takes a
    // std::string.
    gs::bind_static("UnityEngine.Resources")
        .static_method("Load", [](const String& p) { return Resources::Load(p); })
        .static_method("Load", [](const String& p, const String& kind) { return Resources::Load(p, AssetKindFromName(kind.ToUtf8())); })
        .static_method("UnloadUnusedAssets", [] { return Resources::UnloadUnusedAssets(); })
        .static_method("UnloadAsset", [](EngineObject* o) { Resources::UnloadAsset(o); });

    gs::bind_enum<LoadSceneMode>("UnityEngine.SceneManagement.LoadSceneMode")
        .value("Single", LoadSceneMode::Single)
        .value("Additive", LoadSceneMode::Additive);
    // Scripts hold a scene as a small handle and not as the scene itself, so isLoaded and
    // rootCount are asked again at each read. Inequality is written as the negation of ==, which
    // keeps the two operators in agreement if the comparison of handles ever changes.
    gs::bind<SceneHandle>("UnityEngine.SceneManagement.Scene")
        .property("name", [](const SceneHandle& s) { return s.name; })
        .property("isLoaded", [](const SceneHandle& s) { return s.isLoaded(); })
        .property("rootCount", [](const SceneHandle& s) { return s.rootCount(); })
        .op("op_Equality", [](const SceneHandle& a, const SceneHandle& b) { return a == b; })
        .op("op_Inequality", [](const SceneHandle& a, const SceneHandle& b) { return !(a == b); });
    // LoadScene returns nothing, while the Async forms return what the engine hands back, so a
    // script can wait on it. Unloading is offered in the Async form only.
    gs::bind_static("UnityEngine.SceneManagement.SceneManager")
        .static_method("GetActiveScene", [] { return SceneManager::GetActiveScene(); })
        .static_method("GetSceneByName", [](const String& n) { return SceneManager::GetSceneByName(n); })
        .static_method("SetActiveScene", [](const SceneHandle& s) { return SceneManager::SetActiveScene(s); })
        .static_property("sceneCount", [] { return SceneManager::sceneCount(); })
        .static_method("LoadScene", [](const String& n) { SceneManager::LoadScene(n); })
        .static_method("LoadScene", [](const String& n, LoadSceneMode m) { SceneManager::LoadScene(n, m); })
        .static_method("LoadSceneAsync", [](const String& n) { return SceneManager::LoadSceneAsync(n); })
        .static_method("LoadSceneAsync", [](const String& n, LoadSceneMode m) { return SceneManager::LoadSceneAsync(n, m); })
        .static_method("UnloadSceneAsync", [](const String& n) { return SceneManager::UnloadSceneAsync(n); });

    // Scripts can watch an operation but cannot finish it: Complete, SetProgress and OnCompleted
    // are left unbound because they belong to the C++ side. Once the operation is done the base
    // progress reads 1 whatever was last stored, so SetProgress(0.5) followed by Complete() shows
    // 1. The bundle and web requests bound later use this class as their base.
    gs::bind<AsyncOperation>("UnityEngine.AsyncOperation")
        .property("isDone", [](AsyncOperation& o) { return o.isDone(); })
        .property("progress", [](AsyncOperation& o) { return o.progress(); })
        .property("priority", [](AsyncOperation& o) { return o.priority(); }, [](AsyncOperation& o, int32_t p) { o.set_priority(p); })
        .property("allowSceneActivation", [](AsyncOperation& o) { return o.allowSceneActivation(); },
                  [](AsyncOperation& o, bool v) { o.set_allowSceneActivation(v); });
}

void BindAssets() {
    // Scripts get the decoded text; the raw bytes are reached from C++ alone.
    gs::bind<TextAsset>("UnityEngine.TextAsset")
        .base<EngineObject>()
        .property("text", [](TextAsset& t) { return t.text(); });
    gs::bind<Texture>("UnityEngine.Texture")
        .base<EngineObject>()
        .property("width", [](Texture& t) { return t.width(); })
        .property("height", [](Texture& t) { return t.height(); })
        .property("wrapMode", [](Texture& t) { return t.wrapMode(); }, [](Texture& t, TextureWrapMode m) { t.set_wrapMode(m); });
    // The constructor is bound with both sizes, so the C++ defaults of 1 by 1 are not available to
    // scripts. Apply leads to an empty method: pixels live in memory here and a SetPixel needs no
    // upload. Size changes go through Resize, since width and height have no setters.
    gs::bind<Texture2D>("UnityEngine.Texture2D")
        .base<Texture>()
        .ctor<int32_t, int32_t>()
        .method("Apply", [](Texture2D& t) { t.Apply(); })
        .method("GetPixel", [](Texture2D& t, int32_t x, int32_t y) { return t.GetPixel(x, y); })
        .method("SetPixel", [](Texture2D& t, int32_t x, int32_t y, const Color& c) { t.SetPixel(x, y, c); })
        .method("Resize", [](Texture2D& t, int32_t w, int32_t h) { return t.Resize(w, h); });
    // The C++ default depth of 24 does not reach scripts, so they pass all three numbers. Create
    // and Release just switch a flag in the object, and Create returns true each time, even when
    // called twice.
    gs::bind<RenderTexture>("UnityEngine.RenderTexture")
        .base<Texture>()
        .ctor<int32_t, int32_t, int32_t>()
        .method("Create", [](RenderTexture& t) { return t.Create(); })
        .method("Release", [](RenderTexture& t) { t.Release(); });
    // Read-only, with no constructor for scripts. The samples count is length times frequency, cut
    // to a whole number, and does not include the channels: 1.5 seconds at 44100 gives 66150 for
    // mono and stereo alike.
    gs::bind<AudioClip>("UnityEngine.AudioClip")
        .base<EngineObject>()
        .property("length", [](AudioClip& c) { return c.length(); })
        .property("frequency", [](AudioClip& c) { return c.frequency(); })
        .property("channels", [](AudioClip& c) { return c.channels(); })
        .property("samples", [](AudioClip& c) { return c.samples(); });
    // Bound with no members of its own, so a script can hold one, pass it on and use what it
    // inherits, such as its name. The skeleton and atlas bytes are for C++ callers.
    gs::bind<SkeletonAsset>("UnityEngine.SkeletonAsset").base<EngineObject>();
    gs::bind<Shader>("UnityEngine.Shader")
        .base<EngineObject>()
        .static_method("Find", [](const String& n) { return Shader::Find(n); });
    // The two factories differ by argument class: a Shader starts a new material and a Material is
    // copied. A null Material gives a default one with no shader. The mainTexture and color
    // properties are shorthands for the entries "_MainTex" and "_Color", so setting color and then
    // calling SetColor("_Color", c) overwrites the same value. Offset and scale are separate
    // fields outside those named maps. Textures, vectors, colors and floats each have their own
    // map.
    gs::bind<Material>("UnityEngine.Material")
        .base<EngineObject>()
        .factory([](Shader* s) { return gs::Ref<Material>(new Material(s)); })
        .factory([](Material* m) { return m ? gs::Ref<Material>(new Material(*m)) : gs::Ref<Material>(new Material()); })
        .property("shader", [](Material& m) { return m.shader(); }, [](Material& m, Shader* s) { m.set_shader(s); })
        .property("mainTexture", [](Material& m) { return m.mainTexture(); }, [](Material& m, Texture* t) { m.set_mainTexture(t); })
        .property("mainTextureOffset", [](Material& m) { return m.mainTextureOffset(); },
                  [](Material& m, const Vector2& v) { m.set_mainTextureOffset(v); })
        .property("mainTextureScale", [](Material& m) { return m.mainTextureScale(); },
                  [](Material& m, const Vector2& v) { m.set_mainTextureScale(v); })
        .property("color", [](Material& m) { return m.color(); }, [](Material& m, const Color& c) { m.set_color(c); })
        .property("renderQueue", [](Material& m) { return m.renderQueue(); }, [](Material& m, int32_t q) { m.set_renderQueue(q); })
        .method("SetTexture", [](Material& m, const String& n, Texture* t) { m.SetTexture(n, t); })
        .method("GetTexture", [](Material& m, const String& n) { return m.GetTexture(n); })
        .method("SetVector", [](Material& m, const String& n, const Vector4& v) { m.SetVector(n, v); })
        .method("GetVector", [](Material& m, const String& n) { return m.GetVector(n); })
        .method("SetColor", [](Material& m, const String& n, const Color& c) { m.SetColor(n, c); })
        .method("GetColor", [](Material& m, const String& n) { return m.GetColor(n); })
        .method("SetFloat", [](Material& m, const String& n, float f) { m.SetFloat(n, f); })
        .method("GetFloat", [](Material& m, const String& n) { return m.GetFloat(n); })
        .method("HasProperty", [](Material& m, const String& n) { return m.HasProperty(n); });

    // The loaded object is read from the request itself, while isDone and progress come from
    // AsyncOperation, so a script waits on it like any other operation.
    gs::bind<AssetBundleCreateRequest>("UnityEngine.AssetBundleCreateRequest")
        .base<AsyncOperation>()
        .property("assetBundle", [](AssetBundleCreateRequest& r) { return r.assetBundle(); });
    gs::bind<AssetBundleRequest>("UnityEngine.AssetBundleRequest")
        .base<AsyncOperation>()
        .property("asset", [](AssetBundleRequest& r) { return r.asset(); });
    // File paths are converted to UTF-8 for the loader, while asset names stay in the script's own
    // string type. The two sets of names are handled differently, so take care when adding an
    // overload.
    gs::bind<AssetBundle>("UnityEngine.AssetBundle")
        .base<EngineObject>()
        .static_method("LoadFromFile", [](const String& p) { return AssetBundle::LoadFromFile(p.ToUtf8()); })
        .static_method("LoadFromFileAsync", [](const String& p) { return AssetBundle::LoadFromFileAsync(p.ToUtf8()); })
        .static_method("UnloadAllAssetBundles", [](bool all) { AssetBundle::UnloadAllAssetBundles(all); })
        .method("Contains", [](AssetBundle& b, const String& n) { return b.Contains(n); })
        .method("LoadAsset", [](AssetBundle& b, const String& n) { return b.LoadAsset(n); })
        .method("LoadAsset", [](AssetBundle& b, const String& n, const String& kind) {
            // Uses the same kind names as Resources.Load, with the same fallback: an unknown name
            // means Any.
            return b.LoadAsset(n, AssetKindFromName(kind.ToUtf8()));
        })
        .method("LoadAssetAsync", [](AssetBundle& b, const String& n) { return b.LoadAssetAsync(n); })
        .method("Unload", [](AssetBundle& b, bool all) { b.Unload(all); });
}

void BindComponents() {
    // Playback state can be read but not assigned: isPlaying changes through Play, Stop, Pause and
    // UnPause, or as the engine advances the clip. PlayOneShot without a volume uses the default
    // declared on the C++ method.
    gs::bind<AudioSource>("UnityEngine.AudioSource")
        .base<Component>()
        .property("clip", [](AudioSource& a) { return a.clip(); }, [](AudioSource& a, AudioClip* c) { a.set_clip(c); })
        .property("volume", [](AudioSource& a) { return a.volume(); }, [](AudioSource& a, float v) { a.set_volume(v); })
        .property("pitch", [](AudioSource& a) { return a.pitch(); }, [](AudioSource& a, float v) { a.set_pitch(v); })
        .property("loop", [](AudioSource& a) { return a.loop(); }, [](AudioSource& a, bool v) { a.set_loop(v); })
        .property("mute", [](AudioSource& a) { return a.mute(); }, [](AudioSource& a, bool v) { a.set_mute(v); })
        .property("playOnAwake", [](AudioSource& a) { return a.playOnAwake(); }, [](AudioSource& a, bool v) { a.set_playOnAwake(v); })
        .property("isPlaying", [](AudioSource& a) { return a.isPlaying(); })
        .property("time", [](AudioSource& a) { return a.time(); }, [](AudioSource& a, float t) { a.set_time(t); })
        .method("Play", [](AudioSource& a) { a.Play(); })
        .method("Stop", [](AudioSource& a) { a.Stop(); })
        .method("Pause", [](AudioSource& a) { a.Pause(); })
        .method("UnPause", [](AudioSource& a) { a.UnPause(); })
        .method("PlayOneShot", [](AudioSource& a, AudioClip* c) { a.PlayOneShot(c); })
        .method("PlayOneShot", [](AudioSource& a, AudioClip* c, float v) { a.PlayOneShot(c, v); });
    // Here loop and duration are public data members and not accessor calls, so setting loop
    // stores the flag and does nothing else; duration is read-only for scripts. The bool in Play
    // and Stop is passed through unchanged.
    gs::bind<ParticleSystem>("UnityEngine.ParticleSystem")
        .base<Component>()
        .property("isPlaying", [](ParticleSystem& p) { return p.isPlaying(); })
        .property("isStopped", [](ParticleSystem& p) { return p.isStopped(); })
        .property("isPaused", [](ParticleSystem& p) { return p.isPaused(); })
        .property("duration", [](ParticleSystem& p) { return p.duration; })
        .property("loop", [](ParticleSystem& p) { return p.loop; }, [](ParticleSystem& p, bool v) { p.loop = v; })
        .method("Play", [](ParticleSystem& p) { p.Play(); })
        .method("Play", [](ParticleSystem& p, bool c) { p.Play(c); })
        .method("Stop", [](ParticleSystem& p) { p.Stop(); })
        .method("Stop", [](ParticleSystem& p, bool c) { p.Stop(c); })
        .method("Pause", [](ParticleSystem& p) { p.Pause(); })
        .method("Clear", [](ParticleSystem& p) { p.Clear(); });
    gs::bind<AnimationClip>("UnityEngine.AnimationClip")
        .base<EngineObject>()
        .property("length", [](AnimationClip& c) { return c.length(); });
    // Both Play forms return the engine's answer, so a script can tell whether a clip was started,
    // while CrossFade and Stop return nothing.
    gs::bind<Animation>("UnityEngine.Animation")
        .base<Component>()
        .property("isPlaying", [](Animation& a) { return a.isPlaying(); })
        .property("clip", [](Animation& a) { return a.clip(); }, [](Animation& a, AnimationClip* c) { a.set_clip(c); })
        .method("Play", [](Animation& a) { return a.Play(); })
        .method("Play", [](Animation& a, const String& n) { return a.Play(n); })
        .method("CrossFade", [](Animation& a, const String& n) { a.CrossFade(n); })
        .method("CrossFade", [](Animation& a, const String& n, float f) { a.CrossFade(n, f); })
        .method("Stop", [](Animation& a) { a.Stop(); })
        .method("Stop", [](Animation& a, const String& n) { a.Stop(n); })
        .method("IsPlaying", [](Animation& a, const String& n) { return a.IsPlaying(n); })
        .method("GetClip", [](Animation& a, const String& n) { return a.GetClip(n); })
        .method("GetClipCount", [](Animation& a) { return a.GetClipCount(); });
    // Many of these are public fields of the C++ class, wrapped in lambdas so that scripts see
    // properties. Writing one stores the value with no range check at this layer. By contrast
    // targetTexture goes through a setter, and aspect is computed and cannot be set.
    gs::bind<Camera>("UnityEngine.Camera")
        .base<Component>()
        .static_property("main", [] { return Camera::main(); })
        .property("orthographic", [](Camera& c) { return c.orthographic; }, [](Camera& c, bool v) { c.orthographic = v; })
        .property("orthographicSize", [](Camera& c) { return c.orthographicSize; }, [](Camera& c, float v) { c.orthographicSize = v; })
        .property("fieldOfView", [](Camera& c) { return c.fieldOfView; }, [](Camera& c, float v) { c.fieldOfView = v; })
        .property("depth", [](Camera& c) { return c.depth; }, [](Camera& c, float v) { c.depth = v; })
        .property("cullingMask", [](Camera& c) { return c.cullingMask; }, [](Camera& c, int32_t v) { c.cullingMask = v; })
        .property("backgroundColor", [](Camera& c) { return c.backgroundColor; }, [](Camera& c, const Color& v) { c.backgroundColor = v; })
        .property("aspect", [](Camera& c) { return c.aspect(); })
        .property("targetTexture", [](Camera& c) { return c.targetTexture(); },
                  [](Camera& c, RenderTexture* t) { c.set_targetTexture(t); })
        .method("Render", [](Camera& c) { c.Render(); })
        .method("WorldToScreenPoint", [](Camera& c, const Vector3& v) { return c.WorldToScreenPoint(v); })
        .method("ScreenToWorldPoint", [](Camera& c, const Vector3& v) { return c.ScreenToWorldPoint(v); })
        .method("ScreenToViewportPoint", [](Camera& c, const Vector3& v) { return c.ScreenToViewportPoint(v); })
        .method("ViewportToWorldPoint", [](Camera& c, const Vector3& v) { return c.ViewportToWorldPoint(v); });
    // material and sharedMaterial are bound to separate accessors and must not be merged into one,
    // because the Renderer tells them apart. The sorting values are plain fields that are stored
    // as given.
    gs::bind<Renderer>("UnityEngine.Renderer")
        .base<Component>()
        .property("sharedMaterial", [](Renderer& r) { return r.sharedMaterial(); }, [](Renderer& r, Material* m) { r.set_sharedMaterial(m); })
        .property("material", [](Renderer& r) { return r.material(); }, [](Renderer& r, Material* m) { r.set_material(m); })
        .property("sortingOrder", [](Renderer& r) { return r.sortingOrder; }, [](Renderer& r, int32_t v) { r.sortingOrder = v; })
        .property("sortingLayerName", [](Renderer& r) { return r.sortingLayerName; },
                  [](Renderer& r, const String& v) { r.sortingLayerName = v; })
        .property("isVisible", [](Renderer& r) { return r.isVisible(); });
    // Center and size are stored as given, with no check here for a zero or negative size.
    gs::bind<BoxCollider>("UnityEngine.BoxCollider")
        .base<Component>()
        .property("center", [](BoxCollider& c) { return c.center; }, [](BoxCollider& c, const Vector3& v) { c.center = v; })
        .property("size", [](BoxCollider& c) { return c.size; }, [](BoxCollider& c, const Vector3& v) { c.size = v; });
    gs::bind<Collider2D>("UnityEngine.Collider2D")
        .base<Component>()
        .property("offset", [](Collider2D& c) { return c.offset; }, [](Collider2D& c, const Vector2& v) { c.offset = v; });
}

void BindWeb() {
    // The int32_t overload of AddField lets a script pass a number without turning it into a
    // string first; the form receives the integer itself.
    gs::bind<WWWForm>("UnityEngine.WWWForm")
        .ctor<>()
        .method("AddField", [](WWWForm& f, const String& n, const String& v) { f.AddField(n, v); })
        .method("AddField", [](WWWForm& f, const String& n, int32_t v) { f.AddField(n, v); });
    // Scripts get a handler from UnityWebRequest.downloadHandler, as no constructor is bound. Both
    // members test the reference first, so a handler without a request reads as empty text that is
    // not done.
    gs::bind<DownloadHandler>("UnityEngine.Networking.DownloadHandler")
        .property("text", [](DownloadHandler& d) { return d.request ? d.request->text() : String(); })
        .property("isDone", [](DownloadHandler& d) { return d.request && d.request->isDone(); });
    gs::bind<WebRequestAsyncOperation>("UnityEngine.Networking.UnityWebRequestAsyncOperation")
        .base<AsyncOperation>()
        .property("webRequest", [](WebRequestAsyncOperation& o) { return o.webRequest(); });
    // A request is made by Get or Post and goes out only with SendWebRequest. The error property
    // turns an empty string into null, because scripts test "error != null" to detect a failure;
    // both branches are Values so that the conditional has one type. Each read of downloadHandler
    // makes a new wrapper around the same request, so two reads give equal content but different
    // objects.
    gs::bind<WebRequest>("UnityEngine.Networking.UnityWebRequest")
        .static_method("Get", [](const String& u) { return WebRequest::Get(u); })
        .static_method("Post", [](const String& u, const WWWForm& f) { return WebRequest::Post(u, f); })
        .property("url", [](WebRequest& r) { return r.url(); })
        .property("method", [](WebRequest& r) { return r.method(); })
        .property("timeout", [](WebRequest& r) { return r.timeout(); }, [](WebRequest& r, int32_t t) { r.set_timeout(t); })
        .property("isDone", [](WebRequest& r) { return r.isDone(); })
        .property("isNetworkError", [](WebRequest& r) { return r.isNetworkError(); })
        .property("isHttpError", [](WebRequest& r) { return r.isHttpError(); })
        .property("error", [](WebRequest& r) { return r.error().IsEmpty() ? gs::Value() : gs::Value(r.error()); })
        .property("responseCode", [](WebRequest& r) { return r.responseCode(); })
        .property("downloadProgress", [](WebRequest& r) { return r.downloadProgress(); })
        .property("downloadedBytes", [](WebRequest& r) { return r.downloadedBytes(); })
        .property("downloadHandler", [](WebRequest& r) { return gs::Ref<DownloadHandler>(new DownloadHandler(&r)); })
        .method("SendWebRequest", [](WebRequest& r) { return r.SendWebRequest(); })
        .method("SetRequestHeader", [](WebRequest& r, const String& n, const String& v) { r.SetRequestHeader(n, v); })
        .method("GetResponseHeader", [](WebRequest& r, const String& n) { return r.GetResponseHeader(n); })
        .method("Abort", [](WebRequest& r) { r.Abort(); })
        .method("Dispose", [](WebRequest& r) { r.Dispose(); });
}

}  // namespace

void RegisterEngineBindings() {
    static std::once_flag once;
    // Registration completes once however many threads or callers ask for it, and a second caller
    // waits until the first has finished. If a step throws, call_once leaves the flag unset, so
    // the next call starts again from BindValues.
    std::call_once(once, [] {
        // Keep this order: each class named in a base<> call is bound before the class that names
        // it. BindObjects supplies EngineObject and Component to the later steps, and BindServices
        // supplies AsyncOperation, the base of the bundle requests in BindAssets and of the web
        // operation in BindWeb. Plain signatures are freer: Component.gameObject is bound ahead of
        // GameObject.
        BindValues();
        BindEnums();
        BindObjects();
        BindServices();
        BindAssets();
        BindComponents();
        BindWeb();
    });
}

}  // namespace gs::engine
