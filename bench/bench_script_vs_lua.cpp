// The script interpreter side by side with Lua 5.4 and Python 3 on the same small programs
// (bench/programs/<name>.cs, .lua, .py). The script program is compiled once and its entry
// Program.Main run in-process; Lua and Python run as child processes that time their own
// run() and print it, so interpreter start-up does not count. All three are timed in CPU
// time, which a busy machine disturbs less than wall time. Every program prints one
// checksum line, and the three must agree. A table of the best times and the ratios to Lua
// follows the benchmark output.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#if __has_include("script/ScriptRunner.h") && __has_include("script/VKS_Expression_Compiler.h")
// Runs a fixed list of small programs in three interpreters and compares their best times.
// registerAll creates three benchmarks per program; BM_Script compiles and runs the script in this
// process, while BM_Child starts Lua or Python and reads the time from the child's output. Both
// write to the map behind results(), keyed by program name, and printTable reads it once the
// benchmarks have run. Without the interpreter's headers, BM_Script only leaves a note and the
// other two still run.
#define GS_HAVE_SCRIPT_RUNNER 1
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Delegate.h"
#include "platform/reflect/HostType.h"
#include "script/RegHelper_Type.h"
#include "script/SType.h"
#include "script/ScriptRunner.h"
#include "script/VKS_Content.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Expression_Compiler.h"
#include "script/VKS_Type_Class.h"
#endif

// POSIX leaves this declaration to the program; it hands the children the parent's environment.
extern char** environ;

namespace {

struct Program {
    const char* name;
    const char* kind;   // what it exercises; the target holds for integer, call and collection
    bool target;
};

// The name has three uses: file name under bench/programs, last part of the benchmark name, and
// key in results().
const Program kPrograms[] = {
    {"fib", "call", true},        {"loops", "integer", true},     {"strings", "string", false},
    {"list", "collection", true}, {"dict", "collection", true},   {"method", "call", true},
    {"host", "call", true},       {"double", "double", false},    {"delegate", "call", true},
    {"format", "library", true},  {"sort", "library", true},
};

// Stands for "no time yet". Being infinite it loses every std::min, so the first real time
// replaces it without a special case.
constexpr double kNone = std::numeric_limits<double>::infinity();

// Empty sums and kNone times mean that the interpreter has not delivered a result, which
// printTable shows as "-" and leaves out of the comparison.
struct Result {
    double scriptMs = kNone, luaMs = kNone, pythonMs = kNone;
    std::string scriptSum, luaSum, pythonSum;
    std::string note;
};

// Callers keep a reference to their entry while others are added; std::map never moves its
// elements, so it stays valid.
std::map<std::string, Result>& results() {
    static std::map<std::string, Result> r;
    return r;
}

std::string programPath(const std::string& name, const char* ext) {
    return std::string(GS_SOURCE_DIR) + "/bench/programs/" + name + ext;
}

// An unreadable file gives nullopt, which keeps it apart from an empty one.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// ---- child processes ----

struct ChildRun {
    bool ok = false;
    std::string checksum;
    double ms = 0;
    std::string error;
};

// Runs argv without a shell and collects its standard output.
bool runCapture(const std::vector<std::string>& argv, std::string& out, int& status) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end first; only then are both
    // original descriptors closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> args;
    // The pointers lead into argv's strings, which outlive the spawn. The cast is needed because
    // the call takes char* and not const char*.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument list has to end with a null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    // The p variant searches PATH, so a bare name such as "lua5.4" works.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its copy of the write end, or read would never report the end of the
    // output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    // All output is read before waiting. The other way round, a child that fills the pipe would
    // block while the parent waits for it.
    close(fds[0]);
    if (waitpid(pid, &status, 0) != pid) return false;
    return true;
}

// The programs print the checksum line, then "time_ms <ms>".
ChildRun runTimed(const std::vector<std::string>& argv) {
    ChildRun r;
    std::string out;
    int status = 0;
    if (!runCapture(argv, out, status)) {
        r.error = "cannot start " + argv[0];
        return r;
    }
    // A child killed by a signal fails the first test, one that returns an error code the second.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        r.error = argv[0] + " failed on " + argv[1];
        return r;
    }
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    // rfind with position 0 tests for a prefix. Two lines are the minimum: the checksum and the
    // time.
    if (all.size() < 2 || all.back().rfind("time_ms ", 0) != 0) {
        r.error = "unexpected output of " + argv[0] + " " + argv.back();
        return r;
    }
    // Counted from the end, so lines printed earlier do not disturb the result.
    r.checksum = all[all.size() - 2];
    // The prefix "time_ms " is 8 characters long, so "time_ms 12.5" gives 12.5.
    r.ms = std::stod(all.back().substr(8));
    r.ok = true;
    return r;
}

