// Asset bundles read from zip archives with libzip.
#include "platform/engine/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <set>
#include <system_error>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"

namespace gs::engine {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMaxEntryBytes = 1ull << 30;

// Bundles loaded and not unloaded (main thread only).
std::vector<AssetBundle*>& LoadedBundles() {
    static std::vector<AssetBundle*> v;
    return v;
}

void Forget(AssetBundle* b) {
    auto& v = LoadedBundles();
    v.erase(std::remove(v.begin(), v.end(), b), v.end());
}

bool ReadEntry(zip_t* za, zip_int64_t index, Bytes& out, std::string& err) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        err = zip_strerror(za);
        return false;
    }
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxEntryBytes) {
        err = "entry too large";
        return false;
    }
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        err = zip_strerror(za);
        return false;
    }
    out.clear();
    uint8_t buf[65536];
    for (;;) {
        zip_int64_t n = zip_fread(f, buf, sizeof buf);
        if (n < 0) {
            err = zip_file_strerror(f);
            zip_fclose(f);
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<uint64_t>(n) > kMaxEntryBytes) {
            err = "entry too large";
            zip_fclose(f);
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    if (zip_fclose(f) != 0) {
        err = "checksum mismatch";
        return false;
    }
    if ((st.valid & ZIP_STAT_SIZE) && out.size() != st.size) {
        err = "entry shorter than its recorded size";
        return false;
    }
    return true;
}

bool ReadWholeFile(const fs::path& p, Bytes& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string Stem(const std::string& file) {
    std::string base = file.substr(file.find_last_of('/') + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

}  // namespace

AssetBundle* AssetBundleCreateRequest::assetBundle() const noexcept {
    return Alive(bundle_) ? bundle_.Get() : nullptr;
}

AssetBundle::Parsed AssetBundle::Parse(const Bytes& archive, const std::string& label) {
    Parsed out;
    auto fail = [&](const std::string& why) {
        out.entries.clear();
        out.error = "AssetBundle " + label + ": " + why;
        return out;
    };
    if (archive.empty()) return fail("the file is empty");
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &zerr);
    if (!src) {
        std::string why = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return fail(why);
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!za) {
        std::string why = std::string("not a readable zip archive (") + zip_error_strerror(&zerr) + ")";
        zip_error_fini(&zerr);
        zip_source_free(src);
        return fail(why);
    }
    zip_error_fini(&zerr);
    struct Closer {
        zip_t* z;
        ~Closer() { zip_discard(z); }
    } closer{za};

    zip_int64_t mi = zip_name_locate(za, "manifest.json", 0);
    if (mi < 0) return fail("no manifest.json in the archive");
    Bytes mbytes;
    std::string err;
    if (!ReadEntry(za, mi, mbytes, err)) return fail("manifest.json: " + err);
    Json manifest = Json::parse(mbytes.begin(), mbytes.end(), nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("assets") ||
        !manifest["assets"].is_array())
        return fail("manifest.json is not an object with an \"assets\" array");
    std::set<String> names;
    for (const Json& a : manifest["assets"]) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("file") ||
            !a["file"].is_string() || !a.contains("kind") || !a["kind"].is_string())
            return fail("a manifest entry lacks its name, kind or file");
        Entry e;
        e.name = AsciiLower(String::FromUtf8(a["name"].get<std::string>()));
        if (e.name.IsEmpty()) return fail("a manifest entry has an empty name");
        if (!names.insert(e.name).second) return fail("asset '" + e.name.ToUtf8() + "' is listed twice");
        std::string kind = a["kind"].get<std::string>();
        e.kind = AssetKindFromName(kind);
        if (e.kind == AssetKind::Any || e.kind == AssetKind::Material)
            return fail("asset '" + e.name.ToUtf8() + "' has the unknown kind '" + kind + "'");
        e.file = a["file"].get<std::string>();
        zip_int64_t idx = zip_name_locate(za, e.file.c_str(), 0);
        if (idx < 0) return fail("asset '" + e.name.ToUtf8() + "': file '" + e.file + "' is not in the archive");
        if (!ReadEntry(za, idx, e.data, err)) return fail(e.file + ": " + err);
        if (a.contains("length") && a["length"].is_number()) e.length = a["length"].get<float>();
        if (e.kind == AssetKind::Skeleton && a.contains("atlas") && a["atlas"].is_string()) {
            std::string atlas = a["atlas"].get<std::string>();
            zip_int64_t ai = zip_name_locate(za, atlas.c_str(), 0);
            if (ai < 0) return fail("asset '" + e.name.ToUtf8() + "': atlas '" + atlas + "' is not in the archive");
            if (!ReadEntry(za, ai, e.extra, err)) return fail(atlas + ": " + err);
        }
        out.entries.push_back(std::move(e));
    }
    return out;
}

