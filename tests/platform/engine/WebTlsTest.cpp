// https against a loopback TLS server whose certificate comes from a CA made for the test run:
// the system's CAs do not know it, so only the CA file of the settings lets a request through.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "EngineTestSupport.h"
#include "support/TestCertificates.h"
#include "platform/engine/Web.h"

namespace gs::engine::test {
namespace {

namespace fs = std::filesystem;

class WebTlsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Writes the certificate and key files into the test folder; it has to come before the
        // server is built, which loads them from there.
        ASSERT_TRUE(testsupport::WriteTestCertificates(root));
        std::ofstream(root / "garbage.pem") << "not a certificate\n";

        // The server is built here, not as a plain member, because its constructor needs the file
        // paths.
        tls = std::make_unique<httplib::SSLServer>((root / "server.pem").c_str(), (root / "server.key").c_str());
        ASSERT_TRUE(tls->is_valid());
        tls->Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("over tls", "text/plain"); });
        port = tls->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { tls->listen_after_bind(); });
        // Waits at most 400 times 5 ms, about 2 s, for the accept loop, so that the first request
        // does not race the server's start.
        for (int i = 0; i < 400 && !tls->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void TearDown() override {
        engine.reset();   // the client's kept-alive connections go first
        if (tls) tls->stop();
        if (thread.joinable()) thread.join();
        EngineTest::TearDown();
    }
    // A fresh engine with the CA file setting (none when empty), then one GET.
    gs::Ref<WebRequest> Fetch(const std::string& caFile, const std::string& host) {
        // The old engine goes before the new one is made, so no open connection or CA setting of
        // the previous case can decide this one.
        engine.reset();
        EngineConfig cfg;
        cfg.dataFolder = root / "data";
        cfg.resourcesFolder = root / "res";
        cfg.streamingAssetsFolder = root / "streaming";
        cfg.scenesFolder = root / "scenes";
        cfg.settings = nlohmann::json::object();
        // The key is left out altogether for an empty name, which tests the absent setting and not
        // an empty path.
        if (!caFile.empty()) cfg.settings["caBundle"] = (root / caFile).string();
        engine = std::make_unique<Engine>(cfg);
        gs::Ref<WebRequest> req =
            WebRequest::Get(String::FromUtf8("https://" + host + ":" + std::to_string(port) + "/hello"));
        req->set_timeout(20);
        gs::Ref<WebRequestAsyncOperation> op = req->SendWebRequest();
        // 4000 naps of 5 ms last at least 20 s, about as long as the request's own time-out, so a
        // stalled request can normally report its error before the loop gives up.
        for (int i = 0; i < 4000 && !op->isDone(); ++i) {
            engine->Tick(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // An ASSERT cannot be used here: it returns without a value, and this method returns the
        // request.
        EXPECT_TRUE(op->isDone());
        return req;
    }

    std::unique_ptr<httplib::SSLServer> tls;
    std::thread thread;
    int port = 0;
};

TEST_F(WebTlsTest, TestCaAcceptedOnlyThroughTheCaFileAndChecksStayOn) {
    // Each refused row changes one thing against the accepted one. The "localhost" row has the
    // right CA and port, so the host name check alone decides it.
    struct Case {
        const char* caFile;   // under the test folder; "" = the setting absent
        const char* host;
        bool accepted;
        const char* why;
    } cases[] = {
        {"", "127.0.0.1", false, "the system CAs do not know the test CA"},
        {"ca.pem", "127.0.0.1", true, "the CA file adds the test CA"},
        {"other.pem", "127.0.0.1", false, "a CA that did not sign the server"},
        {"ca.pem", "localhost", false, "the certificate names 127.0.0.1 only"},
        {"missing.pem", "127.0.0.1", false, "an absent CA file adds nothing"},
        {"garbage.pem", "127.0.0.1", false, "a file without a certificate adds nothing"},
    };
    for (const auto& c : cases) {
        // Log lines of the previous case would otherwise satisfy the "CA file" check below.
        capture.Clear();
        gs::Ref<WebRequest> req = Fetch(c.caFile, c.host);
        if (c.accepted) {
            EXPECT_EQ(req->result(), WebRequest::Result::Success) << c.why << ": " << S(req->error());
            EXPECT_EQ(S(req->text()), "over tls") << c.why;
        } else {
            EXPECT_EQ(req->result(), WebRequest::Result::ConnectionError) << c.why;
            // This text differs from the one for a refused connection, so the row fails at the TLS
            // step and not because the server was unreachable.
            EXPECT_EQ(S(req->error()), "Unable to complete SSL connection") << c.why;
            // No part of the answer may be handed over when the certificate was not accepted.
            EXPECT_TRUE(req->bytes().empty()) << c.why;
        }
        const std::string file = c.caFile;
        if (file == "missing.pem" || file == "garbage.pem")
            EXPECT_TRUE(Logged("CA file")) << c.why;   // a misnamed setting is told, not silent
    }
}

}  // namespace
}  // namespace gs::engine::test
