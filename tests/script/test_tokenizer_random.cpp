// Randomized robustness: mutated scripts and records must end in a token list or a
// platform error, never a crash, hang or out-of-bounds access (run under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "script/VKS_TokenParser.h"

namespace gs {
namespace {

// Starting texts for both tests. Each must parse as it stands, because
// MutatedRecordsReadOrFailCleanly parses them outside any try block.
const char* const kSeeds[] = {
    "using System;\nclass Program {\n  static void Main() {\n    int a = 0x1F + 2;\n    trace(a);\n  }\n}\n",
    "public class Foo : Bar, IBaz {\n  List<int> xs = new List<int>();\n  float F(float x) { return x * 1.5f; }\n}",
    "if (a < b && c > d || !e) { s = \"x\\\"y\\n\"; ch = '\\''; } else { x--; y += -1; }",
    "Dictionary<string, List<int>> d; var g = GetComponent<UIPanel>(); // comment\r\n",
    "foreach (var k in m.Keys) { try { throw new Exception(\"中文\"); } catch (Exception e) { } }",
    "x = (a) => a + 1; y = (int b) => { return b; }; z = A.B.C; w = t ? 1 : 2;",
};

// Characters that steer the scanner into its branches.
const char16_t kAlphabet[] = {u'"',  u'\'', u'\\', u'<',  u'>',  u'&',  u'|',  u'\n', u'\r', u'\t', u' ',
                              u'/',  u'=',  u'-',  u'+',  u'.',  u',',  u';',  u'(',  u'{',  u'x',  u'f',
                              u'0',  u'1',  u'a',  u'_',  u'$',  u'^',  u'中', u'；', u'²',  0xD83D, 0xDC00,
                              0x00A0, 0x2028, 0xFEFF, 0x0000, 0x0007};

// Applies one to eight random edits to its own copy of the text. Of the five equally likely
// choices two insert a character from kAlphabet; the others delete, duplicate a piece or swap two
// units.
std::u16string Mutate(std::u16string s, std::mt19937& rng) {
    // Both ends are included: pick(7) gives 0 to 7. Callers pass size() where the end is a valid
    // place and size() - 1 where an existing element is needed.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
    int edits = 1 + static_cast<int>(pick(7));
    for (int e = 0; e < edits; ++e) {
        // May equal s.size(), which insert, erase and substr accept, also for an empty text. Only
        // the swap needs its own bounds check.
        std::size_t at = pick(s.size());
        switch (pick(4)) {
            case 0:
            case 1:
                s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), kAlphabet[pick(std::size(kAlphabet) - 1)]);
                break;
            case 2:
                s.erase(at, pick(5));
                break;
            case 3:
                // substr makes a separate copy first, so inserting into the same string does not
                // disturb the source of the copy.
                s.insert(at, s.substr(pick(s.size()), pick(12)));
                break;
            default: {
                std::size_t b = pick(s.size());
                if (at < s.size() && b < s.size()) std::swap(s[at], s[b]);
            }
        }
    }
    return s;
}

// Checks what holds for any parsed text: positions rise strictly and lie inside the text, no token
// is empty, and a token's line is one more than the number of line feeds before it.
void CheckTokens(const String& text, const std::vector<Token>& tokens) {
    int32_t lastPos = -1;
    int32_t line = 1, counted = 0;
    for (const Token& t : tokens) {
        ASSERT_GT(t.pos, lastPos);
        ASSERT_LT(t.pos, text.Length());
        // counted carries on from the previous token, so the text is walked only once. This works
        // because positions have just been checked to rise.
        for (; counted < t.pos; ++counted)
            if (text.Data()[counted] == u'\n') ++line;
        ASSERT_EQ(t.line, line) << t.ToString().ToUtf8();
        ASSERT_GE(static_cast<int>(t.type), 0);
        ASSERT_LE(static_cast<int>(t.type), 7);
        ASSERT_FALSE(t.text.IsEmpty());
        lastPos = t.pos;
    }
}

