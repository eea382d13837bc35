// Pictures by name into texture widgets: Image bundles, built-ins, the local cache, then a
// web request (streaming assets, content server) whose answer is cached once.
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Web.h"
#include "ui/DiversePlatformPath.h"
#include "ui/ImageWidget.h"
#include "ui/ResourceManager.h"

namespace gs {

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Both setImage, which names the object, and LoadImage, which compares that name, use this text,
// so the two must stay the same.
String GreyText(bool grey) { return String(grey ? "True" : "False"); }

// Cuts the last four characters as the extension: "hero.png" gives "hero". A name of four
// characters or fewer is kept whole.
String ShortName(const String& fileName) {
    return fileName.Length() < 5 ? fileName : fileName.Substring(0, fileName.Length() - 4);
}

fs::path CacheFolder(const String& path) {
    return fs::path((DiversePlatformPath::GetLocalDataPath() + path).ToUtf8());
}

fs::path CacheFile(const String& path, const String& fileName) {
    return fs::path((DiversePlatformPath::GetLocalDataPath() + path + String("/") + fileName).ToUtf8());
}

bool ReadFile(const fs::path& p, Bytes& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written to "<file>.part" and renamed, never over a file that is there.
void WriteCacheOnce(const String& path, const String& fileName, const Bytes& bytes) {
    std::error_code ec;
    // Errors are left to the write below: without the folder the stream does not open and the
    // warning follows.
    fs::create_directories(CacheFolder(path), ec);
    const fs::path file = CacheFile(path, fileName);
    if (fs::exists(file, ec)) return;
    // The final name appears only by the rename, so a write cut short leaves no half picture under
    // it for LoadImage to read.
    fs::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            fs::remove(part, ec);
            Logger::LogWarning(String("LoadImage:can't write cache ") + String::FromUtf8(file.string()));
            return;
        }
    }
    // Looked at again because a rename could replace a file that appeared during the write.
    if (fs::exists(file, ec)) {
        fs::remove(part, ec);
        return;
    }
    fs::rename(part, file, ec);
    if (ec) fs::remove(part, ec);
}

bool HttpUrl(const String& url) {
    return url.StartsWith(String("http://"), StringComparison::OrdinalIgnoreCase) ||
           url.StartsWith(String("https://"), StringComparison::OrdinalIgnoreCase);
}

// Owns copies of the arguments of one load: offset and scale reach LoadImage as pointers that may
// not outlast its call, while the routine goes on.
struct ImageArgs {
    String path, fileName, shortName;
    bool grey = false;
    bool ignoreLocal = false;
    Rect uv{0, 0, 1, 1};
    String strMat, strMask;
    std::optional<Vector2> offset, scale;
};

ImageArgs MakeArgs(const String& path, const String& fileName, Rect uv, bool grey, bool ignoreLocal,
                   const String& strMat, const String& strMask, std::optional<Vector2> offset,
                   std::optional<Vector2> scale) {
    ImageArgs a;
    a.path = path;
    a.fileName = fileName;
    a.shortName = ShortName(fileName);
    a.grey = grey;
    a.ignoreLocal = ignoreLocal;
    a.uv = uv;
    a.strMat = strMat;
    a.strMask = strMask;
    a.offset = offset;
    a.scale = scale;
    return a;
}

// The picture of a finished request: its bytes unwrapped and decoded, or null with the
// reason in *why.
gs::Ref<Texture2D> Decoded(const WebRequest& req, String* why) {
    if (!req.error().IsEmpty()) {
        *why = req.error();
        return nullptr;
    }
    gs::Ref<Texture2D> t = ResourceManager::BytesToTexture(req.bytes());
    if (!t) *why = String("the answer is no picture");
    return t;
}

}  // namespace

gs::Ref<Texture2D> ResourceManager::BytesToTexture(const Bytes& bytes) {
    Bytes plain;
    // Data without the envelope tag makes Decrypt return false and is decoded as it stands, so
    // wrapped and plain pictures both work.
    const Bytes& pic = Decrypt(bytes.data(), bytes.size(), plain) ? plain : bytes;
    gs::Ref<Texture2D> t(new Texture2D(1, 1));
    if (!t->LoadImage(pic)) return nullptr;
    t->set_wrapMode(TextureWrapMode::Clamp);
    return t;
}

