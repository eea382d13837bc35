/*
 * Checks that the login classes can be reached by name, as engine components and as types for
 * scripts, and then runs a script that uses them on a live controller. Registration has to come
 * before any lookup, because names are resolved through tables it fills. The script's printed
 * lines are compared with the expected text, and afterwards the host side is inspected for the
 * effects. The clock, the asset lists and the chosen server are global, so the script test sets
 * what it needs.
 */
#include <gtest/gtest.h>

#include "login/LoginBindings.h"
#include "login/PanelKvoLogin.h"
#include "platform/engine/EngineTestSupport.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/HostType.h"

namespace gs {
namespace {

class LoginBindingsTest : public engine::test::EngineTest {};

TEST_F(LoginBindingsTest, ComponentsAreMadeByNameAndScriptClassesAreBound) {
    RegisterLoginBindings();
    // The second call is deliberate: registering again must leave every lookup below working.
    RegisterLoginBindings();
    for (const char* name : {"PanelKvoLogin", "PanelDownloadAndLoading", "ChannelSDKHandle", "QuenlorSDK", "UserSystem"})
        EXPECT_TRUE(engine::ComponentRegistry::Create(String(name))) << name;
    for (const char* name : {"PanelKvoLogin", "QuenlorSDK", "UserSystem", "PanelKvoLogin+AssetContent"})
        EXPECT_TRUE(HostType::Find(String(name))) << name;
    // This class can be created as a component but is not offered to scripts as a type.
    EXPECT_FALSE(HostType::Find(String("ChannelSDKHandle")));
    // Members spelled as the scripts spell them.
    const struct {
        const char* type;
        const char* member;
    } members[] = {{"PanelKvoLogin", "selectServer"},        {"PanelKvoLogin", "abContents"},
                   {"PanelKvoLogin", "mMinWaitTime"},        {"PanelKvoLogin", "CreateAssetContent"},
                   {"PanelKvoLogin", "StartCorLoadCS"},      {"PanelKvoLogin", "httpGet"},
                   {"PanelKvoLogin", "httpPost"},            {"PanelKvoLogin", "OnDownloadConfrimOK"},
                   {"PanelKvoLogin", "OnDownloadConfrimCancel"}, {"PanelDownloadAndLoading", "LoadMainMenu"},
                   {"PanelDownloadAndLoading", "loadingStepIn"}};
    for (const auto& m : members) {
        const HostType* t = HostType::Find(String(m.type));
        ASSERT_NE(t, nullptr) << m.type;
        const String n(m.member);
        // A script name may be bound as a field, a property or a set of method overloads, and any
        // one of them will do.
        EXPECT_TRUE(t->GetField(n) || t->GetProperty(n) || !t->GetMethods(n).empty()) << m.type << "." << m.member;
    }
}

}  // namespace
}  // namespace gs

#include <chrono>
#include <sstream>
#include <thread>

#include "core/CoreDataBindings.h"
#include "core/Main.h"
#include "core/ScriptTypeTable.h"
#include "platform/clr/Clock.h"
#include "platform/engine/Bindings.h"
#include "script/ScriptRunner.h"

namespace gs {
namespace {

// A script as the downloaded ones are written: the keywords of the type table only.
TEST_F(LoginBindingsTest, AScriptReadsTheWaitMarkAndCallsTheController) {
    engine::RegisterEngineBindings();
    RegisterCoreDataBindings();
    RegisterLoginBindings();
    // The static initialiser adds the type table registration once per process, however often this
    // test is repeated.
    static const bool registered = [] {
        ScriptRunner::AddHostRegistration([](VKS_Environment& env) { RegisterScriptTypeTable(env); });
        return true;
    }();
    (void)registered;
    // With the clock fixed at 18:00:00, the mark set 5 s ahead must print as exactly "18:00:05".
    // The old clock is kept so that it can be put back at the end.
    const auto previous = SetClock(std::make_shared<FixedClock>(DateTime(2026, 12, 30, 18, 0, 0).Ticks()));
    PanelKvoLogin::mMinWaitTime = DateTime::Now().AddSeconds(5);
    Ref<engine::GameObject> go = engine::GameObject::Create(String("Login"));
    auto* panel = go->AddComponent<PanelKvoLogin>();
    for (auto& l : PanelKvoLogin::abContents) l.clear();
    // These two entries sit under the Csv kind, the only list filled, so the script prints "1 2":
    // one kind present and two entries in it.
    PanelKvoLogin::abContents[1].push_back(AssetContent::Create(String("http://h/ab/a.ab|10"), BundleType::Csv));
    PanelKvoLogin::abContents[1].push_back(AssetContent::Create(String("http://h/ab/b.ab|20"), BundleType::Csv));
    // Each trace writes one line of the expected output. An entry without a size gives null, hence
    // "True", and the null argument to StartCorLoadCS must surface as an exception the script can
    // catch. The request goes to a local port where a refused connection is expected.
    const char* program = R"(
class Program {
    public static void Main() {
        trace PanelKvoLogin.mMinWaitTime.ToString("HH:mm:ss");
        PanelKvoLogin p = GameObject.Find("Login").GetComponent("PanelKvoLogin") as PanelKvoLogin;
        PanelKvoLogin.AssetContent ac = p.CreateAssetContent("http://h/ab/tables.ab|1,024", ResourceManager.BundleType.Csv);
        trace ac.fileName + " " + ac.size;
        trace p.CreateAssetContent("no size here", ResourceManager.BundleType.Csv) == null;
        trace PanelKvoLogin.abContents.Count + " " + PanelKvoLogin.abContents[ResourceManager.BundleType.Csv].Count;
        ServerList s = new ServerList();
        s.Id = 4;
        s.HostName = "Four";
        p.selectServer = s;
        trace p.selectServer.HostName;
        try {
            p.StartCorLoadCS(null);
        } catch (Exception e) {
            trace "refused";
        }
        p.httpGet("http://127.0.0.1:1/refused");
    }
}
)";
    std::ostringstream out, err;
    const int rc = ScriptRunner::Run({{String("login_names.cs"), String(program)}}, String("Program.Main"), out, err);
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_EQ(out.str(), "18:00:05\ntables.ab 1024\nTrue\n1 2\nFour\nrefused\n") << err.str();
    // The setter is the host's: the chosen server is remembered.
    ASSERT_NE(panel->selectServer(), nullptr);
    EXPECT_EQ(panel->selectServer()->Id, 4);
    EXPECT_EQ(Main::ServerId, 4);
    // The request runs on the controller and its error is logged.
    EXPECT_TRUE(Logged("PanelKvoLogin:httpGethttp://127.0.0.1:1/refused"));
    // Uses steady_clock because the game clock is fixed and would never reach a deadline. Frames
    // are run inside the loop since the request needs them to progress.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);   // only a hang runs into it
    while (!Logged("PanelKvoLogin:httpGet error=") && std::chrono::steady_clock::now() < deadline) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(Logged("PanelKvoLogin:httpGet error="));
    // The clock and the lists are static and would otherwise carry over into later tests.
    SetClock(previous);
    for (auto& l : PanelKvoLogin::abContents) l.clear();
}

}  // namespace
}  // namespace gs
