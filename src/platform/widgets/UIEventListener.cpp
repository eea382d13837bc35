/*
 * Routes an object's named messages to script delegates. Get finds or adds the listener, scripts
 * then store handlers in its fields, and ReceiveMessage matches the name, converts the argument to
 * the type the handler expects and invokes it with the object first. Traverse and ClearRefs walk
 * the same fields, so a new delegate field has to be added to both lists.
 */
#include "platform/widgets/UIEventListener.h"

#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

UIEventListener* UIEventListener::Get(engine::GameObject* go) {
    if (!engine::Alive(go)) return nullptr;
    UIEventListener* l = go->GetComponent<UIEventListener>();
    return l ? l : go->AddComponent<UIEventListener>();
}

// True means the name is known, even when no delegate is set for it; false leaves the message
// unhandled.
bool UIEventListener::ReceiveMessage(const String& name, const gs::Value* arg) {
    // A handler may destroy this component, so the reference keeps it in memory until the call
    // returns.
    gs::Ref<UIEventListener> keep(this);
    gs::Value self(static_cast<const gs::Object*>(gameObject()));
    auto raise = [&](const gs::Value& d, std::initializer_list<gs::Value> args) {
        if (!d.IsNull()) WidgetTools::InvokeDelegate(d, args, "UIEventListener");
        return true;
    };
    const std::u16string_view n = name.View();
    if (n == u"OnSubmit") return raise(onSubmit, {self});
    if (n == u"OnClick") return raise(onClick, {self});
    if (n == u"OnDoubleClick") return raise(onDoubleClick, {self});
    if (n == u"OnHover") return raise(onHover, {self, gs::Value(detail::ArgBool(arg))});
    if (n == u"OnPress") return raise(onPress, {self, gs::Value(detail::ArgBool(arg))});
    if (n == u"OnSelect") return raise(onSelect, {self, gs::Value(detail::ArgBool(arg))});
    if (n == u"OnScroll") return raise(onScroll, {self, gs::Value(static_cast<float>(detail::ArgNumber(arg)))});
    if (n == u"OnDrag") return raise(onDrag, {self, detail::Vector2Value(detail::ArgVector2(arg))});
    // A drop without an argument still reaches the handler, with a null value as the dropped
    // object.
    if (n == u"OnDrop") return raise(onDrop, {self, arg ? *arg : gs::Value()});
    if (n == u"OnInput") return raise(onInput, {self, gs::Value(detail::ArgString(arg))});
    if (n == u"OnKey") return raise(onKey, {self, arg ? *arg : gs::Value()});
    return false;
}

void UIEventListener::Traverse(gs::RefVisitor& v) const {
    engine::Component::Traverse(v);
    for (const gs::Value* d : {&parameter, &onSubmit, &onClick, &onDoubleClick, &onHover, &onPress, &onSelect,
                               &onScroll, &onDrag, &onDrop, &onInput, &onKey})
        v.Visit(*d);
}

// OnEngineDestroy calls this too, so a destroyed listener no longer holds on to its handlers.
void UIEventListener::ClearRefs() {
    for (gs::Value* d : {&parameter, &onSubmit, &onClick, &onDoubleClick, &onHover, &onPress, &onSelect, &onScroll,
                         &onDrag, &onDrop, &onInput, &onKey})
        *d = gs::Value();
    engine::Component::ClearRefs();
}

}  // namespace gs::widgets
