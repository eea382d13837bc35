// Game core data on its hot paths: a 10 MB CSV table read from a text asset (beside a
// same-run memcpy of the same bytes), a cell lookup, the key-renaming lookups (hit, miss,
// empty beside a bare String copy, and eight readers while the set is republished every
// millisecond), a record's integer accessor from C++ and from a script loop (beside the
// host-call baseline), and a 1,000-record group merge.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/CoreDataBindings.h"
#include "core/CsvTable.h"
#include "core/DynNetObject.h"
#include "core/GlobalData.h"
#include "core/ObfuscationMaps.h"
#include "platform/clr/Log.h"
#include "platform/engine/Assets.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Json.h"
#include "script/RegHelper_Type.h"
#include "script/ScriptRunner.h"
#include "script/VKS_Content.h"
#include "script/VKS_Environment.h"
#include "script/VKType.h"

namespace {

using namespace gs;

// 100,000 rows of 10 cells; every third cell Chinese. About 10 MB.
const std::string& TableText() {
    // The static's initializer runs once, on the first call, and every later caller gets a
    // reference to the same text, so the cost of building it is paid before a timed loop starts.
    static const std::string text = [] {
        std::string t = "id,c1,c2,c3,c4,c5,c6,c7,c8,c9\n";
        // Reserving up front spares the string most of its regrowth while about a million cells
        // are appended.
        t.reserve(10'500'000);
        const char* chinese = "\xE5\x90\x8D\xE5\xAD\x97\xE6\x8F\x8F\xE8\xBF\xB0\xE6\x96\x87";   // 5 characters
        for (int r = 0; r < 100000; ++r) {
            t += std::to_string(r);
            for (int c = 1; c < 10; ++c) {
                t += ',';
                // Columns c3, c6 and c9 take the Chinese text. The others vary by column and row:
                // row 100, column 4 gives 4 * 7 + 100 % 97 = 31, so "value_31".
                if (c % 3 == 0) t += chinese;
                else t += "value_" + std::to_string(c * 7 + r % 97);
            }
            t += '\n';
        }
        return t;
    }();
    return text;
}

Ref<engine::TextAsset> TableAsset() {
    const std::string& t = TableText();
    // The asset gets its own copy of the bytes, so the shared text stays untouched whatever is
    // done with the asset.
    return MakeRef<engine::TextAsset>(String("ST_Bench"), engine::Bytes(t.begin(), t.end()));
}

void BM_CsvReadFromTextAsset(benchmark::State& state) {
    Ref<engine::TextAsset> asset = TableAsset();
    // A reference into the asset, valid only while the Ref above holds it.
    const auto& bytes = asset->bytes();
    for (auto _ : state) {
        // Each pass reads the table afresh and drops its Ref at the end of the body, so letting go
        // of the table counts as part of the time.
        Ref<CsvTable> t = CsvTable::FromAsset(String("ST_Bench"), *asset, String("id"), String("id"));
        benchmark::DoNotOptimize(t.Get());
    }
    // Uses the same byte count as the memcpy benchmark, which makes the two reported rates
    // directly comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CsvReadFromTextAsset)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state) {
    Ref<engine::TextAsset> asset = TableAsset();
    const auto& bytes = asset->bytes();
    // The vector is filled with zeros here, so its memory has already been touched once before the
    // timed copies begin.
    std::vector<uint8_t> out(bytes.size());
    for (auto _ : state) {
        std::memcpy(out.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

void BM_CsvGetCell(benchmark::State& state) {
    const std::string& text = TableText();
    Ref<CsvTable> t = CsvTable::FromBytes(String("ST_Bench"), text, String("id"), String("id"));
    std::vector<String> keys;
    // 7919 shares no factor with 100000, so the 1024 ids are distinct and scattered over the table
    // (0, 7919, 15838, ... and 2947 for i = 13). All lie below 100000, so each names an existing
    // row.
    for (int i = 0; i < 1024; ++i) keys.push_back(String::FromUtf8(std::to_string((i * 7919) % 100000)));
    const String columns[2] = {String("c4"), String("c3")};   // ASCII and Chinese cells
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because 1024 is a power of two. The lowest bit picks the
        // column, so even positions read c4 and odd ones c3, and a key keeps its column on every
        // round.
        benchmark::DoNotOptimize(t->GetCell(keys[i & 1023], columns[i & 1]));
        ++i;
    }
}
BENCHMARK(BM_CsvGetCell);

// ---- key maps

std::array<ObfuscationMaps::Map, ObfuscationMaps::SectionCount> TenThousand() {
    // Only the GetSetInts section is filled below; the other sections stay empty.
    std::array<ObfuscationMaps::Map, ObfuscationMaps::SectionCount> maps;
    // Entries run from "key0" to "key9999", each mapped to the same number behind a shorter
    // prefix: "key42" becomes "k42".
    for (int i = 0; i < 10000; ++i)
        maps[ObfuscationMaps::GetSetInts].emplace(String::FromUtf8("key" + std::to_string(i)),
                                                   String::FromUtf8("k" + std::to_string(i)));
    return maps;
}

std::vector<String> LookupKeys(const char* prefix) {
    std::vector<String> keys;
    // 37 shares no factor with 10000, so the 1024 numbers are distinct and stay below 10000 (i =
    // 271 gives 10027 % 10000 = 27). With the prefix "key" each one is in the map from
    // TenThousand; with another prefix none is.
    for (int i = 0; i < 1024; ++i) keys.push_back(String::FromUtf8(prefix + std::to_string((i * 37) % 10000)));
    // Hashes every key before timing starts, so any work a String does only on its first hash
    // stays out of the measured loop.
    for (const String& k : keys) (void)k.Hash();
    return keys;
}

void BM_KeyMapHit(benchmark::State& state) {
    ObfuscationMaps::Publish(TenThousand());
    std::vector<String> keys = LookupKeys("key");
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(GlobalData::MapIntKey(keys[i++ & 1023]));
    // The published maps are static state shared by the whole process; clearing them keeps this
    // set from leaking into whichever benchmark runs next.
    ObfuscationMaps::Clear();
}
BENCHMARK(BM_KeyMapHit);

void BM_KeyMapMiss(benchmark::State& state) {
    ObfuscationMaps::Publish(TenThousand());
    // No published key starts with "other", so every lookup searches the full map and finds
    // nothing.
    std::vector<String> keys = LookupKeys("other");
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(GlobalData::MapIntKey(keys[i++ & 1023]));
    ObfuscationMaps::Clear();
}
BENCHMARK(BM_KeyMapMiss);

void BM_KeyMapEmpty(benchmark::State& state) {
    // Clearing first makes the result independent of the benchmarks that ran before; a filtered
    // run and a full run both start with no maps.
    ObfuscationMaps::Clear();
    std::vector<String> keys = LookupKeys("key");
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(GlobalData::MapIntKey(keys[i++ & 1023]));
}
BENCHMARK(BM_KeyMapEmpty);

// The floor of every lookup above: copying the answer out and dropping it (two atomic
// count changes on the text's buffer).
void BM_StringCopyBaseline(benchmark::State& state) {
    std::vector<String> keys = LookupKeys("key");
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(String(keys[i++ & 1023]));
}
BENCHMARK(BM_StringCopyBaseline);

// Eight readers (each with keys of its own) while another thread republishes every 1 ms.
void BM_KeyMapHitDuringRepublish(benchmark::State& state) {
    // Eight threads run this function at once, so the stop flag, the publisher and the lock are
    // static to be shared. Only thread 0 starts, stops and joins the publisher.
    static std::atomic<bool> stop{false};
    static std::thread publisher;
    static std::mutex setup;
    // The benchmark library holds all threads at the start of the loop until each has arrived, so
    // this first publish is finished before any timed lookup.
    if (state.thread_index() == 0) {
        ObfuscationMaps::Publish(TenThousand());
        stop.store(false);
        publisher = std::thread([] {
            // The maps are built once and the same content is published over and over, so the
            // readers' keys remain hits across every swap.
            auto maps = TenThousand();
            while (!stop.load()) {
                ObfuscationMaps::Publish(maps);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    std::vector<String> keys;
    {
        // Key building is done by one thread at a time. Each thread ends up with its own strings,
        // so the readers do not contend for the same text buffers in the timed loop.
        std::lock_guard l(setup);
        keys = LookupKeys("key");
    }
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(GlobalData::MapIntKey(keys[i++ & 1023]));
    if (state.thread_index() == 0) {
        // The order matters: the publisher must have ended before Clear, or one last publish could
        // put the maps back. The library lets no thread leave its loop until all are finished, so
        // no reader is still timing here.
        stop.store(true);
        publisher.join();
        ObfuscationMaps::Clear();
    }
}
// Reports wall time, the figure that shows a reader being held up by the publisher.
BENCHMARK(BM_KeyMapHitDuringRepublish)->Threads(8)->UseRealTime();

// ---- records

Ref<DynNetObject> FiftyKeys() {
    std::string json = "{\"RPCNetID\":\"1,1\",\"ClassID\":3";
    // Each key holds its own number, so "key7" is 7; the script benchmark below builds the same
    // record and relies on that value.
    for (int i = 0; i < 50; ++i) json += ",\"key" + std::to_string(i) + "\":" + std::to_string(i);
    json += "}";
    Value v = Json::Parse(std::string_view(json));
    // The dictionary is owned through a Ref before the parsed Value goes out of scope, so it
    // outlives this function inside the record.
    return MakeRef<DynNetObject>(Ref<DictionaryObject>(v.As<DictionaryObject>()));
}

void BM_DynNetObjectGetInt(benchmark::State& state) {
    Ref<DynNetObject> r = FiftyKeys();
    std::vector<String> keys;
    for (int i = 0; i < 50; ++i) keys.push_back(String::FromUtf8("key" + std::to_string(i)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r->GetInt(keys[i], 0));
        // Fifty is not a power of two, so the index wraps by comparison, which costs less than a
        // remainder in so short a loop.
        i = i == 49 ? 0 : i + 1;
    }
}
BENCHMARK(BM_DynNetObjectGetInt);

// The host type behind both host-call benchmarks. Add changes x and returns the new total, so its
// result depends on the calls before it; the script loop passes 0 to keep the total at 0.
class BenchPoint : public Object {
public:
    GS_HOST_OBJECT(BenchPoint)
    int32_t x = 0;
    int32_t Add(int32_t d) { return x += d; }
};

// Drops every message, so a log line from the environment costs no output.
class NullLogger final : public IVKS_Logger {
public:
    void Log(const String&) override {}
    void Log_Warn(const String&) override {}
    void Log_Error(const String&) override {}
};

void BindPoint() {
    // Two benchmarks need this binding and each may run several times; the static initializer
    // makes sure the type is bound once per process.
    static const bool bound = [] {
        bind<BenchPoint>("BenchCore.Point").ctor<>().method("Add", &BenchPoint::Add);
        return true;
    }();
    (void)bound;
}

// The host-call baseline, as the script bridge benchmark measures it, in this run.
void BM_HostMethodCall(benchmark::State& state) {
    // The binding comes first because the environment below builds its script type from it.
    BindPoint();
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(std::make_shared<NullLogger>());
    env->RegType(Ref<IVKS_Type>(RegHelper_Type::MakeType(TypeOf<BenchPoint>(), String("Point"))));
    Ref<VKS_Content> ctx = env->CreateContent();
    Ref<BenchPoint> p = MakeRef<BenchPoint>();
    Value self(p);
    IVKS_TypeFunction* table = env->GetType(VKType::From(TypeOf<BenchPoint>()))->function();
    VKS_Symbol name = VKS_Symbol::Intern("Add");
    MethodCache cache;
    // One Int32 argument cell, built once and reused by all calls, so argument construction is not
    // part of the measurement.
    VKS_CellList args{VKS_ContentValue::New(CoreIds().Int32, Value(int32_t(1)))};
    // One call by name before the loop is given the cache; the timed calls then pass that same
    // cache and no name.
    table->MemberCall(*ctx, self, name, &args, &cache);
    for (auto _ : state) benchmark::DoNotOptimize(table->MemberCallCache(*ctx, self, &args, &cache));
}
BENCHMARK(BM_HostMethodCall);

// A script loop of 200,000 GetInt calls on a record; the time is per call.
void BM_DynNetObjectGetIntFromScript(benchmark::State& state) {
    // The library may enter a benchmark function several times while it settles on an iteration
    // count. The static keeps the host registration from being added again on each entry.
    static const bool registered = [] {
        ScriptRunner::AddHostRegistration(RegisterCoreDataKeywords);
        return true;
    }();
    (void)registered;
    // The script checks itself: "key7" holds 7 and is read 200,000 times, so the sum must be
    // 1,400,000. It prints only on a mismatch, and the caller treats any output as a failure.
    const String program(R"(class Program {
    public static void Main() {
        Hashtable t = new Hashtable();
        t["RPCNetID"] = "1,1";
        for (int i = 0; i < 50; i++) t["key" + i] = i;
        DynNetObject r = new DynNetObject(t);
        int sum = 0;
        for (int i = 0; i < 200000; i++) sum += r.GetInt("key7", 0);
        if (sum != 1400000) trace "wrong " + sum;
    }
})");
    log::ScopedCapture quiet;
    for (auto _ : state) {
        std::ostringstream out, err;
        // Every pass runs the whole program, so loading the script and filling the table are
        // included, spread over 200,000 calls.
        if (ScriptRunner::Run({{String("bench.cs"), program}}, String("Program.Main"), out, err) != 0 || !out.str().empty()) {
            state.SkipWithError((out.str() + err.str()).c_str());
            break;
        }
    }
    // Counts calls, not runs: the items rate gives calls per second, while the time column shows a
    // whole script run.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200000);
}
BENCHMARK(BM_DynNetObjectGetIntFromScript)->Unit(benchmark::kMillisecond);

// The same loop calling a one-line host method: the interpreter's share of the loop above.
void BM_HostMethodFromScript(benchmark::State& state) {
    static const bool registered = [] {
        BindPoint();
        ScriptRunner::AddHostRegistration([](VKS_Environment& env) {
            // The registration callback can meet an environment that already knows the keyword;
            // the quiet lookup keeps it from registering the type twice there.
            if (!env.GetTypeByKeywordQuiet(String("Point")))
                env.RegType(Ref<IVKS_Type>(RegHelper_Type::MakeType(TypeOf<BenchPoint>(), String("Point"))));
        });
        return true;
    }();
    (void)registered;
    // Add(0) leaves x at 0, so the sum must end at 0 and anything printed marks a failed run.
    const String program(R"(class Program {
    public static void Main() {
        Point p = new Point();
        int sum = 0;
        for (int i = 0; i < 200000; i++) sum += p.Add(0);
        if (sum != 0) trace "wrong " + sum;
    }
})");
    for (auto _ : state) {
        std::ostringstream out, err;
        if (ScriptRunner::Run({{String("bench.cs"), program}}, String("Program.Main"), out, err) != 0 || !out.str().empty()) {
            state.SkipWithError((out.str() + err.str()).c_str());
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200000);
}
BENCHMARK(BM_HostMethodFromScript)->Unit(benchmark::kMillisecond);

void BM_GroupMerge1000(benchmark::State& state) {
    // Builds a parsed reply of 1,000 records with the ids "7,0" to "7,999". Two versions differ
    // only in "lv", so their records match id for id.
    auto reply = [](int version) {
        std::string json = "{\"list\":[";
        for (int i = 0; i < 1000; ++i) {
            if (i) json += ",";
            json += "{\"RPCNetID\":\"7," + std::to_string(i) + "\",\"ClassID\":9,\"lv\":" + std::to_string(version) +
                    ",\"hp\":100,\"name\":\"hero\",\"exp\":5,\"star\":2}";
        }
        json += "]}";
        Value v = Json::Parse(std::string_view(json));
        return Ref<DictionaryObject>(v.As<DictionaryObject>());
    };
    // The first group stays alive through the loop, so its records with the same ids exist while
    // the second reply is read in. Parsing of both replies happens before timing.
    DynNetGroup first(reply(1), String("list"));
    Ref<DictionaryObject> second = reply(2);
    for (auto _ : state) {
        DynNetGroup merged(second, String("list"));
        benchmark::DoNotOptimize(merged.Count());
    }
    // Empties the static record state, so these ids do not carry over into later benchmarks.
    DynNetObject::ClearAll();
}
BENCHMARK(BM_GroupMerge1000)->Unit(benchmark::kMicrosecond);

}  // namespace
