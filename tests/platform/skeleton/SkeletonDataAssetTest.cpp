// The data asset's cache of looks (one entry per replacement string, under one lock) and the
// preload jobs that fill it from other threads while renderers load synchronously.
#include <thread>

#include "SkeletonTestSupport.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace gs::skeleton::test {
namespace {

using Job = SkeletonDataAsset::KarthThread;

engine::Bytes BytesOf(const std::string& s) { return engine::Bytes(s.begin(), s.end()); }

class SkeletonDataAssetTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSkeletonComponents();
        hero = gs::MakeRef<engine::SkeletonAsset>(String("hero"), BytesOf(Fixture("hero.json")), BytesOf(Fixture("hero.atlas")));
        asset = SkeletonDataAsset::For(hero.Get());
        asset->fromAnimation = {String("walk")};
        asset->toAnimation = {String("attack")};
        asset->duration = {0.2f};
    }
    void TearDown() override {
        SkeletonRenderer::startPreload = nullptr;
        for (auto& t : threads) t.join();
        EngineTest::TearDown();
    }
    int LogCount(const std::string& part) const {
        int n = 0;
        for (const auto& e : capture.Entries()) n += S(e.text).find(part) != std::string::npos;
        return n;
    }
    SkeletonAnimation* Make(const char* name, const char* replaces) {
        auto go = engine::GameObject::Create(String(name));
        auto* a = go->AddComponent<SkeletonAnimation>();
        a->skeletonDataAsset = asset;
        a->replaces = String(replaces);
        a->set_AnimationName(String("walk"));
        return a;
    }
    gs::Ref<engine::SkeletonAsset> hero;
    gs::Ref<SkeletonDataAsset> asset;
    std::vector<std::thread> threads;
};

TEST_F(SkeletonDataAssetTest, EachLookIsCachedUnderItsOwnStringUntilReset) {
    const char* looks[] = {"", "a,b,1,1,0", "head,head-red,1,1,0,0"};   // a string of 5 fields is a look of its own
    for (const char* l : looks) EXPECT_TRUE(asset->IsNeedSyncLoad(String(l))) << l;
    gs::Ref<SkeletonData> plain = asset->GetSkeletonData(false, String(""));
    gs::Ref<SkeletonData> five = asset->GetSkeletonData(false, String(looks[1]));
    gs::Ref<SkeletonData> red = asset->GetSkeletonData(false, String(looks[2]));
    ASSERT_TRUE(plain && five && red);
    EXPECT_NE(plain, five);
    EXPECT_NE(plain, red);
    for (const char* l : looks) EXPECT_FALSE(asset->IsNeedSyncLoad(String(l))) << l;
    EXPECT_EQ(asset->GetSkeletonData(true, String(looks[2])), red);
    gs::Ref<AnimationStateData> mixes = asset->GetAnimationStateData(String(looks[2]));
    ASSERT_TRUE(mixes);
    EXPECT_EQ(mixes->skeletonData, red);
    EXPECT_FLOAT_EQ(mixes->GetMix(red->FindAnimation(String("walk")), red->FindAnimation(String("attack"))), 0.2f);

    asset->Reset(String(looks[2]));   // one entry
    EXPECT_TRUE(asset->IsNeedSyncLoad(String(looks[2])));
    EXPECT_FALSE(asset->IsNeedSyncLoad(String("")));
    ASSERT_TRUE(asset->GetAnimationStateData(String(looks[2])));   // reads it again
    EXPECT_NE(asset->GetSkeletonData(false, String(looks[2])), red);
    asset->Reset();   // all
    for (const char* l : looks) EXPECT_TRUE(asset->IsNeedSyncLoad(String(l))) << l;

    // A bad string is logged once per read and its good groups still apply.
    gs::Ref<SkeletonData> partial = asset->GetSkeletonData(false, String("head,head-red,1,1,0,0,body,x,q,1,0,0"));
    ASSERT_TRUE(partial);
    EXPECT_EQ(LogCount("Error reading strReplaces: (head,head-red,1,1,0,0,body,x,q,1,0,0) for SkeletonData asset: hero"), 1);
    int32_t head = partial->FindSlotIndex(String("head"));
    EXPECT_EQ(S(dynamic_cast<RegionAttachment*>(partial->defaultSkin->GetAttachment(head, String("head")))->path), "head-red");
}

