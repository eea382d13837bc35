#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "script/VKS_TokenParser.h"

namespace gs {
namespace {

using TT = TokenType;
using Bytes = std::vector<uint8_t>;

std::vector<Token> Read(const Bytes& bytes) {
    VKS_TokenParser p;
    VKS_ByteReader in(bytes);
    return p.ReadTokenList(in);
}

Bytes Save(const std::vector<Token>& tokens) {
    VKS_TokenParser p;
    Bytes out;
    p.SaveTokenList(tokens, out);
    return out;
}

// "int a;" on line 1, "a = a;" on line 3, "中" on line 4.
const Bytes& Fixture() {
    static const Bytes b = {
        0x08, 0x00,                                   // 8 tokens
        0x05, 0x00,                                   // 5 texts
        0x03, 0x00, 'i', 'n', 't',                    //
        0x01, 0x00, 'a',                              //
        0x01, 0x00, ';',                              //
        0x01, 0x00, '=',                              //
        0x05, 0x00, '"', 0xE4, 0xB8, 0xAD, '"',       // "中" with its quotes
        0x04, 0x00, 0x00, 0x00,                       // int   TYPE
        0x03, 0x01, 0x00, 0x00,                       // a     IDENTIFIER
        0x02, 0x02, 0x00, 0x00,                       // ;     PUNCTUATION
        0x03, 0x01, 0x00, 0x00,                       // a
        0x02, 0x03, 0x00, 0x00,                       // =
        0x03, 0x01, 0x00, 0x00,                       // a
        0x02, 0x02, 0x00, 0x00,                       // ;
        0x07, 0x04, 0x00, 0x00,                       // "中"  STRING
        0x04, 0x00,                                   // 4 lines
        0x00, 0x00, 0x03, 0x00, 0x03, 0x00, 0x07, 0x00,
    };
    return b;
}
const char* kFixtureSource = "int a;\n\na = a;\n\"中\"";
constexpr std::size_t kFixtureLineTableAt = 57;  // offset of the line count

TEST(TokenRecord, WritesFixtureBytes) {
    VKS_TokenParser p;
    auto tokens = p.Parse(String(kFixtureSource));
    Bytes out = {0xAA};  // a record is appended to what the stream holds
    p.SaveTokenList(tokens, out);
    Bytes expected = {0xAA};
    expected.insert(expected.end(), Fixture().begin(), Fixture().end());
    EXPECT_EQ(out, expected);
    ASSERT_EQ(Fixture()[kFixtureLineTableAt], 0x04);
}

TEST(TokenRecord, ReadsFixture) {
    auto t = Read(Fixture());
    const struct {
        TT type;
        const char* text;
        int32_t line;
    } expected[] = {{TT::TYPE, "int", 1},        {TT::IDENTIFIER, "a", 1}, {TT::PUNCTUATION, ";", 1},
                    {TT::IDENTIFIER, "a", 3},    {TT::PUNCTUATION, "=", 3}, {TT::IDENTIFIER, "a", 3},
                    {TT::PUNCTUATION, ";", 3},   {TT::STRING, "\"中\"", 4}};
    ASSERT_EQ(t.size(), std::size(expected));
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].type, expected[i].type) << i;
        EXPECT_EQ(t[i].text.ToUtf8(), expected[i].text) << i;
        EXPECT_EQ(t[i].line, expected[i].line) << i;
        EXPECT_EQ(t[i].pos, 0) << i;
    }
}

TEST(TokenRecord, RoundTripKeepsTextsTypesLines) {
    const char* source =
        "using System;\n"
        "class A : B {\n"
        "  // note\n"
        "  public static List<int> xs = new List<int>();\n\n\n"
        "  void F(string s) { trace(\"x\\n\" + 'c' + 1.5f + s); if (a && b || !c) return; }\n"
        "}\n";
    VKS_TokenParser p;
    p.types().Add(String("List"));
    p.types().Add(String("List<int>"));
    p.types().Add(String("B"));
    auto tokens = p.Parse(String(source));
    Bytes out;
    p.SaveTokenList(tokens, out);
    VKS_ByteReader in(out);
    auto back = p.ReadTokenList(in);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(back.size(), tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(back[i].text, tokens[i].text) << i;
        EXPECT_EQ(back[i].type, tokens[i].type) << i;
        EXPECT_EQ(back[i].line, tokens[i].line) << i;
        EXPECT_EQ(back[i].pos, 0);
    }
}

// What the project packet reader does with each entry.
TEST(TokenRecord, AnEntryThatKeptAByteOrderMarkReadsWithoutIt) {
    VKS_TokenParser p;
    const String bom = String::FromUtf8("\xEF\xBB\xBF");
    for (const std::vector<Token>& made :
         {std::vector<Token>{Token(bom + String("class"), 0, 1, TokenType::UNKNOWN), Token(String("A"), 6, 1, TokenType::IDENTIFIER)},
          std::vector<Token>{Token(bom, 0, 1, TokenType::UNKNOWN), Token(String("class"), 2, 2, TokenType::KEYWORD),
                             Token(String("A"), 8, 2, TokenType::IDENTIFIER)}}) {
        Bytes out;
        p.SaveTokenList(made, out);
        VKS_ByteReader in(out);
        auto back = p.ReadTokenList(in);
        DropByteOrderMark(p, back);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].text.ToUtf8(), "class");
        EXPECT_EQ(back[0].type, TokenType::KEYWORD);
        EXPECT_EQ(back[1].text.ToUtf8(), "A");
        EXPECT_EQ(back[0].line, back[1].line);
    }
}

