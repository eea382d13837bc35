// Field reading and writing, the component registry, and the document builders.
#include "platform/engine/Serialize.h"

#include <limits>
#include <mutex>
#include <unordered_map>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"

namespace gs::engine {

namespace {

void LogError(const std::string& text) { log::Error(String::FromUtf8(text)); }

struct RegistryEntry {
    String name;
    ComponentRegistry::Factory factory;
};

// Both maps lead to one entry: byName gives a type, byType gives the name and factory. Names are
// added only after their type has an entry and no entry is ever removed, so a type found through
// byName is present in byType. The lock guards both maps together.
struct Registry {
    std::mutex lock;
    std::unordered_map<std::type_index, RegistryEntry> byType;
    std::unordered_map<String, std::type_index, StringHash> byName;
};

// A function-local static is built on first use, so a registration made during static
// initialisation of another source file finds the maps ready, whatever the initialisation order.
Registry& TheRegistry() {
    static Registry r;
    return r;
}

// Accepts only an array of exactly n numbers; [1, 2] fails for n = 3. On a non-number in the
// middle, out is already partly written, so callers pass a local buffer and copy it to the field
// only on success.
bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- FieldIO

bool FieldIO::read(const Json& j, bool& v) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
}
// Integers are taken as they are, fractions are cut toward zero (2.9 gives 2, -2.9 gives -2). As
// in the other overloads, v is left untouched when the result is false, which is how a field keeps
// its default.
bool FieldIO::read(const Json& j, int64_t& v) {
    if (j.is_number_integer()) {
        v = j.get<int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Converting a double outside the int64_t range is undefined behaviour, so the limit lies
        // a little inside it. Written as a negated range test, the condition also rejects NaN, for
        // which both comparisons are false.
        if (!(d >= -9.2e18 && d <= 9.2e18)) return false;
        v = static_cast<int64_t>(d);
        return true;
    }
    return false;
}
// Goes through the 64-bit reader so that the range can be checked before narrowing: 3000000000 is
// refused instead of wrapping to a negative number, and 7.5 gives 7.
bool FieldIO::read(const Json& j, int32_t& v) {
    int64_t n;
    if (!read(j, n) || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    v = static_cast<int32_t>(n);
    return true;
}
bool FieldIO::read(const Json& j, float& v) {
    if (!j.is_number()) return false;
    v = j.get<float>();
    return true;
}
bool FieldIO::read(const Json& j, double& v) {
    if (!j.is_number()) return false;
    v = j.get<double>();
    return true;
}
bool FieldIO::read(const Json& j, String& v) {
    if (!j.is_string()) return false;
    v = String::FromUtf8(j.get_ref<const std::string&>());
    return true;
}
bool FieldIO::read(const Json& j, std::string& v) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
}
bool FieldIO::read(const Json& j, Vector2& v) {
    float f[2];
    if (!ReadFloats(j, f, 2)) return false;
    v = {f[0], f[1]};
    return true;
}
bool FieldIO::read(const Json& j, Vector3& v) {
    float f[3];
    if (!ReadFloats(j, f, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}
bool FieldIO::read(const Json& j, Vector4& v) {
    float f[4];
    if (!ReadFloats(j, f, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
// The length of the array picks the form: three numbers are Euler angles, four are the raw
// quaternion components in order. ReadFloats checks the exact length, so the two forms can't be
// confused, and any other length fails both tries.
bool FieldIO::read(const Json& j, Quaternion& v) {
    float f[4];
    if (ReadFloats(j, f, 3)) {
        v = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (!ReadFloats(j, f, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
// Three numbers give an opaque colour, as alpha becomes 1; four set alpha too. [1, 0, 0] and [1,
// 0, 0, 1] read the same.
bool FieldIO::read(const Json& j, Color& v) {
    float f[4];
    if (ReadFloats(j, f, 3)) {
        v = {f[0], f[1], f[2], 1};
        return true;
    }
    if (!ReadFloats(j, f, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
bool FieldIO::read(const Json& j, Rect& v) {
    float f[4];
    if (!ReadFloats(j, f, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// The context text is built only when the first bad field turns up, so reading good data costs no
// string work. The maker is then cleared and later bad fields of the same FieldIO reuse the stored
// text.
void FieldIO::badField(const char* name) {
    if (makeContext_) {
        context_ = makeContext_();
        makeContext_ = nullptr;
    }
    LogError(context_ + ": field '" + name + "' has a value of the wrong kind or names a missing object; kept the default");
}

// ---------------------------------------------------------------- registry

void ComponentRegistry::Add(const String& typeName, std::type_index type, Factory factory) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.byType.find(type);
    if (it == r.byType.end()) {
        r.byType.emplace(type, RegistryEntry{typeName, std::move(factory)});
    } else {
        if (!typeName.IsEmpty()) it->second.name = typeName;
        it->second.factory = std::move(factory);
    }
    if (!typeName.IsEmpty()) {
        // emplace does nothing when the key exists, so the old entry goes first and the latest
        // registration of a name wins. std::type_index has no default constructor, which rules out
        // operator[] here. A type added first as "A" and then as "B" can be created by either
        // name, while NameOf answers "B".
        r.byName.erase(typeName);
        r.byName.emplace(typeName, type);
    }
}

bool ComponentRegistry::HasFactory(std::type_index type) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> g(r.lock);
    return r.byType.count(type) != 0;
}

// Null for an unknown name. The component is prepared with the name that was asked for, not the
// one stored in the type's entry.
gs::Ref<Component> ComponentRegistry::Create(const String& typeName) {
    // The factory is copied under the lock and called after it is released. std::mutex is not
    // recursive, so a factory that itself used the registry would otherwise lock up.
    Factory f;
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> g(r.lock);
        auto it = r.byName.find(typeName);
        if (it == r.byName.end()) return nullptr;
        f = r.byType.at(it->second).factory;
    }
    gs::Ref<Component> c = f();
    PrepareComponent(c.Get(), typeName);
    return c;
}

// Null for an unknown type. The name passed on is empty when the type was registered without one,
// as EnsureComponentFactory does.
gs::Ref<Component> ComponentRegistry::Create(std::type_index type) {
    Factory f;
    String name;
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> g(r.lock);
        auto it = r.byType.find(type);
        if (it == r.byType.end()) return nullptr;
        f = it->second.factory;
        name = it->second.name;
    }
    gs::Ref<Component> c = f();
    PrepareComponent(c.Get(), name);
    return c;
}

bool ComponentRegistry::IsRegistered(const String& typeName) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> g(r.lock);
    return r.byName.count(typeName) != 0;
}

String ComponentRegistry::NameOf(std::type_index type) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? String() : it->second.name;
}

String RegisteredComponentName(std::type_index type) { return ComponentRegistry::NameOf(type); }

// Makes a type creatable by type alone. A factory that is already registered stays, together with
// its name, so an explicit registration isn't overwritten by this fallback.
void EnsureComponentFactory(std::type_index type, gs::Ref<Component> (*make)()) {
    if (!ComponentRegistry::HasFactory(type)) ComponentRegistry::Add(String(), type, make);
}

// ---------------------------------------------------------------- paths

namespace {

// Child-index path from root to go; false when go is not in root's tree.
bool IndexPath(const GameObject* root, const GameObject* go, std::vector<int>& out) {
    out.clear();
    const Transform* t = go->transform();
    while (t && t->gameObject() != root) {
        out.push_back(t->GetSiblingIndex());
        t = t->parent();
    }
    if (!t) return false;
    std::reverse(out.begin(), out.end());
    return true;
}

// Inverse of IndexPath, usually applied to another tree of the same shape. An empty array answers
// root itself; a non-integer step or a missing child answers null.
GameObject* FollowIndexPath(GameObject* root, const Json& path) {
    if (!path.is_array()) return nullptr;
    Transform* t = root->transform();
    for (const Json& i : path) {
        if (!i.is_number_integer()) return nullptr;
        t = t->GetChild(i.get<int>());
        if (!t) return nullptr;
    }
    return t->gameObject();
}

int ComponentIndex(const GameObject* go, const Component* c) {
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].Get() == c) return static_cast<int>(i);
    return -1;
}

// Joins the names below root with '/', leaving out root's own name, so root itself gives an empty
// string. When the climb runs past the top without meeting root, *inside is false and the text
// must not be used as a path.
std::u16string NamePath(const GameObject* root, const GameObject* go, bool* inside) {
    std::vector<const String*> names;
    const Transform* t = go->transform();
    while (t && t->gameObject() != root) {
        names.push_back(&t->objectName());
        t = t->parent();
    }
    *inside = t != nullptr;
    std::u16string s;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!s.empty()) s += u'/';
        s.append((*it)->View());
    }
    return s;
}

// Copies references between a tree and its clone.
class CloneCodec final : public RefCodec {
public:
    // src is the tree that references are encoded against, dst the one they are decoded in.
    // Because the path is made of positions and not names, siblings with equal names stay
    // distinct.
    CloneCodec(const GameObject* src, GameObject* dst) : src_(src), dst_(dst) {}
    Json Encode(const EngineObject* obj) override {
        const GameObject* go = dynamic_cast<const GameObject*>(obj);
        const Component* c = dynamic_cast<const Component*>(obj);
        if (c) go = c->gameObject();
        std::vector<int> path;
        if (go && IndexPath(src_, go, path)) {
            // A component at position 1 of the object at [2, 0] becomes {"ref": [2, 0], "ci": 1};
            // a reference to the object itself has no "ci".
            Json j = {{"ref", path}};
            if (c) j["ci"] = ComponentIndex(go, c);
            return j;
        }
        // Anything outside the source tree is shared, not copied: the object is held here and its
        // index stands in for it in the JSON. Such an index has a meaning only for this codec
        // instance, so the same one must decode it.
        externals_.push_back(gs::Ref<EngineObject>(const_cast<EngineObject*>(obj)));
        return Json{{"ext", externals_.size() - 1}};
    }
    gs::Ref<EngineObject> Decode(const Json& j) override {
        if (!j.is_object()) return nullptr;
        if (auto e = j.find("ext"); e != j.end() && e->is_number_unsigned()) {
            size_t i = e->get<size_t>();
            return i < externals_.size() ? externals_[i] : nullptr;
        }
        auto r = j.find("ref");
        if (r == j.end()) return nullptr;
        GameObject* go = FollowIndexPath(dst_, *r);
        if (!go) return nullptr;
        auto ci = j.find("ci");
        if (ci == j.end()) return gs::Ref<EngineObject>(go);
        int i = ci->is_number_integer() ? ci->get<int>() : -1;
        if (i < 0 || i >= static_cast<int>(go->components().size())) return nullptr;
        return gs::Ref<EngineObject>(go->components()[static_cast<size_t>(i)].Get());
    }

private:
    const GameObject* src_;
    GameObject* dst_;
    std::vector<gs::Ref<EngineObject>> externals_;
};

// Reads references of documents: paths by name, resources, bundle assets.
class DocumentCodec final : public RefCodec {
public:
    // With singleRoot, paths are relative to the only root and leave out its name. Otherwise the
    // first segment of a path names one of the roots.
    DocumentCodec(std::vector<GameObject*> roots, bool singleRoot, const AssetResolver& assets)
        : roots_(std::move(roots)), singleRoot_(singleRoot), assets_(assets) {}
    Json Encode(const EngineObject* obj) override {
        const GameObject* go = dynamic_cast<const GameObject*>(obj);
        const Component* c = dynamic_cast<const Component*>(obj);
        if (c) go = c->gameObject();
        // Paths are written relative to the first root, without its name, which is the form that
        // Decode reads back with singleRoot set. Objects outside that tree fall through to an
        // "asset" entry holding just their name.
        if (go && !roots_.empty()) {
            bool inside = false;
            std::u16string p = NamePath(roots_.front(), go, &inside);
            if (inside) {
                Json j = {{"ref", String(p).ToUtf8()}};
                if (c) j["component"] = c->TypeName().ToUtf8();
                return j;
            }
        }
        return Json{{"asset", obj->name().ToUtf8()}};
    }
    // The keys are tried in the order "ref", "resource", "asset", and the first one holding a
    // string decides: a "ref" that finds nothing gives null without trying the others.
    gs::Ref<EngineObject> Decode(const Json& j) override {
        if (!j.is_object()) return nullptr;
        if (auto r = j.find("ref"); r != j.end() && r->is_string()) {
            String path = String::FromUtf8(r->get_ref<const std::string&>());
            GameObject* go = Resolve(path.View());
            if (!go) return nullptr;
            auto c = j.find("component");
            if (c == j.end()) return gs::Ref<EngineObject>(go);
            if (!c->is_string()) return nullptr;
            return gs::Ref<EngineObject>(go->GetComponent(String::FromUtf8(c->get_ref<const std::string&>())));
        }
        if (auto r = j.find("resource"); r != j.end() && r->is_string()) {
            if (!assets_.resource) return nullptr;
            std::string type = j.value("type", std::string());
            return assets_.resource(String::FromUtf8(r->get_ref<const std::string&>()), type);
        }
        if (auto r = j.find("asset"); r != j.end() && r->is_string()) {
            String name = String::FromUtf8(r->get_ref<const std::string&>());
            // When a bundle lookup is supplied its answer is final, even if null. The resource
            // lookup serves "asset" entries only where there is no bundle lookup.
            if (assets_.bundleAsset) return assets_.bundleAsset(name);
            if (assets_.resource) return assets_.resource(name, j.value("type", std::string()));
        }
        return nullptr;
    }

private:
    GameObject* Resolve(std::u16string_view path) {
        if (singleRoot_) {
            if (roots_.empty()) return nullptr;
            if (path.empty()) return roots_.front();
            Transform* t = roots_.front()->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        size_t slash = path.find(u'/');
        std::u16string_view first = path.substr(0, slash);
        // Root names may repeat, so a failed search goes on to the next root of that name. For
        // "Canvas/Panel/Icon" each root called "Canvas" is searched for "Panel/Icon" until one has
        // it; plain "Canvas" answers the first.
        for (GameObject* r : roots_) {
            if (r->name().View() != first) continue;
            if (slash == std::u16string_view::npos) return r;
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    std::vector<GameObject*> roots_;
    bool singleRoot_;
    const AssetResolver& assets_;
};

// Fields that wait until the whole tree exists. The component is held by reference count, but
// fields points into the caller's document, which therefore has to outlive ReadPending.
struct PendingFields {
    gs::Ref<Component> component;
    const Json* fields;
};

// Bounds the recursion of BuildObject, so that a deeply nested document ends in a logged error and
// not in stack exhaustion. The root has depth 0, so depth 200 is still built and an object at 201
// is dropped with its subtree.
constexpr int kMaxDepth = 200;

// Each value starts from what the new object already has, so a missing or wrongly typed key leaves
// the default in place.
void ReadObjectHeader(GameObject* go, const Json& j, const std::string& context) {
    auto str = [&](const char* key, String& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string()) out = String::FromUtf8(it->get_ref<const std::string&>());
        else LogError(context + ": '" + key + "' is not a text");
    };
    String name = go->name();
    str("name", name);
    go->set_name(name);
    String tag = go->tag();
    str("tag", tag);
    go->set_tag(tag);
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer()) go->set_layer(it->get<int32_t>());
        else LogError(context + ": 'layer' is not an integer");
    }
}

// Builds one object and its subtree depth first. Transform values are applied at once, while
// component fields are only queued in pending, since they may refer to objects that aren't built
// yet. Null means this entry was rejected; mistakes further inside are logged and skipped.
gs::Ref<GameObject> BuildObject(const Json& j, std::vector<PendingFields>& pending, const std::string& context,
                                int depth) {
    if (!j.is_object()) {
        LogError(context + ": an object entry is not a JSON object");
        return nullptr;
    }
    if (depth > kMaxDepth) {
        LogError(context + ": objects nested too deeply");
        return nullptr;
    }
    static const String kDefaultName("GameObject");
    gs::Ref<GameObject> go = Engine::Get().CreateTemplate(kDefaultName);
    ReadObjectHeader(go.Get(), j, context);
    // Defined after the header is read so that messages carry the object's name from the document.
    // Errors in the header itself show only the context.
    auto where = [&context, &go] { return context + " object '" + U8(go->name()) + "'"; };
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) go->SetActive(it->get<bool>());
        else LogError(where() + ": 'active' is not a bool");
    }
    {
        // The transform's fields lie directly in the object's JSON, not under "components". This
        // codec has no roots, so a "ref" can't resolve at this stage.
        DocumentCodec none({}, true, AssetResolver{});
        FieldIO io(j, none, where);
        go->transform()->Serialize(io);
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            LogError(where() + ": 'components' is not an array");
        } else {
            for (const Json& cj : *it) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    LogError(where() + ": a component entry has no type name");
                    continue;
                }
                String type = String::FromUtf8(cj["type"].get_ref<const std::string&>());
                gs::Ref<Component> c = ComponentRegistry::Create(type);
                if (!c) {
                    LogError(where() + ": unknown component type '" + U8(type) + "'");
                    continue;
                }
                if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean()) c->set_enabled(en->get<bool>());
                // c is moved from on the next line, so the pointer is taken first for the pending
                // entry.
                Component* raw = c.Get();
                go->AddComponentFromDocument(std::move(c));
                if (auto f = cj.find("fields"); f != cj.end()) {
                    if (f->is_object()) pending.push_back({gs::Ref<Component>(raw), &*f});
                    else LogError(where() + ": 'fields' of " + U8(type) + " is not an object");
                }
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            LogError(where() + ": 'children' is not an array");
        } else {
            for (const Json& cj : *it) {
                // A child that can't be built is left out and its siblings still load.
                gs::Ref<GameObject> child = BuildObject(cj, pending, context, depth + 1);
                if (child) child->transform()->SetParent(go->transform(), false);
            }
        }
    }
    return go;
}

// Second phase, run once all objects are in place. An exception from one component is logged and
// the loop goes on; that component keeps whatever it had read up to then.
void ReadPending(std::vector<PendingFields>& pending, RefCodec& codec, const std::string& context) {
    for (auto& p : pending) {
        Component* c = p.component.Get();
        auto where = [&context, c] { return context + " " + U8(c->objectName()) + "/" + U8(c->TypeName()); };
        FieldIO io(*p.fields, codec, where);
        try {
            c->Serialize(io);
        } catch (const std::exception& ex) {
            LogError(where() + ": " + ex.what());
        }
    }
}

}  // namespace

// Builds the tree first and then reads component fields, so a component on the root may refer to
// its deepest child. Null only when the document's root entry itself is rejected.
gs::Ref<GameObject> BuildTemplate(const Json& doc, const AssetResolver& assets, const std::string& context) {
    std::vector<PendingFields> pending;
    gs::Ref<GameObject> root = BuildObject(doc, pending, context, 0);
    if (!root) return nullptr;
    DocumentCodec codec({root.Get()}, true, assets);
    ReadPending(pending, codec, context);
    return root;
}

std::vector<gs::Ref<GameObject>> BuildSceneObjects(const Json& doc, const AssetResolver& assets,
                                                   const std::string& context) {
    std::vector<gs::Ref<GameObject>> roots;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        LogError(context + ": a scene document is an object with an 'objects' array");
        return roots;
    }
    std::vector<PendingFields> pending;
    for (const Json& oj : doc["objects"]) {
        gs::Ref<GameObject> go = BuildObject(oj, pending, context, 0);
        if (go) roots.push_back(std::move(go));
    }
    // The codec gets the roots only after all of them are built, which lets a component in one
    // root refer to an object in a later one. Rejected entries aren't in the list.
    std::vector<GameObject*> raw;
    for (auto& r : roots) raw.push_back(r.Get());
    DocumentCodec codec(raw, false, assets);
    ReadPending(pending, codec, context);
    return roots;
}

