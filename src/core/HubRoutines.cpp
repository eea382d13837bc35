#include "core/HubRoutines.h"

#include "core/DynScirptBehaviour.h"
#include "core/HubSupport.h"
#include "core/Main.h"
#include "platform/engine/GameObject.h"

namespace gs {

engine::Routine HideAndRelease(DynScirptBehaviour* panel) {
    gs::WeakRef<DynScirptBehaviour> self(panel);
    auto p = self.Lock();
    if (!engine::Alive(p.Get())) co_return;
    if (!p->keepInMemory) {
        DynScirptBehaviour::Unregister(p->registeredName(), p.Get());
        Main::DestoryDelay(p->gameObject(), 0);
    } else if (p->gameObject() && p->gameObject()->activeSelf()) {
        p->gameObject()->SetActive(false);
    }
}

engine::Routine CorCallFunctionDelay(DynScirptBehaviour* dsb, String funName, std::vector<Value> args, float delay) {
    gs::WeakRef<DynScirptBehaviour> self(dsb);
    co_await engine::WaitForSeconds(delay);
    auto p = self.Lock();
    if (engine::Alive(p.Get())) hub::Guarded("CorCallFunctionDelay", [&] { p->CallFunction(funName, args); });
}

}  // namespace gs
