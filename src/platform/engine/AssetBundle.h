#pragma once
// Asset bundles: zip archives holding "manifest.json",
//   {"assets": [{"name": "panel", "kind": "template", "file": "panel.prefab"},
//               {"name": "bg", "kind": "texture", "file": "bg.png"},
//               {"name": "click", "kind": "audio", "file": "click.wav", "length": 0.5},
//               {"name": "hero", "kind": "skeleton", "file": "hero.json", "atlas": "hero.atlas"},
//               {"name": "st_item", "kind": "text", "file": "ST_Item.csv"}]}
// Names are lower-case (they are lower-cased when read). The whole archive is read and
// checked when the bundle loads: a broken or truncated bundle gives a clear error and no
// bundle. Assets are made on first request and stay the same objects until the bundle is
// unloaded with its loaded objects.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/GameObject.h"

namespace gs::engine {

class AssetBundle;

class AssetBundleCreateRequest final : public AsyncOperation {
public:
    GS_HOST_OBJECT(AssetBundleCreateRequest)
    AssetBundle* assetBundle() const noexcept;
    const std::string& error() const noexcept { return error_; }

private:
    friend class AssetBundle;
    gs::Ref<AssetBundle> bundle_;
    std::string error_;
};

class AssetBundleRequest final : public AsyncOperation {
public:
    GS_HOST_OBJECT(AssetBundleRequest)
    EngineObject* asset() const noexcept { return Alive(asset_) ? asset_.Get() : nullptr; }

private:
    friend class AssetBundle;
    gs::Ref<EngineObject> asset_;
};

class AssetBundle final : public EngineObject {
public:
    GS_HOST_OBJECT(AssetBundle)
    struct Entry {
        String name;        // lower-case
        AssetKind kind;
        std::string file;
        Bytes data;
        Bytes extra;        // a skeleton's atlas
        float length = 0;   // an audio clip's length when the file does not tell
    };

    ~AssetBundle() override;
    const char* KindName() const noexcept override { return "AssetBundle"; }

    // Null, with the reason logged (and in *error), for a missing, broken or truncated file
    // and for a file that is loaded already.
    static gs::Ref<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);
    static gs::Ref<AssetBundle> LoadFromMemory(const Bytes& bytes, std::string* error = nullptr);
    // Reads and checks the archive off the main thread; completes on a later frame.
    static gs::Ref<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path);
    // Bundles loaded and not unloaded.
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();

    bool Contains(const String& name) const;
    std::vector<String> GetAllAssetNames() const;
    // The asset of that name when it is of the kind (Any: whatever it is); null otherwise.
    gs::Ref<EngineObject> LoadAsset(const String& name, AssetKind kind = AssetKind::Any);
    template <class T> T* LoadAsset(const String& name);
    gs::Ref<AssetBundleRequest> LoadAssetAsync(const String& name, AssetKind kind = AssetKind::Any);
    // Every text asset, in manifest order.
    std::vector<gs::Ref<TextAsset>> LoadAllTextAssets();
    std::vector<gs::Ref<EngineObject>> LoadAllAssets(AssetKind kind = AssetKind::Any);
    // Unloads the bundle (it compares as none); with unloadAllLoadedObjects every asset
    // made from it is destroyed too, otherwise they stay usable.
    void Unload(bool unloadAllLoadedObjects);
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    const std::string& sourcePath() const noexcept { return path_; }

protected:
    void OnEngineDestroy() override;

private:
    struct Parsed {
        std::vector<Entry> entries;
        std::string error;
    };
    static Parsed Parse(const Bytes& archive, const std::string& label);
    static Parsed ParseFile(const std::filesystem::path& path);
    static gs::Ref<AssetBundle> Adopt(Parsed parsed, const std::string& path, std::string* error);
    const Entry* Find(const String& name) const;
    gs::Ref<EngineObject> Make(const Entry& e);

    std::string path_;
    std::vector<Entry> entries_;
    std::map<String, gs::Ref<EngineObject>> loaded_;
};

template <class T>
T* AssetBundle::LoadAsset(const String& name) {
    AssetKind k = AssetKind::Any;
    if constexpr (std::is_same_v<T, GameObject>) k = AssetKind::Template;
    else if constexpr (std::is_same_v<T, TextAsset>) k = AssetKind::Text;
    else if constexpr (std::is_base_of_v<Texture, T>) k = AssetKind::Texture;
    else if constexpr (std::is_same_v<T, AudioClip>) k = AssetKind::AudioClip;
    else if constexpr (std::is_same_v<T, SkeletonAsset>) k = AssetKind::Skeleton;
    return dynamic_cast<T*>(LoadAsset(name, k).Get());
}

}  // namespace gs::engine
