/*
 * Runs the development web server inside the test process over a temporary content directory and
 * questions it through a real HTTP client on the loopback address. The fixture writes the bundles
 * first, starts the server on them and then connects, and it takes these down in reverse order.
 * The tests compare the XML and bundle replies with sizes and checksums computed here, then switch
 * faults on the running server and watch how the replies change. A fault stays set until the next
 * SetFault, so the order of steps inside a test matters.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <pugixml.hpp>
#include <unistd.h>
#include <zlib.h>

#include "WebServer.h"

namespace gs::devserver {
namespace {

// Gives eight lower-case hex digits, padded with zeros on the left, which is the form the server
// writes into its bundle entries. The buffer holds these eight and the terminator.
std::string Crc(const std::string& s) {
    char b[9];
    std::snprintf(b, sizeof b, "%08lx", ::crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
    return b;
}

class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes running side by side out of each other's
        // directories.
        root = std::filesystem::temp_directory_path() /
               ("gs_web_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        Put("ab/Cs/script1.ab", "first script bundle");
        Put("ab/Cs/script2.ab", "second script bundle, longer");
        tables = std::string(100000, 't');
        // A repeating alphabet gives the bundle content whose checksum changes when half of it is
        // cut off.
        for (size_t i = 0; i < tables.size(); ++i) tables[i] = static_cast<char>('a' + i % 26);
        Put("ab/Csv/tables.ab", tables);
        Put("img/pic.png", "png bytes");
        WebOptions o;
        o.content = root;
        o.gamePort = 7001;
        o.minVersion = "1.2.0";
        o.slowPauseMs = 1;
        web = std::make_unique<WebServer>(o);
        // Port 0 lets the system choose a free port, so the client has to ask Port() for the real
        // one after the start.
        ASSERT_NE(web->Start(0), 0);
        client = std::make_unique<httplib::Client>("127.0.0.1", web->Port());
        client->set_read_timeout(60, 0);   // only a hang runs into it
    }
    // The client goes first, then the server, and the files last, so that the server is gone
    // before its content is deleted.
    void TearDown() override {
        client.reset();
        web.reset();
        std::filesystem::remove_all(root);
    }
    void Put(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories((root / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before Put returns.
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    // Reports a failed request or bad XML without stopping, since a fatal assertion cannot be used
    // in a function that returns a value. The caller then gets an empty document, in which lookups
    // find nothing.
    pugi::xml_document Gateway(const std::string& ver) {
        auto r = client->Get("/GatewayWbx.php?platform=android&ver=" + ver + "&lastServerId=0");
        pugi::xml_document d;
        EXPECT_TRUE(r && r->status == 200);
        if (r) {
            EXPECT_TRUE(d.load_string(r->body.c_str())) << r->body;
        }
        return d;
    }

    std::filesystem::path root;
    std::string tables;
    std::unique_ptr<WebServer> web;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(WebServerTest, GatewayListsServersScriptBundleAndUpdateNeed) {
    const struct {
        const char* ver;
        // Version parts compare as numbers against the minimum 1.2.0: 1.10.0 is newer although it
        // sorts lower as text, and 1.2 counts as equal. Text that is no version asks for an
        // update.
        const char* needUpdate;
    } cases[] = {{"1.1.9", "1"}, {"1.2", "0"}, {"1.2.0", "0"}, {"1.10.0", "0"}, {"x", "1"}};
    for (const auto& c : cases)
        EXPECT_STREQ(Gateway(c.ver).select_node("//needUpdate").node().text().get(), c.needUpdate) << c.ver;

    pugi::xml_document d = Gateway("1.2.0");
    auto servers = d.select_nodes("//Server");
    ASSERT_EQ(servers.size(), 3u);
    int recommended = 0;
    for (auto s : servers) {
        EXPECT_STREQ(s.node().child_value("Server_Port"), "7001");
        recommended += std::string(s.node().child_value("Server_State")) == "1";
    }
    EXPECT_EQ(recommended, 1);
    EXPECT_STREQ(d.select_node("//Auto").node().text().get(), "1");
    const std::string cs = d.select_node("//Cs").node().text().get();
    // An entry is address, byte count and checksum, joined by bars. The address leaves out the
    // category directory: ab/Cs/script1.ab is served as /ab/script1.ab.
    EXPECT_EQ(cs, web->BaseUrl() + "/ab/script1.ab|19|" + Crc("first script bundle"));

    // The index counts from zero, so 1 picks script2.ab with its 28 bytes.
    web->SelectScriptBundle(1);
    EXPECT_NE(std::string(Gateway("1.2.0").select_node("//Cs").node().text().get()).find("/ab/script2.ab|28|"),
              std::string::npos);
}

TEST_F(WebServerTest, StateListsBundlesPerCategoryAndTheFaultsChangeTheReplies) {
    auto r = client->Get("/ServerStateWbx.php?platform=android&serverId=3");
    ASSERT_TRUE(r);
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(r->body.c_str()));
    EXPECT_FALSE(d.select_node("//Cs"));
    EXPECT_EQ(std::string(d.select_node("//Csv/ab").node().text().get()),
              web->BaseUrl() + "/ab/tables.ab|100000|" + Crc(tables));

    // This reply is plain text with a bar in it, not XML, so it is compared as a string.
    web->SetFault(WebFault::StateFailed);
    EXPECT_EQ(client->Get("/ServerStateWbx.php")->body, "failed|server busy");
    web->SetFault(WebFault::MalformedState);
    EXPECT_FALSE(d.load_string(client->Get("/ServerStateWbx.php")->body.c_str()));
    web->SetFault(WebFault::MalformedXml);
    EXPECT_FALSE(d.load_string(client->Get("/GatewayWbx.php?ver=1.2.0")->body.c_str()));
    web->SetFault(WebFault::Maintain);
    EXPECT_TRUE(Gateway("1.2.0").select_node("//Maintain"));
    web->SetFault(WebFault::BadScriptBundle);
    const std::string cs = Gateway("1.2.0").select_node("//Cs").node().text().get();
    // Cuts the address out of the entry, from the end of the base URL up to the first bar, to
    // leave the path the client can request. The size and checksum in the entry must match the
    // body served there, so a client that compares just these two accepts the bundle.
    const std::string path = cs.substr(web->BaseUrl().size(), cs.find('|') - web->BaseUrl().size());
    auto broken = client->Get(path);
    ASSERT_TRUE(broken);
    EXPECT_NE(cs.find("|" + std::to_string(broken->body.size()) + "|" + Crc(broken->body)), std::string::npos);

    EXPECT_EQ(client->Get("/user.txt")->status, 200);
    EXPECT_FALSE(client->Get("/policy.txt")->body.empty());
}

TEST_F(WebServerTest, BundleFaults) {
    // The cut bundle arrives as a complete 200 reply with half the bytes, and the wrong-checksum
    // one keeps its full length. Status alone reveals neither, and size alone misses the second.
    const struct {
        WebFault fault;
        int status;
        size_t size;
        bool sameCrc;
    } cases[] = {
        {WebFault::None, 200, 100000, true},          {WebFault::TruncatedBundle, 200, 50000, false},
        {WebFault::WrongCrc, 200, 100000, false},     {WebFault::NotFound, 404, 0, false},
        {WebFault::Slow, 200, 100000, true},
    };
    for (const auto& c : cases) {
        web->SetFault(c.fault);
        auto r = client->Get("/ab/tables.ab");
        ASSERT_TRUE(r) << static_cast<int>(c.fault);
        EXPECT_EQ(r->status, c.status);
        if (c.status != 200) continue;
        EXPECT_EQ(r->body.size(), c.size);
        EXPECT_EQ(Crc(r->body) == Crc(tables), c.sameCrc);
    }
    web->SetFault(WebFault::None);
    // Unknown names and paths that climb out of their directory, with a plain or an encoded slash,
    // are answered with 404.
    for (const char* bad : {"/ab/unknown.ab", "/ab/..", "/img/..%2Fab", "/img/none.png"})
        EXPECT_EQ(client->Get(bad)->status, 404) << bad;
    EXPECT_EQ(client->Get("/img/pic.png")->body, "png bytes");
}

TEST_F(WebServerTest, RefusedAndStalledRecover) {
    web->SetFault(WebFault::Refused);
    EXPECT_FALSE(client->Get("/user.txt"));
    web->SetFault(WebFault::Stalled);
    // A second client with a time-out of 0.2 seconds ends the stall quickly; the fixture's client
    // would wait for 60.
    httplib::Client impatient("127.0.0.1", web->Port());
    impatient.set_read_timeout(0, 200000);
    EXPECT_FALSE(impatient.Get("/user.txt"));
    web->SetFault(WebFault::None);
    auto r = client->Get("/user.txt");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    // Three requests went to this path. The lower bound leaves open whether a faulted one was
    // counted.
    EXPECT_GE(web->CountRequests("GET /user.txt"), 2);
}

}  // namespace
}  // namespace gs::devserver
