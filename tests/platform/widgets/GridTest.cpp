/*
 * Checks where UIGrid puts its children: sorted or not, in lines, with hidden children, through
 * springs, and when one layout sets off another. Positions are read back by child name, so the
 * results don't depend on the order of the children. A grid doesn't lay out before its start, so
 * the tests run a frame before they rely on positions.
 */
#include "platform/widgets/UIGrid.h"

#include "WidgetTestSupport.h"
#include "platform/reflect/Delegate.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/UIDraggablePanel.h"

namespace gs::widgets::test {

class GridTest : public WidgetTest {
protected:
    // The children get z 7, a value no layout would produce, to show that z is left alone.
    UIGrid* MakeGrid(std::vector<const char*> names) {
        auto* go = engine::GameObject::Create(String("Grid")).Get();
        for (const char* n : names) Child(go, n, {0, 0, 7});
        return go->AddComponent<UIGrid>();
    }
    // Gives the positions of Alpha, Beta and Gamma in that fixed order, cut to whole numbers,
    // along x or, when asked, along y.
    std::string Xs(UIGrid* g, bool y = false) {
        std::string out;
        engine::Transform* t = g->transform();
        for (const char* n : {"Alpha", "Beta", "Gamma"}) {
            engine::Transform* c = t->Find(String(n));
            out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(y ? c->localPosition().y : c->localPosition().x));
        }
        return out;
    }
};

TEST_F(GridTest, SortedLayoutBothWaysAndAgainstTheDirection) {
    struct Row {
        const char* name;
        bool asc, opposite;
        UIGrid::Arrangement arrangement;
        bool readY;
        std::string expected;   // positions of Alpha, Beta, Gamma
    };
    const Row rows[] = {
        {"ascending", true, false, UIGrid::Arrangement::Horizontal, false, "0 200 400"},
        {"descending", false, false, UIGrid::Arrangement::Horizontal, false, "400 200 0"},
        {"opposite", true, true, UIGrid::Arrangement::Horizontal, false, "0 -200 -400"},
        {"vertical", true, false, UIGrid::Arrangement::Vertical, true, "0 -200 -400"},
        {"vertical opposite", true, true, UIGrid::Arrangement::Vertical, true, "0 200 400"},
    };
    for (const Row& r : rows) {
        // Created out of alphabetical order, so the expected positions come out only if sorting
        // works.
        UIGrid* g = MakeGrid({"Beta", "Alpha", "Gamma"});
        g->sorted = true;
        g->oppositeDir = r.opposite;
        g->arrangement = r.arrangement;
        Frame();   // starts: Reposition(true)
        // The argument is the sort direction: true puts Alpha at 0 and Gamma at 400, false puts
        // Gamma at 0 and Alpha at 400.
        g->Reposition(r.asc);
        EXPECT_EQ(Xs(g, r.readY), r.expected) << r.name;
        EXPECT_FLOAT_EQ(g->transform()->Find(String("Beta"))->localPosition().z, 7) << "z stays";
        // Each row builds its own grid, so this one is removed before the next.
        engine->DestroyImmediate(g->gameObject());
    }
}

TEST_F(GridTest, LinesHiddenChildrenAndTheStartRule) {
    auto* go = engine::GameObject::Create(String("Grid")).Get();
    auto* a = Child(go, "a");
    auto* b = Child(go, "b");
    auto* c = Child(go, "c");
    auto* d = Child(go, "d");
    b->SetActive(false);
    auto* g = go->AddComponent<UIGrid>();
    g->maxPerLine = 2;
    g->Reposition(false);   // before the start: only asks
    EXPECT_TRUE(g->repositionNow);
    EXPECT_EQ(c->transform()->localPosition(), (engine::Vector3{}));
    // The start carries out the layout asked for above. Hidden b takes no cell, so with two to a
    // line a and c fill the first and d opens the second at y -200.
    Frame();
    EXPECT_EQ(a->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(c->transform()->localPosition(), (engine::Vector3{200, 0, 0}));
    EXPECT_EQ(d->transform()->localPosition(), (engine::Vector3{0, -200, 0}));
    // Now b counts and takes the cell at x 200; c moves to the second line and d follows it to
    // (200, -200).
    g->hideInactive = false;
    g->Reposition();
    EXPECT_EQ(b->transform()->localPosition(), (engine::Vector3{200, 0, 0}));
    EXPECT_EQ(d->transform()->localPosition(), (engine::Vector3{200, -200, 0}));
}

TEST_F(GridTest, SpringsWhenAStrengthIsSet) {
    UIGrid* g = MakeGrid({"Alpha", "Beta"});
    // With a strength set, children are given a SpringPosition towards their cell instead of being
    // put there at once.
    g->repositionStrength = 8;
    Frame();
    auto* beta = g->transform()->Find(String("Beta"));
    auto* sp = beta->gameObject()->GetComponent<SpringPosition>();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->target, (engine::Vector3{200, 0, 7}));
    // Enough frames for the spring to settle; the exact comparison needs it to end on the target
    // itself, not just near it.
    Frames(200);
    EXPECT_EQ(beta->localPosition(), (engine::Vector3{200, 0, 7}));
}

// A layout reached from inside another (here from the scroll bar's change callback that
// the first layout triggers) has its own walk list.
TEST_F(GridTest, NestedRepositionKeepsBothLayoutsWhole) {
    MakeInterface();
    panel->GetComponent<UIPanel>()->set_clipping(UIPanel::Clipping::SoftClip);
    panel->GetComponent<UIPanel>()->set_clipRange({0, 0, 100, 100});
    auto* drag = panel->AddComponent<UIDraggablePanel>();
    auto* barGo = Child(uiRoot, "Bar");
    auto* bar = barGo->AddComponent<UIScrollBar>();
    drag->horizontalScrollBar = gs::Ref<UIScrollBar>(bar);
    auto* gridGo = Child(panel, "Grid");
    for (const char* n : {"Gamma", "Alpha", "Beta"}) Child(gridGo, n)->AddComponent<UISprite>();
    auto* g = gridGo->AddComponent<UIGrid>();
    g->sorted = true;
    UIGrid* other = MakeGrid({"Gamma", "Beta", "Alpha"});
    other->sorted = true;
    // Lets both grids do their starting layout before the callback is attached, so that the nested
    // count covers only what follows.
    Frame();
    int nested = 0;
    bar->onChange = gs::Value(gs::Delegate::FromFunction(WidgetDelegates().scrollBarChange, [&](std::span<const gs::Value>) {
        // The inner layout of g can change the bar again and call back into this function. Only
        // the first three calls lay out again, which ends the recursion.
        if (nested++ < 3) {
            // The other grid is sorted downwards while g is sorted upwards, so a mix-up of their
            // lists would show in the positions.
            other->Reposition(false);
            g->Reposition(true);
        }
        return gs::Value();
    }));
    Child(gridGo, "Zeta")->AddComponent<UISprite>();   // the content grows: the bar changes
    g->Reposition(true);
    // Proves that the callback ran and g's layout really was interrupted.
    EXPECT_GT(nested, 0);
    EXPECT_EQ(Xs(g), "0 200 400");
    EXPECT_EQ(Xs(other), "400 200 0");
}

}  // namespace gs::widgets::test
