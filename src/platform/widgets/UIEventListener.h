#pragma once
// Turns the by-name input messages an object receives into delegates scripts can set:
// UIEventListener.Get(go).onClick = handler.
#include "platform/engine/GameObject.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/reflect/Value.h"

namespace gs::widgets {

class UIEventListener final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UIEventListener)
    const char* KindName() const noexcept override { return "UIEventListener"; }

    gs::Value parameter;
    // UIEventListener.VoidDelegate (argument: the object).
    gs::Value onSubmit, onClick, onDoubleClick;
    // (object, bool)
    gs::Value onHover, onPress, onSelect;
    gs::Value onScroll;   // (object, float)
    gs::Value onDrag;     // (object, Vector2 delta in pixels)
    gs::Value onDrop;     // (object, dropped object)
    gs::Value onInput;    // (object, text)
    gs::Value onKey;      // (object, KeyCode)

    // The listener on the object, added when there is none.
    static UIEventListener* Get(engine::GameObject* go);

    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;

protected:
    void OnEngineDestroy() override {
        ClearRefs();
        WidgetComponent::OnEngineDestroy();
    }
};

}  // namespace gs::widgets
