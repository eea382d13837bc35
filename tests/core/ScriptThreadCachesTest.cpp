// Two script threads run the same freshly compiled code in one environment, so every
// cache the interpreter fills on first use (call sites, member tables, indexers, int forms,
// static storage, field initialisers, delegates of a class's methods) is filled by both at
// once. Run under ThreadSanitizer too (make test-tsan).
#include <atomic>
#include <chrono>
#include <thread>

#include "core/ScriptThread.h"
#include "script/SType.h"
#include "script/VKS_Type_Class.h"
#include "ScriptHostSupport.h"

namespace gs::test {
namespace {

using namespace std::chrono;

// Go starts four script threads with v from 0 to 3, and each writes only its own element of
// results, so the scripts need no lock for the answer. Every pass of Fill goes through list and
// dictionary indexers, static and instance calls, a second class with a static initialiser, and a
// method turned into a delegate. The inner ScriptThread is never started, so Idle does not run.
const char* kShared = R"(
class Later {
    public static List<int> seeds = new List<int>();
    public static int Twice(int x) { return x + x; }
}
class Shared {
    public static int[] results = new int[4];
    public List<int> items = new List<int>();
    public Dictionary<string, int> names = new Dictionary<string, int>();
    public static int Add(int a, int b) { return a + b; }
    public static void Idle(int v) { }
    public int Fill(int v) {
        int sum = 0;
        for (int i = 0; i < 150; i++) {
            items.Add(i + v);
            names["k" + i] = i;
            sum = Add(sum, items[i]);
            sum = sum + names["k" + i] + items.Count;
            sum = sum + Math.Max(i, v) + Later.Twice(1) + Later.seeds.Count;
            ScriptThread t = new ScriptThread();
            t.iValue = i;
            sum = sum + t.iValue;
            t.onEvenInt += Idle;
        }
        return sum;
    }
    public static void Work(int v) {
        Shared s = new Shared();
        results[v] = s.Fill(v);
    }
    public static void Go() {
        for (int v = 0; v < 4; v++) {
            ScriptThread st = new ScriptThread();
            st.iValue = v;
            st.onEvenInt += Work;
            ScriptThread.NewThread(st).Start();
        }
    }
}
)";

// The same arithmetic as Fill, term by term: items[i], names, items.Count, Math.Max, Twice(1), the
// empty seeds list and iValue. For v = 0 a pass adds 5i + 3, giving 56325 over 150 passes; for v =
// 3 the total is 56781. A thread that read another's cached data would most likely miss its
// number.
int Expected(int v) {
    int sum = 0;
    for (int i = 0; i < 150; ++i) sum += (i + v) + i + (i + 1) + std::max(i, v) + 2 + 0 + i;
    return sum;
}

class ScriptThreadCaches : public PoolTest {
protected:
    // The threads run code of the pool's environment, so they are joined before the base class
    // shuts the pool down.
    void TearDown() override {
        ScriptThread::Clear();
        EXPECT_TRUE(ScriptThread::JoinAll(milliseconds(5000)));
        PoolTest::TearDown();
    }
};

TEST_F(ScriptThreadCaches, ThreadsFillTheSameCachesAndAgree) {
    Compile(kShared, {});
    ForTestScript::RunCodeIn0(String("Shared.Go();"));
    // A deadline instead of a plain join, so a hung thread ends in a failed assertion and not in a
    // test that never returns.
    const auto end = steady_clock::now() + seconds(20);
    while (ScriptThread::RunningCount() > 0 && steady_clock::now() < end) std::this_thread::sleep_for(milliseconds(5));
    ASSERT_EQ(ScriptThread::RunningCount(), 0);
    // An exception inside a script thread only reaches the log, so the log is searched; the lambda
    // runs on failure alone and prints all entries.
    EXPECT_FALSE(LogHas(capture, "crack in thread")) << [&] {
        std::string all;
        for (auto& e : capture.Entries()) all += e.text.ToUtf8() + "\n";
        return all;
    }();

    Ref<VKS_Environment> env = ForTestScript::envs().at(0);
    auto* cls = dynamic_cast<VKS_Type_Class*>(env->GetTypeByKeywordQuiet(String("Shared")));
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->stype()->staticMemberInstance, nullptr);
    // Reads the static field straight from the class's storage, without running more script that
    // could fill or repair a cache.
    VKS_CellRef* results = SType::FindCell(*cls->stype()->staticMemberInstance, VKS_Symbol::Intern(String("results")));
    ASSERT_NE(results, nullptr);
    auto* array = (*results)->value.AsObject();
    ASSERT_NE(array, nullptr);
    // The cell's own script type supplies the indexer, so elements are fetched the way a script
    // would fetch them.
    IVKS_TypeFunction* table = env->GetType((*results)->type)->function();
    VKS_Content probe(env);
    for (int v = 0; v < 4; ++v) {
        VKS_CellRef r = table->IndexGet(probe, (*results)->value, Value(v));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->value.AsInt32(), Expected(v)) << v;
    }
}

}  // namespace
}  // namespace gs::test
