// The hub's types for the component registry and the scripts.
#include "core/Main.h"
#include "platform/engine/Serialize.h"

namespace gs {

void RegisterHubTypes() {
    static const bool once = [] {
        engine::ComponentRegistry::Register<Main>(String("Main"));
        engine::ComponentRegistry::Register<ButtonRecoonect>(String("ButtonRecoonect"));
        engine::ComponentRegistry::Register<ChangeMap>(String("ChangeMap"));
        return true;
    }();
    (void)once;
}

}  // namespace gs
