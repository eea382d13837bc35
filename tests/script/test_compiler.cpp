// The compiler: tree shapes (grouping), messages with their token ranges, statement forms,
// the file and class compiler, folding, the nesting limit and the faults it must not hide.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Expression_Compiler.h"
#include "script/VKS_Type_Class.h"
#include "script/ScriptRunner.h"

namespace gs::compiler_test {
namespace {

// Logger that keeps each text as UTF-8 in a list of its level. The lists keep call order, so a
// test can ask for the first error, the last one, or the number of warnings.
class Capture final : public IVKS_Logger {
public:
    void Log(const String& text) override { plain.push_back(text.ToUtf8()); }
    void Log_Warn(const String& text) override { warn.push_back(text.ToUtf8()); }
    void Log_Error(const String& text) override { error.push_back(text.ToUtf8()); }
    // Joins the logged errors one per line. It serves as the text printed when an expectation
    // fails, not as something to compare with.
    std::string Errors() const {
        std::string s;
        for (const auto& e : error) s += e + "\n";
        return s;
    }
    std::vector<std::string> plain, warn, error;
};

// One environment with its own compiler and log. The compiler is given the log as a raw pointer;
// log is declared before env, so env is released first and the fixture's reference to the log goes
// last.
struct Fixture {
    std::shared_ptr<Capture> log = std::make_shared<Capture>();
    VKS_Expression_Compiler* compiler = nullptr;
    Ref<VKS_Environment> env;
    Fixture() {
        auto c = std::make_unique<VKS_Expression_Compiler>(log.get());
        // Taken before the move below, which leaves c empty. The raw pointer lets tests read
        // FailureCount() once the environment owns the compiler, so it must not be used after env
        // is gone.
        compiler = c.get();
        env = MakeRef<VKS_Environment>(log, std::move(c));
        ScriptRunner::RegisterHostTypes(*env);
    }
    VKS_TokenList Tokens(const char* src) { return env->ParserToken(String(src)); }
    // Statement form: the source may hold several statements. NoBlock passes true instead and
    // wants a single expression: it takes "a + 1" without a semicolon but rejects "a(); b()" and
    // "{ a(); }".
    VKS_ExprPtr Block(const char* src) { return env->Expr_CompileToken(Tokens(src), false); }
    VKS_ExprPtr NoBlock(const char* src) { return env->Expr_CompileToken(Tokens(src), true); }
};

// Node text and, in brackets, the children's shapes ("_" for an empty slot).
std::string Shape(const IVKS_Expression* e) {
    // An empty slot has to show up, because child positions carry meaning: "for (;;) { x(); }"
    // gives "[_ _ _ Call|x(params[0)]", three empty header slots and then the body.
    if (!e) return "_";
    std::string s = e->ToString().ToUtf8();
    // listParam() is not const, so the cast is needed to call it on a const node; the tree is only
    // read here. A null or empty list marks a leaf, which prints its text without brackets.
    VKS_ExprList* kids = const_cast<IVKS_Expression*>(e)->listParam();
    if (kids && !kids->empty()) {
        s += "[";
        for (std::size_t i = 0; i < kids->size(); ++i) {
            if (i) s += " ";
            s += Shape((*kids)[i].get());
        }
        s += "]";
    }
    return s;
}

// A source text and the exact Shape() string it must give. The folding test uses the same struct
// for shapes taken after optimisation.
struct ShapeCase {
    const char* src;
    const char* shape;
};

// The grouping rules exactly as the scripts were written against them.
TEST(CompilerShapes, GroupingTable) {
    // Some rows pin grouping that differs from ordinary C#. "-x + y;" negates the whole sum while
    // "-x + 1;" negates x alone, and "!(a == b);" puts the negation on a only. Literals depend on
    // context: 4294967295 is 2^32 - 1, so as a bare number its low 32 bits read as Int32 -1, but
    // after "long y =" it stays Int64, and 4294967296 is Int64 even when bare. In "new int[] {1,
    // 2}" the first of three slots is the missing size, followed by the two elements.
    const ShapeCase cases[] = {
        {"a - b - c;", "Math2Value|a-b[Math2Value|a-b[GetValue|a GetValue|b] GetValue|c]"},
        {"a * b + c;", "Math2Value|a+b[Math2Value|a*b[GetValue|a GetValue|b] GetValue|c]"},
        {"a + b * c;", "Math2Value|a+b[GetValue|a Math2Value|a*b[GetValue|b GetValue|c]]"},
        {"a ? b : c ? d : e;",
         "Math3Value|a?b:c[Math3Value|a?b:c[GetValue|a GetValue|b GetValue|c] GetValue|d GetValue|e]"},
        {"-x + y;", "(-)|[Math2Value|a+b[GetValue|x GetValue|y]]"},
        {"-x + 1;", "Math2Value|a+b[(-)|[GetValue|x] Int32|1]"},
        {"y + -1;", "Math2Value|a+b[GetValue|y Int32|-1]"},
        {"-5;", "Int32|-5"},
        {"!a && b;", "Math2ValueAndOr|a&b[(!)|[GetValue|a] GetValue|b]"},
        {"!(a == b);", "Math2ValueLogic|aequalb[(!)|[GetValue|a] GetValue|b]"},
        {"x = (int)a.b;", "SetValue|x=[convert<Int32>[MemberFind|a.b[GetValue|a]]]"},
        {"x = (int)a + b;", "SetValue|x=[Math2Value|a+b[convert<Int32>[GetValue|a] GetValue|b]]"},
        // At the start of a statement the parenthesis ends the statement.
        {"(int)a;", "Block|[GetValue|int GetValue|a]"},
        {"(a);", "GetValue|a"},
        {"obj.a.b;", "MemberFind|a.b[MemberFind|a.a[GetValue|obj]]"},
        {"Math.a.b;", "MemberFind|a.b[StaticFind|Math.a]"},
        {"obj.f(1).g;", "MemberFind|a.g[MemberCall|a.f[GetValue|obj Int32|1]]"},
        {"a[i] = v;", "IndexSet[]=|[GetValue|a GetValue|i GetValue|v]"},
        {"x.y += 1;", "MathSelfOp|+[MemberFind|a.y[GetValue|x] Int32|1]"},
        {"x++;", "MathSelfOp|x+"},
        {"x = a ? b : c;", "SetValue|x=[Math3Value|a?b:c[GetValue|a GetValue|b GetValue|c]]"},
        {"4294967295;", "Int32|-1"},
        {"4294967296;", "Int64|4294967296"},
        {"long y = 4294967295;", "Define|Int64 y=[Int64|4294967295]"},
        {"long y = -3000000000;", "Define|Int64 y=[Int64|-3000000000]"},
        {"int y = -2147483648;", "Define|Int32 y=[Int32|-2147483648]"},
        {"1.5f;", "Single|1.5"},
        {"1.5;", "Double|1.5"},
        {"'.';", "Char|."},
        {"new int[] {1, 2};", "new|int[](params[3)[_ Int32|1 Int32|2]"},
        {"new int[3];", "new|int[](params[1)[Int32|3]"},
        {"new List<int>(a, b);", "new|List<int>(params[2)[GetValue|a GetValue|b]"},
        {"f = (int a) => { return a + 1; };",
         "SetValue|f=[()=>{}|[Block|[Define|Int32 a] return|[Math2Value|a+b[GetValue|a Int32|1]]]]"},
        {"f = (a) => a + 1;", "SetValue|f=[Math2Value|a+b[()=>{}|[Block|[GetValue|a] GetValue|a] Int32|1]]"},
        {"a is string;", "convert<String>[GetValue|a]"},
        {"int x = 1;", "Define|Int32 x=[Int32|1]"},
        {"int[] a = new int[2];", "Define|Int32[] a=[new|int[](params[1)[Int32|2]]"},
        {"Math.Max(1, 2);", "StaticCall|Math.Max[Int32|1 Int32|2]"},
        {"(a as string).f();", "MemberCall|a.f[convert<String>[GetValue|a]]"},
    };
    for (const ShapeCase& c : cases) {
        // A new environment for each row, so that errors logged by one source can't show up in the
        // message of another.
        Fixture f;
        VKS_ExprPtr e = f.Block(c.src);
        EXPECT_EQ(Shape(e.get()), c.shape) << c.src << "\n" << f.log->Errors();
    }
}

TEST(CompilerShapes, StatementForms) {
    // Braces around one statement leave no node, so "{ x = 1; }" is just the SetValue, while two
    // statements give a Block. An else belongs to the nearest if: in the nested row Call|y is the
    // third child of the inner If. The statement after a catch is a sibling of Try in the outer
    // Block, not part of it. "trace x;" and "trace(a, b);" both become an ordinary Call.
    const ShapeCase cases[] = {
        {"x = 1;", "SetValue|x=[Int32|1]"},
        {"a(); b();", "Block|[Call|a(params[0) Call|b(params[0)]"},
        {"if (a) x = 1; else y = 2;", "If|[GetValue|a SetValue|x=[Int32|1] SetValue|y=[Int32|2]]"},
        {"if (a) { x = 1; }\n// note\nelse { y = 2; }", "If|[GetValue|a SetValue|x=[Int32|1] SetValue|y=[Int32|2]]"},
        {"if (a) if (b) {x();} else {y();}",
         "If|[GetValue|a If|[GetValue|b Call|x(params[0) Call|y(params[0)]]"},
        {"for (;;) { x(); }", "For|[_ _ _ Call|x(params[0)]"},
        {"for (int i = 0; i < 3; i++) s += i;",
         "For|[Define|Int32 i=[Int32|0] Math2ValueLogic|alessb[GetValue|i Int32|3] MathSelfOp|i+ MathSelfOp|+[GetValue|s "
         "GetValue|i]]"},
        {"do { x++; } while (ready);", "Do{}While|[MathSelfOp|x+ GetValue|ready]"},
        {"while (a) { b(); c(); }", "While|[GetValue|a Block|[Call|b(params[0) Call|c(params[0)]]"},
        {"foreach (int v in list) s += v;", "ForEach|[Define|Int32 v GetValue|list MathSelfOp|+[GetValue|s GetValue|v]]"},
        {"try { a(); } catch (Exception e) { b(); } c();",
         "Block|[Try|[Call|a(params[0) Define|Exception e Call|b(params[0)] Call|c(params[0)]"},
        {"trace x;", "Call|trace(params[1)[GetValue|x]"},
        {"trace(a, b);", "Call|trace(params[2)[GetValue|a GetValue|b]"},
        {"return;", "return|"},
        {"return a + 1;", "return|[Math2Value|a+b[GetValue|a Int32|1]]"},
        {"throw e;", "throw|[GetValue|e]"},
        {"throw;", "throw|"},
        {"break;", "break;"},
        {"else;", "_"},
        {"true;", "Boolean|True"},
        {"null;", "<unknown> null"},
    };
    for (const ShapeCase& c : cases) {
        Fixture f;
        VKS_ExprPtr e = f.Block(c.src);
        // A null tree prints as "_", which is what the "else;" row expects. The failure count is
        // not checked here, so that row fixes only the missing node.
        EXPECT_EQ(Shape(e.get()), c.shape) << c.src << "\n" << f.log->Errors();
    }
}

// Sources that must not compile, with the line the failure is reported under.
TEST(CompilerMessages, FailuresAreLoggedWithTheirRange) {
    // These failures return null and write to the log, unlike the ones in
    // CompileErrorsCarryTheTokenPosition, which throw.
    struct Case {
        const char* src;
        // Looked for as a part of a logged line, so the line may hold more text around it.
        const char* line;
    };
    // The numbers in brackets are the first and last token index, counted from 0 and both
    // included. In "x = 1; }" the tokens x, =, 1 and ; are 0 to 3, and the stray brace is 4. In
    // the else-if row the range 9-19 starts at the second "if", so the inner statement is the one
    // reported, not the whole chain.
    const Case cases[] = {
        {"x = 1; }", "CodeBlock 识别问题,异常结尾:x = 1 ; (0-3)"},
        {"for (int i = 0, j = 0; i < 3; i++) { }", "不可识别的For头::for ( int i = 0 , j = 0 ; i < 3 ; i ++ ) { } (0-19)"},
        {"do x++; while (ready);", "表达式编译失败:do x ++ (0-2)"},
        {"trace a, b;", "无法识别的表达式::, b ; (2-4)"},
        {"return garbage garbage;", "表达式编译失败:garbage garbage (1-2)"},
        {"!(a) && b;", "无法识别的取反表达式::( a ) && b (1-5)"},
        {"int x, y;", "无法识别的表达式::, y ; (2-4)"},
        {"f(1, else);", "表达式编译失败:else (4-4)"},
        {"x = new int[] { 1, else };", "表达式编译失败:else (9-9)"},
        {"f = (int a, else) => { };", "表达式编译失败:else (6-6)"},
        {"a = 1 & 2;", "无法识别的符号:UNKNOWN|&|"},
        {"if (a) x = ;", "不可识别的if判断::if ( a ) x = (0-5)"},
        // Statements that lost a part are errors, not shorter statements.
        {"for (int i = 0; i < 3; i++ d) trace(i);", "不可识别的For头::for ( int i = 0 ; i < 3 ; i ++ d ) trace ( i ) (0-18)"},
        {"int d = 0; d; trace(d);", "无法识别的表达式::d (5-5)"},
        {"while (x < 3) x++ x++;", "不可识别的while头::while ( x < 3 ) x ++ x ++ (0-9)"},
        {"if (a) x = 1; else if (b) x = ; else x = 3;", "不可识别的if判断::if ( b ) x = ; else x = 3 (9-19)"},
    };
    for (const Case& c : cases) {
        Fixture f;
        VKS_ExprPtr e = f.Block(c.src);
        EXPECT_EQ(e, nullptr) << c.src;
        bool found = false;
        // One failure may log several lines as it passes outwards, so any of them may hold the
        // wanted text, in any position.
        for (const std::string& line : f.log->error) found = found || line.find(c.line) != std::string::npos;
        EXPECT_TRUE(found) << c.src << "\nwanted: " << c.line << "\ngot:\n" << f.log->Errors();
        // The count has to rise along with the log: it is how a caller learns that a compile
        // failed without reading messages.
        EXPECT_GT(f.compiler->FailureCount(), 0) << c.src;
    }
}

TEST(CompilerMessages, NoBlockForm) {
    Fixture f;
    EXPECT_EQ(f.NoBlock("a(); b()"), nullptr);
    ASSERT_FALSE(f.log->error.empty());
    // The whole first line is compared here, so a change of wording, token spacing or range breaks
    // the test. The seven tokens a ( ) ; b ( ) give 0-6.
    EXPECT_EQ(f.log->error[0], "异常表达式:a ( ) ; b ( ) (0-6)");
    Fixture g;
    EXPECT_EQ(Shape(g.NoBlock("a + 1").get()), "Math2Value|a+b[GetValue|a Int32|1]");
    Fixture b;
    EXPECT_EQ(b.NoBlock("{ a(); }"), nullptr);
    ASSERT_FALSE(b.log->error.empty());
    EXPECT_EQ(b.log->error[0], "无法识别的表达式::{ a ( ) ; } (0-5)");
    Fixture h;
    EXPECT_EQ(h.NoBlock("else"), nullptr);
    // A lone "else" gives null with a warning. Exactly one is expected, and its text ends after
    // the colon with nothing to quote.
    ASSERT_EQ(h.log->warn.size(), 1u);
    EXPECT_EQ(h.log->warn[0], "编译为null:");
}

TEST(CompilerMessages, CompileErrorsCarryTheTokenPosition) {
    struct Case {
        const char* src;
        const char* message;
    };
    // Lines count from 1 and positions from 0: in "x = a ? b;" the question mark is the seventh
    // character, hence pos6. For a negative number the position is that of the digits, not of the
    // minus: -2147483649 has its minus at 8 and reports pos9. The range rows sit one step outside
    // the type, as 2147483648 does for int; the shape table shows that -2147483648 is still
    // accepted.
    const Case cases[] = {
        {"x = a ? b;", "三元表达式异常PUNCTUATION|?|6@line1,pos6"},
        {"x = Math.(a + b);", "不可识别的表达式:PUNCTUATION|.|8@line1,pos8"},
        {"x = new int[else];", "数组数量无法识别:KEYWORD|new|"},
        {"f() = 1;", "非法的Member Set表达式Call|f(params[0)"},
        {"x = a.(1);", "不可识别的表达式GetValue|a."},
        {"int x = 2147483648;", "数值超出范围:2147483648@line1,pos8"},
        {"int x = -2147483649;", "数值超出范围:-2147483649@line1,pos9"},
        {"byte b = 256;", "数值超出范围:256@line1,pos9"},
        {"long y = 9223372036854775808;", "数值超出范围:9223372036854775808@line1,pos9"},
        {"x = -9223372036854775809;", "数值超出范围:-9223372036854775809@line1,pos5"},
    };
    for (const Case& c : cases) {
        Fixture f;
        try {
            f.Block(c.src);
            // Reached only when Block returned normally. Without this line a source that compiled
            // or merely logged its error would pass unnoticed.
            ADD_FAILURE() << "no compile error for " << c.src;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().ToUtf8().find(c.message), std::string::npos) << c.src << ": " << e.Message().ToUtf8();
        }
    }
}

TEST(CompilerFinders, BlockAndBracketMatching) {
    Fixture f;
    VKS_TokenList t = f.Tokens("{ ( } )");
    // Only brackets of the starting kind are counted. In "{ ( } )" the brace at 0 closes at 2
    // although a parenthesis is open, and the parenthesis at 1 closes at 3 across the brace.
    EXPECT_EQ(VKS_Expression_Compiler::FindBlock(*f.env, t, 0), 2);
    EXPECT_EQ(VKS_Expression_Compiler::FindBlock(*f.env, t, 1), 3);
    VKS_TokenList u = f.Tokens("x = 1; }");
    // The statement ends at its semicolon, index 3, so the stray brace at 4 is left to the caller.
    EXPECT_EQ(VKS_Expression_Compiler::FindCodeBlock(u, 0), 3);
    VKS_TokenList open = f.Tokens("{ {");
    // -1 stands for "no end found": here because the braces never close, and below because start
    // index 5 lies past the two tokens.
    EXPECT_EQ(VKS_Expression_Compiler::FindCodeBlock(open, 0), -1);
    EXPECT_EQ(VKS_Expression_Compiler::FindBlock(*f.env, open, 5), -1);
}

TEST(CompilerFolding, ConstantsFoldAndConditionsPick) {
    const ShapeCase cases[] = {
        {"true ? a : b;", "GetValue|a"},
        {"false ? a : b;", "GetValue|b"},
        {"x > 0 ? a : b;", "Math3Value|a?b:c[Math2ValueLogic|amoreb[GetValue|x Int32|0] GetValue|a GetValue|b]"},
        {"1 < 2;", "Boolean|True"},
    };
    for (const ShapeCase& c : cases) {
        Fixture f;
        // With a constant condition the Math3Value node disappears and the chosen branch takes its
        // place; with "x > 0" the condition depends on a variable and the node stays.
        VKS_ExprPtr e = f.env->Expr_Optimize(f.Block(c.src));
        EXPECT_EQ(Shape(e.get()), c.shape) << c.src;
    }
    Fixture f;
    // A failed compile returns null, so the optimiser must accept null and hand it back.
    EXPECT_EQ(f.env->Expr_Optimize(nullptr), nullptr);
    // Folded numbers are literal nodes of the result's type.
    VKS_ExprPtr seven = f.env->Expr_Optimize(f.Block("1 + 2 * 3;"));
    ASSERT_TRUE(seven);
    // The cast tells a literal from an operation that would merely compute 7 when run, which the
    // value check alone could not do.
    EXPECT_TRUE(dynamic_cast<IVKS_Value*>(seven.get()));
    EXPECT_EQ(f.env->Expr_Execute(seven)->value.AsInt32(), 7);
    VKS_ExprPtr ab = f.env->Expr_Optimize(f.Block("\"a\" + \"b\";"));
    ASSERT_TRUE(dynamic_cast<IVKS_Value*>(ab.get()));
    EXPECT_EQ(f.env->Expr_Execute(ab)->value.AsString(), String("ab"));
    VKS_ExprPtr part = f.env->Expr_Optimize(f.Block("x + 1 * 2;"));
    // x is not known at compile time, so the addition stays with both children and only the right
    // one, 1 * 2, becomes a literal.
    ASSERT_TRUE(part && part->listParam() && part->listParam()->size() == 2);
    EXPECT_TRUE(dynamic_cast<IVKS_Value*>((*part->listParam())[1].get()));
}

TEST(CompilerNesting, DeepInputIsACompileErrorNotACrash) {
    // nested(2) gives "x = ((1));", and ifs(2) below gives "if (a) if (a) x = 1;".
    auto nested = [](int depth) {
        std::string s = "x = ";
        for (int i = 0; i < depth; ++i) s += "(";
        s += "1";
        for (int i = 0; i < depth; ++i) s += ")";
        return s + ";";
    };
    auto chain = [](int n) {
        std::string s = "x = 1";
        for (int i = 0; i < n; ++i) s += " + 1";
        return s + ";";
    };
    auto ifs = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "if (a) ";
        return s + "x = 1;";
    };
    // Three ways to go deep: parentheses in an expression, statements inside statements, and
    // blocks. The braces are never closed, so that source is wrong at any depth.
    for (const std::string& src : {nested(20000), ifs(20000), std::string(20000, '{') + "x;"}) {
        Fixture f;
        // Both outcomes are allowed, an exception or a normal return with logged errors, so there
        // is no ADD_FAILURE after the call. If it throws, the message must name the nesting, and
        // in either case the failure count must be above zero.
        try {
            f.Block(src.c_str());
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().ToUtf8().find("嵌套过深"), std::string::npos) << e.Message().ToUtf8();
        }
        EXPECT_GT(f.compiler->FailureCount(), 0);
    }
    // Ordinary sizes compile, long else-if chains included.
    auto elseChain = [](int n) {
        // The first arm has no "else" in front, so it stands outside the loop, and n counts the
        // arms including this one.
        std::string s = "if (a == 0) x = 0;";
        for (int i = 1; i < n; ++i) s += " else if (a == " + std::to_string(i) + ") x = " + std::to_string(i) + ";";
        return s;
    };
    Fixture e;
    EXPECT_TRUE(e.Block(elseChain(300).c_str())) << e.log->Errors();
    Fixture g;
    EXPECT_TRUE(g.Block(chain(100).c_str())) << g.log->Errors();
    // Compiles with the same fixture as the line above, so the depth reached by one source must
    // not count against the next.
    EXPECT_TRUE(g.Block(nested(60).c_str())) << g.log->Errors();
}

