/*
 * Decides which texture and material the widget draws with and tells the panel when either
 * changes. The texture falls back from the widget's own reference to the material's, and both
 * pixelSize and batchKey build on that lookup. Setters return early on an equal value, so no
 * needless rebuild is asked for.
 */
#include "platform/widgets/UITexture.h"

#include <cmath>

#include "platform/engine/Serialize.h"

namespace gs::widgets {

engine::Texture* UITexture::mainTexture() const {
    if (engine::Alive(mTexture)) return mTexture.Get();
    engine::Material* m = material();
    return m ? m->mainTexture() : nullptr;
}

void UITexture::set_mainTexture(engine::Texture* t) {
    if (t == mTexture.Get()) return;
    mTexture = gs::Ref<engine::Texture>(t);
    MarkAsChanged();
}

void UITexture::set_material(engine::Material* m) {
    if (m == mMaterial.Get()) return;
    mMaterial = gs::Ref<engine::Material>(m);
    MarkAsChanged();
}

void UITexture::set_uvRect(engine::Rect r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return;
    if (r == mRect) return;
    mRect = r;
    MarkAsChanged();
}

engine::Vector2 UITexture::pixelSize() const {
    engine::Texture* t = mainTexture();
    if (!t) return {};
    // A negative uvRect size still gives a positive pixel size: a 256 by 128 texture with width
    // -0.5 and height 1 yields 128 by 128.
    return {static_cast<float>(t->width()) * std::fabs(mRect.width), static_cast<float>(t->height()) * std::fabs(mRect.height)};
}

const engine::EngineObject* UITexture::batchKey() const {
    if (engine::Material* m = material()) return m;
    return mainTexture();
}

void UITexture::Serialize(engine::FieldIO& io) {
    UIWidget::Serialize(io);
    io.field("mainTexture", mTexture);
    io.field("material", mMaterial);
    // Loading goes through a copy, so a rectangle with a NaN or infinite part leaves mRect as it
    // was.
    engine::Rect r = mRect;
    io.field("uvRect", r);
    if (io.reading() && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))
        mRect = r;
}

}  // namespace gs::widgets
