// Assets: text decoding, pictures through stb, audio clip lengths, materials.
#include "platform/engine/Assets.h"

#include <algorithm>
#include <cstring>
#include <limits>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace gs::engine {

AssetKind AssetKindFromName(const std::string& n) {
    std::string s;
    for (char c : n) s += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (s == "template" || s == "gameobject" || s == "prefab") return AssetKind::Template;
    if (s == "text" || s == "textasset") return AssetKind::Text;
    if (s == "texture" || s == "texture2d") return AssetKind::Texture;
    if (s == "audio" || s == "audioclip") return AssetKind::AudioClip;
    if (s == "skeleton") return AssetKind::Skeleton;
    if (s == "material") return AssetKind::Material;
    return AssetKind::Any;
}

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template: return "template";
        case AssetKind::Text: return "text";
        case AssetKind::Texture: return "texture";
        case AssetKind::AudioClip: return "audio";
        case AssetKind::Skeleton: return "skeleton";
        case AssetKind::Material: return "material";
        default: return "any";
    }
}

String TextAsset::text() const {
    const Bytes& b = bytes();
    std::string_view v(reinterpret_cast<const char*>(b.data()), b.size());
    if (v.size() >= 3 && static_cast<unsigned char>(v[0]) == 0xEF && static_cast<unsigned char>(v[1]) == 0xBB &&
        static_cast<unsigned char>(v[2]) == 0xBF)
        v.remove_prefix(3);
    return String::FromUtf8(v);
}

// ---------------------------------------------------------------- textures

Texture2D::Texture2D(int width, int height) {
    width_ = std::clamp(width, 1, 16384);
    height_ = std::clamp(height, 1, 16384);
    rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

bool Texture2D::LoadImage(const Bytes& data) {
    if (data.empty() || data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &n, 4);
    if (!px) return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        stbi_image_free(px);
        return false;
    }
    width_ = w;
    height_ = h;
    size_t row = static_cast<size_t>(w) * 4;
    rgba_.resize(row * static_cast<size_t>(h));
    // stb gives top row first; the platform's rows go bottom up.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba_[static_cast<size_t>(h - 1 - y) * row], px + static_cast<size_t>(y) * row, row);
    stbi_image_free(px);
    return true;
}

namespace {
void AppendBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<Bytes*>(ctx);
    auto* p = static_cast<uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

std::vector<uint8_t> TopDown(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> out(rgba.size());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * row], &rgba[static_cast<size_t>(h - 1 - y) * row], row);
    return out;
}
}  // namespace

Bytes Texture2D::EncodeToJPG(int quality) const {
    Bytes out;
    if (rgba_.empty()) return out;
    auto top = TopDown(rgba_, width_, height_);
    stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 4, top.data(), std::clamp(quality, 1, 100));
    return out;
}

Bytes Texture2D::EncodeToPNG() const {
    Bytes out;
    if (rgba_.empty()) return out;
    auto top = TopDown(rgba_, width_, height_);
    stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, top.data(), width_ * 4);
    return out;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (rgba_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || rgba_.empty()) return;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    auto b = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = b(c.r);
    p[1] = b(c.g);
    p[2] = b(c.b);
    p[3] = b(c.a);
}

bool Texture2D::Resize(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return false;
    width_ = width;
    height_ = height;
    rgba_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return true;
}

namespace {
RenderTexture* gActiveRenderTexture = nullptr;
}

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}
RenderTexture* RenderTexture::active() { return Alive(gActiveRenderTexture) ? gActiveRenderTexture : nullptr; }
void RenderTexture::set_active(RenderTexture* rt) { gActiveRenderTexture = rt; }

// ---------------------------------------------------------------- audio

AudioClip::AudioClip(String name, float length, int frequency, int channels)
    : length_(length < 0 ? 0 : length), frequency_(frequency), channels_(channels) {
    set_name(std::move(name));
}

gs::Ref<AudioClip> AudioClip::FromBytes(String name, const Bytes& b, float lengthHint) {
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
               static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    };
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8; };
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0) {
        uint32_t rate = 0, channels = 0, bits = 0;
        size_t pos = 12;
        while (pos + 8 <= b.size()) {
            uint32_t size = u32(pos + 4);
            if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= b.size()) {
                channels = u16(pos + 10);
                rate = u32(pos + 12);
                bits = u16(pos + 22);
            } else if (std::memcmp(b.data() + pos, "data", 4) == 0 && rate && channels && bits) {
                uint64_t avail = std::min<uint64_t>(size, b.size() - pos - 8);
                double frames = static_cast<double>(avail) / (channels * ((bits + 7) / 8));
                return gs::Ref<AudioClip>(new AudioClip(std::move(name), static_cast<float>(frames / rate),
                                                        static_cast<int>(rate), static_cast<int>(channels)));
            }
            uint64_t next = static_cast<uint64_t>(pos) + 8 + size + (size & 1);
            if (next > b.size()) break;
            pos = static_cast<size_t>(next);
        }
    }
    return gs::Ref<AudioClip>(new AudioClip(std::move(name), lengthHint));
}

// ---------------------------------------------------------------- materials

Material::Material(Shader* shader) : shader_(shader) { set_name(String(shader ? shader->name() : String())); }

Material::Material(const Material& other)
    : EngineObject(),
      shader_(other.shader_),
      textures_(other.textures_),
      vectors_(other.vectors_),
      colors_(other.colors_),
      floats_(other.floats_),
      mainOffset_(other.mainOffset_),
      mainScale_(other.mainScale_),
      renderQueue_(other.renderQueue_) {
    set_name(other.name());
}

void Material::SetTexture(const String& name, Texture* t) { textures_[name] = gs::Ref<Texture>(t); }

Texture* Material::GetTexture(const String& name) const {
    auto it = textures_.find(name);
    return it != textures_.end() && Alive(it->second) ? it->second.Get() : nullptr;
}

bool Material::HasProperty(const String& name) const {
    return textures_.count(name) || vectors_.count(name) || colors_.count(name) || floats_.count(name);
}

Vector4 Material::GetVector(const String& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4{} : it->second;
}

Color Material::GetColor(const String& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

float Material::GetFloat(const String& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::OnEngineDestroy() { textures_.clear(); }

}  // namespace gs::engine
