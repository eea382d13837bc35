#pragma once
// Assets: text assets, textures (decoded with stb), render textures, audio clips, skeleton
// data files, shaders and materials. Assets are engine objects; an unloaded or destroyed
// asset compares as none.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineObject.h"
#include "platform/engine/Math.h"

namespace gs::engine {

using Bytes = std::vector<uint8_t>;

enum class AssetKind : uint8_t { Any, Template, Text, Texture, AudioClip, Skeleton, Material };

// "template", "text", "texture", "audio", "skeleton", "material" (also "gameobject",
// "textasset", "texture2d", "audioclip"); Any for "" and unknown names.
AssetKind AssetKindFromName(const std::string& name);
const char* AssetKindName(AssetKind kind);

class TextAsset final : public EngineObject {
public:
    GS_HOST_OBJECT(TextAsset)
    TextAsset(String name, Bytes bytes) : bytes_(std::make_shared<const Bytes>(std::move(bytes))) {
        set_name(std::move(name));
    }
    const char* KindName() const noexcept override { return "TextAsset"; }
    const Bytes& bytes() const noexcept { return bytes_ ? *bytes_ : NoBytes(); }
    // The same bytes, shared: a reader that keeps them needs no copy, and they stay valid for
    // it after the asset is destroyed (the asset itself then answers none).
    std::shared_ptr<const Bytes> SharedBytes() const noexcept { return bytes_; }
    // UTF-8 decoded (a leading byte-order mark dropped, invalid sequences as U+FFFD).
    String text() const;

protected:
    void OnEngineDestroy() override { bytes_.reset(); }

private:
    static const Bytes& NoBytes() noexcept {
        static const Bytes none;
        return none;
    }
    std::shared_ptr<const Bytes> bytes_;
};

enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

class Texture : public EngineObject {
public:
    GS_HOST_OBJECT(Texture)
    const char* KindName() const noexcept override { return "Texture"; }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    TextureWrapMode wrapMode() const noexcept { return wrapMode_; }
    void set_wrapMode(TextureWrapMode m) noexcept { wrapMode_ = m; }
    FilterMode filterMode() const noexcept { return filterMode_; }
    void set_filterMode(FilterMode m) noexcept { filterMode_ = m; }

protected:
    int width_ = 0, height_ = 0;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    FilterMode filterMode_ = FilterMode::Bilinear;
};

// RGBA, 8 bits per channel, rows from the bottom up as the platform stores them.
class Texture2D final : public Texture {
public:
    GS_HOST_OBJECT(Texture2D)
    Texture2D(int width = 1, int height = 1);
    const char* KindName() const noexcept override { return "Texture2D"; }
    // Decodes PNG or JPG bytes; the texture takes the picture's size. False (and the
    // texture unchanged) when the bytes are no picture.
    bool LoadImage(const Bytes& data);
    Bytes EncodeToJPG(int quality = 75) const;
    Bytes EncodeToPNG() const;
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    bool Resize(int width, int height);
    void Apply() {}
    const std::vector<uint8_t>& pixels() const noexcept { return rgba_; }

protected:
    void OnEngineDestroy() override { std::vector<uint8_t>().swap(rgba_); }

private:
    std::vector<uint8_t> rgba_;
};

class RenderTexture final : public Texture {
public:
    GS_HOST_OBJECT(RenderTexture)
    RenderTexture(int width, int height, int depth = 24);
    const char* KindName() const noexcept override { return "RenderTexture"; }
    int depth() const noexcept { return depth_; }
    bool Create() { created_ = true; return true; }
    void Release() { created_ = false; }
    bool IsCreated() const noexcept { return created_; }
    static RenderTexture* active();
    static void set_active(RenderTexture* rt);

private:
    int depth_;
    bool created_ = false;
};

class AudioClip final : public EngineObject {
public:
    GS_HOST_OBJECT(AudioClip)
    AudioClip(String name, float length, int frequency = 44100, int channels = 2);
    const char* KindName() const noexcept override { return "AudioClip"; }
    // Reads the length from a WAV header; other formats need the length given.
    static gs::Ref<AudioClip> FromBytes(String name, const Bytes& bytes, float lengthHint);
    float length() const noexcept { return length_; }
    int frequency() const noexcept { return frequency_; }
    int channels() const noexcept { return channels_; }
    int samples() const noexcept { return static_cast<int>(length_ * static_cast<float>(frequency_)); }

private:
    float length_;
    int frequency_;
    int channels_;
};

// The files of a skeletal animation (skeleton JSON, atlas text, texture names), read by the
// skeletal-animation runtime.
class SkeletonAsset final : public EngineObject {
public:
    GS_HOST_OBJECT(SkeletonAsset)
    SkeletonAsset(String name, Bytes skeleton, Bytes atlas) : skeleton_(std::move(skeleton)), atlas_(std::move(atlas)) {
        set_name(std::move(name));
    }
    const char* KindName() const noexcept override { return "SkeletonAsset"; }
    const Bytes& skeletonJson() const noexcept { return skeleton_; }
    const Bytes& atlasText() const noexcept { return atlas_; }

private:
    Bytes skeleton_, atlas_;
};

class Shader final : public EngineObject {
public:
    GS_HOST_OBJECT(Shader)
    explicit Shader(String name) { set_name(std::move(name)); }
    const char* KindName() const noexcept override { return "Shader"; }
    // The shader of that name, or null when the engine knows none (EngineConfig settings
    // "shaders" adds names to the built-in list).
    static Shader* Find(const String& name);
};

class Material final : public EngineObject {
public:
    GS_HOST_OBJECT(Material)
    explicit Material(Shader* shader = nullptr);
    Material(const Material& other);
    const char* KindName() const noexcept override { return "Material"; }

