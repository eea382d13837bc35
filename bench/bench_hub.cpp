// The hub: an idle frame, its own passes (with 1,000 pending real-time calls), the duration and
// number texts against snprintf, and the skeleton preload's main-thread cost.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/Main.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"

namespace {

using namespace gs;

class QuietSink final : public log::Sink {
public:
    void Write(log::Level, const String&) override {}
};

// An engine whose "Login" scene holds only the hub, started.
struct HubWorld {
    HubWorld() : previous(log::SetSink(std::make_shared<QuietSink>())) {
        root = std::filesystem::temp_directory_path() / ("gs_bench_hub_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data");
        engine::EngineConfig cfg;
        cfg.dataFolder = root / "data";
        cfg.resourcesFolder = root / "res";
        cfg.streamingAssetsFolder = root / "streaming";
        cfg.scenesFolder = root / "scenes";
        engine = std::make_unique<engine::Engine>(cfg);
        RegisterHubTypes();
        engine->RegisterSceneDocument(String("Login"), nlohmann::json::parse(
                                                          R"({"objects": [{"name": "Main", "components": [{"type": "Main"}]}]})"));
        engine->LoadScene(String("Login"));
        for (int i = 0; i < 40; ++i) engine->Tick(1.0 / 30);   // past the boot loader's first second
        hub = Main::Instance();
    }
    ~HubWorld() {
        engine.reset();
        std::filesystem::remove_all(root);
        log::SetSink(previous);
    }
    std::shared_ptr<log::Sink> previous;
    std::filesystem::path root;
    std::unique_ptr<engine::Engine> engine;
    Main* hub = nullptr;
};

void BM_IdleTick(benchmark::State& state) {
    HubWorld w;
    for (auto _ : state) w.engine->Tick(1.0 / 30);
}
BENCHMARK(BM_IdleTick);

// Update and LateUpdate of the hub alone; the argument is the number of pending real-time calls.
void BM_HubPasses(benchmark::State& state) {
    HubWorld w;
    auto go = engine::GameObject::Create(String("Panel"));
    auto* dsb = go->AddComponent<DynScirptBehaviour>();
    for (int64_t i = 0; i < state.range(0); ++i) Main::DelayMemberCallRealtime(dsb, String("Later"), 1e9f);
    for (auto _ : state) {
        w.hub->Update();
        w.hub->LateUpdate();
    }
    Main::mIgnoreTimeScaleDelayMemberCallInfos().clear();
}
BENCHMARK(BM_HubPasses)->Arg(0)->Arg(1000);

uint32_t Seconds(int64_t i) { return static_cast<uint32_t>(i * 7919 % 400000); }

void BM_SecondsToHms(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Main::SecondsToHms(Seconds(++i)));
}
BENCHMARK(BM_SecondsToHms);

void BM_SecondsToMs(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Main::SecondsToMs(Seconds(++i)));
}
BENCHMARK(BM_SecondsToMs);

void BM_FormatTimeOrDays(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Main::FormatTimeOrDays(Seconds(++i)));
}
BENCHMARK(BM_FormatTimeOrDays);

void BM_FormatDaysAndTime(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Main::FormatDaysAndTime(Seconds(++i)));
}
BENCHMARK(BM_FormatDaysAndTime);

// The yardstick: the same HH:MM:SS through snprintf into a platform string.
void BM_SnprintfHms(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) {
        const uint32_t s = Seconds(++i);
        char buf[32];
        const int n = std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", s / 3600, s % 3600 / 60, s % 60);
        benchmark::DoNotOptimize(String::FromUtf8(std::string_view(buf, static_cast<size_t>(n))));
    }
}
BENCHMARK(BM_SnprintfHms);

// The one localised lookup the day texts make (the number words make up to eleven).
void BM_GetMsg(benchmark::State& state) {
    const String key("MSG_DAY");
    for (auto _ : state) benchmark::DoNotOptimize(Main::gData().GetMsg(key));
}
BENCHMARK(BM_GetMsg);

void BM_FormatChineseNumber(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Main::FormatChineseNumber(static_cast<int32_t>(++i * 7919 % 1000000)));
}
BENCHMARK(BM_FormatChineseNumber);

// Preload jobs that parse for `micros` on their own thread.
void InstallJobs(int micros) {
    HubServices::Get().preloadSkeleton = [micros](engine::Component*) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        return SkeletonPreloadJob{[done, micros] {
                                      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
                                      while (std::chrono::steady_clock::now() < until) {
                                      }
                                      done->store(true);
                                  },
                                  [done] { return done->load(); }};
    };
    HubServices::Get().resetRenderer = [](engine::Component*) {};
}

// Main-thread time per key over the jobs' run: 64 keys started together, then frames until all
// are done; the waits between frames (while the job threads run) are not counted.
void BM_PreloadPerKey(benchmark::State& state) {
    HubWorld w;
    InstallJobs(0);
    auto go = engine::GameObject::Create(String("Skeleton"));
    auto* renderer = go->AddComponent<DynScirptBehaviour>();
    int64_t key = 0;
    constexpr int kKeys = 64;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        auto t0 = Clock::now();
        for (int i = 0; i < kKeys; ++i)
            w.hub->StartRoutine(w.hub->CorPreloadSkeleton(String::FromUtf8(std::to_string(++key)), renderer));
        double busy = std::chrono::duration<double>(Clock::now() - t0).count();
        while (!Main::mCorLoadingKarthList().empty()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            t0 = Clock::now();
            w.engine->Tick(1.0 / 30);
            busy += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        state.SetIterationTime(busy / kKeys);
    }
    HubServices::Reset();
}
BENCHMARK(BM_PreloadPerKey)->UseManualTime()->Unit(benchmark::kMicrosecond);

// N renderers on the same key (one job of 2 ms), until all are reset; compare 1 and 8.
void BM_PreloadEqualKeys(benchmark::State& state) {
    HubWorld w;
    InstallJobs(2000);
    auto go = engine::GameObject::Create(String("Skeleton"));
    auto* renderer = go->AddComponent<DynScirptBehaviour>();
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i)
            w.hub->StartRoutine(w.hub->CorPreloadSkeleton(String("same"), renderer));
        while (!Main::mCorLoadingKarthList().empty()) w.engine->Tick(0);
        w.engine->Tick(0);
    }
    HubServices::Reset();
}
BENCHMARK(BM_PreloadEqualKeys)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame's main-thread cost while 100 renderers wait on 10 keys whose jobs do not end, minus
// the idle frame (BM_IdleTick).
void BM_PreloadWaitingFrame(benchmark::State& state) {
    HubWorld w;
    auto release = std::make_shared<std::atomic<bool>>(false);
    HubServices::Get().preloadSkeleton = [release](engine::Component*) {
        return SkeletonPreloadJob{[release] {
                                      while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                  },
                                  [] { return false; }};
    };
    auto go = engine::GameObject::Create(String("Skeleton"));
    auto* renderer = go->AddComponent<DynScirptBehaviour>();
    for (int i = 0; i < 100; ++i)
        w.hub->StartRoutine(w.hub->CorPreloadSkeleton(String::FromUtf8(std::to_string(i % 10)), renderer));
    for (auto _ : state) w.engine->Tick(1.0 / 30);
    release->store(true);
    for (int i = 0; i < 100 && !Main::mCorLoadingKarthList().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        w.engine->Tick(1.0 / 30);
    }
    HubServices::Reset();
}
BENCHMARK(BM_PreloadWaitingFrame);

}  // namespace
