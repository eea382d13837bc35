// The toolkit's shared helpers where they run other components' code.
#include "platform/widgets/WidgetTools.h"

#include "WidgetTestSupport.h"

namespace gs::widgets::test {
namespace {

using WidgetToolsTest = WidgetTest;

// Activating an object activates its parents first; their enable handlers may destroy the
// chain at once, and the helper must not touch what they freed.
TEST_F(WidgetToolsTest, SetActiveSurvivesAParentDestroyedByItsEnable) {
    engine::GameObject* top = engine::GameObject::Create(String("Top")).Get();
    engine::GameObject* mid = Child(top, "Mid");
    engine::GameObject* leafObject = Child(mid, "Leaf");   // held by the scene alone
    gs::WeakRef<engine::GameObject> leaf(leafObject);
    top->SetActive(false);
    mid->SetActive(false);
    mid->AddComponent<DestroyOnEnable>();
    WidgetTools::SetActive(leafObject, true);
    EXPECT_FALSE(engine::Alive(leaf.Lock().Get()));
    EXPECT_TRUE(top->activeSelf());
}

TEST_F(WidgetToolsTest, SetActiveChildrenSurvivesAChildThatDestroysTheParent) {
    engine::GameObject* parent = engine::GameObject::Create(String("Parent")).Get();
    gs::WeakRef<engine::GameObject> watch(parent);
    engine::GameObject* first = Child(parent, "First");
    Child(parent, "Second");
    first->SetActive(false);
    first->AddComponent<DestroyOnEnable>()->victim = parent;
    WidgetTools::SetActiveChildren(parent, true);
    EXPECT_FALSE(engine::Alive(watch.Lock().Get()));
}

}  // namespace
}  // namespace gs::widgets::test
