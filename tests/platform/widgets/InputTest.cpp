/*
 * Exercises UIInput in three stages: the character limits on text set by code, what the label
 * shows after CheckIsEmpty, and typed text passed to Append. The fixture builds the interface and
 * an input object under the panel, normally with a grey "default" label as its child. Text set by
 * code is read back through text(), while the label is inspected only after CheckIsEmpty has run.
 * Typing needs the input to be selected first, and Enter ends that selection, so a test selects
 * again before it types more.
 */
#include "platform/widgets/UIInput.h"

#include "WidgetTestSupport.h"
#include "platform/reflect/Delegate.h"

namespace gs::widgets::test {

class InputTest : public WidgetTest {
protected:
    // The label gets its text and colour before UIInput is added, so both are there for the input
    // to take as its empty-state default.
    UIInput* MakeInput(bool withLabel = true) {
        MakeInterface();
        auto* go = Child(panel, "Input");
        if (withLabel) {
            auto* l = Child(go, "Label")->AddComponent<UILabel>();
            l->set_text(String("default"));
            l->set_color({0.5f, 0.5f, 0.5f, 1});
        }
        return go->AddComponent<UIInput>();
    }
};

// "你" and "好" are CJK (weight 2), "😀" is a surrogate pair.
TEST_F(InputTest, CharacterLimits) {
    struct Row {
        const char* name;
        int maxChars;
        bool chinese;
        const char* text;
        const char* kept;
    };
    // With the CJK rule, "你好ab" weighs 2 + 2 + 1 + 1 = 6 and just fits a limit of 6. In the first
    // login row the text is cut at "!" and keeps 8 characters although the limit is 3.
    const Row rows[] = {
        {"three CJK fit 6", 6, true, "你好你", "你好你"},
        {"two CJK and two Latin", 6, true, "你好ab", "你好ab"},
        {"a fourth CJK is cut", 6, true, "你好你好", "你好你"},
        {"CJK cut never splits a pair", 2, true, "a😀b", "a"},
        {"plain limit", 3, false, "abcdef", "abc"},
        {"plain limit moves before a pair", 2, false, "a😀", "a"},
        {"no limit below 1", 0, false, "abcdef", "abcdef"},
        {"login name cut, length not checked", 3, false, "ab.c_9@x!yz", "ab.c_9@x"},
        {"login name without bad characters is limited", 3, false, "abcdef", "abc"},
        {"login name cut before a pair", 0, false, "ab😀", "ab"},
    };
    UIInput* in = MakeInput();
    for (const Row& r : rows) {
        // One input serves all rows, so every setting is written again before the text is set.
        in->maxChars = r.maxChars;
        in->maxCharsIsChinese = r.chinese;
        // The row's name is also a switch: rfind with position 0 matches only a prefix, so a row
        // tests the login rule exactly when its name begins with "login".
        in->limitLoginName = std::string(r.name).rfind("login", 0) == 0;
        in->set_text(String(r.text));
        EXPECT_EQ(S(in->text()), r.kept) << r.name;
    }
}

TEST_F(InputTest, CheckIsEmptyShowsTheDefaultUnmaskedAndMasksAgain) {
    UIInput* in = MakeInput();
    in->isPassword = true;
    Frame();
    // The test never assigns the label itself, so it reads the field only after a frame has run.
    UILabel* l = in->label.Get();
    in->set_text(String("secret"));
    in->CheckIsEmpty();
    EXPECT_TRUE(l->password());
    EXPECT_EQ(S(l->processedText()), "******");
    in->set_text(String());
    in->CheckIsEmpty();
    EXPECT_FALSE(l->password());
    EXPECT_EQ(S(l->processedText()), "default");
    EXPECT_EQ(l->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    in->set_text(String("x"));
    in->CheckIsEmpty();
    EXPECT_TRUE(l->password());
    EXPECT_FALSE(l->supportEncoding());
    EXPECT_EQ(l->maxLineCount(), 1);

    UIInput* bare = Child(panel, "Bare")->AddComponent<UIInput>();
    bare->set_text(String("kept"));
    bare->CheckIsEmpty();   // no label: only the text stays
    EXPECT_EQ(S(bare->text()), "kept");
}

TEST_F(InputTest, TypedTextPassesTheValidatorAndEnterSubmits) {
    UIInput* in = MakeInput();
    in->maxChars = 5;
    // A validator returns the character to insert, or 0 to refuse it.
    in->validator = [](const String&, char16_t c) -> char16_t { return c == u' ' ? 0 : c; };
    std::vector<std::string> submitted;
    in->onSubmit = gs::Value(gs::Delegate::FromFunction(WidgetDelegates().onSubmit, [&](std::span<const gs::Value> a) {
        submitted.push_back(S(a[0].AsString()));
        return gs::Value();
    }));
    // Enter is reported twice, to the onSubmit delegate and as an OnSubmit message on the input's
    // own object, which this Recorder catches.
    auto* rec = in->gameObject()->AddComponent<Recorder>();
    Frame();
    in->set_selected(true);
    EXPECT_EQ(UICamera::selectedObject(), in->gameObject());
    // The backspace erases b, so a, c, d, e and f fill the five places and g and h are dropped.
    in->Append(String("a b\bcdefgh"));   // space refused, backspace, then the limit
    EXPECT_EQ(S(in->text()), "acdef");
    in->Append(String("\n"));
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], "acdef");
    EXPECT_NE(std::find(rec->got.begin(), rec->got.end(), "OnSubmit(acdef)"), rec->got.end());
    EXPECT_FALSE(in->selected());

    // A digits-only field: an emoji (a surrogate pair) goes through the validator too.
    in->validator = [](const String&, char16_t c) -> char16_t { return c >= u'0' && c <= u'9' ? c : 0; };
    in->set_text(String());
    in->set_selected(true);
    // The literal is split because a hex escape takes every hex digit that follows, so "\x802"
    // would be read as one escape.
    in->Append(String("1\xF0\x9F\x98\x80" "2x3"));
    EXPECT_EQ(S(in->text()), "123");
}

}  // namespace gs::widgets::test
