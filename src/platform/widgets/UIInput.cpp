/*
 * Keeps the text of an input field and mirrors it on a label. UICamera owns the selection; typed
 * text and keys arrive through ReceiveMessage and go to Append, which filters them into mText and
 * refreshes the label, or calls Submit on a line break. Init has to run before the label is first
 * written, since it captures the label's original text and colour as the default, so the methods
 * that write the label call it first. Validators and submit handlers are outside code that may
 * destroy the input, hence the references held and the Alive checks after them.
 */
#include "platform/widgets/UIInput.h"

#include "platform/clr/Char.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/WidgetArgs.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

namespace {

bool IsHigh(char16_t c) { return Char::IsHighSurrogate(c); }
bool IsLow(char16_t c) { return Char::IsLowSurrogate(c); }

// A cut at `at` moved before a surrogate pair it would split.
int32_t SafeCut(const String& s, int32_t at) {
    // For a letter followed by a surrogate pair (3 units), a cut at 2 falls between the halves and
    // becomes 1.
    if (at > 0 && at < s.Length() && IsLow(s.Data()[at]) && IsHigh(s.Data()[at - 1])) return at - 1;
    return at;
}

bool LoginNameChar(char16_t c) {
    return c == u'.' || (c >= u'0' && c <= u'9') || c == u'@' || (c >= u'A' && c <= u'Z') || c == u'_' ||
           (c >= u'a' && c <= u'z');
}

}  // namespace

UIInput* UIInput::current = nullptr;

void UIInput::Init() {
    if (!mDoInit) return;
    // Cleared before the work, so the defaults are captured at most once and later label text is
    // not mistaken for the default.
    mDoInit = false;
    if (!engine::Alive(label) && gameObject()) label = gs::Ref<UILabel>(gameObject()->GetComponentInChildren<UILabel>(true));
    if (!engine::Alive(label)) return;
    if (useLabelTextAtStart) mText = label->text();
    mDefaultText = label->text();
    mDefaultColor = label->color();
    label->set_supportEncoding(false);
}

void UIInput::set_text(const String& t) {
    // Init comes first; run later, useLabelTextAtStart would overwrite the new text with the
    // label's.
    Init();
    mText = t;
    UpdateLabel();
}

void UIInput::set_defaultText(const String& t) {
    Init();
    mDefaultText = t;
    UpdateLabel();
}

bool UIInput::selected() const noexcept {
    engine::GameObject* go = gameObject();
    return go && UICamera::selectedObject() == go;
}

void UIInput::set_selected(bool v) {
    // Besides saving work, this keeps an unselected input from clearing another object's selection
    // when it is set to false.
    if (v == selected()) return;
    UICamera::set_selectedObject(v ? gameObject() : nullptr);
}

void UIInput::CheckMaxChars() {
    if (limitLoginName && CheckLimitLoginNameInvalid()) return;
    // Below 1 means no limit.
    if (maxChars < 1) return;
    if (maxCharsIsChinese) {
        int32_t sum = 0;
        for (int32_t i = 0; i < mText.Length(); ++i) {
            // With maxChars 5, two Latin letters and two CJK characters sum to 1, 2, 4, 6; the
            // last goes over, so the text is cut before it.
            sum += IsChinese(mText.Data()[i]) ? 2 : 1;
            if (sum > maxChars) {
                mText = mText.Substring(0, SafeCut(mText, i));
                break;
            }
        }
    } else if (mText.Length() > maxChars) {
        mText = mText.Substring(0, SafeCut(mText, maxChars));
    }
}

bool UIInput::CheckLimitLoginNameInvalid() {
    for (int32_t i = 0; i < mText.Length(); ++i) {
        if (!LoginNameChar(mText.Data()[i])) {
            mText = mText.Substring(0, i);
            return true;
        }
    }
    return false;
}

// Masking is touched only for password inputs. The default text is shown plain, and a colour is
// set only along with it, so typed text keeps the colour the label has.
void UIInput::ShowOnLabel(UILabel& l, bool showDefault) {
    if (showDefault) {
        l.set_text(mDefaultText);
        l.set_color(mDefaultColor);
        if (isPassword) l.set_password(false);
    } else {
        l.set_text(mText);
        if (isPassword && !l.password()) {
            l.set_password(true);
            l.set_supportEncoding(false);
            l.set_maxLineCount(1);
        }
    }
}

