// The plain text, char, bool and UInt16 adapters of the game's vocabulary, and where the core
// type answers for them: one row per rule, each a script expression and the text it traces.
#include <sstream>

#include <gtest/gtest.h>

#include "app/ScriptHost.h"
#include "script/ScriptRunner.h"

namespace gs {
namespace {

std::string Traced(const std::string& setup, const std::string& expr) {
    const std::string text = "class Program {\n public static bool fb; public static char fc; public static UInt16 fu;\n"
                             " public static void Main() {\n" + setup + "\n trace " + expr + ";\n} }\n";
    std::ostringstream out, err;
    if (ScriptRunner::Run({{String("f.cs"), String::FromUtf8(text)}}, String("Program.Main"), out, err) != 0) return "!error";
    std::string s = out.str();
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

TEST(FallbackRule, CoreAnswersWhereThePlainAdapterFails) {
    app::InstallRunnerPool();
    struct Row {
        const char* setup;
        const char* expr;
        const char* traced;
    } rows[] = {
        // the core type answers
        {"", "\"a\" + 1", "a1"},
        {"", "\"a\" + true", "aTrue"},
        {"", "'a' + 1", "98"},
        {"char c = 'a'; c++;", "c", "b"},
        {"UInt16 u = 7;", "u * 3 + 1", "22"},
        {"", "'a' < 'b'", "True"},
        {"int n = (int)'a'; char back = (char)98;", "n + \" \" + back", "97 b"},
        {"", "fb + \" \" + fu + \" \" + (int)fc", "False 0 0"},
        // the adapter keeps its answers
        {"string n = null;", "\"v=\" + n", "v="},
        {"", "'a' == 97", "False"},
        {"", "\"abc\".ToUpper()", "ABC"},
        {"bool t = true;", "t && !false", "True"},
    };
    for (const Row& r : rows) EXPECT_EQ(Traced(r.setup, r.expr), r.traced) << r.setup << " | " << r.expr;
}

}  // namespace
}  // namespace gs
