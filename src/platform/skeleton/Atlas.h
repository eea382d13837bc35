#pragma once
// Texture atlases in the runtime's text format (see README.md): pages, each a texture of a
// known size, and named regions on them. Plain data: no engine calls, safe to read on any
// thread and to share once read.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/clr/String.h"

namespace gs::skeleton {

// Pixel layout of a page's texture.
enum class Format { Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888, RGBA8888 };
enum class TextureFilter { Nearest, Linear, MipMap };
enum class TextureWrap { Clamp, Repeat };

struct AtlasPage {
    String name;                       // the texture's file name
    int32_t width = 0, height = 0;     // pixels
    Format format = Format::RGBA8888;
    TextureFilter minFilter = TextureFilter::Linear, magFilter = TextureFilter::Linear;
    TextureWrap uWrap = TextureWrap::Clamp, vWrap = TextureWrap::Clamp;
};

struct AtlasRegion {
    String name;
    std::shared_ptr<const AtlasPage> page;
    int32_t x = 0, y = 0;                        // where it lies on the page
    int32_t width = 0, height = 0;               // the packed picture (unrotated)
    int32_t originalWidth = 0, originalHeight = 0;   // before blank borders were trimmed
    int32_t offsetX = 0, offsetY = 0;            // of the packed picture inside the original
    int32_t index = -1;                          // frame number, -1 for none
    bool rotate = false;                         // turned 90 degrees on the page
    float u = 0, v = 0, u2 = 0, v2 = 0;          // texture coordinates of its corners
};

class Atlas {
public:
    // Reads atlas text; FormatException "<fileName>: line N: <reason>" on any fault.
    static std::shared_ptr<const Atlas> Read(std::string_view text, const String& fileName);

    const std::vector<std::shared_ptr<const AtlasPage>>& pages() const noexcept { return pages_; }
    const std::vector<std::shared_ptr<const AtlasRegion>>& regions() const noexcept { return regions_; }
    // The first region of that name; null when there is none.
    std::shared_ptr<const AtlasRegion> FindRegion(const String& name) const;

    // Text larger than this is refused unread.
    static constexpr std::size_t MaxBytes = 64u << 20;

private:
    std::vector<std::shared_ptr<const AtlasPage>> pages_;
    std::vector<std::shared_ptr<const AtlasRegion>> regions_;
};

}  // namespace gs::skeleton
