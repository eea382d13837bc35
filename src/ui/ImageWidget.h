#pragma once
// The few things the picture loader does to a texture widget, over the toolkit's widget.
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"

namespace gs::widgets {
class UITexture;
}
namespace gs {
using widgets::UITexture;
}

namespace gs::ui::texw {

engine::GameObject* Object(UITexture* w);
engine::Component* AsComponent(UITexture* w);
UITexture* FromComponent(engine::Component* c);   // null when it is no texture widget
engine::Texture* MainTexture(UITexture* w);
void SetMainTexture(UITexture* w, engine::Texture* t);
void SetMaterial(UITexture* w, engine::Material* m);
void SetUV(UITexture* w, engine::Rect uv);
void MarkChanged(UITexture* w);

}  // namespace gs::ui::texw
