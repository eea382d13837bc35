// Resource lookups and the descrambler. Pair each with its baseline: a template's first
// load against parsing its JSON, the descrambler against memcpy.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ZipBytes.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "core/Main.h"
#include "platform/widgets/UILabel.h"
#include "ui/Marquees.h"
#include "ui/Panels.h"
#include "ui/ResourceManager.h"
#include "ui/TweensWidgets.h"
#include "ui/UiBindings.h"

namespace {

using namespace gs::engine;
using gs::ResourceManager;

using gs::testsupport::MakeZip;

// A panel of 200 widgets: objects with a position, a scale and a collider each.
std::string PanelJson() {
    // In nlohmann's brace lists, a list made up of pairs that start with a string becomes an
    // object, and other lists become arrays. The extra brace level around the collider makes
    // "components" an array of one object.
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 200; ++i)
        children.push_back({{"name", "Widget" + std::to_string(i)},
                            {"position", {i, -i, 0}},
                            {"scale", {1, 1, 1}},
                            {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {100, 40, 1}}}}}}}});
    return nlohmann::json{{"name", "PanelBig"}, {"children", children}}.dump();
}

// Holds 20 zipped bundles of 10 small templates each, plus the big panel in the last one, so a
// lookup runs against 201 names. The members' initialisers run before the constructor body, which
// therefore already has a live engine and the finished json text.
struct Fixture {
    Fixture() {
        gs::RegisterUiBindings();
        ResourceManager::ResetStatics();
        for (int b = 0; b < 20; ++b) {
            nlohmann::json manifest = {{"assets", nlohmann::json::array()}};
            std::vector<std::pair<std::string, std::string>> files;
            for (int a = 0; a < 10; ++a) {
                std::string n = "panel" + std::to_string(b) + "_" + std::to_string(a);
                manifest["assets"].push_back({{"name", n}, {"kind", "template"}, {"file", n + ".prefab"}});
                files.emplace_back(n + ".prefab", R"({"name": "Small"})");
            }
            if (b == 19) {
                // Listed as panelbig in lower case, though the benchmarks ask for PanelBig.
                manifest["assets"].push_back({{"name", "panelbig"}, {"kind", "template"}, {"file", "big.prefab"}});
                files.emplace_back("big.prefab", json);
            }
            files.emplace_back("manifest.json", manifest.dump());
            archives.push_back(MakeZip(files));
        }
    }
    // Clears before it adds because BM_LoadInterfaceFirst calls it in every round; otherwise
    // bundles from earlier rounds would pile up. The archives are copied into fresh Bytes, so they
    // can be registered again.
    void Register() {
        ResourceManager::ClearResAB(true);
        for (auto& a : archives) {
            auto b = AssetBundle::LoadFromMemory(Bytes(a.begin(), a.end()));
            ResourceManager::AddAssetBundle(b.Get(), gs::BundleType::Interface);
        }
    }
    Engine engine;
    std::string json = PanelJson();
    std::vector<std::string> archives;
};

// The baseline for BM_LoadInterfaceFirst: the same text, parsed with nothing built from it.
// Destroying the parsed value is timed too.
void BM_ParsePanelJson(benchmark::State& state) {
    std::string json = PanelJson();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(json));
}
BENCHMARK(BM_ParsePanelJson)->Unit(benchmark::kMicrosecond);

void BM_LoadInterfaceFirst(benchmark::State& state) {
    Fixture f;
    const gs::String name("PanelBig");
    for (auto _ : state) {
        // Registering the bundles anew makes the next load a first load again. It is far more work
        // than the load, so it stays outside the clock.
        state.PauseTiming();
        f.Register();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ResourceManager::LoadInterface(name));
    }
    // Runs while the fixture's engine still exists, since f is destroyed only on return.
    ResourceManager::ResetStatics();
}
BENCHMARK(BM_LoadInterfaceFirst)->Unit(benchmark::kMicrosecond);

void BM_LoadInterfaceAgain(benchmark::State& state) {
    Fixture f;
    f.Register();
    const gs::String name("PanelBig");
    // This untimed call takes the cost of the first load, so the loop measures repeated lookups
    // alone.
    ResourceManager::LoadInterface(name);
    for (auto _ : state) benchmark::DoNotOptimize(ResourceManager::LoadInterface(name));
    ResourceManager::ResetStatics();
}
BENCHMARK(BM_LoadInterfaceAgain);

