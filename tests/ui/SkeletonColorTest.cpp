/*
 * Checks colouring and fading of skeleton slots, and the loading of skeleton data from two threads
 * at once. The fixture builds a hero from files on disk, and the tests attach a tint or an alpha
 * tween to it and read the slot colours back. The last test runs a preload job on a worker thread
 * while the main thread resets the same renderer, then checks that both ended up with one shared
 * data object.
 */
#include <fstream>
#include <sstream>

#include <thread>

#include "UiTestSupport.h"
#include "core/HubSupport.h"
#include "platform/skeleton/Skeleton.h"
#include "ui/SkeletonColor.h"
#include "ui/TweensWidgets.h"

namespace gs::ui::test {
namespace {

using namespace gs::skeleton;

// Reads the file in binary mode so that no newline translation changes its bytes. A missing file
// gives an empty string and no error here, so the failure appears later, when the skeleton is
// used.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/tests/platform/skeleton/fixtures/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SkeletonColorTest : public UiTest {
protected:
    // Each call replaces asset and go with new ones, so a pointer from an earlier call should not
    // be used after the next. The data asset has to be assigned before Reset, which builds the
    // skeleton from it.
    SkeletonAnimation* Hero() {
        asset = gs::Ref<SkeletonAsset>(new SkeletonAsset(String("hero"), Byt(Fixture("hero.json")), Byt(Fixture("hero.atlas"))));
        go = GameObject::Create(String("Hero"));
        auto* a = go->AddComponent<SkeletonAnimation>();
        a->skeletonDataAsset = SkeletonDataAsset::For(asset.Get());
        a->Reset();
        return a;
    }
    static Color Of(const Slot& s) { return Color{s.r, s.g, s.b, s.a}; }
    gs::Ref<SkeletonAsset> asset;
    gs::Ref<GameObject> go;
};

// Names and colours are paired by index. "head" appears twice, with red and black, and gets red;
// "weapon" is not listed and gets the common grey.
TEST_F(SkeletonColorTest, SlotsTakeTheirNamedColourOrTheCommonOne) {
    SkeletonAnimation* a = Hero();
    ASSERT_TRUE(a->valid());
    auto* tint = go->AddComponent<SkeletonAnimationColor>();
    tint->allColor = Color{0.5f, 0.5f, 0.5f, 1};
    tint->slotNames = {String("head"), String("body"), String("head")};   // a repeated name: the first wins
    tint->slotColors = {Color::red(), Color::green(), Color::black()};
    tint->Init();
    // Throws when the name is unknown, so a fixture without the slot fails the test and the lambda
    // never has to return an invalid reference.
    auto slot = [&](const char* n) -> Slot& {
        for (auto& s : a->skeleton()->slots())
            if (s->data->name == String(n)) return *s;
        throw std::runtime_error(n);
    };
    EXPECT_EQ(Of(slot("head")), Color::red());
    EXPECT_EQ(Of(slot("body")), Color::green());
    EXPECT_EQ(Of(slot("weapon")), tint->allColor);
    // SetColor overrides all slots, including those with a named colour, but does not forget the
    // pairing: Recovery brings green back to the body.
    tint->SetColor(Color::yellow());
    EXPECT_EQ(Of(slot("body")), Color::yellow());
    tint->Recovery();
    EXPECT_EQ(Of(slot("body")), Color::green());

    // Three names and two colours: every slot takes the common colour.
    tint->slotColors.pop_back();
    tint->slotNames = {String("head"), String("body"), String("weapon")};
    // The lists are applied in Init, so it has to run again after they change. With unequal
    // lengths the pairing is dropped as a whole, even for the two names that still have a colour.
    tint->Init();
    for (auto& s : a->skeleton()->slots()) EXPECT_EQ(Of(*s), tint->allColor);

    // Without a skeleton animation nothing happens.
    auto bare = GameObject::Create(String("Bare"));
    auto* none = bare->AddComponent<SkeletonAnimationColor>();
    none->SetColor(Color::red());
    none->Recovery();
}

// The tween gathers the animations below its object once, when it wakes. The hierarchy and the
// active flags must therefore be final before Begin is called.
TEST_F(SkeletonColorTest, ActorAlphaFadesTheAnimationsCollectedOnWaking) {
    SkeletonAnimation* a = Hero();
    auto child = GameObject::Create(String("Child"));
    child->transform()->SetParent(go->transform(), false);
    auto* b = child->AddComponent<SkeletonAnimation>();
    b->skeletonDataAsset = a->skeletonDataAsset;
    b->Reset();
    auto hidden = GameObject::Create(String("Hidden"));
    hidden->transform()->SetParent(go->transform(), false);
    auto* c = hidden->AddComponent<SkeletonAnimation>();
    c->skeletonDataAsset = a->skeletonDataAsset;
    c->Reset();
    hidden->SetActive(false);   // inactive when the tween wakes: not collected

    TweenActorAlpha* t = TweenActorAlpha::Begin(go.Get(), 1, 0);
    ASSERT_TRUE(t);
    // The hero and its child are collected, and from is taken from the current alpha of 1.
    // Sampling halfway to 0 then gives 0.5 on both the animation and its slots.
    EXPECT_EQ(t->mSkeletonAnimations.size(), 2u);
    EXPECT_FLOAT_EQ(t->from, 1);
    t->Sample(0.5f, false);
    for (auto* s : {a, b}) {
        EXPECT_FLOAT_EQ(s->alpha(), 0.5f);
        EXPECT_FLOAT_EQ(s->skeleton()->slots()[0]->a, 0.5f);
    }
    EXPECT_FLOAT_EQ(c->alpha(), 1);
    t->Sample(2, true);   // clamped to the end
    EXPECT_FLOAT_EQ(t->alpha(), 0);
    DestroyImmediate(child.Get());
    t->set_alpha(0.25f);   // the gone one is skipped
    EXPECT_FLOAT_EQ(a->alpha(), 0.25f);

    auto empty = GameObject::Create(String("Empty"));
    // With no animation to read, alpha() reports 0, not the requested 0.5.
    EXPECT_FLOAT_EQ(TweenActorAlpha::Begin(empty.Get(), 0, 0.5f)->alpha(), 0);
}

// The hub's hooks: a preload job that reads on another thread while the renderer resets
// synchronously, and the reset when the job is done. Without a hub a reset loads at once.
TEST_F(SkeletonColorTest, TheHubsPreloadRoadRacesASynchronousReset) {
    InstallUiServices();
    for (int round = 0; round < 10; ++round) {
        SkeletonAnimation* a = Hero();   // no hub: loaded at once
        EXPECT_TRUE(a->valid());
        EXPECT_FALSE(a->mIsNeedSyncLoad);
        // The round number makes the replacement text different each time, so the rounds do not
        // share the same one.
        a->replaces = String("head,head-red,1,1,0,") + String(std::to_string(round).c_str());
        SkeletonPreloadJob job = hub::Services::PreloadSkeleton(a);
        ASSERT_TRUE(job.run && job.isDone);
        // Nothing between here and join may leave the function early: destroying a std::thread
        // that is still joinable ends the process. For that reason no ASSERT belongs in between.
        std::thread worker(job.run);
        a->Reset();   // synchronous, against the job's insert
        // The join comes before the checks, so the job has certainly finished and no other thread
        // touches the data while it is read.
        worker.join();
        EXPECT_TRUE(job.isDone());
        // Holding a reference keeps the data object alive through the next reset. The pointer
        // comparison then cannot be fooled by a new object at the same address.
        gs::Ref<SkeletonData> kept = a->skeleton()->data;
        hub::Services::ResetRenderer(a);
        ASSERT_TRUE(a->valid());
        EXPECT_EQ(a->skeleton()->data, kept);   // the first entry stays
    }
    // A null renderer still gives a job that can be called and counts as done, so callers need no
    // special case.
    SkeletonPreloadJob none = hub::Services::PreloadSkeleton(nullptr);
    none.run();
    EXPECT_TRUE(none.isDone());
    hub::Services::ResetRenderer(nullptr);
}

}  // namespace
}  // namespace gs::ui::test