void ResourceManager::setImage(const String& path, const String& name, UITexture* widget, bool grey, Rect rcUV,
                               Texture* texture, const String& strMat, const String& strMask, const Vector2* offset,
                               const Vector2* scale) {
    // The "__" prefix marks textures that Apply decoded for one widget; they are destroyed when
    // replaced. Textures without it, such as bundle or Resources assets, may be in use elsewhere
    // and are left alone.
    if (Texture* old = ui::texw::MainTexture(widget); Alive(old) && old->name().StartsWith(String("__")))
        DestroyAsset(old);
    ui::texw::SetMainTexture(widget, nullptr);
    gs::Ref<Material> mat;
    if (strMat.IsEmpty()) {
        mat = gs::Ref<Material>(new Material(Shader::Find(String(grey ? "Unlit/Heibai Colored" : "Unlit/Transparent Colored"))));
    } else {
        // Tries the name under "Unlit/" first, then as a full shader name.
        Shader* shader = Shader::Find(String("Unlit/") + strMat);
        if (!shader) shader = Shader::Find(strMat);
        mat = gs::Ref<Material>(new Material(shader));
        Texture* mask = nullptr;
        // The mask is sought in the mask folder, then as a full resource path, then in the bundles
        // by lower-case name; the default mask stands in when none is found or none was asked for.
        if (!strMask.IsEmpty()) {
            mask = Resources::Load<Texture2D>(String("Image/Mask/") + strMask);
            if (!mask) mask = Resources::Load<Texture2D>(strMask);
            if (!mask) {
                const String key = strMask.ToLowerInvariant();
                for (const auto& b : abImages)
                    if (Alive(b) && b->Contains(key)) {
                        mask = b->LoadAsset<Texture2D>(key);
                        break;
                    }
            }
        }
        mat->SetTexture(String("_Mask"), mask ? mask : maskTexDefault.Get());
    }
    mat->set_mainTexture(texture);
    if (offset) mat->set_mainTextureOffset(*offset);
    if (scale) mat->set_mainTextureScale(*scale);
    ui::texw::SetMaterial(widget, mat.Get());
    ui::texw::SetMainTexture(widget, texture);
    ui::texw::SetUV(widget, rcUV);
    GameObject* go = ui::texw::Object(widget);
    // The name records what is shown: path "Icon", name "hero" and no grey give "IconheroFalse",
    // which LoadImage checks to skip a repeated load.
    go->set_name(path + name + GreyText(grey));
    // An active widget has to be told of the change; an inactive one is switched on instead.
    if (go->activeSelf())
        ui::texw::MarkChanged(widget);
    else
        go->SetActive(true);
}

void ResourceManager::LoadImage(const String& path, const String& fileName, UITexture* widget) {
    LoadImage(path, fileName, widget, Rect{0, 0, 1, 1}, false, false, String(), String(), nullptr, nullptr);
}

namespace {

// Applies a decoded picture and names its texture after the widget.
void Apply(const ImageArgs& a, UITexture* widget, Texture2D* tex) {
    ResourceManager::setImage(a.path, a.shortName, widget, a.grey, a.uv, tex, a.strMat, a.strMask, a.offset ? &*a.offset : nullptr,
          a.scale ? &*a.scale : nullptr);
    // Follows setImage, which has just renamed the object. The prefix makes the next setImage on
    // this widget destroy the texture.
    tex->set_name(String("__") + ui::texw::Object(widget)->name());
}

}  // namespace

// Bundles, built-in pictures and the cache are answered within the call; when none has the
// picture, a routine on the ResourceManager instance fetches it. Each refusal is logged and leaves
// the widget as it was.
void ResourceManager::LoadImage(const String& path, const String& fileName, UITexture* widget, Rect rcUV,
                                bool bHeibai, bool ignoreLocal, const String& strMat, const String& strMask,
                                const Vector2* offset, const Vector2* scale) {
    if (fileName.IsEmpty()) {
        Logger::LogWarning("LoadImage:fileName is null");
        return;
    }
    GameObject* go = widget ? ui::texw::Object(widget) : nullptr;
    if (!Alive(go)) {
        Logger::LogWarning(String("LoadImage:widget is null ") + fileName);
        return;
    }
    // Both parts end up in a cache path and a URL, so they are checked before either is built.
    if (!DiversePlatformPath::IsSafeRelativeName(path) || !DiversePlatformPath::IsSafeRelativeName(fileName)) {
        Logger::LogWarning(String("LoadImage:refused name ") + path + String("/") + fileName);
        return;
    }
    const ImageArgs a = MakeArgs(path, fileName, rcUV, bHeibai, ignoreLocal, strMat, strMask,
                                 offset ? std::optional<Vector2>(*offset) : std::nullopt,
                                 scale ? std::optional<Vector2>(*scale) : std::nullopt);

    // Path, short name and grey flag decide whether the widget already shows the picture; if so,
    // it only has to be visible.
    if (go->name() == path + a.shortName + GreyText(bHeibai)) {
        if (!go->activeSelf()) go->SetActive(true);
        return;
    }
    Texture* tex = nullptr;
    const String key = a.shortName.ToLowerInvariant();
    // A bundle that lists the key but yields no texture does not end the search; the next one is
    // tried.
    for (const auto& b : abImages)
        if (Alive(b) && b->Contains(key))
            if ((tex = b->LoadAsset<Texture2D>(key))) break;
    // With ignoreLocal the built-in picture is passed over here and tried by CorLoadImage after
    // the server.
    if (!tex && !ignoreLocal) tex = Resources::Load<Texture2D>(String("Image/") + path + String("/") + a.shortName);
    if (tex) {
        setImage(path, a.shortName, widget, bHeibai, rcUV, tex, strMat, strMask, offset, scale);
        return;
    }
    const fs::path cache = CacheFile(path, fileName);
    std::error_code ec;
    // Also consulted under ignoreLocal. A file that does not decode is deleted, because
    // WriteCacheOnce would never replace it and each later load would meet it again.
    if (fs::is_regular_file(cache, ec)) {
        Bytes bytes;
        gs::Ref<Texture2D> t = ReadFile(cache, bytes) ? BytesToTexture(bytes) : nullptr;
        if (t) {
            Apply(a, widget, t.Get());
            return;
        }
        Logger::LogWarning(String("LoadImage:cache file is no picture, deleted ") + String::FromUtf8(cache.string()));
        fs::remove(cache, ec);
    }
    auto rm = mInstance.Lock();
    if (!rm || !rm->isActiveAndEnabled()) {
        Logger::LogWarning(String("LoadImage:no ResourceManager to fetch ") + fileName);
        return;
    }
    rm->StartRoutine(rm->CorLoadImage(a.path, a.fileName, gs::WeakRef<Component>(ui::texw::AsComponent(widget)), a.uv,
                                      a.grey, a.ignoreLocal, a.strMat, a.strMask, a.offset, a.scale));
}