TEST(CompilerNesting, FlatChainsAreNoNesting) {
    // Writes n operands with n - 1 operators between them and a closing semicolon. With "a" and "
    // + " the text before the semicolon is 1 + 4 * (n - 1) = 4n - 3 characters long; the program
    // below cuts at that length to drop the semicolon and use the sum as an argument of trace.
    auto chain = [](const std::string& head, const std::string& op, const std::string& operand, int n) {
        std::string s = head + operand;
        for (int i = 1; i < n; ++i) s += op + operand;
        return s + ";";
    };
    std::string arms = "if (a == 0) x = 0;";
    for (int i = 1; i < 2000; ++i) arms += " else if (a == " + std::to_string(i) + ") x = " + std::to_string(i) + ";";
    arms += " else x = -1;";
    for (const std::string& src : {chain("x = ", " + ", "1", 10000), chain("s = ", " + ", "\"a\"", 10000),
                                   chain("b = ", " && ", "a", 10000), chain("b = ", " < ", "a - b * c", 3000), arms}) {
        Fixture f;
        // The sources run to tens of thousands of characters, so only the start of the source and
        // of the log is printed.
        EXPECT_TRUE(f.Block(src.c_str())) << src.substr(0, 40) << "\n" << f.log->Errors().substr(0, 400);
        EXPECT_EQ(f.compiler->FailureCount(), 0);
    }
    // Running a run far longer than the native stack can follow gives its value or an error.
    const std::string program = "class Program { public static void Main() { int a = 1; trace(" +
                                chain("", " + ", "a", 100000).substr(0, 100000 * 4 - 3) + "); } }";
    std::ostringstream out, err;
    const int rc = ScriptRunner::Run({{String("long.cs"), String::FromUtf8(program)}}, String("Program.Main"), out, err);
    // a is 1, so 100000 operands add up to 100000. A run that stops must do so with the nesting
    // error that names the addition node; ending the process is not an accepted result.
    if (rc == 0) EXPECT_EQ(out.str(), "100000\n");
    else EXPECT_NE(err.str().find("run error: System.Exception: 嵌套过深:Math2Value|a+b"), std::string::npos) << err.str().substr(0, 300);
}

