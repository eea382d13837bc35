// The hub's hooks into this layer.
#include "core/DynScirptBehaviour.h"
#include "core/HubServices.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "ui/Boxes.h"
#include "ui/Items.h"
#include "ui/ResourceManager.h"
#include "ui/ScreenAdapt.h"
#include "ui/UiBindings.h"

namespace gs {

namespace {

// The skeletal runtime's road into the hub: a renderer's first load of data not cached yet
// runs as the hub's preload routine; the job reads on a worker thread of the hub's.
void InstallSkeletonServices(HubServices& h) {
    using skeleton::SkeletonDataAsset;
    using skeleton::SkeletonRenderer;
    SkeletonRenderer::startPreload = [](SkeletonRenderer& r, const String& key) {
        auto hub = Main::instance.Lock();
        if (!engine::Alive(hub.Get()) || !hub->isActiveAndEnabled()) return false;
        hub->StartRoutine(hub->CorPreloadSkeleton(key, &r));
        return true;
    };
    SkeletonDataAsset::logWarning = [](const String& text) { Logger::LogWarning(text); };
    skeleton::AnimationState::logError = [](const String& text) { Logger::LogError(text); };
    h.preloadSkeleton = [](engine::Component* c) {
        auto job = std::make_shared<SkeletonDataAsset::KarthThread>();
        auto* r = dynamic_cast<SkeletonRenderer*>(c);
        if (r && engine::Alive(r->skeletonDataAsset)) r->skeletonDataAsset->PreLoad(*job, r->replaces);
        return SkeletonPreloadJob{[job] { job->run(); }, [job] { return job->isDone(); }};
    };
    h.resetRenderer = [](engine::Component* c) {
        if (auto* r = dynamic_cast<SkeletonRenderer*>(c); engine::Alive(r)) r->Reset();
    };
}

}  // namespace

void InstallUiServices() {
    HubServices& h = HubServices::Get();
    InstallSkeletonServices(h);
    h.resourceManagerInit = [] { ResourceManager::Init(); };
    h.loadSound = [](const String& name) { return gs::Ref<engine::AudioClip>(ResourceManager::LoadSound(name)); };
    h.decodeBytes = [](std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out;
        return ResourceManager::Decrypt(bytes.data(), bytes.size(), out) ? out : bytes;
    };
    h.isLiuHai = [] { return PanelOffsetIphoneX::isLiuHai(); };
    h.setupMessageBox = [](engine::GameObject* box, const BoxSetup& s) {
        if (!engine::Alive(box)) return false;
        auto dsbRef = s.dsb.Lock();
        auto* dsb = dynamic_cast<DynScirptBehaviour*>(dsbRef.Get());
        if (!s.twoButtons) {
            auto* mb = box->GetComponent<MessageBox>();
            if (!mb) return false;
            if (s.scripted)
                mb->SetupMessageBox(s.title, s.text, s.okButton, s.okFunction, dsb);
            else
                mb->SetupMessageBox(s.title, s.text, s.okButton, ui::Callback(s.ok));
            return true;
        }
        auto* mb = box->GetComponent<MessageBox2>();
        if (!mb) return false;
        if (s.scripted)
            mb->SetupMessageBox(s.title, s.text, s.sprite, s.spritePos, s.spriteScale, s.okButton, s.cancelButton,
                                s.okFunction, s.cancelFunction, dsb);
        else
            mb->SetupMessageBox(s.title, s.text, s.okButton, s.cancelButton, ui::Callback(s.ok), ui::Callback(s.cancel));
        return true;
    };
    h.setConfirmBoxCancel = [](engine::GameObject* box, const String& function) {
        auto* mb = engine::Alive(box) ? box->GetComponent<MessageBox2>() : nullptr;
        if (!mb) return false;
        mb->SetStrOnCancel(function);
        return true;
    };
    h.newTipsBox = [](engine::GameObject* parent, const String& text) { OneTipsBox::NewInstance(parent, text); };
    h.newTipsTop = [](engine::GameObject* parent, const String& text) { OneTipsTop::NewInstance(parent, text); };
    h.setWaitTimeout = [](float timeout) { PanelWait::fTimeout = timeout; };
    h.showWaitContent = [](engine::GameObject* panel, bool show) {
        auto* w = engine::Alive(panel) ? panel->GetComponent<PanelWait>() : nullptr;
        if (w && engine::Alive(w->goContent)) w->goContent->SetActive(show);
    };
}

}  // namespace gs
