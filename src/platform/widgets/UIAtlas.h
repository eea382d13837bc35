#pragma once
// Atlases: a component on a template that lists named sprites (rectangles of one texture).
// Template fields: "coordinates" (0 pixels, 1 texture coordinates), "pixelSize",
// "material" (reference), "replacement" (reference to another atlas), and
//   "sprites": [{"name": "btn", "outer": [x, y, w, h], "inner": [x, y, w, h],
//                "padding": [left, right, top, bottom]}]   (inner and padding optional)
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/engine/GameObject.h"

namespace gs::widgets {

struct AtlasSprite {
    String name;
    engine::Rect outer;
    engine::Rect inner;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    bool hasPadding() const noexcept { return paddingLeft || paddingRight || paddingTop || paddingBottom; }
};

class UIAtlas final : public WidgetComponent {
public:
    enum class Coordinates { Pixels = 0, TexCoords = 1 };

    GS_HOST_OBJECT(UIAtlas)
    const char* KindName() const noexcept override { return "UIAtlas"; }

    Coordinates coordinates = Coordinates::Pixels;
    float pixelSize = 1;
    gs::Ref<engine::Material> spriteMaterial;
    // Another atlas that stands in for this one (everything is read from it).
    gs::Ref<UIAtlas> replacement;
    std::vector<AtlasSprite> spriteList;

    engine::Texture* texture() const;
    // The sprite of that name (of the replacement when there is one); null when unknown.
    const AtlasSprite* GetSprite(const String& name) const;
    // Names of every sprite, in list order.
    std::vector<String> GetListOfSprites() const;
    // Names that contain the text (every name for an empty one).
    std::vector<String> GetListOfSprites(const String& match) const;
    // A sprite's size in pixels (outer rectangle; texture coordinates scaled by the texture).
    engine::Vector2 SpritePixelSize(const AtlasSprite& s) const;
    // Marks every sprite widget that uses this atlas.
    void MarkAsDirty();

    void Serialize(engine::FieldIO& io) override;

private:
    const UIAtlas* Resolve() const;
};

}  // namespace gs::widgets
