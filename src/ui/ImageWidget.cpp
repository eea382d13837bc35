/*
 * Forwards calls to the texture widget, so that callers need only a forward declaration of its
 * type. The texture, material, UV and change calls dereference w unchecked, so it must not be
 * null.
 */
#include "ui/ImageWidget.h"

#include "platform/widgets/UITexture.h"

namespace gs::ui::texw {

engine::GameObject* Object(UITexture* w) { return engine::Alive(w) ? w->gameObject() : nullptr; }
engine::Component* AsComponent(UITexture* w) { return w; }
UITexture* FromComponent(engine::Component* c) {
    // dynamic_cast gives null both for null and for another kind of component.
    auto* t = dynamic_cast<UITexture*>(c);
    return engine::Alive(t) ? t : nullptr;
}
engine::Texture* MainTexture(UITexture* w) { return w->mainTexture(); }
void SetMainTexture(UITexture* w, engine::Texture* t) { w->set_mainTexture(t); }
void SetMaterial(UITexture* w, engine::Material* m) { w->set_material(m); }
void SetUV(UITexture* w, engine::Rect uv) { w->set_uvRect(uv); }
void MarkChanged(UITexture* w) { w->MarkAsChanged(); }

}  // namespace gs::ui::texw
