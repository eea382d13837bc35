#include <gtest/gtest.h>

#include "core/HubServices.h"
#include "login/Autopilot.h"
#include "login/LoginBindings.h"
#include "login/PanelKvoLogin.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/widgets/UIButtons.h"
#include "platform/widgets/UILabel.h"
#include "ui/Boxes.h"
#include "ui/Items.h"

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

}  // namespace
}  // namespace gs