AssetBundle::Parsed AssetBundle::ParseFile(const fs::path& path) {
    Bytes bytes;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || !ReadWholeFile(path, bytes)) {
        Parsed p;
        p.error = "AssetBundle " + path.string() + ": the file cannot be read";
        return p;
    }
    return Parse(bytes, path.string());
}

gs::Ref<AssetBundle> AssetBundle::Adopt(Parsed parsed, const std::string& path, std::string* error) {
    if (!parsed.error.empty()) {
        log::Error(String::FromUtf8(parsed.error));
        if (error) *error = parsed.error;
        return nullptr;
    }
    if (!path.empty())
        for (AssetBundle* b : LoadedBundles())
            if (b->path_ == path) {
                std::string why = "The AssetBundle '" + path +
                                  "' can't be loaded because another AssetBundle with the same files is already loaded.";
                log::Error(String::FromUtf8(why));
                if (error) *error = why;
                return nullptr;
            }
    gs::Ref<AssetBundle> b(new AssetBundle());
    b->path_ = path;
    b->entries_ = std::move(parsed.entries);
    b->set_name(String::FromUtf8(path.empty() ? std::string("memory") : fs::path(path).filename().string()));
    LoadedBundles().push_back(b.Get());
    return b;
}

gs::Ref<AssetBundle> AssetBundle::LoadFromFile(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(path, ec);
    return Adopt(ParseFile(path), (ec ? path : canon).string(), error);
}

gs::Ref<AssetBundle> AssetBundle::LoadFromMemory(const Bytes& bytes, std::string* error) {
    return Adopt(Parse(bytes, "(memory)"), std::string(), error);
}

