// Script programs under programs/ run through the runner. A program is one .cs file or a
// directory of .cs files compiled as one project. Header comments state the expectations:
//   // expect: LINE        one line of trace output, in order (all lines must match)
//   // exit: N             the runner's exit code (default 0)
//   // stderr: TEXT        a text the error output must contain
//   // entry: Class.Method the entry method (default Program.Main)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/reflect/Bind.h"
#include "platform/reflect/Delegate.h"
#include "script/RegHelper_Type.h"
#include "script/ScriptRunner.h"
#include "script/VKS_Environment.h"

namespace fs = std::filesystem;

namespace {

// A host class with events and the delegate types the programs use: Clicker (events
// onClick: void(), onValue: void(int); Click(int) raises both), IntFunc (int -> int),
// IntAction (void(int)), Element (an int enum: Fire 0, Water 1, Wind 2).
class Clicker : public gs::Object {
public:
    GS_HOST_OBJECT(Clicker)
    gs::Event onClick;
    gs::Event onValue;
    void Click(int32_t v) {
        // onClick is raised before onValue, so a program subscribed to both traces its click
        // handler first.
        onClick.Raise({});
        onValue.Raise({gs::Value(v)});
    }
};

// The constant exists to run this lambda during static initialization, which puts the host types
// in place before the tests start. The delegate types come first because the event bindings below
// take them as arguments.
const bool kHostTypes = [] {
    using namespace gs;
    const HostType* voidFn = DefineDelegateType("ProgramTest.VoidAction", CoreTypes().Void, {});
    const HostType* intAction = DefineDelegateType("ProgramTest.IntAction", CoreTypes().Void, {CoreTypes().Int32});
    const HostType* intFunc = DefineDelegateType("ProgramTest.IntFunc", CoreTypes().Int32, {CoreTypes().Int32});
    bind<Clicker>("ProgramTest.Clicker")
        .ctor<>()
        .method("Click", &Clicker::Click)
        .event("onClick", &Clicker::onClick, voidFn)
        .event("onValue", &Clicker::onValue, intAction);
    const HostType* element = DefineEnumType("ProgramTest.Element", CoreTypes().Int32,
                                             {{String("Fire"), 0}, {String("Water"), 1}, {String("Wind"), 2}});
    // The result of the bind chain is not kept, so the type is looked up again under the name it
    // was bound with.
    const HostType* clicker = HostType::Find(String("ProgramTest.Clicker"));
    // The pointers are captured by value because they are locals of this initializer, and
    // references would dangle once it has returned. Scripts see the short names, for example
    // Clicker for ProgramTest.Clicker.
    ScriptRunner::AddHostRegistration([=](VKS_Environment& env) {
        env.RegType(RegHelper_Type::MakeType(clicker, String("Clicker")));
        env.RegType(RegHelper_Type::MakeType(voidFn, String("VoidAction")));
        env.RegType(RegHelper_Type::MakeType(intAction, String("IntAction")));
        env.RegType(RegHelper_Type::MakeType(intFunc, String("IntFunc")));
        env.RegType(RegHelper_Type::MakeType(element, String("Element")));
    });
    return true;
}();

struct Program {
    std::string name;
    std::vector<fs::path> files;
};

// Runs when the parameterized tests are instantiated. With a missing programs directory the error
// code overload yields an end iterator, so the list comes back empty instead of an exception being
// thrown.
std::vector<Program> ListPrograms() {
    std::vector<Program> out;
    fs::path dir = fs::path(GS_SOURCE_DIR) / "tests" / "script" / "programs";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".cs") {
            out.push_back({e.path().stem().string(), {e.path()}});
        } else if (e.is_directory()) {
            Program p{e.path().filename().string(), {}};
            for (const auto& f : fs::directory_iterator(e.path()))
                if (f.path().extension() == ".cs") p.files.push_back(f.path());
            // Directory iteration order is unspecified. The sort fixes the order in which sources
            // reach the runner and in which expect lines from several files are joined: those of
            // a.cs come before those of b.cs.
            std::sort(p.files.begin(), p.files.end());
            if (!p.files.empty()) out.push_back(std::move(p));
        }
    }
    std::sort(out.begin(), out.end(), [](const Program& a, const Program& b) { return a.name < b.name; });
    return out;
}

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as empty
// text.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A suite that runs the programs in another vocabulary may restate expected lines here.
void (*gAdjustExpect)(const std::string& program, std::vector<std::string>& expect) = nullptr;

