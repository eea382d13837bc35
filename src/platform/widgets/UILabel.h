#pragma once
// Labels. With supportEncoding, "[RRGGBB]" pushes a colour and "[-]" pops it; both are
// invisible and reported as colour runs. Layout has no glyph metrics: each visible UTF-16
// unit is one em wide (half an em below U+0100) plus the font's spacingX, a line is one em
// plus spacingY high; the em is the label's local scale y. Text wraps at lineWidth (pixels,
// 0 = no wrap), and is cut at lineHeight (pixels of text height, 0 = none) or maxLineCount.
#include <vector>

#include "platform/widgets/UIFont.h"
#include "platform/widgets/UIWidget.h"

namespace gs::widgets {

struct ColorRun {
    int32_t start = 0;    // in processedText
    int32_t length = 0;
    engine::Color color;
};

class UILabel final : public UIWidget {
public:
    enum class Effect { None = 0, Shadow = 1, Outline = 2 };

    GS_HOST_OBJECT(UILabel)
    const char* KindName() const noexcept override { return "UILabel"; }

    const String& text() const noexcept { return mText; }
    void set_text(const String& t);
    UIFont* font() const noexcept { return engine::Alive(mFont) ? mFont.Get() : nullptr; }
    void set_font(UIFont* f);
    bool supportEncoding() const noexcept { return mEncoding; }
    void set_supportEncoding(bool v);
    UIFont::SymbolStyle symbolStyle() const noexcept { return mSymbols; }
    void set_symbolStyle(UIFont::SymbolStyle s);
    int32_t lineWidth() const noexcept { return mLineWidth; }
    void set_lineWidth(int32_t w);
    int32_t lineHeight() const noexcept { return mLineHeight; }
    void set_lineHeight(int32_t h);
    int32_t maxLineCount() const noexcept { return mMaxLines; }
    void set_maxLineCount(int32_t n);
    bool multiLine() const noexcept { return mMaxLines != 1; }
    void set_multiLine(bool v) { set_maxLineCount(v ? 0 : 1); }
    bool password() const noexcept { return mPassword; }
    void set_password(bool v);
    bool showLastPasswordChar() const noexcept { return mShowLastChar; }
    void set_showLastPasswordChar(bool v);
    Effect effectStyle() const noexcept { return mEffect; }
    void set_effectStyle(Effect e);
    engine::Color effectColor() const noexcept { return mEffectColor; }
    void set_effectColor(engine::Color c);

    // What is shown: codes removed, wrapped ('\n' between lines), cut, masked.
    const String& processedText() const;
    // Colours of processedText, covering it in order (the widget colour where no code applies).
    const std::vector<ColorRun>& colorRuns() const;
    int32_t lineCount() const;
    // Printed size in ems; pixelSize() is the same in pixels.
    engine::Vector2 relativeSize() const;
    engine::Vector2 pixelSize() const override;
    // Sets the local scale to the font size (the label's em).
    void MakePixelPerfect() override;

    const engine::EngineObject* batchKey() const override;
    void OnFill() override;
    void Serialize(engine::FieldIO& io) override;

private:
    void Process() const;
    void Invalidate();

    String mText;
    gs::Ref<UIFont> mFont;
    bool mEncoding = true;
    UIFont::SymbolStyle mSymbols = UIFont::SymbolStyle::Uncolored;
    int32_t mLineWidth = 0;
    int32_t mLineHeight = 0;
    int32_t mMaxLines = 0;
    bool mPassword = false;
    bool mShowLastChar = false;
    Effect mEffect = Effect::None;
    engine::Color mEffectColor = engine::Color::black();

    mutable bool mProcessed = false;
    mutable String mProcessedText;
    mutable std::vector<ColorRun> mRuns;
    mutable int32_t mLines = 0;
    mutable engine::Vector2 mSize;
    mutable engine::Color mKeyColor;
    mutable float mKeyEm = 0;
};

}  // namespace gs::widgets