// Decrypts one file over and over, so the seed stays 3 throughout; BM_DecryptNewSeed covers
// changing seeds. The output buffer lives outside the loop so that its storage can be reused.
// Throughput counts payload bytes, not the size of the encrypted file.
void BM_Decrypt(benchmark::State& state) {
    Engine engine;
    ResourceManager::ResetStatics();
    ResourceManager::Init();
    Bytes payload(static_cast<size_t>(state.range(0)), 7);
    Bytes file = ResourceManager::Encrypt(payload, 3);
    Bytes out;
    for (auto _ : state) {
        ResourceManager::Decrypt(file.data(), file.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    ResourceManager::ResetStatics();
}
// Payloads of 65536 and 16777216 bytes; BM_Memcpy uses the same two sizes so the rates can be set
// side by side.
BENCHMARK(BM_Decrypt)->Arg(64 << 10)->Arg(16 << 20);

// Every file with another seed: the key stream is built each time.
void BM_DecryptNewSeed(benchmark::State& state) {
    Engine engine;
    ResourceManager::ResetStatics();
    ResourceManager::Init();
    Bytes payload(static_cast<size_t>(state.range(0)), 7);
    Bytes a = ResourceManager::Encrypt(payload, 3), b = ResourceManager::Encrypt(payload, 4);
    Bytes out;
    bool flip = false;
    for (auto _ : state) {
        // The assignment inside the condition flips first, so the rounds go a, b, a, b and no file
        // follows one with its own seed.
        const Bytes& f = (flip = !flip) ? a : b;
        ResourceManager::Decrypt(f.data(), f.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    ResourceManager::ResetStatics();
}
BENCHMARK(BM_DecryptNewSeed)->Arg(64 << 10)->Arg(16 << 20);

void BM_Memcpy(benchmark::State& state) {
    Bytes in(static_cast<size_t>(state.range(0)), 7), out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Memcpy)->Arg(64 << 10)->Arg(16 << 20);

// Runs the hub's deferred destructions each late update (the hub's own step).
class HubPump final : public Component {
public:
    void LateUpdate() override {
        std::vector<gs::Main::stDestoryDelay> old;
        // The swap empties the hub's list before anything runs. A destruction that queues another
        // one then adds to the live list, for the next late update, and does not disturb this
        // loop.
        old.swap(gs::Main::mDestoryDelay());
        for (const auto& d : old) d.Destory();
    }
};

// The name has to agree in three places: the registry entry in PanelFixture, the component type
// Config writes into the template, and the name passed to Show.
class PanelBig final : public gs::PanelKvo<PanelBig> {
public:
    GS_HOST_OBJECT(PanelBig)
    const char* KindName() const noexcept override { return "PanelBig"; }
};

// Config runs while the engine member is being initialised, so the template file is on disk before
// the engine starts. The constructor then registers the panel type, builds the UI root and the
// pump, and runs one untimed frame.
struct PanelFixture {
    PanelFixture() : engine(Config()) {
        gs::RegisterUiBindings();
        ComponentRegistry::Register<PanelBig>(gs::String("PanelBig"));
        auto ui = GameObject::Create(gs::String("UIRoot"));
        auto* m = ui->AddComponent<gs::UIManager>();
        m->goAllMainPanel = GameObject::Create(gs::String("AllMain"));
        GameObject::Create(gs::String("Pump"))->AddComponent<HubPump>();
        // These references keep the objects for the fixture's lifetime; BM_InstantiateDestroy uses
        // index 1, the main panel, as its parent.
        keep = {ui, m->goAllMainPanel};
        engine.Tick(0.01);
    }
    // Static because it is called before the fixture's members exist.
    static EngineConfig Config() {
        EngineConfig c;
        c.resourcesFolder = std::filesystem::temp_directory_path() / "gs_bench_ui_res";
        std::filesystem::create_directories(c.resourcesFolder / "Prefab/UI");
        nlohmann::json doc = nlohmann::json::parse(PanelJson());
        doc["components"] = {{{"type", "PanelBig"}}};
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anyone reads it.
        std::ofstream(c.resourcesFolder / "Prefab/UI/PanelBig.prefab") << doc.dump();
        return c;
    }
    Engine engine;
    std::vector<gs::Ref<GameObject>> keep;
};

void BM_PanelShowHide(benchmark::State& state) {
    PanelFixture f;
    const gs::String name("PanelBig");
    for (auto _ : state) {
        PanelBig::Show(name);
        PanelBig::Hide();
        // The frame belongs to the timed round: HubPump carries out the hub's queued destructions
        // in it, so they cannot build up from round to round.
        f.engine.Tick(0.01);
    }
}
BENCHMARK(BM_PanelShowHide)->Unit(benchmark::kMicrosecond);

void BM_InstantiateDestroy(benchmark::State& state) {
    PanelFixture f;
    // The path leaves out the .prefab ending of the file Config wrote. Loading happens once, so
    // the loop times copying and destroying.
    GameObject* tmpl = Resources::Load<GameObject>(gs::String("Prefab/UI/PanelBig"));
    for (auto _ : state) {
        GameObject* go = Instantiate(tmpl, f.keep[1]->transform());
        Destroy(go);
        f.engine.Tick(0.01);
    }
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kMicrosecond);

// 50 running tweens (looping number tweens on labels) and a world marquee showing.
void BM_FrameTweensAndMarquee(benchmark::State& state) {
    Engine engine;
    gs::RegisterUiBindings();
    std::vector<gs::Ref<GameObject>> keep;
    // Argument 0 times an engine with nothing in it and 1 the busy scene; the difference is what
    // the tweens and the marquee cost.
    const bool busy = state.range(0) != 0;
    if (busy) {
        for (int i = 0; i < 50; ++i) {
            auto go = GameObject::Create(gs::String("N"));
            go->AddComponent<gs::widgets::UILabel>();
            auto* t = gs::TweenNumber::Begin(go.Get(), 1, 1000);
            // Looping keeps the tweens running however many frames the benchmark asks for.
            t->style = gs::widgets::UITweener::Style::Loop;
            keep.push_back(go);
        }
        auto w = GameObject::Create(gs::String("World"));
        w->AddComponent<Animation>();
        auto* m = w->AddComponent<gs::PanelKvoWorldHorseLight>();
        for (int i = 0; i < 1000; ++i) m->AddWorldHorseLight(gs::String("news"));
        keep.push_back(w);
    }
    engine.Tick(1.0 / 30);
    for (auto _ : state) engine.Tick(1.0 / 30);
}
BENCHMARK(BM_FrameTweensAndMarquee)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