TEST_F(SkeletonDataAssetTest, IncompleteOrBrokenAssetsLoadNothing) {
    asset->atlasAsset = nullptr;
    EXPECT_FALSE(asset->IsNeedSyncLoad(String("")));   // the renderer then reports it synchronously
    EXPECT_EQ(LogCount("IsNeedSyncLoad:atlasAsset == null || skeletonJSON == null || atlasAsset.GetAtlas() == null"), 1);
    EXPECT_FALSE(asset->GetSkeletonData(true, String("")));
    EXPECT_FALSE(asset->GetSkeletonData(false, String("")));
    EXPECT_EQ(LogCount("Atlas not set for SkeletonData asset: hero"), 1);
    Job unprepared;
    asset->PreLoad(unprepared, String(""));
    unprepared.run();
    EXPECT_TRUE(unprepared.isDone());   // done all the same, with nothing cached

    auto broken = gs::MakeRef<engine::SkeletonAsset>(String("broken"), BytesOf("{\"bones\": ["), BytesOf(Fixture("hero.atlas")));
    auto b = SkeletonDataAsset::For(broken.Get());
    Job job;
    b->PreLoad(job, String(""));
    job.run();
    EXPECT_TRUE(job.isDone());
    EXPECT_EQ(LogCount("Error reading skeleton JSON file"), 0);   // the job fails silently
    EXPECT_TRUE(b->IsNeedSyncLoad(String("")));                    // no entry: later loads retry
    EXPECT_FALSE(b->GetSkeletonData(false, String("")));
    EXPECT_EQ(LogCount("Error reading skeleton JSON file for SkeletonData asset: broken"), 1);
}

// The hub's road, played here by a hook: the first reset preloads on a thread and leaves the
// renderer not valid; resets while the job runs load at once; whoever caches first stays.
TEST_F(SkeletonDataAssetTest, APreloadRacingSynchronousResetsKeepsTheFirstEntry) {
    std::vector<std::shared_ptr<Job>> jobs;
    std::vector<std::pair<gs::WeakRef<SkeletonRenderer>, std::shared_ptr<Job>>> waiting;
    SkeletonRenderer::startPreload = [&](SkeletonRenderer& r, const String& key) {
        EXPECT_EQ(S(key), S(r.gameObject()->name() + r.replaces));
        auto job = std::make_shared<Job>();
        r.skeletonDataAsset->PreLoad(*job, r.replaces);
        threads.emplace_back([job] { job->run(); });
        waiting.emplace_back(gs::WeakRef<SkeletonRenderer>(&r), job);
        return true;
    };
    for (int round = 0; round < 20; ++round) {
        asset->Reset();
        const char* look = round % 2 ? "head,head-red,1,1,0,0" : "";
        SkeletonAnimation* first = Make("one", look);
        first->Reset();
        EXPECT_TRUE(first->mIsNeedSyncLoad);
        EXPECT_FALSE(first->valid());
        SkeletonAnimation* second = Make("two", look);   // another object: its own preload
        second->Reset();
        first->Reset();   // flag set: synchronous, racing the jobs' inserts
        ASSERT_TRUE(first->valid()) << round;
        for (auto& [r, job] : waiting) {
            while (!job->isDone()) std::this_thread::yield();
            if (auto alive = r.Lock()) alive->Reset();
        }
        waiting.clear();
        ASSERT_TRUE(second->valid());
        EXPECT_EQ(second->skeleton()->data, first->skeleton()->data) << round;   // one entry stays
        EXPECT_EQ(second->skeleton()->data, asset->GetSkeletonData(true, String(look)));
        EXPECT_EQ(S(second->AnimationName()), "walk");
        SkeletonAnimation* later = Make("three", look);
        later->Reset();   // cached: no preload
        EXPECT_FALSE(later->mIsNeedSyncLoad);
        EXPECT_TRUE(later->valid());
        for (auto* a : {first, second, later}) engine::EngineObject::Destroy(a->gameObject());
    }
    EXPECT_EQ(LogCount("Error"), 0);
}

}  // namespace
}  // namespace gs::skeleton::test
