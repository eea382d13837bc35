// Tokenizer and token-list record throughput on a generated script of about 2 MB.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "script/VKS_TokenParser.h"

namespace {

// Size is checked before each class is added, so the result reaches targetBytes and overshoots by
// less than one class. The number in the names keeps the identifiers of different classes apart.
std::string MakeScript(std::size_t targetBytes) {
    std::string s = "using System;\nusing UnityEngine;\n";
    for (int i = 0; s.size() < targetBytes; ++i) {
        std::string n = std::to_string(i);
        s += "public class Panel" + n + " : PanelKvo {\n";
        s += "    // state of panel " + n + ", 中文注释\n";
        s += "    public List<int> items" + n + " = new List<int>();\n";
        // Nested generics end in >>, while the loop below has >=, && and ||, so the text holds
        // both closing brackets and two-character operators.
        s += "    private Dictionary<string, List<int>> map;\n";
        s += "    static float speed = 1.5f;\n";
        s += "    void OnScriptClick() {\n";
        s += "        for (int k = 0; k < items" + n + ".Count; k++) {\n";
        s += "            if (items" + n + "[k] >= 0x10 && k != 3 || !done) { total += items" + n + "[k] * 2; }\n";
        s += "        }\n";
        s += "        var p = gameObject.GetComponent<UIPanel>();\n";
        s += "        labels[0].text = \"得分:\" + total.ToString() + \"\\n\";\n";
        s += "        char c = '\\t'; trace(c);\n";
        s += "        Main.ShowTips(GlobalData.GetMsg(\"MSG_TIPS_" + n + "\"));\n";
        s += "    }\n}\n";
    }
    return s;
}

// 2 << 20 is 2097152 UTF-8 bytes; the conversion happens once, before any timed loop.
const gs::String& Script() {
    static const gs::String text = gs::String::FromUtf8(MakeScript(2 << 20));
    return text;
}

// Both benchmarks take their parser from here, so they work with the same set of known type names.
gs::VKS_TokenParser MakeParser() {
    gs::VKS_TokenParser p;
    for (const char* t : {"List", "Dictionary", "UIPanel", "PanelKvo", "Main", "GlobalData"}) p.types().Add(gs::String(t));
    return p;
}

void BM_Parse(benchmark::State& state) {
    const gs::String& text = Script();
    gs::VKS_TokenParser p = MakeParser();
    std::size_t tokens = 0;
    for (auto _ : state) {
        // The list is dropped at the end of each round, so freeing it is timed along with parsing.
        auto list = p.Parse(text);
        tokens = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.Length());  // UTF-16 units
    state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// A record holds at most 65535 tokens: save and read the first 60000.
void BM_SaveRead(benchmark::State& state) {
    gs::VKS_TokenParser p = MakeParser();
    auto list = p.Parse(Script());
    // The script must yield at least this many tokens, or resize would pad the list instead of
    // cutting it. The item count below repeats the number.
    list.resize(60000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new buffer and a new reader each round: the record starts empty and is read from its
        // beginning, and the buffer's growth is part of the time.
        std::vector<uint8_t> rec;
        p.SaveTokenList(list, rec);
        gs::VKS_ByteReader in(rec);
        auto back = p.ReadTokenList(in);
        bytes = rec.size();
        benchmark::DoNotOptimize(back.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 60000);
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMillisecond);

}  // namespace
