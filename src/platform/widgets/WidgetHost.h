#pragma once
// What the toolkit needs from the layers above it (the script host and the hub). Each
// layer installs its own entries at start; an entry left empty answers as if the feature
// were absent: no script behaviours, no hub, sound on, no pop-up click blocking.
// Main thread only.
#include <functional>

#include "platform/engine/GameObject.h"

namespace gs::widgets {

struct WidgetHost {
    // The script behaviour component on the object, or null.
    std::function<engine::Component*(engine::GameObject*)> scriptBehaviour;
    // The behaviour's bool slot "getMessageWhileNotActiveInHierarchy" (default false).
    std::function<bool(engine::Component*)> getMessageWhileNotActiveInHierarchy;
    // The hub's scene object, or null when there is no hub.
    std::function<engine::GameObject*()> hubObject;
    // The hub's sound-effect mute flag.
    std::function<bool()> isSoundMute;
    // The hub's guard against pop-up clicks right after a button tween.
    std::function<void()> blockPopupClicks;

    // The process-wide table.
    static WidgetHost& Get();
    // Empties every entry (tests).
    static void Reset();

    // Safe calls of the entries.
    static engine::Component* ScriptBehaviourOf(engine::GameObject* go);
    static bool GetMessageWhileNotActive(engine::Component* behaviour);
    static engine::GameObject* HubObject();
    static bool IsSoundMute();
    static void BlockPopupClicks();
};

}  // namespace gs::widgets
