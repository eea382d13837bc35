// One engine frame with 10,000 updating objects and 1,000 running step routines.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

using namespace gs::engine;

// Spinner gives every object a cheap Update, so the frame time is mostly the engine's own
// dispatch.
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};

class Waiter : public Component {
public:
    Routine Loop() {
        // Never ends. A wait of 0.05 s spans more than one tick of 1/30 s, so on many frames the
        // routine is only checked and not resumed.
        for (;;) {
            co_await WaitForSeconds(0.05);
            ++ticks;
            co_await NextFrame();
        }
    }
    int ticks = 0;
};

void BM_Frame10kObjects1kRoutines(benchmark::State& state) {
    Engine engine;
    std::vector<gs::Ref<GameObject>> objects;
    objects.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        gs::Ref<GameObject> go = GameObject::Create(gs::String("obj"));
        go->AddComponent<Spinner>();
        // Every tenth object gets a routine: 1,000 out of 10,000.
        if (i % 10 == 0) {
            Waiter* w = go->AddComponent<Waiter>();
            w->StartRoutine(w->Loop());
        }
        objects.push_back(std::move(go));
    }
    // One untimed frame takes the first-frame work out of the measurement.
    engine.Tick(1.0 / 30);
    for (auto _ : state) engine.Tick(1.0 / 30);
    // 10,000 updates plus 1,000 routines per frame.
    state.SetItemsProcessed(state.iterations() * 11000);
}
BENCHMARK(BM_Frame10kObjects1kRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
