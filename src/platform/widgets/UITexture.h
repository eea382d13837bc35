/*
 * Declares a widget that owns optional references to a texture and a material, and treats a
 * destroyed one as if it had never been set.
 */
#pragma once
// A widget that shows a whole texture (or the part of it in uvRect).
#include "platform/engine/Assets.h"
#include "platform/widgets/UIWidget.h"

namespace gs::widgets {

class UITexture final : public UIWidget {
public:
    GS_HOST_OBJECT(UITexture)
    const char* KindName() const noexcept override { return "UITexture"; }

    engine::Texture* mainTexture() const;
    void set_mainTexture(engine::Texture* t);
    // The reference can outlast the engine object, so a destroyed material reads as null here and
    // batchKey then falls back to the texture.
    engine::Material* material() const noexcept { return engine::Alive(mMaterial) ? mMaterial.Get() : nullptr; }
    void set_material(engine::Material* m);
    engine::Rect uvRect() const noexcept { return mRect; }
    void set_uvRect(engine::Rect r);

    engine::Vector2 pixelSize() const override;
    const engine::EngineObject* batchKey() const override;
    void Serialize(engine::FieldIO& io) override;

private:
    gs::Ref<engine::Texture> mTexture;
    gs::Ref<engine::Material> mMaterial;
    engine::Rect mRect{0, 0, 1, 1};
};

}  // namespace gs::widgets
