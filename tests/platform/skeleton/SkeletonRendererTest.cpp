// The components on the engine: shared data assets, the renderer's reset and mesh, the
// animation component's track 0, followers, and bad files reported by the renderer.
#include "SkeletonTestSupport.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace gs::skeleton::test {
namespace {

engine::Bytes BytesOf(const std::string& s) { return engine::Bytes(s.begin(), s.end()); }

// Each call makes a new asset object, even for equal names and contents. Tests rely on this to
// tell sharing by identity from sharing by name.
gs::Ref<engine::SkeletonAsset> Asset(const char* name, const std::string& json, const std::string& atlas) {
    return gs::MakeRef<engine::SkeletonAsset>(String(name), BytesOf(json), BytesOf(atlas));
}

// Components are registered in SetUp before any test adds one, and hero is held here so that the
// asset lasts for the whole test.
class SkeletonRendererTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSkeletonComponents();
        hero = Asset("hero", Fixture("hero.json"), Fixture("hero.atlas"));
    }
    // The data asset is assigned only after the component has woken, so the renderer comes back
    // not valid and callers must call Reset themselves. Settings such as the animation name or
    // skin can be put in between and are picked up by that reset.
    template <class T>
    T* Make(const char* name, engine::SkeletonAsset* asset) {
        auto go = engine::GameObject::Create(String(name));
        T* c = go->AddComponent<T>();   // its awake resets with no data: not valid
        c->skeletonDataAsset = SkeletonDataAsset::For(asset);
        return c;
    }
    // Counts log entries that contain the text, one per entry however often it occurs there.
    // Counts add up over the whole test unless the capture is cleared.
    int LogCount(const std::string& part) const {
        int n = 0;
        for (const auto& e : capture.Entries()) n += S(e.text).find(part) != std::string::npos;
        return n;
    }
    gs::Ref<engine::SkeletonAsset> hero;
};

TEST_F(SkeletonRendererTest, OneDataAssetPerSkeletonAssetSharedByRenderers) {
    auto a = SkeletonDataAsset::For(hero.Get());
    EXPECT_EQ(a, SkeletonDataAsset::For(hero.Get()));
    // Same name and same bytes as hero, but another object, so it must get its own data asset.
    auto other = Asset("hero", Fixture("hero.json"), Fixture("hero.atlas"));
    EXPECT_NE(a, SkeletonDataAsset::For(other.Get()));
    EXPECT_FALSE(SkeletonDataAsset::For(nullptr));

    auto* r1 = Make<SkeletonRenderer>("one", hero.Get());
    auto* r2 = Make<SkeletonRenderer>("two", hero.Get());
    r1->Reset();
    r2->Reset();
    ASSERT_TRUE(r1->valid() && r2->valid());
    // Pose and slots belong to each renderer, so the skeletons differ, while the data they were
    // built from is one shared object.
    EXPECT_NE(r1->skeleton(), r2->skeleton());
    EXPECT_EQ(r1->skeleton()->data, r2->skeleton()->data);   // read once
    // Destroying the skeleton asset takes its data asset with it. The reference in a still keeps
    // the object's memory, which is what allows asking whether it is alive.
    engine::DestroyAsset(hero.Get());
    EXPECT_FALSE(engine::Alive(a.Get()));
}