TEST(TokenizerRandom, MutatedScriptsParseOrFailCleanly) {
    std::mt19937 rng(20261230);
    // One parser serves all rounds, so state left behind by a failed text would show up in the
    // next one.
    VKS_TokenParser p;
    p.types().Add(String("List"));
    p.types().Add(String("UIPanel"));
    p.types().Add(String("A"));
    p.types().Add(String("A.B"));
    int parsed = 0, failed = 0;
    for (int i = 0; i < 30000; ++i) {
        std::u16string src(String(kSeeds[i % std::size(kSeeds)]).View());
        src = Mutate(std::move(src), rng);
        // Every fiftieth text, 600 in all, is tripled and mutated once more.
        if (i % 50 == 0) src = Mutate(src + src + src, rng);  // some longer texts
        String text{std::u16string_view(src)};
        std::vector<Token> tokens;
        try {
            tokens = p.Parse(text);
        } catch (const Exception&) {
            ++failed;
            continue;
        }
        ++parsed;
        // An ASSERT inside CheckTokens returns only from that function; this wrapper is what stops
        // the test and reports the round.
        ASSERT_NO_FATAL_FAILURE(CheckTokens(text, tokens)) << i;

        // Every parsed list survives its record.
        std::vector<uint8_t> rec;
        p.SaveTokenList(tokens, rec);
        VKS_ByteReader in(rec);
        auto back = p.ReadTokenList(in);
        ASSERT_EQ(back.size(), tokens.size());
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            ASSERT_EQ(back[k].type, tokens[k].type);
            ASSERT_EQ(back[k].line, tokens[k].line);
            // Lone surrogates become U+FFFD in UTF-8, as on the platform.
            ASSERT_EQ(back[k].text, String::FromUtf8(tokens[k].text.ToUtf8()));
        }
    }
    // Lower bounds keep the test meaningful: if nearly all texts failed, the token and record
    // checks above would hardly run.
    EXPECT_GT(parsed, 1000);
    EXPECT_GT(failed, 100);
}

TEST(TokenizerRandom, MutatedRecordsReadOrFailCleanly) {
    std::mt19937 rng(7);
    VKS_TokenParser p;
    std::vector<std::vector<uint8_t>> records;
    for (const char* s : kSeeds) {
        records.emplace_back();
        p.SaveTokenList(p.Parse(String(s)), records.back());
    }
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
    int ok = 0, failed = 0;
    for (int i = 0; i < 60000; ++i) {
        // A copy, so edits do not pile up from round to round and the original records stay
        // intact.
        std::vector<uint8_t> b = records[i % records.size()];
        int edits = 1 + static_cast<int>(pick(3));
        // Truncating at 0 or erasing the last byte can empty the record. Without this condition
        // size() - 1 would wrap around to a huge index.
        for (int e = 0; e < edits && !b.empty(); ++e) {
            std::size_t at = pick(b.size() - 1);
            switch (pick(4)) {
                case 0: b[at] = static_cast<uint8_t>(pick(255)); break;
                case 1: b.resize(at); break;
                case 2: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(pick(255))); break;
                case 3: b[at] = 0xFF; if (at + 1 < b.size()) b[at + 1] = 0xFF; break;
                default: b.erase(b.begin() + static_cast<std::ptrdiff_t>(at)); break;
            }
        }
        VKS_ByteReader in(b);
        try {
            auto t = p.ReadTokenList(in);
            // However damaged the record is, a successful read must not end beyond its bytes.
            ASSERT_LE(in.Position(), b.size());
            for (const Token& k : t) ASSERT_LE(k.line, 65535);
            ++ok;
        } catch (const Exception&) {
            ++failed;
        }
    }
    EXPECT_GT(ok, 100);
    EXPECT_GT(failed, 100);
}

}  // namespace
}  // namespace gs