// Unlike UpdateLabel, shows the default text for an empty input even while it is selected, and
// does not apply the limits.
void UIInput::CheckIsEmpty() {
    Init();
    UILabel* l = engine::Alive(label) ? label.Get() : nullptr;
    if (!l) return;   // without a label only the text is kept
    ShowOnLabel(*l, mText.IsEmpty());
    l->MarkAsChanged();
}

void UIInput::UpdateLabel() {
    Init();
    CheckMaxChars();
    UILabel* l = engine::Alive(label) ? label.Get() : nullptr;
    if (!l) return;
    ShowOnLabel(*l, mText.IsEmpty() && !selected());
}

void UIInput::Append(const String& input) {
    Init();
    // The validator or a submit handler may destroy this input; the reference keeps the object
    // valid until the method returns.
    gs::Ref<UIInput> keep(this);
    const char16_t* p = input.Data();
    const int32_t n = input.Length();
    // Built in a buffer: a long paste costs one pass, not one copy of the text per character.
    std::u16string buf(mText.View());
    // Copies the buffer to mText wherever other code is about to look at it: before the validator,
    // before a submit and at the end.
    auto commit = [&] { mText = String(std::u16string_view(buf)); };
    for (int32_t i = 0; i < n; ++i) {
        char16_t c = p[i];
        if (c == u'\b') {
            if (!buf.empty()) {
                size_t cut = buf.size() - 1;
                // Backspace takes both halves of a surrogate pair.
                if (cut > 0 && IsLow(buf[cut]) && IsHigh(buf[cut - 1])) --cut;
                buf.resize(cut);
            }
            continue;
        }
        if (c == u'\n' || c == u'\r') {
            // UpdateLabel applies the limits before Submit sends the text. Whatever follows the
            // line break in the input is dropped.
            commit();
            UpdateLabel();
            Submit();
            if (engine::Alive(this)) set_selected(false);
            return;
        }
        // Drops the remaining control characters, tab included.
        if (c < u' ') continue;
        // A surrogate pair is kept or dropped whole; a validator judges it by its first unit, so a
        // digits-only field lets no emoji through.
        bool pair = IsHigh(c) && i + 1 < n && IsLow(p[i + 1]);
        // A lone half of a surrogate pair is dropped.
        if (!pair && (IsHigh(c) || IsLow(c))) continue;
        size_t units = pair ? 2 : 1;
        // Skips the character but goes on reading, so a later backspace or line break still works
        // on a full field. The double-width limit is left to CheckMaxChars after the loop.
        if (maxChars > 0 && !maxCharsIsChinese && buf.size() + units > static_cast<size_t>(maxChars)) {
            i += static_cast<int32_t>(units) - 1;
            continue;
        }
        if (validator) {
            commit();
            const char16_t judged = validator(mText, c);
            if (!engine::Alive(this)) return;
            if (judged == 0) {
                // Steps over the low half as well, so it is not read as a character of its own.
                i += static_cast<int32_t>(units) - 1;
                continue;
            }
            // The validator may replace a single unit; a pair it accepts goes in unchanged.
            if (!pair) c = judged;
        }
        if (pair) {
            buf.append(p + i, 2);
            ++i;
            continue;
        }
        buf.push_back(c);
    }
    commit();
    CheckMaxChars();
    UpdateLabel();
}

// Sends the text to the delegate first, then as a message to eventReceiver, or to the input's own
// object when there is none.
void UIInput::Submit() {
    gs::Ref<UIInput> keep(this);
    // The earlier value is restored at the end, so a submit triggered inside another one leaves
    // the outer input as current.
    UIInput* prev = current;
    current = this;
    // A copy, so both receivers get the same text even if the first handler changes the input.
    String t = mText;
    if (!onSubmit.IsNull()) WidgetTools::InvokeDelegate(onSubmit, {gs::Value(t)}, "UIInput.onSubmit");
    if (engine::Alive(this) && !functionName.IsEmpty()) {
        engine::GameObject* receiver = engine::Alive(eventReceiver) ? eventReceiver.Get() : gameObject();
        gs::Value arg(t);
        if (engine::Alive(receiver))
            receiver->SendMessage(functionName, &arg, engine::SendMessageOptions::DontRequireReceiver);
    }
    current = prev;
}

