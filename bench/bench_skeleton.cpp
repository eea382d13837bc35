// Loading a 1 MB skeleton file against a bare JSON parse of the same text.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/skeleton/SkeletonJson.h"

namespace {

using namespace gs::skeleton;

// These counts set the size of the text, which is mostly keys: 13 animations × 60 bones × 2
// timelines × 12 keys gives 18720 of them.
constexpr int Bones = 60, Animations = 13, Keys = 12;

// Region names r0 to r59 have to match the "path" values MakeSkeleton writes. Regions lie side by
// side, 64 wide, so the last one spans 3776 to 3840 and stays inside the 4096 page.
std::string MakeAtlas() {
    std::string a = "page big.png\nsize 4096 4096\n";
    for (int i = 0; i < Bones; ++i)
        a += "region r" + std::to_string(i) + "\nbounds " + std::to_string(i * 64) + " 0 64 64\n";
    return a;
}

std::string MakeSkeleton() {
    std::string s = "{\"skeleton\": {\"width\": 300, \"height\": 400},\n\"bones\": [{\"name\": \"b0\"}";
    // The parent index i / 2 is below i for every i from 1, so a parent is written before its
    // children: b5 hangs on b2, b1 on b0.
    for (int i = 1; i < Bones; ++i)
        s += ",\n{\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"b" + std::to_string(i / 2) +
             "\", \"x\": 12.5, \"y\": -3.25, \"rotation\": 15, \"length\": 20}";
    s += "],\n\"slots\": [";
    for (int i = 0; i < Bones; ++i)
        s += std::string(i ? ",\n" : "") + "{\"name\": \"s" + std::to_string(i) + "\", \"bone\": \"b" + std::to_string(i) +
             "\", \"attachment\": \"a" + std::to_string(i) + "\", \"color\": \"ffeeddcc\"}";
    s += "],\n\"skins\": {\"default\": {";
    // Each slot gets two attachments drawn from the same region: a plain one, which the slot names
    // as its own, and a mesh.
    for (int i = 0; i < Bones; ++i) {
        std::string r = "r" + std::to_string(i);
        s += std::string(i ? ",\n" : "") + "\"s" + std::to_string(i) + "\": {\"a" + std::to_string(i) +
             "\": {\"path\": \"" + r + "\", \"x\": 1.5, \"y\": 2.5, \"width\": 64, \"height\": 64, \"rotation\": 30}, \"m" +
             std::to_string(i) + "\": {\"type\": \"mesh\", \"path\": \"" + r + "\", \"vertices\": [";
        // 16 x, y pairs here and 16 pairs of uvs below: both lists describe the same vertices, so
        // their lengths must change together, along with the hull value.
        for (int v = 0; v < 16; ++v) s += std::string(v ? ", " : "") + std::to_string(v * 3.25) + ", " + std::to_string(v * -1.5);
        s += "], \"uvs\": [";
        for (int v = 0; v < 16; ++v) s += std::string(v ? ", " : "") + "0.0625, 0.5";
        s += "], \"triangles\": [";
        // A fan around vertex 0: 14 triangles, the last being 0, 14, 15, so the highest index is
        // still within the 16 vertices.
        for (int t = 0; t < 14; ++t) s += std::string(t ? ", " : "") + "0, " + std::to_string(t + 1) + ", " + std::to_string(t + 2);
        s += "], \"hull\": 16, \"width\": 64, \"height\": 64}}";
    }
    s += "}},\n\"events\": {\"hit\": {\"int\": 3}},\n\"animations\": {";
    for (int a = 0; a < Animations; ++a) {
        s += std::string(a ? ",\n" : "") + "\"anim" + std::to_string(a) + "\": {\"bones\": {";
        for (int b = 0; b < Bones; ++b) {
            s += std::string(b ? ",\n" : "") + "\"b" + std::to_string(b) + "\": {\"rotate\": [";
            // Keys 0, 3, 6 and 9 carry a curve, as k % 3 is zero there; the other eight leave it
            // out.
            for (int k = 0; k < Keys; ++k)
                s += std::string(k ? ", " : "") + "{\"time\": " + std::to_string(k * 0.1) + ", \"angle\": " +
                     std::to_string(k * 7.5) + (k % 3 ? "" : ", \"curve\": [0.25, 0, 0.75, 1]") + "}";
            s += "], \"translate\": [";
            for (int k = 0; k < Keys; ++k)
                s += std::string(k ? ", " : "") + "{\"time\": " + std::to_string(k * 0.1) + ", \"x\": " +
                     std::to_string(k * 0.5) + ", \"y\": " + std::to_string(k * -0.25) + "}";
            s += "]}";
        }
        // The name refers to the "hit" event defined just before the animations.
        s += "}, \"events\": [{\"time\": 0.5, \"name\": \"hit\"}]}";
    }
    s += "}}\n";
    return s;
}

// Built on the first call and then shared. Both benchmarks call it ahead of their loops, so
// generation is not timed and both read identical text.
const std::string& Text() {
    static const std::string text = MakeSkeleton();
    return text;
}

void BM_BareJsonParse(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

void BM_SkeletonLoad(benchmark::State& state) {
    const std::string& text = Text();
    // The atlas is read once, outside the timing; each round then pays for a new reader and the
    // whole load.
    auto atlas = Atlas::Read(MakeAtlas(), gs::String("big.atlas"));
    for (auto _ : state) {
        SkeletonJson json(atlas);
        auto data = json.ReadSkeletonData(text, gs::String("big.json"));
        benchmark::DoNotOptimize(data);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SkeletonLoad)->Unit(benchmark::kMillisecond);

}  // namespace
