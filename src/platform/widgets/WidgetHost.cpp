/*
 * Routes the toolkit's questions to callbacks in one shared table and gives a neutral answer when
 * a callback is empty. Objects that callbacks return are checked too, so callers receive a live
 * one or null.
 */
#include "platform/widgets/WidgetHost.h"

namespace gs::widgets {

WidgetHost& WidgetHost::Get() {
    static WidgetHost host;
    return host;
}

// Assigns an empty table into the same static object, so references obtained from Get earlier
// remain valid.
void WidgetHost::Reset() { Get() = WidgetHost{}; }

engine::Component* WidgetHost::ScriptBehaviourOf(engine::GameObject* go) {
    auto& h = Get();
    if (!h.scriptBehaviour || !engine::Alive(go)) return nullptr;
    engine::Component* c = h.scriptBehaviour(go);
    return engine::Alive(c) ? c : nullptr;
}

bool WidgetHost::GetMessageWhileNotActive(engine::Component* behaviour) {
    auto& h = Get();
    return h.getMessageWhileNotActiveInHierarchy && engine::Alive(behaviour) &&
           h.getMessageWhileNotActiveInHierarchy(behaviour);
}

engine::GameObject* WidgetHost::HubObject() {
    auto& h = Get();
    if (!h.hubObject) return nullptr;
    engine::GameObject* go = h.hubObject();
    return engine::Alive(go) ? go : nullptr;
}

bool WidgetHost::IsSoundMute() {
    auto& h = Get();
    return h.isSoundMute && h.isSoundMute();
}

void WidgetHost::BlockPopupClicks() {
    auto& h = Get();
    if (h.blockPopupClicks) h.blockPopupClicks();
}

}  // namespace gs::widgets