// ---- files and classes ----

struct Project {
    // Kept as a member so that the environment lives as long as the SType and VKS_Type_Class
    // pointers the tests get from the functions below.
    Fixture f;
    void Compile(std::initializer_list<std::pair<const char*, const char*>> files) {
        VKS_Project p;
        // Every file is turned into tokens before any is compiled, so a class declared in one file
        // is not yet a known type when the others are read.
        for (const auto& [name, src] : files) p.Set(String(name), f.Tokens(src));
        f.env->Project_Compile(p, true);
    }
    // Null when the name is unknown or is a type other than a script class, so callers assert on
    // it before going on.
    SType* Class(const char* name) {
        auto* t = dynamic_cast<VKS_Type_Class*>(f.env->GetTypeByKeywordQuiet(String(name)));
        return t ? t->stype() : nullptr;
    }
    VKS_Type_Class* Type(const char* name) {
        return dynamic_cast<VKS_Type_Class*>(f.env->GetTypeByKeywordQuiet(String(name)));
    }
};

TEST(FileCompiler, SkipMarksNamespacesAndBases) {
    Project p;
    p.Compile({{"a.cs", "using System; [NotScipt] class A { } class B { } [Vusk.NotScipt] class C { }"
                        "namespace N { class D { } } interface I { } class E : B, I { }"}});
    // Each mark drops only the class right after it: B, between the two marked classes, is still
    // registered. The short and the qualified spelling work alike.
    EXPECT_EQ(p.Type("A"), nullptr);
    EXPECT_NE(p.Type("B"), nullptr);
    EXPECT_EQ(p.Type("C"), nullptr);
    // D is found by its bare name although it is declared inside namespace N.
    ASSERT_NE(p.Type("D"), nullptr);
    EXPECT_TRUE(p.Type("D")->compiled);
    ASSERT_NE(p.Type("E"), nullptr);
    // types is left without a value when no base is written, as for B below, instead of holding an
    // empty list. For E it holds the base class and the interface in source order, as the very
    // objects registered under those names.
    ASSERT_TRUE(p.Type("E")->types.has_value());
    ASSERT_EQ(p.Type("E")->types->size(), 2u);
    EXPECT_EQ((*p.Type("E")->types)[0].Get(), p.Type("B"));
    EXPECT_EQ((*p.Type("E")->types)[1].Get(), p.Type("I"));
    EXPECT_FALSE(p.Type("B")->types.has_value());
    EXPECT_TRUE(p.Class("I")->bInterface);
    EXPECT_EQ(p.f.compiler->FailureCount(), 0) << p.f.log->Errors();
}

