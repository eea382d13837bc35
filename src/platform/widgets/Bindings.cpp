// Component factories and script bindings of the toolkit.
#include "platform/widgets/Bindings.h"

#include <mutex>

#include "platform/engine/Bindings.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Bind.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UIButtons.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UICheckbox.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UIEventListener.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UIInput.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIRoot.h"
#include "platform/widgets/UISprite.h"
#include "platform/widgets/UITexture.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

namespace {

template <class T>
void Reg(const char* name) {
    engine::ComponentRegistry::Register<T>(String(name));
}

}  // namespace

void RegisterWidgetComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        Reg<IgnoreTimeScale>("IgnoreTimeScale");
        Reg<UIWidget>("UIWidget");
        Reg<UISprite>("UISprite");
        Reg<UISlicedSprite>("UISlicedSprite");
        Reg<UILabel>("UILabel");
        Reg<UITexture>("UITexture");
        Reg<UIPanel>("UIPanel");
        Reg<UIRoot>("UIRoot");
        Reg<UIAtlas>("UIAtlas");
        Reg<UIFont>("UIFont");
        Reg<UITweener>("UITweener");
        Reg<TweenPosition>("TweenPosition");
        Reg<TweenScale>("TweenScale");
        Reg<TweenRotation>("TweenRotation");
        Reg<TweenTransform>("TweenTransform");
        Reg<TweenAlpha>("TweenAlpha");
        Reg<TweenColor>("TweenColor");
        Reg<TweenVolume>("TweenVolume");
        Reg<TweenFOV>("TweenFOV");
        Reg<TweenOrthoSize>("TweenOrthoSize");
        Reg<SpringPosition>("SpringPosition");
        Reg<SpringPanel>("SpringPanel");
        Reg<UIEventListener>("UIEventListener");
        Reg<UIButtonMessage>("UIButtonMessage");
        Reg<UIButtonSound>("UIButtonSound");
        Reg<UIButtonTween>("UIButtonTween");
        Reg<UIButtonColor>("UIButtonColor");
        Reg<UIButtonScale>("UIButtonScale");
        Reg<UIButtonRotation>("UIButtonRotation");
        Reg<UIButtonActivate>("UIButtonActivate");
        Reg<UIButtonKeys>("UIButtonKeys");
        Reg<UIButtonKeyBinding>("UIButtonKeyBinding");
        Reg<UIButtonPlayAnimation>("UIButtonPlayAnimation");
        Reg<UIImageButton>("UIImageButton");
        Reg<UIForwardEvents>("UIForwardEvents");
        Reg<UICheckbox>("UICheckbox");
        Reg<UIGrid>("UIGrid");
        Reg<UITable>("UITable");
        Reg<UIDraggablePanel>("UIDraggablePanel");
        Reg<UIDragPanelContents>("UIDragPanelContents");
        Reg<UIScrollBar>("UIScrollBar");
        Reg<UISlider>("UISlider");
        Reg<UIInput>("UIInput");
        Reg<UIInputSaved>("UIInputSaved");
        Reg<UICamera>("UICamera");
    });
}

const WidgetDelegateTypes& WidgetDelegates() {
    static const WidgetDelegateTypes types = [] {
        engine::RegisterEngineBindings();
        const gs::HostType* go = gs::TypeOf<engine::GameObject>();
        const gs::HostType* v = gs::CoreTypes().Void;
        WidgetDelegateTypes t{};
        t.voidDelegate = gs::DefineDelegateType("UIEventListener+VoidDelegate", v, {go});
        t.boolDelegate = gs::DefineDelegateType("UIEventListener+BoolDelegate", v, {go, gs::CoreTypes().Boolean});
        t.floatDelegate = gs::DefineDelegateType("UIEventListener+FloatDelegate", v, {go, gs::CoreTypes().Single});
        t.vectorDelegate = gs::DefineDelegateType("UIEventListener+VectorDelegate", v, {go, gs::TypeOf<engine::Vector2>()});
        t.objectDelegate = gs::DefineDelegateType("UIEventListener+ObjectDelegate", v, {go, go});
        t.stringDelegate = gs::DefineDelegateType("UIEventListener+StringDelegate", v, {go, gs::CoreTypes().String});
        t.keyCodeDelegate = gs::DefineDelegateType("UIEventListener+KeyCodeDelegate", v, {go, gs::TypeOf<engine::KeyCode>()});
        t.onFinished = gs::DefineDelegateType("UITweener+OnFinished", v, {gs::TypeOf<UITweener>()});
        t.onSubmit = gs::DefineDelegateType("UIInput+OnSubmit", v, {gs::CoreTypes().String});
        t.onChange = gs::DefineDelegateType("UIPanel+OnChangeDelegate", v, {});
        t.springFinished = gs::DefineDelegateType("SpringPosition+OnFinished", v, {});
        t.scrollBarChange = gs::DefineDelegateType("UIScrollBar+OnScrollBarChange", v, {gs::TypeOf<UIScrollBar>()});
        return t;
    }();
    return types;
}

void RegisterWidgetBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterWidgetComponents();
        engine::RegisterEngineBindings();
        WidgetDelegates();
        gs::bind<IgnoreTimeScale>("IgnoreTimeScale").base<engine::Component>();
        gs::bind<UIWidget>("UIWidget").base<engine::Component>();
    });
}

}  // namespace gs::widgets
