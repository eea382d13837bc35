/*
 * Checks how UILabel turns its source text into processed text, colour runs and a pixel size. The
 * fixture makes a label whose local scale is the em size, and the tables set the label's
 * properties, set the text and read the results back at once, without running a frame. One label
 * is shared by all rows of a table, so each row sets every property it depends on. Later tests
 * change a property without setting the text again and expect the results to follow.
 */
#include "platform/widgets/UILabel.h"

#include "WidgetTestSupport.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets::test {

class LabelTest : public WidgetTest {
protected:
    // The em goes into x and y of the local scale; the pixel sizes in the sizing table hold only
    // for an em of 20.
    UILabel* MakeLabel(float em = 20) {
        MakeInterface();
        auto* go = Child(panel, "Label");
        go->transform()->set_localScale({em, em, 1});
        return go->AddComponent<UILabel>();
    }
};

// The result has six digits, so comparisons made through it do not cover alpha.
std::string Hex(engine::Color c) { return S(WidgetTools::EncodeColor(c)); }

TEST_F(LabelTest, ColourCodesPushAndPopAndAreReportedAsRuns) {
    struct Row {
        const char* text;
        bool encoding;
        const char* shown;
        // Run lengths count the characters shown, not those of the source, so they add up to the
        // length of the shown text.
        std::vector<std::pair<std::string, int>> runs;   // colour, length
    };
    // Codes nest like a stack: in the second row the first pop goes back from blue to green and
    // the second to the label's own white. Hex digits may be in either case. A malformed code is
    // counted as text, which makes "[FF00]a" one run of 7.
    const Row rows[] = {
        {"a[FF0000]bc[-]d", true, "abcd", {{"FFFFFF", 1}, {"FF0000", 2}, {"FFFFFF", 1}}},
        {"[00ff00]x[0000FF]y[-]z[-]w", true, "xyzw", {{"00FF00", 1}, {"0000FF", 1}, {"00FF00", 1}, {"FFFFFF", 1}}},
        {"[-]a", true, "a", {{"FFFFFF", 1}}},                       // a stray pop is invisible
        {"[FF00]a", true, "[FF00]a", {{"FFFFFF", 7}}},              // malformed: plain text
        {"[GG0000]a", true, "[GG0000]a", {{"FFFFFF", 9}}},
        {"a[FF0000]b", false, "a[FF0000]b", {{"FFFFFF", 10}}},      // encoding off: all shown
    };
    UILabel* l = MakeLabel();
    for (const Row& r : rows) {
        l->set_supportEncoding(r.encoding);
        l->set_text(String(r.text));
        EXPECT_EQ(S(l->processedText()), r.shown) << r.text;
        std::vector<std::pair<std::string, int>> got;
        for (const ColorRun& run : l->colorRuns()) got.emplace_back(Hex(run.color), run.length);
        EXPECT_EQ(got, r.runs) << r.text;
    }
}

TEST_F(LabelTest, StripColorCodesRemovesExactlyTheCodes) {
    // Only six hex digits in brackets or a complete "[-]" count as codes; other bracketed text
    // such as "[b]" has to survive unchanged.
    const std::pair<const char*, const char*> rows[] = {
        {"[FF8000]Gold[-] x3", "Gold x3"},
        {"[ff8000][-]", ""},
        {"[FF00]short", "[FF00]short"},
        {"[b]bold[/b]", "[b]bold[/b]"},
        {"[-", "[-"},
        {"tail[", "tail["},
        {"", ""},
    };
    for (auto [in, out] : rows) EXPECT_EQ(S(WidgetTools::StripColorCodes(String(in))), out) << in;
}

TEST_F(LabelTest, FixedAdvanceSizing) {
    struct Row {
        const char* text;
        int lineWidth, lineHeight, maxLines;
        const char* shown;
        float width, height;   // pixels at an em of 20
    };
    // At an em of 20 a Latin letter is 10 wide, so a line width of 30 holds three. A height of 45
    // has room for two lines of 20, which drops "ghi". In the last row the pair measures 40, more
    // than the line width of 20, because it is never split.
    const Row rows[] = {
        {"abcd", 0, 0, 0, "abcd", 40, 20},                      // half an em each below U+0100
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 0, 0, 0, "\xE4\xBD\xA0\xE5\xA5\xBD", 40, 20},   // two CJK: one em each
        {"abcdef", 30, 0, 0, "abc\ndef", 30, 40},               // wrapped at the line width
        {"abcdef", 30, 0, 1, "abc", 30, 20},                    // cut at the line count
        {"abcdefghi", 30, 45, 0, "abc\ndef", 30, 40},           // cut at the height
        {"a\nb", 0, 0, 0, "a\nb", 10, 40},
        {"", 0, 0, 0, "", 0, 0},
        // A pair of surrogates moves to the next line whole.
        {"a\xF0\x9F\x98\x80", 20, 0, 0, "a\n\xF0\x9F\x98\x80", 40, 40},
    };
    UILabel* l = MakeLabel(20);
    for (const Row& r : rows) {
        // Zero means no limit for all three settings. They are written for every row, or a limit
        // from the row before would still apply.
        l->set_lineWidth(r.lineWidth);
        l->set_lineHeight(r.lineHeight);
        l->set_maxLineCount(r.maxLines);
        l->set_text(String(r.text));
        EXPECT_EQ(S(l->processedText()), r.shown) << r.text;
        EXPECT_FLOAT_EQ(l->pixelSize().x, r.width) << r.text;
        EXPECT_FLOAT_EQ(l->pixelSize().y, r.height) << r.text;
    }
}

// A tiny em fits more lines in the height than an int holds: nothing is cut.
TEST_F(LabelTest, HeightCutWithATinyEmKeepsEveryLine) {
    UILabel* l = MakeLabel(1e-30f);
    // 400 divided by 1e-30 is 4e32, while an int ends near 2.1e9, so the line limit cannot simply
    // be converted to int.
    l->set_lineHeight(400);
    l->set_text(String("a\nb\nc"));
    EXPECT_EQ(S(l->processedText()), "a\nb\nc");
    EXPECT_EQ(l->lineCount(), 3);
}

TEST_F(LabelTest, PasswordMasksEveryUnitAndIgnoresCodes) {
    UILabel* l = MakeLabel();
    l->set_text(String("[FF0000]ab"));
    l->set_password(true);
    // The ten stars stand for the eight characters of the code plus "ab"; under a password the
    // code is ordinary text.
    EXPECT_EQ(S(l->processedText()), "**********");
    l->set_showLastPasswordChar(true);
    // The option takes effect without setting the text again, and uncovers the last character
    // only.
    EXPECT_EQ(S(l->processedText()), "*********b");
}

TEST_F(LabelTest, ColourChangesReachTheRunsWithoutATextChange) {
    UILabel* l = MakeLabel();
    l->set_text(String("ab"));
    ASSERT_EQ(l->colorRuns().size(), 1u);
    // Runs store finished colours, so a new label colour must rebuild them even though the text is
    // the same.
    l->set_color({1, 0, 0, 1});
    EXPECT_EQ(Hex(l->colorRuns()[0].color), "FF0000");
}

}  // namespace gs::widgets::test
