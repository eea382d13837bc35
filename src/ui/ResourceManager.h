#pragma once
// The process-wide registry of loaded asset bundles by category, the loaders every other
// part uses to get templates, sounds and text assets by name (bundles first, in
// registration order, then the built-in resources), the picture loader and the data-file
// descrambler. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "ui/BundleType.h"

namespace gs::widgets {
class UITexture;
}

namespace gs {

using widgets::UITexture;

class ResourceManager final : public engine::Component {
public:
    GS_HOST_OBJECT(ResourceManager)
    using Bundle = gs::Ref<engine::AssetBundle>;
    using Bytes = engine::Bytes;

    static gs::WeakRef<ResourceManager> mInstance;
    // Base of the content server for picture downloads (settings "ui.url"); the
    // server-info reply's "ImagePath" replaces it.
    static String url;
    static std::vector<Bundle> abActors, abEffects, abBuffs, abSounds, abImages, abInterfaces;
    static Bundle abCsv;
    static Bundle abCs;
    // The two kind tags of the data-file envelope; zero until Init.
    static std::array<uint8_t, 7> mfileHead, mfileHead2;
    static gs::Ref<engine::Texture2D> maskTexDefault;

    // Back to the values of the class's static initialisation (a new engine, tests).
    static void ResetStatics();

    static void Init();
    static void AddAssetBundle(engine::AssetBundle* bundle, BundleType type);
    static engine::AssetBundle* GetAssetBundle(BundleType type);
    static void ClearResAB(bool unloadAllLoadedObjects);
    static void ClearCsAB(bool unloadAllLoadedObjects);

    static engine::GameObject* LoadInterface(const String& name);
    static engine::GameObject* LoadActor(const String& name);
    static std::vector<gs::Ref<engine::TextAsset>> LoadActorTexts();
    static engine::AudioClip* LoadSound(const String& name);
    static engine::GameObject* LoadEffect(const String& name, engine::Transform* parent);
    static engine::GameObject* LoadEffect(const String& name, engine::Transform* parent, engine::Vector3 position,
                                          float scale, float fDestroyTime, bool bFlip);
    static engine::GameObject* LoadBuff(const String& name, engine::Transform* parent);
    static engine::GameObject* LoadBuff(const String& name, engine::Transform* parent, engine::Vector3 position,
                                        float scale, float fDestroyTime, bool bFlip);
    static engine::GameObject* LoadFuBen(const String& name, engine::Transform* parent);
    static engine::GameObject* LoadFuBen(const String& name, engine::Transform* parent, engine::Vector3 position,
                                         float scale, float fDestroyTime, bool bFlip);

    // Pictures by name into a texture widget: the Image bundles, the built-in "Image/<path>/",
    // the local cache, then the streaming assets and the content server (cached once).
    // The short form: full UV rectangle, not grey, local lookups on, no material or mask.
    static void LoadImage(const String& path, const String& fileName, UITexture* widget);
    static void LoadImage(const String& path, const String& fileName, UITexture* widget, engine::Rect rcUV,
                          bool bHeibai, bool ignoreLocal, const String& strMat, const String& strMask,
                          const engine::Vector2* offset, const engine::Vector2* scale);
    // Unwraps and decodes a picture file; null when the bytes are no PNG or JPG.
    static gs::Ref<engine::Texture2D> BytesToTexture(const Bytes& bytes);
    // Shows a texture on the widget with its shader and mask, and marks the widget with
    // path + name + the grey flag.
    static void setImage(const String& path, const String& name, UITexture* widget, bool grey, engine::Rect rcUV,
                         engine::Texture* texture, const String& strMat, const String& strMask,
                         const engine::Vector2* offset, const engine::Vector2* scale);

    // The data-file envelope: a 7-byte kind tag, a seed byte, the scrambled payload.
    // Unwraps `data` into `out` and answers true; answers false (out untouched) for a file
    // that is not wrapped, which passes unchanged.
    static bool Decrypt(const uint8_t* data, size_t size, Bytes& out);
    static Bytes Decrypt(const Bytes& data);
    static Bytes DecodeBytes(const Bytes& data) { return Decrypt(data); }
    // Scrambles a payload so that Decrypt gives it back (tests and content tools).
    static Bytes Encrypt(const Bytes& payload, uint8_t seed, bool secondTag = false);
    // The descrambling key: the decimal text of the global "Num", else of the default.
    static std::string KeyText();

    // Script-reachable facilities that only the downloaded scripts use; never called.
    void ForRegeditCode() {}

    const char* KindName() const noexcept override { return "ResourceManager"; }

private:
    engine::Routine CorLoadImage(String path, String fileName, gs::WeakRef<engine::Component> widget,
                                 engine::Rect rcUV, bool grey, bool ignoreLocal, String strMat, String strMask,
                                 std::optional<engine::Vector2> offset, std::optional<engine::Vector2> scale);
    friend struct ResourceManagerAccess;
    static gs::Ref<engine::EngineObject> Load(const String& name, BundleType type, engine::AssetKind kind);
    static gs::Ref<engine::EngineObject> FromBundles(const std::vector<Bundle>& list, const String& name,
                                                     engine::AssetKind kind);
    static std::vector<Bundle>* ListOf(BundleType type);
};

}  // namespace gs
