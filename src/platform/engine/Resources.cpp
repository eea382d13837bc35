// Built-in resources read from the resources folder.
#include "platform/engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"

namespace gs::engine {

namespace fs = std::filesystem;

namespace {

// Finds assets by a path without extension under the resources folder, builds the engine object
// that the file's extension calls for, and keeps it in a cache. Load runs Resolve, looks in cache_
// and calls LoadFile on a miss; the typed loaders and LoadAll go through Load. A material loads
// its textures while it is being built, so these calls can nest. UnloadAsset and
// UnloadUnusedAssets drop cache entries, and Shutdown destroys what is left. Shaders live in a
// table of their own, filled on first use.
void LogError(const std::string& t) { log::Error(String::FromUtf8(t)); }

// Expects the extension with its dot, in either ASCII case, so ".PNG" is a texture. Anything not
// listed, even no extension at all, counts as text, so a search for Text also finds ".json" files.
AssetKind KindOfExtension(std::string ext) {
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == ".prefab") return AssetKind::Template;
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetKind::Texture;
    if (ext == ".wav" || ext == ".ogg" || ext == ".mp3") return AssetKind::AudioClip;
    if (ext == ".skeleton") return AssetKind::Skeleton;
    if (ext == ".mat") return AssetKind::Material;
    return AssetKind::Text;
}

// Seeks to the end for the size, then reads the whole file in one go. A stream without a size, or
// a read that ends early, returns false; an empty file is a success with out empty.
bool ReadFile(const fs::path& p, Bytes& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff n = in.tellg();
    if (n < 0) return false;
    in.seekg(0);
    out.resize(static_cast<size_t>(n));
    if (n > 0) in.read(reinterpret_cast<char*>(out.data()), n);
    return static_cast<bool>(in) || n == 0;
}

std::string LowerAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

const char* const kBuiltinShaders[] = {
    "Unlit/Transparent Colored", "Unlit/Heibai Colored", "Unlit/Transparent", "Unlit/Texture",
    "Unlit/Color", "Unlit/Premultiplied Colored", "Unlit/Transparent Masked", "Sprites/Default",
    "UI/Default", "Particles/Additive", "Particles/Alpha Blended", "Mobile/Particles/Additive",
    "Mobile/Particles/Alpha Blended", "Spine/Skeleton", "Standard",
};

}  // namespace

String AsciiLower(const String& s) {
    std::u16string out(s.View());
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return String(out);
}

// Tests the parts between slashes of either kind. "a/../b" splits into "a", ".." and "b" and is
// refused, while "a..b" passes, since only a whole part equal to ".." counts. A colon is refused
// anywhere, which covers drive prefixes such as "C:". An empty path is accepted, so a caller that
// needs a name must test for that itself, as Resolve does.
bool IsSafeRelativePath(std::u16string_view path) {
    if (path.empty()) return true;
    if (path.front() == u'/' || path.front() == u'\\') return false;
    if (path.find(u'\0') != std::u16string_view::npos || path.find(u':') != std::u16string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(u"/\\", start);
        if (end == std::u16string_view::npos) end = path.size();
        if (path.substr(start, end - start) == u"..") return false;
        start = end + 1;
    }
    return true;
}

ResourceStore::ResourceStore(Engine& engine) : engine_(engine) {}
ResourceStore::~ResourceStore() { Shutdown(); }

// Returns an empty path when nothing matches. The last part is compared with file names less their
// final extension, so "icons/a" finds "icons/a.png", and "icons/a.b" finds "icons/a.b.txt". Asking
// for "icons/a.png" would need a file such as "a.png.png".
fs::path ResourceStore::Resolve(const String& path, AssetKind kind) const {
    const fs::path& root = engine_.config().resourcesFolder;
    if (root.empty() || path.IsEmpty() || !IsSafeRelativePath(path.View())) return {};
    fs::path rel = fs::path(path.ToUtf8());
    std::string stem = rel.filename().string();
    std::error_code ec;
    // Folders match exactly, else without regard to ASCII case.
    fs::path dir = root;
    for (const fs::path& part : rel.parent_path()) {
        if (fs::is_directory(dir / part, ec)) {
            dir /= part;
            continue;
        }
        fs::path found;
        std::string want = LowerAscii(part.string());
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_directory(ec) && LowerAscii(e.path().filename().string()) == want) {
                found = e.path();
                break;
            }
        if (found.empty()) return {};
        dir = found;
    }
    if (!fs::is_directory(dir, ec)) return {};
    fs::path caseless;
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        entries.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes the choice repeatable. With AssetKind::Any and
    // both "a.png" and "a.txt" present, "a.png" is taken.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& p : entries) {
        std::string name = p.filename().string();
        std::string ext = p.extension().string();
        std::string s = name.substr(0, name.size() - ext.size());
        AssetKind k = KindOfExtension(ext);
        if (kind != AssetKind::Any && k != kind) continue;
        if (s == stem) return p;
        // Only remembered, since an exact match later in the list must still win: for "icon",
        // "Icon.png" sorts first but "icon.png" is returned.
        if (caseless.empty() && LowerAscii(s) == LowerAscii(stem)) caseless = p;
    }
    return caseless;
}

