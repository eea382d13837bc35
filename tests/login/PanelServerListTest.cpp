/*
 * Opens the server list panel in a test engine and checks the objects it builds. Servers and
 * account records are set first, then Open spawns the prefab and runs frames. Tests find tabs and
 * entries in the panel's two grids by object name or server id and press them with Click. Tabs and
 * entries appear over several frames, so the checks come after frames have run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LoginScreenSupport.h"
#include "login/PanelServerList.h"

namespace gs {
namespace {

using namespace gs::login::test;

class PanelServerListTest : public LoginScreenTest {
protected:
    // Returns void because the ASSERT macros require it. Call it after the servers, records and
    // loginServerId are set, since the tabs and marks depend on them.
    void Open() {
        listGo = Spawn("Prefab/Login/PanelServerList", uiRoot.Get());
        ASSERT_NE(listGo, nullptr);
        list = listGo->GetComponent<PanelServerList>();
        ASSERT_NE(list, nullptr);
        listGo->SetActive(true);
        Frames(40);   // the tabs start, the recommended one shows its entries one per 0.05 s
    }
    GameObject* Tabs() { return list->gridServerSelect->gameObject(); }
    GameObject* Entries() { return list->gridServerInfo->gameObject(); }
    // Passes over destroyed objects, so an entry being replaced is not handed to a test. Null
    // means no live entry has the id.
    OneServerInfo* Entry(int32_t id) {
        for (auto* e : Entries()->GetComponentsInChildren<OneServerInfo>(true))
            if (e->serverList() && e->serverList()->Id == id && !e->gameObject()->IsDestroyed()) return e;
        return nullptr;
    }
    // Sorted, so a comparison tells which servers are shown but not in what order. A server shown
    // twice would be listed twice.
    std::vector<int32_t> EntryIds() {
        std::vector<int32_t> ids;
        for (auto* e : Entries()->GetComponentsInChildren<OneServerInfo>(true))
            if (e->serverList()) ids.push_back(e->serverList()->Id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // A target without an OnClick handler is accepted silently, so the caller has to check the
    // click's effect.
    void Click(GameObject* go) {
        go->SendMessage(String("OnClick"), nullptr, engine::SendMessageOptions::DontRequireReceiver);
        Frames(40);
    }
    GameObject* listGo = nullptr;
    PanelServerList* list = nullptr;
};

TEST_F(PanelServerListTest, TabsByGroupRecordsAndRecommendation) {
    // The tab index is id / 10: 0, 1 and 9 go to tab 0, 10 and 19 to tab 1, 23 to tab 2.
    for (int id : {23, 19, 10, 9, 1, 0}) AddServer(id, id == 10 || id == 23 ? 1 : 2);
    Records("9:30:1:0:0");
    Open();
    std::vector<std::string> names = ChildNames(Tabs());
    std::sort(names.begin(), names.end());
    // Numbered tabs are named 2147483647 minus their index, so tab 2 ends in 2147483645. _0 is the
    // recommended tab (index -2) and _1 the account's own servers (index -1); both sort last
    // because '_' follows the digits in ASCII.
    EXPECT_EQ(names, (std::vector<std::string>{"OneServerSelect2147483645", "OneServerSelect2147483646",
                                               "OneServerSelect2147483647", "OneServerSelect_0", "OneServerSelect_1"}));
    const struct {
        int32_t index;
        const char* title;
    } titles[] = {{0, "1-9MSG_LOGIN_SERVER_AREA"}, {1, "10-19MSG_LOGIN_SERVER_AREA"},
                  {2, "20-29MSG_LOGIN_SERVER_AREA"}, {-1, "MSG_MY_SERVER"}, {-2, "MSG_RECOMMENT_SERVER"}};
    for (const auto& t : titles) EXPECT_EQ(S(PanelServerList::TabTitle(t.index)), t.title) << t.index;
    // The recommended tab is on and shows the servers of state 1.
    EXPECT_EQ(EntryIds(), (std::vector<int32_t>{10, 23}));
    EXPECT_EQ(S(list->currentLabel->text()), "MSG_RECOMMENT_SERVER");

    // Picking a tab by its checkbox shows that tab's entries instead; id 0 falls in tab 0.
    const struct {
        const char* tab;
        std::vector<int32_t> ids;
    } picks[] = {{"OneServerSelect2147483647", {0, 1, 9}},
                 {"OneServerSelect_1", {9}},
                 {"OneServerSelect2147483646", {10, 19}}};
    for (const auto& p : picks) {
        GameObject* tab = Tabs()->transform()->Find(String(p.tab))->gameObject();
        Click(tab);
        EXPECT_EQ(EntryIds(), p.ids) << p.tab;
        EXPECT_TRUE(tab->GetComponent<OneServerSelect>()->cbSelect->isChecked());
    }
    // Inactive tabs are counted too, so a tab left checked by an earlier pick would raise the sum
    // above 1.
    int checked = 0;
    for (auto* t : Tabs()->GetComponentsInChildren<OneServerSelect>(true)) checked += t->cbSelect->isChecked();
    EXPECT_EQ(checked, 1);   // one radio group
}

TEST_F(PanelServerListTest, WithoutARecommendedServerNoEntriesAndEveryOpeningRebuilds) {
    // States 0 and 2 recommend nothing and there is no record, so neither special tab is made.
    // Both ids fall in tab 0, which exists but is not opened by itself.
    AddServer(5, 0);
    AddServer(3, 2);
    Open();
    EXPECT_EQ(ChildNames(Tabs()), (std::vector<std::string>{"OneServerSelect2147483647"}));
    EXPECT_TRUE(EntryIds().empty());

    // Hiding must drop both the tab objects and the list pointing to them, or the next opening
    // would add to old tabs.
    listGo->SetActive(false);
    Frames(2);
    EXPECT_TRUE(ChildNames(Tabs()).empty());
    EXPECT_TRUE(list->mAllServerSelects.empty());
    AddServer(12, 1);
    listGo->SetActive(true);
    Frames(40);
    EXPECT_EQ(ChildNames(Tabs()).size(), 3u);   // tab 0, tab 1, recommended
    EXPECT_EQ(EntryIds(), (std::vector<int32_t>{12}));
}

TEST_F(PanelServerListTest, AnEntryShowsTheAccountsRecord) {
    // server id: lv, headicon, pin, xing
    Records("7:12:3:5:2,8:54321:1:9:7,6:1:1:14:0,4:3:1:-1:9,3:8:1");
    // gridX fits 35 - 7.5 per digit: one digit gives 27.5, two give 20, five give -2.5. Pin 5
    // gives Frame2 with two diamonds, pin 9 Frame3 with three, pin 14 Frame4 with none, and pin -1
    // leaves the frame alone. Xing 9 stops at 7 stars.
    const struct {
        int32_t id;
        std::vector<std::string> digits;
        float gridX;
        const char* frame;   // "" unchanged
        std::vector<std::string> diamonds;
        int stars;
        bool selfInfo;
    } cases[] = {
        {7, {"number1", "number2"}, 20, "Frame2", {"zuan2", "zuan2"}, 2, true},
        {8, {"number5", "number4", "number3", "number2", "number1"}, -2.5f, "Frame3", {"zuan3", "zuan3", "zuan3"}, 7, true},
        {6, {"number1"}, 27.5f, "Frame4", {}, 0, true},
        {4, {"number3"}, 27.5f, "", {}, 7, true},
        {3, {}, 0, "", {}, 0, false},   // a record of three pieces was never loaded
        {2, {}, 0, "", {}, 0, false},   // no record
    };
    // State 1 puts all six on the recommended tab, so no tab has to be picked.
    for (const auto& c : cases) AddServer(c.id, 1);
    Open();
    for (const auto& c : cases) {
        OneServerInfo* e = Entry(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        // Server 7 becomes OneServerInfo2147483640, so by name a higher id sorts earlier.
        EXPECT_EQ(S(e->gameObject()->name()), "OneServerInfo" + std::to_string(2147483647 - c.id));
        EXPECT_EQ(S(e->spriteStateIcon->spriteName()), "stateLight1");
        EXPECT_EQ(S(e->labelName->text()), "S" + std::to_string(c.id));
        EXPECT_EQ(e->goSelfInfo->activeSelf(), c.selfInfo) << c.id;
        if (!c.selfInfo) continue;
        std::vector<std::string> shown;
        // The search also returns inactive sprites, which are filtered out here. The order found
        // matters: level 54321 must give number5 first.
        for (auto* d : e->lvGrid->gameObject()->GetComponentsInChildren<widgets::UISprite>(true))
            if (d->gameObject()->activeSelf()) shown.push_back(S(d->spriteName()));
        EXPECT_EQ(shown, c.digits) << c.id;
        EXPECT_FLOAT_EQ(e->lvGrid->gameObject()->transform()->localPosition().x, c.gridX) << c.id;
        EXPECT_EQ(S(e->spriteSelfInfoFrame->spriteName()), c.frame) << c.id;
        std::vector<std::string> diamonds;
        for (auto* z : {e->zuan01.Get(), e->zuan02.Get(), e->zuan03.Get()})
            if (z->gameObject()->activeSelf()) diamonds.push_back(S(z->spriteName()));
        EXPECT_EQ(diamonds, c.diamonds) << c.id;
        EXPECT_EQ(static_cast<int>(ChildNames(e->star.Get(), true).size()), c.stars) << c.id;
    }
}

TEST_F(PanelServerListTest, ClickingAnEntrySelectsItsServerAndTheNextClickClosesTheList) {
    AddServer(11, 1, "Eleven");
    AddServer(12, 1, "Twelve");
    Main::gData().loginServerId = 12;
    Open();
    ASSERT_NE(Entry(12), nullptr);
    EXPECT_TRUE(Entry(12)->cbSelect->isChecked());   // the chosen server is marked
    EXPECT_FALSE(Entry(11)->cbSelect->isChecked());

    Click(Entry(11)->gameObject());
    ASSERT_NE(login->selectServer(), nullptr);
    EXPECT_EQ(login->selectServer()->Id, 11);
    EXPECT_EQ(Main::gData().loginServerId, 11);
    EXPECT_TRUE(Entry(11)->cbSelect->isChecked());
    EXPECT_FALSE(Entry(12)->cbSelect->isChecked());
    EXPECT_TRUE(listGo->activeSelf());

    // At time scale 0 the hider sets no click block, which would need a live hub.
    engine->set_timeScale(0);
    // Server 11 is already chosen, so this click hides the list and leaves the selection as it
    // was.
    Click(Entry(11)->gameObject());
    Frames(30);
    EXPECT_FALSE(listGo->activeSelf());
    EXPECT_EQ(login->selectServer()->Id, 11);
}

}  // namespace
}  // namespace gs
