#include "UiTestSupport.h"
#include "ui/Panels.h"

namespace gs::ui::test {
namespace {

class PanelTestKvo final : public PanelKvo<PanelTestKvo> {
public:
    GS_HOST_OBJECT(PanelTestKvo)
    const char* KindName() const noexcept override { return "PanelTestKvo"; }
};

class OneTestItem final : public OneKvo<OneTestItem> {
public:
    GS_HOST_OBJECT(OneTestItem)
    const char* KindName() const noexcept override { return "OneTestItem"; }
};

class PanelsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ComponentRegistry::Register<PanelTestKvo>(String("PanelTestKvo"));
        ComponentRegistry::Register<OneTestItem>(String("OneTestItem"));
        PanelCurrent::mCurrentPanelGos.clear();
        uiRoot = GameObject::Create(String("UIRoot"));
        auto* ui = uiRoot->AddComponent<UIManager>();
        allMain = GameObject::Create(String("AllMain"));
        allMain->transform()->SetParent(uiRoot->transform());
        ui->goAllMainPanel = allMain;
        Frames(1);
    }
    void TearDown() override {
        PanelCurrent::mCurrentPanelGos.clear();
        UiTest::TearDown();
    }
    gs::Ref<GameObject> uiRoot, allMain;
};

TEST_F(PanelsTest, PanelKvoShowsOneInstanceAndHidesByItsMemoryFlag) {
    Res("Prefab/UI/PanelTest.prefab", Prefab("PanelTest", R"([{"type": "PanelTestKvo"}])"));
    EXPECT_TRUE(Logged("Screen.width=960Screen.height=640"));
    gs::Ref<GameObject> go(PanelTestKvo::Show(String("PanelTest"), Vector3{1, 2, 3}));
    ASSERT_TRUE(go);
    EXPECT_EQ(go->transform()->parent(), allMain->transform());
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(PanelTestKvo::isActived());
    go->transform()->set_localPosition(Vector3{9, 9, 9});
    go->SetActive(false);
    EXPECT_EQ(PanelTestKvo::Show(String("PanelTest")), go.Get());   // re-activated where it was
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{9, 9, 9}));

    PanelTestKvo::instance()->keepInMemory = true;
    PanelTestKvo::Hide();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(PanelTestKvo::Show(String("PanelTest")), go.Get());
    PanelTestKvo::instance()->keepInMemory = false;
    PanelTestKvo::Hide();
    EXPECT_EQ(PanelTestKvo::instance(), nullptr);
    Frames(2);
    EXPECT_FALSE(Alive(go));
    EXPECT_EQ(PanelTestKvo::Show(String("Missing")), nullptr);
    EXPECT_TRUE(Logged("can't load Prefab/UI/Missing"));
}

