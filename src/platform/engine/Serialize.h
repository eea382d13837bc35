#pragma once
// Component fields in scene and template documents, the component-factory registry, and
// the builders that turn documents into object trees.
//
// An object in a document:
//   {"name": "Panel", "active": true, "tag": "Untagged", "layer": 5,
//    "position": [x, y, z], "rotation": [ex, ey, ez] or [x, y, z, w], "scale": [x, y, z],
//    "components": [{"type": "AudioSource", "enabled": true, "fields": {...}}],
//    "children": [ ...objects... ]}
// A template document is one object; a scene document is {"name": ..., "objects": [...]}.
// Reference fields: {"ref": "Child/Grandchild"} a scene object by path from the document's
// root ("" the root itself; in a scene the path starts with a root object's name), with
// "component": "TypeName" for a component on it; {"resource": "Path/In/Resources",
// "type": "texture"} a built-in resource; {"asset": "name"} an asset of the same bundle.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace gs::engine {

using Json = nlohmann::json;

// How reference fields are written and read.
class RefCodec {
public:
    virtual ~RefCodec() = default;
    virtual Json Encode(const EngineObject* obj) = 0;
    virtual gs::Ref<EngineObject> Decode(const Json& j) = 0;
};

class FieldIO {
public:
    enum class Mode { Read, Write };
    FieldIO(Mode mode, Json& fields, RefCodec& codec, std::string context)
        : mode_(mode), fields_(&fields), in_(&fields), codec_(codec), context_(std::move(context)) {}
    // Reads straight from a document's own tree, which stays untouched. The context is
    // only put together when a field is bad: building a template reads thousands of good ones.
    FieldIO(const Json& fields, RefCodec& codec, std::function<std::string()> context)
        : mode_(Mode::Read), fields_(nullptr), in_(&fields), codec_(codec), makeContext_(std::move(context)) {}
    bool reading() const noexcept { return mode_ == Mode::Read; }
    // The fields read from (reading) or written to (writing).
    const Json& fields() const noexcept { return *in_; }
    // The fields written to; writing only.
    Json& output() noexcept { return *fields_; }

    template <class T>
    void field(const char* name, T& value) {
        if (mode_ == Mode::Write) {
            (*fields_)[name] = write(value);
            return;
        }
        auto it = in_->find(name);
        if (it == in_->end() || it->is_null()) {
            if (it != in_->end()) clearIfRef(value);
            return;
        }
        T tmp = value;
        if (read(*it, tmp))
            value = std::move(tmp);
        else
            badField(name);
    }

private:
    template <class T> static void clearIfRef(T&) {}
    template <class T> static void clearIfRef(gs::Ref<T>& r) { r = nullptr; }

