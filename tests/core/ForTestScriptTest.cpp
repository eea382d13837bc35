// The environment pool: layout by processor count, lending and taking back, the book of
// loaded classes, finding a class across threads, and the boot project of environment 0.
#include <atomic>
#include <chrono>
#include <thread>

#include "core/ScriptLogger.h"
#include "core/ScriptThread.h"
#include "script/IVKS_Type.h"
#include "script/VKS_Content.h"
#include "ScriptHostSupport.h"

namespace gs::test {
namespace {

using namespace std::chrono;

class ForTestScriptPool : public PoolTest {};

TEST_F(ForTestScriptPool, LayoutByProcessorCount) {
    // In each row the pool has five more environments than it queues for lending: 8 processors
    // give 12 and 7. A processor count of 0 gives the same layout as 1.
    struct Case {
        int processors, envs, queued;
    } cases[] = {{0, 6, 1}, {1, 6, 1}, {2, 7, 2}, {4, 8, 3}, {8, 12, 7}};
    for (const Case& c : cases) {
        BuildPool(c.processors);
        EXPECT_EQ(static_cast<int>(ForTestScript::envs().size()), c.envs) << c.processors;
        EXPECT_EQ(ForTestScript::GetThreadCount(), c.queued) << c.processors;
        // Everything queued can be had once the held-back count is 0.
        for (int i = 0; i < 4; ++i) ForTestScript::SubCountSpecial(ForTestScript::envs()[0]);
        // Four SubCountSpecial calls have brought the held-back count from 4 to 0, so the loop
        // drains the queue until GetFreeEnv returns an empty reference.
        int lent = 0;
        while (ForTestScript::GetFreeEnv()) ++lent;
        EXPECT_EQ(lent, c.queued) << c.processors;
    }
}

TEST_F(ForTestScriptPool, LendsOnlyBeyondTheHeldBackCount) {
    BuildPool(8);   // 7 queued, 4 held back
    auto envs = ForTestScript::envs();
    std::vector<Ref<VKS_Environment>> lent;
    while (auto e = ForTestScript::GetFreeEnv()) lent.push_back(e);
    // 7 queued less 4 held back leaves 3 to lend; the request that ended the loop came back empty
    // although 4 were still queued.
    ASSERT_EQ(lent.size(), 3u);
    EXPECT_EQ(lent[0], envs[4]);   // first in, first out
    // The held-back count drops from 4 to 3 with 4 still queued, which frees exactly one more.
    ForTestScript::SubCountSpecial(envs[0]);
    EXPECT_TRUE(ForTestScript::GetFreeEnv());
    EXPECT_FALSE(ForTestScript::GetFreeEnv());
    // Back twice is back once: the environment is lent to one borrower only.
    ForTestScript::ReleaseEnv(lent[0]);
    ForTestScript::ReleaseEnv(lent[0]);
    // Recording a class on the returned environment must not queue it again either. One return
    // makes 4 queued against 3 held back, so one request succeeds; a second entry would let the
    // next request succeed too.
    ForTestScript::AddLoadedScript(String("X"), lent[0], true);
    EXPECT_TRUE(ForTestScript::GetFreeEnv());
    EXPECT_FALSE(ForTestScript::GetFreeEnv());
}

TEST_F(ForTestScriptPool, StaleAndForeignEnvironmentsDoNothing) {
    // This reference keeps the environment alive after BuildPool replaces the pool, so the calls
    // below get a valid object that the pool no longer knows.
    Ref<VKS_Environment> old = ForTestScript::envs()[4];
    BuildPool(1);
    Ref<VKS_Environment> foreign = MakeRef<VKS_Environment>(std::make_shared<ScriptLogger>());
    for (const Ref<VKS_Environment>& e : {old, foreign, Ref<VKS_Environment>()}) {
        ForTestScript::ReleaseEnv(e);
        ForTestScript::SubCountSpecial(e);
        EXPECT_FALSE(ForTestScript::AddLoadingScript(String("A"), e));
        ForTestScript::AddLoadedScript(String("A"), e, true);
    }
    // None of the three SubCountSpecial calls lowered the count of the new pool.
    EXPECT_EQ(ForTestScript::GetCountSpecial(), 4);
    Ref<VKS_Content> ctx;
    EXPECT_EQ(ForTestScript::GetScriptType(String(""), ctx), nullptr);
    // Loading names are taken once; the boot class is loaded after every rebuild.
    Ref<VKS_Environment> env = ForTestScript::envs()[1];
    // The refused attempts in the loop left no trace of the name "A", so a pool environment can
    // still claim it. The second claim fails, which keeps two loaders from taking the same class.
    EXPECT_TRUE(ForTestScript::AddLoadingScript(String("A"), env));
    EXPECT_FALSE(ForTestScript::AddLoadingScript(String("A"), env));
}

TEST_F(ForTestScriptPool, IsReadyNamesTheFirstMissingPreloadClass) {
    Ref<VKS_Environment> env = ForTestScript::envs()[0];
    const auto& names = ForTestScript::mNeedLoadedScript();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0].ToUtf8(), "PreloadScript01");
    // Leaves out index 6, which is PreloadScript07 because the names count from 01.
    for (int i = 0; i < 10; ++i)
        if (i != 6) ForTestScript::AddLoadedScript(names[static_cast<std::size_t>(i)], env, false);
    EXPECT_FALSE(ForTestScript::IsReady());
    // The count of 10 is the nine names recorded above plus the boot class. Adding the missing
    // name makes it 11.
    EXPECT_TRUE(LogHas(capture, "PreloadScript07not loaded yet.now loaded count=10"));
    ForTestScript::AddLoadedScript(names[6], env, false);
    EXPECT_TRUE(ForTestScript::IsReady());
    EXPECT_TRUE(LogHas(capture, "Loaded count=11"));
    // A reset also empties the book of loaded classes, so readiness has to be earned again.
    ForTestScript::ResetEnvs();
    EXPECT_FALSE(ForTestScript::IsReady());
}

