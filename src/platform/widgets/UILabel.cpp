/*
 * Lays out label text on demand. Setters that affect the layout drop the cached result, and the
 * getters for shown text, colour runs, line count and size first call Process, which returns at
 * once while the cache still holds. Process resolves colour codes or masking into coloured units,
 * breaks these into lines, then joins the lines into the shown string and its runs. The results
 * are mutable members, so const getters can fill them. Serialize writes the fields without the
 * setters and so drops the cache itself.
 */
#include "platform/widgets/UILabel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/clr/Char.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/WidgetTools.h"

namespace gs::widgets {

namespace {

bool IsHigh(char16_t c) { return Char::IsHighSurrogate(c); }
bool IsLow(char16_t c) { return Char::IsLowSurrogate(c); }

// One UTF-16 unit with its colour already resolved, so wrapping and cutting can move text without
// reading the codes again.
struct Unit {
    char16_t ch;
    engine::Color color;
};

}  // namespace

// Both steps are needed: Process looks at mProcessed and not at the widget's change mark.
void UILabel::Invalidate() {
    mProcessed = false;
    MarkAsChanged();
}

void UILabel::set_text(const String& t) {
    if (t == mText) return;
    mText = t;
    Invalidate();
}

void UILabel::set_font(UIFont* f) {
    if (f == font()) return;
    mFont = gs::Ref<UIFont>(f);
    Invalidate();
}

void UILabel::set_supportEncoding(bool v) {
    if (v == mEncoding) return;
    mEncoding = v;
    Invalidate();
}

void UILabel::set_symbolStyle(UIFont::SymbolStyle s) {
    if (s == mSymbols) return;
    mSymbols = s;
    Invalidate();
}

void UILabel::set_lineWidth(int32_t w) {
    // Clamped before the comparison, so -5 on a label that holds 0 counts as no change.
    w = std::max(0, w);
    if (w == mLineWidth) return;
    mLineWidth = w;
    Invalidate();
}

void UILabel::set_lineHeight(int32_t h) {
    h = std::max(0, h);
    if (h == mLineHeight) return;
    mLineHeight = h;
    Invalidate();
}

void UILabel::set_maxLineCount(int32_t n) {
    n = std::max(0, n);
    if (n == mMaxLines) return;
    mMaxLines = n;
    Invalidate();
}

void UILabel::set_password(bool v) {
    if (v == mPassword) return;
    mPassword = v;
    Invalidate();
}

void UILabel::set_showLastPasswordChar(bool v) {
    if (v == mShowLastChar) return;
    mShowLastChar = v;
    Invalidate();
}

// The effect plays no part in Process, so the cached layout is kept and the widget is only marked.
void UILabel::set_effectStyle(Effect e) {
    if (e == mEffect) return;
    mEffect = e;
    MarkAsChanged();
}

void UILabel::set_effectColor(engine::Color c) {
    if (c == mEffectColor) return;
    mEffectColor = c;
    MarkAsChanged();
}

// The reference points into the cache; its contents are replaced when a later call lays the text
// out again.
const String& UILabel::processedText() const {
    Process();
    return mProcessedText;
}

const std::vector<ColorRun>& UILabel::colorRuns() const {
    Process();
    return mRuns;
}

int32_t UILabel::lineCount() const {
    Process();
    return mLines;
}

engine::Vector2 UILabel::pixelSize() const {
    Process();
    return mSize;
}

// Divides the pixel size by the em: 64 pixels at an em of 16 give 4. A zero, negative or
// non-finite em gives a zero size here, although Process itself falls back to the font size.
engine::Vector2 UILabel::relativeSize() const {
    Process();
    engine::Vector2 s = localSize();
    float em = s.y > 0 && std::isfinite(s.y) ? s.y : 0;
    if (em <= 0) return {};
    return {mSize.x / em, mSize.y / em};
}

void UILabel::MakePixelPerfect() {
    engine::Transform* t = transform();
    if (!t) return;
    float em = static_cast<float>(font() ? font()->size : 16);
    engine::Vector3 s = t->localScale();
    t->set_localScale({em, em, s.z});
    Invalidate();
}

// Labels whose font has no live material are keyed by the font itself, so they can still batch
// with labels of the same font.
const engine::EngineObject* UILabel::batchKey() const {
    UIFont* f = font();
    if (!f) return nullptr;
    return engine::Alive(f->material) ? static_cast<const engine::EngineObject*>(f->material.Get()) : f;
}

// Forces a new layout, because the font's size and spacing are read by Process but are not among
// the keys it compares.
void UILabel::OnFill() { mProcessed = false; Process(); }

void UILabel::Process() const {
    // The layout also depends on the colour and the em (local scale), which change
    // without passing through the label's setters.
    const engine::Color base = color();
    const float emKey = localSize().y;
    // NaN differs from itself, so two NaN ems are matched explicitly; otherwise each getter call
    // would repeat the whole layout.
    if (mProcessed && base == mKeyColor && (emKey == mKeyEm || (emKey != emKey && mKeyEm != mKeyEm))) return;
    mProcessed = true;
    mKeyColor = base;
    mKeyEm = emKey;

    // 1. Visible units with their colours.
    std::vector<Unit> units;
    const int32_t n = mText.Length();
    const char16_t* p = mText.Data();
    units.reserve(static_cast<size_t>(n));
    // Masking replaces every unit, line breaks and brackets included, and reads no colour codes:
    // "[FF0000]a" shows as nine stars.
    if (mPassword) {
        for (int32_t i = 0; i < n; ++i) {
            bool last = mShowLastChar && i == n - 1;
            units.push_back({last ? p[i] : u'*', base});
        }
    } else {
        std::vector<engine::Color> stack;
        for (int32_t i = 0; i < n; ++i) {
            if (mEncoding && p[i] == u'[') {
                if (i + 2 < n && p[i + 1] == u'-' && p[i + 2] == u']') {
                    // A "[-]" with no open colour is still removed from the text.
                    if (!stack.empty()) stack.pop_back();
                    i += 2;
                    continue;
                }
                engine::Color c;
                // A bracket that does not start a valid code falls through and is shown as text. A
                // code changes only the colour; alpha stays that of the widget. Adding 7, plus the
                // loop's own step, passes the eight units of "[RRGGBB]".
                if (WidgetTools::ParseColorCode(mText, i, c)) {
                    c.a = base.a;
                    stack.push_back(c);
                    i += 7;
                    continue;
                }
            }
            units.push_back({p[i], stack.empty() ? base : stack.back()});
        }
    }

    // 2. Lines: fixed advances, wrapped at the line width, never inside a surrogate pair.
    engine::Vector2 scale = localSize();
    float em = scale.y > 0 && std::isfinite(scale.y) ? scale.y : static_cast<float>(font() ? font()->size : 16);
    float spX = font() ? static_cast<float>(font()->spacingX) : 0;
    float spY = font() ? static_cast<float>(font()->spacingY) : 0;
    float lineH = em + spY;
    int32_t maxLines = mMaxLines;
    // Negative font spacing can bring lineH to zero or below, where the division would mean
    // nothing. With mLineHeight 50, em 16 and spacingY 4, 50 / 20 is 2.5, so two lines fit; at
    // least one line is kept however small the height.
    if (mLineHeight > 0 && lineH > 0) {
        // Clamped before the cast: a tiny em gives more lines than an int holds.
        const float fit = std::floor(static_cast<float>(mLineHeight) / lineH);
        int32_t byHeight = fit >= 2147483647.0f ? INT32_MAX : std::max(1, static_cast<int32_t>(fit));
        maxLines = maxLines > 0 ? std::min(maxLines, byHeight) : byHeight;
    }
    std::vector<std::vector<Unit>> lines(1);
    std::vector<float> widths(1, 0.0f);
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i].ch;
        if (c == u'\n') {
            lines.emplace_back();
            widths.push_back(0);
            continue;
        }
        size_t take = (IsHigh(c) && i + 1 < units.size() && IsLow(units[i + 1].ch)) ? 2 : 1;
        float adv = 0;
        for (size_t k = 0; k < take; ++k) adv += UIFont::UnitAdvance(units[i + k].ch) * em + spX;
        // Breaks fall between units, not words. With advances of 8 and a width of 20, two units
        // take 16 and the third would reach 24, so it starts a new line. The empty check lets a
        // unit wider than the limit stand on a line alone instead of leaving a blank line before
        // it.
        if (mLineWidth > 0 && !lines.back().empty() && widths.back() + adv > static_cast<float>(mLineWidth)) {
            lines.emplace_back();
            widths.push_back(0);
        }
        for (size_t k = 0; k < take; ++k) lines.back().push_back(units[i + k]);
        widths.back() += adv;
        i += take - 1;
    }
    if (maxLines > 0 && static_cast<int32_t>(lines.size()) > maxLines) {
        lines.resize(static_cast<size_t>(maxLines));
        // Cut together with lines, so a dropped line cannot widen mSize.
        widths.resize(static_cast<size_t>(maxLines));
    }

    // 3. The text shown and its colour runs.
    std::u16string out;
    mRuns.clear();
    // Must run before the matching push_back, because out.size() is taken as the index of the unit
    // about to be added. "a[FF0000]b" gives one run at 0 in the base colour and one at 1 in red.
    auto addRun = [&](engine::Color c) {
        int32_t at = static_cast<int32_t>(out.size());
        if (!mRuns.empty() && mRuns.back().color == c && mRuns.back().start + mRuns.back().length == at) {
            ++mRuns.back().length;
        } else {
            mRuns.push_back({at, 1, c});
        }
    };
    for (size_t l = 0; l < lines.size(); ++l) {
        if (l > 0) {
            // The inserted break takes the colour of the unit before it, so runs cover the text
            // without gaps and a wrap inside a coloured stretch does not split its run.
            engine::Color c = lines[l - 1].empty() ? base : lines[l - 1].back().color;
            addRun(c);
            out.push_back(u'\n');
        }
        for (const Unit& u : lines[l]) {
            addRun(u.color);
            out.push_back(u.ch);
        }
    }
    mProcessedText = String(std::u16string_view(out));
    // Tested on units because lines holds at least one entry even for empty text. A lone line
    // break is not empty and counts as two lines.
    bool empty = units.empty();
    mLines = empty ? 0 : static_cast<int32_t>(lines.size());
    float w = 0;
    for (float x : widths) w = std::max(w, x);
    mSize = empty ? engine::Vector2{} : engine::Vector2{w, static_cast<float>(mLines) * lineH};
}

