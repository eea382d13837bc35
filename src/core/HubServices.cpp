/*
 * Routes the hub's requests to other folders through a table of replaceable functions. Each
 * wrapper in hub::Services first tries the installed function; when that field is empty it falls
 * back to a default, which mostly writes to the shared Record and sometimes does simple work
 * itself. PressBoxButton plays back a box that the default SetupMessageBox recorded, so it finds
 * nothing for boxes handled by an installed function.
 */
#include "core/HubServices.h"

#include <atomic>

#include "core/DynScirptBehaviour.h"
#include "core/HubSupport.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Resources.h"
#include "platform/widgets/WidgetTools.h"

namespace gs {

// Allocated once and never deleted, so the table stays usable while other statics are being
// destroyed at exit.
HubServices& HubServices::Get() {
    static auto* services = new HubServices();
    return *services;
}

HubServices::Record& HubServices::Recorded() {
    static auto* record = new Record();
    return *record;
}

// Assigns in place: references from Get() and Recorded() stay valid, but iterators and references
// to recorded entries do not. Installed functions are dropped too.
void HubServices::Reset() {
    Get() = HubServices{};
    Recorded() = Record{};
}

bool HubServices::PressBoxButton(const engine::GameObject* box, bool ok) {
    auto& boxes = Recorded().boxes;
    auto it = boxes.find(box);
    if (it == boxes.end()) return false;
    // A copy, because the callback may set up another box or reset the record while it runs, which
    // would change or free the entry behind the iterator.
    const BoxSetup setup = it->second;
    const auto& callback = ok ? setup.ok : setup.cancel;
    const String& function = ok ? setup.okFunction : setup.cancelFunction;
    hub::Guarded("message box button", [&] {
        // A host callback wins over a script function; with neither, the button only closes the
        // box.
        if (callback) {
            callback();
        } else if (!function.IsEmpty()) {
            hub::CallIfAlive(setup.dsb, function, {});
        }
    });
    // Reached even when the callback threw, since Guarded swallows the error.
    Main::CloseMessageBox();
    return true;
}

namespace hub::Services {

namespace {
HubServices& S() { return HubServices::Get(); }
HubServices::Record& R() { return HubServices::Recorded(); }
void Note(const char* call) { R().calls.emplace_back(call); }
}  // namespace

bool SetupMessageBox(engine::GameObject* box, const BoxSetup& setup) {
    if (S().setupMessageBox) return S().setupMessageBox(box, setup);
    // Keyed by the object's address, so a second setup of the same box replaces the first.
    R().boxes[box] = setup;
    return true;
}

bool SetConfirmBoxCancel(engine::GameObject* box, const String& function) {
    if (S().setConfirmBoxCancel) return S().setConfirmBoxCancel(box, function);
    auto it = R().boxes.find(box);
    if (it == R().boxes.end() || !it->second.twoButtons) return false;
    // Takes effect only when the recorded box has no cancel callback, which PressBoxButton
    // prefers.
    it->second.cancelFunction = function;
    return true;
}

void SetWaitTimeout(float timeout) {
    if (S().setWaitTimeout) return S().setWaitTimeout(timeout);
    R().waitTimeout = timeout;
}

void ShowWaitContent(engine::GameObject* panel, bool show) {
    if (S().showWaitContent) return S().showWaitContent(panel, show);
    Note(show ? "waitContent:show" : "waitContent:hide");
}

void NewTipsBox(engine::GameObject* parent, const String& text) {
    if (S().newTipsBox) return S().newTipsBox(parent, text);
    R().tips.push_back(String("box:") + text);
}

void NewTipsTop(engine::GameObject* parent, const String& text) {
    if (S().newTipsTop) return S().newTipsTop(parent, text);
    R().tips.push_back(String("top:") + text);
}

void ResourceManagerInit() {
    if (S().resourceManagerInit) return S().resourceManagerInit();
    Note("ResourceManager.Init");
}

gs::Ref<engine::AudioClip> LoadSound(const String& name) {
    if (S().loadSound) return S().loadSound(name);
    // This check belongs to the default alone; an installed loader receives empty names as they
    // are. A name such as "click" loads "Sound/click".
    if (name.IsEmpty()) {
        Logger::LogWarning("LoadSound:fileName is null");
        return nullptr;
    }
    return engine::Resources::Load<engine::AudioClip>(String("Sound/") + name);
}

std::vector<uint8_t> DecodeBytes(std::vector<uint8_t> bytes) {
    if (S().decodeBytes) return S().decodeBytes(std::move(bytes));
    return bytes;
}

bool IsLiuHai() { return S().isLiuHai ? S().isLiuHai() : false; }

SkeletonPreloadJob PreloadSkeleton(engine::Component* renderer) {
    if (S().preloadSkeleton) return S().preloadSkeleton(renderer);
    Note("SkeletonDataAsset.PreLoad");
    // Both functions share ownership of the flag, so either may outlive the other. It is atomic
    // because run may execute on a worker thread while isDone is polled elsewhere. isDone stays
    // false until run has been called.
    auto done = std::make_shared<std::atomic<bool>>(false);
    return SkeletonPreloadJob{[done] { done->store(true); }, [done] { return done->load(); }};
}

void ResetRenderer(engine::Component* renderer) {
    if (S().resetRenderer) return S().resetRenderer(renderer);
    Note("renderer.Reset");
}

void ChannelInit() {
    if (S().channelInit) return S().channelInit();
    Note("ChannelSDKHandle.Init");
}

bool ChannelQuitGame() {
    if (S().channelQuitGame) return S().channelQuitGame();
    Note("ChannelSDKHandle.QuitGame");
    return false;
}

void ChannelStartLogin() {
    if (S().channelStartLogin) return S().channelStartLogin();
    Note("ChannelSDKHandle.StartLogin");
}

void ChannelExit() {
    if (S().channelExit) return S().channelExit();
    Note("RequestChannelExit");
    // Unlike the other channel defaults this one also acts, by quitting the running engine; an
    // installed function replaces that as well.
    if (auto* e = engine::Engine::Current()) e->Quit();
}

void GetServerInfo(engine::Component* panelKvoLogin) {
    if (S().getServerInfo) return S().getServerInfo(panelKvoLogin);
    Note("GetServerInfo");
}

// Reader and writer are separate fields. Installing just one splits the state: the other keeps
// using the recorded flag.
bool DataSync() { return S().dataSync ? S().dataSync() : R().dataSync; }

void SetDataSync(bool value) {
    if (S().setDataSync) return S().setDataSync(value);
    R().dataSync = value;
}

String StripSymbols(const String& text) {
    if (S().stripSymbols) return S().stripSymbols(text);
    return widgets::WidgetTools::StripColorCodes(text);
}

void PlayMovie(const String& file) {
    if (S().playMovie) return S().playMovie(file);
    R().movies.push_back(file);
}

}  // namespace hub::Services
}  // namespace gs
