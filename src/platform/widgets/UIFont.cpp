/*
 * Reads or writes a font's settings by field name, after the base component's own.
 */
#include "platform/widgets/UIFont.h"

#include "platform/engine/Serialize.h"
#include "platform/widgets/UIAtlas.h"

namespace gs::widgets {

void UIFont::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    // Goes through a copy so that a stored size of 0 or less leaves the current em in place.
    int32_t s = size;
    io.field("size", s);
    if (s > 0) size = s;
    io.field("spacingX", spacingX);
    io.field("spacingY", spacingY);
    io.field("atlas", atlas);
    io.field("spriteName", spriteName);
    io.field("material", material);
}

}  // namespace gs::widgets