TEST(FileCompiler, MembersAndTheirFlags) {
    Project p;
    p.Compile({{"a.cs",
                "class A {"
                "  public static int n = 3;"
                "  int m;"
                "  int P { get; set; }"
                "  int Q { get; }"
                "  int R { get; private set; }"
                "  int S { private get; set; }"
                "  int[] arr;"
                "  A() { }"
                "  void F(int a, List<int> b) { }"
                "  int G();"
                "}"}});
    SType* a = p.Class("A");
    ASSERT_NE(a, nullptr) << p.f.log->Errors();
    auto member = [&](const char* n) { return a->FindMember(VKS_Symbol::Intern(n)); };
    ASSERT_TRUE(member("n"));
    EXPECT_TRUE(member("n")->bPublic);
    EXPECT_TRUE(member("n")->bStatic);
    EXPECT_TRUE(member("n")->expr_defvalue);
    ASSERT_TRUE(member("m"));
    EXPECT_FALSE(member("m")->bPublic);
    EXPECT_FALSE(member("m")->bStatic);
    EXPECT_FALSE(member("m")->expr_defvalue);
    // bReadOnly follows the setter alone: it is set when there is none (Q) or when it is private
    // (R). A private getter, as in S, does not set it.
    EXPECT_FALSE(member("P")->bReadOnly);
    EXPECT_TRUE(member("Q")->bReadOnly);
    EXPECT_TRUE(member("R")->bReadOnly);
    EXPECT_FALSE(member("S")->bReadOnly);
    ASSERT_TRUE(member("arr"));
    EXPECT_EQ(member("arr")->type.Get(), p.f.env->GetTypeByKeywordQuiet(String("int[]")));
    // A constructor is stored as a function under the name of its class.
    const SType::Function* ctor = a->FindFunction(VKS_Symbol::Intern("A"));
    ASSERT_TRUE(ctor);
    const SType::Function* fn = a->FindFunction(VKS_Symbol::Intern("F"));
    ASSERT_TRUE(fn);
    // Names and types are parallel lists: entry i of both describes parameter i.
    ASSERT_EQ(fn->_paramnames.size(), 2u);
    EXPECT_EQ(fn->_paramnames[0].Text(), String("a"));
    EXPECT_EQ(fn->_paramnames[1].Text(), String("b"));
    EXPECT_EQ(fn->_paramtypes[0].Get(), p.f.env->GetTypeByKeywordQuiet(String("int")));
    EXPECT_EQ(fn->_paramtypes[1].Get(), p.f.env->GetTypeByKeywordQuiet(String("List<int>")));
    const SType::Function* g = a->FindFunction(VKS_Symbol::Intern("G"));
    ASSERT_TRUE(g);
    // A declaration that ends in a semicolon is kept as a function with no body to run, and it
    // does not count as a failure.
    EXPECT_FALSE(g->expr_runtime);
    EXPECT_EQ(p.f.compiler->FailureCount(), 0) << p.f.log->Errors();
}