std::string pythonCommand() {
    // Debian's interpreter first, whatever else the PATH offers.
    if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
    return "python3";
}

// One body serves both languages; the flag selects the command line and the fields of Result that
// are written.
void BM_Child(benchmark::State& state, std::string program, bool lua) {
    const std::vector<std::string> argv =
        lua ? std::vector<std::string>{"lua5.4", programPath("harness", ".lua"), programPath(program, ".lua")}
            : std::vector<std::string>{pythonCommand(), programPath("harness", ".py"), programPath(program, ".py")};
    Result& res = results()[program];
    for (auto _ : state) {
        ChildRun r = runTimed(argv);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        // The benchmark is registered with manual time, in seconds: 250 ms is reported as 0.25.
        // Starting the process is therefore not counted.
        state.SetIterationTime(r.ms / 1000.0);
        double& best = lua ? res.luaMs : res.pythonMs;
        best = std::min(best, r.ms);
        (lua ? res.luaSum : res.pythonSum) = r.checksum;
    }
}

// ---- the script interpreter in-process ----

// CPU time of the process, as os.clock() and time.process_time() measure it.
[[maybe_unused]] double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are both brought to milliseconds: 1 s and 500,000,000 ns make 1500.
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

#ifdef GS_HAVE_SCRIPT_RUNNER
using namespace gs;

// Keeps the last trace line; counts errors.
class CaptureLogger final : public IVKS_Logger {
public:
    // "trace:42" leaves "42" in last; text without the prefix is ignored. A later trace line
    // replaces an earlier one, so the final one counts as the checksum.
    void Log(const String& text) override {
        static const String prefix("trace:");
        if (text.StartsWith(prefix)) last = text.Substring(prefix.Length()).ToUtf8();
    }
    void Log_Warn(const String&) override {}
    void Log_Error(const String& text) override {
        ++errors;
        // Only the first message is kept, while errors goes on counting.
        if (firstError.empty()) firstError = text.ToUtf8();
    }
    std::string last;
    std::string firstError;
    int errors = 0;
};

// An empty error means success. cls is a plain pointer to a type found in env, so the two travel
// together and env must be kept as long as cls is used.
struct CompiledProgram {
    std::shared_ptr<CaptureLogger> logger;
    Ref<VKS_Environment> env;
    VKS_Type_Class* cls = nullptr;
    std::string error;
};

CompiledProgram compileProgram(const std::string& name) {
    CompiledProgram p;
    std::optional<std::string> text = readFile(programPath(name, ".cs"));
    if (!text) {
        p.error = "cannot read " + programPath(name, ".cs");
        return p;
    }
    p.logger = std::make_shared<CaptureLogger>();
    auto compilerOwned = std::make_unique<VKS_Expression_Compiler>(p.logger.get());
    // Ownership moves to the environment below; this pointer remains so that the failure count can
    // be read after compiling.
    VKS_Expression_Compiler* compiler = compilerOwned.get();
    try {
        p.env = MakeRef<VKS_Environment>(p.logger, std::move(compilerOwned));
        ScriptRunner::RegisterHostTypes(*p.env);
        // The delegate program stores its lambda in a variable of this host delegate type.
        static const HostType* intFunc = DefineDelegateType("Bench.IntFunc", CoreTypes().Int32, {CoreTypes().Int32});
        // Registered before the source is parsed and compiled, so the name IntFunc is known by
        // then.
        p.env->RegType(RegHelper_Type::MakeType(intFunc, String("IntFunc")));
        VKS_Project project;
        project.Set(String::FromUtf8(name + ".cs"), p.env->ParserToken(String::FromUtf8(*text)));
        p.env->Project_Compile(project, true);
    } catch (const Exception& e) {
        p.error = "compile error: " + e.Message().ToUtf8();
        return p;
    }
    // Compiling can also fail without an exception, so the compiler's count and the logged errors
    // are both checked.
    if (compiler->FailureCount() > 0 || p.logger->errors > 0) {
        p.error = "compile failed: " + p.logger->firstError;
        return p;
    }
    // The cast gives null when "Program" is no script class, and the next test catches that before
    // cls is used.
    p.cls = dynamic_cast<VKS_Type_Class*>(p.env->GetTypeByKeywordQuiet(String("Program")));
    if (!p.cls || !p.cls->stype()->FindFunction(VKS_Symbol::Intern(String("Main"))))
        p.error = "no Program.Main";
    return p;
}

