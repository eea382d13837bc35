/*
 * Two routines that wait and then act on a behaviour that may be destroyed meanwhile. Both hold it
 * through a weak reference while suspended and lock and test it again before touching it. Script
 * errors end in hub::Guarded, and a long hide wait is reported through a StuckWatch.
 */
#include "core/HubRoutines.h"

#include "core/DynScirptBehaviour.h"
#include "core/HubSupport.h"
#include "core/Main.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/UITweener.h"

namespace gs {

engine::Routine HideAndRelease(DynScirptBehaviour* panel) {
    gs::WeakRef<DynScirptBehaviour> self(panel);
    auto p = self.Lock();
    if (!engine::Alive(p.Get()) || !engine::Alive(p->gameObject())) co_return;
    // The tweens of the panel and its active children, once, at the start.
    std::vector<gs::WeakRef<widgets::UITweener>> tweens;
    for (auto* t : p->gameObject()->GetComponentsInChildren<widgets::UITweener>(false)) tweens.emplace_back(t);
    const auto playing = [&tweens] {
        for (const auto& w : tweens) {
            auto t = w.Lock();
            // Tested anew at each poll, so a listed tween that gets disabled or destroyed stops
            // counting, while one added after the start is never seen.
            if (engine::Alive(t.Get()) && t->tweenGroup == 1 && t->enabled()) return true;
        }
        return false;
    };
    if (playing()) {
        // The watch gets the name now because p is dropped on the next line.
        hub::StuckWatch watch("HideAndRelease", p->objectName(), "the hide tweens");
        p = nullptr;   // the routine must not keep a closed panel alive
        do {
            watch.Check();
            co_await engine::WaitForSeconds(0.05);
        } while (playing());
        p = self.Lock();
        if (!engine::Alive(p.Get())) co_return;
    }
    if (!p->keepInMemory) {
        // Unregistering comes first, while the panel can still supply its registered name.
        DynScirptBehaviour::Unregister(p->registeredName(), p.Get());
        Main::DestoryDelay(p->gameObject(), 0);
    } else if (p->gameObject() && p->gameObject()->activeSelf()) {
        p->gameObject()->SetActive(false);
    }
}

// The name and arguments are taken by value so they live in the routine across the wait.
engine::Routine CorCallFunctionDelay(DynScirptBehaviour* dsb, String funName, std::vector<Value> args, float delay) {
    gs::WeakRef<DynScirptBehaviour> self(dsb);
    co_await engine::WaitForSeconds(delay);
    auto p = self.Lock();
    if (engine::Alive(p.Get())) hub::Guarded("CorCallFunctionDelay", [&] { hub::CallScript(p.Get(), funName, args); });
}

}  // namespace gs