TEST_F(SkeletonRendererTest, ResetBuildsSkeletonSkinAndMesh) {
    auto* r = Make<SkeletonRenderer>("hero", hero.Get());
    EXPECT_FALSE(r->valid());
    r->logErrors = true;
    // This reference keeps the data asset at hand while the renderer has none, so it can be put
    // back below.
    auto keep = r->skeletonDataAsset;
    r->skeletonDataAsset = nullptr;
    r->Reset();
    EXPECT_EQ(LogCount("Missing SkeletonData asset."), 1);

    int resets = 0;
    // The handler is added after the failed reset, so the count of 1 covers only the successful
    // one. It receives the renderer itself as its first argument.
    r->onReset.Add(gs::Value(gs::Delegate::FromFunction(
        SkeletonRendererDelegateType(),
        [&](std::span<const gs::Value> a) {
            EXPECT_EQ(a[0].As<SkeletonRenderer>(), r);
            ++resets;
            return gs::Value();
        })));
    r->skeletonDataAsset = keep;
    r->initialSkinName = String("red");
    r->Reset();
    ASSERT_TRUE(r->valid());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(S(r->skeleton()->skin()->name), "red");
    // Reset builds the skeleton but no mesh; the pieces appear only once a frame has run, hence
    // the Frames call before they are read.
    EXPECT_TRUE(r->mesh().empty());
    Frames(1);
    // Draw order body, head, weapon; the bounding box is not drawn.
    ASSERT_EQ(r->mesh().size(), 3u);
    EXPECT_EQ(S(r->mesh()[1].region->name), "head-red");
    EXPECT_FLOAT_EQ(r->mesh()[1].g, 128.0f / 255);
    // The sword is a four-cornered mesh of two triangles, so 2 * 3 = 6 indices.
    EXPECT_EQ(r->mesh()[2].triangles.size(), 6u);
    EXPECT_FLOAT_EQ(r->mesh()[1].vertices[1], 62);   // world corner

    r->initialSkinName = String("blue");   // a skin the data lacks: logged, no skin, still valid
    r->Reset();
    EXPECT_TRUE(r->valid());
    // Skeleton::SetSkin throws for an unknown name, but a reset must not pass that on: it ends
    // with a log line and a skeleton that can still be drawn.
    EXPECT_FALSE(r->skeleton()->skin());
    EXPECT_EQ(LogCount("Skin not found: blue"), 1);
}

TEST_F(SkeletonRendererTest, BadFilesAreLoggedAndTheRendererStaysNotValid) {
    struct Case {
        std::string json, atlas, log;
    };
    const std::string atlas = Fixture("hero.atlas");
    // The rows fail at different stages: the skeleton's bone order, the type of a field, the atlas
    // text, and last an atlas that reads well but has no regions, so that the first attachment
    // looked up is missing.
    const Case cases[] = {
        {"{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}, {\"name\": \"b\"}]}", atlas,
         "Error reading skeleton JSON file for SkeletonData asset: bad\nbad.json: bones[0].parent: parent \"b\" comes after its child"},
        {"{\"slots\": 3}", atlas, "bad.json: slots: must be an array"},
        {Fixture("hero.json"), "page p\nsize 8 8\nregion head\n", "Error reading atlas file for atlas asset: bad\nbad.atlas: line 3: region without bounds"},
        {Fixture("hero.json"), "page p\nsize 8 8\n", "bad.json: skins.default.body.body: region not found: body"},
    };
    for (const Case& c : cases) {
        // Without clearing, lines from earlier rows could add to the counts, since every asset
        // here is called bad.
        capture.Clear();
        auto bad = Asset("bad", c.json, c.atlas);
        auto* r = Make<SkeletonAnimation>("bad", bad.Get());
        r->set_AnimationName(String("walk"));
        for (int i = 0; i < 2; ++i) {   // nothing half-read is kept: each reset reads and reports again
            r->Reset();
            EXPECT_FALSE(r->valid());
            EXPECT_FALSE(r->skeleton());
            EXPECT_FALSE(r->state);
        }
        EXPECT_EQ(LogCount(c.log), 2) << c.log;
        // The quiet form still returns nothing, because a failed read leaves no entry behind. It
        // comes after the count, so it can't affect it.
        EXPECT_FALSE(r->skeletonDataAsset->GetSkeletonData(true));
        Frames(1);   // updates of a renderer that is not valid do nothing
    }
}

