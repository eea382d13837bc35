/*
 * Forwards the UI's requests to the static members of Main, the global data and the script host,
 * adding null checks and fallbacks on the way. Two function objects, horseLightConfigSource and
 * openLoadingOverlayHook, are process-wide slots: while one is empty, a built-in answer is used
 * instead.
 */
#include "ui/HubLink.h"

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/DynNetObject.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "platform/reflect/Collections.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

namespace gs::ui {

// A null or dead object is dropped here, so callers such as LoadEffect::OnDisable pass theirs
// unchecked.
void DestroyLater(engine::GameObject* go, float delay) {
    if (engine::Alive(go)) Main::DestoryDelay(go, delay);
}

int32_t GlobalInt(const String& key, int32_t def) { return Main::gData().GetInt(key, def); }

String Msg(const String& key) { return Main::gData().GetMsg(key); }

}  // namespace gs::ui

namespace gs::ui {

void PlaySoundEffect(const String& name, float delay) { Main::PlaySoundEffect(name, delay); }

bool IsSoundMute() { return Main::IsSoundMute(); }

engine::AudioSource* FirstSoundSource() {
    for (const auto& s : Main::soundSources)
        if (engine::Alive(s)) return s.Get();
    return nullptr;
}

// The object is asked for only after HasProcessNetwork says it exists, and a null answer still
// ends the call quietly.
void CallProcessNetwork(const String& function) {
    if (DynScirptBehaviour::HasProcessNetwork())
        if (DynScirptBehaviour* net = DynScirptBehaviour::ProcessNetwork()) net->CallFunction(function);
}

}  // namespace gs::ui

namespace gs::ui {

void PlayTweenGroup(engine::GameObject* target, int32_t group, bool includeChildren, bool includeHidden, bool reset) {
    Main::PlayTweenGroup(target, group, includeChildren, includeHidden, reset);
}

// Starts at the parent, so a panel on the object itself is not considered; the walk stops at the
// nearest one.
void UpdateScrollBarsAbove(engine::GameObject* go) {
    if (!engine::Alive(go)) return;
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent())
        if (auto* d = t->gameObject()->GetComponent<widgets::UIDraggablePanel>()) {
            d->UpdateScrollbars(true);
            return;
        }
}

}  // namespace gs::ui

namespace gs::ui {

std::function<std::vector<String>()> horseLightConfigSource;

// An installed source replaces the stored list altogether. Otherwise a missing list gives an empty
// result and entries that are not strings are left out.
std::vector<String> HorseLightConfig() {
    if (horseLightConfigSource) return horseLightConfigSource();
    std::vector<String> out;
    if (const auto& list = Main::gData().horseLightConfigList)
        for (int32_t i = 0; i < list->Count(); ++i)
            if (list->Get(i).IsString()) out.push_back(list->Get(i).AsString());
    return out;
}

}  // namespace gs::ui

namespace gs::ui {

// A record without "LV" gives 0, which keeps it apart from -1 for no record.
int32_t AccountLevel() {
    Value acct = Main::gData().GetObject(String("Account"), Value());
    if (auto* rec = acct.As<DynNetObject>()) return rec->GetInt(String("LV"), 0);
    return -1;
}

std::function<void()> openLoadingOverlayHook;

void OpenLoadingOverlay() {
    if (openLoadingOverlayHook) openLoadingOverlayHook();
    else Logger::LogInfo("ShowLoading: no loading overlay without the login road");
}

}  // namespace gs::ui

namespace gs::ui {

// The world rotation is set after attaching, so a turned parent does not turn the copy. Null comes
// back when no live object was made.
engine::GameObject* InstantiateUnder(engine::GameObject* tmpl, engine::Transform* parent, const engine::Vector3& local) {
    engine::GameObject* go = engine::Instantiate(tmpl, parent, false);
    if (!engine::Alive(go)) return nullptr;
    go->transform()->set_rotation(engine::Quaternion::identity());
    go->transform()->set_localPosition(local);
    return go;
}

}  // namespace gs::ui
