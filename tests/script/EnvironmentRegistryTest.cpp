// Environment registries read from several threads while a loader compiles into them (this
// test also runs under ThreadSanitizer: make test-tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "script/VKS_Environment.h"
#include "script/VKType.h"

using namespace gs;

namespace {

// The error count is atomic because the loader and the readers share this logger through the
// environment and may report from their own threads. Plain messages and warnings are dropped, so
// only errors can fail the test.
class CountingLogger : public IVKS_Logger {
public:
    std::atomic<int> errors{0};
    void Log(const String&) override {}
    void Log_Warn(const String&) override {}
    void Log_Error(const String&) override { errors.fetch_add(1); }
};

String className(int i) { return String("Loaded") + String(std::to_string(i).c_str()); }

}  // namespace

// The loader registers 40 classes one by one while three readers look up the ones already
// published. A bad lookup on a reader only raises a counter, which the test asserts after the
// joins.
TEST(EnvironmentRegistry, ReadersResolveWhileALoaderCompilesClasses) {
    constexpr int kClasses = 40;
    constexpr int kReaders = 3;
    auto log = std::make_shared<CountingLogger>();
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(log);
    IVKS_Type* intType = env->GetTypeByKeywordQuiet(String("int"));
    // This must pass before any thread starts: it returns on failure, and destroying a thread that
    // is still joinable ends the process.
    ASSERT_NE(intType, nullptr);

    std::atomic<int> compiled{0};   // classes 0 .. compiled-1 are registered
    std::atomic<int> faults{0};
    std::thread loader([&] {
        for (int i = 0; i < kClasses; ++i) {
            String name = className(i);
            // Each class has a field of type List of itself, so the loader and the readers may ask
            // for the same generic type.
            String code = String("class ") + name + String(" { public int v; public List<") + name +
                          String("> all; public static int F(int x) { return x + 1; } }");
            VKS_Project project;
            project.Set(name, env->ParserToken(code));
            env->Project_Compile(project, false);
            // The release store pairs with the readers' acquire load: a reader that sees i + 1
            // also sees the finished compile of classes 0 to i.
            compiled.store(i + 1, std::memory_order_release);
        }
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            int seen = 0;
            // A reader stops only after a full pass made with n equal to 40, so it checks the last
            // class too.
            while (seen < kClasses) {
                const int n = compiled.load(std::memory_order_acquire);
                for (int i = 0; i < n; ++i) {
                    const String name = className(i);
                    IVKS_Type* cls = env->GetTypeByKeywordQuiet(name);
                    // A reader builds generic types too: a second writer beside the loader.
                    IVKS_Type* list = env->GetTypeByKeyword(String("List<") + name + String(">"));
                    IVKS_Type* list2 = env->GetTypeByKeyword(String("List<") + name + String(">"));
                    bool ok = cls && env->GetType(cls->type()) == cls && list && list == list2 &&
                              env->tokenParser()->types().Contains(name) && env->GetType(intType->type()) == intType &&
                              env->GetFunction(String("trace")) != nullptr;
                    if (!ok) faults.fetch_add(1);
                }
                // Loaded40 to Loaded42 are never compiled, so finding one is a fault. This lookup
                // also runs while n is still 0.
                if (env->GetTypeByKeywordQuiet(className(kClasses + r))) faults.fetch_add(1);
                seen = n;
            }
        });
    }
    loader.join();
    for (auto& t : readers) t.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(log->errors.load(), 0);
    for (int i = 0; i < kClasses; ++i) {
        EXPECT_NE(env->GetTypeByKeywordQuiet(className(i)), nullptr) << i;
        EXPECT_NE(env->GetTypeByKeywordQuiet(String("List<") + className(i) + String(">")), nullptr) << i;
    }
}
