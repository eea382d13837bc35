#include <gtest/gtest.h>

#include "LoginScreenSupport.h"
#include "core/HubServices.h"
#include "login/Autopilot.h"
#include "login/LoginBindings.h"
#include "login/PanelKvoLogin.h"
#include "login/PanelServerList.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/Media.h"
#include "platform/widgets/UIButtons.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UIRoot.h"
#include "ui/Boxes.h"
#include "ui/Items.h"
#include "ui/PanelParts.h"

namespace gs {
namespace {

using engine::GameObject;

// The player on a login object with no gateway behind it: what it sees decides its lines.
class AutopilotTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        HubServices::Reset();
        RegisterLoginBindings();
        loginGo = GameObject::Create(String("PanelKvoLogin"));
        login = loginGo->AddComponent<PanelKvoLogin>();
        AutopilotOptions o;
        o.stepTimeoutSeconds = 5;
        o.clock = [this] { return now; };
        o.out = [this](const std::string& l) { lines.push_back(l); };
        pilot = std::make_unique<Autopilot>(*engine, o);
    }
    void TearDown() override {
        pilot.reset();
        keep.clear();
        loginGo = nullptr;
        EngineTest::TearDown();
    }
    // A frame and a look, a second apart on the player's clock.
    bool Look() {
        engine->Tick(1.0 / 30);
        now += 1;
        return pilot->AfterFrame();
    }
    gs::Ref<widgets::UILabel> Label(const char* text) {
        gs::Ref<GameObject> o = GameObject::Create(String("Label"));
        keep.push_back(o);
        gs::Ref<widgets::UILabel> l(o->AddComponent<widgets::UILabel>());
        l->set_text(String(text));
        return l;
    }

    double now = 100;
    std::vector<std::string> lines;
    std::unique_ptr<Autopilot> pilot;
    gs::Ref<GameObject> loginGo;
    PanelKvoLogin* login = nullptr;
    std::vector<gs::Ref<GameObject>> keep;
};

class LoginScreenListTest : public login::test::LoginScreenTest {};