// Copies in two passes: the first creates the objects and components and notes each source and
// copy, the second moves field values over. References can point anywhere in the tree, so no field
// is read before every copy exists.
gs::Ref<GameObject> CloneTree(const GameObject* original) {
    struct Pair {
        Component* src;
        gs::Ref<Component> dst;
    };
    std::vector<Pair> pairs;
    Engine& e = Engine::Get();
    // std::function because the lambda calls itself, which a plain lambda can't do by name. top is
    // true only for the outermost object, so "Enemy" becomes "Enemy(Clone)" while its children
    // keep their names.
    std::function<gs::Ref<GameObject>(const GameObject*, bool)> copy = [&](const GameObject* s, bool top) {
        std::u16string name(s->name().View());
        if (top) name += u"(Clone)";
        gs::Ref<GameObject> d = e.CreateTemplate(String(name));
        d->set_tag(s->tag());
        d->set_layer(s->layer());
        d->SetActive(s->activeSelf());
        d->transform()->set_localPosition(s->transform()->localPosition());
        d->transform()->set_localRotation(s->transform()->localRotation());
        d->transform()->set_localScale(s->transform()->localScale());
        for (const auto& c : s->components()) {
            // A new template object already has its transform, whose values were set above;
            // creating another from the list would duplicate it.
            if (c.Get() == s->transform() || c->IsDestroyed()) continue;
            // typeid on the dereferenced pointer gives the dynamic type, so the factory of the
            // most derived class is chosen. Lookup by type also covers components registered
            // without a name.
            gs::Ref<Component> nc = ComponentRegistry::Create(typeid(*c.Get()));
            if (!nc) {
                LogError("Instantiate: component type '" + U8(c->TypeName()) + "' cannot be copied; skipped");
                continue;
            }
            nc->set_enabled(c->enabled());
            pairs.push_back({c.Get(), nc});
            d->AddComponentFromDocument(std::move(nc));
        }
        for (int i = 0; i < s->transform()->childCount(); ++i) {
            gs::Ref<GameObject> child = copy(s->transform()->GetChild(i)->gameObject(), false);
            child->transform()->SetParent(d->transform(), false);
        }
        return d;
    };
    gs::Ref<GameObject> root = copy(original, true);
    // One codec serves all pairs and both directions: it has to keep the outside objects found
    // while writing until they are read back.
    CloneCodec codec(original, root.Get());
    for (auto& p : pairs) {
        Json fields = Json::object();
        std::string where = "Instantiate " + U8(p.src->objectName()) + "/" + U8(p.src->TypeName());
        try {
            // Serialize runs twice over the same JSON, first writing from the source and then
            // reading into the copy. Only what a component passes to FieldIO is carried over;
            // other members keep what the factory gave them.
            FieldIO w(FieldIO::Mode::Write, fields, codec, where);
            p.src->Serialize(w);
            FieldIO r(FieldIO::Mode::Read, fields, codec, where);
            p.dst->Serialize(r);
        } catch (const std::exception& ex) {
            LogError(where + ": " + ex.what());
        }
    }
    return root;
}