// Tries streaming assets, then the server; with ignoreLocal the server comes first, then the
// built-in picture, then streaming assets. The parameters are taken by value because the routine
// outlasts the caller's arguments.
Routine ResourceManager::CorLoadImage(String path, String fileName, gs::WeakRef<Component> owner, Rect rcUV,
                                      bool grey, bool ignoreLocal, String strMat, String strMask,
                                      std::optional<Vector2> offset, std::optional<Vector2> scale) {
    const ImageArgs a = MakeArgs(path, fileName, rcUV, grey, ignoreLocal, strMat, strMask, offset, scale);
    // The widget may go while a request runs: it is held weakly and checked after each answer.
    gs::Ref<Component> held;
    UITexture* widget = nullptr;
    // Locks the owner again and refreshes held and widget. It has to run after each wait and
    // before widget is used; held then keeps the component from being freed until the next check.
    auto alive = [&] {
        held = owner.Lock();
        widget = held ? ui::texw::FromComponent(held.Get()) : nullptr;
        return widget != nullptr && Alive(ui::texw::Object(widget));
    };
    const String rel = path + String("/") + fileName;
    const String streaming = DiversePlatformPath::GetStreamingAssetsPath();
    // Copied once, so the request and its log lines keep one base even if url changes meanwhile.
    const String server = url;

    auto get = [&](const String& base, int timeout) {
        Logger::LogInfo(String("CorLoadImage start:") + base + rel);
        gs::Ref<WebRequest> req = WebRequest::Get(base + rel);
        req->set_timeout(timeout);
        return req;
    };
    auto serverFailed = [&](const String& why) {
        Logger::LogWarning(String("Load") + server + rel + String("faild due to") + why);
    };
    auto streamingFailed = [&](const String& why) {
        Logger::LogInfo(String("Load") + streaming + rel + String("faild due to") + why);
    };

    String why;
    if (!ignoreLocal) {
        gs::Ref<WebRequest> req = get(streaming, 0);
        co_await req->SendWebRequest();
        if (!alive()) co_return;
        if (gs::Ref<Texture2D> t = Decoded(*req, &why)) {
            Apply(a, widget, t.Get());
            co_return;
        }
        streamingFailed(why);
        req->Dispose();
    }
    // Any other base counts as a failed server: nothing is sent, and under ignoreLocal the
    // fallbacks below still get their turn.
    if (!HttpUrl(server)) {
        serverFailed(String(" a base that is not http or https"));
    } else {
        gs::Ref<WebRequest> req = get(server, 120);
        co_await req->SendWebRequest();
        if (!alive()) co_return;
        if (gs::Ref<Texture2D> t = Decoded(*req, &why)) {
            Apply(a, widget, t.Get());
            // Stores the answer as received, envelope included; the cache read goes through
            // BytesToTexture and unwraps it the same way. Streaming answers are not stored.
            WriteCacheOnce(path, fileName, req->bytes());
            co_return;
        }
        serverFailed(why);
        req->Dispose();
    }
    // Without ignoreLocal the built-in picture and streaming assets were tried before the server,
    // so nothing is left.
    if (!ignoreLocal) co_return;
    // With a base that is not http(s) nothing was awaited yet: the widget is still to be looked up.
    if (!alive()) co_return;
    if (Texture2D* tex = Resources::Load<Texture2D>(String("Image/") + path + String("/") + a.shortName)) {
        // Not through Apply: a "__" name would let the next setImage destroy an asset that
        // Resources may hand out again.
        setImage(path, a.shortName, widget, grey, rcUV, tex, strMat, strMask, a.offset ? &*a.offset : nullptr,
                 a.scale ? &*a.scale : nullptr);
        co_return;
    }
    // The last source; a failure here is logged and leaves the widget unchanged.
    gs::Ref<WebRequest> req = get(streaming, 0);
    co_await req->SendWebRequest();
    if (!alive()) co_return;
    if (gs::Ref<Texture2D> t = Decoded(*req, &why))
        Apply(a, widget, t.Get());
    else
        streamingFailed(why);
}

}  // namespace gs
