#pragma once
// Built-in resources: a folder tree (EngineConfig::resourcesFolder) read by path without
// extension, as Resources.Load does. The file's extension gives its kind:
//   .prefab (a template document)  .png .jpg .jpeg (texture)  .wav .ogg .mp3 (audio clip)
//   .skeleton ({"skeleton": file, "atlas": file}, beside it)  .mat (material document)
//   anything else (text asset: .txt .bytes .json .xml .csv ...)
// Loaded assets are cached per path and kind; the same asset comes back each time.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/GameObject.h"

namespace gs::engine {

class Engine;

class ResourceStore {
public:
    explicit ResourceStore(Engine& engine);
    ~ResourceStore();

    // Null when nothing of that kind lies at the path (no error logged: callers decide).
    gs::Ref<EngineObject> Load(const String& path, AssetKind kind = AssetKind::Any);
    gs::Ref<EngineObject> LoadAny(const String& path, const std::string& kindName) {
        return Load(path, AssetKindFromName(kindName));
    }
    GameObject* LoadTemplate(const String& path);
    TextAsset* LoadText(const String& path);
    Texture2D* LoadTexture(const String& path);
    AudioClip* LoadAudioClip(const String& path);
    Material* LoadMaterial(const String& path);
    // Every asset of the kind in the folder and its subfolders, ordered by path.
    std::vector<gs::Ref<EngineObject>> LoadAll(const String& folder, AssetKind kind);
    std::vector<gs::Ref<TextAsset>> LoadAllText(const String& folder);

    void UnloadAsset(EngineObject* asset);
    // Drops cached assets nobody else holds; completes at the next frame.
    gs::Ref<AsyncOperation> UnloadUnusedAssets();

    Shader* FindShader(const String& name);
    void Shutdown();

private:
    std::filesystem::path Resolve(const String& path, AssetKind kind) const;
    gs::Ref<EngineObject> LoadFile(const std::filesystem::path& file, const String& path, AssetKind kind);

    Engine& engine_;
    std::map<std::pair<String, int>, gs::Ref<EngineObject>> cache_;
    std::map<String, gs::Ref<Shader>> shaders_;
};

// The platform's static view of the built-in resources of the running engine.
struct Resources {
    static gs::Ref<EngineObject> Load(const String& path, AssetKind kind = AssetKind::Any);
    template <class T> static T* Load(const String& path);
    static std::vector<gs::Ref<TextAsset>> LoadAllText(const String& folder);
    static gs::Ref<AsyncOperation> UnloadUnusedAssets();
    static void UnloadAsset(EngineObject* asset);
};

template <class T> struct AssetKindOf { static constexpr AssetKind value = AssetKind::Any; };
template <> struct AssetKindOf<GameObject> { static constexpr AssetKind value = AssetKind::Template; };
template <> struct AssetKindOf<TextAsset> { static constexpr AssetKind value = AssetKind::Text; };
template <> struct AssetKindOf<Texture2D> { static constexpr AssetKind value = AssetKind::Texture; };
template <> struct AssetKindOf<Texture> { static constexpr AssetKind value = AssetKind::Texture; };
template <> struct AssetKindOf<AudioClip> { static constexpr AssetKind value = AssetKind::AudioClip; };
template <> struct AssetKindOf<SkeletonAsset> { static constexpr AssetKind value = AssetKind::Skeleton; };
template <> struct AssetKindOf<Material> { static constexpr AssetKind value = AssetKind::Material; };

template <class T>
T* Resources::Load(const String& path) {
    gs::Ref<EngineObject> o = Load(path, AssetKindOf<T>::value);
    return dynamic_cast<T*>(o.Get());
}

// Lower-cases ASCII letters (asset names in bundles are lower-case).
String AsciiLower(const String& s);
// False for paths that leave their folder ("..", absolute paths, NUL).
bool IsSafeRelativePath(std::u16string_view path);

}  // namespace gs::engine
