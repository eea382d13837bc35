/*
 * Keeps one component per type name on a shared scene object, with the container, the map and the
 * quit flag in one process-wide state. getInstance makes the container and the component on
 * demand; the other calls treat a destroyed object as absent, even while a Ref to it is still
 * held.
 */
#include "core/Singleton.h"

#include <unordered_map>

#include "platform/clr/Exceptions.h"
#include "platform/engine/GameObject.h"

namespace gs {
namespace {

struct State {
    Ref<engine::GameObject> m_Container;
    String m_Name = String("Singleton");
    std::unordered_map<String, Ref<engine::Component>, StringHash> m_SingletonMap;
    bool m_IsDestroying = false;
};

// Never deleted, so its Refs are not released during static destruction.
State& state() {
    static auto* s = new State();
    return *s;
}

bool Live(const engine::EngineObject* o) { return o && !o->IsDestroyed(); }

}  // namespace

engine::GameObject* Singleton::Container() {
    State& s = state();
    return Live(s.m_Container.Get()) ? s.m_Container.Get() : nullptr;
}

engine::Component* Singleton::getInstance(const String& name) {
    State& s = state();
    if (!Container()) {
        s.m_Container = engine::GameObject::Create(s.m_Name);
        s.m_Container->AddComponent<Singleton>();
    }
    auto it = s.m_SingletonMap.find(name);
    if (it == s.m_SingletonMap.end() || !Live(it->second.Get())) {
        // A dead entry must go first, since emplace would leave an existing key as it is.
        if (it != s.m_SingletonMap.end()) s.m_SingletonMap.erase(it);
        if (engine::Component* c = s.m_Container->AddComponent(name)) s.m_SingletonMap.emplace(name, Ref<engine::Component>(c));
    }
    // Looked up afresh because the erase and emplace above can invalidate the iterator. Still no
    // entry means AddComponent gave null for the name.
    it = s.m_SingletonMap.find(name);
    if (it == s.m_SingletonMap.end())
        throw KeyNotFoundException(String("The given key '") + name + String("' was not present in the dictionary."));
    return it->second.Get();
}

bool Singleton::IsCreatedInstance(const String& name) {
    if (!Container()) return false;
    auto it = state().m_SingletonMap.find(name);
    return it != state().m_SingletonMap.end() && Live(it->second.Get());
}

void Singleton::RemoveInstance(const String& name) {
    State& s = state();
    if (!Container()) return;
    auto it = s.m_SingletonMap.find(name);
    if (it == s.m_SingletonMap.end()) return;
    // This copy keeps the component referenced after the map's own Ref is erased.
    Ref<engine::Component> c = it->second;
    s.m_SingletonMap.erase(it);
    if (Live(c.Get())) Destroy(c.Get());
}

bool Singleton::IsDestroying() { return state().m_IsDestroying; }

void Singleton::Awake() { DontDestroyOnLoad(gameObject()); }

void Singleton::OnApplicationQuit() {
    State& s = state();
    if (engine::GameObject* c = Container()) Destroy(c);
    s.m_Container = nullptr;
    // Nothing here sets it back to false.
    s.m_IsDestroying = true;
}

}  // namespace gs
