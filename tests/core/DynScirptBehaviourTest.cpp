// The script behaviour host in the headless engine: a panel's events in order, the throttled
// update, the panel registry's show and close cases, calls by name and by list, the helper's
// contract with the class, and the worker calling beside the main thread.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/BgTheadManager.h"
#include "core/CsvTable.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "core/ScriptInstanceHelper.h"
#include "platform/clr/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Tweens.h"
#include "script/VKS_Content.h"
#include "ScriptHostSupport.h"

namespace gs::test {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

const char* kPanels = R"(
class Panel {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public int updates = 0;
    public void OnScriptAwake() { Logger.LogInfo("ev:awake"); }
    public void OnScriptEnable() { Logger.LogInfo("ev:enable"); }
    public void OnScriptStart() { Logger.LogInfo("ev:start"); }
    public void Update(float dt) { updates = updates + 1; Logger.LogInfo("ev:update"); }
    public void OnScriptDisable() { Logger.LogInfo("ev:disable"); }
    public void OnScriptDestroy() { Logger.LogInfo("ev:destroy"); }
    public void Hello(object a, object b) { Logger.LogInfo("ev:hello " + a + "," + b); }
    public void Three(object a, object b, object c) { Logger.LogInfo("ev:three " + a + "|" + b + "|" + c); }
    public void Nothing() { Logger.LogInfo("ev:nothing"); }
    public void Slow() { Logger.LogInfo("ev:slow start"); Thread.Sleep(2000); Logger.LogInfo("ev:slow done"); }
    public void Boom() { int z = 0; int q = 5 / z; }
    public void Outer() { Logger.LogInfo("ev:outer"); Inner(); }
    public void Inner() { object o = null; o.ToString(); }
    public static void OnScriptClick() { Logger.LogInfo("ev:static click"); }
    public void SetRate(float r) { dsb.scriptUpdateFPS = r; }
    public void DropHelper() { dsb.instanceHelper = null; Logger.LogInfo("ev:dropped"); }
    public void Held() { Logger.LogInfo("ev:held"); Thread.Sleep(300); Logger.LogInfo("ev:held done"); }
}
class Failing {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public void Update(float dt) { object o = null; o.ToString(); }
}
class NoMembers {
    public void OnScriptAwake() { Logger.LogInfo("ev:nomembers awake"); }
}
)";

class BehaviourTest : public PoolTest {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gs_dsb_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (const char* d : {"data", "res", "streaming", "scenes"}) fs::create_directories(root / d);
        engine::EngineConfig cfg;
        cfg.dataFolder = root / "data";
        cfg.resourcesFolder = root / "res";
        cfg.streamingAssetsFolder = root / "streaming";
        cfg.scenesFolder = root / "scenes";
        eng = std::make_unique<engine::Engine>(cfg);
        PoolTest::SetUp();
        Compile(kPanels, {"Panel", "Failing", "NoMembers"});
        DynScirptBehaviour::SetInterfaceLoader([this](const String& name) -> engine::GameObject* {
            for (auto& t : templates)
                if (t->name() == name) return t.Get();
            return nullptr;
        });
    }
    void TearDown() override {
        BgTheadManager::Stop();
        DynScirptBehaviour::Init();
        eng->Tick(0.01);
        DynScirptBehaviour::SetInterfaceLoader(nullptr);
        templates.clear();
        PoolTest::TearDown();
        eng.reset();
        fs::remove_all(root);
    }
    // A panel template named `name` driven by the class `cls`.
    DynScirptBehaviour* Template(const char* name, const char* cls, float fps = -1) {
        Ref<engine::GameObject> t = eng->CreateTemplate(String(name));
        auto* d = t->AddComponent<DynScirptBehaviour>();
        d->scriptFileName = String(cls);
        d->scriptUpdateFPS = fps;
        templates.push_back(t);
        return d;
    }
    // The hub's late update carries out DestoryDelay; there is no hub here.
    static void FlushDestroys() {
        auto queued = std::move(Main::mDestoryDelay());
        Main::mDestoryDelay().clear();
        for (const auto& d : queued) d.Destory();
    }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& e : capture.Entries()) {
            std::string t = e.text.ToUtf8();
            if (t.rfind("ev:", 0) == 0) out.push_back(t.substr(3));
        }
        return out;
    }
    int Count(const std::string& ev) {
        int n = 0;
        for (const auto& e : Events()) n += e == ev;
        return n;
    }
    fs::path root;
    std::unique_ptr<engine::Engine> eng;
    std::vector<Ref<engine::GameObject>> templates;
};

