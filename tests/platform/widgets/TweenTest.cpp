/*
 * Plays tweens and a spring on bare objects and checks where they stand, whether they are still
 * enabled and whom they tell when they finish. Begin attaches a tween to an object and starts it,
 * frames with a chosen step advance it, and a finished tween disables itself. At the end the
 * onFinished delegate runs first, then the message to eventReceiver, so the delegate can still
 * replay the tween or destroy an object involved. The routing tests install a fake host, which
 * decides which components count as script behaviours and names the hub.
 */
#include "platform/widgets/Tweens.h"

#include "WidgetTestSupport.h"
#include "platform/reflect/Delegate.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/UISprite.h"

namespace gs::widgets::test {

class TweenTest : public WidgetTest {
protected:
    engine::GameObject* Obj(const char* name = "T") { return engine::GameObject::Create(String(name)).Get(); }
    // Wraps a C++ function as an onFinished delegate and passes it the tween, or null when no
    // argument came. The function is copied into the delegate, but locals it captures by reference
    // must live until the last frame has run.
    gs::Value Handler(std::function<void(UITweener*)> fn) {
        return gs::Value(gs::Delegate::FromFunction(WidgetDelegates().onFinished, [fn](std::span<const gs::Value> a) {
            fn(a.empty() ? nullptr : a[0].As<UITweener>());
            return gs::Value();
        }));
    }
};

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    auto* game = Obj("Game");
    auto* real = Obj("Real");
    TweenPosition* g = TweenPosition::Begin(game, 1, {100, 0, 0});
    TweenPosition* r = TweenPosition::Begin(real, 1, {100, 0, 0});
    r->ignoreTimeScale = true;
    engine->set_timeScale(0);
    // Six frames of 0.1 s with the first counting nothing make 0.5 s, which is half of the way to
    // 100.
    Frames(6, 0.1);   // the real-time tween's first step counts nothing
    EXPECT_FLOAT_EQ(game->transform()->localPosition().x, 0);
    EXPECT_NEAR(real->transform()->localPosition().x, 50, 0.01);
    Frames(10, 0.1);
    EXPECT_FLOAT_EQ(real->transform()->localPosition().x, 100);
    EXPECT_FALSE(r->enabled());
    // With game time stopped the first tween has not finished, so it stays enabled and would go on
    // once time runs again.
    EXPECT_TRUE(g->enabled());
}

TEST_F(TweenTest, ZeroDurationShowsTheEndAtOnceOrAtTheFirstUpdate) {
    auto* go = Obj();
    TweenAlpha* a = TweenAlpha::Begin(go, 0, 0.25f);   // no widget: nothing to fade, still disabled
    EXPECT_FALSE(a->enabled());
    TweenPosition* p = TweenPosition::Begin(go, 0, {5, 6, 7});
    // With zero duration Begin itself applies the end value, so no frame is needed.
    EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{5, 6, 7}));
    EXPECT_FALSE(p->enabled());

    // Played with duration 0 (not through Begin): done at its first update, even paused.
    int finished = 0;
    p->from = {0, 0, 0};
    p->to = {1, 1, 1};
    p->onFinished = Handler([&](UITweener*) { ++finished; });
    // Reset and Play restart the tween that Begin had left disabled, now with the new end points
    // and the handler.
    p->Reset();
    p->Play(true);
    engine->set_timeScale(0);
    Frame();
    EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(p->enabled());
}

TEST_F(TweenTest, ReplayFromTheFinishCallbackKeepsItRunning) {
    auto* go = Obj();
    TweenScale* t = TweenScale::Begin(go, 0.5f, {2, 2, 2});
    int rounds = 0;
    t->onFinished = Handler([&](UITweener* tw) {
        // The first finish restarts the tween and the second lets it end. The tween must not
        // disable itself after the callback has restarted it, or the count would stop at 1.
        if (++rounds < 2) {
            tw->Reset();
            tw->Play(true);
        }
    });
    Frames(20, 0.05);   // 1 s: two rounds of 0.5 s
    EXPECT_EQ(rounds, 2);
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
}

TEST_F(TweenTest, StylesAndEasing) {
    auto* go = Obj();
    TweenPosition* t = TweenPosition::Begin(go, 1, {10, 0, 0});
    t->style = UITweener::Style::PingPong;
    Frames(15, 0.1);   // 1.5 s: back at the middle, going backward
    // The tween reaches 10 after 1 s and has come half of the way back after another 0.5 s.
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 0.01);
    EXPECT_EQ(t->direction(), AnimationOrTween::Direction::Reverse);
    EXPECT_TRUE(t->enabled());

    t->method = UITweener::Method::EaseIn;
    // Setting the factor moves the object at once, without a frame. Halfway in time, easing in is
    // still short of the middle and easing out is already past it.
    t->set_tweenFactor(0.5f);
    EXPECT_LT(go->transform()->localPosition().x, 5);
    t->method = UITweener::Method::EaseOut;
    t->set_tweenFactor(0.5f);
    EXPECT_GT(go->transform()->localPosition().x, 5);
}

