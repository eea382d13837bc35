#pragma once
// What the hub asks of the UI and login folders, which sit above it: they install these at
// start (like the network's hook tables). The defaults keep what they were given, so tests of
// the hub can look at a box's setup and press its buttons without the UI folder.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/clr/String.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/reflect/Object.h"

namespace gs {

namespace engine {
class AudioClip;
}

class DynScirptBehaviour;

// The arguments of a message box's SetupMessageBox (one-button or two-button, host callbacks
// or script functions on a behaviour).
struct BoxSetup {
    bool twoButtons = false;
    bool scripted = false;
    String title, text, okButton, cancelButton;
    std::function<void()> ok, cancel;                 // host forms
    String okFunction, cancelFunction;                // script forms (cancelFunction = mStrOnCancel)
    gs::WeakRef<engine::Component> dsb;               // the DynScirptBehaviour of the script forms
    String sprite;
    engine::Vector3 spritePos{}, spriteScale{};
};

// A skeleton preload job: run() parses on the thread that calls it; isDone() is read once a
// frame on the main thread.
struct SkeletonPreloadJob {
    std::function<void()> run;
    std::function<bool()> isDone;
};

struct HubServices {
    // Message boxes: sets up the box component of a new box object; false when the object has none.
    std::function<bool(engine::GameObject* box, const BoxSetup& setup)> setupMessageBox;
    // The open two-button box's cancel function (mStrOnCancel); false when it is no two-button box.
    std::function<bool(engine::GameObject* box, const String& function)> setConfirmBoxCancel;
    // Waiting panel: PanelWait.fTimeout, and its content object shown or hidden.
    std::function<void(float timeout)> setWaitTimeout;
    std::function<void(engine::GameObject* panel, bool show)> showWaitContent;
    // Tips items under a UI root.
    std::function<void(engine::GameObject* parent, const String& text)> newTipsBox;
    std::function<void(engine::GameObject* parent, const String& text)> newTipsTop;
    // ResourceManager.
    std::function<void()> resourceManagerInit;
    std::function<gs::Ref<engine::AudioClip>(const String& name)> loadSound;
    std::function<std::vector<uint8_t>(std::vector<uint8_t> bytes)> decodeBytes;
    // PanelOffsetIphoneX.isLiuHai.
    std::function<bool()> isLiuHai;
    // SkeletonDataAsset.PreLoad for a renderer's asset and replacement table, and the renderer's Reset.
    std::function<SkeletonPreloadJob(engine::Component* renderer)> preloadSkeleton;
    std::function<void(engine::Component* renderer)> resetRenderer;
    // ChannelSDKHandle.
    std::function<void()> channelInit;
    std::function<bool()> channelQuitGame;
    std::function<void()> channelStartLogin;
    std::function<void()> channelExit;   // RequestChannelExit
    // PanelKvoLogin.GetServerInfo on the registered login panel.
    std::function<void(engine::Component* panelKvoLogin)> getServerInfo;
    // PanelDownloadAndLoading.waittingDataSynFromServer.
    std::function<bool()> dataSync;
    std::function<void(bool)> setDataSync;
    // The toolkit's markup stripping and the full-screen movie player.
    std::function<String(const String& text)> stripSymbols;
    std::function<void(const String& file)> playMovie;

    // The table in use; the defaults below until a folder installs its part.
    static HubServices& Get();
    // Every field back to its recording default.
    static void Reset();

    // What the defaults recorded (tests).
    struct Record {
        std::map<const engine::GameObject*, BoxSetup> boxes;   // by box object
        std::vector<String> tips;                              // "box:" or "top:" + text
        std::vector<String> movies;
        std::vector<String> calls;                             // service names in call order
        float waitTimeout = 0;
        // Read by the network's receive thread (its send-queue cache) while the hub sets it.
        struct SharedFlag {
            std::atomic<bool> value{false};
            SharedFlag() = default;
            SharedFlag(const SharedFlag& o) : value(o.value.load()) {}
            SharedFlag& operator=(const SharedFlag& o) {
                value.store(o.value.load());
                return *this;
            }
            SharedFlag& operator=(bool v) {
                value.store(v);
                return *this;
            }
            operator bool() const { return value.load(); }
        } dataSync;
    };
    static Record& Recorded();
    // Presses a recorded box's button as the box component would: its callback (or script
    // function), then Main::CloseMessageBox. False when the object has no recorded box.
    static bool PressBoxButton(const engine::GameObject* box, bool ok);
};

}  // namespace gs