TEST_F(BehaviourTest, EventsInOrderAndTheThrottledUpdate) {
    Template("P120", "Panel", 120);
    Template("P10", "Panel", 10);
    Template("Pnever", "Panel");
    DynScirptBehaviour* p = DynScirptBehaviour::ShowPanel(String("P120"), nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"awake", "enable"}));   // inside the instantiation
    EXPECT_EQ(DynScirptBehaviour::GetPanel(String("P120")), p);
    for (int i = 0; i < 3; ++i) eng->Tick(1.0 / 30);
    EXPECT_EQ(Events(), (std::vector<std::string>{"awake", "enable", "start", "update", "update", "update"}));
    capture.Clear();
    DynScirptBehaviour::ShowPanel(String("P10"), nullptr);
    DynScirptBehaviour::ShowPanel(String("Pnever"), nullptr);
    DynScirptBehaviour::ClosePanel(String("P120"), true);
    FlushDestroys();
    for (int i = 0; i < 12; ++i) eng->Tick(0.03);
    // P120 once more before its end of frame; P10 whenever more than 0.1 s gathered (every
    // 4th frame of 0.03 s); the default rate never.
    EXPECT_EQ(Count("update"), 1 + 3);
    EXPECT_EQ(Count("destroy"), 1);
    EXPECT_EQ(DynScirptBehaviour::GetPanel(String("P120")), nullptr);
}

