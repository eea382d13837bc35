/*
 * Takes the player from the login scene to the main scene in two halves that run side by side. The
 * coroutine started by OnEnable does the work in order: download, open bundles, read tables,
 * connect, log in. At each stage it sets the state and raises loadingStepLimit. Update reads both
 * every frame, moves loadingStep towards the limit and, after the coroutine has set Done, checks
 * when the main scene is ready. A failed download or an expired wait ends the coroutine with a box
 * that leads back to login.
 */
#include "login/PanelDownloadAndLoading.h"

#include "login/LoginPanels.h"

#include "platform/engine/Serialize.h"
#include <cstdio>
#include <filesystem>

#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "login/ChannelSDKHandle.h"
#include "login/PanelKvoLogin.h"
#include "net/ServiceConnection.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "ui/Panels.h"
#include "ui/ResourceManager.h"

namespace gs {

void PanelDownloadAndLoading::Serialize(engine::FieldIO& io) {
    Component::Serialize(io);
    io.field("tips", tips);
    io.field("downloadOrLoading", downloadOrLoading);
    io.field("loadingOrDownloading", loadingOrDownloading);
    io.field("bar", bar);
}

bool PanelDownloadAndLoading::waittingDataSynFromServer = true;

namespace {

GlobalData& G() { return Main::gData(); }
String Num(int64_t v) { return String::FromUtf8(std::to_string(v)); }
void SetText(const gs::Ref<widgets::UILabel>& l, const String& t) {
    if (l) l->set_text(t);
}
// Switches the label's whole object, so anything placed under it appears and disappears with it.
void SetLabelActive(const gs::Ref<widgets::UILabel>& l, bool on) {
    if (l && l->gameObject()) l->gameObject()->SetActive(on);
}
// The factor is held to 0..1, so the result never passes the target: from 0 to 0.2 with factor
// 0.01 gives 0.002.
float Lerp(float a, float b, float f) { return a + (b - a) * (f < 0 ? 0 : f > 1 ? 1 : f); }
int Timeout(const char* which, int def) { return static_cast<int>(Settings::GetInt(std::string("login.timeouts.") + which, def)); }
// The number is joined to the key, so a draw of 7 looks up "MSG_LOADING_TIPS7".
String Tip() { return G().GetMsg(String("MSG_LOADING_TIPS") + Num(GlobalData::RandomRange(0, 19))); }

}  // namespace

// The names must stay in the order of State, and the 8 must match their count; a value beyond the
// table gives "?".
const char* PanelDownloadAndLoading::StateName(State s) noexcept {
    static const char* const names[] = {"Start", "Download", "Loading", "LoadingCS", "Connecting", "loadingMainMenu", "Done", "AllDone"};
    const auto i = static_cast<size_t>(s);
    return i < 8 ? names[i] : "?";
}

void PanelDownloadAndLoading::SetState(State s) {
    state = s;
    log::Warning(String("state=") + String(StateName(s)));
}

void PanelDownloadAndLoading::set_loadingStepIn(float v) { loadingStepLimit = std::min(loadingStepLimit + v, 1.0f); }

// Clears the members of an earlier run and stops its routines, but starts nothing: the next run
// begins with OnEnable.
void PanelDownloadAndLoading::Reset() {
    mAoLoadingMainMenu = nullptr;
    mUWR = nullptr;
    currentAC = nullptr;
    mTotalDownloadSize = mDownloadedSize = 0;
    mChangeTipsTime = loadingStep = loadingStepLimit = 0;
    bInitMain = false;
    SetState(State::Start);
    StopAllRoutines();
}

void PanelDownloadAndLoading::LoadMainMenu() {
    SetState(State::loadingMainMenu);
    mAoLoadingMainMenu = engine::Engine::Get().LoadScene(String("MainMenu"), engine::LoadSceneMode::Additive);
    // Arms the 20 s limit that Update checks. Until this call mTimeout lies a year ahead, so the
    // check does not fire.
    mTimeout = DateTime::Now().AddSeconds(20);
}

void PanelDownloadAndLoading::OnEnable() {
    StartRoutine(String("CorDownloadAndLoad"), CorDownloadAndLoad());
    // The overlay's next background differs from the last one shown.
    for (int i = 0; i < 100; ++i) {
        const int32_t pick = GlobalData::RandomRange(0, 2);
        if (pick != PanelKvoLoading::lastRandomIndex) {
            PanelKvoLoading::lastRandomIndex = pick;
            break;
        }
    }
}

// Sets bar and text from one fraction: 0.45 gives a bar of 0.45 and "45.0%".
void PanelDownloadAndLoading::Show(float p) {
    const float c = p < 0 ? 0 : p > 1 ? 1 : p;
    if (bar) bar->set_barSize(c);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(p) * 100);
    SetText(downloadOrLoading, String::FromUtf8(buf));
}

