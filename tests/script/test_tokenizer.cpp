/*
 * Runs short source texts through VKS_TokenParser and compares the tokens, or the message of the
 * exception, with fixed expectations. Most cases are rows of one table, each parsed by a fresh
 * parser to which the row's extra type names are added first, since known type names change how a
 * text is split and merged. Positions count UTF-16 units from 0 and lines count from 1, both taken
 * at the token's first character. The remaining tests cover what the table cannot hold: embedded
 * NULs, failures, reuse of one parser, the built-in word lists and very long inputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "script/VKS_TokenParser.h"

namespace gs {
namespace {

using TT = TokenType;

// One expected token. Its text is what the parser returns after merging names and decoding
// escapes, so it can be shorter than the stretch of source it came from.
struct Expect {
    TT type;
    const char* text;  // UTF-8
    // Counts in the source, not in the merged text. In "Foo < int >(" the name becomes "Foo<int>",
    // 8 units long, yet the bracket after it is at 11. A dropped byte order mark still counts, so
    // the first token after it is at 1.
    int32_t pos;
    int32_t line;
};

// One row of the table. The name is shown when a check fails, so it should tell the rows apart.
struct Case {
    const char* name;
    const char* source;  // UTF-8
    // Names added to the parser's type list before parsing. The dotted rows list each prefix as
    // well: "A.B.C" becomes one type with A, A.B and A.B.C registered, while "A.C" with only A
    // registered stays three tokens.
    std::vector<const char*> extraTypes;
    std::vector<Expect> tokens;
};

// Joins the tokens into one line for failure messages, for example "IDENTIFIER|x|4@1". The line
// number is appended here because Token::ToString leaves it out.
std::string Show(const std::vector<Token>& tokens) {
    std::string s;
    for (const Token& t : tokens)
        s += t.ToString().ToUtf8() + "@" + std::to_string(t.line) + "  ";
    return s;
}

// Makes a new parser for each call, so type names added for one case cannot affect the next.
std::vector<Token> ParseWith(const char* source, const std::vector<const char*>& extraTypes = {}) {
    VKS_TokenParser p;
    for (const char* t : extraTypes) p.types().Add(String(t));
    return p.Parse(String(source));
}

// Returns the message of the Exception, or a marker that equals no expected message, so a text
// that parses by mistake fails the comparison.
std::string ParseError(const char* source) {
    VKS_TokenParser p;
    try {
        p.Parse(String(source));
    } catch (const Exception& e) {
        return e.Message().ToUtf8();
    }
    return "(no error)";
}

// The rows are grouped by topic, and many come in pairs that differ in one detail. "a < b" stays
// three tokens, while "a<b>c" gives the name "a<b>" followed by c, even though neither a nor b is
// a known type. With one blank added, "a<b >c" falls back to single tokens. Such neighbours mark
// the border between a comparison and a generic name, so a change to the look-ahead should be
// checked against all of them.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"declaration", "int x = 5;", {},
         {{TT::TYPE, "int", 0, 1}, {TT::IDENTIFIER, "x", 4, 1}, {TT::PUNCTUATION, "=", 6, 1},
          {TT::VALUE, "5", 8, 1}, {TT::PUNCTUATION, ";", 9, 1}}},
        {"one byte order mark is dropped", "\xEF\xBB\xBFint x", {}, {{TT::TYPE, "int", 1, 1}, {TT::IDENTIFIER, "x", 5, 1}}},
        {"a second one is a symbol", "\xEF\xBB\xBF\xEF\xBB\xBF x", {}, {{TT::UNKNOWN, "\xEF\xBB\xBF", 1, 1}, {TT::IDENTIFIER, "x", 3, 1}}},
        {"keywords", "if(a)return null;else break", {},
         {{TT::KEYWORD, "if", 0, 1}, {TT::PUNCTUATION, "(", 2, 1}, {TT::IDENTIFIER, "a", 3, 1},
          {TT::PUNCTUATION, ")", 4, 1}, {TT::KEYWORD, "return", 5, 1}, {TT::KEYWORD, "null", 12, 1},
          {TT::PUNCTUATION, ";", 16, 1}, {TT::KEYWORD, "else", 17, 1}, {TT::KEYWORD, "break", 22, 1}}},
        {"this get set are names", "this.get set", {},
         {{TT::IDENTIFIER, "this", 0, 1}, {TT::PUNCTUATION, ".", 4, 1}, {TT::IDENTIFIER, "get", 5, 1},
          {TT::IDENTIFIER, "set", 9, 1}}},
        {"operators", "a+=b++ --c-=d==e=>f!=g<=h>=i*=j%=k/=l&&m||n", {},
         {{TT::IDENTIFIER, "a", 0, 1}, {TT::PUNCTUATION, "+=", 1, 1}, {TT::IDENTIFIER, "b", 3, 1},
          {TT::PUNCTUATION, "++", 4, 1}, {TT::PUNCTUATION, "--", 7, 1}, {TT::IDENTIFIER, "c", 9, 1},
          {TT::PUNCTUATION, "-=", 10, 1}, {TT::IDENTIFIER, "d", 12, 1}, {TT::PUNCTUATION, "==", 13, 1},
          {TT::IDENTIFIER, "e", 15, 1}, {TT::PUNCTUATION, "=>", 16, 1}, {TT::IDENTIFIER, "f", 18, 1},
          {TT::PUNCTUATION, "!=", 19, 1}, {TT::IDENTIFIER, "g", 21, 1}, {TT::PUNCTUATION, "<=", 22, 1},
          {TT::IDENTIFIER, "h", 24, 1}, {TT::PUNCTUATION, ">=", 25, 1}, {TT::IDENTIFIER, "i", 27, 1},
          {TT::PUNCTUATION, "*=", 28, 1}, {TT::IDENTIFIER, "j", 30, 1}, {TT::PUNCTUATION, "%=", 31, 1},
          {TT::IDENTIFIER, "k", 33, 1}, {TT::PUNCTUATION, "/=", 34, 1}, {TT::IDENTIFIER, "l", 36, 1},
          {TT::PUNCTUATION, "&&", 37, 1}, {TT::IDENTIFIER, "m", 39, 1}, {TT::PUNCTUATION, "||", 40, 1},
          {TT::IDENTIFIER, "n", 42, 1}}},
        {"single punctuation", "!x?a:b,{}[]@#\\", {},
         {{TT::PUNCTUATION, "!", 0, 1}, {TT::IDENTIFIER, "x", 1, 1}, {TT::PUNCTUATION, "?", 2, 1},
          {TT::IDENTIFIER, "a", 3, 1}, {TT::PUNCTUATION, ":", 4, 1}, {TT::IDENTIFIER, "b", 5, 1},
          {TT::PUNCTUATION, ",", 6, 1}, {TT::PUNCTUATION, "{", 7, 1}, {TT::PUNCTUATION, "}", 8, 1},
          {TT::PUNCTUATION, "[", 9, 1}, {TT::PUNCTUATION, "]", 10, 1}, {TT::PUNCTUATION, "@", 11, 1},
          {TT::PUNCTUATION, "#", 12, 1}, {TT::PUNCTUATION, "\\", 13, 1}}},
        // Merges and re-tags.
        {"dotted type registered", "A.B c", {"A", "A.B"},
         {{TT::TYPE, "A.B", 0, 1}, {TT::IDENTIFIER, "c", 4, 1}}},
        {"dotted type chain", "A.B.C", {"A", "A.B", "A.B.C"}, {{TT::TYPE, "A.B.C", 0, 1}}},
        {"dotted type not registered", "A.C", {"A"},
         {{TT::TYPE, "A", 0, 1}, {TT::PUNCTUATION, ".", 1, 1}, {TT::IDENTIFIER, "C", 2, 1}}},
        {"type after dot is a member", "x.int", {},
         {{TT::IDENTIFIER, "x", 0, 1}, {TT::PUNCTUATION, ".", 1, 1}, {TT::IDENTIFIER, "int", 2, 1}}},
        {"type after type is a name", "int string", {},
         {{TT::TYPE, "int", 0, 1}, {TT::IDENTIFIER, "string", 4, 1}}},
        {"generic method name", "GetComponent<UIPanel>()", {"UIPanel"},
         {{TT::IDENTIFIER, "GetComponent<UIPanel>", 0, 1}, {TT::PUNCTUATION, "(", 21, 1},
          {TT::PUNCTUATION, ")", 22, 1}}},
        {"generic method name with blanks merges", "Foo < int >(", {},
         {{TT::IDENTIFIER, "Foo<int>", 0, 1}, {TT::PUNCTUATION, "(", 11, 1}}},
        {"less-than of two names", "a < b", {},
         {{TT::IDENTIFIER, "a", 0, 1}, {TT::PUNCTUATION, "<", 2, 1}, {TT::IDENTIFIER, "b", 4, 1}}},
        {"less-than inside condition", "if (i < n) x", {},
         {{TT::KEYWORD, "if", 0, 1}, {TT::PUNCTUATION, "(", 3, 1}, {TT::IDENTIFIER, "i", 4, 1},
          {TT::PUNCTUATION, "<", 6, 1}, {TT::IDENTIFIER, "n", 8, 1}, {TT::PUNCTUATION, ")", 9, 1},
          {TT::IDENTIFIER, "x", 11, 1}}},
        {"look-ahead success without types", "a<b>c", {},
         {{TT::IDENTIFIER, "a<b>", 0, 1}, {TT::IDENTIFIER, "c", 4, 1}}},
        {"look-ahead nested names", "F<G<int>,H>(", {},
         {{TT::IDENTIFIER, "F<G<int>,H>", 0, 1}, {TT::PUNCTUATION, "(", 11, 1}}},
        {"look-ahead becomes a type", "Make<int> x", {"Make<int>"},
         {{TT::TYPE, "Make<int>", 0, 1}, {TT::IDENTIFIER, "x", 10, 1}}},
        {"blank before closing bracket ends look-ahead", "a<b >c", {},
         {{TT::IDENTIFIER, "a", 0, 1}, {TT::PUNCTUATION, "<", 1, 1}, {TT::IDENTIFIER, "b", 2, 1},
          {TT::PUNCTUATION, ">", 4, 1}, {TT::IDENTIFIER, "c", 5, 1}}},
        {"generic type with blanks", "List < int , string > m;", {"List"},
         {{TT::TYPE, "List<int,string>", 0, 1}, {TT::IDENTIFIER, "m", 22, 1}, {TT::PUNCTUATION, ";", 23, 1}}},
        {"nested generic type", "Dictionary<string,List<int>> d", {"Dictionary"},
         {{TT::TYPE, "Dictionary<string,List<int>>", 0, 1}, {TT::IDENTIFIER, "d", 29, 1}}},
        {"generic type stops at statement end", "List<a b;c", {"List"},
         {{TT::TYPE, "List", 0, 1}, {TT::PUNCTUATION, ";", 8, 1}, {TT::IDENTIFIER, "c", 9, 1}}},
        {"generic type runs to end", "List<a b", {"List"}, {{TT::TYPE, "List", 0, 1}}},
        {"type keyword then blanks then name", "int  x", {},
         {{TT::TYPE, "int", 0, 1}, {TT::IDENTIFIER, "x", 5, 1}}},
        // The lone '&' and '|' are handed on as unknown tokens; the rest is kept.
        {"lone ampersand", "a & b", {},
         {{TT::IDENTIFIER, "a", 0, 1}, {TT::UNKNOWN, "&", 2, 1}, {TT::IDENTIFIER, "b", 4, 1}}},
        {"lone bar at end", "a|", {}, {{TT::IDENTIFIER, "a", 0, 1}, {TT::UNKNOWN, "|", 1, 1}}},
        // Numbers.
        {"float suffix", "1.5f", {}, {{TT::VALUE, "1.5f", 0, 1}}},
        {"number ending in dot", "3.", {}, {{TT::VALUE, "3.", 0, 1}}},
        {"integer suffix f", "2f", {}, {{TT::VALUE, "2f", 0, 1}}},
        {"hex stops at letters", "0x1F", {}, {{TT::VALUE, "0x1", 0, 1}, {TT::IDENTIFIER, "F", 3, 1}}},
        {"bare hex prefix", "0x", {}, {{TT::VALUE, "0x", 0, 1}}},
        {"no exponent", "1e5", {}, {{TT::VALUE, "1", 0, 1}, {TT::IDENTIFIER, "e5", 1, 1}}},
        {"member after number", "1.5.x", {},
         {{TT::VALUE, "1.5", 0, 1}, {TT::PUNCTUATION, ".", 3, 1}, {TT::IDENTIFIER, "x", 4, 1}}},
        {"non-ASCII numbers", "²³ ٣", {}, {{TT::VALUE, "²³", 0, 1}, {TT::VALUE, "٣", 3, 1}}},
        // Comments and lines.
        {"comment line", "// hi\nx", {}, {{TT::COMMENT, "// hi", 0, 1}, {TT::IDENTIFIER, "x", 6, 2}}},
        {"comment keeps carriage return", "//c\r\nx", {},
         {{TT::COMMENT, "//c\r", 0, 1}, {TT::IDENTIFIER, "x", 5, 2}}},
        {"comment at end", "x //", {}, {{TT::IDENTIFIER, "x", 0, 1}, {TT::COMMENT, "//", 2, 1}}},
        {"slash star is no comment", "/*", {}, {{TT::PUNCTUATION, "/", 0, 1}, {TT::PUNCTUATION, "*", 1, 1}}},
        {"blank lines", "a\n\n\tb\r\n c", {},
         {{TT::IDENTIFIER, "a", 0, 1}, {TT::IDENTIFIER, "b", 4, 3}, {TT::IDENTIFIER, "c", 8, 4}}},
        {"look-ahead over a line feed counts it once", "a<\nb;", {},
         {{TT::IDENTIFIER, "a", 0, 1}, {TT::PUNCTUATION, "<", 1, 1}, {TT::IDENTIFIER, "b", 3, 2},
          {TT::PUNCTUATION, ";", 4, 2}}},
        {"generic name across lines", "F<\nint>\nx", {},
         {{TT::IDENTIFIER, "F<int>", 0, 1}, {TT::IDENTIFIER, "x", 8, 3}}},
        {"char literal spanning a line", "'\n' x", {}, {{TT::VALUE, "'\n'", 0, 1}, {TT::IDENTIFIER, "x", 4, 2}}},
        {"dropped generic text counts its lines", "List<\n\n;x", {"List"},
         {{TT::TYPE, "List", 0, 1}, {TT::PUNCTUATION, ";", 7, 3}, {TT::IDENTIFIER, "x", 8, 3}}},
        // Strings and characters.
        {"string escapes", R"("a\"b\\c\n\'\t")", {}, {{TT::STRING, "\"a\"b\\c\n'\t\"", 0, 1}}},
        {"string with carriage return", "\"a\rb\"", {}, {{TT::STRING, "\"a\rb\"", 0, 1}}},
        {"empty string", "\"\"x", {}, {{TT::STRING, "\"\"", 0, 1}, {TT::IDENTIFIER, "x", 2, 1}}},
        {"empty char", "''", {}, {{TT::VALUE, "''", 0, 1}}},
        {"char escapes", R"('\n' '\'' '\"' '\t')", {},
         {{TT::VALUE, "'\n'", 0, 1}, {TT::VALUE, "'''", 5, 1}, {TT::VALUE, "'\"'", 10, 1},
          {TT::VALUE, "'\t'", 15, 1}}},
        {"dot char", "'.'", {}, {{TT::VALUE, "'.'", 0, 1}}},
        // Text ends.
        {"ends in minus", "a-", {}, {{TT::IDENTIFIER, "a", 0, 1}, {TT::PUNCTUATION, "-", 1, 1}}},
        {"ends in zero", "x=0", {},
         {{TT::IDENTIFIER, "x", 0, 1}, {TT::PUNCTUATION, "=", 1, 1}, {TT::VALUE, "0", 2, 1}}},
        {"ends in type keyword", "x int", {}, {{TT::IDENTIFIER, "x", 0, 1}, {TT::TYPE, "int", 2, 1}}},
        {"empty text", "", {}, {}},
        {"only blanks", " \n\t\r\xC2\xA0", {}, {}},
        // Unknown runs.
        {"unknown run", "$ab cd", {}, {{TT::UNKNOWN, "$ab", 0, 1}, {TT::IDENTIFIER, "cd", 4, 1}}},
        {"unknown run never takes the last character", "$ab", {},
         {{TT::UNKNOWN, "$a", 0, 1}, {TT::IDENTIFIER, "b", 2, 1}}},
        {"unknown at the end", "x ^", {}, {{TT::IDENTIFIER, "x", 0, 1}, {TT::UNKNOWN, "^", 2, 1}}},
        {"unknown pair", "~~", {}, {{TT::UNKNOWN, "~", 0, 1}, {TT::UNKNOWN, "~", 1, 1}}},
        // Unicode: classes per UTF-16 unit, positions in units.
        {"chinese names and fullwidth punctuation", "变量=\"中文\"；x", {},
         {{TT::IDENTIFIER, "变量", 0, 1}, {TT::PUNCTUATION, "=", 2, 1}, {TT::STRING, "\"中文\"", 3, 1},
          {TT::PUNCTUATION, "；", 7, 1}, {TT::IDENTIFIER, "x", 8, 1}}},
        {"digits and underscore in names", "_a1٣ b", {},
         {{TT::IDENTIFIER, "_a1٣", 0, 1}, {TT::IDENTIFIER, "b", 5, 1}}},
        {"astral letter is no letter", "\xF0\x9D\x92\x9C x", {},
         {{TT::UNKNOWN, "\xF0\x9D\x92\x9C", 0, 1}, {TT::IDENTIFIER, "x", 3, 1}}},
        {"ideographic space separates", "a\xE3\x80\x80" "b", {},
         {{TT::IDENTIFIER, "a", 0, 1}, {TT::IDENTIFIER, "b", 2, 1}}},
    };
    return cases;
}

// Checks each row in full. The tokens are rendered once as text and attached to each comparison,
// so a failure shows the whole split and not just one field.
TEST(Tokenizer, TableOfTexts) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Token> got = ParseWith(c.source, c.extraTypes);
        std::string shown = Show(got);
        // Has to be fatal: the loop below indexes c.tokens with positions from got, and a longer
        // result would read past its end. A mismatch here also ends the test, so later rows are
        // not run.
        ASSERT_EQ(got.size(), c.tokens.size()) << shown;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Expect& e = c.tokens[i];
            EXPECT_EQ(got[i].type, e.type) << "token " << i << ": " << shown;
            // Compared as UTF-8 because the rows are written in it, while the parser works on
            // UTF-16 units.
            EXPECT_EQ(got[i].text.ToUtf8(), std::string(e.text, std::char_traits<char>::length(e.text)))
                << "token " << i << ": " << shown;
            EXPECT_EQ(got[i].pos, e.pos) << "token " << i << ": " << shown;
            EXPECT_EQ(got[i].line, e.line) << "token " << i << ": " << shown;
        }
    }
}

// Texts with an embedded NUL cannot go through the table's C strings.
TEST(Tokenizer, StringEscapeZeroGivesNul) {
    VKS_TokenParser p;
    // The raw literal hands the parser a backslash followed by the digit 0, six units in all with
    // the quotes. The parser turns the pair into a single NUL, leaving five.
    auto t = p.Parse(String(R"("a\0b")"));
    ASSERT_EQ(t.size(), 1u);
    // The length is given explicitly because a view built from the pointer alone would end at the
    // NUL. The quotes are part of the token's text.
    EXPECT_EQ(t[0].text.View(), std::u16string_view(u"\"a\0b\"", 5));
}

// Compares whole messages, so rewording one in the parser breaks this test. A line feed inside a
// string fails the search for the closing quote, although the table accepts one inside a char
// literal and accepts a carriage return inside a string.
TEST(Tokenizer, Failures) {
    struct F {
        const char* source;
        const char* message;
    };
    // An escaped quote does not close a literal: the source '\a' shape with the backslash before
    // the last quote runs to the end of the text and fails as unterminated. A text ending right
    // after a backslash must fail the same way and not read on past the end.
    const F cases[] = {
        {R"("abc\q")", "不可识别的转义序列:\"abc"},
        {"\"abc", "查找字符串失败"},
        {"\"ab\ncd\"", "查找字符串失败"},
        {"\"ab\\", "查找字符串失败"},
        {"'abc", "查找字符失败"},
        {"'a\\", "查找字符失败"},
        {"'a\\'", "查找字符失败"},
        {"x\n'ab'", "char 不可超过一个字节(2)"},
        {"'\\q'", "不可识别的转义序列:\\q'"},
        // The pair replacements run in order, so "\'" inside '\\' is taken first and a
        // backslash is left over.
        {"'\\\\'", "不可识别的转义序列:\\'"},
    };
    // The source is streamed on a mismatch because the rows have no names.
    for (const F& f : cases) EXPECT_EQ(ParseError(f.source), f.message) << f.source;
}

TEST(Tokenizer, FailureDropsPartialList) {
    VKS_TokenParser p;
    // The tokens for int, a and the equals sign come before the open string, but the exception
    // leaves the caller with no list at all.
    EXPECT_THROW(p.Parse(String("int a = \"x")), Exception);
    // The parser is usable again afterwards and starts from line 1.
    auto t = p.Parse(String("\n\nb"));
    ASSERT_EQ(t.size(), 1u);
    // Two line feeds stand before b, so 1 + 2 = 3.
    EXPECT_EQ(t[0].line, 3);
}

// Pins the content and the order of both lists on a new parser. The words this, get and set are
// absent, which is why the table expects them as identifiers. A word added to either list changes
// how existing scripts are split and has to be added here too.
TEST(Tokenizer, KeywordListsAsBuilt) {
    VKS_TokenParser p;
    std::vector<std::string> types, keywords;
    for (const String& s : p.types()) types.push_back(s.ToUtf8());
    for (const String& s : p.keywords()) keywords.push_back(s.ToUtf8());
    EXPECT_EQ(types, (std::vector<std::string>{"void", "bool", "int", "uint", "float", "double", "string"}));
    EXPECT_EQ(keywords, (std::vector<std::string>{"if", "as", "is", "else", "break", "continue", "for", "do",
                                                  "while", "trace", "return", "true", "false", "null", "new",
                                                  "foreach", "in", "class", "interface", "using", "public",
                                                  "private", "static", "try", "catch", "throw"}));
}

// types() gives access to the parser's own list, and Parse looks at its current content. The same
// parser therefore reads the same text differently once the name has been added.
TEST(Tokenizer, TypesAddedLaterAreSeen) {
    VKS_TokenParser p;
    EXPECT_EQ(p.Parse(String("Vector3 v"))[0].type, TT::IDENTIFIER);
    p.types().Add(String("Vector3"));
    auto t = p.Parse(String("Vector3 v"));
    EXPECT_EQ(t[0].type, TT::TYPE);
    // The name after the type is unaffected and stays an identifier.
    EXPECT_EQ(t[1].type, TT::IDENTIFIER);
}

TEST(Token, Texts) {
    // The arguments are text, position, line and type, so 4 is the position and 2 the line.
    Token t(String("x"), 4, 2, TT::IDENTIFIER);
    EXPECT_EQ(t.ToString().ToUtf8(), "IDENTIFIER|x|4");
    EXPECT_EQ(t.SourcePos().ToUtf8(), "@line2,pos4");
    // A number outside the named types comes back as its decimal digits and is no error.
    EXPECT_EQ(TokenTypeName(static_cast<TT>(200)).ToUtf8(), "200");
}

// Hostile shapes that would be quadratic or exponential in a naive scanner; ctest's
// time-out catches a hang.
TEST(Tokenizer, HostileShapesFinish) {
    auto repeat = [](const char* unit, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += unit;
        return s;
    };
    // Most of these open brackets that are never closed, which invites a scanner to look ahead to
    // the end again from each one. The quoted text is a char literal of 100,001 characters without
    // an end. The last one is balanced: 10,000 times "F<G<" opens 20,000 brackets and the tail
    // closes exactly that many.
    const std::string texts[] = {
        repeat("a<", 20000),        repeat("a<b,", 20000),   repeat("List<", 20000),
        repeat("a<int<", 20000),    "'" + repeat("\\a", 50000), repeat("x<<", 20000),
        repeat("F<G<", 10000) + repeat(">", 20000),
    };
    for (const std::string& text : texts) {
        VKS_TokenParser p;
        // Registered so that the "List<" text is handled as a generic type, while the others start
        // from plain names or built-in types.
        p.types().Add(String("List"));
        // Both a token list and an Exception are acceptable, as only finishing matters here.
        // Another kind of exception would still fail the test.
        try {
            auto tokens = p.Parse(String::FromUtf8(text));
            EXPECT_FALSE(tokens.empty());
        } catch (const Exception&) {
        }
    }
}

TEST(Tokenizer, DeepGenericWithinBudgetStaysOneToken) {
    // Ten levels of nesting are far inside the look-ahead budget.
    std::string text = "F";
    // The result is F, ten times "<G" and ten closing brackets: 1 + 20 + 10 = 31 characters that
    // must come back as one token.
    for (int i = 0; i < 10; ++i) text += "<G";
    for (int i = 0; i < 10; ++i) text += ">";
    auto t = ParseWith(text.c_str());
    // Fatal, because the next line reads t[0].
    ASSERT_EQ(t.size(), 1u) << Show(t);
    EXPECT_EQ(t[0].text.ToUtf8(), text);
}

}  // namespace
}  // namespace gs