// Writes the layout that BuildTemplate reads, with the same keys. References inside the tree
// become name paths from root, and those leading outside become "asset" names.
Json WriteTemplate(const GameObject* root) {
    DocumentCodec codec({const_cast<GameObject*>(root)}, true, AssetResolver{});
    std::function<Json(const GameObject*)> write = [&](const GameObject* g) {
        Json j = Json::object();
        j["name"] = g->name().ToUtf8();
        j["active"] = g->activeSelf();
        j["tag"] = g->tag().ToUtf8();
        j["layer"] = g->layer();
        {
            // The transform writes straight into the object's own JSON, beside "name" and
            // "active", where BuildObject looks for it. That is why it is skipped in the component
            // loop below.
            FieldIO io(FieldIO::Mode::Write, j, codec, "write");
            g->transform()->Serialize(io);
        }
        Json comps = Json::array();
        for (const auto& c : g->components()) {
            if (c.Get() == g->transform()) continue;
            Json f = Json::object();
            FieldIO io(FieldIO::Mode::Write, f, codec, "write");
            c->Serialize(io);
            comps.push_back({{"type", c->TypeName().ToUtf8()}, {"enabled", c->enabled()}, {"fields", f}});
        }
        j["components"] = comps;
        Json kids = Json::array();
        for (int i = 0; i < g->transform()->childCount(); ++i) kids.push_back(write(g->transform()->GetChild(i)->gameObject()));
        j["children"] = kids;
        return j;
    };
    return write(root);
}

}  // namespace gs::engine
