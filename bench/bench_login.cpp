// The login road's heavy steps, each beside its baseline:
//   - the gateway reply of 1,000 servers and the state reply of 800 bundle entries, parsed;
//   - a 256 MB bundle downloaded over loopback from the devserver's web side and checked
//     (size and CRC-32), against a plain copy of the same file on disk (one pass each);
//   - 500 cached bundles: the presence check, the load (against the bare zip load) and the
//     renewal of their cache days.
//   - the whole road in-process (local server, headless player): paced on the real clock,
//     its wall time against the game time its waits took; on a fast game clock, its CPU time
//     once warm (bundles cached by an earlier road).
// Fixtures live in one folder under /tmp, removed when the program ends.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "WebServer.h"
#include "app/LocalServer.h"
#include "app/PlayCommand.h"
#include "core/BundleType.h"
#include "login/AssetContent.h"
#include "login/ServerInfo.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Web.h"
#include "support/ZipBytes.h"
#include "ui/ResourceManager.h"

namespace {

namespace fs = std::filesystem;
using namespace gs;

// The scratch folder of this run; gone at exit, also after a failed benchmark.
struct Scratch {
    // The process id in the name keeps two runs at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("gs_bench_login_" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(root); }
    ~Scratch() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};
Scratch& Tmp() {
    // Created on first use and destroyed at normal program exit. A forked child must not reach
    // that destructor, which is why PlayOnce leaves its child through _exit.
    static Scratch s;
    return s;
}

std::unique_ptr<engine::Engine> MakeEngine(const fs::path& root) {
    // Only the data folder is created; the other paths are just named below the same root, so
    // engines with different roots keep their files apart.
    fs::create_directories(root / "data");
    engine::EngineConfig cfg;
    cfg.dataFolder = root / "data";
    cfg.resourcesFolder = root / "res";
    cfg.streamingAssetsFolder = root / "streaming";
    cfg.scenesFolder = root / "scenes";
    return std::make_unique<engine::Engine>(cfg);
}

// ---------------------------------------------------------------- the whole road

struct RoadRun {
    // Stays -1 when no pipe or child could be made, and is also -1 when a signal ended the child;
    // callers accept only 0.
    int status = -1;
    double wallS = 0;
    double cpuS = 0;    // user + system of the whole process: client, local server, threads
    double gameS = 0;   // the engine's scaled time when the road ended
};

// One road in a child process (the hub starts once per process). These run first, while the
// benchmark process has no engine or worker thread a fork could catch halfway.
RoadRun PlayOnce(const fs::path& data, bool paced) {
    RoadRun run;
    // The child has its own copy of memory after the fork, so the game time it measures has to
    // come back through this pipe.
    int fds[2];
    if (pipe(fds) != 0) return run;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The child shares the parent's output streams; sending its own to /dev/null keeps the
        // road's messages out of the benchmark table.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        double game = 0;
        int status = 1;
        try {
            // The temporary stream is closed at the end of this statement, so the settings are
            // fully on disk before RunPlay is given the file name.
            std::ofstream(data / "settings.json") << R"({"demo": {"stepTimeoutSeconds": 60, "heartbeats": 3}})";
            app::PlayOptions o;
            o.hub.dataFolder = data;
            o.hub.settingsFile = (data / "settings.json").string();
            // The fast road sets a fixed 1/30 s step per frame and a 1 ms real sleep; the paced
            // road keeps the default clock settings.
            if (!paced) {
                o.hub.frameSeconds = 1.0 / 30;
                o.hub.realSleepMs = 1;
            }
            o.out = [](const std::string&) {};
            // Reads the clock through a hook, while the engine still exists. If the road fails
            // before the hook is called, the value stays 0.
            o.beforeStop = [&](engine::Engine& e, const Autopilot&) { game = e.time(); };
            status = app::RunPlay(o);
        } catch (...) {
            // An exception must not leave this block, or it would unwind into the child's copy of
            // the benchmark runner. It becomes an exit status that the parent sees as a failure.
            status = 3;
        }
        const std::string text = std::to_string(game);
        (void)!write(fds[1], text.data(), text.size());
        close(fds[1]);
        // Skips exit handlers and static destructors. A normal exit would destroy the child's copy
        // of Scratch and delete the folder the parent still uses.
        _exit(status);
    }
    // The parent has to close its write end, or the read loop below would never see the end of the
    // stream.
    close(fds[1]);
    // The fork failed: the write end is already closed, so only the read end is left, and the
    // status stays -1.
    if (pid < 0) {
        close(fds[0]);
        return run;
    }
    // The text may arrive in pieces, so it is collected until the stream ends, before waiting for
    // the child.
    std::string text;
    char buf[64];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int wstatus = 0;
    rusage use{};
    // wait4 returns the resource use of this one child, so the figures of earlier roads do not add
    // up in it.
    wait4(pid, &wstatus, 0, &use);
    // Covers everything from just before the fork to the child's end, process start and shutdown
    // included.
    run.wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.cpuS = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
               static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.gameS = text.empty() ? 0 : std::atof(text.c_str());
    return run;
}