gs::Ref<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const fs::path& path) {
    gs::Ref<AssetBundleCreateRequest> req(new AssetBundleCreateRequest());
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(path, ec);
    std::string key = (ec ? path : canon).string();
    auto fut = std::make_shared<std::future<Parsed>>(std::async(std::launch::async, [path] { return ParseFile(path); }));
    Engine::Get().AddPoller([req, fut, key] {
        if (fut->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        std::string err;
        req->bundle_ = Adopt(fut->get(), key, &err);
        req->error_ = err;
        req->Complete();
        return true;
    });
    return req;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() { return LoadedBundles(); }

const AssetBundle::Entry* AssetBundle::Find(const String& name) const {
    if (IsDestroyed()) return nullptr;
    String key = AsciiLower(name);
    for (const Entry& e : entries_)
        if (e.name == key) return &e;
    return nullptr;
}

bool AssetBundle::Contains(const String& name) const { return Find(name) != nullptr; }

std::vector<String> AssetBundle::GetAllAssetNames() const {
    std::vector<String> out;
    if (!IsDestroyed())
        for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

gs::Ref<EngineObject> AssetBundle::Make(const Entry& e) {
    String stem = String::FromUtf8(Stem(e.file));
    std::string label = "AssetBundle " + U8(name()) + " asset '" + e.name.ToUtf8() + "'";
    switch (e.kind) {
        case AssetKind::Template: {
            Json doc = Json::parse(e.data.begin(), e.data.end(), nullptr, false);
            if (doc.is_discarded()) {
                log::Error(String::FromUtf8(label + ": the template is not valid JSON"));
                return nullptr;
            }
            AssetResolver assets;
            assets.bundleAsset = [this](const String& n) { return LoadAsset(n); };
            assets.resource = [](const String& p, const std::string& k) {
                return Engine::Get().resources().LoadAny(p, k);
            };
            gs::Ref<GameObject> t = BuildTemplate(doc, assets, label);
            if (t && !doc.contains("name")) t->set_name(stem);
            return gs::Ref<EngineObject>(t.Get());
        }
        case AssetKind::Text: return gs::Ref<EngineObject>(new TextAsset(stem, e.data));
        case AssetKind::Texture: {
            gs::Ref<Texture2D> tex(new Texture2D(1, 1));
            if (!tex->LoadImage(e.data)) {
                log::Error(String::FromUtf8(label + ": not a PNG or JPG picture"));
                return nullptr;
            }
            tex->set_name(stem);
            return gs::Ref<EngineObject>(tex.Get());
        }
        case AssetKind::AudioClip: return gs::Ref<EngineObject>(AudioClip::FromBytes(stem, e.data, e.length).Get());
        case AssetKind::Skeleton: return gs::Ref<EngineObject>(new SkeletonAsset(stem, e.data, e.extra));
        default: return nullptr;
    }
}

gs::Ref<EngineObject> AssetBundle::LoadAsset(const String& name, AssetKind kind) {
    const Entry* e = Find(name);
    if (!e) return nullptr;
    if (kind != AssetKind::Any && e->kind != kind) return nullptr;
    if (auto it = loaded_.find(e->name); it != loaded_.end()) {
        if (!it->second) {
            log::Error(String::FromUtf8("AssetBundle " + U8(this->name()) + ": asset '" + e->name.ToUtf8() +
                                        "' refers to itself"));
            return nullptr;
        }
        if (Alive(it->second)) return it->second;
    }
    loaded_[e->name] = nullptr;   // marks the asset as being made
    gs::Ref<EngineObject> a = Make(*e);
    if (a) loaded_[e->name] = a;
    else loaded_.erase(e->name);
    return a;
}

gs::Ref<AssetBundleRequest> AssetBundle::LoadAssetAsync(const String& name, AssetKind kind) {
    gs::Ref<AssetBundleRequest> req(new AssetBundleRequest());
    gs::Ref<AssetBundle> self(this);
    Engine::Get().AddPoller([req, self, name, kind] {
        req->asset_ = self->LoadAsset(name, kind);
        req->Complete();
        return true;
    });
    return req;
}

std::vector<gs::Ref<TextAsset>> AssetBundle::LoadAllTextAssets() {
    std::vector<gs::Ref<TextAsset>> out;
    for (auto& a : LoadAllAssets(AssetKind::Text))
        if (auto* t = dynamic_cast<TextAsset*>(a.Get())) out.emplace_back(t);
    return out;
}

std::vector<gs::Ref<EngineObject>> AssetBundle::LoadAllAssets(AssetKind kind) {
    std::vector<gs::Ref<EngineObject>> out;
    if (IsDestroyed()) return out;
    std::vector<String> names;
    for (const Entry& e : entries_)
        if (kind == AssetKind::Any || e.kind == kind) names.push_back(e.name);
    for (const String& n : names)
        if (gs::Ref<EngineObject> a = LoadAsset(n, kind)) out.push_back(std::move(a));
    return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (IsDestroyed()) return;
    auto loaded = std::move(loaded_);
    loaded_.clear();
    if (unloadAllLoadedObjects) {
        Engine* e = Engine::Current();
        for (auto& [n, a] : loaded) {
            if (!Alive(a)) continue;
            if (auto* go = dynamic_cast<GameObject*>(a.Get()); go && e) e->DestroyImmediate(go);
            else DestroyAsset(a.Get());
        }
    }
    DestroyAsset(this);
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    std::vector<gs::Ref<AssetBundle>> all;
    for (AssetBundle* b : LoadedBundles()) all.emplace_back(b);
    for (auto& b : all) b->Unload(unloadAllObjects);
}

AssetBundle::~AssetBundle() { Forget(this); }

void AssetBundle::OnEngineDestroy() {
    Forget(this);
    entries_.clear();
    loaded_.clear();
}

}  // namespace gs::engine