// The rate changed after the start, by the host, by the script or from another thread: the
// interval fixed at the start holds (-1 and 120: every frame; 0: never).
TEST_F(BehaviourTest, RateChangedAfterTheStart) {
    enum How { Host, Script, OtherThread };
    struct Case {
        const char* name;
        float startRate;
        std::vector<float> later;   // each applied, then 3 frames counted
        How how;
        std::vector<int> updates;
    };
    const Case cases[] = {
        {"default then positive", -1, {30, -1, 30}, Host, {3, 0, 3}},
        {"by the script", -1, {30, 0, 5}, Script, {3, 0, 3}},
        {"from another thread", 120, {-1, 120}, OtherThread, {0, 3}},
        {"started at 0", 0, {30}, Host, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Template(c.name, "Panel", c.startRate);
        DynScirptBehaviour* p = DynScirptBehaviour::ShowPanel(String(c.name), nullptr);
        ASSERT_NE(p, nullptr);
        eng->Tick(1.0 / 30);   // the start fixes the interval
        for (std::size_t i = 0; i < c.later.size(); ++i) {
            const float r = c.later[i];
            if (c.how == Host) p->scriptUpdateFPS = r;
            else if (c.how == Script) p->CallFunction(String("SetRate"), {Value(r)});
            else std::thread([&] { p->scriptUpdateFPS = r; }).join();
            EXPECT_EQ(static_cast<float>(p->scriptUpdateFPS), r);
            capture.Clear();
            for (int f = 0; f < 3; ++f) eng->Tick(1.0 / 30);
            EXPECT_EQ(Count("update"), c.updates[i]) << "after rate " << r;
        }
        DynScirptBehaviour::ClosePanel(String(c.name), true);
        FlushDestroys();
        eng->Tick(1.0 / 30);
    }
}

TEST_F(BehaviourTest, ClosePanelCases) {
    Template("Del", "Panel");
    Template("Hidden", "Panel");
    Template("Active", "Panel");
    Template("Kept", "Panel")->keepInMemory = true;
    for (const char* n : {"Del", "Hidden", "Active", "Kept"}) ASSERT_NE(DynScirptBehaviour::ShowPanel(String(n), nullptr), nullptr);
    eng->Tick(0.01);
    DynScirptBehaviour::GetPanel(String("Hidden"))->gameObject()->SetActive(false);
    for (const char* n : {"Del", "Hidden", "Active", "Kept"}) DynScirptBehaviour::ClosePanel(String(n), std::string(n) == "Del");
    FlushDestroys();
    eng->Tick(0.01);
    eng->Tick(0.01);
    EXPECT_TRUE(DynScirptBehaviour::isNotExist(String("Del")));
    EXPECT_TRUE(DynScirptBehaviour::isExist(String("Hidden")));   // deactivated, still registered
    EXPECT_TRUE(DynScirptBehaviour::IsPanelHidden(String("Hidden")));
    EXPECT_TRUE(DynScirptBehaviour::isNotExist(String("Active")));   // no tweens: released at once
    EXPECT_TRUE(DynScirptBehaviour::isExist(String("Kept")));
    EXPECT_FALSE(DynScirptBehaviour::IsShow(String("Kept")));
    // Showing it again brings back the same panel, one entry.
    DynScirptBehaviour* kept = DynScirptBehaviour::GetPanel(String("Kept"));
    EXPECT_EQ(DynScirptBehaviour::ShowPanel(String("Kept"), nullptr, engine::Vector3(1, 2, 3)), kept);
    EXPECT_TRUE(DynScirptBehaviour::IsShow(String("Kept")));
    EXPECT_EQ(kept->transform()->localPosition().y, 2);
    // Unknown names: a warning and nothing else.
    EXPECT_EQ(DynScirptBehaviour::ShowPanel(String("Nope"), nullptr), nullptr);
    EXPECT_TRUE(LogHas(capture, "can't loadNope"));
    DynScirptBehaviour::ClosePanel(String("Nope"), true);
    EXPECT_TRUE(DynScirptBehaviour::IsPanelHidden(String("Nope")));
    EXPECT_FALSE(DynScirptBehaviour::IsShow(String("Nope")));
}

// The show tween (group 1) has run forward; closing plays it backwards and the panel goes
// once it is back; showing the panel again meanwhile keeps it. Other groups stay still.
TEST_F(BehaviourTest, ClosePanelPlaysGroupOneBackwardsAndAReopenKeepsThePanel) {
    for (const char* n : {"Hide", "Reopen"}) {
        DynScirptBehaviour* t = Template(n, "Panel");
        auto* show = t->gameObject()->AddComponent<widgets::TweenScale>();
        show->tweenGroup = 1;
        show->duration = 0.5f;
        auto* other = t->gameObject()->AddComponent<widgets::TweenAlpha>();
        other->tweenGroup = 2;
        other->set_enabled(false);
    }
    const auto tween = [](const char* n, int group) -> widgets::UITweener* {
        DynScirptBehaviour* p = DynScirptBehaviour::GetPanel(String(n));
        if (!p || !engine::Alive(p->gameObject())) return nullptr;
        for (auto* t : p->gameObject()->GetComponents<widgets::UITweener>())
            if (t->tweenGroup == group) return t;
        return nullptr;
    };
    const auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            eng->Tick(0.05);
            FlushDestroys();
        }
    };
    for (const char* n : {"Hide", "Reopen"}) ASSERT_NE(DynScirptBehaviour::ShowPanel(String(n), nullptr), nullptr);
    ticks(14);   // 0.7 s: the show tweens are done
    for (const char* n : {"Hide", "Reopen"}) {
        ASSERT_NE(tween(n, 1), nullptr) << n;
        EXPECT_FALSE(tween(n, 1)->enabled()) << n;
        EXPECT_FLOAT_EQ(tween(n, 1)->tweenFactor(), 1) << n;
        DynScirptBehaviour::ClosePanel(String(n), false);
        EXPECT_TRUE(tween(n, 1)->enabled()) << n;
        EXPECT_EQ(tween(n, 1)->direction(), widgets::AnimationOrTween::Direction::Reverse) << n;
        EXPECT_FALSE(tween(n, 2)->enabled()) << n;
    }
    ticks(4);   // 0.2 s into the hide
    EXPECT_TRUE(DynScirptBehaviour::isExist(String("Hide")));
    EXPECT_LT(tween("Hide", 1)->tweenFactor(), 1);
    DynScirptBehaviour* reopened = DynScirptBehaviour::GetPanel(String("Reopen"));
    DynScirptBehaviour::ShowPanel(String("Reopen"));
    EXPECT_EQ(tween("Reopen", 1)->direction(), widgets::AnimationOrTween::Direction::Forward);
    ticks(16);   // 0.8 s: the hide would be over long since
    EXPECT_TRUE(DynScirptBehaviour::isNotExist(String("Hide")));
    EXPECT_EQ(DynScirptBehaviour::GetPanel(String("Hide")), nullptr);
    EXPECT_EQ(DynScirptBehaviour::GetPanel(String("Reopen")), reopened);
    EXPECT_TRUE(DynScirptBehaviour::IsShow(String("Reopen")));
    EXPECT_FLOAT_EQ(tween("Reopen", 1)->tweenFactor(), 1);
    EXPECT_EQ(Count("destroy"), 1);
}