void Road(benchmark::State& state, bool paced) {
    std::error_code ec;
    // The road needs the packed bundles to serve; a build without them reports a skip and no time.
    if (!fs::is_directory(app::PackedWebContent() / "ab", ec)) {
        state.SkipWithError("no packed content in this build");
        return;
    }
    // Each mode has its own folder, so each warms its own cache and neither depends on the other
    // having run.
    const fs::path data = Tmp().root / (paced ? "road-paced" : "road-fast");
    fs::create_directories(data);
    // The first road downloads and caches the bundles; the measured ones find them.
    if (PlayOnce(data, paced).status != 0) {
        state.SkipWithError("the road failed");
        return;
    }
    RoadRun sum;
    for (auto _ : state) {
        RoadRun r = PlayOnce(data, paced);
        if (r.status != 0) {
            state.SkipWithError("the road failed");
            return;
        }
        // Hands the library the wall time measured in PlayOnce; this is what UseManualTime on the
        // registrations expects.
        state.SetIterationTime(r.wallS);
        sum.wallS += r.wallS;
        sum.cpuS += r.cpuS;
        sum.gameS += r.gameS;
    }
    // The counters are averages per road: 0.5 s of CPU over two roads shows as 250 ms.
    const double n = static_cast<double>(state.iterations());
    state.counters["wall_s"] = sum.wallS / n;
    state.counters["cpu_ms"] = 1000 * sum.cpuS / n;
    state.counters["game_s"] = sum.gameS / n;
    // On the paced road this is the time spent beyond the game clock. On the fast one the game
    // clock can outrun the real one, so the value may be negative.
    state.counters["wall_minus_game_s"] = (sum.wallS - sum.gameS) / n;
}

