// The hub's hooks into this layer.
#include "core/HubServices.h"
#include "ui/ResourceManager.h"
#include "ui/ScreenAdapt.h"
#include "ui/UiBindings.h"

namespace gs {

void InstallUiServices() {
    HubServices& h = HubServices::Get();
    h.resourceManagerInit = [] { ResourceManager::Init(); };
    h.loadSound = [](const String& name) { return gs::Ref<engine::AudioClip>(ResourceManager::LoadSound(name)); };
    h.decodeBytes = [](std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out;
        return ResourceManager::Decrypt(bytes.data(), bytes.size(), out) ? out : bytes;
    };
    h.isLiuHai = [] { return PanelOffsetIphoneX::isLiuHai(); };
}

}  // namespace gs