void UILabel::Serialize(engine::FieldIO& io) {
    UIWidget::Serialize(io);
    io.field("text", mText);
    if (io.reading()) {
        // A font is a template carrying a UIFont: either may be named.
        gs::Ref<engine::EngineObject> f(mFont.Get());
        io.field("font", f);
        if (auto* go = dynamic_cast<engine::GameObject*>(f.Get()))
            mFont = gs::Ref<UIFont>(go->GetComponent<UIFont>());
        else
            mFont = gs::Ref<UIFont>(dynamic_cast<UIFont*>(f.Get()));
    } else {
        io.field("font", mFont);
    }
    io.field("supportEncoding", mEncoding);
    io.field("symbolStyle", mSymbols);
    io.field("lineWidth", mLineWidth);
    io.field("lineHeight", mLineHeight);
    io.field("maxLineCount", mMaxLines);
    io.field("password", mPassword);
    io.field("showLastPasswordChar", mShowLastChar);
    io.field("effectStyle", mEffect);
    io.field("effectColor", mEffectColor);
    // Loaded values bypass the setters, so their lower limits are applied again here, and enum
    // values out of range fall back to the defaults.
    if (io.reading()) {
        mLineWidth = std::max(0, mLineWidth);
        mLineHeight = std::max(0, mLineHeight);
        mMaxLines = std::max(0, mMaxLines);
        int e = static_cast<int>(mEffect);
        if (e < 0 || e > 2) mEffect = Effect::None;
        int s = static_cast<int>(mSymbols);
        if (s < 0 || s > 2) mSymbols = UIFont::SymbolStyle::Uncolored;
        mProcessed = false;
    }
}

}  // namespace gs::widgets