void BM_Script(benchmark::State& state, std::string program) {
    Result& res = results()[program];
    // Compiled once, outside the loop; the timing covers only runs of Main.
    CompiledProgram p = compileProgram(program);
    if (!p.error.empty()) {
        res.note = p.error;
        state.SkipWithError(p.error.c_str());
        return;
    }
    const VKS_Symbol entry = VKS_Symbol::Intern(String("Main"));
    for (auto _ : state) {
        // Cleared so that a run which prints nothing cannot pass with the checksum of the run
        // before.
        p.logger->last.clear();
        double t0 = cpuMs();
        try {
            // Each run gets a new context, and creating it is part of the measured time.
            Ref<VKS_Content> content = p.env->CreateContent();
            VKS_CellList args;
            p.cls->stype()->StaticCall(*content, entry, &args);
        } catch (const Exception& e) {
            res.note = "run error: " + e.ToString().ToUtf8();
            state.SkipWithError(res.note.c_str());
            break;
        }
        // Taken before the bookkeeping below, so storing the result is not measured.
        double ms = cpuMs() - t0;
        res.scriptMs = std::min(res.scriptMs, ms);
        res.scriptSum = p.logger->last;
    }
}
#else
void BM_Script(benchmark::State& state, std::string program) {
    results()[program].note = "skipped: interpreter not ready";
    state.SkipWithError("skipped: interpreter not ready");
}
#endif

std::string msText(double ms) {
    if (ms == kNone) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", ms);
    return buf;
}

std::string ratioText(double a, double b) {
    // Guards the division as well as missing times. With both present, 150 ms against 60 ms gives
    // "2.50x".
    if (a == kNone || b == kNone || b <= 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2fx", a / b);
    return buf;
}

void printTable() {
    std::printf("\nScript interpreter vs Lua 5.4 and Python 3 (best run, ms; target: script <= 2x Lua on "
                "integer, call and collection programs)\n");
    std::printf("%-10s %-11s %10s %10s %10s %12s %12s  %s\n", "program", "kind", "script", "lua", "python",
                "script/lua", "python/lua", "note");
    for (const Program& pr : kPrograms) {
        // Indexing creates an empty entry for a program that was filtered out, so its row still
        // appears, filled with "-".
        Result& r = results()[pr.name];
        std::string note = r.note;
        // A note from a failed run takes precedence. Lua's checksum is the reference, so without
        // it neither agreement nor target is judged.
        if (note.empty() && !r.luaSum.empty()) {
            // An empty sum means that the interpreter did not run and is no mismatch. The target
            // is looked at only when the sums agree: 90 ms against Lua's 50 ms is within it, 110
            // ms is over.
            if ((!r.scriptSum.empty() && r.scriptSum != r.luaSum) || (!r.pythonSum.empty() && r.pythonSum != r.luaSum))
                note = "CHECKSUM MISMATCH script=" + r.scriptSum + " lua=" + r.luaSum + " python=" + r.pythonSum;
            else if (pr.target && r.scriptMs != kNone && r.luaMs != kNone)
                note = r.scriptMs <= 2 * r.luaMs ? "within target" : "over target";
        }
        std::printf("%-10s %-11s %10s %10s %10s %12s %12s  %s\n", pr.name, pr.kind, msText(r.scriptMs).c_str(),
                    msText(r.luaMs).c_str(), msText(r.pythonMs).c_str(), ratioText(r.scriptMs, r.luaMs).c_str(),
                    ratioText(r.pythonMs, r.luaMs).c_str(), note.c_str());
    }
    std::fflush(stdout);
}

void registerAll() {
    for (const Program& pr : kPrograms) {
        std::string name = pr.name;
        // Three runs at least, so the best of them is not one unlucky run.
        benchmark::RegisterBenchmark(("script/" + name).c_str(), BM_Script, name)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        // The children report their own time, hence UseManualTime. No iteration count is fixed
        // here, so the library chooses it.
        benchmark::RegisterBenchmark(("lua/" + name).c_str(), BM_Child, name, true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("python/" + name).c_str(), BM_Child, name, false)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

// The order is fixed: benchmarks must be registered before the run, and the table needs the
// results the run leaves behind.
int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; whatever is left is reported and ends the program
    // with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    printTable();
    benchmark::Shutdown();
    return 0;
}
