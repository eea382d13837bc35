#pragma once
// Registers the toolkit for documents and scripts. Both are idempotent and thread-safe.
#include "platform/reflect/HostType.h"

namespace gs::widgets {

// The component factories, so templates and Instantiate can make every toolkit type by
// its name ("UILabel", "UISprite" ...). Call before loading documents.
void RegisterWidgetComponents();

// The host types under their toolkit names ("UILabel", "UIWidget+Pivot",
// "UIEventListener+VoidDelegate", "AnimationOrTween.Trigger" ...), with the members of the
// folder's README; also registers the components.
void RegisterWidgetBindings();

// The delegate types the toolkit raises (defined on first use).
struct WidgetDelegateTypes {
    const gs::HostType* voidDelegate;      // UIEventListener.VoidDelegate(GameObject)
    const gs::HostType* boolDelegate;      // UIEventListener.BoolDelegate(GameObject, bool)
    const gs::HostType* floatDelegate;     // UIEventListener.FloatDelegate(GameObject, float)
    const gs::HostType* vectorDelegate;    // UIEventListener.VectorDelegate(GameObject, Vector2)
    const gs::HostType* objectDelegate;    // UIEventListener.ObjectDelegate(GameObject, GameObject)
    const gs::HostType* stringDelegate;    // UIEventListener.StringDelegate(GameObject, string)
    const gs::HostType* keyCodeDelegate;   // UIEventListener.KeyCodeDelegate(GameObject, KeyCode)
    const gs::HostType* onFinished;        // UITweener.OnFinished(UITweener)
    const gs::HostType* onSubmit;          // UIInput.OnSubmit(string)
    const gs::HostType* onChange;          // UIPanel.OnChangeDelegate()
    const gs::HostType* springFinished;    // SpringPosition.OnFinished()
    const gs::HostType* scrollBarChange;   // UIScrollBar.OnScrollBarChange(UIScrollBar)
};
const WidgetDelegateTypes& WidgetDelegates();

}  // namespace gs::widgets