TEST_F(ForTestScriptPool, FindsAClassRecordedOnAnotherThreadAtOnce) {
    Compile("class Late { public int v = 3; }", {}, 2);
    Ref<VKS_Environment> env2 = ForTestScript::envs()[2];
    // The delay lets the main thread enter GetScriptType while the class is still unrecorded, so
    // the lookup has to wait. The lambda holds env2 by reference, which is valid because the
    // thread is joined before the test ends.
    std::thread loader([&] {
        std::this_thread::sleep_for(milliseconds(50));
        ForTestScript::AddLoadedScript(String("Late"), env2, false);
    });
    Ref<VKS_Content> ctx;
    auto t0 = steady_clock::now();
    IVKS_Type* t = ForTestScript::GetScriptType(String("Late"), ctx);
    auto waited = steady_clock::now() - t0;
    // Joined before the first ASSERT: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the process.
    loader.join();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->environment.Get(), env2.Get());   // the context of the environment that holds it
    EXPECT_LT(waited, milliseconds(1000));            // woken, not polled
    // Without the boot panel the first request is only a warning.
    EXPECT_TRUE(LogHas(capture, "no TestBgMap panel"));
}

TEST_F(ForTestScriptPool, GivesUpAfterFourPointEightSecondsOfItsClock) {
    // Shared pointers, copied into the lambdas, keep the counters alive for as long as the
    // installed platform holds its functions, even past the end of this test.
    auto fake = std::make_shared<std::atomic<int64_t>>(0);
    auto sleeps = std::make_shared<std::atomic<int>>(0);
    ForTestScript::Platform p;
    p.processorCount = [] { return 1; };
    p.now = [fake] { return steady_clock::time_point(milliseconds(fake->load())); };
    // Sleeping moves the fake clock forward by the requested time, so the whole wait runs without
    // real delay. Nothing else advances it: a wait that bypassed this function would see no time
    // pass.
    p.sleep = [fake, sleeps](milliseconds d) {
        fake->fetch_add(d.count());
        sleeps->fetch_add(1);
    };
    ForTestScript::SetPlatform(p);
    Ref<VKS_Content> ctx;
    EXPECT_EQ(ForTestScript::GetScriptType(String("Never"), ctx), nullptr);
    EXPECT_FALSE(ctx);
    // 4800 ms over 24 sleeps comes to 200 ms a sleep on average.
    EXPECT_EQ(fake->load(), 4800);
    EXPECT_EQ(sleeps->load(), 24);
}

TEST_F(ForTestScriptPool, BootProjectAndRunCodeInEnvironmentZero) {
    ForTestScript::CompileProjectIn0(String("class Boot { public static int F() { return 7; } }"));
    EXPECT_TRUE(ForTestScript::projectCompiled.load());
    EXPECT_FALSE(ForTestScript::projectCompileFailed.load());
    EXPECT_NE(ForTestScript::envs()[0]->GetTypeByKeywordQuiet(String("Boot")), nullptr);
    ForTestScript::CompileProjectIn0(String("class Broken { void F( { }"));
    // projectCompiled is true after a failed compile as well, so success can be told only together
    // with projectCompileFailed.
    EXPECT_TRUE(ForTestScript::projectCompiled.load());
    EXPECT_TRUE(ForTestScript::projectCompileFailed.load());
    EXPECT_TRUE(LogHas(capture, "CompileProject:"));
    // Boot still answers after the failed compile of Broken. F gives a the value 7, and the
    // division by zero then fails the run, which is why the dump shows a with 7.
    ForTestScript::RunCodeIn0(String("int a = Boot.F(); trace a; int b = a / 0;"));
    // The failed run's dump: its variables, its stack, then the error.
    EXPECT_TRUE(LogHas(capture, "V:a=<System.Int32>7"));
    EXPECT_TRUE(LogHas(capture, "DumpStack:"));
}

}  // namespace
}  // namespace gs::test
