#include "platform/widgets/IgnoreTimeScale.h"

#include "WidgetTestSupport.h"

namespace gs::widgets::test {

using IgnoreTimeScaleTest = WidgetTest;

// Each row: real seconds that pass before the call, the step the call answers.
TEST_F(IgnoreTimeScaleTest, StepsAreWholeMillisecondsWithTheRemainderCarried) {
    struct Row {
        double pass;
        float step;
    };
    const Row rows[] = {
        {0.0, 0.0f},        // the first call
        {0.0104, 0.010f},   // 0.4 ms carried
        {0.0102, 0.011f},   // 10.6 ms -> 11, -0.4 ms carried
        {0.0005, 0.0f},     // 0.1 ms: nothing yet
        {0.0623, 0.062f},   // 62.4 ms with the carried 0.1 ms
        {5.0, 1.0f},        // a long stall counts 1 s
        {0.02, 0.02f},      // what was beyond it is gone; 0.4 ms still carried
    };
    auto* go = engine::GameObject::Create(String("Clock")).Get();
    auto* c = go->AddComponent<IgnoreTimeScale>();
    int i = 0;
    for (const Row& r : rows) {
        if (r.pass > 0) engine->Tick(r.pass);
        EXPECT_NEAR(c->UpdateRealTimeDelta(), r.step, 1e-6) << "row " << i;
        ++i;
    }
}

TEST_F(IgnoreTimeScaleTest, HalvesRoundToEvenAndEnablingRestartsTheClock) {
    auto* go = engine::GameObject::Create(String("Clock")).Get();
    auto* c = go->AddComponent<IgnoreTimeScale>();
    EXPECT_EQ(c->UpdateRealTimeDelta(), 0.0f);
    engine->Tick(0.0625);   // 62.5 ms exactly
    EXPECT_NEAR(c->UpdateRealTimeDelta(), 0.062f, 1e-6);
    c->set_enabled(false);
    engine->Tick(3.0);      // not counted: the clock restarts when enabled
    c->set_enabled(true);
    engine->Tick(0.1);
    EXPECT_NEAR(c->UpdateRealTimeDelta(), 0.1f, 1e-6);
}

TEST_F(IgnoreTimeScaleTest, RunsWhileTheGameIsPaused) {
    auto* go = engine::GameObject::Create(String("Clock")).Get();
    auto* c = go->AddComponent<IgnoreTimeScale>();
    c->UpdateRealTimeDelta();
    engine->set_timeScale(0);
    engine->Tick(0.25);
    EXPECT_NEAR(c->UpdateRealTimeDelta(), 0.25f, 1e-6);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
}

}  // namespace gs::widgets::test
