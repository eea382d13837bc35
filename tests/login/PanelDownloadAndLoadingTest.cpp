/*
 * Runs the download panel's chain of steps against a local server that holds two files posing as
 * bundles. The server's state reply is parsed into the static lists of PanelKvoLogin, which serve
 * as the panel's work list, and activating the panel's object starts the chain. The tests then
 * tick until a state or a message box shows up and compare byte counts, requests and files on
 * disk. Since the files are not real bundles, every load is expected to fail after a good
 * download.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "WebServer.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/PanelKvoLogin.h"
#include "login/ServerInfo.h"
#include "platform/engine/EngineTestSupport.h"
#include "ui/DiversePlatformPath.h"

namespace gs {
namespace {

using devserver::WebFault;
using engine::GameObject;
using engine::test::S;
using State = PanelDownloadAndLoading::State;

class PipelineTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content = root / "content";
        // The sizes add up to 3000 + 200000 = 203000, the total that the byte counters are checked
        // against.
        Put("ab/Csv/tables.ab", std::string(3000, 'c'));
        Put("ab/Interface/ui.ab", std::string(200000, 'u'));
        devserver::WebOptions o;
        o.content = content;
        web = std::make_unique<devserver::WebServer>(o);
        ASSERT_NE(web->Start(0), 0);
        HubServices::Reset();
        // The entries come from the server's own reply, not from values written by hand, so they
        // describe the content that it serves.
        ServerStateReply reply;
        std::string error;
        ASSERT_TRUE(ParseServerState(web->StateXml(), reply, error)) << error;
        for (size_t i = 0; i < 8; ++i) PanelKvoLogin::abContents[i] = reply.lists[i];
        Main::gData().SetInt(String("CsLoadState"), 0);
        go = GameObject::Create(String("DownloadAndLoading"));
        // Deactivated before the panel is added, so that nothing runs until a test activates the
        // object.
        go->SetActive(false);
        panel = go->AddComponent<PanelDownloadAndLoading>();
    }
    void TearDown() override {
        go = nullptr;
        // The lists are static and would carry their entries into the next test.
        for (auto& l : PanelKvoLogin::abContents) l.clear();
        web.reset();
        EngineTest::TearDown();
    }
    void Put(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories((content / rel).parent_path());
        std::ofstream(content / rel, std::ios::binary) << bytes;
    }
    // The condition is tested before each tick, so one that already holds costs no frame. The
    // sleep gives the server's thread real time to answer.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            engine->Tick(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    bool BoxSays(const std::string& text) const {
        for (const auto& [g, b] : HubServices::Recorded().boxes)
            if (S(b.text).find(text) != std::string::npos) return true;
        return false;
    }
    // The name is appended as plain text, so the data path has to end in a separator.
    std::filesystem::path Local(const char* name) const { return S(DiversePlatformPath::GetLocalDataPath()) + name; }

    std::filesystem::path content;
    std::unique_ptr<devserver::WebServer> web;
    gs::Ref<GameObject> go;
    PanelDownloadAndLoading* panel = nullptr;
};

TEST_F(PipelineTest, DownloadsCountCheckedBytesAndAnUnloadableBundleIsDeleted) {
    go->SetActive(true);
    // The chain gets this far although both loads fail: a file that is no bundle is dropped, but
    // does not stop the steps after it.
    ASSERT_TRUE(Until([&] { return panel->state == State::LoadingCS; }));
    EXPECT_EQ(panel->mTotalDownloadSize, 203000);
    EXPECT_EQ(panel->mDownloadedSize, 203000);
    EXPECT_TRUE(panel->mLoadingABs.empty());   // every load removed its key, failed or not
    // The bytes are no bundles: deleted after their failed load, logged.
    EXPECT_FALSE(std::filesystem::exists(Local("ui.ab")));
    EXPECT_TRUE(Logged("error: not a bundle, deleted"));
    EXPECT_FALSE(BoxSays("MSG_BACK2LOGIN"));
}

TEST_F(PipelineTest, ACutOrCorruptedDownloadIsFetchedOnceMoreThenTurnsBack) {
    for (WebFault f : {WebFault::TruncatedBundle, WebFault::WrongCrc, WebFault::NotFound}) {
        HubServices::Reset();
        // The server's count runs on through the loop, so each fault is measured as a difference.
        // Two requests are the first try and its single repeat; the other bundle is not asked for
        // any more.
        const int before = web->CountRequests("GET /ab/");
        web->SetFault(f);
        // Deactivating first makes the activation below a real change, which starts the chain
        // again after the previous fault ended it.
        go->SetActive(false);
        panel->Reset();
        go->SetActive(true);
        ASSERT_TRUE(Until([&] { return BoxSays("MSG_BACK2LOGIN"); })) << static_cast<int>(f);
        EXPECT_EQ(web->CountRequests("GET /ab/") - before, 2);
        EXPECT_EQ(panel->mDownloadedSize, 0);
        // Neither the finished name nor the partial .dl file may stay behind, or a later start
        // could take bad bytes for a good download.
        for (const char* n : {"tables.ab", "tables.ab.dl", "ui.ab", "ui.ab.dl"})
            EXPECT_FALSE(std::filesystem::exists(Local(n))) << n;
        EXPECT_TRUE(ABCache::Entries().empty());
    }
}

TEST_F(PipelineTest, ProgressSmoothsTowardsTheTargetAndResetStopsEverything) {
    go->SetActive(true);
    // Stops the routines that the activation has just started, so that only this test moves the
    // target.
    panel->Reset();
    EXPECT_EQ(panel->RunningRoutineCount(), 0);
    panel->loadingStepLimit = 0.5f;
    engine->Tick(0.005);   // a short frame: the factor follows the frame time
    // Worked out: 0.005 * 0.01 / 3 is about 0.0000167, times the gap of 0.5 gives about 0.0000083.
    // The tolerance has to be far smaller than that to mean anything.
    EXPECT_NEAR(panel->loadingStep, 0.5f * 0.005f * 0.01f / 3, 1e-7);
    panel->set_loadingStepIn(1.1f);
    EXPECT_FLOAT_EQ(panel->loadingStepLimit, 1.0f);
    panel->Reset();
    EXPECT_EQ(panel->state, State::Start);
    EXPECT_FALSE(panel->mUWR);
    EXPECT_EQ(panel->RunningRoutineCount(), 0);
}

}  // namespace
}  // namespace gs