// Where a finished tween's notification goes (the host's script behaviour is a Recorder).
TEST_F(TweenTest, FinishNotificationRouting) {
    FakeHost host;
    host.Install();
    auto* hub = Obj("Hub");
    auto* hubRec = hub->AddComponent<Recorder>();
    struct Row {
        const char* name;
        bool script, active, flag, hasHub;
        std::string atReceiver, atHub;
    };
    // A plain receiver gets the message directly, and one with a script behaviour gets it as
    // CallWithList. An inactive script receiver gets nothing itself: with its flag set and a hub
    // present, the hub receives the call with the receiver's behaviour added as a third element;
    // without either one the notification is dropped.
    const Row rows[] = {
        {"plain", false, true, false, true, "Done(TweenAlpha@T)", ""},
        {"script", true, true, false, true, "CallWithList([Done,TweenAlpha@T])", ""},
        {"inactive+flag", true, false, true, true, "", "CallWithList([Done,TweenAlpha@T,Recorder@R])"},
        {"inactive", true, false, false, true, "", ""},
        {"inactive+flag, no hub", true, false, true, false, "", ""},
    };
    for (const Row& r : rows) {
        host.hub = r.hasHub ? hub : nullptr;
        // The hub is shared by all rows, so what an earlier row left there must go.
        hubRec->got.clear();
        auto* receiver = Obj("R");
        // A plain receiver (no script behaviour) records through a component the host
        // does not report as a behaviour.
        struct Plain : engine::Component {
            std::vector<std::string>* out;
            bool ReceiveMessage(const String& n, const gs::Value* a) override {
                out->push_back(S(n) + "(" + Recorder::Text(a) + ")");
                return true;
            }
        };
        std::vector<std::string> plainGot;
        Recorder* rec = nullptr;
        if (r.script) {
            rec = receiver->AddComponent<Recorder>();
            // The flag only matters in the rows where the receiver is inactive.
            rec->getMessageWhileNotActive = r.flag;
        } else {
            // The target list is set at once, because ReceiveMessage writes through this pointer
            // without checking it.
            receiver->AddComponent<Plain>()->out = &plainGot;
        }
        // Done after the components are added and before the tween starts, so the receiver is
        // already inactive when the tween finishes.
        receiver->SetActive(r.active);
        auto* go = Obj("T");
        TweenAlpha* t = TweenAlpha::Begin(go, 0.1f, 0);
        t->eventReceiver = gs::Ref<engine::GameObject>(receiver);
        t->callWhenFinished = String("Done");
        Frames(5);
        // Compares the first entry, or an empty text when nothing arrived.
        std::string at = r.script ? (rec->got.empty() ? "" : rec->got[0]) : (plainGot.empty() ? "" : plainGot[0]);
        EXPECT_EQ(at, r.atReceiver) << r.name;
        EXPECT_EQ(hubRec->got.empty() ? "" : hubRec->got[0], r.atHub) << r.name;
        // Each row creates its own T and R; removing them keeps old tweens and receivers out of
        // the next row.
        engine->DestroyImmediate(go);
        engine->DestroyImmediate(receiver);
    }
}

TEST_F(TweenTest, ReceiverOrTweenDestroyedByTheDelegateIsLeftAlone) {
    FakeHost host;
    host.Install();
    auto* receiver = Obj("R");
    gs::Ref<Recorder> rec(receiver->AddComponent<Recorder>());   // kept to read after its object is gone
    auto* go = Obj("T");
    TweenAlpha* t = TweenAlpha::Begin(go, 0.1f, 0);
    t->eventReceiver = gs::Ref<engine::GameObject>(receiver);
    t->callWhenFinished = String("Done");
    // The delegate runs before the message is sent, so the receiver is gone by then and its
    // Recorder must stay empty.
    t->onFinished = Handler([&](UITweener*) { engine->DestroyImmediate(receiver); });
    Frames(5);
    EXPECT_TRUE(rec->got.empty());

    auto* go2 = Obj("T2");
    TweenAlpha* t2 = TweenAlpha::Begin(go2, 0.1f, 0);
    // Here the tween's own object is destroyed inside its callback, so the code that called it may
    // not use the tween afterwards.
    t2->onFinished = Handler([&](UITweener* tw) { engine->DestroyImmediate(tw->gameObject()); });
    Frames(5);   // nothing touches the destroyed tween (the sanitizer build would tell)
    SUCCEED();
}

TEST_F(TweenTest, SpringPositionArrivesAndNotifies) {
    auto* receiver = Obj("R");
    std::vector<std::string> got;
    struct Plain : engine::Component {
        std::vector<std::string>* out;
        bool ReceiveMessage(const String& n, const gs::Value* a) override {
            out->push_back(S(n) + "(" + Recorder::Text(a) + ")");
            return true;
        }
    };
    receiver->AddComponent<Plain>()->out = &got;
    auto* go = Obj("S");
    SpringPosition* sp = SpringPosition::Begin(go, {100, 0, 0}, 10);
    sp->eventReceiver = gs::Ref<engine::GameObject>(receiver);
    sp->callWhenFinished = String("Arrived");
    // One step of 0.1 s must cover part of the distance, neither none nor all of it.
    Frame(0.1);
    float x = go->transform()->localPosition().x;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 100);
    // These ten seconds are ample. The comparison that follows is exact, so the spring has to end
    // by setting the target itself rather than just coming close.
    Frames(200, 0.05);
    EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{100, 0, 0}));
    EXPECT_FALSE(sp->enabled());
    // Many frames pass after the arrival, so this also shows that the notification is sent just
    // once.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "Arrived(SpringPosition@S)");
}

}  // namespace gs::widgets::test
