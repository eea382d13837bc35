// The toolkit's shared helpers where they run other components' code.
#include "platform/widgets/WidgetTools.h"

#include "WidgetTestSupport.h"

namespace gs::widgets::test {
namespace {

// Destroys its object at once when enabled (a script doing so in its OnEnable).
class DestroyOnEnable : public engine::Component {
public:
    void OnEnable() override { engine::DestroyImmediate(gameObject()); }
};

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

}  // namespace
}  // namespace gs::widgets::test
