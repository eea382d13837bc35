/*
 * Covers small toolkit parts one after another in a single test, then the reading of component
 * fields from a template whose values are partly wrong. The first test works through live objects
 * under the shared panel; the second builds its object from JSON and inspects the result.
 */
#include "platform/widgets/Extras.h"

#include "WidgetTestSupport.h"
#include "platform/widgets/UICheckbox.h"

namespace gs::widgets::test {

using ExtrasTest = WidgetTest;

TEST_F(ExtrasTest, TheSmallPiecesDoWhatTheirNamesSay) {
    MakeInterface();
    // A text list keeps its last entries.
    auto* listGo = Child(panel, "List");
    auto* label = listGo->AddComponent<UILabel>();
    auto* list = listGo->AddComponent<UITextList>();
    list->textLabel = gs::Ref<UILabel>(label);
    list->maxEntries = 2;
    for (const char* t : {"one", "two", "three"}) list->Add(String(t));
    EXPECT_EQ(S(label->text()), "two\nthree");

    // Localisation by key, the key itself when missing.
    Localization::Load(String("MSG_OK = OK\nbroken line\nMSG_NO=No"));
    auto* loc = Child(panel, "Loc");
    loc->AddComponent<UILabel>()->set_text(String("MSG_OK"));
    // Added after the text is set, since the label's own text serves as the key.
    loc->AddComponent<UILocalize>();
    EXPECT_EQ(S(loc->GetComponent<UILabel>()->text()), "OK");
    EXPECT_EQ(S(Localization::Get(String("MSG_MISSING"))), "MSG_MISSING");
    // The table is static and would otherwise carry over into later tests.
    Localization::Clear();

    // Byte reader lines and dictionaries.
    std::string text = "a = 1\r\n// note\nb=two\\nlines\n";
    // The sample mixes both line endings, a comment line, which must add no entry, and a backslash
    // followed by n, which must come back as a real line break.
    ByteReader reader(std::vector<uint8_t>(text.begin(), text.end()));
    auto dict = reader.ReadDictionary();
    EXPECT_EQ(S(dict[String("a")]), "1");
    EXPECT_EQ(S(dict[String("b")]), "two\nlines");
    EXPECT_EQ(dict.size(), 2u);

    // A saved option keeps a checkbox's state across enables.
    auto* opt = Child(panel, "Opt");
    auto* cb = opt->AddComponent<UICheckbox>();
    opt->AddComponent<UISavedOption>()->keyName = String("opt");
    Frame();
    cb->set_isChecked(false);
    // Switching off saves "unchecked". The change made while inactive isn't saved, so switching on
    // brings the saved state back over it.
    opt->SetActive(false);
    cb->set_isChecked(true);
    opt->SetActive(true);
    EXPECT_FALSE(cb->isChecked());
}

TEST_F(ExtrasTest, WrongTypedTemplateFieldsKeepTheirDefaults) {
    // Good and bad fields sit side by side, so that one bad value is seen not to spoil its
    // neighbours: maxLineCount still becomes 2.
    engine::Json doc = {
        {"name", "Bad"},
        {"components",
         {{{"type", "UILabel"}, {"fields", {{"text", 5}, {"lineWidth", "wide"}, {"maxLineCount", 2}}}},
          {{"type", "UIAtlas"},
           {"fields", {{"sprites", {{{"name", "ok"}, {"outer", {0, 0, 4, 4}}}, {{"name", "bad"}, {"outer", {0, 0}}}, 7}}}}},
          {{"type", "UISprite"}, {"fields", {{"fillAmount", 7.5}, {"type", 42}}}}}}};
    gs::Ref<engine::GameObject> t = engine::BuildTemplate(doc, {}, "bad");
    ASSERT_TRUE(t);
    auto* l = t->GetComponent<UILabel>();
    EXPECT_EQ(S(l->text()), "");
    EXPECT_EQ(l->lineWidth(), 0);
    EXPECT_EQ(l->maxLineCount(), 2);
    auto* a = t->GetComponent<UIAtlas>();
    // Of three entries only "ok" survives: "bad" has two numbers in place of four, and 7 isn't an
    // object.
    ASSERT_EQ(a->spriteList.size(), 1u);
    EXPECT_TRUE(Logged("malformed"));
    auto* s = t->GetComponent<UISprite>();
    // 7.5 has the right type, so it is clamped to 1 and not dropped; 42 names no sprite type and
    // leaves the default.
    EXPECT_FLOAT_EQ(s->fillAmount(), 1);
    EXPECT_EQ(s->type(), UISprite::Type::Simple);
}

}  // namespace gs::widgets::test