TEST_F(BehaviourTest, CallsByNameListAndText) {
    Template("Calls", "Panel");
    DynScirptBehaviour* p = DynScirptBehaviour::ShowPanel(String("Calls"), nullptr);
    ASSERT_NE(p, nullptr);
    p->CallFunction(String("Hello"), {Value(int32_t(5)), Value(String("x"))});
    p->CallFunction(String("Missing"), {Value(int32_t(1))});   // silently skipped
    auto list = [](std::initializer_list<Value> vs) {
        Ref<ListObject> l = MakeList(CoreTypes().Object);
        for (const Value& v : vs) l->Add(v);
        return Value(l);
    };
    p->CallWithList(list({Value(String("Nothing"))}));
    std::vector<Value> ten(10, Value(String("Nothing")));
    Ref<ListObject> big = MakeList(CoreTypes().Object);
    for (auto& v : ten) big->Add(v);
    p->CallWithList(Value(big));                     // ten elements: nothing
    p->CallWithList(list({Value(int32_t(3))}));      // no name first: nothing
    p->CallWithList(Value());
    p->MemberCallEx(String("Three+a++c"));
    p->OnClick();                                    // a static of that name counts as absent
    EXPECT_EQ(Events(), (std::vector<std::string>{"awake", "enable", "hello 5,x", "nothing", "three a||c"}));
    EXPECT_TRUE(LogHas(capture, "MemberCallEx:Three+a++c"));
    // Slots.
    EXPECT_EQ(p->GetInt(String("k"), 7), 7);
    p->SetInt(String("k"), 3);
    EXPECT_EQ(p->GetInt(String("k"), 7), 3);
    EXPECT_FALSE(p->GetBool(String("getMessageWhileNotActiveInHierarchy"), false));
}

TEST_F(BehaviourTest, HelperContractWithTheClass) {
    Template("NoMembers", "NoMembers");
    Template("Classless", "NoSuchClass");
    Template("Failing", "Failing", 120);
    // Fast fail for a class that never loads (the pool's clock moves 4.8 s in no time).
    ForTestScript::Platform plat;
    plat.processorCount = [] { return 1; };
    auto fake = std::make_shared<std::atomic<int64_t>>(0);
    plat.now = [fake] { return steady_clock::time_point(milliseconds(fake->load())); };
    plat.sleep = [fake](milliseconds d) { fake->fetch_add(d.count()); };
    ForTestScript::SetPlatform(plat);
    DynScirptBehaviour* nm = DynScirptBehaviour::ShowPanel(String("NoMembers"), nullptr);
    ASSERT_NE(nm, nullptr);
    EXPECT_FALSE(nm->instanceHelper);   // lacks "dsb" and "gameObject": no helper, said once
    EXPECT_EQ(LogCount(capture, "DynScirptBehaviour NoMembers"), 1);
    DynScirptBehaviour* cl = DynScirptBehaviour::ShowPanel(String("Classless"), nullptr);
    ASSERT_NE(cl, nullptr);
    ASSERT_TRUE(cl->instanceHelper);
    EXPECT_FALSE(cl->instanceHelper->HasClass());
    cl->CallFunction(String("Hello"), {Value(), Value()});   // nothing, no crash
    // A failing Update, frame after frame: logged each time, the context does not grow.
    DynScirptBehaviour* f = DynScirptBehaviour::ShowPanel(String("Failing"), nullptr);
    ASSERT_TRUE(f && f->instanceHelper && f->instanceHelper->HasClass());
    eng->Tick(0.01);
    eng->Tick(0.01);
    const std::size_t depth = f->instanceHelper->content->stackContent().size();
    for (int i = 0; i < 1000; ++i) eng->Tick(0.01);
    EXPECT_EQ(f->instanceHelper->content->stackContent().size(), depth);
    EXPECT_GE(LogCount(capture, "Update of Failing"), 1000);
}

