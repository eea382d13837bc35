/*
 * Ties a widget to a named atlas entry and looks that entry up on each use, so no pointer to it is
 * kept between calls. Setters compare, store and mark the widget as changed. Filling builds
 * nothing here; it only checks that a tiled sprite does not need too many tiles.
 */
#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/UISprite.h"

#include <cmath>

#include "platform/clr/Log.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

using detail::Clamp01;

namespace {
// More tiles than this cannot be filled (four vertices each within one mesh).
constexpr double kMaxTiles = 65000.0 / 4.0;
}  // namespace

void UISprite::set_atlas(UIAtlas* a) {
    if (a == atlas()) return;
    mAtlas = gs::Ref<UIAtlas>(a);
    MarkAsChanged();
}

void UISprite::set_spriteName(const String& name) {
    if (name == mSpriteName) return;
    mSpriteName = name;
    MarkAsChanged();
}

const AtlasSprite* UISprite::GetAtlasSprite() const {
    UIAtlas* a = atlas();
    return a ? a->GetSprite(mSpriteName) : nullptr;
}

void UISprite::set_type(Type t) {
    if (t == mType) return;
    mType = t;
    MarkAsChanged();
}

void UISprite::set_fillDirection(FillDirection d) {
    if (d == mFillDirection) return;
    mFillDirection = d;
    MarkAsChanged();
}

void UISprite::set_fillAmount(float f) {
    // Clamped first, so setting 1.5 on a full sprite is no change.
    f = Clamp01(f);
    if (f == mFillAmount) return;
    mFillAmount = f;
    MarkAsChanged();
}

void UISprite::set_invert(bool v) {
    if (v == mInvert) return;
    mInvert = v;
    MarkAsChanged();
}

engine::Vector2 UISprite::pixelSize() const {
    const AtlasSprite* s = GetAtlasSprite();
    // An entry is found only through a live atlas, so atlas() is not null here.
    return s ? atlas()->SpritePixelSize(*s) : engine::Vector2{};
}

const engine::EngineObject* UISprite::batchKey() const {
    UIAtlas* a = atlas();
    if (!a) return nullptr;
    // Without a live material the atlas itself is the key, so its sprites can still batch
    // together.
    return engine::Alive(a->spriteMaterial) ? static_cast<const engine::EngineObject*>(a->spriteMaterial.Get()) : a;
}

void UISprite::OnFill() {
    if (mType != Type::Tiled) return;
    const AtlasSprite* s = GetAtlasSprite();
    if (!s) return;
    // Tiles with the inner rectangle, or the outer one when the inner has no area.
    engine::Rect tile = (s->inner.width > 0 && s->inner.height > 0) ? s->inner : s->outer;
    engine::Vector2 size = localSize();
    double tw = std::fabs(tile.width), th = std::fabs(tile.height);
    // Partial tiles count as whole ones. A 2048 by 2048 sprite with 16 by 16 tiles needs 128 * 128
    // = 16384, above the limit of 16250, and is logged. A tile with no area is put just over the
    // limit so that it is logged too.
    double tiles = tw > 0 && th > 0 ? std::ceil(std::fabs(size.x) / tw) * std::ceil(std::fabs(size.y) / th) : kMaxTiles + 1;
    // Negated so that a NaN count, for which every comparison is false, is logged as well.
    if (!(tiles <= kMaxTiles))
        log::Info(String("The tiled sprite (") + WidgetTools::GetHierarchy(gameObject()) +
                  String(") is too small.\nConsider using a bigger one."));
}

void UISprite::Serialize(engine::FieldIO& io) {
    UIWidget::Serialize(io);
    if (io.reading()) {
        // An atlas is a template carrying a UIAtlas: either may be named.
        gs::Ref<engine::EngineObject> a(mAtlas.Get());
        io.field("atlas", a);
        if (auto* go = dynamic_cast<engine::GameObject*>(a.Get()))
            mAtlas = gs::Ref<UIAtlas>(go->GetComponent<UIAtlas>());
        else
            mAtlas = gs::Ref<UIAtlas>(dynamic_cast<UIAtlas*>(a.Get()));
    } else {
        io.field("atlas", mAtlas);
    }
    io.field("spriteName", mSpriteName);
    Type t = mType;
    FillDirection d = mFillDirection;
    float f = mFillAmount;
    io.field("type", t);
    io.field("fillDirection", d);
    io.field("fillAmount", f);
    io.field("invert", mInvert);
    io.field("fillCenter", fillCenter);
    if (io.reading()) {
        // A value out of range keeps the current one, so a UISlicedSprite stays sliced as its
        // constructor set it.
        if (static_cast<int>(t) >= 0 && static_cast<int>(t) <= 3) mType = t;
        if (static_cast<int>(d) >= 0 && static_cast<int>(d) <= 4) mFillDirection = d;
        mFillAmount = Clamp01(f);
    }
}

}  // namespace gs::widgets