// Going back happens in the box's callback, not here, so the calling coroutine must end itself
// with co_return.
void PanelDownloadAndLoading::BackToLoginBox() {
    Main::ShowMessageBox(G().GetMsg(String("MSG_BACK2LOGIN")), [] { Main::BackToLogin(); });
}

engine::Routine PanelDownloadAndLoading::CorDownloadAndLoad() {
    using engine::WaitForSeconds;
    SetLabelActive(loadingOrDownloading, false);
    loadingStep = 0;
    if (bar) bar->set_barSize(0);
    loadingStepLimit = 0.2f;
    SetText(downloadOrLoading, String("0 %"));
    co_await WaitForSeconds(0.15);
    log::Info(String("PanelDownloadAndLoading:Start 1"));
    mChangeTipsTime = CHANGE_TIPS_TIME;
    SetText(tips, Tip());
    co_await WaitForSeconds(0.25);

    // A reference to the shared lists, used across many waits; changing those vectors while this
    // coroutine is suspended would break the loops below.
    auto& lists = PanelKvoLogin::abContents;
    // Adds to a member that Reset zeroes, so a second run without Reset would count the missing
    // bytes twice.
    for (const auto& list : lists)
        for (const auto& ac : list)
            if (!ac->isExist) mTotalDownloadSize += ac->size;
    ResourceManager::ClearResAB(true);
    log::Info(String("PanelDownloadAndLoading:Start 2"));
    // The old bundles are cleared first and the road waits until unloading is idle before it goes
    // on.
    co_await engine::WaitUntil([] { return Main::IsUnloadIdle(); });

    SetLabelActive(loadingOrDownloading, true);
    if (mTotalDownloadSize >= 1) {
        SetText(loadingOrDownloading, G().GetMsg(String("MSG_LOADING_TIPS_DOWNLOADING")));
        SetState(State::Download);
        for (const auto& list : lists)
            for (const Ref<AssetContent>& ac : list) {
                if (ac->isExist || ac->isStreamingAssets) continue;
                currentAC = ac;
                log::Info(String("start download") + ac->url + String("size") + Num(ac->size));
                const std::filesystem::path target(ac->urlLocal().ToUtf8());
                // The data is written beside the target under its own name, so a transfer that
                // ends in an error does not leave its partial data under the target name.
                const std::filesystem::path temporary = target.string() + ".dl";
                bool placed = false;
                // A cut or corrupted file is fetched once more before the road turns back.
                for (int attempt = 0; attempt < 2 && !placed; ++attempt) {
                    mUWR = engine::WebRequest::Get(ac->url);
                    mUWR->set_timeout(Timeout("bundle", 900));
                    mUWR->SetDownloadFile(temporary);
                    // Set up before the request is sent, because the sum is built from the data as
                    // it comes in; downloadSum() is read once the transfer has ended.
                    SumAsItArrives(*mUWR, ac->sum);
                    co_await mUWR->SendWebRequest();
                    std::string why;
                    if (!mUWR->error().IsEmpty()) why = mUWR->error().ToUtf8();
                    else placed = PlaceDownloadedFile(temporary, target, ac->size, ac->sum, mUWR->downloadSum(), why);
                    if (!placed) log::Warning(String("download") + ac->url + String("error:") + String::FromUtf8(why));
                    // With no request, the Download case in Update returns early and the last
                    // progress stays on screen.
                    mUWR = nullptr;
                }
                if (!placed) {
                    ServiceConnection::ClearSendQueue();
                    BackToLoginBox();
                    currentAC = nullptr;
                    co_return;
                }
                ac->CheckExist();
                // Counted only once the file is in place. Until then Update adds the running share
                // of currentAC itself, so counting earlier would show the same bytes twice.
                mDownloadedSize += ac->size;
                log::Info(String("download done") + ac->url);
                currentAC = nullptr;
            }
        // The download moved the bar by its own measure; the loading stage starts again from zero.
        loadingStep = 0;
        if (bar) bar->set_barSize(0);
        SetText(downloadOrLoading, String("0 %"));
    }

    SetText(loadingOrDownloading, G().GetMsg(String("MSG_LOADING_TIPS_LOADING")));
    log::Info(String("PanelDownloadAndLoading:Start 2"));
    currentAC = nullptr;
    SetState(State::Loading);
    loadingStepLimit = 0.2f;
    co_await WaitForSeconds(0.3);
    int64_t sum = 0;
    for (const auto& list : lists)
        for (const auto& ac : list)
            if (ac->isExist) sum += ac->size;
    // With no bytes to divide, the whole 0.6 of this stage is added at once. Otherwise it is
    // spread over the bundles by size below.
    if (sum == 0) loadingStepLimit += 0.6f;
    co_await engine::WaitUntil([] { return Main::IsUnloadIdle(); });

    mLoadingABs.clear();
    int32_t key = 1;
    for (size_t rt = 0; rt < lists.size(); ++rt) {
        // The Cs list takes part in the download above but is not opened here.
        if (rt == static_cast<size_t>(BundleType::Cs)) continue;
        for (const Ref<AssetContent>& ac : lists[rt]) {
            // A streaming asset is tried even when it is not marked as existing. Any other missing
            // bundle is logged and skipped, and the road goes on without it.
            if (!ac->isExist && !ac->isStreamingAssets) {
                log::Error(ac->url + String("still not exist."));
                continue;
            }
            // The key is stored before the routine starts, so that even a load ending at once
            // finds it to erase. Stored afterwards, it could stay behind and the wait below would
            // never end.
            mLoadingABs.push_back(key);
            StartRoutine(CorLoadAB(key, ac, static_cast<BundleType>(rt)));
            // A bundle's part of the 0.6 follows its size: 30 MB out of 120 MB gives 0.6 * 30 /
            // 120 = 0.15.
            const float share = sum < 1 ? mLoadingStep : 0.6f * static_cast<float>(ac->size) / static_cast<float>(sum);
            mLoadingStep = share;
            ++key;
            set_loadingStepIn(share);
        }
    }
    while (!mLoadingABs.empty()) co_await WaitForSeconds(0.3);

    AssetContent::CacheClear();
    SetState(State::LoadingCS);
    co_await WaitForSeconds(0.2);
    float budget = 300;
    G().loadCsv(String("ST_SpecialPrefabAndCS"), String("src"));
    G().LoadLocalization(String("ST_Localization"));
    // An unset CsLoadState reads as 0 and counts as finished. While waiting, the limit creeps up
    // by 0.005 per pass but not above 0.8, which leaves room for the connecting stages.
    while (G().GetInt(String("CsLoadState"), 0) != 0) {
        co_await WaitForSeconds(0.2);
        loadingStepLimit = std::min(loadingStepLimit + 0.005f, 0.8f);
        budget -= 0.5f;
        if (budget <= 0) {
            engine::Time::set_timeScale(0);
            log::Info(String("PanelDownloadAndLoading:Start 3"));
            BackToLoginBox();
            co_return;
        }
    }
    {
        double waited = 0;
        bool warned = false;
        // This wait has no time limit: after 30 s it logs one warning and keeps waiting.
        while (!ForTestScript::IsReady()) {
            co_await WaitForSeconds(0.5);
            waited += 0.5;
            if (waited >= 30 && !warned) {
                warned = true;
                log::Warning(String("PanelDownloadAndLoading: the scripts are still not ready after 30 s"));
            }
        }
    }
    log::Info(String("PanelDownloadAndLoading:Start 4"));
    if (DynScirptBehaviour* net = DynScirptBehaviour::ProcessNetwork()) {
        try {
            net->CallFunction(String("loadCsv"));
        } catch (...) {
            // Without the tables the scripts would play on as if loaded: back to the login box.
            log::Error(String("script loadCsv failed: ") + CaptureCurrentException()->ToString());
            BackToLoginBox();
            co_return;
        }
    }
    log::Info(String("PanelDownloadAndLoading:Start 5"));
    co_await WaitForSeconds(0.5);

    // Raised before the connection starts, so it cannot overwrite the moment when the scripts
    // clear it.
    waittingDataSynFromServer = true;
    loadingStepLimit = 0.85f;
    co_await WaitForSeconds(0.1);
    SetState(State::Connecting);
    if (auto conn = G().connection.load()) conn->StartReceiveThread();
    loadingStepLimit = 0.9f;
    co_await WaitForSeconds(0.1);
    budget = 30;
    for (;;) {
        // The connection is read anew on each pass, as it may be replaced during the wait; a null
        // one counts as not ready. The road goes on only when the player is connected and aesReady
        // is set.
        auto conn = G().connection.load();
        if (Main::gPlayerConnected.load() && conn && conn->aesReady.load()) break;
        log::Info(String("waitting for PlayerStatusEnum and aesReady"));
        co_await WaitForSeconds(0.1);
        budget -= 0.1f;
        if (budget <= 0) {
            engine::Time::set_timeScale(0);
            ServiceConnection::ClearSendQueue();
            BackToLoginBox();
            co_return;
        }
    }
    Main::isReconnecting = false;
    log::Info(String("PanelDownloadAndLoading:Start 6"));
    // Emptied before StartLogin and not after it, so that nothing the login may queue is thrown
    // away.
    ServiceConnection::ClearSendQueue();
    if (Main* m = Main::Instance()) m->StopRoutine(String("CorReconnect"));
    log::Info(String("Main.gPlayerStatus==PlayerStatusEnum.InConnect&&Main.gData.connection.aesReady"));
    ChannelSDKHandle::StartLogin();
    loadingStepLimit = 0.95f;
    budget = 30;
    while (waittingDataSynFromServer) {
        co_await WaitForSeconds(0.1);
        budget -= 0.1f;
        if (budget <= 0) {
            ServiceConnection::ClearSendQueue();
            BackToLoginBox();
            co_return;
        }
    }
    SetState(State::Done);
    loadingStepLimit = 1;
}