TEST(TokenRecord, RecordsFollowOneAnother) {
    VKS_TokenParser p;
    Bytes out;
    p.SaveTokenList(p.Parse(String("a b")), out);
    p.SaveTokenList(p.Parse(String("\nc")), out);
    VKS_ByteReader in(out);
    auto first = p.ReadTokenList(in);
    auto second = p.ReadTokenList(in);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text.ToUtf8(), "c");
    EXPECT_EQ(second[0].line, 2);
    EXPECT_TRUE(in.AtEnd());
}

TEST(TokenRecord, LineTableEdges) {
    struct C {
        const char* name;
        Bytes lineTable;  // appended after two tokens "a", "b"
        std::vector<int32_t> lines;
    } cases[] = {
        {"no line table", {}, {0, 0}},
        {"empty line table", {0x00, 0x00}, {0, 0}},
        {"line without tokens repeats the next index", {0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}, {1, 3}},
        {"falling entries", {0x02, 0x00, 0x01, 0x00, 0x00, 0x00}, {2, 2}},
        {"entry at the end", {0x02, 0x00, 0x00, 0x00, 0x02, 0x00}, {1, 1}},
        {"starts late", {0x01, 0x00, 0x01, 0x00}, {0, 1}},
        {"last entry beyond the list", {0x01, 0x00, 0x09, 0x00}, {0, 0}},
    };
    const Bytes head = {0x02, 0x00, 0x02, 0x00, 0x01, 0x00, 'a', 0x01, 0x00, 'b',
                        0x03, 0x00, 0x00, 0x00, 0x03, 0x01, 0x00, 0x00};
    for (const C& c : cases) {
        Bytes b = head;
        b.insert(b.end(), c.lineTable.begin(), c.lineTable.end());
        auto t = Read(b);
        ASSERT_EQ(t.size(), 2u) << c.name;
        EXPECT_EQ(t[0].line, c.lines[0]) << c.name;
        EXPECT_EQ(t[1].line, c.lines[1]) << c.name;
    }
}

TEST(TokenRecord, HostileRecordsFailClearly) {
    // A text index past the strings, and a line range past the tokens.
    Bytes badIndex = {0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 'a', 0x03, 0x01, 0x00, 0x00};
    EXPECT_THROW(Read(badIndex), ArgumentOutOfRangeException);
    Bytes badLines = {0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 'a', 0x03, 0x00, 0x00, 0x00,
                      0x02, 0x00, 0x00, 0x00, 0x05, 0x00};
    EXPECT_THROW(Read(badLines), ArgumentOutOfRangeException);
    // Counts that promise more than the stream holds.
    EXPECT_THROW(Read(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), IOException);
    EXPECT_THROW(Read(Bytes{}), IOException);
    // Invalid UTF-8 decodes to replacement characters, as the platform's decoder does.
    auto t = Read(Bytes{0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0xFF, 0x03, 0x00, 0x00, 0x00});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text.View(), u"\uFFFD");
}

TEST(TokenRecord, EveryTruncationFails) {
    const Bytes& full = Fixture();
    for (std::size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        if (n == kFixtureLineTableAt) {
            // Ends right after the tokens: a record without line table.
            auto t = Read(cut);
            ASSERT_EQ(t.size(), 8u);
            EXPECT_EQ(t[7].line, 0);
            continue;
        }
        EXPECT_THROW(Read(cut), IOException) << "cut at " << n;
    }
}

TEST(TokenRecord, WriterLimits) {
    std::vector<Token> many(65536, Token(String("x"), 0, 1, TT::IDENTIFIER));
    Bytes out = {1, 2, 3};
    try {
        Save(many);
        ADD_FAILURE() << "65536 tokens were saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().ToUtf8(), "不支持这么复杂的token保存");
    }
    VKS_TokenParser p;
    EXPECT_THROW(p.SaveTokenList(many, out), Exception);
    EXPECT_EQ(out, (Bytes{1, 2, 3}));  // nothing written

    many.pop_back();
    Bytes ok = Save(many);
    EXPECT_EQ(ok.size(), 2u + 2u + 3u + 65535u * 4u + 2u + 2u);
    EXPECT_EQ(Read(ok).size(), 65535u);

    // What the u16 fields cannot hold is refused before anything is written.
    std::u16string longText(70000, u'a');
    EXPECT_THROW(p.SaveTokenList({Token(String(longText), 0, 1, TT::STRING)}, out), Exception);
    EXPECT_THROW(p.SaveTokenList({Token(String("x"), 0, 70000, TT::IDENTIFIER)}, out), Exception);
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
    // 65535 UTF-8 bytes and line 65535 still fit.
    std::u16string maxText(65535, u'a');
    Bytes edge = Save({Token(String(maxText), 0, 65535, TT::STRING)});
    auto back = Read(edge);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].text.Length(), 65535);
    EXPECT_EQ(back[0].line, 65535);
}

}  // namespace
}  // namespace gs