TEST(FileCompiler, ClassLevelCompileErrors) {
    struct Case {
        const char* src;
        const char* message;
    };
    // Errors inside a class start with the class name, while one found between declarations starts
    // with the file name. A repeated member is reported at the name of the second declaration: in
    // the F row the second "void" is at 23, so F is at 28. Only the name counts, so "long x" and
    // "int x" clash as well.
    const Case cases[] = {
        {"class A { void F(Foo x) { } }", "A:不可识别的函数头参数:PUNCTUATION|(|"},
        {"class A { void F() x }", "a.cs:不可识别的函数表达式:IDENTIFIER|x|"},
        {"class A { int 5; }", "A:不可识别的表达式:TYPE|int|"},
        {"class A { void F() { } void F() { } }", "A:成员重复定义:F@line1,pos28"},
        {"class A { int x; int x; }", "A:成员重复定义:x@line1,pos21"},
        {"class A { long x = 1; int x = 2; }", "A:成员重复定义:x@line1,pos26"},
        {"class A { int x = 3000000000; }", "数值超出范围:3000000000@line1,pos18"},
        {"class A { int P { get { return (int)x; } } }", "A:不可识别的表达式:"},
    };
    for (const Case& c : cases) {
        Project p;
        try {
            // These errors leave Project_Compile as exceptions, whereas the failed bodies and
            // initialisers in the next tests are only logged and counted.
            p.Compile({{"a.cs", c.src}});
            ADD_FAILURE() << "no compile error for " << c.src;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().ToUtf8().find(c.message), std::string::npos) << c.src << ": " << e.Message().ToUtf8();
        }
    }
}