TEST_F(BehaviourTest, WorkerCallsBesideTheMainThread) {
    BgTheadManager::SetPassSleep(milliseconds(1));
    Template("W", "Panel");
    DynScirptBehaviour* p = DynScirptBehaviour::ShowPanel(String("W"), nullptr);
    ASSERT_NE(p, nullptr);
    BgTheadManager::AddOperation(nullptr, String("Hello"));
    EXPECT_TRUE(LogHas(capture, "AddOperation: no behaviour for Hello"));
    BgTheadManager::AddOperation(p, String("Hello"), {Value(int32_t(1)), Value(int32_t(2))});
    BgTheadManager::AddOperation(p, String("Boom"));
    BgTheadManager::AddOperation(p, String("Nothing"));
    ASSERT_TRUE(BgTheadManager::WaitIdle(seconds(60)));
    EXPECT_EQ(LogCount(capture, "BgTheadManager start"), 1);
    auto ev = Events();
    EXPECT_EQ(std::vector<std::string>(ev.end() - 2, ev.end()), (std::vector<std::string>{"hello 1,2", "nothing"}));
    EXPECT_TRUE(LogHas(capture, "BgTheadManager:Boom"));   // logged, and the pass went on
    // A call from the main thread while the worker is inside the helper waits, then fails.
    ScriptInstanceHelper::SetLockTimeout(milliseconds(50));
    BgTheadManager::AddOperation(p, String("Slow"));
    const auto deadline = steady_clock::now() + seconds(60);
    while (Count("slow start") == 0 && steady_clock::now() < deadline) std::this_thread::sleep_for(milliseconds(1));
    ASSERT_EQ(Count("slow start"), 1);
    EXPECT_THROW(p->CallFunction(String("Nothing")), InvalidOperationException);   // well inside its 2 s
    ScriptInstanceHelper::SetLockTimeout(milliseconds(2000));
    ASSERT_TRUE(BgTheadManager::WaitIdle(seconds(60)));
    EXPECT_EQ(Count("slow done"), 1);
    // Once the worker has ended, later operations are refused with a line.
    BgTheadManager::running.store(false);
    for (const auto end = steady_clock::now() + seconds(60); !LogHas(capture, "BgTheadManager end") && steady_clock::now() < end;)
        std::this_thread::sleep_for(milliseconds(10));
    ASSERT_TRUE(LogHas(capture, "BgTheadManager end"));
    BgTheadManager::AddOperation(p, String("Nothing"));
    EXPECT_TRUE(LogHas(capture, "AddOperation after the worker ended"));
    BgTheadManager::SetPassSleep(milliseconds(16));
}

// The worker's line for a failed operation carries the script stack of the failure, which the
// helper kept before it cut its context back.
TEST_F(BehaviourTest, WorkerErrorLineNamesTheFailingScriptFunction) {
    BgTheadManager::SetPassSleep(milliseconds(1));
    Template("W", "Panel");
    DynScirptBehaviour* p = DynScirptBehaviour::ShowPanel(String("W"), nullptr);
    ASSERT_NE(p, nullptr);
    BgTheadManager::AddOperation(p, String("Outer"));
    ASSERT_TRUE(BgTheadManager::WaitIdle(seconds(60)));
    BgTheadManager::SetPassSleep(milliseconds(16));
    std::string line;
    for (const auto& e : capture.Entries())
        if (e.text.ToUtf8().rfind("BgTheadManager:Outer", 0) == 0) line = e.text.ToUtf8();
    ASSERT_FALSE(line.empty()) << "no error line";
    EXPECT_NE(line.find("Panel:Inner"), std::string::npos) << line;
    EXPECT_NE(line.find("Panel:Outer"), std::string::npos) << line;
    EXPECT_NE(line.find("<Vusk>:line("), std::string::npos) << line;   // with the failing lines
    // The context was cut back: the main thread's next call runs on a clean stack.
    p->CallFunction(String("Nothing"));
    EXPECT_EQ(Count("nothing"), 1);
}

