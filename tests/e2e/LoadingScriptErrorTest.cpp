// A downloaded script that fails inside the loading step: the road turns back to the login box
// with the script error logged, instead of sitting on the loading panel.
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "ContentPack.h"
#include "Road.h"
#include "net/NetSettings.h"

namespace gs::e2e {
namespace {

namespace fs = std::filesystem;

// The test's folders go when it ends, failed or not.
struct RemovedAtEnd {
    std::vector<fs::path> paths;
    ~RemovedAtEnd() {
        std::error_code ec;
        for (const fs::path& p : paths) fs::remove_all(p, ec);
    }
};

// The packed content with the network script's table reading made to throw.
bool PackThrowingLoadCsv(const fs::path& out, std::string& why) {
    const fs::path source = FreshData("throwing-src");
    const RemovedAtEnd removed{{source}};
    fs::copy(GS_CONTENT_SOURCE, source, fs::copy_options::recursive);
    const fs::path script = source / "bundles/Cs/scripts/NetworkScript.cs";
    std::stringstream text;
    text << std::ifstream(script).rdbuf();
    std::string s = text.str();
    const std::string head = "public void loadCsv() {\n";
    const size_t at = s.find(head);
    if (at == std::string::npos) {
        why = "no loadCsv in " + script.string();
        return false;
    }
    s.insert(at + head.size(), "        object o = null; o.ToString();\n");
    std::ofstream(script, std::ios::trunc) << s;
    contentpack::PackOptions o;
    o.source = source;
    o.out = out;
    o.secret = NetSettings{}.dataFileSecret;
    const auto r = contentpack::Pack(o);
    if (!r.errors.empty()) why = r.errors.front();
    return r.errors.empty();
}

TEST(LoadingScriptError, LoadCsvThrowingEndsInTheBackToLoginBox) {
    std::string why;
    if (!HaveContent(why)) GTEST_SKIP() << why;
    RoadSetup setup;
    setup.data = FreshData("throwingcsv");
    setup.content = FreshData("throwing-out");
    const RemovedAtEnd removed{{setup.data, setup.content}};
    ASSERT_TRUE(PackThrowingLoadCsv(setup.content, why)) << why;
    const RoadResult r = PlayRoad(setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.failure.find("box \"" + r.Msg("MSG_BACK2LOGIN") + "\""), std::string::npos) << r.failure << "\n" << r.lines;
    EXPECT_NE(r.log.find("script loadCsv failed"), std::string::npos) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
    EXPECT_EQ(r.log.find("PanelDownloadAndLoading:Start 5"), std::string::npos);
}

}  // namespace
}  // namespace gs::e2e
