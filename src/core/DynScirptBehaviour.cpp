/*
 * Connects scene objects to their script instances and manages the named panels built from
 * prefabs. A static registry maps each panel name to its component; showing reuses a live entry or
 * instantiates one, and closing either destroys it at once or plays its tweens backwards and
 * leaves the rest to a routine. Each component creates a script helper in Awake or Start, then
 * forwards engine events, messages, calls and network tables to it. One further component, kept
 * outside the panel registry, receives network replies. The registry can still hold a component
 * whose scene object is gone, so most lookups test for life first.
 */
#include "core/DynScirptBehaviour.h"

#include <atomic>
#include <functional>

#include "core/Logger.h"
#include "core/HubRoutines.h"
#include "core/Main.h"
#include "core/ScriptInstanceHelper.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "platform/clr/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Media.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Delegate.h"
#include "platform/reflect/Json.h"
#include "platform/widgets/UITweener.h"

namespace gs {

namespace {

// Main thread only, like every scene object.
std::map<String, Ref<DynScirptBehaviour>>& Panels() {
    // Allocated once and never freed, so no Ref is released during static destruction at exit.
    static auto* panels = new std::map<String, Ref<DynScirptBehaviour>>();
    return *panels;
}
Ref<DynScirptBehaviour>& Receiver() {
    static auto* r = new Ref<DynScirptBehaviour>();
    return *r;
}
// Without an engine (the network client's own tests) replies reach a detached receiver.
std::atomic<DynScirptBehaviour*> gDetachedReceiver{nullptr};

// Guards gInterfaceLoader, which is set and copied under this lock but called outside it.
std::mutex gLoaderMu;
std::function<engine::GameObject*(const String&)> gInterfaceLoader;

// The component is tested before its gameObject is read, since a Ref may be empty or may outlive
// the scene object it points to.
bool Live(const Ref<DynScirptBehaviour>& c) { return engine::Alive(c.Get()) && engine::Alive(c->gameObject()); }

// An entry whose object has been destroyed counts as absent but is not erased here; the next
// ShowPanel that creates the panel overwrites it.
DynScirptBehaviour* LivePanel(const String& name) {
    auto& panels = Panels();
    auto it = panels.find(name);
    return it != panels.end() && Live(it->second) ? it->second.Get() : nullptr;
}

// Falls back to the general component type when the named widget type is not bound, so the list
// can still be made.
const HostType* ElementType(const char* name) {
    if (const HostType* t = HostType::Find(String(name))) return t;
    return TypeOf<engine::Component>();
}

// Template lists: references to components (or scene objects) become the lists scripts see.
template <class T>
void ListField(engine::FieldIO& io, const char* name, Ref<ListObject>& list, const char* elementName) {
    // Writing skips a null list and drops elements that are not a T. Reading tells three cases
    // apart: a missing field leaves the list as it was, a JSON null clears it, and anything else
    // replaces it with a new list.
    std::vector<Ref<T>> items;
    if (!io.reading()) {
        if (!list) return;
        for (const Value& v : list->Items())
            if (T* p = v.As<T>()) items.emplace_back(p);
        io.field(name, items);
        return;
    }
    if (!io.fields().contains(name)) return;
    if (io.fields()[name].is_null()) {
        list = {};
        return;
    }
    io.field(name, items);
    list = MakeList(std::is_same_v<T, engine::GameObject> ? TypeOf<engine::GameObject>() : ElementType(elementName));
    // Every item read is added, even an empty one, so the positions scripts index by stay in step
    // with the stored items.
    for (auto& p : items) list->Add(Value(static_cast<const Object*>(p.Get())));
}

}  // namespace

DynScirptBehaviour::DynScirptBehaviour() { StartWithoutUpdate(); }   // the default rate is -1

DynScirptBehaviour::UpdateRate& DynScirptBehaviour::UpdateRate::operator=(float v) {
    // The rate is stored before the engine is told, and only its sign decides whether updates are
    // wanted: 30 asks for them, 0 or -1 turns them off. The value is atomic because other threads
    // may write it.
    value_.store(v, std::memory_order_relaxed);
    owner_.SetUpdateWanted(v > 0);
    return *this;
}
DynScirptBehaviour::~DynScirptBehaviour() = default;

void DynScirptBehaviour::SetInterfaceLoader(std::function<engine::GameObject*(const String&)> loader) {
    std::lock_guard<std::mutex> g(gLoaderMu);
    gInterfaceLoader = std::move(loader);
}

// ---- the registry ----

DynScirptBehaviour* DynScirptBehaviour::GetPanel(const String& name) {
    // Unlike the other lookups this does not test for life, so the result may be a component whose
    // scene object is already destroyed.
    auto& panels = Panels();
    auto it = panels.find(name);
    return it == panels.end() ? nullptr : it->second.Get();
}

// Does nothing for a name without a live panel; creating one takes the overload with a parent.
void DynScirptBehaviour::ShowPanel(const String& name) {
    if (DynScirptBehaviour* p = LivePanel(name)) {
        // A hide in progress would destroy the panel just shown again.
        p->StopRoutine(String("HideAndRelease"));
        Main::PlayTweenGroup(p->gameObject(), 1, true, true, false);
    }
}

DynScirptBehaviour* DynScirptBehaviour::ShowPanel(const String& name, engine::Transform* parent) {
    return ShowPanel(name, parent, engine::Vector3(0, 0, -5));
}

DynScirptBehaviour* DynScirptBehaviour::ShowPanel(const String& name, engine::Transform* parent,
                                                  engine::Vector3 localPosition) {
    // A live panel is shown again and moved, but keeps its present parent; the parent argument
    // counts only for a new one.
    if (DynScirptBehaviour* p = LivePanel(name)) {
        ShowPanel(name);
        p->transform()->set_localPosition(localPosition);
        return p;
    }
    engine::GameObject* tmpl = LoadHotUpdatePrefab(name);
    if (!tmpl) {
        Logger::LogWarning(String("can't load") + name);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(tmpl, localPosition, engine::Quaternion::identity());
    if (!go) return nullptr;
    go->transform()->SetParent(parent, true);
    // Local position and scale are relative to the parent, so they are set after SetParent, which
    // may itself change them to preserve the world placement.
    go->transform()->set_localPosition(localPosition);
    go->transform()->set_localScale(engine::Vector3(1, 1, 1));
    DynScirptBehaviour* dsb = go->GetComponent<DynScirptBehaviour>();
    if (!dsb) return nullptr;
    // Replaces a dead entry of the same name, if there is one. The name is also kept on the
    // component, so that it knows its own registry key.
    Panels()[name] = Ref<DynScirptBehaviour>(dsb);
    dsb->registeredName_ = name;
    return dsb;
}

void DynScirptBehaviour::ClosePanel(const String& name, bool bDel) {
    DynScirptBehaviour* p = LivePanel(name);
    if (!p) return;
    engine::GameObject* go = p->gameObject();
    if (bDel) {
        // Erasing the entry may drop the last registry reference, so this one keeps the component
        // alive until the destruction has been requested.
        Ref<DynScirptBehaviour> keep(p);
        Panels().erase(name);
        Main::DestoryDelay(go, 0);
        return;
    }
    // A panel that is not active in the scene has no visible tween to wait for. Switching off its
    // own flag keeps it hidden if an inactive parent is activated later, and it stays registered.
    if (!go->activeInHierarchy()) {
        go->SetActive(false);
        return;
    }
    // The group-1 tweens of the panel and its active children play backwards (the hide
    // direction); the hide routine waits for them, then releases the panel.
    for (widgets::UITweener* t : go->GetComponentsInChildren<widgets::UITweener>(false))
        if (engine::Alive(t) && t->tweenGroup == 1) t->Play(false);
    // Started by name so that ShowPanel can stop it by the same name; MakeRoutine must know that
    // text too.
    p->StartRoutine(String("HideAndRelease"));
}

// Looks at the panel's own active flag, so a panel under an inactive parent still counts as shown.
bool DynScirptBehaviour::IsShow(const String& name) {
    DynScirptBehaviour* p = LivePanel(name);
    return p && p->gameObject()->activeSelf();
}
bool DynScirptBehaviour::isExist(const String& name) { return LivePanel(name) != nullptr; }
bool DynScirptBehaviour::isNotExist(const String& name) { return LivePanel(name) == nullptr; }
// The exact opposite of IsShow: a panel that does not exist counts as hidden.
bool DynScirptBehaviour::IsPanelHidden(const String& name) {
    DynScirptBehaviour* p = LivePanel(name);
    return !p || !p->gameObject()->activeSelf();
}

DynScirptBehaviour* DynScirptBehaviour::NewInstance(const String& name, engine::Transform* parent) {
    return NewInstance(name, parent, engine::Vector3(0, 0, -5), engine::Vector3(1, 1, 1));
}
DynScirptBehaviour* DynScirptBehaviour::NewInstance(const String& name, engine::Transform* parent, engine::Vector3 p) {
    return NewInstance(name, parent, p, engine::Vector3(1, 1, 1));
}
// Builds a component from the same prefabs as ShowPanel but never registers it. Several instances
// of one name can therefore exist together, and GetPanel or ClosePanel will not find them; the
// caller has to keep the result.
DynScirptBehaviour* DynScirptBehaviour::NewInstance(const String& name, engine::Transform* parent,
                                                    engine::Vector3 localPosition, engine::Vector3 localScale) {
    engine::GameObject* tmpl = LoadHotUpdatePrefab(name);
    if (!tmpl) {
        Logger::LogWarning(String("can't load") + name);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(tmpl, engine::Vector3(0, 0, 5), engine::Quaternion::identity());
    if (!go) return nullptr;
    go->transform()->SetParent(parent, true);
    go->transform()->set_localPosition(localPosition);
    go->transform()->set_localScale(localScale);
    DynScirptBehaviour* dsb = go->GetComponent<DynScirptBehaviour>();
    // The new object is of no use without the component and no caller could reach it, so it is
    // destroyed again.
    if (!dsb) {
        Logger::LogWarning(name + String("NewInstance==null"));
        Main::DestoryDelay(go, 0);
        return nullptr;
    }
    return dsb;
}

// The installed loader is asked first, and its null result falls through to the built-in
// resources, for example "Interface/Prefab/ProcessNetwork". Without an engine there is no prefab
// at all.
engine::GameObject* DynScirptBehaviour::LoadHotUpdatePrefab(const String& name) {
    if (!engine::Engine::Current()) return nullptr;
    std::function<engine::GameObject*(const String&)> loader;
    {
        // The loader is copied under the lock and called after it is released, so a slow loader
        // blocks nobody and one that calls SetInterfaceLoader cannot deadlock.
        std::lock_guard<std::mutex> g(gLoaderMu);
        loader = gInterfaceLoader;
    }
    if (loader)
        if (engine::GameObject* t = loader(name)) return t;
    return engine::Resources::Load<engine::GameObject>(String("Interface/Prefab/") + name);
}

// Returns the network receiver, creating it on first use or after its object was destroyed. The
// reference is stored only once every step has succeeded, so a failed attempt returns null and the
// next call tries again.
DynScirptBehaviour* DynScirptBehaviour::ProcessNetwork() {
    if (!engine::Engine::Current()) {
        // No scene to hold a receiver: replies are logged (the network client's tests).
        DynScirptBehaviour* d = gDetachedReceiver.load();
        if (!d) {
            // Initialisation of a local static is thread-safe, so threads that both see null here
            // still end up storing the same object.
            static auto* detached = new DynScirptBehaviour();
            gDetachedReceiver.store(detached);
            d = detached;
        }
        return d;
    }
    Ref<DynScirptBehaviour>& r = Receiver();
    if (Live(r)) return r.Get();
    r = {};
    engine::GameObject* tmpl = LoadHotUpdatePrefab(String("ProcessNetwork"));
    if (!tmpl) {
        Logger::LogWarning("can't load ProcessNetwork");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(tmpl, engine::Vector3(0, 0, 0), engine::Quaternion::identity());
    if (!go) return nullptr;
    go->transform()->set_localScale(engine::Vector3(1, 1, 1));
    // The receiver has to survive scene changes, since replies may arrive during or after one.
    engine::DontDestroyOnLoad(go);
    DynScirptBehaviour* dsb = go->GetComponent<DynScirptBehaviour>();
    if (!dsb) {
        // Nobody could reach it again: not left in the scene.
        Logger::LogWarning("ProcessNetwork has no DynScirptBehaviour");
        engine::Destroy(go);
        return nullptr;
    }
    r = Ref<DynScirptBehaviour>(dsb);
    return dsb;
}

// Answers without creating a receiver, which a call to ProcessNetwork would do.
bool DynScirptBehaviour::HasProcessNetwork() {
    if (!engine::Engine::Current()) return gDetachedReceiver.load() != nullptr;
    return Live(Receiver());
}

// Drops the scene receiver, and its reference even if the object is already dead; the detached one
// is left alone.
void DynScirptBehaviour::ClearProcessNetwork() {
    Ref<DynScirptBehaviour>& r = Receiver();
    if (Live(r)) engine::Destroy(r->gameObject());
    r = {};
}

void DynScirptBehaviour::Init() {
    auto& panels = Panels();
    std::map<String, Ref<DynScirptBehaviour>> old;
    // The registry is emptied before any panel is destroyed. Code that calls Unregister or
    // ShowPanel meanwhile then changes the new map, not the one being walked, whose iterators
    // would otherwise be at risk.
    old.swap(panels);
    for (auto& [name, p] : old)
        if (Live(p)) Main::DestoryDelay(p->gameObject(), 0);
    // The network-record registry, when its type is bound.
    if (const HostType* t = HostType::Find(String("DynNetObject")))
        if (const MethodInfo* m = t->GetMethod(String("ClearAll"), std::span<const HostType* const>()))
            m->Invoke(Value(), std::span<const Value>());
}

// Erases the entry only while it still points to this very panel, so an old panel that goes away
// late cannot remove its successor under the same name.
void DynScirptBehaviour::Unregister(const String& name, const DynScirptBehaviour* panel) {
    auto& panels = Panels();
    auto it = panels.find(name);
    if (it != panels.end() && it->second.Get() == panel) panels.erase(it);
}

// ---- slots ----

bool DynScirptBehaviour::ColliderEnabled() const {
    // An object without a box collider reads as disabled, and the setter does nothing for it.
    engine::GameObject* go = gameObject();
    auto* box = go ? go->GetComponent<engine::BoxCollider>() : nullptr;
    return box && box->enabled();
}

void DynScirptBehaviour::set_ColliderEnabled(bool value) {
    engine::GameObject* go = gameObject();
    if (auto* box = go ? go->GetComponent<engine::BoxCollider>() : nullptr) box->set_enabled(value);
}

namespace {
// The slot maps are created on the first write, so a component that stores nothing carries only
// null pointers.
template <class M, class V>
void Put(std::unique_ptr<M>& m, const String& key, const V& v) {
    if (!m) m = std::make_unique<M>();
    (*m)[key] = v;
}
// The default stands in only for a missing key or map; a stored null object is returned as null.
template <class M, class V>
V Take(const std::unique_ptr<M>& m, const String& key, const V& def) {
    if (!m) return def;
    auto it = m->find(key);
    return it == m->end() ? def : it->second;
}
}  // namespace

// Each type has a map of its own, so SetInt and SetString under one key do not overwrite each
// other.
void DynScirptBehaviour::SetObject(const String& k, const Value& v) { Put(mObjectDatas, k, v); }
void DynScirptBehaviour::SetInt(const String& k, int32_t v) { Put(mIntDatas, k, v); }
void DynScirptBehaviour::SetString(const String& k, const String& v) { Put(mStringDatas, k, v); }
void DynScirptBehaviour::SetFloat(const String& k, float v) { Put(mFloatDatas, k, v); }
void DynScirptBehaviour::SetBool(const String& k, bool v) { Put(mBoolDatas, k, v); }
Value DynScirptBehaviour::GetObject(const String& k, const Value& def) const { return Take(mObjectDatas, k, def); }
int32_t DynScirptBehaviour::GetInt(const String& k, int32_t def) const { return Take(mIntDatas, k, def); }
String DynScirptBehaviour::GetString(const String& k, const String& def) const { return Take(mStringDatas, k, def); }
float DynScirptBehaviour::GetFloat(const String& k, float def) const { return Take(mFloatDatas, k, def); }
bool DynScirptBehaviour::GetBool(const String& k, bool def) const { return Take(mBoolDatas, k, def); }

// ---- calls ----

void DynScirptBehaviour::ReceiveNetData(const Value& table) {
    // The table goes to the script only when the helper really has a class; otherwise it is logged
    // as JSON, as happens with the detached receiver.
    if (instanceHelper && instanceHelper->HasClass()) {
        instanceHelper->ReceiveNetData(table);
        return;
    }
    net::LogInfo(net::Text("ReceiveNetData:", Json::Serialize(table)));
}

void DynScirptBehaviour::Save() {
    if (instanceHelper) instanceHelper->Save();
}

void DynScirptBehaviour::CallFunction(const String& name, std::span<const Value> args) {
    // A call with more than ten arguments is dropped silently, as is one made before the helper
    // exists.
    if (args.size() > 10) return;
    // The local reference keeps the helper alive through the call even if the script causes
    // instanceHelper to be cleared.
    if (Ref<ScriptInstanceHelper> h = instanceHelper) h->CallFunction(name, args);
}

void DynScirptBehaviour::CallWithList(const Value& list) {
    auto* l = list.As<ListObject>();
    if (!l) return;
    const auto& items = l->Items();
    // The first item is the function name and the rest are its arguments: a list of "Open", 1, 2
    // calls Open(1, 2). Nine items at most leave room for eight arguments; an empty list or a
    // first item that is not text is ignored.
    if (items.empty() || items.size() > 9 || !items[0].IsString()) return;
    std::vector<Value> args(items.begin() + 1, items.end());
    CallFunction(items[0].AsString(), std::span<const Value>(args.data(), args.size()));
}

// Splits a text at each plus sign into a name and arguments: "Open+1+2" calls Open with the texts
// "1" and "2", without converting them to numbers. More than nine parts are ignored.
void DynScirptBehaviour::MemberCallEx(const String& text) {
    Logger::LogWarning(String("MemberCallEx:") + text);
    std::vector<String> parts;
    int32_t start = 0;
    // The loop runs one step past the last character to push the final part, and the end test
    // comes first so that text[i] is not read there. "Open+" yields "Open" and one empty argument.
    for (int32_t i = 0; i <= text.Length(); ++i) {
        if (i == text.Length() || text[i] == u'+') {
            parts.push_back(text.Substring(start, i - start));
            start = i + 1;
        }
    }
    if (parts.empty() || parts.size() > 9) return;
    std::vector<Value> args;
    for (std::size_t i = 1; i < parts.size(); ++i) args.emplace_back(parts[i]);
    CallFunction(parts[0], std::span<const Value>(args.data(), args.size()));
}

void DynScirptBehaviour::CallFunctionDelay(const String& name, std::span<const Value> args, float delay) {
    if (args.size() > 9) return;
    // The span belongs to the caller and may be gone when the delay ends, so the arguments are
    // copied.
    std::vector<Value> stored(args.begin(), args.end());
    engine::GameObject* go = gameObject();
    // The routine runs on this component only while it is active and enabled. Otherwise the hub
    // takes over the wait, and if there is no hub the call is dropped.
    if (engine::Alive(go) && go->activeInHierarchy() && isActiveAndEnabled()) {
        StartRoutine(CorCallFunctionDelay(this, name, std::move(stored), delay));
        return;
    }
    if (auto hub = Main::instance.Lock()) hub->DelayMemberCall(this, name, std::vector<Value>(args.begin(), args.end()), delay);
}

void DynScirptBehaviour::OnClickMessage(const String& name) {
    if (instanceHelper) instanceHelper->OnScriptClickMessage(name);
}
void DynScirptBehaviour::OnClick() {
    if (instanceHelper) instanceHelper->OnScriptClick();
}
void DynScirptBehaviour::OnPress(bool isPressed) {
    if (instanceHelper) instanceHelper->OnScriptPress(isPressed);
}
void DynScirptBehaviour::OnDrag(engine::Vector2 delta) {
    // Drags reach the script only when enableOnDrag is set, unlike clicks and presses.
    if (enableOnDrag && instanceHelper) instanceHelper->OnScriptDrag(delta);
}

// ---- engine events ----

void DynScirptBehaviour::EnsureHelper() {
    // Called from both Awake and Start, so it must be harmless to repeat: an existing helper is
    // kept, and a failed creation is remembered, which avoids a second attempt and a second log
    // entry.
    if (instanceHelper || helperFailed_) return;
    try {
        instanceHelper = MakeRef<ScriptInstanceHelper>(scriptFileName, this);
    } catch (...) {
        // A class lacking a member the host writes ("dsb", "gameObject", a list): no helper.
        helperFailed_ = true;
        Logger::LogError(String("DynScirptBehaviour ") + scriptFileName + String(": ") +
                         CaptureCurrentException()->ToString());
    }
}

void DynScirptBehaviour::Awake() {
    EnsureHelper();
    if (instanceHelper) instanceHelper->OnScriptAwake();
}

// Creates no helper itself and depends on Awake having done so; without one the event is ignored.
void DynScirptBehaviour::OnEnable() {
    if (instanceHelper) instanceHelper->OnScriptEnable();
}

void DynScirptBehaviour::Start() {
    EnsureHelper();
    // From 100 upwards the interval is -1, which any accumulated time exceeds, so the script runs
    // every frame. A rate of 30 gives about 0.033 seconds.
    mFrameTime = scriptUpdateFPS >= 100 ? -1.0f : 1.0f / scriptUpdateFPS;
    if (instanceHelper) instanceHelper->OnScriptStart();
}

void DynScirptBehaviour::Update() {
    // Out of the engine's list while the rate is not positive; a write from another thread
    // may still be on its way there.
    if (!(scriptUpdateFPS > 0)) return;
    // Frame times add up until they pass the interval, and the script receives the whole sum. With
    // an interval of 0.033 and frames of 0.02 seconds, the first only accumulates and the second
    // calls Update with 0.04.
    deltaTime += engine::Time::deltaTime();
    if (deltaTime > mFrameTime) {
        float dt = deltaTime;
        // Reset before the script runs, so an exception from it does not leave the old sum behind.
        // The excess over the interval is passed on in dt and not carried to the next round.
        deltaTime = 0;
        if (instanceHelper) instanceHelper->Update(dt);
    }
}

void DynScirptBehaviour::OnDisable() {
    if (instanceHelper) instanceHelper->OnScriptDisable();
}

void DynScirptBehaviour::OnDestroy() {
    if (instanceHelper) instanceHelper->OnScriptDestroy();
}

// Dispatches a message by name and returns true for each name handled here, even when an argument
// of the wrong kind means nothing is called. Other names go to the base class, whose answer is
// returned.
bool DynScirptBehaviour::ReceiveMessage(const String& name, const gs::Value* arg) {
    static const String kCallWithList("CallWithList"), kOnClick("OnClick"), kOnPress("OnPress"), kOnDrag("OnDrag"),
        kOnClickMessage("OnClickMessage"), kReceiveNetData("ReceiveNetData"), kCallFunction("CallFunction"),
        kMemberCallEx("MemberCallEx");
    const Value none;
    const Value& a = arg ? *arg : none;
    if (name == kCallWithList) CallWithList(a);
    else if (name == kOnClick) OnClick();
    else if (name == kOnPress) OnPress(a.Kind() == ValueKind::Bool && a.AsBool());
    else if (name == kOnDrag) {
        if (auto* v = a.As<Boxed<engine::Vector2>>()) OnDrag(v->value);
    } else if (name == kOnClickMessage) {
        if (a.IsString()) OnClickMessage(a.AsString());
    } else if (name == kReceiveNetData) ReceiveNetData(a);
    else if (name == kCallFunction) {
        // A message carries a single value, which is the function name here, so the function is
        // called without arguments.
        if (a.IsString()) CallFunction(a.AsString());
    } else if (name == kMemberCallEx) {
        if (a.IsString()) MemberCallEx(a.AsString());
    } else {
        return Component::ReceiveMessage(name, arg);
    }
    return true;
}

void DynScirptBehaviour::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    ListField<engine::Component>(io, "sprites", sprites, "UISprite");
    ListField<engine::Component>(io, "labels", labels, "UILabel");
    ListField<engine::Component>(io, "texs", texs, "UITexture");
    ListField<engine::Component>(io, "grids", grids, "UIGrid");
    ListField<engine::GameObject>(io, "gameObjects", gameObjects, "");
    io.field("scriptFileName", scriptFileName);
    io.field("keepInMemory", keepInMemory);
    // The rate passes through a plain float. It is assigned back only when reading, because that
    // assignment also tells the engine whether updates are wanted, and writing a template out
    // should not do that.
    float rate = scriptUpdateFPS;
    io.field("scriptUpdateFPS", rate);
    if (io.reading()) scriptUpdateFPS = rate;
    io.field("enableOnDrag", enableOnDrag);
}

// Visits the members that can refer to other objects; the number, text and bool slots cannot. A
// new reference member belongs both here and in ClearRefs.
void DynScirptBehaviour::Traverse(RefVisitor& v) const {
    Component::Traverse(v);
    v.Visit(sprites.Get());
    v.Visit(labels.Get());
    v.Visit(texs.Get());
    v.Visit(grids.Get());
    v.Visit(gameObjects.Get());
    v.Visit(instanceHelper.Get());
    if (mObjectDatas)
        for (const auto& [k, val] : *mObjectDatas) v.Visit(val);
}

void DynScirptBehaviour::ClearRefs() {
    Component::ClearRefs();
    sprites = labels = texs = grids = gameObjects = {};
    instanceHelper = {};
    // Without its map, GetObject returns the default again, and a later SetObject makes a new one.
    mObjectDatas.reset();
}

engine::Routine DynScirptBehaviour::MakeRoutine(const String& name) {
    // Turns the name used by ClosePanel and ShowPanel into the hide routine; other names are left
    // to the base class.
    if (name == String("HideAndRelease")) return HideAndRelease(this);
    return Component::MakeRoutine(name);
}

}  // namespace gs