void BM_RoadPaced(benchmark::State& state) { Road(state, true); }
// A fixed count, since each pass is an entire road; the warming road runs in addition to these
// two.
BENCHMARK(BM_RoadPaced)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_RoadFastClockWarm(benchmark::State& state) { Road(state, false); }
BENCHMARK(BM_RoadFastClockWarm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// ---------------------------------------------------------------- replies

std::string GatewayText(int servers) {
    std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n  <NoticeVersion>3</NoticeVersion>\n"
                    "  <Notice>Welcome.</Notice>\n  <Version>1.0.0</Version>\n  <ShowLoginName>0</ShowLoginName>\n"
                    "  <needUpdate>0</needUpdate>\n  <needRemindDownloadSize>50</needRemindDownloadSize>\n"
                    "  <Num>4</Num>\n  <Num2>0</Num2>\n  <ICP>demo-0000</ICP>\n";
    // The fields vary with the index: server 251 gets an address ending in 1.1, port 9051 and
    // state 2.
    for (int i = 1; i <= servers; ++i)
        x += "  <Server><Server_Id>" + std::to_string(i) + "</Server_Id><Server_Name>Server " + std::to_string(i) +
             "</Server_Name><Server_IP>10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250) +
             "</Server_IP><Server_Port>" + std::to_string(9000 + i % 100) + "</Server_Port><Server_State>" +
             std::to_string(i % 3) + "</Server_State></Server>\n";
    x += "  <Cs>http://127.0.0.1:8080/ab/scripts01.ab|1048576|0badc0de</Cs>\n  <Auto>1</Auto>\n</Root>\n";
    return x;
}

std::string StateText(int entries) {
    static const char* cats[] = {"Csv", "Interface", "Image", "Sound", "Buff", "Actor", "Effect"};
    std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n";
    // Rounds up so that seven categories can hold every entry. For 800 that is 806 / 7 = 115: six
    // categories get 115 and the last gets the remaining 110, where the running count stops the
    // inner loop.
    const int per = (entries + 6) / 7;
    int made = 0;
    for (const char* cat : cats) {
        x += std::string("  <") + cat + ">\n";
        for (int i = 0; i < per && made < entries; ++i, ++made)
            x += "    <ab>http://127.0.0.1:8080/ab/" + std::string(cat) + "_" + std::to_string(i) + ".ab|" +
                 std::to_string(100000 + made * 37) + "|" + "89abcdef</ab>\n";
        x += std::string("  </") + cat + ">\n";
    }
    x += "</Root>\n";
    return x;
}

void BM_GatewayAndStateReplies(benchmark::State& state) {
    auto engine = MakeEngine(Tmp().root / "replies");
    const std::string gateway = GatewayText(1000);
    const std::string stateXml = StateText(800);
    for (auto _ : state) {
        // Fresh reply objects on each pass, so no list grows from one parse to the next; building
        // and freeing them is part of the time.
        ServerInfoReply info;
        ServerStateReply st;
        std::string error;
        if (!ParseServerInfo(gateway, info, error) || !ParseServerState(stateXml, st, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Keeps a parse that loses servers from passing as a fast one.
        if (info.servers.size() != 1000) state.SkipWithError("servers lost");
        benchmark::DoNotOptimize(st.lists.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(gateway.size() + stateXml.size()));
}
BENCHMARK(BM_GatewayAndStateReplies)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- 256 MB bundle

constexpr uint64_t kBigSize = 256ull << 20;

struct BigBundle {
    fs::path content = Tmp().root / "content";
    // Built from content, so it must stay declared after it: members are initialized in
    // declaration order. The web server is later given content as its root.
    fs::path file = content / "ab" / "Image" / "big.ab";
    BigBundle() {
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        // The fixed seed writes the same bytes in every run, so the checksum and the work are
        // repeatable.
        std::mt19937_64 rng(7);
        // 131,072 words of 8 bytes make 1 MiB, so 256 blocks reach the target size exactly, with
        // no partial block at the end.
        std::vector<uint64_t> block((1u << 20) / 8);
        for (uint64_t done = 0; done < kBigSize; done += block.size() * 8) {
            for (auto& w : block) w = rng();
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
        }
    }
};
BigBundle& Big() {
    static BigBundle b;
    return b;
}

void BM_Bundle256MiBDownloadAndCheck(benchmark::State& state) {
    devserver::WebOptions o;
    o.content = Big().content;
    devserver::WebServer web(o);
    // A return of 0 is taken as a failed start.
    if (web.Start(0) == 0) {
        state.SkipWithError("web side did not start");
        return;
    }
    const devserver::WebBundle* b = nullptr;
    for (const auto& x : web.Bundles())
        if (x.name == "big.ab") b = &x;
    if (!b) {
        state.SkipWithError("bundle not indexed");
        return;
    }
    auto engine = MakeEngine(Tmp().root / "download");
    const fs::path target = Tmp().root / "download" / "data" / "big.ab";
    using Clock = std::chrono::steady_clock;
    double transferMs = 0, checkMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The bytes go to "big.ab.dl" beside the target, so an unfinished download does not carry
        // the bundle's final name.
        fs::path part = target;
        part += ".dl";
        gs::Ref<engine::WebRequest> req = engine::WebRequest::Get(String::FromUtf8(web.BaseUrl() + "/ab/big.ab"));
        req->set_timeout(300);
        req->SetDownloadFile(part);
        // 1: the sum is taken as the bytes arrive; 0: the check reads the file once more.
        if (state.range(0) == 1) SumAsItArrives(*req, String::FromUtf8(b->crc32));
        // Sent only after the download file and the optional running sum are set, so both are in
        // place for the first byte.
        gs::Ref<engine::WebRequestAsyncOperation> op = req->SendWebRequest();
        // The wait keeps ticking the engine, as a game's frames would. The 1 ms sleep leaves the
        // processor to the server and the transfer, and can add about that much to the measured
        // transfer.
        while (!op->isDone()) {
            engine->Tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto t1 = Clock::now();
        std::string why;
        // The request's own error is looked at first; only a clean request goes on to have its
        // size and checksum compared and its file put in place.
        if (!req->error().IsEmpty() ||
            !PlaceDownloadedFile(part, target, static_cast<int64_t>(b->size), String::FromUtf8(b->crc32), req->downloadSum(),
                                 why)) {
            state.SkipWithError(("download failed: " + req->error().ToUtf8() + why).c_str());
            break;
        }
        // Two spans are kept apart: up to t1 the transfer, after it the check. With argument 1 the
        // summing falls into the first span, with 0 into the second, so compare their total as
        // well.
        transferMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        checkMs += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        // Removing the file is not timed, and the next pass again starts without a target.
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigSize));
    // These are totals over all passes; with the single iteration registered below they equal the
    // time of one pass.
    state.counters["transfer_ms"] = transferMs;
    state.counters["check_ms"] = checkMs;
    web.Stop();
}
BENCHMARK(BM_Bundle256MiBDownloadAndCheck)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Bundle256MiBDiskCopy(benchmark::State& state) {
    const fs::path copy = Tmp().root / "copy.ab";
    for (auto _ : state) {
        // Lets the standard library choose how to copy, which may be a kernel call that never
        // brings the data into this process. Overwriting is allowed so a leftover copy does not
        // make it throw.
        fs::copy_file(Big().file, copy, fs::copy_options::overwrite_existing);
        state.PauseTiming();
        fs::remove(copy);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigSize));
}
BENCHMARK(BM_Bundle256MiBDiskCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The copy a program without the kernel's help makes: read and write through one buffer.
void BM_Bundle256MiBBufferedCopy(benchmark::State& state) {
    const fs::path copy = Tmp().root / "copy.ab";
    std::vector<char> buf(1u << 20);
    for (auto _ : state) {
        std::FILE* in = std::fopen(Big().file.c_str(), "rb");
        std::FILE* out = std::fopen(copy.c_str(), "wb");
        // Either open may fail alone, so each handle is checked before it is closed.
        if (!in || !out) {
            state.SkipWithError("cannot open");
            if (in) std::fclose(in);
            if (out) std::fclose(out);
            break;
        }
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) std::fwrite(buf.data(), 1, n, out);
        // Closing belongs to the timed part because it writes out what the stream still buffers.
        std::fclose(in);
        std::fclose(out);
        state.PauseTiming();
        fs::remove(copy);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigSize));
}
BENCHMARK(BM_Bundle256MiBBufferedCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---------------------------------------------------------------- 500 cached bundles

constexpr int kCached = 500;

struct CachedBundles {
    // The engine is built from root, so this order of members matters. On destruction the entries
    // go first and the engine after them.
    fs::path root = Tmp().root / "cached";
    std::unique_ptr<engine::Engine> engine = MakeEngine(root);
    std::vector<Ref<AssetContent>> entries;
    CachedBundles() {
        // Starts from empty resource statics, so nothing an earlier benchmark registered is mixed
        // with these bundles.
        ResourceManager::ResetStatics();
        const fs::path data = root / "data";
        for (int i = 0; i < kCached; ++i) {
            const std::string name = "bundle_" + std::to_string(i) + ".ab";
            // Each zip holds one small prefab and a manifest that names it: bundle 7 lists asset
            // "a7" in file "a.prefab".
            nlohmann::json manifest = {{"assets", {{{"name", "a" + std::to_string(i)}, {"kind", "template"}, {"file", "a.prefab"}}}}};
            const std::string zip = testsupport::MakeZip({{"a.prefab", R"({"name": "Small"})"}, {"manifest.json", manifest.dump()}});
            std::ofstream(data / name, std::ios::binary).write(zip.data(), static_cast<std::streamsize>(zip.size()));
            // The entry's text is an address and a size joined by a bar. The size is that of the
            // zip just written, so the description agrees with the file on disk.
            Ref<AssetContent> ac = AssetContent::Create(
                String::FromUtf8("http://127.0.0.1:8080/ab/" + name + "|" + std::to_string(zip.size())), BundleType::Image);
            entries.push_back(ac);
        }
    }
};
CachedBundles& Cached() {
    // The constructor calls Tmp, so the scratch folder's static is finished first and destroyed
    // last: the engine here is gone before its folder is removed.
    static CachedBundles c;
    return c;
}

void BM_CachedCheck(benchmark::State& state) {
    auto& c = Cached();
    for (auto _ : state) {
        for (auto& ac : c.entries) ac->CheckExist();
        // Looks at the last entry only, as a sample that costs almost nothing beside 500 checks.
        if (!c.entries.back()->isExist) state.SkipWithError("cached bundle not found");
    }
    state.SetItemsProcessed(state.iterations() * kCached);
}
BENCHMARK(BM_CachedCheck)->Unit(benchmark::kMillisecond);

// Baseline: the zip loads alone.
void BM_CachedZipLoad(benchmark::State& state) {
    auto& c = Cached();
    std::vector<gs::Ref<engine::AssetBundle>> held;
    // Room for all handles up front, so growing the vector is not counted as loading.
    held.reserve(kCached);
    for (auto _ : state) {
        for (auto& ac : c.entries) held.push_back(engine::AssetBundle::LoadFromFile(fs::path(ac->urlLocal().ToUtf8())));
        // The bundles are held until here so that unloading falls outside the timing. Clearing
        // keeps the vector's capacity for the next pass, and a load that failed left an empty Ref,
        // which is skipped.
        state.PauseTiming();
        for (auto& b : held)
            if (b) b->Unload(true);
        held.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCached);
}
BENCHMARK(BM_CachedZipLoad)->Unit(benchmark::kMillisecond);

// What the loading step does per cached bundle: load, register under its category, renew.
void BM_CachedLoadRegisterRenew(benchmark::State& state) {
    auto& c = Cached();
    for (auto _ : state) {
        for (auto& ac : c.entries) {
            gs::Ref<engine::AssetBundle> b = engine::AssetBundle::LoadFromFile(fs::path(ac->urlLocal().ToUtf8()));
            // One failed load stops the benchmark, because a pass with fewer bundles would look
            // faster than it is.
            if (!b) {
                state.SkipWithError("bundle did not load");
                return;
            }
            // Filed under the entry's own category, which is Image for all of them here.
            ResourceManager::AddAssetBundle(b.Get(), ac->rt);
            ac->Cache();
        }
        // One frame after all 500 bundles, not one per bundle, so any work left to the next frame
        // is counted once.
        c.engine->Tick(1.0 / 60);
        state.PauseTiming();
        // Empties the registered bundles outside the timing, so every pass loads and registers all
        // 500 again.
        ResourceManager::ClearResAB(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCached);
}
BENCHMARK(BM_CachedLoadRegisterRenew)->Unit(benchmark::kMillisecond);

// The renewal alone: each bundle's cache day moved to ten days ahead, then a frame.
void BM_CachedRenew(benchmark::State& state) {
    auto& c = Cached();
    for (auto _ : state) {
        // No bundle is loaded here, so the difference from the benchmark above is the cost of
        // loading and registering.
        for (auto& ac : c.entries) ac->Cache();
        c.engine->Tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * kCached);
    // After any number of passes the index must hold exactly one entry per bundle: renewing has to
    // replace an entry, neither adding a second nor losing one.
    if (ABCache::Entries().size() != static_cast<size_t>(kCached)) state.SkipWithError("index lost entries");
}
BENCHMARK(BM_CachedRenew)->Unit(benchmark::kMillisecond);

}  // namespace
