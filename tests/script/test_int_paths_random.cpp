// Int expressions and loops over local variables take flat fast paths; the same code over
// fields always runs through the nodes. Random expressions and loops, edge values included,
// must give the same text both ways: the same values, the same failures.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "script/ScriptRunner.h"

namespace {

const char* const kOps[] = {"+", "-", "*", "/", "%"};
const char* const kCompare[] = {"<", "<=", ">", ">=", "==", "!="};

// An int expression over a, b, c and small literals, `depth` operators deep at most.
std::string RandomExpr(std::mt19937& rng, int depth) {
    if (depth == 0 || rng() % 4 == 0) {
        switch (rng() % 5) {
            case 0: return "a";
            case 1: return "b";
            case 2: return "c";
            case 3: return std::to_string(rng() % 10);
            default: return std::to_string(rng() % 3 == 0 ? 2147483647 : 46341);
        }
    }
    return "(" + RandomExpr(rng, depth - 1) + " " + kOps[rng() % 5] + " " + RandomExpr(rng, depth - 1) + ")";
}

std::string Rename(std::string s) {
    for (char& ch : s)
        if (ch == 'a' || ch == 'b' || ch == 'c') ch = static_cast<char>(ch - 'a' + 'x');
    return s;
}

int RunScript(const std::string& text, std::string& out, std::string& err) {
    std::ostringstream o, e;
    int rc = gs::ScriptRunner::Run({{gs::String("r.cs"), gs::String::FromUtf8(text)}}, gs::String("Program.Main"), o, e);
    out = o.str();
    err = e.str();
    return rc;
}

TEST(IntPathsRandom, LocalsAndFieldsAgree) {
    std::mt19937 rng(20261230);
    // Values both sides run on; the fields x, y, z hold the same as the locals a, b, c.
    const char* const values[][3] = {{"7", "3", "0"}, {"0 - 5", "2", "0 - 1"}, {"2147483647", "1", "0 - 2147483647"},
                                     {"46340", "46341", "12"}, {"0 - 2147483647", "0 - 1", "3"}};
    std::string methods, calls;
    for (int i = 0; i < 120; ++i) {
        std::string e = RandomExpr(rng, 3);
        std::string cmp = RandomExpr(rng, 2) + " " + kCompare[rng() % 6] + " " + RandomExpr(rng, 1);
        std::string n = std::to_string(i);
        // An expression, a comparison and a loop whose body accumulates the expression.
        methods += "    static string L" + n + "(int a, int b, int c) {\n"
                   "        string s = \"\";\n"
                   "        try { int v = " + e + "; s = s + v; } catch (Exception e) { s = s + \"E:\" + e.Message; }\n"
                   "        try { bool t = " + cmp + "; s = s + \" \" + t; } catch (Exception e) { s = s + \" E:\" + e.Message; }\n"
                   "        int acc = 0;\n"
                   "        int k = 0;\n"
                   "        try { for (k = 0; k < 5; k++) { acc = acc + " + e + "; a = a + 1; } } catch (Exception e) { s = s + \" E:\" + e.Message; }\n"
                   "        return s + \" \" + acc + \" \" + k;\n"
                   "    }\n";
        methods += "    static string F" + n + "() {\n"
                   "        string s = \"\";\n"
                   "        try { int v = " + Rename(e) + "; s = s + v; } catch (Exception e) { s = s + \"E:\" + e.Message; }\n"
                   "        try { bool t = " + Rename(cmp) + "; s = s + \" \" + t; } catch (Exception e) { s = s + \" E:\" + e.Message; }\n"
                   "        acc = 0;\n"
                   "        kk = 0;\n"
                   "        try { for (kk = 0; kk < 5; kk++) { acc = acc + " + Rename(e) + "; x = x + 1; } } catch (Exception e) { s = s + \" E:\" + e.Message; }\n"
                   "        return s + \" \" + acc + \" \" + kk;\n"
                   "    }\n";
        for (const auto& v : values) {
            calls += std::string("        x = ") + v[0] + "; y = " + v[1] + "; z = " + v[2] + ";\n";
            calls += "        check(L" + n + "(" + v[0] + ", " + v[1] + ", " + v[2] + "), F" + n + "(), " + n + ");\n";
        }
    }
    std::string text = "class Program {\n    static int x; static int y; static int z; static int acc; static int kk;\n"
                       "    static int bad = 0;\n"
                       "    static void check(string l, string f, int n) { if (l != f) { bad = bad + 1; trace n + \": \" + l + \" | \" + f; } }\n" +
                       methods + "    public static void Main() {\n" + calls + "        trace \"mismatches \" + bad;\n    }\n}\n";
    std::string out, err;
    ASSERT_EQ(RunScript(text, out, err), 0) << err;
    EXPECT_EQ(out, "mismatches 0\n") << out;
}

}  // namespace
