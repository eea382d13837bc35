// Faults on the road: each ends on a given step with a given box or tip on screen.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Road.h"
#include "app/LocalServer.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/PanelKvoLogin.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/ChannelSdk.h"
#include "support/TestCertificates.h"
#include "ui/Boxes.h"

namespace gs::e2e {
namespace {

using devserver::WebFault;

// A loopback port that takes connections into its backlog and never answers: the client
// connects, says hello and waits for a key block that does not come.
uint16_t SilentPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 8) != 0) return 0;
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);   // the socket stays open until the child ends
}

struct Row {
    const char* name;
    WebFault fault;
    const char* settings;   // JSON laid over the defaults
    uint16_t loginResult;
    const char* step;       // the step the road ends on
    const char* shown;      // "box" or "tip"
    const char* message;    // a MSG_ key (worded by the child's tables) or the text itself
};

const Row kRows[] = {
    {"refused", WebFault::Refused, "{}", 0, "gateway", "box", "MSG_CONNECT_FAIL"},
    {"stalled", WebFault::Stalled, R"({"login": {"timeouts": {"request": 2}}})", 0, "gateway", "box", "MSG_CONNECT_FAIL"},
    {"malformed", WebFault::MalformedXml, "{}", 0, "gateway", "box", "MSG_CONNECT_FAIL"},
    {"badstate", WebFault::MalformedState, "{}", 0, "enter", "tip", "MSG_SERVER_MAINTENANCE"},
    {"failed", WebFault::StateFailed, "{}", 0, "enter", "tip", "server busy"},
    {"maintain", WebFault::Maintain, "{}", 0, "gateway", "box", "The servers are under maintenance."},
    {"needUpdate", WebFault::None, R"({"engine": {"version": "0.9.0"}})", 0, "enter", "box",
     "MSG_LOGIN_UPDATE_CONFRIM_CONTENT"},
    {"truncated", WebFault::TruncatedBundle, "{}", 0, "downloads", "box", "MSG_BACK2LOGIN"},
    {"crc", WebFault::WrongCrc, "{}", 0, "downloads", "box", "MSG_BACK2LOGIN"},
    {"loginRefused", WebFault::None, "{}", 2, "game login", "box", "MSG_CHAR_LOGIN_FAIL"},
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class Fault : public ::testing::TestWithParam<Row> {};

TEST_P(Fault, EndsOnScreen) {
    std::string why;
    if (!HaveContent(why)) GTEST_SKIP() << why;
    const Row& row = GetParam();
    RoadSetup setup;
    setup.data = FreshData(row.name);
    setup.fault = row.fault;
    setup.settings = nlohmann::json::parse(row.settings);
    setup.loginResult = row.loginResult;
    const RoadResult r = PlayRoad(setup);
    EXPECT_EQ(r.status, 1) << r.lines;
    const std::string text = std::string(row.message).find("MSG_") == 0 ? r.Msg(row.message) : row.message;
    const std::string expected = std::string(row.step) + ": " + row.shown + " \"" + text + "\"";
    EXPECT_EQ(r.failure.rfind(expected, 0), 0u) << "ended on: " << r.failure << "\nwanted: " << expected << "\n" << r.lines;
    if (row.fault == WebFault::TruncatedBundle || row.fault == WebFault::WrongCrc) {
        // Fetched once more before turning back; a bad file is never indexed.
        EXPECT_EQ(r.abCache, "") << r.abCache;
        bool retried = false;
        for (const auto& req : r.requests) retried = retried || (req.rfind("GET /ab/", 0) == 0 && r.Requests(req) >= 2);
        EXPECT_TRUE(retried) << "no bundle was fetched twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Road, Fault, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

// The maintenance box's button ends the client.
TEST(FaultRoad, MaintenanceBoxQuits) {
    std::string why;
    if (!HaveContent(why)) GTEST_SKIP() << why;
    RoadSetup setup;
    setup.data = FreshData("maintain-quit");
    setup.fault = WebFault::Maintain;
    setup.eachFrame = [](engine::Engine& e, app::LocalServer&, nlohmann::json& notes) {
        for (auto* box : e.FindObjectsOfType<MessageBox>())
            if (!notes.contains("confirmed")) {
                notes["confirmed"] = true;
                box->OnClickConfirm();
            }
        return false;
    };
    const RoadResult r = PlayRoad(setup);
    EXPECT_TRUE(r.notes.value("confirmed", false));
    EXPECT_EQ(r.failure, "gateway: the engine quit") << r.lines;
}

TEST(FaultRoad, NoKeyBlockGoesBackToLogin) {
    std::string why;
    if (!HaveContent(why)) GTEST_SKIP() << why;
    RoadSetup setup;
    setup.data = FreshData("nokey");
    setup.prepare = [](app::LocalServer& s) { s.web().SetGamePort(SilentPort()); };
    const RoadResult r = PlayRoad(setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.failure.rfind("game login: box \"" + r.Msg("MSG_BACK2LOGIN") + "\"", 0), 0u) << r.failure << "\n" << r.lines;
}

TEST(FaultRoad, WrongTokenIsRefused) {
    std::string why;
    if (!HaveContent(why)) GTEST_SKIP() << why;
    RoadSetup setup;
    setup.data = FreshData("wrongtoken");
    // The server expects a token the channel never issued, so the client's own is wrong.
    setup.prepare = [](app::LocalServer& s) { s.game().SetLoginCheck(devserver::TokenLoginCheck("0123456789abcdef")); };
    const RoadResult r = PlayRoad(setup);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.failure.rfind("game login: box \"" + r.Msg("MSG_CHAR_LOGIN_FAIL") + "\"", 0), 0u) << r.failure << "\n" << r.lines;
    ASSERT_FALSE(r.token.empty());
    EXPECT_EQ(r.log.find(r.token), std::string::npos);   // the refused token is not logged either
}

// The web side on https with a certificate of a CA made for the run: without the CA file the
// gateway cannot be reached; with it (engine.caBundle) the whole road goes through.
TEST(FaultRoad, HttpsWithATestCaOnlyThroughTheCaFile) {
    std::string why;
    if (!HaveContent(why)) GTEST_SKIP() << why;
    const std::filesystem::path certs = FreshData("certs");
    ASSERT_TRUE(testsupport::WriteTestCertificates(certs));
    for (const bool withCa : {false, true}) {
        RoadSetup setup;
        setup.data = FreshData(withCa ? "https-ca" : "https");
        setup.web.tlsCert = certs / "server.pem";
        setup.web.tlsKey = certs / "server.key";
        if (withCa) setup.settings = {{"engine", {{"caBundle", (certs / "ca.pem").string()}}}};
        const RoadResult r = PlayRoad(setup);
        EXPECT_TRUE(r.Line("road: local server at https://")) << r.lines;
        if (withCa) {
            // Gateway, state, script bundle and downloads all came over https.
            EXPECT_EQ(r.status, 0) << r.failure << "\n" << r.lines;
            EXPECT_GE(r.Requests("GET /ab/"), 1);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.failure.rfind("gateway: box \"" + r.Msg("MSG_CONNECT_FAIL") + "\"", 0), 0u) << r.failure << "\n" << r.lines;
            EXPECT_EQ(r.Requests("GET /ab/"), 0);
        }
    }
}

// A script bundle that passes its check but does not load is deleted and fetched again every
// few seconds, never kept; once the server is mended, the next start takes the good one.
TEST(FaultRoad, BadScriptBundleIsRetriedUntilMended) {
    std::string why;
    if (!HaveContent(why)) GTEST_SKIP() << why;
    RoadSetup setup;
    setup.data = FreshData("badcs");
    setup.fault = WebFault::BadScriptBundle;
    setup.eachFrame = [](engine::Engine&, app::LocalServer& s, nlohmann::json& notes) {
        const int fetches = s.web().CountRequests("GET /ab/broken-");
        notes["fetches"] = fetches;
        return fetches >= 3;
    };
    const RoadResult bad = PlayRoad(setup);
    EXPECT_GE(bad.notes.value("fetches", 0), 3) << bad.lines << bad.log.substr(bad.log.size() > 3000 ? bad.log.size() - 3000 : 0);
    EXPECT_EQ(bad.abCache.find("broken-"), std::string::npos) << bad.abCache;
    // Every retry fetched the file again: none loaded a file an earlier round had deleted.
    EXPECT_EQ(bad.log.find("cannot be read"), std::string::npos);

    setup.fault = WebFault::None;
    setup.eachFrame = nullptr;
    const RoadResult mended = PlayRoad(setup);
    EXPECT_EQ(mended.status, 0) << mended.failure << "\n" << mended.lines;
}

TEST(FaultRoad, ChannelLogoutWhileLoadingShowsTheLoginScreen) {
    std::string why;
    if (!HaveContent(why)) GTEST_SKIP() << why;
    RoadSetup setup;
    setup.data = FreshData("logout");
    setup.fault = WebFault::Slow;
    setup.eachFrame = [](engine::Engine&, app::LocalServer&, nlohmann::json& notes) {
        PanelKvoLogin* login = PanelKvoLogin::Current();
        PanelDownloadAndLoading* d = login ? login->downloadAndLoading.Lock().Get() : nullptr;
        if (!notes.contains("logout")) {
            if (d && d->gameObject() && d->gameObject()->activeInHierarchy() &&
                d->state == PanelDownloadAndLoading::State::Download) {
                if (auto* sdk = sdk::ChannelSdk::Instance()) sdk->Logout();
                notes["logout"] = true;
            }
            return false;
        }
        return login && login->panelMainGo && login->panelMainGo->activeInHierarchy() &&
               !(d && d->gameObject() && d->gameObject()->activeInHierarchy());
    };
    const RoadResult r = PlayRoad(setup);
    EXPECT_TRUE(r.notes.value("logout", false)) << r.lines;
    EXPECT_TRUE(r.loginScreen) << r.lines;
}

}  // namespace
}  // namespace gs::e2e
