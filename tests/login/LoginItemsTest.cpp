/*
 * Drives the account rows, the loading overlay and the screenshot calls on a live test engine,
 * stepping frames by hand so that deferred effects can be told from immediate ones. The first
 * fixture wires a PanelUser's inputs, checkbox and grid and hands it to the login controller that
 * the shared fixture made; rows are then reached by SendMessage with a method name. The overlay's
 * progress is static state of PanelKvoLoading, so the steps of that test cannot be reordered: each
 * expected value starts from what the frames before it left.
 */
#include <gtest/gtest.h>

#include "LoginScreenSupport.h"
#include "login/LoginPanels.h"
#include "login/PanelUser.h"
#include "login/QuenlorSDK.h"
#include "ui/DiversePlatformPath.h"
#include "platform/widgets/UICheckbox.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UIInput.h"

namespace gs {
namespace {

using namespace gs::login::test;

class AccountHisTest : public LoginScreenTest {
protected:
    void SetUp() override {
        // Has to run first: it brings up the engine and creates login, which the lines below
        // already use.
        LoginScreenTest::SetUp();
        userGo = GameObject::Create(String("PanelUser"));
        user = userGo->AddComponent<PanelUser>();
        login->user = gs::Ref<PanelUser>(user);
        account = GameObject::Create(String("Account"));
        password = GameObject::Create(String("Password"));
        user->ipLoginAccount = account->AddComponent<widgets::UIInput>();
        user->ipLoginPassword = password->AddComponent<widgets::UIInput>();
        select = GameObject::Create(String("Select"));
        user->cbLoginSelect = select->AddComponent<widgets::UICheckbox>();
        gridGo = GameObject::Create(String("Grid"));
        user->gridAccountList = gridGo->AddComponent<widgets::UIGrid>();
        // One column of 40-unit rows, so the second row sits at y -40. That is where the deletion
        // test expects carol once alice is gone.
        user->gridAccountList->arrangement = widgets::UIGrid::Arrangement::Vertical;
        user->gridAccountList->cellHeight = 40;
        Frames(1);
    }
    void TearDown() override {
        // The references are dropped before the base teardown ends the engine. user is a plain
        // pointer that is not cleared and must not be used after this.
        userGo = account = password = select = gridGo = nullptr;
        LoginScreenTest::TearDown();
    }
    gs::Ref<GameObject> userGo, account, password, select, gridGo;
    PanelUser* user = nullptr;
};

TEST_F(AccountHisTest, RowsFillTheLoginFaceAndADeletedRowRepositionsTheRest) {
    OneAccountHis* rows[3];
    const char* names[] = {"alice", "bob", "carol"};
    for (int i = 0; i < 3; ++i) {
        rows[i] = OneAccountHis::NewInstance(gridGo.Get(), String(names[i]));
        ASSERT_NE(rows[i], nullptr);
        EXPECT_EQ(S(rows[i]->loginName()), names[i]);
    }
    user->gridAccountList->Reposition();
    // Taken before the deletion as the yardstick for whether the grid has been laid out again.
    const float carolY = rows[2]->gameObject()->transform()->localPosition().y;

    // Ticked on purpose, so that the click has something to undo: choosing a row fills in the
    // name, unticks this box and puts the password prompt back.
    user->cbLoginSelect->set_isChecked(true);
    rows[1]->gameObject()->SendMessage(String("OnClick"), nullptr, engine::SendMessageOptions::RequireReceiver);
    EXPECT_EQ(S(user->ipLoginAccount->text()), "bob");
    EXPECT_FALSE(user->cbLoginSelect->isChecked());
    EXPECT_EQ(S(user->ipLoginPassword->defaultText()), "MSG_PASSWORD_TIPS");

    // The row's delete button calls its item by name.
    GameObject* del = rows[0]->gameObject()->transform()->Find(String("Delete"))->gameObject();
    del->SendMessage(String("OnClick"), nullptr, engine::SendMessageOptions::RequireReceiver);
    EXPECT_EQ(gridGo->transform()->childCount(), 2);   // gone at once
    EXPECT_FLOAT_EQ(rows[2]->gameObject()->transform()->localPosition().y, carolY);   // not yet
    // The row leaves the grid in the same call, but the layout follows within the next two frames.
    // Code that reads positions right after a deletion still sees the old ones.
    Frames(2);
    EXPECT_FLOAT_EQ(rows[2]->gameObject()->transform()->localPosition().y, -40);
}

TEST_F(AccountHisTest, WithoutTheTemplateNoRow) {
    // The shared SetUp copies the templates again before each test, so this removal does not reach
    // the next one.
    std::filesystem::remove(root / "res/Static/Prefab/OneAccountHis.prefab");
    EXPECT_EQ(OneAccountHis::NewInstance(gridGo.Get(), String("x")), nullptr);
    EXPECT_TRUE(Logged("OneAccountHis==null"));
}

class LoadingOverlayTest : public LoginScreenTest {};

TEST_F(LoadingOverlayTest, OneOverlaySmoothedToItsTargetThenHidden) {
    EXPECT_FALSE(PanelKvoLoading::activeSelf());
    PanelKvoLoading::ShowLoading();
    PanelKvoLoading* first = PanelKvoLoading::mSelfInstance.Lock().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(PanelKvoLoading::activeSelf());
    EXPECT_EQ(first->gameObject()->transform()->localPosition().z, -1.1f);
    // The steps add up: 0.5 + 0.7 = 1.2, cut to 1.0. Only the limit moves here; the shown progress
    // waits for a frame, hence 0.00/1.00 below.
    PanelKvoLoading::set_loadingStepIn(0.5f);
    PanelKvoLoading::set_loadingStepIn(0.7f);
    EXPECT_EQ(PanelKvoLoading::loadingStepLimit, 1.0f);   // capped
    EXPECT_EQ(S(PanelKvoLoading::strPercent()), "0.00/1.00");
    // A frame moves the progress by (limit - step) * k, here 0 + 1.0 * 0.02 = 0.02.
    Frames(1, 0.02);
    EXPECT_NEAR(PanelKvoLoading::loadingStep, 0.02f, 1e-6);   // k = dt below 0.05
    EXPECT_NEAR(first->processBarFront->fillAmount(), 0.02f, 1e-6);
    // With k equal to the frame time, a one-second frame would jump straight to the target. The
    // cap gives 0.02 + 0.98 * 0.05 = 0.069 instead.
    Frames(1, 1.0);
    EXPECT_NEAR(PanelKvoLoading::loadingStep, 0.02f + 0.98f * 0.05f, 1e-6);   // k capped at 0.05

    const int32_t before = PanelKvoLoading::lastRandomIndex;
    // The gap to 1.0 shrinks to 95 % with each frame, so from 0.931 it takes about 89 frames to
    // fall below 0.01; 400 leave ample room.
    Frames(400, 0.05);   // reaches 0.99: hidden, reset, a new background picked
    EXPECT_FALSE(PanelKvoLoading::activeSelf());
    EXPECT_EQ(PanelKvoLoading::loadingStep, 0.0f);
    EXPECT_EQ(PanelKvoLoading::loadingStepLimit, 0.0f);
    // The new index must differ from the last one. A plain random pick out of five would repeat it
    // about one time in five and fail here now and then.
    EXPECT_NE(PanelKvoLoading::lastRandomIndex, before);
    EXPECT_GE(PanelKvoLoading::lastRandomIndex, 0);
    EXPECT_LT(PanelKvoLoading::lastRandomIndex, 5);

    PanelKvoLoading::ShowLoading();   // the kept overlay again, reset
    EXPECT_EQ(PanelKvoLoading::mSelfInstance.Lock().Get(), first);
    EXPECT_TRUE(PanelKvoLoading::activeSelf());
    PanelKvoLoading::HideLoading();
    EXPECT_FALSE(PanelKvoLoading::activeSelf());
}

// A share takes its screenshot at the end of the frame only for an image message; a photo always.
TEST_F(LoadingOverlayTest, ShareAndPhotoShots) {
    gs::Ref<GameObject> sdkGo = GameObject::Create(String("QuenlorSDK"));
    sdkGo->AddComponent<QuenlorSDK>();
    Frames(1);
    // rfind with position 0 can match only at the start of the name, so this counts the files that
    // begin with ScreenShot.
    auto shots = [&] {
        int n = 0;
        for (const auto& f : std::filesystem::directory_iterator(S(DiversePlatformPath::GetLocalDataPath())))
            n += f.path().filename().string().rfind("ScreenShot", 0) == 0;
        return n;
    };
    const struct {
        const char* msgType;
        int shots;
    } cases[] = {{"txt", 0}, {"img", 1}};
    for (const auto& c : cases) {
        // Files of an earlier case are removed so that each case counts from zero.
        for (const auto& f : std::filesystem::directory_iterator(S(DiversePlatformPath::GetLocalDataPath())))
            if (f.path().filename().string().rfind("ScreenShot", 0) == 0) std::filesystem::remove(f.path());
        QuenlorSDK::Share(String("s"), String(c.msgType), String("m"), engine::Rect(0, 0, 100, 100), nullptr, 80);
        EXPECT_EQ(shots(), 0);   // not before the end of the frame
        Frames(1);
        EXPECT_EQ(shots(), c.shots) << c.msgType;
    }
    engine::Engine::Get().Tick(1.5);   // another second: another file name
    QuenlorSDK::SavePhoto(engine::Rect(0, 0, 100, 100), 80);
    Frames(1);
    EXPECT_GE(shots(), 1);
}

}  // namespace
}  // namespace gs