// The key and the content come in by value because the routine outlives the loop step that started
// it; the Ref keeps the content alive during the load.
engine::Routine PanelDownloadAndLoading::CorLoadAB(int32_t key, Ref<AssetContent> ac, BundleType rt) {
    const String local = ac->urlLocal();
    log::Error(String("start load cache") + local);
    gs::Ref<engine::AssetBundleCreateRequest> load = engine::AssetBundle::LoadFromFileAsync(std::filesystem::path(local.ToUtf8()));
    co_await load;
    if (engine::AssetBundle* bundle = load->assetBundle()) {
        ResourceManager::AddAssetBundle(bundle, rt);
        ac->Cache();
        log::Error(String("start load cache") + local + String("done"));
    } else {
        // A file that does not load is not kept: the next road downloads it again.
        log::Error(String("load") + local + String("error: not a bundle, deleted"));
        // Only a downloaded copy is deleted. The error_code form of remove does not throw, so a
        // file that cannot be deleted does not keep the routine from erasing its key.
        if (!ac->isStreamingAssets) {
            std::error_code ec;
            std::filesystem::remove(std::filesystem::path(local.ToUtf8()), ec);
            ac->isExist = false;
        }
    }
    // Success and failure both have to arrive here, since the main coroutine waits for the list to
    // become empty.
    std::erase(mLoadingABs, key);
}