    bool read(const Json& j, bool& v);
    bool read(const Json& j, int32_t& v);
    bool read(const Json& j, int64_t& v);
    bool read(const Json& j, float& v);
    bool read(const Json& j, double& v);
    bool read(const Json& j, String& v);
    bool read(const Json& j, std::string& v);
    bool read(const Json& j, Vector2& v);
    bool read(const Json& j, Vector3& v);
    bool read(const Json& j, Vector4& v);
    bool read(const Json& j, Quaternion& v);
    bool read(const Json& j, Color& v);
    bool read(const Json& j, Rect& v);
    bool read(const Json& j, Json& v) { v = j; return true; }
    template <class T, class = std::enable_if_t<std::is_enum_v<T>>>
    bool read(const Json& j, T& v) {
        int64_t n;
        if (!read(j, n)) return false;
        v = static_cast<T>(n);
        return true;
    }
    template <class T>
    bool read(const Json& j, gs::Ref<T>& v) {
        if (j.is_null()) { v = nullptr; return true; }
        gs::Ref<EngineObject> o = codec_.Decode(j);
        if (!o) return false;
        T* t = dynamic_cast<T*>(o.Get());
        if (!t) return false;
        v = gs::Ref<T>(t);
        return true;
    }
    template <class T>
    bool read(const Json& j, std::vector<T>& v) {
        if (!j.is_array()) return false;
        std::vector<T> out;
        out.reserve(j.size());
        for (const Json& e : j) {
            T item{};
            if (!read(e, item)) return false;
            out.push_back(std::move(item));
        }
        v = std::move(out);
        return true;
    }
    template <class K, class T>
    bool read(const Json& j, std::map<K, T>& v) {
        if (!j.is_object()) return false;
        std::map<K, T> out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            T item{};
            if (!read(it.value(), item)) return false;
            out.emplace(K(it.key().c_str()), std::move(item));
        }
        v = std::move(out);
        return true;
    }

    Json write(bool v) { return v; }
    Json write(int32_t v) { return v; }
    Json write(int64_t v) { return v; }
    Json write(float v) { return v; }
    Json write(double v) { return v; }
    Json write(const String& v) { return v.ToUtf8(); }
    Json write(const std::string& v) { return v; }
    Json write(Vector2 v) { return Json::array({v.x, v.y}); }
    Json write(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
    Json write(Vector4 v) { return Json::array({v.x, v.y, v.z, v.w}); }
    Json write(Quaternion v) { return Json::array({v.x, v.y, v.z, v.w}); }
    Json write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
    Json write(Rect v) { return Json::array({v.x, v.y, v.width, v.height}); }
    Json write(const Json& v) { return v; }
    template <class T, class = std::enable_if_t<std::is_enum_v<T>>>
    Json write(T v) { return static_cast<int64_t>(v); }
    template <class T>
    Json write(const gs::Ref<T>& v) { return Alive(v.Get()) ? codec_.Encode(v.Get()) : Json(nullptr); }
    template <class T>
    Json write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& e : v) out.push_back(write(e));
        return out;
    }
    template <class K, class T>
    Json write(const std::map<K, T>& v) {
        Json out = Json::object();
        for (const auto& [k, e] : v) out[keyText(k)] = write(e);
        return out;
    }
    static std::string keyText(const String& k) { return k.ToUtf8(); }
    static std::string keyText(const std::string& k) { return k; }

    void badField(const char* name);

    Mode mode_;
    Json* fields_;
    const Json* in_;
    RefCodec& codec_;
    std::string context_;
    std::function<std::string()> makeContext_;
};

// Component types that documents and Instantiate can make, by type name. Process-wide.
class ComponentRegistry {
public:
    using Factory = std::function<gs::Ref<Component>()>;

    template <class T>
    static void Register(const String& typeName) {
        Add(typeName, typeid(T), MakeFactory<T>());
    }
    // Keeps a factory for T under its C++ type, so Instantiate can copy components that
    // were added in code without a registered name.
    template <class T>
    static void EnsureFactory() {
        if (!HasFactory(typeid(T))) Add(String(), typeid(T), MakeFactory<T>());
    }
    template <class T>
    static Factory MakeFactory() {
        return [] {
            gs::Ref<Component> c(new T());
            InitComponentFlags<T>(c.Get());
            return c;
        };
    }
    static void Add(const String& typeName, std::type_index type, Factory factory);
    static bool HasFactory(std::type_index type);
    static gs::Ref<Component> Create(std::type_index type);
    // A new, unattached component of the type; null when the name is unknown.
    static gs::Ref<Component> Create(const String& typeName);
    static bool IsRegistered(const String& typeName);
    static String NameOf(std::type_index type);   // empty when unregistered
};

// Registers the engine's own component types (called by the engine's constructor).
void RegisterBuiltinComponents();

// Finds the assets that {"resource": ...} and {"asset": ...} fields name.
struct AssetResolver {
    std::function<gs::Ref<EngineObject>(const String& path, const std::string& type)> resource;
    std::function<gs::Ref<EngineObject>(const String& name)> bundleAsset;
};

// Builds a template (an object tree in no scene) from a template document. Errors are
// logged with the context; a document that is not an object gives null.
gs::Ref<GameObject> BuildTemplate(const Json& doc, const AssetResolver& assets, const std::string& context);

// Builds the root objects of a scene document, unattached and not yet awake.
std::vector<gs::Ref<GameObject>> BuildSceneObjects(const Json& doc, const AssetResolver& assets,
                                                   const std::string& context);

// Clones a tree (used by Instantiate); the copy is in no scene.
gs::Ref<GameObject> CloneTree(const GameObject* original);

// Writes an object tree as a template document (references inside the tree as paths).
Json WriteTemplate(const GameObject* root);

}  // namespace gs::engine