gs::Ref<EngineObject> ResourceStore::LoadFile(const fs::path& file, const String& path, AssetKind kind) {
    Bytes bytes;
    if (!ReadFile(file, bytes)) {
        LogError("Resources: cannot read " + file.string());
        return nullptr;
    }
    String name = String::FromUtf8(file.stem().string());
    AssetResolver assets;
    assets.resource = [this](const String& p, const std::string& k) { return LoadAny(p, k); };
    switch (kind) {
        case AssetKind::Template: {
            // With exceptions off, bad JSON gives a discarded value instead of throwing. The
            // skeleton and material cases below catch it through is_object, which is false for
            // such a value.
            Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (doc.is_discarded()) {
                LogError("Resources: template " + U8(path) + " is not valid JSON");
                return nullptr;
            }
            gs::Ref<GameObject> t = BuildTemplate(doc, assets, "template " + U8(path));
            if (t) t->set_name(name);
            return gs::Ref<EngineObject>(t.Get());
        }
        case AssetKind::Texture: {
            gs::Ref<Texture2D> tex(new Texture2D(1, 1));
            if (!tex->LoadImage(bytes)) {
                LogError("Resources: " + U8(path) + " is not a PNG or JPG picture");
                return nullptr;
            }
            tex->set_name(name);
            return gs::Ref<EngineObject>(tex.Get());
        }
        case AssetKind::AudioClip: return gs::Ref<EngineObject>(AudioClip::FromBytes(name, bytes, 0).Get());
        case AssetKind::Skeleton: {
            Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (!doc.is_object() || !doc.contains("skeleton") || !doc["skeleton"].is_string()) {
                LogError("Resources: skeleton " + U8(path) + " needs {\"skeleton\": file, \"atlas\": file}");
                return nullptr;
            }
            // An absent key succeeds and leaves out empty, so "atlas" is optional, while
            // "skeleton" was required above. Names are relative to the folder of the describing
            // file and must pass the same path test as resource paths.
            auto sibling = [&](const char* key, Bytes& out) {
                if (!doc.contains(key) || !doc[key].is_string()) return true;
                std::string f = doc[key].get<std::string>();
                if (!IsSafeRelativePath(String::FromUtf8(f).View())) return false;
                return ReadFile(file.parent_path() / f, out);
            };
            Bytes skel, atlas;
            if (!sibling("skeleton", skel) || !sibling("atlas", atlas)) {
                LogError("Resources: skeleton " + U8(path) + ": a listed file cannot be read");
                return nullptr;
            }
            return gs::Ref<EngineObject>(new SkeletonAsset(name, std::move(skel), std::move(atlas)));
        }
        case AssetKind::Material: {
            Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (!doc.is_object()) {
                LogError("Resources: material " + U8(path) + " is not a JSON object");
                return nullptr;
            }
            Shader* sh = nullptr;
            if (doc.contains("shader") && doc["shader"].is_string())
                sh = FindShader(String::FromUtf8(doc["shader"].get<std::string>()));
            gs::Ref<Material> m(new Material(sh));
            m->set_name(name);
            if (auto t = doc.find("textures"); t != doc.end() && t->is_object())
                for (auto it = t->begin(); it != t->end(); ++it) {
                    if (!it->is_object() || !it->contains("resource") || !(*it)["resource"].is_string()) continue;
                    // Goes through Load and so through the cache, which lets materials naming the
                    // same picture share one texture. A picture that fails to load gives null, and
                    // that is passed on to SetTexture.
                    gs::Ref<EngineObject> tex =
                        Load(String::FromUtf8((*it)["resource"].get<std::string>()), AssetKind::Texture);
                    m->SetTexture(String::FromUtf8(it.key()), dynamic_cast<Texture*>(tex.Get()));
                }
            // Demands exactly n numbers. out may be partly filled when this returns false, so
            // callers use it only on true: a color of [1, 0, 0] has three entries, not four, and
            // is skipped.
            auto floats = [](const Json& j, float* out, size_t n) {
                if (!j.is_array() || j.size() != n) return false;
                for (size_t i = 0; i < n; ++i) {
                    if (!j[i].is_number()) return false;
                    out[i] = j[i].get<float>();
                }
                return true;
            };
            if (auto c = doc.find("colors"); c != doc.end() && c->is_object())
                for (auto it = c->begin(); it != c->end(); ++it) {
                    float f[4];
                    if (floats(*it, f, 4)) m->SetColor(String::FromUtf8(it.key()), {f[0], f[1], f[2], f[3]});
                }
            if (auto v = doc.find("vectors"); v != doc.end() && v->is_object())
                for (auto it = v->begin(); it != v->end(); ++it) {
                    float f[4];
                    if (floats(*it, f, 4)) m->SetVector(String::FromUtf8(it.key()), {f[0], f[1], f[2], f[3]});
                }
            if (auto v = doc.find("floats"); v != doc.end() && v->is_object())
                for (auto it = v->begin(); it != v->end(); ++it)
                    if (it->is_number()) m->SetFloat(String::FromUtf8(it.key()), it->get<float>());
            return gs::Ref<EngineObject>(m.Get());
        }
        default: return gs::Ref<EngineObject>(new TextAsset(name, std::move(bytes)));
    }
}