TEST(FileCompiler, UnclosedClassAndBadInitialiserAreFailures) {
    Project p;
    p.Compile({{"a.cs", "class A { void F() { }"}});
    ASSERT_FALSE(p.f.log->error.empty());
    // F's own braces are closed, only the class is not, so the last logged line speaks of the end
    // of the file.
    EXPECT_EQ(p.f.log->error.back(), "a.cs 查找文件尾失败。");
    EXPECT_GT(p.f.compiler->FailureCount(), 0);

    Project q;
    q.Compile({{"b.cs", "class B { int n = else; }"}});
    SType* b = q.Class("B");
    ASSERT_NE(b, nullptr);
    // The member survives its bad initialiser and merely has no default value, so other code can
    // still refer to it.
    ASSERT_TRUE(b->FindMember(VKS_Symbol::Intern("n")));
    EXPECT_FALSE(b->FindMember(VKS_Symbol::Intern("n"))->expr_defvalue);
    bool logged = false;
    // Searched through the whole log, since the initialiser's own expression error may be logged
    // next to this line.
    for (const auto& e : q.f.log->error) logged = logged || e == "B成员定义错误";
    EXPECT_TRUE(logged) << q.f.log->Errors();
    EXPECT_GT(q.f.compiler->FailureCount(), 0);
}