TEST_F(SkeletonRendererTest, AnimationPlaysItsNameOnTrackZero) {
    auto d = SkeletonDataAsset::For(hero.Get());
    // The three lists are read in parallel, one pair per index: walk to attack in 0.2 seconds, a
    // pair with an empty name, and a pair whose target doesn't exist. The two bad pairs must not
    // keep the good one from being set.
    d->fromAnimation = {String("walk"), String(""), String("walk")};
    d->toAnimation = {String("attack"), String("walk"), String("fly")};
    d->duration = {0.2f, 9, 1};
    auto* a = Make<SkeletonAnimation>("hero", hero.Get());
    a->set_AnimationName(String("walk"));
    a->loop = true;
    a->timeScale = 2;
    a->Reset();
    ASSERT_TRUE(a->state);
    EXPECT_EQ(LogCount("mix skipped: Animation not found: fly"), 1);   // the empty pair is skipped silently
    TrackEntry* walk = a->state->GetCurrent(0);
    ASSERT_TRUE(walk);
    EXPECT_TRUE(walk->loop);
    EXPECT_EQ(S(a->AnimationName()), "walk");
    EXPECT_FLOAT_EQ(a->skeleton()->FindBone(String("head"))->rotation, -10);   // posed at once

    Frames(1, 0.125);
    // The component's own time scale applies on top of the frame time: 0.125 * 2 = 0.25.
    EXPECT_FLOAT_EQ(walk->time, 0.25f);
    engine->set_timeScale(0);
    Frames(3, 0.125);
    EXPECT_FLOAT_EQ(walk->time, 0.25f);   // game time stands still
    engine->set_timeScale(1);

    // An unknown name must leave the track alone: the same entry goes on playing and the name
    // reads back as walk, not as the rejected one.
    a->set_AnimationName(String("fly"));   // logged; the track plays on
    EXPECT_EQ(LogCount("Animation not found: fly"), 2);   // the skipped mix pair, then this
    EXPECT_EQ(S(a->AnimationName()), "walk");
    EXPECT_EQ(a->state->GetCurrent(0), walk);
    a->set_AnimationName(String("attack"));
    EXPECT_FLOAT_EQ(a->state->GetCurrent(0)->mixDuration, 0.2f);   // the asset's mix pair
    // An empty name is the way to stop, so it clears the track and logs nothing as missing.
    a->set_AnimationName(String(""));
    EXPECT_FALSE(a->state->GetCurrent(0));
}

// A script's handler may reset the renderer from inside the frame's update: with its data
// (a new skeleton and state) or without (nothing left to pose). The frame goes on unharmed.
TEST_F(SkeletonRendererTest, AHandlerThatResetsTheRendererMidUpdateIsSafe) {
    for (const bool keepData : {true, false}) {
        auto* a = Make<SkeletonAnimation>("hero", hero.Get());
        a->set_AnimationName(String("walk"));
        a->loop = true;
        a->Reset();
        ASSERT_TRUE(a->state);
        // The extra reference keeps the old state alive after the reset replaces it, so comparing
        // its address with the new one means something. The handler sits on this state only, so
        // the new state doesn't reset again when its walk completes.
        gs::Ref<AnimationState> first = a->state;
        first->Complete.Add(gs::Value(gs::Delegate::FromFunction(CompleteDelegateType(), [a, keepData](auto) {
            if (!keepData) a->skeletonDataAsset = nullptr;
            a->Reset();
            return gs::Value();
        })));
        // Twelve frames of 0.1 make 1.2 seconds, enough to complete the walk once and leave two
        // frames or so running on whatever the handler left behind.
        Frames(12, 0.1);   // passes the end of the one-second walk
        EXPECT_EQ(a->valid(), keepData) << keepData;
        if (keepData) {
            EXPECT_NE(a->state.Get(), first.Get());
            EXPECT_EQ(S(a->AnimationName()), "walk");
        }
    }
}

TEST_F(SkeletonRendererTest, TemplatesNameTheSkeletonAssetAndCopiesShareIt) {
    auto* a = Make<SkeletonAnimation>("hero", hero.Get());
    a->set_AnimationName(String("idle"));
    a->Reset();
    engine::GameObject* copy = engine::EngineObject::Instantiate(a->gameObject());
    auto* b = copy->GetComponent<SkeletonAnimation>();
    // No Reset is called on the copy: it wakes with its data asset already set, unlike components
    // from Make, and so is valid at once.
    ASSERT_TRUE(b && b->valid());
    EXPECT_EQ(b->skeletonDataAsset, a->skeletonDataAsset);
    EXPECT_EQ(S(b->AnimationName()), "idle");
    // Only the data is shared; each copy needs its own state, or playing on one would move the
    // other.
    EXPECT_NE(b->state, a->state);
}

