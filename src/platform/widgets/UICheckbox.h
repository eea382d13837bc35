#pragma once
// A checkbox (or, with radioButtonRoot, one option of a radio group). Clicking toggles it;
// each change tells eventReceiver's functionName ("OnActivate" by default) the new state.
// Setting the state it already has sends nothing.
#include "platform/engine/Media.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/widgets/UISprite.h"

namespace gs::widgets {

class UICheckbox final : public WidgetComponent {
public:
    GS_HOST_OBJECT(UICheckbox)
    const char* KindName() const noexcept override { return "UICheckbox"; }

    // The checkbox whose notification is being sent, else null.
    static UICheckbox* current;

    gs::Ref<UISprite> checkSprite;
    gs::Ref<engine::Animation> checkAnimation;
    bool startsChecked = true;
    gs::Ref<engine::Transform> radioButtonRoot;
    bool optionCanBeNone = false;
    gs::Ref<engine::GameObject> eventReceiver;
    String functionName = String("OnActivate");

    bool isChecked() const noexcept { return mChecked; }
    void set_isChecked(bool state) { Set(state); }

    void Start() override;
    void OnDestroy() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;

private:
    void Set(bool state);
    void Notify(bool state);
    bool mChecked = true;
    bool mStarted = false;
};

}  // namespace gs::widgets
