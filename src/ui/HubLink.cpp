#include "ui/HubLink.h"

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "platform/engine/Engine.h"

namespace gs::ui {

void DestroyLater(engine::GameObject* go, float delay) {
    if (!engine::Alive(go)) return;
    engine::Engine::Get().Destroy(go, delay);
}

int32_t GlobalInt(const String& key, int32_t def) {
    (void)key;
    return def;
}

String Msg(const String& key) { return Main::gData().GetMsg(key); }

}  // namespace gs::ui

namespace gs::ui {

void PlaySoundEffect(const String& name, float delay) {
    (void)name;
    (void)delay;
}

bool IsSoundMute() { return false; }

engine::AudioSource* FirstSoundSource() { return nullptr; }

void CallProcessNetwork(const String& function) {
    if (DynScirptBehaviour::HasProcessNetwork())
        if (DynScirptBehaviour* net = DynScirptBehaviour::ProcessNetwork()) net->CallFunction(function);
}

}  // namespace gs::ui

namespace gs::ui {

void PlayTweenGroup(engine::GameObject* target, int32_t group, bool includeChildren, bool includeHidden, bool reset) {
    (void)target;
    (void)group;
    (void)includeChildren;
    (void)includeHidden;
    (void)reset;
}

void UpdateScrollBarsAbove(engine::GameObject* go) { (void)go; }

}  // namespace gs::ui