    Shader* shader() const noexcept { return shader_.Get(); }
    void set_shader(Shader* s) { shader_ = gs::Ref<Shader>(s); }
    Texture* mainTexture() const { return GetTexture(String("_MainTex")); }
    void set_mainTexture(Texture* t) { SetTexture(String("_MainTex"), t); }
    Vector2 mainTextureOffset() const noexcept { return mainOffset_; }
    void set_mainTextureOffset(Vector2 v) noexcept { mainOffset_ = v; }
    Vector2 mainTextureScale() const noexcept { return mainScale_; }
    void set_mainTextureScale(Vector2 v) noexcept { mainScale_ = v; }
    Color color() const { return GetColor(String("_Color")); }
    void set_color(Color c) { SetColor(String("_Color"), c); }
    int renderQueue() const noexcept { return renderQueue_; }
    void set_renderQueue(int q) noexcept { renderQueue_ = q; }

    void SetTexture(const String& name, Texture* t);
    Texture* GetTexture(const String& name) const;   // null when unset or destroyed
    bool HasProperty(const String& name) const;
    void SetVector(const String& name, Vector4 v) { vectors_[name] = v; }
    Vector4 GetVector(const String& name) const;
    void SetColor(const String& name, Color c) { colors_[name] = c; }
    Color GetColor(const String& name) const;
    void SetFloat(const String& name, float f) { floats_[name] = f; }
    float GetFloat(const String& name) const;

protected:
    void OnEngineDestroy() override;

private:
    gs::Ref<Shader> shader_;
    std::map<String, gs::Ref<Texture>> textures_;
    std::map<String, Vector4> vectors_;
    std::map<String, Color> colors_;
    std::map<String, float> floats_;
    Vector2 mainOffset_{0, 0};
    Vector2 mainScale_{1, 1};
    int renderQueue_ = -1;
};

// A picture of the screen at its current size (the headless screen is black).
gs::Ref<Texture2D> CaptureScreenshotAsTexture();

}  // namespace gs::engine
