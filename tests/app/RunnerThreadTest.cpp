// The runner waits for the script threads and worker operations a program leaves running
// (up to 5 s), then stops what is left.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/ScriptHost.h"
#include "core/ScriptThread.h"
#include "script/ScriptRunner.h"

namespace gs {
namespace {

TEST(RunnerThreads, WaitsForAThreadThenStopsAnEndlessOne) {
    app::InstallRunnerPool();
    const char* code = R"(
class Program {
    public static void Report(int v) { Thread.Sleep(50); trace "thread " + v; }
    public static void Forever(int v) { while (true) { v = v + 1; } }
    public static void Main() {
        ScriptThread st = new ScriptThread();
        st.iValue = 7;
        st.onEvenInt += Report;
        ScriptThread.NewThread(st).Start();
        trace "main done";
    }
    public static void Endless() {
        ScriptThread st = new ScriptThread();
        st.onEvenInt += Forever;
        ScriptThread.NewThread(st).Start();
    }
}
)";
    std::vector<ScriptRunner::Source> src{{String("p.cs"), String(code)}};
    std::ostringstream out, err;
    EXPECT_EQ(ScriptRunner::Run(src, String("Program.Main"), out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "main done\nthread 7\n");
    auto t0 = std::chrono::steady_clock::now();
    std::ostringstream out2, err2;
    EXPECT_EQ(ScriptRunner::Run(src, String("Program.Endless"), out2, err2), 0) << err2.str();
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(took, std::chrono::seconds(4));   // waited its 5 s, then stopped it
    // The stop is honoured: the endless thread ends (on a loaded machine maybe after the
    // runner's own join gave up; the bound only tells that from a thread that never stops).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ScriptThread::RunningCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ScriptThread::RunningCount(), 0);
}

}  // namespace
}  // namespace gs
