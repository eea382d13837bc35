#pragma once
// Grids lay their children out in cells; tables lay them out by their widgets' sizes.
#include "platform/engine/GameObject.h"
#include "platform/widgets/WidgetComponent.h"

namespace gs::widgets {

class UIGrid final : public WidgetComponent {
public:
    enum class Arrangement { Horizontal = 0, Vertical = 1 };

    GS_HOST_OBJECT(UIGrid)
    const char* KindName() const noexcept override { return "UIGrid"; }

    Arrangement arrangement = Arrangement::Horizontal;
    int32_t maxPerLine = 0;
    float cellWidth = 200;
    float cellHeight = 200;
    bool repositionNow = false;
    bool sorted = false;
    bool hideInactive = true;
    // Lay items out against the usual direction along a line.
    bool oppositeDir = false;
    // Above 0: items glide to their cells with a spring of this strength.
    float repositionStrength = 0;

    // Lays the children out; before the grid has started it only asks for a layout.
    void Reposition(bool bSortASC = true);
    // Culture-aware comparison of the objects' names (a with b, and b with a).
    static int32_t SortByNameASC(engine::Transform* a, engine::Transform* b);
    static int32_t SortByNameDESC(engine::Transform* a, engine::Transform* b);

    void Start() override;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;

private:
    bool mStarted = false;
};

class UITable final : public WidgetComponent {
public:
    enum class Direction { Down = 0, Up = 1 };
    enum class Sorting { None = 0, Alphabetic = 1 };

    GS_HOST_OBJECT(UITable)
    const char* KindName() const noexcept override { return "UITable"; }

    int32_t columns = 0;
    Direction direction = Direction::Down;
    engine::Vector2 padding;
    bool sorted = false;
    bool hideInactive = true;
    bool repositionNow = false;
    bool keepWithinPanel = false;

    // Lays the children out in rows of `columns` (0: one row), each cell as large as the
    // largest widget bounds of its column and row.
    void Reposition();

    void Start() override;
    void LateUpdate() override;
    void Serialize(engine::FieldIO& io) override;

private:
    bool mStarted = false;
};

}  // namespace gs::widgets
