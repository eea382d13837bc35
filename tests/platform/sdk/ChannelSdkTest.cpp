#include <gtest/gtest.h>

#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/reflect/Value.h"
#include "platform/sdk/AndroidSide.h"
#include "platform/sdk/ChannelSdk.h"

namespace gs::sdk {
namespace {

using engine::Component;
using engine::GameObject;
using engine::test::S;

// Keeps every message it receives with its parsed JSON argument.
class Listener : public Component {
public:
    struct Got {
        std::string name;
        nlohmann::json body;
        int64_t frame;
    };
    std::vector<Got> got;
    bool ReceiveMessage(const String& name, const gs::Value* arg) override {
        std::string text = arg && arg->IsString() ? S(arg->AsString()) : std::string();
        got.push_back({S(name), nlohmann::json::parse(text, nullptr, false), engine::Time::frameCount()});
        return true;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& g : got) out.push_back(g.name);
        return out;
    }
};

class SdkTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hub = GameObject::Create(String(ChannelSdk::kListenerObject));
        listener = hub->AddComponent<Listener>();
    }
    void TearDown() override {
        ChannelSdk::Uninstall();
        AndroidSide::Uninstall();
        hub = nullptr;
        EngineTest::TearDown();
    }
    gs::Ref<GameObject> hub;
    Listener* listener = nullptr;
};

TEST_F(SdkTest, LoginNeedsAnInitWithTheConfiguredKeysAndAnswersAFrameLater) {
    ChannelSdk& sdk = ChannelSdk::Install(*engine, {{"appId", "app"}, {"appKey", "key"}, {"userId", "123"}});
    sdk.Login();
    sdk.Init(String("app"), String("wrong"));
    EXPECT_TRUE(listener->got.empty());
    Frames(1);
    EXPECT_EQ(listener->Names(), (std::vector<std::string>{"onLoginFailed", "onInitFailed"}));
    EXPECT_FALSE(sdk.inited());

    sdk.Init(String("app"), String("key"));
    sdk.Login();
    Frames(1);
    ASSERT_EQ(listener->got.size(), 4u);
    EXPECT_EQ(listener->got[2].name, "onInitSuccess");
    const auto& user = listener->got[3].body;
    EXPECT_EQ(listener->got[3].name, "onLoginSuccess");
    EXPECT_EQ(user["userId"], "123");
    EXPECT_EQ(user["token"], ChannelSdk::ProcessToken());
    EXPECT_EQ(ChannelSdk::ProcessToken().size(), 32u);
    EXPECT_EQ(sdk.ChannelType(), 5);
    EXPECT_EQ(S(sdk.UserId()), "123");
    // The key is a secret: the recorded call does not hold it.
    EXPECT_EQ(sdk.calls()[1].args["appKey"], "***");

    sdk.Logout();
    Frames(1);
    EXPECT_EQ(listener->got.back().name, "onLogoutSuccess");
    EXPECT_TRUE(S(sdk.UserId()).empty());
}

TEST_F(SdkTest, ConfiguredAnswersPickTheResult) {
    struct Case {
        nlohmann::json config;
        std::string privacy, login, pay;
    };
    const Case cases[] = {
        {nlohmann::json::object(), "onPrivaceAgree", "onLoginSuccess", "onPaySuccess"},
        {{{"privacy", "refuse"}, {"pay", "cancel"}}, "onPrivaceRefuse", "onLoginSuccess", "onPayCancel"},
        {{{"login", "fail"}, {"pay", "success"}}, "onPrivaceAgree", "onLoginFailed", "onPayFailed"},
        {{{"pay", "fail"}}, "onPrivaceAgree", "onLoginSuccess", "onPayFailed"},
    };
    for (const auto& c : cases) {
        listener->got.clear();
        ChannelSdk& sdk = ChannelSdk::Install(*engine, c.config);
        sdk.ShowPrivacy();
        sdk.Init(String("gameshell"), String("gameshell-key"));
        sdk.Login();
        sdk.Pay({{"cpOrderId", "ord"}, {"extraParam", "1:6:9:p3:3"}}, nlohmann::json::object());
        Frames(1);
        ASSERT_EQ(listener->got.size(), 4u) << c.config.dump();
        EXPECT_EQ(listener->got[0].name, c.privacy);
        EXPECT_EQ(listener->got[2].name, c.login);
        EXPECT_EQ(listener->got[3].name, c.pay);
        EXPECT_EQ(listener->got[3].body["cpOrderId"], "ord");
        EXPECT_EQ(listener->got[3].body["extraParam"], "1:6:9:p3:3");
        EXPECT_TRUE(sdk.Called("pay"));
    }
}

TEST_F(SdkTest, FunctionCodesExitDialogAndSwitch) {
    ChannelSdk& sdk = ChannelSdk::Install(*engine, {{"exitDialog", false}, {"functions", {102}}});
    EXPECT_FALSE(sdk.HasExitDialog());
    EXPECT_TRUE(sdk.IsFunctionSupported(102));
    EXPECT_FALSE(sdk.IsFunctionSupported(101));
    sdk.CallFunction(101);
    sdk.Init(String("gameshell"), String("gameshell-key"));
    sdk.SwitchAccount();
    Frames(1);
    EXPECT_EQ(listener->Names(), (std::vector<std::string>{"onFailed", "onInitSuccess", "onSwitchAccountSuccess"}));
    EXPECT_NE(listener->got[2].body["userId"], "123");   // another account
    EXPECT_TRUE(ChannelSdk::Install(*engine).HasExitDialog());
}

TEST_F(SdkTest, AndroidSideReportsInitMasksPasswordsAndEndsTheEngineOnExit) {
    gs::Ref<GameObject> facade = GameObject::Create(String(AndroidSide::kFacadeObject));
    Listener* f = facade->AddComponent<Listener>();
    AndroidSide& android = AndroidSide::Install(*engine);
    android.Start();
    android.SendLoginResult(String("acc"), String("s#cret"), String("ch"), 7);
    EXPECT_TRUE(f->got.empty());
    Frames(1);
    ASSERT_EQ(f->Names(), (std::vector<std::string>{"OnInitOK", "OnLoginResult"}));
    EXPECT_EQ(android.sent()[1], "OnLoginResult:acc#***#cret#ch#7");

    android.Call(String("com.unity3d.player.UnityPlayer"), String("currentActivity"));
    EXPECT_EQ(engine->platform().androidCalls().size(), 1u);
    EXPECT_FALSE(engine->quitRequested());
    android.Call(String("java.lang.System"), String("exit"), {String("3")});
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(android.exitCode(), 3);
    android.EndProcess(0);   // the first status stands
    EXPECT_EQ(android.exitCode(), 3);
    facade = nullptr;
}

TEST_F(SdkTest, ExitGameEndsWithZeroAndPushPluginBindsAToken) {
    AndroidSide& android = AndroidSide::Install(*engine);
    PushPlugin::Register(*engine, String(ChannelSdk::kListenerObject));
    PushPlugin::Register(*engine, String(ChannelSdk::kListenerObject), {{"fail", true}});
    Frames(1);
    ASSERT_EQ(listener->Names(), (std::vector<std::string>{"OnPushRequestSucc", "OnPushRequestErr"}));
    EXPECT_EQ(listener->got[0].body["selector"], "bindDeviceToken:");
    ChannelSdk::Install(*engine).ExitGame();
    EXPECT_EQ(android.exitCode(), 0);
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace gs::sdk
