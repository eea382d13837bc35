/*
 * Checks when component routines start, resume and end, by letting each routine append to a log
 * and comparing that log after a known number of frames. Starting a routine runs it at once to its
 * first wait; later steps run only when the engine ticks, so the tests control time through frame
 * count, frame length and time scale. The exact order of log entries within a frame is part of
 * what is tested.
 */
#include "EngineTestSupport.h"

namespace gs::engine::test {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    // The tag is a copy held by the coroutine, since it is needed again after the wait.
    Routine Steps(std::string tag, double seconds) {
        log.push_back(tag + ":begin");
        co_await WaitForSeconds(seconds);
        log.push_back(tag + ":end");
    }
    Routine Realtime(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real:end");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Logs before it yields: started in frame 1 with n = 3, it writes frame1, frame2 and
            // frame3, one in each frame.
            log.push_back("frame" + std::to_string(Time::frameCount()));
            co_yield nullptr;
        }
    }
    Routine Until() {
        // The condition reads a member through this, so the component must stay alive while the
        // routine waits.
        co_await WaitUntil([this] { return flag; });
        log.push_back("until:done");
    }
    Routine Failing() {
        log.push_back("fail:begin");
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    Routine Inner() {
        log.push_back("inner:begin");
        co_await NextFrame();
        log.push_back("inner:end");
    }
    Routine Outer() {
        log.push_back("outer:begin");
        co_await Inner();
        log.push_back("outer:end");
    }
    Routine EndOfFrameStep() {
        co_await EndOfFrame();
        log.push_back("eof");
    }
    Routine Awaits(gs::Ref<AsyncOperation> op) {
        co_await op;
        log.push_back("async:done");
    }
    void LateUpdate() override { log.push_back("late"); }

protected:
    // Supplies the routine when one is started by name alone. An unknown name gives an empty
    // Routine, which the caller reports in the log.
    Routine MakeRoutine(const String& name) override {
        if (name == String("ByName")) return Steps("byname", 1);
        return {};
    }
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create(String("R"));
        r = go->AddComponent<Runner>();
    }
    bool Has(const std::string& s) const {
        return std::find(r->log.begin(), r->log.end(), s) != r->log.end();
    }
    gs::Ref<GameObject> go;
    Runner* r = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenWaitsGameSeconds) {
    r->StartRoutine(r->Steps("a", 1.0));
    EXPECT_EQ(r->log, (std::vector<std::string>{"a:begin"}));
    // Nine frames reach 0.9 s, short of the 1 s wait; two more reach 1.1 s. Stopping at exactly
    // ten would make the result depend on rounding.
    Frames(9, 0.1);
    EXPECT_FALSE(Has("a:end"));
    Frames(2, 0.1);
    EXPECT_TRUE(Has("a:end"));
    EXPECT_EQ(r->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealTimeOnes) {
    r->StartRoutine(r->Steps("game", 0.5));
    r->StartRoutine(r->Realtime(0.5));
    engine->set_timeScale(0);
    Frames(3600, 1.0);   // an hour of frozen game time
    EXPECT_FALSE(Has("game:end"));
    EXPECT_TRUE(Has("real:end"));
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1);
    engine->set_timeScale(2);
    // 0.3 s at scale 2 gives 0.6 s of game time, past the 0.5 s wait. Had the frozen hour counted,
    // the routine would have ended earlier.
    Frames(1, 0.3);
    EXPECT_TRUE(Has("game:end"));
}

TEST_F(RoutineTest, NamedRoutinesStartAndStopByName) {
    r->StartRoutine(String("ByName"));
    // A name may run more than once: both copies count, and the single stop below ends both,
    // taking the count from 3 to 1.
    r->StartRoutine(String("ByName"));
    r->StartRoutine(String("Other"), r->Steps("other", 1));
    EXPECT_EQ(r->RunningRoutineCount(), 3);
    r->StopRoutine(String("ByName"));
    EXPECT_EQ(r->RunningRoutineCount(), 1);
    Frames(15, 0.1);
    EXPECT_TRUE(Has("other:end"));
    EXPECT_FALSE(Has("byname:end"));
    r->StartRoutine(String("Unknown"));
    EXPECT_TRUE(Logged("Unknown"));
    RoutineId id = r->StartRoutine(r->Steps("id", 1));
    EXPECT_TRUE(r->IsRunning(id));
    r->StopRoutine(id);
    EXPECT_FALSE(r->IsRunning(id));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    r->StartRoutine(r->Steps("d", 1));
    go->SetActive(false);
    EXPECT_EQ(r->RunningRoutineCount(), 0);
    // Activating the object again does not revive the routine; 2 s pass without its end.
    go->SetActive(true);
    Frames(20, 0.1);
    EXPECT_FALSE(Has("d:end"));

    r->StartRoutine(r->Steps("e", 1));
    // No frame runs between disabling and enabling, so the routine must end at the disabling
    // itself.
    r->set_enabled(false);
    r->set_enabled(true);
    Frames(20, 0.1);
    EXPECT_FALSE(Has("e:end"));

    // Without this reference, reading r->log after the destruction could touch freed memory.
    gs::Ref<Runner> keep(r);   // the component outlives its destruction here
    r->StartRoutine(r->Steps("f", 1));
    Destroy(go.Get());
    Frames(20, 0.1);
    EXPECT_FALSE(Has("f:end"));

    // Starting on an inactive owner is refused.
    gs::Ref<GameObject> off = GameObject::Create(String("Off"));
    Runner* r2 = off->AddComponent<Runner>();
    off->SetActive(false);
    // The coroutine object is created before the refusal, but the empty log shows that its body
    // does not begin until it is started.
    EXPECT_FALSE(r2->StartRoutine(r2->Steps("x", 1)));
    EXPECT_TRUE(r2->log.empty());
    EXPECT_TRUE(Logged("inactive"));
}

TEST_F(RoutineTest, NextFrameConditionNestingEndOfFrameAndAsync) {
    engine->Tick(0.1);   // frame 1
    // Frame 1 has already logged "late"; clearing leaves only what the starts below write.
    r->log.clear();
    r->StartRoutine(r->Frames(3));
    r->StartRoutine(r->Until());
    r->StartRoutine(r->Outer());
    r->StartRoutine(r->EndOfFrameStep());
    gs::Ref<AsyncOperation> op(new AsyncOperation());
    r->StartRoutine(r->Awaits(op));
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame1", "outer:begin", "inner:begin"}));
    r->log.clear();
    engine->Tick(0.1);   // frame 2
    // Waiting routines resume in the order they were started, the end of Inner carries Outer on in
    // the same frame, LateUpdate follows, and the end-of-frame wait comes last.
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame2", "inner:end", "outer:end", "late", "eof"}));
    r->flag = true;
    op->Complete();
    r->log.clear();
    engine->Tick(0.1);
    // Setting the flag and completing the operation log nothing by themselves; both waits notice
    // at the next tick, before LateUpdate.
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame3", "until:done", "async:done", "late"}));
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndOthersGoOn) {
    r->StartRoutine(String("F"), r->Failing());
    // 0.15 s is passed in the second frame, after the other routine has thrown, so its end shows
    // that the exception did not stop the rest.
    r->StartRoutine(r->Steps("ok", 0.15));
    Frames(3, 0.1);
    EXPECT_TRUE(Logged("routine broke"));
    EXPECT_TRUE(Has("ok:end"));
    EXPECT_EQ(r->RunningRoutineCount(), 0);
}

}  // namespace
}  // namespace gs::engine::test
