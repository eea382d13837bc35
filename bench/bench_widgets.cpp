// Widget toolkit frames and grid layouts.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/widgets/Bindings.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UISprite.h"

namespace {

using namespace gs::engine;
using namespace gs::widgets;

// Builds 10 panels of 100 widgets, a quarter of them labels, so 250 labels and 750 sprites. The
// engine is declared first and is therefore destroyed last, after the roots are released. The
// widget pointers are plain ones and count on the roots to keep the panels.
struct Screen {
    Engine engine;
    std::vector<UIWidget*> widgets;
    std::vector<gs::Ref<GameObject>> roots;
    Screen() {
        RegisterWidgetBindings();
        for (int p = 0; p < 10; ++p) {
            gs::Ref<GameObject> panel = GameObject::Create(gs::String(("Panel" + std::to_string(p)).c_str()));
            UIPanel* up = panel->AddComponent<UIPanel>();
            up->set_clipping(UIPanel::Clipping::SoftClip);
            up->set_clipRange({0, 0, 800, 600});
            for (int i = 0; i < 100; ++i) {
                gs::Ref<GameObject> go = GameObject::Create(gs::String("W"));
                go->transform()->SetParent(panel->transform(), false);
                // Ten columns 90 apart and ten rows 70 apart: widget 37 sits in column 7, row 3,
                // at x 230, y -90.
                go->transform()->set_localPosition({static_cast<float>(i % 10) * 90 - 400, static_cast<float>(i / 10) * 70 - 300, 0});
                go->transform()->set_localScale({80, 60, 1});
                UIWidget* w;
                if (i % 4 == 0) {
                    auto* l = go->AddComponent<UILabel>();
                    l->set_text(gs::String("[FFCC00]Level[-] 12"));
                    w = l;
                } else {
                    auto* s = go->AddComponent<UISprite>();
                    s->set_spriteName(gs::String("frame"));
                    w = s;
                }
                w->set_depth(i % 7);
                widgets.push_back(w);
            }
            roots.push_back(panel);
        }
        for (int i = 0; i < 200; ++i) {
            // Every fifth widget, from 0 to 995, which puts 20 tweens in each panel. PingPong
            // keeps them from ending during a long run.
            TweenAlpha* t = TweenAlpha::Begin(widgets[static_cast<size_t>(i) * 5]->gameObject(), 2, 0);
            t->style = UITweener::Style::PingPong;
        }
        // Two untimed frames take the set-up work out of the first measured one.
        engine.Tick(1.0 / 30);
        engine.Tick(1.0 / 30);
    }
};

void BM_Frame1000Widgets10Panels200Tweens(benchmark::State& state) {
    Screen s;
    for (auto _ : state) s.engine.Tick(1.0 / 30);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Widgets10Panels200Tweens)->Unit(benchmark::kMicrosecond);

void BM_FrameEveryWidgetChanges(benchmark::State& state) {
    Screen s;
    float a = 0.5f;
    for (auto _ : state) {
        // The first frame uses 0.7, the next 0.5 and so on, so each frame sets a value other than
        // the previous frame's. Comparing with 0.6 avoids testing floats for equality.
        a = a > 0.6f ? 0.5f : 0.7f;
        for (UIWidget* w : s.widgets) w->set_alpha(a);
        s.engine.Tick(1.0 / 30);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameEveryWidgetChanges)->Unit(benchmark::kMicrosecond);

void Reposition(benchmark::State& state, bool sorted) {
    Engine engine;
    RegisterWidgetBindings();
    gs::Ref<GameObject> go = GameObject::Create(gs::String("Grid"));
    for (int i = 0; i < 1000; ++i) {
        // 7919 shares no factor with 1000, so the names Server0 to Server999 each occur once, but
        // out of order: 0, 919, 838 and so on. That gives the sorted run something to sort.
        gs::Ref<GameObject> c = GameObject::Create(gs::String(("Server" + std::to_string((i * 7919) % 1000)).c_str()));
        c->transform()->SetParent(go->transform(), false);
    }
    UIGrid* grid = go->AddComponent<UIGrid>();
    grid->sorted = sorted;
    grid->maxPerLine = 10;
    engine.Tick(1.0 / 30);
    bool asc = true;
    for (auto _ : state) {
        // The flag flips each round so that no call repeats the one before it, which would leave
        // the sorted grid with its order unchanged.
        grid->Reposition(asc);
        asc = !asc;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Reposition1000(benchmark::State& state) { Reposition(state, false); }
void BM_Reposition1000Sorted(benchmark::State& state) { Reposition(state, true); }
BENCHMARK(BM_Reposition1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reposition1000Sorted)->Unit(benchmark::kMicrosecond);

}  // namespace
