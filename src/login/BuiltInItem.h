#pragma once
// A list item made from a built-in template under a parent, as the login screen's items are:
// none (with the warning) when the template or its component is missing.
#include "core/Logger.h"
#include "core/Main.h"
#include "platform/engine/Resources.h"
#include "ui/HubLink.h"

namespace gs {

template <class T>
T* NewBuiltInItem(const char* path, const char* warning, engine::GameObject* parent, engine::Vector3 local) {
    engine::GameObject* tmpl = engine::Alive(parent) ? engine::Resources::Load<engine::GameObject>(String(path)) : nullptr;
    engine::GameObject* go = tmpl ? ui::InstantiateUnder(tmpl, parent->transform(), local) : nullptr;
    if (!engine::Alive(go)) {
        Logger::LogWarning(String(warning));
        return nullptr;
    }
    go->transform()->set_localScale(engine::Vector3::one());
    T* t = go->GetComponent<T>();
    if (!t) {
        Logger::LogWarning(String(warning));
        Main::DestoryDelay(go, 0);
    }
    return t;
}

}  // namespace gs