TEST_F(SkeletonRendererTest, FollowersTakeTheirBonesPose) {
    auto* r = Make<SkeletonAnimation>("hero", hero.Get());
    r->Reset();
    auto child = engine::GameObject::Create(String("hand"));
    // Passing false keeps the child's local values as they are. The followers write a local
    // position, so the child must sit directly under the renderer for the bone's skeleton
    // coordinates to fit.
    child->transform()->SetParent(r->transform(), false);
    auto* f = child->AddComponent<BoneFollower>();
    f->skeletonRenderer = gs::Ref<SkeletonRenderer>(r);
    f->boneName = String("hand");
    auto lost = engine::GameObject::Create(String("lost"));
    lost->transform()->SetParent(r->transform(), false);
    auto* g = lost->AddComponent<BoneFollower>();
    g->skeletonRenderer = gs::Ref<SkeletonRenderer>(r);
    g->boneName = String("tail");

    // SkeletonUtility goes on the renderer's own object, and the SkeletonUtilityBone child below
    // it then takes the hip's pose by name.
    auto* u = r->gameObject()->AddComponent<SkeletonUtility>();
    (void)u;
    auto hipObj = engine::GameObject::Create(String("hip"));
    hipObj->transform()->SetParent(r->transform(), false);
    hipObj->AddComponent<SkeletonUtilityBone>()->boneName = String("hip");

    Frames(3);
    // These are the hand's set-up values, position (20, 40) and a turn of 90 degrees, now found on
    // the transform.
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 20);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 40);
    EXPECT_NEAR(child->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(f->bone(), r->skeleton()->FindBone(String("hand")));
    EXPECT_EQ(g->bone(), r->skeleton()->bones()[1].Get());   // no such bone: the second one
    EXPECT_EQ(LogCount("Bone not found: tail"), 0);
    EXPECT_FLOAT_EQ(hipObj->transform()->localPosition().y, 40);
}

TEST_F(SkeletonRendererTest, AlphaAndMaskColourTintTheCurrentSkeletonOnly) {
    auto* r = Make<SkeletonRenderer>("hero", hero.Get());
    r->Reset();
    // The colour is written into the slots of the skeleton that exists now, replacing what the
    // file set for each slot.
    r->set_maskColor(engine::Color{0.5f, 0.25f, 1, 0.75f});
    for (const auto& slot : r->skeleton()->slots()) {
        EXPECT_FLOAT_EQ(slot->g, 0.25f);
        EXPECT_FLOAT_EQ(slot->a, 0.75f);
    }
    r->set_alpha(0.5f);
    for (const auto& slot : r->skeleton()->slots()) {
        EXPECT_FLOAT_EQ(slot->a, 0.5f);
        EXPECT_FLOAT_EQ(slot->g, 0.25f);   // alpha leaves the colour
    }
    // The renderer remembers its alpha over a reset but doesn't apply it to the new slots, so code
    // that wants the tint to last must set it again afterwards.
    r->Reset();
    EXPECT_FLOAT_EQ(r->alpha(), 0.5f);
    for (const auto& slot : r->skeleton()->slots()) EXPECT_FLOAT_EQ(slot->a, 1);   // the new skeleton draws in full
}

TEST_F(SkeletonRendererTest, IgnoringTimeScaleKeepsPlayingWhileTheGameIsPaused) {
    auto* real = Make<SkeletonAnimation>("real", hero.Get());
    auto* game = Make<SkeletonAnimation>("game", hero.Get());
    // Two renderers share the same asset and frames and differ only in this flag, so any
    // difference in track time comes from it.
    real->ignoreTimeScale = true;
    for (auto* a : {real, game}) {
        a->loop = true;
        a->set_AnimationName(String("walk"));
        a->Reset();
    }
    engine->set_timeScale(0);
    Frames(4, 0.125);
    // Four frames of 0.125 are half a second of real time; only a lower bound is asked for, while
    // the other track must not have moved at all.
    EXPECT_GT(real->state->GetCurrent(0)->time, 0.2f);
    EXPECT_FLOAT_EQ(game->state->GetCurrent(0)->time, 0);
    engine->set_timeScale(1);
}

// An exact match wins wherever the bone stands, as b shows in third place. An unknown name gives
// the bone at index 1, and null when there is only a root, so callers still have to check the
// result.
TEST_F(SkeletonRendererTest, FindBoneExFallsBackToTheSecondBone) {
    struct Case {
        const char* bones;
        const char* name;
        const char* found;   // "" for none
    };
    const Case cases[] = {
        {R"([{"name": "root"}])", "tail", ""},
        {R"([{"name": "root"}])", "root", "root"},
        {R"([{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "root"}])", "tail", "a"},
        {R"([{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "root"}])", "b", "b"},
    };
    for (const Case& c : cases) {
        SkeletonJson json(HeroAtlas());
        auto data = json.ReadSkeletonData(std::string(R"({"bones": )") + c.bones + "}", String("bones.json"));
        Skeleton sk(data);
        Bone* b = sk.FindBoneEx(String(c.name));
        // Null is mapped to the empty text so that the row with no bone to fall back on can sit in
        // the same table.
        EXPECT_EQ(b ? S(b->data->name) : "", c.found) << c.bones << " " << c.name;
    }
}

}  // namespace
}  // namespace gs::skeleton::test