// A script that drops its own helper in the middle of a call ends the call on a live helper
// (the sanitizer run catches a freed one); the component then forwards nothing.
TEST_F(BehaviourTest, AScriptDroppingItsHelperMidCall) {
    Template("H", "Panel", 120);
    DynScirptBehaviour* p = DynScirptBehaviour::ShowPanel(String("H"), nullptr);
    ASSERT_NE(p, nullptr);
    eng->Tick(1.0 / 30);
    p->OnClickMessage(String("DropHelper"));
    EXPECT_EQ(Count("dropped"), 1);
    EXPECT_FALSE(p->instanceHelper);
    capture.Clear();
    eng->Tick(1.0 / 30);
    p->OnClick();
    EXPECT_EQ(Count("update"), 0);
}

// A main-thread call that arrives while the worker is inside the helper waits for it and
// then runs: woken when the worker leaves, not failed.
TEST_F(BehaviourTest, ACallWaitsForTheWorkerToLeaveTheHelper) {
    BgTheadManager::SetPassSleep(milliseconds(1));
    Template("Q", "Panel");
    DynScirptBehaviour* p = DynScirptBehaviour::ShowPanel(String("Q"), nullptr);
    ASSERT_NE(p, nullptr);
    BgTheadManager::AddOperation(p, String("Held"));
    for (int i = 0; i < 3000 && !Count("held"); ++i) std::this_thread::sleep_for(milliseconds(1));
    ASSERT_EQ(Count("held"), 1);
    EXPECT_NO_THROW(p->CallFunction(String("Nothing")));
    auto ev = Events();
    EXPECT_EQ(std::vector<std::string>(ev.end() - 2, ev.end()), (std::vector<std::string>{"held done", "nothing"}));
    ASSERT_TRUE(BgTheadManager::WaitIdle(milliseconds(3000)));
    BgTheadManager::SetPassSleep(milliseconds(16));
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

// The boot road: the boot text compiled into environment 0 by the "CompileProject" message,
// its panel "TestBgMap" opened, and a class asked for by a behaviour compiled by the boot
// script on the worker into a lent environment while the behaviour waits.
const char* kBoot = R"(
class TestBgMap {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public void LoadScript(string name) {
        BgTheadManager.AddOperation(dsb, "Compile", name);
    }
    public void Compile(object name) {
        VKS_Environment env = ForTestScript.GetFreeEnv();
        if (env == null) { env = ForTestScript.envs[1]; }
        string code = "class " + name + " { public DynScirptBehaviour dsb; public GameObject gameObject; public void OnScriptStart() { Logger.LogInfo(\"ev:late start\"); } }";
        Dictionary<string,IList<Token>> project = new Dictionary<string,IList<Token>>();
        project.Add("late.cs", env.ParserToken(code));
        env.Project_Compile(project, false);
        ForTestScript.AddLoadedScript(name, env, true);
    }
}
)";

