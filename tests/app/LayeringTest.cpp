// Folders depend downwards only: every quoted include of a source folder must name the folder
// itself or one it may depend on. A new folder must be added to the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Direct dependencies; the check follows them transitively.
const std::map<std::string, std::vector<std::string>>& Layers() {
    static const std::map<std::string, std::vector<std::string>> layers = {
        {"platform/clr", {}},
        {"platform/reflect", {"platform/clr"}},
        {"platform/engine", {"platform/reflect"}},
        {"platform/widgets", {"platform/engine"}},
        {"platform/sdk", {"platform/engine"}},
        {"platform/skeleton", {"platform/widgets"}},
        {"script", {"platform/sdk", "platform/skeleton"}},
        {"net", {"platform/sdk", "platform/skeleton"}},
        {"core", {"net", "script"}},
        {"ui", {"core"}},
        {"login", {"ui"}},
        {"app", {"login"}},
    };
    return layers;
}

std::set<std::string> Reachable(const std::string& from) {
    std::set<std::string> seen;
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
        auto f = todo.back();
        todo.pop_back();
        auto it = Layers().find(f);
        if (it == Layers().end()) continue;
        for (const auto& d : it->second)
            if (seen.insert(d).second) todo.push_back(d);
    }
    return seen;
}

// "platform/engine/Engine.h" -> "platform/engine", "core/Main.h" -> "core"; "" if not a folder path.
std::string FolderOf(const std::string& path) {
    auto slash = path.find('/');
    if (slash == std::string::npos) return "";
    std::string first = path.substr(0, slash);
    if (first != "platform") return first;
    auto second = path.find('/', slash + 1);
    return second == std::string::npos ? "" : path.substr(0, second);
}

// The upward includes of one file's text, as "line: include".
std::vector<std::string> UpwardIncludes(const std::string& folder, std::istream& text) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const auto allowed = Reachable(folder);
    std::vector<std::string> bad;
    std::string line;
    for (int n = 1; std::getline(text, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = FolderOf(m[1]);
        if (target.empty() || target == folder || !Layers().count(target)) continue;
        if (!allowed.count(target)) bad.push_back(std::to_string(n) + ": " + m[1].str());
    }
    return bad;
}

TEST(Layering, NoSourceIncludesAHigherFolder) {
    const fs::path src = fs::path(GS_SOURCE_DIR) / "src";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inc") continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        const std::string folder = FolderOf(rel);
        ASSERT_TRUE(Layers().count(folder)) << rel << ": folder '" << folder << "' has no place in the layer table";
        std::ifstream in(entry.path());
        for (const auto& b : UpwardIncludes(folder, in)) ADD_FAILURE() << rel << ":" << b;
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(Layering, TheCheckSeesUpwardAndSidewaysIncludes) {
    struct Case {
        const char* folder;
        const char* text;
        size_t bad;
    };
    const Case cases[] = {
        {"net", "#include \"core/Main.h\"\n", 1},                  // up
        {"net", "#include \"script/Value.h\"\n", 1},               // sideways
        {"platform/engine", "  #  include \"platform/widgets/UIWidget.h\"\n", 1},
        {"core", "#include \"net/NetSession.h\"\n#include \"platform/clr/String.h\"\n#include <map>\n", 0},
        {"login", "#include \"core/Main.h\"\n#include \"GameServer.h\"\n", 0},   // down, through ui
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(UpwardIncludes(c.folder, in).size(), c.bad) << c.folder << " | " << c.text;
    }
}

}  // namespace