class ScriptProgram : public ::testing::TestWithParam<Program> {};

// Reads the expectations out of the sources, runs the same sources in this process, then compares
// output, exit code and error text. The checks are EXPECT, so one run reports each mismatch.
TEST_P(ScriptProgram, RunsWithExpectedOutput) {
    const Program& prog = GetParam();
    std::vector<std::string> expect, stderrParts;
    int exitCode = 0;
    std::string entry = "Program.Main";
    std::vector<gs::ScriptRunner::Source> sources;
    for (const fs::path& f : prog.files) {
        std::string text = ReadFile(f);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            // Files with CRLF endings leave a carriage return after getline, which would otherwise
            // become part of the expected text.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Matches a header at the very start of a line and removes at most one space after the
            // colon. "// expect:  x" therefore expects " x" with its indent, and a bare "//
            // expect:" expects an empty line.
            auto header = [&](const char* key, std::string& value) {
                std::string k = std::string("// ") + key + ":";
                if (line.rfind(k, 0) != 0) return false;
                value = line.substr(k.size());
                if (!value.empty() && value[0] == ' ') value.erase(0, 1);
                return true;
            };
            std::string v;
            // Headers count anywhere in a file, not just at its top. Lines for expect and stderr
            // accumulate across files, while a later exit or entry replaces an earlier one. A
            // non-numeric exit value makes stoi throw.
            if (header("expect", v)) expect.push_back(v);
            else if (header("exit", v)) exitCode = std::stoi(v);
            else if (header("stderr", v)) stderrParts.push_back(v);
            else if (header("entry", v)) entry = v;
        }
        // The source is named by its file name without the directory, so nothing machine-specific
        // is handed to the runner as its name.
        sources.push_back({gs::String::FromUtf8(f.filename().string()), gs::String::FromUtf8(text)});
    }
    if (gAdjustExpect) gAdjustExpect(prog.name, expect);
    std::ostringstream out, err;
    int rc = gs::ScriptRunner::Run(sources, gs::String::FromUtf8(entry), out, err);
    std::string expected;
    // A newline follows each expected line, so the program's last line must end with one too.
    // Without expect headers the program must print nothing.
    for (const std::string& e : expect) expected += e + "\n";
    EXPECT_EQ(out.str(), expected) << "stderr:\n" << err.str();
    EXPECT_EQ(rc, exitCode) << "stderr:\n" << err.str();
    for (const std::string& part : stderrParts)
        EXPECT_NE(err.str().find(part), std::string::npos) << "missing in stderr: " << part << "\nstderr:\n" << err.str();
}

INSTANTIATE_TEST_SUITE_P(Programs, ScriptProgram, ::testing::ValuesIn(ListPrograms()),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             // Test names may hold letters, digits and underscores. Names that
                             // become equal after replacement, such as a-b and a_b, would be
                             // rejected as duplicates. The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace

namespace {

TEST(ScriptRunnerCommandLine, ArgumentsAndFiles) {
    const std::string prog = std::string(GS_SOURCE_DIR) + "/tests/script/programs/entry_option.cs";
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* out;
        const char* err;
    };
    // Standard output is compared exactly, the error text by substring. The same program fails
    // without --entry, because the default Program.Main is not in it, and succeeds once
    // Other.Start is named.
    const Case cases[] = {
        {{}, 1, "", "usage: gameshell script"},
        {{"--entry"}, 1, "", "usage: gameshell script"},
        {{"/nonexistent/x.cs"}, 1, "", "cannot read /nonexistent/x.cs"},
        {{prog}, 1, "", "入口方法不存在:Program.Main"},
        {{"--entry", "Other.Start", prog}, 0, "started\n", ""},
        {{"--entry", "Other", prog}, 1, "", "入口方法不存在:Other"},
        {{"--entry", "Other.Missing", prog}, 1, "", "入口方法不存在:Other.Missing"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(gs::ScriptRunner::Main(c.args, out, err), c.rc) << err.str();
        EXPECT_EQ(out.str(), c.out);
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
}

}  // namespace
