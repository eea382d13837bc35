// One-shot script threads and the worker: attempts, error callbacks, the registry, and the
// cooperative stop of script code wherever it stands (node loop, int loop, Thread.Sleep),
// while another thread waits on the pool's lock.
#include <atomic>
#include <chrono>
#include <thread>

#include "core/BgTheadManager.h"
#include "core/ScriptInstanceHelper.h"
#include "core/ScriptThread.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Delegate.h"
#include "ScriptHostSupport.h"

namespace gs::test {
namespace {

using namespace std::chrono;

Value IntHandler(std::function<void(int32_t)> f) {
    return Value(Delegate::FromFunction(DynScirptBehaviour::EvenType(DynScirptBehaviour::Even::Int),
                                        [f](std::span<const Value> a) {
                                            f(a.empty() ? 0 : a[0].AsInt32());
                                            return Value();
                                        }));
}

// The bound only tells a hang from a slow machine: it ends as soon as `done` holds.
bool WaitFor(const std::function<bool()>& done, milliseconds bound = seconds(60)) {
    auto end = steady_clock::now() + bound;
    while (steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return done();
}

class ScriptThreadTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        ScriptThread::SetPauseUnits(milliseconds(20), milliseconds(20));
    }
    void TearDown() override {
        ScriptThread::Clear();
        EXPECT_TRUE(ScriptThread::JoinAll(seconds(60)));
        ScriptThread::SetPauseUnits(milliseconds(200), milliseconds(500));
        PoolTest::TearDown();
    }
    static void Start(const Ref<ScriptThreadHandle>& handle) { handle->Start(); }
};

TEST_F(ScriptThreadTest, AttemptsErrorCallbacksAndRetries) {
    struct Case {
        int iCount, failures;
        int errors;
        bool maxRetry;
    } cases[] = {{1, 99, 1, true}, {3, 2, 2, false}, {0, 0, 0, true}};
    for (const Case& c : cases) {
        capture.Clear();
        Ref<ScriptThread> st = MakeRef<ScriptThread>();
        st->iValue = 42;
        auto calls = std::make_shared<std::atomic<int>>(0);
        auto errors = std::make_shared<std::atomic<int>>(0);
        auto errArg = std::make_shared<std::atomic<int>>(0);
        int fails = c.failures;
        st->Subscribe(String("onEvenInt"), IntHandler([=](int32_t) {
                          if (calls->fetch_add(1) < fails) throw InvalidOperationException(String("boom"));
                      }));
        st->Subscribe(String("onEvenString"), IntHandler([](int32_t) { FAIL() << "only the first kind runs"; }));
        st->Subscribe(String("onEvenIntError"), IntHandler([=](int32_t v) {
                          errors->fetch_add(1);
                          errArg->store(v);
                      }));
        Ref<ScriptThreadHandle> h = ScriptThread::NewThread(st.Get());
        EXPECT_EQ(st->iCount, 1);
        st->iCount = c.iCount;
        Start(h);
        ASSERT_TRUE(WaitFor([&] { return st->isDone(); })) << c.iCount;
        ASSERT_TRUE(WaitFor([&] { return h->finished(); })) << c.iCount;   // the last line follows isDone
        EXPECT_EQ(errors->load(), c.errors) << c.iCount;
        if (c.errors) {
            EXPECT_EQ(errArg->load(), 42);
        }
        EXPECT_EQ(LogCount(capture, "crack in thread.check"), c.errors) << c.iCount;
        EXPECT_EQ(LogHas(capture, "crack in thread.and reach max retry"), c.maxRetry) << c.iCount;
    }
    EXPECT_TRUE(WaitFor([] { return ScriptThread::RunningCount() == 0; }));
}

TEST_F(ScriptThreadTest, BadUseAndFailingErrorCallbacks) {
    EXPECT_THROW(ScriptThread::NewThread(nullptr), ArgumentNullException);
    // Registered, never started: Clear drops it and starts nothing.
    Ref<ScriptThread> idle = MakeRef<ScriptThread>();
    Ref<ScriptThreadHandle> h = ScriptThread::NewThread(idle.Get());
    ScriptThread::Clear();
    EXPECT_FALSE(idle->isDone());
    // A failing error callback is logged and ends the run; nothing leaves the thread.
    Ref<ScriptThread> st = MakeRef<ScriptThread>();
    st->Subscribe(String("onEvenInt"), IntHandler([](int32_t) { throw InvalidOperationException(String("a")); }));
    st->Subscribe(String("onEvenIntError"), IntHandler([](int32_t) { throw InvalidOperationException(String("b")); }));
    st->iCount = 5;
    Start(ScriptThread::NewThread(st.Get()));
    ASSERT_TRUE(WaitFor([&] { return st->isDone() && ScriptThread::RunningCount() <= 0; }));
    EXPECT_EQ(LogCount(capture, "crack in thread.check"), 1);
    EXPECT_TRUE(LogHas(capture, "error callback failed"));
    // A second start of one handle is refused.
    Ref<ScriptThread> once = MakeRef<ScriptThread>();
    Ref<ScriptThreadHandle> oh = ScriptThread::NewThread(once.Get());
    Start(oh);
    EXPECT_ANY_THROW(Start(oh));
}

// Script threads in the pool's environment 0, ended by a rebuild of the pool.
const char* kThreads = R"(
class Runner {
    public static int rounds = 0;
    public static void Nodes(int v) { List<int> l = new List<int>(); while (true) { l.Add(v); l.Clear(); rounds = rounds + 1; } }
    public static void Ints(int v) { int i = 0; while (true) { i = i + v; } }
    public static void Sleeps(int v) { Thread.Sleep(600000); }
    public static void Err(int v) { rounds = rounds + 1000; }
    public static void Go(int kind) {
        ScriptThread st = new ScriptThread();
        st.iValue = 1;
        st.iCount = 3;
        if (kind == 0) st.onEvenInt += Nodes;
        if (kind == 1) st.onEvenInt += Ints;
        if (kind == 2) st.onEvenInt += Sleeps;
        st.onEvenIntError += Err;
        ScriptThread.NewThread(st).Start();
    }
}
)";

TEST_F(ScriptThreadTest, ResetEnvsStopsEveryKindOfRunWhileAnotherThreadWaitsOnThePool) {
    Compile(kThreads, {});
    for (int kind = 0; kind < 3; ++kind)
        ForTestScript::RunCodeIn0(String("Runner.Go(") + String(std::to_string(kind).c_str()) + String(");"));
    ASSERT_TRUE(WaitFor([] { return ScriptThread::RunningCount() == 3; })) << ScriptThread::RunningCount() << [&] {
        std::string all;
        for (auto& e : capture.Entries()) all += e.text.ToUtf8() + "\n";
        return all;
    }();
    std::this_thread::sleep_for(milliseconds(30));
    std::atomic<bool> stop{false};
    std::thread waiter([&] {
        while (!stop.load()) ForTestScript::GetCountSpecial();   // takes mGuard over and over
    });
    auto t0 = steady_clock::now();
    ForTestScript::ResetEnvs();   // signals under mGuard, never joins
    // Far below the sleeping run's 600 s: each run was woken, none waited out its sleep.
    EXPECT_TRUE(WaitFor([] { return ScriptThread::RunningCount() == 0; }, seconds(60)));
    EXPECT_LT(steady_clock::now() - t0, seconds(60));
    stop.store(true);
    waiter.join();
    // Stopped runs end without retry or error callback.
    EXPECT_FALSE(LogHas(capture, "crack in thread.check"));
    EXPECT_FALSE(LogHas(capture, "reach max retry"));
}

}  // namespace
}  // namespace gs::test