// A step that sees a box or a tip, or nothing for its whole time-out, ends the road naming it.
TEST_F(AutopilotTest, AFailedStepNamesWhatIsOnScreen) {
    const struct {
        const char* name;
        int box;   // 0 none, 1 box, 2 two-button box, 3 tip
        const char* failure;
    } cases[] = {
        {"box", 1, "gateway: box \"no line to the server\""},
        {"box2", 2, "gateway: box \"no line to the server\""},
        {"tip", 3, "gateway: tip \"no line to the server\""},
        {"nothing", 0, "gateway: no progress in 5 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(Look());   // first screen
        EXPECT_EQ(lines.at(0), "road: first screen: login scene");
        gs::Ref<GameObject> shown = GameObject::Create(String("Shown"));
        keep.push_back(shown);
        if (c.box == 1) shown->AddComponent<MessageBox>()->labelContent = Label("no line to the server");
        if (c.box == 2) shown->AddComponent<MessageBox2>()->labelContent = Label("no line to the server");
        if (c.box == 3) shown->AddComponent<OneTipsBox>()->labelTips = Label("no line to the server");
        int looks = 0;
        while (!Look() && ++looks < 20) {
        }
        EXPECT_LE(looks, 6);
        EXPECT_EQ(pilot->status(), 1);
        EXPECT_EQ(pilot->failure(), c.failure);
        EXPECT_EQ(lines.back().rfind("road: summary: stopped", 0), 0u) << lines.back();
    }
}

// The agreement is ticked through the button that sends its message, not by a call.
TEST_F(AutopilotTest, TicksTheAgreementThroughItsButton) {
    gs::Ref<GameObject> gou = GameObject::Create(String("Gou"));
    keep.push_back(gou);
    gou->SetActive(false);
    login->gou = gou;
    login->initDone = true;
    login->set_selectServer(Ref<ServerList>(new ServerList()));
    gs::Ref<GameObject> button = GameObject::Create(String("Agree"));
    keep.push_back(button);
    auto* b = button->AddComponent<widgets::UIButtonMessage>();
    b->target = loginGo;
    b->functionName = String("OnClickXieYi");
    for (int i = 0; i < 8 && pilot->step() != Autopilot::Step::ChannelLogin; ++i) Look();
    EXPECT_EQ(pilot->step(), Autopilot::Step::ChannelLogin) << (lines.empty() ? "" : lines.back());
    EXPECT_TRUE(gou->activeSelf());
    EXPECT_EQ(lines.back(), "road: agreement: ticked");
}

// A panel in front of the step's button is closed by its own close button before the press,
// as a player would; one without a close button covers it for good and fails the step.
TEST_F(AutopilotTest, ClosesAPanelInFrontOfAButtonByItsOwnCloseButton) {
    const struct {
        const char* name;
        bool closeButton;
        const char* failure;
    } cases[] = {
        {"closed by its button", true, ""},
        {"covered for good", false, "agreement: the OnClickXieYi button is covered by \"UI/Notice\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A camera and a UI root: 1 unit under "UI" is one screen pixel.
        gs::Ref<GameObject> ui = GameObject::Create(String("UI"));
        ui->AddComponent<widgets::UIRoot>()->Update();
        gs::Ref<GameObject> camera = GameObject::Create(String("Camera"));
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<widgets::UICamera>();
        keep.insert(keep.end(), {ui, camera});
        auto child = [](GameObject* parent, const char* name, engine::Vector3 at, engine::Vector3 size) {
            GameObject* go = GameObject::Create(String(name)).Get();
            go->transform()->SetParent(parent->transform(), false);
            go->transform()->set_localPosition(at);
            go->AddComponent<engine::BoxCollider>()->size = size;
            return go;
        };
        GameObject* button = child(ui.Get(), "Agree", {0, 0, 0}, {100, 40, 1});
        auto* b = button->AddComponent<widgets::UIButtonMessage>();
        b->target = loginGo;
        b->functionName = String("OnClickXieYi");
        GameObject* notice = child(ui.Get(), "Notice", {0, 0, -10}, {400, 300, 1});
        if (c.closeButton) {
            auto* close = child(notice, "Close", {150, 100, -1}, {40, 40, 1})->AddComponent<widgets::UIButtonActivate>();
            close->target = gs::Ref<GameObject>(notice);
            close->state = false;
        }
        gs::Ref<GameObject> gou = GameObject::Create(String("Gou"));
        keep.push_back(gou);
        gou->SetActive(false);
        login->gou = gou;
        login->initDone = true;
        login->set_selectServer(Ref<ServerList>(new ServerList()));

        for (int i = 0; i < 10 && pilot->step() < Autopilot::Step::ChannelLogin; ++i) Look();
        EXPECT_EQ(pilot->failure(), c.failure) << lines.back();
        EXPECT_EQ(gou->activeSelf(), c.closeButton);
        EXPECT_EQ(notice->activeSelf(), !c.closeButton);
        if (c.closeButton) EXPECT_EQ(lines.back(), "road: agreement: closed Notice; ticked");
    }
}

// The server list as the login scene holds it, opened by its button: the player selects the
// chosen server, in its group's tab when the opening tab lacks it, and the entry's next click
// closes the list as the game closes it.
TEST_F(LoginScreenListTest, PicksTheChosenServerInTheListAndTheListCloses) {
    const struct {
        int32_t id;
        const char* line;
    } cases[] = {
        {3, "road: server list: chosen from the list: 3 \"S3\" state 1"},             // in the opening tab
        {15, "road: server list: chosen from the list: 15 \"Fifteen\" state 0"},   // in tab 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TearDown();
        SetUp();
        uiRoot->AddComponent<widgets::UIRoot>()->Update();
        gs::Ref<GameObject> camera = GameObject::Create(String("Camera"));
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<widgets::UICamera>();
        GameObject* list = Spawn("Prefab/Login/PanelServerList", uiRoot.Get());
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->activeSelf());
        GameObject* opener = GameObject::Create(String("ServerSelect")).Get();
        opener->transform()->SetParent(uiRoot->transform(), false);
        opener->transform()->set_localPosition({0, -280, 0});
        opener->AddComponent<engine::BoxCollider>()->size = {360, 60, 1};
        auto* open = opener->AddComponent<widgets::UIButtonActivate>();
        open->target = gs::Ref<GameObject>(list);
        open->state = true;
        AddServer(3, 1);
        AddServer(15, 0, "Fifteen");
        AddServer(17, 0);
        login->initDone = true;
        login->set_selectServer(Main::gData().gServerList.Find(c.id));

        double now = 0;
        std::vector<std::string> lines;
        AutopilotOptions o;
        o.clock = [&now] { return now; };
        o.out = [&lines](const std::string& l) { lines.push_back(l); };
        Autopilot pilot(*engine, o);
        bool selected = false;
        for (int i = 0; i < 600 && pilot.step() <= Autopilot::Step::ServerList && !pilot.finished(); ++i) {
            engine->Tick(1.0 / 30);
            now += 1.0 / 30;
            pilot.AfterFrame();
            // Once selected, the game's time stops: the hider's click then sets no block, which
            // would need a live hub; the list's tweens run on real time.
            for (auto* e : engine->FindObjectsOfType<OneServerInfo>())
                if (!selected && e->gameObject()->GetComponent<HidePopup>()) {
                    selected = true;
                    engine->set_timeScale(0);
                }
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(pilot.failure().empty()) << pilot.failure();
        EXPECT_TRUE(selected);
        EXPECT_EQ(pilot.step(), Autopilot::Step::Agreement) << lines.back();
        EXPECT_EQ(lines.back().rfind(c.line, 0), 0u) << lines.back();
        EXPECT_FALSE(list->activeSelf());
        ASSERT_NE(login->selectServer(), nullptr);
        EXPECT_EQ(login->selectServer()->Id, c.id);
    }
}

}  // namespace
}  // namespace gs