TEST_F(PanelsTest, ListItemsNeedTheirTemplateAndComponent) {
    Res("Prefab/UI/OneTestItem.prefab", Prefab("Item", R"([{"type": "OneTestItem"}])"));
    Res("Prefab/UI/Bare.prefab", Prefab("Bare"));
    OneTestItem* item = OneTestItem::NewInstance(allMain.Get(), String("OneTestItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform()->localPosition(), (Vector3{0, 0, -5}));
    EXPECT_EQ(OneTestItem::NewInstance(allMain.Get(), String("Bare")), nullptr);
    EXPECT_EQ(OneTestItem::NewInstance(allMain.Get(), String("Missing")), nullptr);
    EXPECT_EQ(OneTestItem::NewInstance(nullptr, String("OneTestItem")), nullptr);
    EXPECT_EQ(Count("Bare NewInstance == null"), 1);
    EXPECT_EQ(Count("Missing NewInstance == null"), 1);
    Frames(2);
    EXPECT_EQ(allMain->transform()->childCount(), 1);   // the bare item went
}

TEST_F(PanelsTest, OneCurrentPanelAtATime) {
    auto a = GameObject::Create(String("A"));
    auto b = GameObject::Create(String("B"));
    a->AddComponent<PanelCurrent>();
    EXPECT_TRUE(PanelCurrent::hasCurrentPanel());
    b->AddComponent<PanelCurrent>();
    EXPECT_FALSE(a->activeSelf());
    ASSERT_EQ(PanelCurrent::mCurrentPanelGos.size(), 1u);
    EXPECT_EQ(PanelCurrent::mCurrentPanelGos[0], b);
    b->GetComponent<PanelCurrent>()->OnEnable();   // already listed: nothing
    EXPECT_EQ(PanelCurrent::mCurrentPanelGos.size(), 1u);
    b->SetActive(false);
    EXPECT_FALSE(PanelCurrent::hasCurrentPanel());
}

TEST_F(PanelsTest, GridsPlaceChildrenInCells) {
    struct Case {
        bool kvo;
        GOGrid::Arrangement arrangement;
        std::vector<Vector3> expect;   // positions of children 0, 2 and 3 (1 is inactive)
    } cases[] = {
        {true, GOGrid::Arrangement::Horizontal, {{0, 0, 7}, {200, 0, 7}, {0, -200, 7}}},
        {false, GOGrid::Arrangement::Horizontal, {{0, 0, 7}, {0, -200, 7}, {200, -200, 7}}},
        {true, GOGrid::Arrangement::Vertical, {{0, 0, 7}, {0, -200, 7}, {200, 0, 7}}},
    };
    for (const auto& c : cases) {
        auto host = GameObject::Create(String("Grid"));
        GOGrid* grid = c.kvo ? host->AddComponent<KvoGrid>() : host->AddComponent<GOGrid>();
        grid->maxPerLine = 2;
        grid->arrangement = c.arrangement;
        std::vector<gs::Ref<GameObject>> kids;
        for (int i = 0; i < 4; ++i) {
            kids.push_back(GameObject::Create(String("Kid")));
            kids.back()->transform()->set_localPosition(Vector3{5, 5, 7});
            grid->AddChild(kids.back().Get());
        }
        grid->AddChild(kids[0].Get());   // listed once
        kids[1]->SetActive(false);
        grid->Reposition();   // before its start: only marks
        EXPECT_EQ(kids[0]->transform()->localPosition(), (Vector3{5, 5, 7}));
        Frames(1);
        EXPECT_EQ(kids[0]->transform()->localPosition(), c.expect[0]);
        EXPECT_EQ(kids[2]->transform()->localPosition(), c.expect[1]);
        EXPECT_EQ(kids[3]->transform()->localPosition(), c.expect[2]);
    }
    // A comparer orders the children first.
    auto host = GameObject::Create(String("Sorted"));
    auto* grid = host->AddComponent<GOGrid>();
    auto b = GameObject::Create(String("b")), a = GameObject::Create(String("a"));
    grid->AddChild(b.Get());
    grid->AddChild(a.Get());
    grid->comparer = [](GameObject* x, GameObject* y) { return String::Compare(x->name(), y->name()); };
    Frames(1);
    EXPECT_EQ(a->transform()->localPosition().x, 0);
    EXPECT_EQ(b->transform()->localPosition().x, 200);
    grid->removeAllChild();
    EXPECT_TRUE(grid->children.empty());
}

TEST_F(PanelsTest, ButtonsCallTheirDelegateAndFollowTheirCollider) {
    auto go = GameObject::Create(String("Button"));
    auto* box = go->AddComponent<BoxCollider>();
    auto* button = go->AddComponent<KvoGOButton>();
    int clicks = 0;
    button->onButtonClick = ui::Callback([&] { ++clicks; });
    go->SendMessage(String("OnClick"));
    EXPECT_EQ(clicks, 1);
    button->set_isEnable(false);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(button->isEnable());
    button->onButtonClick.Clear();
    button->OnClick();   // no delegate: nothing
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace gs::ui::test