void UIInput::Start() {
    Init();
    UpdateLabel();
}

void UIInput::OnDisable() {
    if (selected()) set_selected(false);
}

// Returns true for the three names it knows even when it ignores them, as a disabled or unselected
// input does.
bool UIInput::ReceiveMessage(const String& name, const gs::Value* arg) {
    const std::u16string_view n = name.View();
    if (n == u"OnSelect") {
        if (!enabled()) return true;
        Init();
        bool on = detail::ArgBool(arg);
        if (engine::Alive(label)) {
            if (on) {
                label->set_color(activeColor);
                // Selecting replaces the default text with the real one, even an empty one, so
                // typing starts from what is stored.
                label->set_text(mText);
                if (isPassword && !mText.IsEmpty()) label->set_password(true);
            } else {
                UpdateLabel();
            }
        }
        return true;
    }
    if (n == u"OnInput") {
        if (enabled() && selected()) Append(detail::ArgString(arg));
        return true;
    }
    if (n == u"OnKey") {
        if (!enabled() || !selected() || !arg) return true;
        auto key = static_cast<engine::KeyCode>(arg->IsInteger() || arg->IsEnum() ? arg->AsInt64() : 0);
        if (key == engine::KeyCode::Return) {
            // Return and Backspace go through Append as control characters, so keys and typed text
            // share one path.
            Append(String("\n"));
        } else if (key == engine::KeyCode::Backspace) {
            Append(String("\b"));
        } else if (key == engine::KeyCode::Tab && engine::Alive(selectOnTab)) {
            UICamera::set_selectedObject(selectOnTab.Get());
        }
        return true;
    }
    return false;
}

void UIInput::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("label", label);
    io.field("maxChars", maxChars);
    io.field("caratChar", caratChar);
    io.field("type", type);
    io.field("isPassword", isPassword);
    io.field("autoCorrect", autoCorrect);
    io.field("useLabelTextAtStart", useLabelTextAtStart);
    io.field("activeColor", activeColor);
    io.field("selectOnTab", selectOnTab);
    io.field("eventReceiver", eventReceiver);
    io.field("functionName", functionName);
    io.field("maxCharsIsChinese", maxCharsIsChinese);
    io.field("limitLoginName", limitLoginName);
    // A loaded text gives way to the label's own in Init when useLabelTextAtStart is set.
    io.field("text", mText);
}

void UIInput::Traverse(gs::RefVisitor& v) const {
    engine::Component::Traverse(v);
    v.Visit(onSubmit);
}

void UIInput::ClearRefs() {
    onSubmit = gs::Value();
    // The validator's captures are not reported by Traverse, so whatever they hold is released
    // here.
    validator = nullptr;
    engine::Component::ClearRefs();
}

void UIInput::OnEngineDestroy() {
    // Leaves no dangling pointer behind if the input dies during its own submit.
    if (current == this) current = nullptr;
    onSubmit = gs::Value();
    validator = nullptr;
    WidgetComponent::OnEngineDestroy();
}

void UIInputSaved::Start() {
    // Init runs first so that the saved text wins over the label's. An empty saved value keeps the
    // text already there, and UpdateLabel applies the limits to what was loaded.
    Init();
    if (!playerPrefsField.IsEmpty()) {
        String saved = engine::PlayerPrefs::GetString(playerPrefsField);
        if (!saved.IsEmpty()) mText = saved;
    }
    UpdateLabel();
}

// The text is written to the preferences here and not on each change; an empty playerPrefsField
// turns saving off.
void UIInputSaved::OnDisable() {
    UIInput::OnDisable();
    if (!playerPrefsField.IsEmpty()) engine::PlayerPrefs::SetString(playerPrefsField, mText);
}

void UIInputSaved::Serialize(engine::FieldIO& io) {
    UIInput::Serialize(io);
    io.field("playerPrefsField", playerPrefsField);
}

}  // namespace gs::widgets