// The cache key is the resolved file's path below the root plus its real kind, so "UI/Icon" and
// "ui/icon" share an entry when they resolve to the same file, as do requests for Any and Texture.
gs::Ref<EngineObject> ResourceStore::Load(const String& path, AssetKind kind) {
    fs::path file = Resolve(path, kind);
    if (file.empty()) return nullptr;
    AssetKind actual = KindOfExtension(file.extension().string());
    auto key = std::make_pair(String::FromUtf8(file.lexically_relative(engine_.config().resourcesFolder).string()),
                              static_cast<int>(actual));
    if (auto it = cache_.find(key); it != cache_.end()) {
        if (Alive(it->second)) return it->second;
        cache_.erase(it);
    }
    gs::Ref<EngineObject> asset = LoadFile(file, path, actual);
    // Failures are not cached, so the next call tries the file again. The entry is looked up anew
    // because LoadFile may have called Load and changed cache_.
    if (asset) cache_[key] = asset;
    return asset;
}

// The reference returned by Load ends with this call, so the raw pointer relies on the cache
// entry. A caller that keeps it across UnloadAsset or UnloadUnusedAssets needs a reference of its
// own. The other typed loaders work alike.
GameObject* ResourceStore::LoadTemplate(const String& path) {
    return dynamic_cast<GameObject*>(Load(path, AssetKind::Template).Get());
}
TextAsset* ResourceStore::LoadText(const String& path) { return dynamic_cast<TextAsset*>(Load(path, AssetKind::Text).Get()); }
Texture2D* ResourceStore::LoadTexture(const String& path) {
    return dynamic_cast<Texture2D*>(Load(path, AssetKind::Texture).Get());
}
AudioClip* ResourceStore::LoadAudioClip(const String& path) {
    return dynamic_cast<AudioClip*>(Load(path, AssetKind::AudioClip).Get());
}
Material* ResourceStore::LoadMaterial(const String& path) {
    return dynamic_cast<Material*>(Load(path, AssetKind::Material).Get());
}

// An empty folder name means the whole resources folder, and subfolders are included. The folder
// is used as written, without Resolve's caseless search. Each file goes back to a path without
// extension, "ui/a.png" becoming "ui/a", and through Load; files that fail to load are left out.
std::vector<gs::Ref<EngineObject>> ResourceStore::LoadAll(const String& folder, AssetKind kind) {
    std::vector<gs::Ref<EngineObject>> out;
    const fs::path& root = engine_.config().resourcesFolder;
    if (root.empty() || !IsSafeRelativePath(folder.View())) return out;
    fs::path dir = root / fs::path(folder.ToUtf8());
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        if (kind != AssetKind::Any && KindOfExtension(f.extension().string()) != kind) continue;
        fs::path rel = f.lexically_relative(root);
        rel.replace_extension();
        if (gs::Ref<EngineObject> a = Load(String::FromUtf8(rel.generic_string()), kind)) out.push_back(std::move(a));
    }
    return out;
}

