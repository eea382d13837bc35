#include "ui/Callback.h"

#include "platform/reflect/Delegate.h"

namespace gs::ui {

Callback Callback::FromValue(const Value& v) {
    Callback c;
    if (v.As<Delegate>()) c.script = v;
    return c;
}

void Callback::operator()() const {
    if (fn) {
        fn();
        return;
    }
    if (auto* d = script.As<Delegate>()) d->Invoke({});
}

}  // namespace gs::ui