TEST(FileCompiler, AMethodWhoseBodyFailedRaisesWhenCalled) {
    Project p;
    p.Compile({{"a.cs", "class A { public static void Bad() { int x = ; } public static int Good() { return 1; } }"}});
    EXPECT_GT(p.f.compiler->FailureCount(), 0);
    SType* a = p.Class("A");
    ASSERT_NE(a, nullptr);
    Ref<VKS_Content> c = p.f.env->CreateContent();
    VKS_CellList none;
    // One failed body does not take its class with it: Good still runs, and with the same empty
    // argument list that is passed to Bad.
    EXPECT_EQ(a->StaticCall(*c, VKS_Symbol::Intern("Good"), &none)->value.AsInt32(), 1);
    try {
        a->StaticCall(*c, VKS_Symbol::Intern("Bad"), &none);
        ADD_FAILURE() << "the failed method ran";
    } catch (const Exception& e) {
        // The message names class and method and is compared in full. Raising on the call keeps a
        // method without a compiled body from passing as one that does nothing.
        EXPECT_EQ(e.Message().ToUtf8(), "方法编译失败:A.Bad");
    }
}

TEST(FileCompiler, SecondPassRetagsNamesOfOtherFiles) {
    Project p;
    // "B b = new B();" can only be read as a declaration once B is known as a type, and B comes
    // from the second file. The result 5 shows that both the declaration and the call to G were
    // compiled against it.
    p.Compile({{"a.cs", "class A { public static int F() { B b = new B(); return b.G(); } }"},
               {"b.cs", "class B { public int G() { return 5; } }"}});
    EXPECT_EQ(p.f.compiler->FailureCount(), 0) << p.f.log->Errors();
    SType* a = p.Class("A");
    ASSERT_NE(a, nullptr);
    Ref<VKS_Content> c = p.f.env->CreateContent();
    VKS_CellList none;
    EXPECT_EQ(a->StaticCall(*c, VKS_Symbol::Intern("F"), &none)->value.AsInt32(), 5);
}

}  // namespace
}  // namespace gs::compiler_test