std::vector<gs::Ref<TextAsset>> ResourceStore::LoadAllText(const String& folder) {
    std::vector<gs::Ref<TextAsset>> out;
    for (auto& a : LoadAll(folder, AssetKind::Text))
        if (auto* t = dynamic_cast<TextAsset*>(a.Get())) out.emplace_back(t);
    return out;
}

// Only gives up the cache's reference: other holders keep the object, and the next Load builds a
// new one.
void ResourceStore::UnloadAsset(EngineObject* asset) {
    if (!asset || dynamic_cast<GameObject*>(asset)) return;   // templates stay until unused
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.Get() == asset) it = cache_.erase(it);
        else ++it;
    }
}

gs::Ref<AsyncOperation> ResourceStore::UnloadUnusedAssets() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        EngineObject* a = it->second.Get();
        // Counts the references that do not mean outside use: the cache's one, and one for each
        // component of a template. With three components own is 4, so a count of 4 means unused
        // and 5 means someone else holds it.
        int32_t own = 1;
        if (auto* go = dynamic_cast<GameObject*>(a)) own += static_cast<int32_t>(go->components().size());
        if (!Alive(a) || a->RefCount() <= own) {
            // Holds the object past the erase, which drops the cache's reference, so that
            // DestroyImmediate still gets a living template.
            gs::Ref<EngineObject> keep = it->second;
            it = cache_.erase(it);
            if (auto* go = dynamic_cast<GameObject*>(keep.Get())) engine_.DestroyImmediate(go);
        } else {
            ++it;
        }
    }
    gs::Ref<AsyncOperation> op(new AsyncOperation());
    engine_.AddPoller([op] {
        op->Complete();
        return true;
    });
    return op;
}

// Fills the table on the first call, from the built-in names and then the "shaders" setting, where
// a repeated name replaces the earlier object. Later changes to the setting are not seen until
// Shutdown empties the table. An unknown name gives null; the table owns the shaders it returns.
Shader* ResourceStore::FindShader(const String& name) {
    if (shaders_.empty()) {
        for (const char* n : kBuiltinShaders) shaders_[String(n)] = gs::Ref<Shader>(new Shader(String(n)));
        const Json& s = engine_.config().settings;
        if (auto it = s.find("shaders"); it != s.end() && it->is_array())
            for (const Json& n : *it)
                if (n.is_string()) {
                    String sn = String::FromUtf8(n.get<std::string>());
                    shaders_[sn] = gs::Ref<Shader>(new Shader(sn));
                }
    }
    auto it = shaders_.find(name);
    return it == shaders_.end() ? nullptr : it->second.Get();
}

// Moves the cache out first, so code that runs during destruction finds cache_ empty and cannot
// disturb this loop. The destructor calls this again after an explicit call and then finds nothing
// left. Templates are destroyed through engine_, which must still be usable.
void ResourceStore::Shutdown() {
    auto cache = std::move(cache_);
    cache_.clear();
    for (auto& [k, a] : cache) {
        if (auto* go = dynamic_cast<GameObject*>(a.Get())) engine_.DestroyImmediate(go);
        else DestroyAsset(a.Get());
    }
    shaders_.clear();
}

Shader* Shader::Find(const String& name) { return Engine::Get().resources().FindShader(name); }

gs::Ref<EngineObject> Resources::Load(const String& path, AssetKind kind) { return Engine::Get().resources().Load(path, kind); }
std::vector<gs::Ref<TextAsset>> Resources::LoadAllText(const String& folder) {
    return Engine::Get().resources().LoadAllText(folder);
}
gs::Ref<AsyncOperation> Resources::UnloadUnusedAssets() { return Engine::Get().resources().UnloadUnusedAssets(); }
void Resources::UnloadAsset(EngineObject* asset) { Engine::Get().resources().UnloadAsset(asset); }

}  // namespace gs::engine
