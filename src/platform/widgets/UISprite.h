#pragma once
// Sprites: a named rectangle of an atlas. An unknown name is kept and has no size.
#include "platform/widgets/UIAtlas.h"
#include "platform/widgets/UIWidget.h"

namespace gs::widgets {

class UISprite : public UIWidget {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillDirection { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    GS_HOST_OBJECT(UISprite)
    const char* KindName() const noexcept override { return "UISprite"; }

    UIAtlas* atlas() const noexcept { return engine::Alive(mAtlas) ? mAtlas.Get() : nullptr; }
    void set_atlas(UIAtlas* a);
    const String& spriteName() const noexcept { return mSpriteName; }
    void set_spriteName(const String& name);
    // The atlas entry of spriteName; null when the name is unknown or there is no atlas.
    const AtlasSprite* GetAtlasSprite() const;

    Type type() const noexcept { return mType; }
    void set_type(Type t);
    FillDirection fillDirection() const noexcept { return mFillDirection; }
    void set_fillDirection(FillDirection d);
    float fillAmount() const noexcept { return mFillAmount; }
    void set_fillAmount(float f);   // clamped to 0..1
    bool invert() const noexcept { return mInvert; }
    void set_invert(bool v);
    bool fillCenter = true;

    engine::Vector2 pixelSize() const override;
    const engine::EngineObject* batchKey() const override;
    void OnFill() override;
    void Serialize(engine::FieldIO& io) override;

protected:
    Type mType = Type::Simple;

private:
    gs::Ref<UIAtlas> mAtlas;
    String mSpriteName;
    FillDirection mFillDirection = FillDirection::Radial360;
    float mFillAmount = 1;
    bool mInvert = false;
};

// A sprite drawn in nine slices.
class UISlicedSprite final : public UISprite {
public:
    GS_HOST_OBJECT(UISlicedSprite)
    const char* KindName() const noexcept override { return "UISlicedSprite"; }
    UISlicedSprite() { mType = Type::Sliced; }
};

}  // namespace gs::widgets
