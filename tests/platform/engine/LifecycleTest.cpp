/*
 * Pins down when the engine calls component events and when objects wake, move and die. Many tests
 * follow one pattern: build GameObjects, act or Tick, then compare Take() with the exact list of
 * events that Recorder wrote since the last Take(). LifecycleTest covers events, destruction,
 * Instantiate, scenes, transforms and messages; UpdateListTest covers components that leave and
 * rejoin the Update pass. Both fixtures point a static sink at their own vector, so the sink has
 * to be cleared before that vector dies. NoEngine uses no fixture and needs that no engine exists.
 */
#include <fstream>
#include <functional>
#include <thread>

#include "EngineTestSupport.h"
#include "platform/clr/Exceptions.h"

namespace gs::engine::test {
namespace {

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Recorder::sink = &events;
    }
    void TearDown() override {
        // The engine shuts down while the sink is still set, so late events such as OnDestroy land
        // in a vector that still lives. The static pointer is cleared afterwards, or a later test
        // would write into a dead one.
        EngineTest::TearDown();
        Recorder::sink = nullptr;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // The swap leaves events empty, so each check sees just what happened since the previous
        // Take().
        out.swap(events);
        return out;
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, EventOrderAcrossFrames) {
    gs::Ref<GameObject> go = GameObject::Create(String("A"));
    go->AddComponent<Recorder>();
    // Awake and OnEnable come from inside AddComponent, before a frame has run; Start waits for
    // the first Tick and precedes the first Update.
    EXPECT_EQ(Take(), (Events{"A.Awake", "A.OnEnable"}));
    engine->Tick(0.1);
    EXPECT_EQ(Take(), (Events{"A.Start", "A.Update", "A.LateUpdate"}));
    engine->Tick(0.1);
    EXPECT_EQ(Take(), (Events{"A.Update", "A.LateUpdate"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Events{"A.OnDisable"}));
    engine->Tick(0.1);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Events{"A.OnEnable"}));   // Awake and Start only once
    // Destroy only marks the object. It lives until the end of the next Tick and so gets one more
    // Update and LateUpdate before OnDisable and OnDestroy.
    Destroy(go.Get());
    EXPECT_TRUE(Alive(go));
    engine->Tick(0.1);
    EXPECT_EQ(Take(), (Events{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(Alive(go));
}

// Spawns a child object from its Update the first time it runs.
TEST_F(LifecycleTest, ApplicationPauseAndQuitReachAwakeComponents) {
    gs::Ref<GameObject> a = GameObject::Create(String("A"));
    a->AddComponent<Recorder>();
    gs::Ref<GameObject> b = GameObject::Create(String("B"));
    b->SetActive(false);
    b->AddComponent<Recorder>();   // never awoke: gets nothing
    Take();
    engine->Pause(true);
    engine->Pause(false);
    engine->Quit();
    engine->Quit();   // once only
    EXPECT_EQ(Take(), (Events{"A.Pause", "A.Resume", "A.Quit"}));
    EXPECT_TRUE(engine->quitRequested());
}

// Creates B with a Recorder from its first Update; the flag stops later frames from making more.
// It records nothing itself, so the test's list holds events of B alone.
class Spawner : public Component {
public:
    void Update() override {
        if (spawned) return;
        spawned = true;
        gs::Ref<GameObject> b = GameObject::Create(String("B"));
        b->AddComponent<Recorder>();
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, StartComesTheFrameAfterCreation) {
    GameObject::Create(String("S"))->AddComponent<Spawner>();
    // B is made in the middle of the Update pass. It wakes on the spot, but Start, Update and
    // LateUpdate wait for the next Tick, even though this frame's LateUpdate was still to come.
    engine->Tick(0.1);
    EXPECT_EQ(Take(), (Events{"B.Awake", "B.OnEnable"}));
    engine->Tick(0.1);
    EXPECT_EQ(Take(), (Events{"B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivationAndChildrenFollowParent) {
    gs::Ref<GameObject> parent = GameObject::Create(String("P"));
    gs::Ref<GameObject> child = GameObject::Create(String("C"));
    child->transform()->SetParent(parent->transform());
    // The parent goes off first, so the Recorder added to the child below sleeps although the
    // child's own flag stays true.
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"C.Awake", "C.OnEnable"}));
    // Switched off before any Tick, so Start is still owed: it comes with the first frame after
    // set_enabled(true), not with OnEnable.
    child->GetComponent<Recorder>()->set_enabled(false);
    EXPECT_EQ(Take(), (Events{"C.OnDisable"}));
    engine->Tick(0.1);
    EXPECT_TRUE(Take().empty());   // disabled: no Start, no Update
    child->GetComponent<Recorder>()->set_enabled(true);
    engine->Tick(0.1);
    EXPECT_EQ(Take(), (Events{"C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, FailingEventIsLoggedAndTheFrameGoesOn) {
    // T is created first, so its Update throws before A has had its turn; A's full set of events
    // shows that the exception ends that one call and not the pass.
    GameObject::Create(String("T"))->AddComponent<Thrower>();
    GameObject::Create(String("A"))->AddComponent<Recorder>();
    Take();
    engine->Tick(0.1);
    EXPECT_EQ(Take(), (Events{"A.Start", "A.Update", "A.LateUpdate"}));
    EXPECT_TRUE(Logged("boom"));
}

// Destroys a target in Update and checks it is still there in LateUpdate.
class Killer : public Component {
public:
    GameObject* target = nullptr;
    bool aliveInLate = false;
    void Update() override { Destroy(target); }
    void LateUpdate() override { aliveInLate = Alive(target); }
};

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndWeakHandlesSeeIt) {
    gs::Ref<GameObject> target = GameObject::Create(String("Target"));
    gs::Ref<GameObject> child = GameObject::Create(String("Child"));
    child->transform()->SetParent(target->transform());
    Recorder* rec = child->AddComponent<Recorder>();
    // The test keeps strong Refs to target and child to the end, and Lock() still gives nullptr:
    // being destroyed is what ends a weak handle, not the last Ref going away.
    gs::WeakRef<GameObject> weak(target);
    gs::WeakRef<Component> weakComp(rec);
    Killer* k = GameObject::Create(String("K"))->AddComponent<Killer>();
    k->target = target.Get();
    engine->Tick(0.1);
    EXPECT_TRUE(k->aliveInLate);
    EXPECT_FALSE(Alive(target));
    EXPECT_FALSE(Alive(child));
    EXPECT_EQ(weak.Lock(), nullptr);
    EXPECT_EQ(weakComp.Lock(), nullptr);
    EXPECT_EQ(GameObject::Find(String("Target")), nullptr);
    EXPECT_EQ(engine->activeScene()->rootCount(), 1);
    Events ev = Take();
    EXPECT_EQ(ev.back(), "Child.OnDestroy");
}

TEST_F(LifecycleTest, DestroyImmediateAndTimedDestroy) {
    gs::Ref<GameObject> a = GameObject::Create(String("A"));
    a->AddComponent<Recorder>();
    Take();
    DestroyImmediate(a.Get());
    EXPECT_FALSE(Alive(a));
    EXPECT_EQ(Take(), (Events{"A.OnDisable", "A.OnDestroy"}));

    gs::Ref<GameObject> b = GameObject::Create(String("B"));
    Destroy(b.Get(), 1.0f);
    // Nine frames make 0.9 s of the 1 s delay, the twenty at timeScale 0 add nothing, and two more
    // make 1.1 s. Ending past 1.0 matters: ten additions of 0.1 in double stay just under 1.
    Frames(9, 0.1);
    EXPECT_TRUE(Alive(b));
    engine->set_timeScale(0);
    Frames(20, 0.1);
    EXPECT_TRUE(Alive(b));   // game time stands still
    engine->set_timeScale(1);
    Frames(2, 0.1);
    EXPECT_FALSE(Alive(b));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    gs::Ref<GameObject> a = GameObject::Create(String("A"));
    Recorder* r = a->AddComponent<Recorder>();
    engine->Tick(0.1);
    Take();
    Destroy(r);
    engine->Tick(0.1);
    EXPECT_EQ(Take(), (Events{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_TRUE(Alive(a));
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    // The transform can't be removed on its own: the call leaves a log line and the object lives
    // on.
    DestroyImmediate(a->transform());
    EXPECT_TRUE(Alive(a));
    EXPECT_TRUE(Logged("transform"));
}

// A component with reference fields, to check Instantiate copies and remaps them.
class Holder : public Component {
public:
    gs::Ref<GameObject> target;
    gs::Ref<Component> comp;
    gs::Ref<GameObject> outside;
    int32_t count = 0;
    String label;
    std::vector<gs::Ref<GameObject>> list;
    bool awokeBeforeParent = false;
    // Runs inside Instantiate for a copy, so it tells whether the copy already had a parent at
    // that moment.
    void Awake() override { awokeBeforeParent = transform()->parent() == nullptr; }
    void Serialize(FieldIO& io) override {
        // The base fields come first, then the own ones. The names double as the keys under
        // "fields" in the Login scene below; awokeBeforeParent is not among them, and Awake sets
        // it anew.
        Component::Serialize(io);
        io.field("target", target);
        io.field("comp", comp);
        io.field("outside", outside);
        io.field("count", count);
        io.field("label", label);
        io.field("list", list);
    }
};

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    ComponentRegistry::Register<Holder>(String("Holder"));
    gs::Ref<GameObject> other = GameObject::Create(String("Other"));
    gs::Ref<GameObject> orig = GameObject::Create(String("Panel"));
    gs::Ref<GameObject> item = GameObject::Create(String("Item"));
    item->transform()->SetParent(orig->transform());
    item->transform()->set_localPosition({1, 2, 3});
    Recorder* rec = item->AddComponent<Recorder>();
    Holder* h = orig->AddComponent<Holder>();
    // target, comp and list[0] point into the tree being copied, outside and list[1] at Other
    // beyond it. The first kind must lead to the copied Item afterwards, the second must still
    // lead to the same Other.
    h->target = item;
    h->comp = gs::Ref<Component>(rec);
    h->outside = other;
    h->count = 7;
    h->label = String("x");
    h->list = {item, other};
    Take();

    gs::Ref<GameObject> parent = GameObject::Create(String("Root"));
    GameObject* clone = Instantiate(orig.Get(), parent->transform());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(S(clone->name()), "Panel(Clone)");
    EXPECT_EQ(clone->transform()->parent(), parent->transform());
    Holder* ch = clone->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    Transform* citem = clone->transform()->Find(String("Item"));
    ASSERT_NE(citem, nullptr);
    EXPECT_EQ(ch->target.Get(), citem->gameObject());
    EXPECT_EQ(ch->comp.Get(), citem->gameObject()->GetComponent<Recorder>());
    EXPECT_EQ(ch->outside.Get(), other.Get());
    EXPECT_EQ(ch->count, 7);
    EXPECT_EQ(S(ch->label), "x");
    ASSERT_EQ(ch->list.size(), 2u);
    EXPECT_EQ(ch->list[0].Get(), citem->gameObject());
    EXPECT_EQ(citem->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Take(), (Events{"Item.Awake", "Item.OnEnable"}));   // inside Instantiate

    // A component's object, answering the copy's component.
    Holder* hc = Instantiate(h, parent->transform());
    ASSERT_NE(hc, nullptr);
    EXPECT_NE(hc, h);
    EXPECT_EQ(hc->count, 7);

    // World-position form: awake runs before the caller parents the object.
    GameObject* c2 = Instantiate(orig.Get(), Vector3{0, 0, 5}, Quaternion::identity());
    ASSERT_NE(c2, nullptr);
    EXPECT_TRUE(c2->GetComponent<Holder>()->awokeBeforeParent);
    EXPECT_EQ(c2->transform()->position(), (Vector3{0, 0, 5}));
}

TEST_F(LifecycleTest, SceneFilesResolveReferencesAcrossRootsAndWakeInOrder) {
    ComponentRegistry::Register<Holder>(String("Holder"));
    ComponentRegistry::Register<Recorder>(String("Recorder"));
    // Main refers to UIRoot/Panel, which comes later in the file, so the reference can be resolved
    // only once that object exists. The unknown field bogus and the unknown type NoSuchType must
    // not stop the rest from loading. The stream is a temporary and closes at the end of this
    // statement, so the file is complete when LoadScene reads it.
    std::ofstream(root / "scenes" / "Login.json") << R"({"objects": [
        {"name": "Main", "components": [{"type": "Holder", "fields": {
            "target": {"ref": "UIRoot/Panel"}, "comp": {"ref": "UIRoot/Panel", "component": "Recorder"},
            "count": 3, "label": "hub", "bogus": 1}}]},
        {"name": "UIRoot", "layer": 5, "children": [
            {"name": "Panel", "tag": "Finish", "components": [{"type": "Recorder"}, {"type": "NoSuchType"}]}]}]})";
    engine->LoadScene(String("Login"));
    GameObject* hub = GameObject::Find(String("Main"));
    ASSERT_NE(hub, nullptr);
    Holder* h = hub->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    GameObject* panel = GameObject::Find(String("UIRoot/Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(h->target.Get(), panel);
    EXPECT_EQ(h->comp.Get(), panel->GetComponent<Recorder>());
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(panel->tag(), String("Finish"));
    EXPECT_EQ(GameObject::Find(String("UIRoot"))->layer(), 5);
    EXPECT_TRUE(Logged("NoSuchType"));
    EXPECT_EQ(Take(), (Events{"Panel.Awake", "Panel.OnEnable"}));
    engine->Tick(0.1);
    EXPECT_EQ(Take(), (Events{"Panel.Start", "Panel.Update", "Panel.LateUpdate"}));

    std::ofstream(root / "scenes" / "Bad.json") << "{ not json";
    engine->LoadScene(String("Bad"));
    EXPECT_TRUE(Logged("not valid JSON"));
    EXPECT_NE(GameObject::Find(String("Main")), nullptr);   // a failed load leaves the scene
}

TEST_F(LifecycleTest, InactiveTemplateInstantiatesWithoutEvents) {
    gs::Ref<GameObject> tmpl = engine->CreateTemplate(String("T"));
    tmpl->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());   // templates receive nothing
    // The copy takes over this flag, so it is born inactive and stays silent until
    // SetActive(true).
    tmpl->SetActive(false);
    GameObject* c = Instantiate(tmpl.Get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Take().empty());
    c->SetActive(true);
    EXPECT_EQ(Take(), (Events{"T(Clone).Awake", "T(Clone).OnEnable"}));
}

// Many templates made and dropped between two frames: the list of templates is swept
// as it fills, and the ones still alive are still destroyed at shutdown.
TEST_F(LifecycleTest, TemplatesMadeBetweenFramesStayKnownToShutdown) {
    std::vector<gs::Ref<GameObject>> kept;
    for (int i = 0; i < 3000; ++i) {
        gs::Ref<GameObject> t = engine->CreateTemplate(String("T"));
        // Keeps i = 0, 97, 194 and so on up to 2910, which is 31 templates, and destroys the other
        // 2969 at once.
        if (i % 97 == 0) kept.push_back(t);
        else engine->DestroyImmediate(t.Get());
    }
    ASSERT_EQ(kept.size(), 31u);
    for (auto& t : kept) EXPECT_FALSE(t->IsDestroyed());
    // The Refs in kept outlive the engine, so IsDestroyed can still be read afterwards. TearDown
    // resets engine again, which does nothing on an empty unique_ptr.
    engine.reset();
    for (auto& t : kept) EXPECT_TRUE(t->IsDestroyed());
}

TEST_F(LifecycleTest, TransformsComposeWorldPositions) {
    gs::Ref<GameObject> a = GameObject::Create(String("A"));
    gs::Ref<GameObject> b = GameObject::Create(String("B"));
    a->transform()->set_localPosition({10, 0, 0});
    a->transform()->set_localScale({2, 2, 2});
    b->transform()->SetParent(a->transform(), false);
    b->transform()->set_localPosition({1, 1, 0});
    // Scale comes first, then rotation, then the parent's position: (1, 1, 0) doubles to (2, 2, 0)
    // and moves by 10 to (12, 2, 0). With the parent turned 90 degrees about z below, (2, 2, 0)
    // becomes (-2, 2, 0) and ends at (8, 2, 0).
    EXPECT_TRUE(Approximately(b->transform()->position(), {12, 2, 0}));
    a->transform()->set_localEulerAngles({0, 0, 90});
    EXPECT_TRUE(Approximately(b->transform()->position(), {8, 2, 0}, 1e-4f));
    // Setting a world position has to undo the parent's move, turn and scale to find the local
    // one; the 1e-4 limit allows for float rounding in the turn.
    b->transform()->set_position({0, 0, 0});
    EXPECT_TRUE(Approximately(b->transform()->position(), {0, 0, 0}, 1e-4f));
    // Re-parenting with world position kept.
    b->transform()->SetParent(nullptr, true);
    EXPECT_TRUE(Approximately(b->transform()->localPosition(), {0, 0, 0}, 1e-4f));
    EXPECT_EQ(engine->activeScene()->rootCount(), 2);
}

class Receiver : public Component {
public:
    int hits = 0;
    // Returning true counts as received; if no component on the object does so, SendMessage logs
    // it unless DontRequireReceiver is given.
    bool ReceiveMessage(const String& name, const gs::Value*) override {
        if (name == String("Ping")) {
            ++hits;
            return true;
        }
        return false;
    }
};

TEST_F(LifecycleTest, MessagesByNameAndFind) {
    gs::Ref<GameObject> root = GameObject::Create(String("Root"));
    gs::Ref<GameObject> mid = GameObject::Create(String("Mid"));
    gs::Ref<GameObject> leaf = GameObject::Create(String("Leaf"));
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    Receiver* r1 = root->AddComponent<Receiver>();
    Receiver* r3 = leaf->AddComponent<Receiver>();

    // SendMessage stays on the object itself, so Leaf hears nothing; BroadcastMessage goes to the
    // object and its descendants, which raises r1 to 2 and r3 to 1.
    root->SendMessage(String("Ping"));
    EXPECT_EQ(r1->hits, 1);
    EXPECT_EQ(r3->hits, 0);
    root->BroadcastMessage(String("Ping"));
    EXPECT_EQ(r1->hits, 2);
    EXPECT_EQ(r3->hits, 1);

    // Mid has no Receiver. Clearing the log first makes the negative check cover the next call
    // alone.
    capture.Clear();
    mid->SendMessage(String("Ping"), nullptr, SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(Logged("no receiver"));
    mid->SendMessage(String("Ping"));
    EXPECT_TRUE(Logged("SendMessage Ping has no receiver!"));

    // A bare name matches below the roots too, and a path can begin in the middle of the tree. A
    // leading slash ties the first part to a root, so /Mid finds nothing, as Mid sits under Root.
    EXPECT_EQ(GameObject::Find(String("Leaf")), leaf.Get());
    EXPECT_EQ(GameObject::Find(String("Mid/Leaf")), leaf.Get());
    EXPECT_EQ(GameObject::Find(String("/Root/Mid/Leaf")), leaf.Get());
    EXPECT_EQ(GameObject::Find(String("/Mid")), nullptr);
    EXPECT_EQ(root->transform()->Find(String("Mid/Leaf")), leaf->transform());
    EXPECT_EQ(root->GetComponentInChildren<Receiver>(), r1);
    EXPECT_EQ(root->GetComponentsInChildren<Receiver>().size(), 2u);
    EXPECT_EQ(leaf->GetComponentInParent<Receiver>(), r3);
    EXPECT_EQ(engine->FindObjectOfType<Receiver>(), r1);
    EXPECT_EQ(engine->FindObjectsOfType<Receiver>().size(), 2u);
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find(String("Leaf")), nullptr);   // inactive objects are not found
    root->BroadcastMessage(String("Ping"));
    EXPECT_EQ(r3->hits, 1);
    EXPECT_EQ(root->GetComponentsInChildren<Receiver>(true).size(), 2u);
}

TEST_F(LifecycleTest, SingleSceneLoadHappensAfterTheFrameAndKeepsSurvivors) {
    engine->RegisterSceneDocument(String("Login"), nlohmann::json::parse(R"({
        "objects": [ {"name": "Hub", "children": [ {"name": "Panel"} ]}, {"name": "Other", "active": false} ]
    })"));
    gs::Ref<GameObject> keep = GameObject::Create(String("Keep"));
    DontDestroyOnLoad(keep.Get());
    gs::Ref<GameObject> lose = GameObject::Create(String("Lose"));
    lose->AddComponent<Recorder>();
    Take();
    // Requested inside a frame: the switch happens after it.
    class Loader : public Component {
    public:
        bool seenOld = false;
        // Loader sits on Lose, which the new scene removes. Carrying out the load at once would
        // destroy the component in the middle of its own Update. done keeps it from asking again.
        void Update() override {
            if (done) return;
            done = true;
            Engine::Get().LoadScene(String("Login"));
            seenOld = GameObject::Find(String("Lose")) != nullptr;
        }
        bool done = false;
    };
    Loader* l = lose->AddComponent<Loader>();
    engine->Tick(0.1);
    EXPECT_FALSE(Alive(lose));
    EXPECT_TRUE(Alive(keep));
    EXPECT_NE(GameObject::Find(String("Hub/Panel")), nullptr);
    EXPECT_EQ(GameObject::Find(String("Other")), nullptr);
    EXPECT_EQ(S(engine->activeScene()->name()), "Login");
    // The two are Hub and Other: inactive roots count although Find skips them, Panel is a child,
    // and Keep does not belong to this scene.
    EXPECT_EQ(engine->activeScene()->rootCount(), 2);
    (void)l;
    Events ev = Take();
    EXPECT_EQ(ev.back(), "Lose.OnDestroy");
    // Additive load and unload.
    engine->RegisterSceneDocument(String("MainMenu"), nlohmann::json::parse(R"({"objects":[{"name":"Menu"}]})"));
    // Outside a frame the additive load is done when the call returns, and the count of 2 is Login
    // plus MainMenu; whatever holds Keep is not counted.
    auto op = engine->LoadScene(String("MainMenu"), LoadSceneMode::Additive);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine->sceneCount(), 2);
    EXPECT_NE(GameObject::Find(String("Menu")), nullptr);
    engine->UnloadScene(String("Login"));
    EXPECT_EQ(GameObject::Find(String("Hub")), nullptr);
    EXPECT_NE(GameObject::Find(String("Menu")), nullptr);
    EXPECT_NE(GameObject::Find(String("Keep")), nullptr);
    engine->LoadScene(String("Nowhere"));
    EXPECT_TRUE(Logged("Nowhere"));
}

}  // namespace
}  // namespace gs::engine::test

namespace gs::engine::test {
namespace {

// Without a running engine a new object is refused cleanly (it once freed itself twice).
TEST(NoEngine, NewObjectIsAnInvalidOperation) {
    // A plain TEST makes no engine. The assertion also depends on earlier fixtures having released
    // theirs, as EngineTest::TearDown does.
    ASSERT_EQ(Engine::Current(), nullptr);
    EXPECT_THROW(GameObject::Create(String("A")), gs::InvalidOperationException);
}

}  // namespace
}  // namespace gs::engine::test

namespace gs::engine::test {
namespace {

// Updates only while it wants to, and may change its own or another's wish from its Update.
class Sleeper : public Component {
public:
    static std::vector<std::string>* sink;
    std::function<void()> onUpdate;
    void Want(bool w) { SetUpdateWanted(w); }
    void Update() override {
        if (sink) sink->push_back(S(objectName()));
        if (onUpdate) onUpdate();
    }
};
std::vector<std::string>* Sleeper::sink = nullptr;

class UpdateListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Sleeper::sink = &seen;
        for (const char* n : {"A", "B", "C", "D"}) {
            objs.push_back(GameObject::Create(String(n)));
            s.push_back(objs.back()->AddComponent<Sleeper>());
        }
        // The first Tick gets Start and the first Update out of the way, so the tests begin with
        // four running components and an empty list.
        engine->Tick(0.1);
        seen.clear();
    }
    void TearDown() override {
        Sleeper::sink = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> Frame() {
        seen.clear();
        engine->Tick(0.1);
        return seen;
    }
    std::vector<std::string> seen;
    std::vector<gs::Ref<GameObject>> objs;
    std::vector<Sleeper*> s;
};

using Order = std::vector<std::string>;

TEST_F(UpdateListTest, LeavingAndReturningKeepsTheOrder) {
    s[1]->Want(false);
    s[3]->Want(false);
    EXPECT_EQ(Frame(), (Order{"A", "C"}));
    // D comes back before B, yet the order is A, B, C, D again: a returning component takes its
    // old place instead of the end of the list.
    s[3]->Want(true);
    s[1]->Want(true);
    EXPECT_EQ(Frame(), (Order{"A", "B", "C", "D"}));
    // Out and back before the frame: as if it never left.
    s[0]->Want(false);
    s[0]->Want(true);
    EXPECT_EQ(Frame(), (Order{"A", "B", "C", "D"}));
    // Destroyed while waiting to return: nothing is left behind.
    s[2]->Want(false);
    s[2]->Want(true);
    DestroyImmediate(s[2]);
    EXPECT_EQ(Frame(), (Order{"A", "B", "D"}));
}

TEST_F(UpdateListTest, AWishChangedDuringThePassActsAsTheFlagWould) {
    s[1]->Want(false);
    s[2]->Want(false);
    // A brings back C (still to come) and B (still to come), D brings back nobody new; C
    // sends A away (already run this frame) and A stays away next frame.
    s[0]->onUpdate = [&] {
        // C is asked for before B, while B still runs first: place in the pass decides, not the
        // order of wishes. The hook clears itself in its last statement, since that destroys the
        // lambda being run and nothing it captured may be read afterwards.
        s[2]->Want(true);
        s[1]->Want(true);
        s[0]->onUpdate = nullptr;
    };
    s[2]->onUpdate = [&] {
        s[0]->Want(false);
        s[2]->onUpdate = nullptr;
    };
    EXPECT_EQ(Frame(), (Order{"A", "B", "C", "D"}));
    EXPECT_EQ(Frame(), (Order{"B", "C", "D"}));
    // D brings back A, which has had its turn: A runs from the next frame on.
    s[3]->onUpdate = [&] {
        s[0]->Want(true);
        s[3]->onUpdate = nullptr;
    };
    EXPECT_EQ(Frame(), (Order{"B", "C", "D"}));
    EXPECT_EQ(Frame(), (Order{"A", "B", "C", "D"}));
}

TEST_F(UpdateListTest, AWishFromAnotherThreadCountsFromTheNextFrame) {
    // join() puts the wish ahead of the Tick in Frame(), so the test is about a wish made off the
    // main thread between frames and not about a race within one.
    std::thread([&] { s[1]->Want(false); }).join();
    EXPECT_EQ(Frame(), (Order{"A", "C", "D"}));
    std::thread([&] { s[1]->Want(true); }).join();
    EXPECT_EQ(Frame(), (Order{"A", "B", "C", "D"}));
}

}  // namespace
}  // namespace gs::engine::test