void PanelDownloadAndLoading::Update() {
    const float dt = engine::Time::deltaTime();
    mChangeTipsTime -= dt;
    if (mChangeTipsTime < 0) {
        mChangeTipsTime = CHANGE_TIPS_TIME;
        SetText(tips, Tip());
    }
    switch (state) {
    case State::Start:
    case State::Connecting:
        if (loadingStep > loadingStepLimit) return;
        if (loadingStep < loadingStepLimit)
            loadingStep = Lerp(loadingStep, loadingStepLimit, dt >= MIN_LOADING_DELAY_TIME ? 0.01f : dt * 0.01f / 3);
        Show(loadingStep * 0.9f);
        return;
    case State::Download: {
        if (!mUWR || !currentAC) return;
        // Finished bundles plus the arrived part of the current one: 10 MB done and half of a 20
        // MB bundle, out of 40 MB, shows "20.00MB/40.00MB" and 50%.
        const float done = static_cast<float>((static_cast<double>(mUWR->downloadProgress()) * currentAC->size +
                                               static_cast<double>(mDownloadedSize)) / 1048576.0);
        const float total = static_cast<float>(static_cast<double>(mTotalDownloadSize) / 1048576.0);
        float p = total > 0 ? done / total : 0;
        p = p < 0 ? 0 : p > 1 ? 1 : p;
        if (bar) bar->set_barSize(p);
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.2fMB/%.2fMB\n%d%%", static_cast<double>(done), static_cast<double>(total),
                      static_cast<int>(p * 100));
        SetText(downloadOrLoading, String::FromUtf8(buf));
        return;
    }
    case State::Loading:
    case State::LoadingCS: {
        if (!(loadingStep < loadingStepLimit)) return;
        const float t = 0.01f / 3;
        // Slower than the connecting stage: at most a third of a percent of the gap per frame.
        loadingStep = Lerp(loadingStep, loadingStepLimit, dt >= t ? t : dt * 0.01f / 6);
        Show(loadingStep * 0.9f);
        return;
    }
    case State::loadingMainMenu:
    case State::Done: {
        if (loadingStep > loadingStepLimit) return;
        // Closes a fifth of the gap at frames of 20 ms or more. From 0.95 with limit 1, six such
        // frames bring the step past the 0.985 needed below.
        loadingStep = Lerp(loadingStep, loadingStepLimit, dt >= MIN_LOADING_DELAY_TIME2 ? 0.02f * 10 : dt * 0.02f * 10);
        if (!mAoLoadingMainMenu) {
            Show(loadingStep * 0.9f + 0.1f);
        } else {
            // The last tenth belongs to the scene load: a full step with the scene half loaded
            // shows 95%.
            Show(loadingStep * 0.9f + mAoLoadingMainMenu->progress() * 0.1f);
            // bInitMain makes this call happen once, although the finished operation is seen again
            // in later frames.
            if (mAoLoadingMainMenu->isDone() && !bInitMain) {
                bInitMain = true;
                if (DynScirptBehaviour* net = DynScirptBehaviour::ProcessNetwork())
                    net->CallFunctionDelay(String("OnEnterMainSence"), {}, 0.01f);
            }
        }
        UIManager* ui = UIManager::instance.Lock().Get();
        const bool mapShown = ui && ui->texMap && ui->texMap->gameObject() && ui->texMap->gameObject()->activeSelf();
        // The smoothing only approaches its limit, so 0.985 already counts as full. The account
        // object, the visible map and KaiFuDataInitFinish must all be there too before the login
        // scene may go.
        if (loadingStep >= 0.985f && !G().GetObject(String("Account"), Value()).IsNull() && mapShown &&
            G().GetInt(String("KaiFuDataInitFinish"), 0) > 0) {
            log::Warning(String("loading alldone"));
            SetState(State::AllDone);
            return;
        }
        if ((mTimeout - DateTime::Now()).TotalSeconds() <= 0) {
            // Pushing the deadline a year ahead keeps the next frame from starting another
            // reconnect.
            mTimeout = mTimeout.AddYears(1);
            ServiceConnection::ClearSendQueue();
            log::Error(String("Timeout and try reconnect server."));
            Main::isClickBackToLogin = true;
            Main::StartReconnect();
        }
        return;
    }
    case State::AllDone:
        Main::panelKvoLogin = gs::WeakRef<engine::Component>();
        G().SetInt(String("noZhiYin"), 0);
        if (DynScirptBehaviour* net = DynScirptBehaviour::ProcessNetwork()) net->CallFunction(String("OnEnterMainSenceFinal"));
        // Update can come here again until the scene is gone, so the flag lets the unload be
        // requested only once.
        if (!unloadStarted_) {
            unloadStarted_ = true;
            engine::Engine::Get().UnloadScene(String("Login"));
        }
        return;
    }
}

}  // namespace gs
