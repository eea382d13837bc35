#pragma once
// Fonts: a component on a template. No glyph metrics: every visible UTF-16 unit advances
// one em (half an em below U+0100) plus spacingX; a line is one em plus spacingY high. The
// em is the label's size. Also the bitmap-font records scripts can reach.
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/HostType.h"

namespace gs::widgets {

class UIAtlas;

class BMGlyph final : public gs::Object {
public:
    GS_HOST_OBJECT(BMGlyph)
    int32_t index = 0, x = 0, y = 0, width = 0, height = 0, offsetX = 0, offsetY = 0, advance = 0, channel = 0;
};

class BMSymbol final : public gs::Object {
public:
    GS_HOST_OBJECT(BMSymbol)
    String sequence;
    String spriteName;
    int32_t length() const noexcept { return sequence.Length(); }
};

class BMFont final : public gs::Object {
public:
    GS_HOST_OBJECT(BMFont)
    int32_t charSize = 16;
    int32_t baseOffset = 0;
    int32_t texWidth = 0, texHeight = 0;
    String spriteName;
    bool isValid() const noexcept { return charSize > 0; }
};

class UIFont final : public WidgetComponent {
public:
    enum class Alignment { Left = 0, Center = 1, Right = 2 };
    enum class SymbolStyle { None = 0, Uncolored = 1, Colored = 2 };

    GS_HOST_OBJECT(UIFont)
    const char* KindName() const noexcept override { return "UIFont"; }

    int32_t size = 16;          // the font's em in pixels (a label's natural scale)
    int32_t spacingX = 0;       // extra advance per unit, pixels
    int32_t spacingY = 0;       // extra height per line, pixels
    gs::Ref<UIAtlas> atlas;
    String spriteName;
    gs::Ref<engine::Material> material;
    gs::Ref<BMFont> bmFont = gs::MakeRef<BMFont>();

    // Advance of one unit in ems (0 for none: line breaks).
    static float UnitAdvance(char16_t c) noexcept { return c == u'\n' ? 0.0f : (c < 0x100 ? 0.5f : 1.0f); }

    void Serialize(engine::FieldIO& io) override;
};

}  // namespace gs::widgets