TEST_F(BehaviourTest, BootTextLoadsAClassOnTheWorkerWhileAPanelWaits) {
    BgTheadManager::SetPassSleep(milliseconds(1));
    // The panel waits on the pool's clock, here a tenth of real time: the worker's compile on
    // a loaded machine stays inside the 4.8 s the pool gives a class, and the wait is still woken.
    ForTestScript::Platform plat;
    plat.processorCount = [] { return 1; };
    plat.now = [start = steady_clock::now()] { return start + (steady_clock::now() - start) / 10; };
    ForTestScript::SetPlatform(plat);
    Ref<engine::GameObject> pool = engine::GameObject::Create(String("ForTestScriptHost"));
    auto* fts = pool->AddComponent<ForTestScript>();
    ASSERT_NE(fts, nullptr);
    Value text{String(kBoot)};
    pool->SendMessage(String("CompileProject"), &text);
    ASSERT_TRUE(ForTestScript::projectCompiled.load());
    ASSERT_FALSE(ForTestScript::projectCompileFailed.load()) << [&] {
        std::string all;
        for (auto& e : capture.Entries()) all += e.text.ToUtf8() + "\n";
        return all;
    }();
    Template("TestBgMap", "TestBgMap");
    Template("LatePanel", "LateClass");
    ASSERT_NE(DynScirptBehaviour::ShowPanel(String("TestBgMap"), nullptr), nullptr);
    DynScirptBehaviour* late = DynScirptBehaviour::ShowPanel(String("LatePanel"), nullptr);
    ASSERT_NE(late, nullptr);
    ASSERT_TRUE(late->instanceHelper);
    EXPECT_TRUE(late->instanceHelper->HasClass()) << [&] {
        std::string all;
        for (auto& e : capture.Entries()) all += e.text.ToUtf8() + "\n";
        return all;
    }();
    eng->Tick(0.01);
    EXPECT_EQ(Count("late start"), 1);
    BgTheadManager::SetPassSleep(milliseconds(16));
}

// The table "ST_SpecialPrefabAndCS" names, for a requested class, the class that stands in
// for it: a loaded name is itself, a loaded stand-in is taken, a missing one is what the boot
// script is asked to load (once, on the first request); a template driven by a mapped name
// gets the stand-in's instance.
TEST_F(BehaviourTest, SpecialPrefabTableMapsClassNames) {
    const String table("ST_SpecialPrefabAndCS");
    Main::gData().gCsvs[table] = CsvTable::FromBytes(
        table, "src,dst\nStandIn,Panel\nPanel,Failing\nMissing,Absent\nBlank,\n", String("src"), String("src"));
    Compile(R"(
class TestBgMap {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public void LoadScript(string name) { Logger.LogInfo("ev:load " + name); }
}
)", {"TestBgMap"});
    Template("TestBgMap", "TestBgMap");
    ASSERT_NE(DynScirptBehaviour::ShowPanel(String("TestBgMap"), nullptr), nullptr);
    // The waits for a class that never comes pass on a clock of the test's own.
    auto fake = std::make_shared<std::atomic<int64_t>>(0);
    ForTestScript::Platform clock;
    clock.processorCount = [] { return 1; };
    clock.now = [fake] { return steady_clock::time_point(milliseconds(fake->load())); };
    clock.sleep = [fake](milliseconds d) { fake->fetch_add(d.count()); };
    ForTestScript::SetPlatform(clock);
    struct Case {
        const char* name;
        const char* found;   // the class's keyword, "" for none
        const char* asked;   // what LoadScript was asked to load, "" for nothing
    } cases[] = {
        {"Panel", "Panel", ""},        // loaded: the table is not read
        {"StandIn", "Panel", ""},      // a loaded stand-in
        {"Missing", "", "Absent"},     // the stand-in is what gets loaded
        {"Blank", "", "Blank"},        // an empty cell maps nothing
        {"Unlisted", "", "Unlisted"},
    };
    for (const Case& c : cases) {
        capture.Clear();
        Ref<VKS_Content> ctx;
        IVKS_Type* t = ForTestScript::GetScriptType(String(c.name), ctx);
        EXPECT_EQ(t ? t->keyword().ToUtf8() : std::string(), c.found) << c.name;
        EXPECT_EQ(static_cast<bool>(ctx), t != nullptr) << c.name;
        std::vector<std::string> asked;
        for (const auto& e : Events())
            if (e.rfind("load ", 0) == 0) asked.push_back(e.substr(5));
        EXPECT_EQ(asked, *c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{}) << c.name;
    }
    capture.Clear();
    Template("StandInPanel", "StandIn");
    DynScirptBehaviour* p = DynScirptBehaviour::ShowPanel(String("StandInPanel"), nullptr);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->instanceHelper);
    EXPECT_TRUE(p->instanceHelper->HasClass());
    EXPECT_EQ(Events(), (std::vector<std::string>{"awake", "enable"}));   // Panel's events
    Main::gData().gCsvs.erase(table);
}

}  // namespace
}  // namespace gs::test
