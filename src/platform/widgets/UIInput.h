#pragma once
// Text input. Selected by a press; typed characters (UICamera delivers them as "OnInput")
// pass the validator and the character limits; Enter submits through onSubmit
// (UIInput.OnSubmit, the text) and eventReceiver's functionName. A character is a UTF-16
// unit; no cut splits a surrogate pair.
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/reflect/Value.h"
#include "platform/widgets/UILabel.h"

namespace gs::widgets {

class UIInput : public WidgetComponent {
public:
    enum class KeyboardType {
        Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2, URL = 3, NumberPad = 4, PhonePad = 5,
        NamePhonePad = 6, EmailAddress = 7,
    };

    GS_HOST_OBJECT(UIInput)
    const char* KindName() const noexcept override { return "UIInput"; }

    // The input whose submit is being sent, else null.
    static UIInput* current;

    gs::Ref<UILabel> label;
    int32_t maxChars = 0;
    String caratChar = String("|");
    // (text so far, character) → the character to insert, or 0 to refuse it.
    std::function<char16_t(const String&, char16_t)> validator;
    KeyboardType type = KeyboardType::Default;
    bool isPassword = false;
    bool autoCorrect = false;
    bool useLabelTextAtStart = false;
    engine::Color activeColor = engine::Color::white();
    gs::Ref<engine::GameObject> selectOnTab;
    gs::Ref<engine::GameObject> eventReceiver;
    String functionName = String("OnSubmit");
    gs::Value onSubmit;
    // Count CJK characters (U+4E00 to U+9FA5) double against maxChars.
    bool maxCharsIsChinese = false;
    // Allow only login-name characters ('.', digits, '@', letters, '_').
    bool limitLoginName = false;

    const String& text() const noexcept { return mText; }
    void set_text(const String& t);
    const String& defaultText() const noexcept { return mDefaultText; }
    void set_defaultText(const String& t);
    bool selected() const noexcept;
    void set_selected(bool v);

    // Applies the limits to the stored text.
    void CheckMaxChars();
    // Cuts the text before its first character outside the login-name set; true when cut.
    bool CheckLimitLoginNameInvalid();
    // Shows the default text (unmasked) for an empty text, else the text (masked again
    // for a password input).
    void CheckIsEmpty();
    // Appends typed characters ('\b' removes one, '\n' or '\r' submits).
    void Append(const String& input);
    void Submit();
    // The label shows the text (or the default text while empty and not selected).
    void UpdateLabel();

    void Start() override;
    void OnDisable() override;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;

    static bool IsChinese(char16_t c) noexcept { return c >= 0x4E00 && c <= 0x9FA5; }

protected:
    void Init();
    void OnEngineDestroy() override;
    // The default text (unmasked) when showDefault, else the text (masked for a password).
    void ShowOnLabel(UILabel& l, bool showDefault);
    String mText;
    String mDefaultText;
    engine::Color mDefaultColor = engine::Color::white();
    bool mDoInit = true;
};

// An input that keeps its text in the preferences under playerPrefsField.
class UIInputSaved final : public UIInput {
public:
    GS_HOST_OBJECT(UIInputSaved)
    const char* KindName() const noexcept override { return "UIInputSaved"; }
    String playerPrefsField;
    void Start() override;
    void OnDisable() override;
    void Serialize(engine::FieldIO& io) override;
};

}  // namespace gs::widgets
