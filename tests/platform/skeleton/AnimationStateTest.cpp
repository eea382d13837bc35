// Tracks: start/end on replacement and clearing, completes and events across loops, queues
// with delays, mixing, time scales, and handlers that change tracks or fail.
#include <cmath>

#include "SkeletonTestSupport.h"
#include "platform/clr/Log.h"

namespace gs::skeleton::test {
namespace {

class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = HeroData();
        stateData = gs::MakeRef<AnimationStateData>(data);
        state = gs::MakeRef<AnimationState>(stateData);
        skeleton = gs::MakeRef<Skeleton>(data);
    }

    void On(gs::Event& ev, const gs::HostType* type, std::function<void(std::span<const gs::Value>)> fn) {
        ev.Add(gs::Value(gs::Delegate::FromFunction(type, [fn](std::span<const gs::Value> a) {
            fn(a);
            return gs::Value();
        })));
    }
    // Records the entry's notifications as "<animation> <kind> [value]".
    gs::Ref<TrackEntry> Watch(gs::Ref<TrackEntry> e) {
        std::string n = S(e->animation->name);
        On(e->onStart, StartEndDelegateType(), [this, n](auto) { log.push_back(n + " start"); });
        On(e->onEnd, StartEndDelegateType(), [this, n](auto) { log.push_back(n + " end"); });
        On(e->Complete, CompleteDelegateType(),
           [this, n](auto a) { log.push_back(n + " complete " + std::to_string(a[1].AsInt32())); });
        On(e->Event, EventDelegateType(), [this, n](auto a) {
            auto* ev = a[1].template As<Event>();
            log.push_back(n + " " + S(ev->data->name) + " " + std::to_string(ev->intValue));
        });
        return e;
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    gs::Ref<SkeletonData> data;
    gs::Ref<AnimationStateData> stateData;
    gs::Ref<AnimationState> state;
    gs::Ref<Skeleton> skeleton;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(AnimationStateTest, StartAndEndOnReplacementAndClearing) {
    On(state->Start, StartEndDelegateType(), [this](auto a) { log.push_back("state start " + std::to_string(a[0].AsInt32())); });
    On(state->End, StartEndDelegateType(), [this](auto a) { log.push_back("state end " + std::to_string(a[0].AsInt32())); });
    // Subscribing on the returned entry is too late for its start; the state's own still tells it.
    gs::Ref<TrackEntry> walk = Watch(state->SetAnimation(0, String("walk"), true));
    EXPECT_EQ(Take(), (Log{"state start 0"}));
    Watch(state->SetAnimation(0, String("attack"), false));
    EXPECT_EQ(Take(), (Log{"walk end", "state end 0", "state start 0"}));
    EXPECT_FALSE(walk->previous);
    Watch(state->AddAnimation(0, String("idle"), false, 5));   // queued, never started
    state->ClearTrack(0);
    EXPECT_EQ(Take(), (Log{"attack end", "state end 0"}));
    EXPECT_FALSE(state->GetCurrent(0));
    state->ClearTrack(0);
    EXPECT_TRUE(Take().empty());

    // On an empty track an added entry plays at once; clearing all ends each track in order.
    state->AddAnimation(3, String("idle"), true, 2);
    state->SetAnimation(1, String("walk"), true);
    state->ClearTracks();
    EXPECT_EQ(Take(), (Log{"state start 3", "state start 1", "state end 1", "state end 3"}));
}

TEST_F(AnimationStateTest, CompletesAndEventsAcrossLoops) {
    struct Step {
        float delta;
        Log expect;
    };
    // walk: 1 s, "step" keys at 0 (int 1) and 0.5 (int 2).
    const Step looping[] = {
        {0, {"walk step 1"}},
        {0.75f, {"walk step 2"}},
        {0.5f, {"walk complete 1", "walk step 1"}},   // passes the end, wraps to 0.25
        {0.25f, {"walk step 2"}},                     // exactly on a key
        {2.0f, {"walk complete 2", "walk step 1", "walk step 2", "walk complete 3", "walk step 1", "walk step 2"}},
        {0.1f, {}},
    };
    Watch(state->SetAnimation(0, String("walk"), true));
    for (const Step& s : looping) {
        state->Update(s.delta);
        EXPECT_EQ(Take(), s.expect) << "after " << s.delta;
    }
    // attack: 0.4 s, not looping, "swing" at 0.2: one complete, then nothing more.
    const Step once[] = {{0.3f, {"attack swing 0"}}, {0.3f, {"attack complete 1"}}, {5, {}}};
    Watch(state->SetAnimation(0, String("attack"), false));
    Take();
    for (const Step& s : once) {
        state->Update(s.delta);
        EXPECT_EQ(Take(), s.expect) << "after " << s.delta;
    }
}

TEST_F(AnimationStateTest, HugeOrBadDeltasStayBounded) {
    gs::Ref<TrackEntry> walk = Watch(state->SetAnimation(0, String("walk"), true));
    state->Update(1e30f);
    Log got = Take();
    int completes = 0;
    for (const auto& l : got) completes += l.rfind("walk complete", 0) == 0;
    EXPECT_GE(completes, 1);
    EXPECT_LE(completes, AnimationState::MaxLoopsPerUpdate + 1);
    float t = walk->time;
    for (float bad : {std::nanf(""), -1.0f, INFINITY}) state->Update(bad);
    EXPECT_EQ(walk->time, t);
    EXPECT_TRUE(Take().empty());
}

TEST_F(AnimationStateTest, QueuedEntriesStartAfterTheirDelay) {
    struct Case {
        float mix, delay, startsAfter;
    };
    // attack lasts 0.4 s: a delay of 0 or less counts from its end, less the mix.
    const Case cases[] = {{0, 0, 0.4f}, {0.1f, 0, 0.3f}, {0, -0.1f, 0.3f}, {0, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        stateData->SetMix(String("attack"), String("walk"), c.mix);
        state->SetAnimation(0, String("attack"), false);
        gs::Ref<TrackEntry> walk = state->AddAnimation(0, String("walk"), true, c.delay);
        EXPECT_FLOAT_EQ(walk->delay, c.startsAfter);
        state->Update(c.startsAfter - 0.01f);
        EXPECT_EQ(S(state->GetCurrent(0)->animation->name), "attack");
        state->Update(0.03f);
        ASSERT_EQ(state->GetCurrent(0), walk);
        EXPECT_NEAR(walk->time, 0.02f, 1e-4);   // the time past the delay is kept
        EXPECT_EQ(walk->previous.Get() != nullptr, c.mix > 0);
    }
}

TEST_F(AnimationStateTest, MixingFadesFromThePreviousEntry) {
    stateData->SetMix(String("walk"), String("attack"), 0.2f);
    stateData->defaultMix = 0.3f;
    auto handAt = [&] {
        skeleton->SetToSetupPose();
        state->Apply(*skeleton);
        return skeleton->FindBone(String("hand"))->rotation;
    };
    state->SetAnimation(0, String("walk"), true);
    state->Update(0.25f);
    gs::Ref<TrackEntry> attack = state->SetAnimation(0, String("attack"), false);
    ASSERT_TRUE(attack->previous);
    EXPECT_FLOAT_EQ(attack->mixDuration, 0.2f);
    state->Update(0.1f);
    float mixed = handAt();
    auto pure = gs::MakeRef<Skeleton>(data);
    data->FindAnimation(String("attack"))->Apply(*pure, 0.1f, false);
    float full = pure->FindBone(String("hand"))->rotation;
    EXPECT_NEAR(mixed, 90 + (full - 90) * 0.5f, 1e-3);   // half-way through the fade
    EXPECT_FLOAT_EQ(skeleton->FindBone(String("hip"))->y, 40 + 4 * 0.7f);   // walk at 0.35 s under it
    state->Update(0.15f);
    EXPECT_FALSE(attack->previous);
    state->Update(0);
    skeleton->SetToSetupPose();
    state->Apply(*skeleton);
    EXPECT_FLOAT_EQ(skeleton->FindBone(String("hip"))->y, 40);   // walk no longer applied

    gs::Ref<TrackEntry> back = state->SetAnimation(0, String("walk"), true);   // no pair: the default mix
    EXPECT_FLOAT_EQ(back->mixDuration, 0.3f);
    EXPECT_THROW(stateData->SetMix(String("walk"), String("fly"), 1), ArgumentException);
}

TEST_F(AnimationStateTest, UnknownAnimationLeavesTheTrackAsItWas) {
    gs::Ref<TrackEntry> walk = Watch(state->SetAnimation(0, String("walk"), true));
    {
        log::ScopedCapture capture;
        EXPECT_FALSE(state->SetAnimation(0, String("fly"), true));   // logged, no exception
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(S(capture.Entries()[0].text), "Animation not found: fly");
    }
    try {
        state->AddAnimation(0, String("fly"), true, 0);
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_EQ(S(e.Message()), "Animation not found: fly");
    }
    EXPECT_EQ(state->GetCurrent(0), walk);
    EXPECT_FALSE(walk->next);
    EXPECT_TRUE(Take().empty());
    EXPECT_THROW(state->SetAnimation(-1, String("walk"), true), ArgumentOutOfRangeException);
}

TEST_F(AnimationStateTest, HandlersMayChangeTracksAndFailAlone) {
    log::ScopedCapture capture;
    On(state->Start, StartEndDelegateType(), [this](auto a) {
        int track = a[0].AsInt32();
        log.push_back("start " + std::to_string(track));
        if (track == 0) state->SetAnimation(1, String("idle"), true);   // from inside a notification
    });
    On(state->Start, StartEndDelegateType(), [](auto) { throw InvalidOperationException(String("boom")); });
    On(state->Start, StartEndDelegateType(), [this](auto) { log.push_back("after"); });
    state->SetAnimation(0, String("walk"), true);
    // Handlers of one delegate run in order until one fails; the next notification still comes.
    EXPECT_EQ(Take(), (Log{"start 0", "start 1"}));
    ASSERT_TRUE(state->GetCurrent(1));
    int errors = 0;
    for (const auto& e : capture.Entries()) errors += S(e.text).find("boom") != std::string::npos;
    EXPECT_EQ(errors, 2);
}

// A Start handler that always sets its own track again: the tracks keep changing, the
// notifications stop after a bound, and the state is usable afterwards.
TEST_F(AnimationStateTest, AHandlerThatRestartsItsTrackForeverIsCutOff) {
    log::ScopedCapture capture;
    int starts = 0;
    On(state->Start, StartEndDelegateType(), [this, &starts](auto a) {
        ++starts;
        state->SetAnimation(a[0].AsInt32(), String("walk"), true);
    });
    state->SetAnimation(0, String("idle"), true);
    EXPECT_GT(starts, 1);
    EXPECT_LE(starts, static_cast<int>(AnimationState::MaxNotesFromHandlers));
    ASSERT_TRUE(state->GetCurrent(0));
    EXPECT_EQ(S(state->GetCurrent(0)->animation->name), "walk");
    int errors = 0;
    for (const auto& e : capture.Entries()) errors += S(e.text).find("keep changing the tracks") != std::string::npos;
    EXPECT_EQ(errors, 1);
    state->Start.Clear();
    On(state->Start, StartEndDelegateType(), [this](auto a) { log.push_back("start " + std::to_string(a[0].AsInt32())); });
    state->SetAnimation(0, String("idle"), true);
    EXPECT_EQ(Take(), (Log{"start 0"}));
}

TEST_F(AnimationStateTest, AnEntryReplacedByItsOwnStartHandlerIsStillReturned) {
    bool once = false;
    On(state->Start, StartEndDelegateType(), [this, &once](auto) {
        if (!std::exchange(once, true)) state->SetAnimation(2, String("idle"), true);
    });
    gs::Ref<TrackEntry> walk = state->SetAnimation(2, String("walk"), true);
    ASSERT_TRUE(walk);
    EXPECT_EQ(S(walk->animation->name), "walk");
    EXPECT_EQ(S(state->GetCurrent(2)->animation->name), "idle");
}

TEST_F(AnimationStateTest, TimeScalesOfStateAndEntry) {
    gs::Ref<TrackEntry> walk = state->SetAnimation(0, String("walk"), true);
    state->timeScale = 0;
    state->Update(1);
    EXPECT_FLOAT_EQ(walk->time, 0);
    state->timeScale = 0.5f;
    walk->timeScale = 4;
    state->Update(1);
    EXPECT_FLOAT_EQ(walk->time, 2);
}

}  // namespace
}  // namespace gs::skeleton::test
