#pragma once
// What this layer asks of the hub, the game core and the login road. One place, so the UI's
// calls into the hub's helper API (deferred destruction, sounds, tween groups, the value
// stores) read the same everywhere.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clr/String.h"

namespace gs::engine {
class AudioSource;
class GameObject;
class Transform;
struct Vector3;
}  // namespace gs::engine

namespace gs::ui {

// The hub's deferred destruction (DestoryDelay): the object goes at the hub's next late
// update, then after `delay` game seconds.
void DestroyLater(engine::GameObject* go, float delay);
// An integer of the global data's integer store, or `def`.
int32_t GlobalInt(const String& key, int32_t def);
// The localised text of a message key (the key itself when it has no entry).
String Msg(const String& key);

// The hub's PlaySoundEffect (nothing while muted; a delay plays later).
void PlaySoundEffect(const String& name, float delay = 0);
// The hub's isSoundMute.
bool IsSoundMute();
// The first of the hub's pooled sound-effect sources, or null.
engine::AudioSource* FirstSoundSource();
// Has the script host's network object call a script function, when that object exists.
void CallProcessNetwork(const String& function);

// The hub's PlayTweenGroup: plays forward every tween of the group on the target (and its
// children), each reset to its start first when `reset`.
void PlayTweenGroup(engine::GameObject* target, int32_t group, bool includeChildren, bool includeHidden, bool reset);
// Updates the scroll bars of the toolkit's draggable panel found among the object's parents.
void UpdateScrollBarsAbove(engine::GameObject* go);

// The marquee texts configured by the server-info reply (the global data's
// horseLightConfigList); the source is replaceable for tests.
std::vector<String> HorseLightConfig();
extern std::function<std::vector<String>()> horseLightConfigSource;

// The account record's (global object "Account") integer "LV"; -1 without a record.
int32_t AccountLevel();
// Opens the loading overlay (PanelKvoLoading's ShowLoading, installed by the login road).
void OpenLoadingOverlay();
extern std::function<void()> openLoadingOverlayHook;

// A template instantiated under a parent with no world rotation, at a local position (what
// instantiating at the world origin and attaching with the world kept gives once the local
// position is set), without moving the new tree through the scene root.
engine::GameObject* InstantiateUnder(engine::GameObject* tmpl, engine::Transform* parent, const engine::Vector3& local);

}  // namespace gs::ui
