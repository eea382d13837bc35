#pragma once
// The download-and-loading panel of the login scene: enabling it downloads every bundle that
// is missing (each checked against its size and sum before it takes its place), loads every
// listed bundle, reads the tables, waits for the scripts, connects, logs in and waits for the
// player data; its frame update smooths the progress and finishes the road into the main scene.
#include <cstdint>
#include <vector>

#include "login/AssetContent.h"
#include "platform/clr/DateTime.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Web.h"
#include "platform/reflect/HostType.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UILabel.h"

namespace gs {

class PanelDownloadAndLoading final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelDownloadAndLoading)
    void Serialize(engine::FieldIO& io) override;

    enum class State : uint8_t { Start = 0, Download, Loading, LoadingCS, Connecting, loadingMainMenu, Done, AllDone };
    static constexpr float CHANGE_TIPS_TIME = 3.0f;
    static constexpr float MIN_LOADING_DELAY_TIME = 0.01f;
    static constexpr float MIN_LOADING_DELAY_TIME2 = 0.02f;

    gs::Ref<widgets::UILabel> tips, downloadOrLoading, loadingOrDownloading;
    gs::Ref<widgets::UIScrollBar> bar;

    // Bytes: 64-bit, so many large bundles neither overflow nor turn negative.
    int64_t mTotalDownloadSize = 0;
    int64_t mDownloadedSize = 0;   // checked bundles only
    float mChangeTipsTime = 0;
    float loadingStep = 0;
    float loadingStepLimit = 0;
    float mLoadingStep = 0;
    gs::Ref<engine::AsyncOperation> mAoLoadingMainMenu;
    gs::Ref<engine::WebRequest> mUWR;
    Ref<AssetContent> currentAC;
    State state = State::Start;
    std::vector<int32_t> mLoadingABs;
    bool bInitMain = false;
    DateTime mTimeout = DateTime::Now().AddYears(1);

    // Set before connecting and by the reconnect; only the downloaded scripts clear it.
    static bool waittingDataSynFromServer;

    void set_loadingStepIn(float v);
    void Reset();
    void LoadMainMenu();

    void OnEnable() override;
    void Update() override;

    static const char* StateName(State s) noexcept;

private:
    engine::Routine CorDownloadAndLoad();
    engine::Routine CorLoadAB(int32_t key, Ref<AssetContent> ac, BundleType rt);
    void SetState(State s);
    void Show(float p);
    void BackToLoginBox();
    bool unloadStarted_ = false;
};

}  // namespace gs
