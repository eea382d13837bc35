/*
 * Derives a layout height from the scaling style and, on each update, scales the root object so
 * that this height spans 2 world units.
 */
#include "platform/widgets/UIRoot.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Serialize.h"

namespace gs::widgets {

int32_t UIRoot::activeHeight() const {
    if (scalingStyle == Scaling::PixelPerfect) {
        int h = engine::Engine::Current() ? engine::Engine::Current()->platform().screenHeight() : manualHeight;
        // Raising hi to at least lo keeps std::clamp valid when the limits are swapped, and the
        // floor of 1 keeps scale() from dividing by zero.
        int lo = std::max(1, minimumHeight), hi = std::max(lo, maximumHeight);
        return std::clamp(h, lo, hi);
    }
    return std::max(1, manualHeight);
}

float UIRoot::GetPixelSizeAdjustment(int32_t screenHeight) const {
    if (screenHeight <= 0) return 1;
    return static_cast<float>(activeHeight()) / static_cast<float>(screenHeight);
}

float UIRoot::scale() const { return 2.0f / static_cast<float>(activeHeight()); }

void UIRoot::Update() {
    engine::Transform* t = transform();
    if (!t) return;
    float s = scale();
    engine::Vector3 want{s, s, s};
    // Written only when it differs, so an unchanged root does not touch its transform every
    // update.
    if (!(t->localScale() == want)) t->set_localScale(want);
}

void UIRoot::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("scalingStyle", scalingStyle);
    io.field("manualHeight", manualHeight);
    io.field("minimumHeight", minimumHeight);
    io.field("maximumHeight", maximumHeight);
    if (io.reading()) {
        int s = static_cast<int>(scalingStyle);
        // Unknown styles fall back to FixedSize.
        if (s < 0 || s > 2) scalingStyle = Scaling::FixedSize;
    }
}

}  // namespace gs::widgets
