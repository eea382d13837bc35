#pragma once
// The base of the toolkit's components: when the engine destroys one, it lets go of every
// object its template fields refer to, so components that refer to each other (a scroll
// bar and its panel, a checkbox and its receiver) do not keep each other alive.
#include "platform/engine/Component.h"

namespace gs::widgets {

class WidgetComponent : public engine::Component {
public:
    GS_HOST_OBJECT(WidgetComponent)

protected:
    void OnEngineDestroy() override;
};

}  // namespace gs::widgets
