// https against a loopback TLS server whose certificate comes from a CA made for the test run:
// the system's CAs do not know it, so only the CA file of the settings lets a request through.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "EngineTestSupport.h"
#include "platform/engine/Web.h"

namespace gs::engine::test {
namespace {

namespace fs = std::filesystem;

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

Key NewKey() { return Key(EVP_EC_gen("P-256")); }

bool AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for key, named cn, signed by issuerKey (self-signed when issuer is null).
Cert MakeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial, bool ca) {
    Cert cert(X509_new());
    if (!cert) return nullptr;
    X509* c = cert.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 86400);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : c;
    bool ok = AddExt(c, signer, NID_subject_key_identifier, "hash");
    if (ca) {
        ok = ok && AddExt(c, signer, NID_basic_constraints, "critical,CA:TRUE") &&
             AddExt(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        // Named for 127.0.0.1 only, so a request to "localhost" must fail the host check.
        ok = ok && AddExt(c, signer, NID_authority_key_identifier, "keyid") &&
             AddExt(c, signer, NID_basic_constraints, "critical,CA:FALSE") &&
             AddExt(c, signer, NID_ext_key_usage, "serverAuth") && AddExt(c, signer, NID_subject_alt_name, "IP:127.0.0.1");
    }
    if (!ok || X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) == 0) return nullptr;
    return cert;
}

bool WritePem(const fs::path& path, X509* cert, EVP_PKEY* key) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = cert ? PEM_write_X509(f, cert) == 1 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return std::fclose(f) == 0 && ok;
}

class WebTlsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Key caKey = NewKey(), otherKey = NewKey(), serverKey = NewKey();
        ASSERT_TRUE(caKey && otherKey && serverKey);
        Cert ca = MakeCert(caKey.get(), "gameshell test CA", nullptr, nullptr, 1, true);
        Cert other = MakeCert(otherKey.get(), "gameshell other CA", nullptr, nullptr, 2, true);
        ASSERT_TRUE(ca && other);
        Cert server = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 3, false);
        ASSERT_TRUE(server);
        ASSERT_TRUE(WritePem(root / "ca.pem", ca.get(), nullptr));
        ASSERT_TRUE(WritePem(root / "other.pem", other.get(), nullptr));
        ASSERT_TRUE(WritePem(root / "server.pem", server.get(), nullptr));
        ASSERT_TRUE(WritePem(root / "server.key", nullptr, serverKey.get()));
        std::ofstream(root / "garbage.pem") << "not a certificate\n";

        tls = std::make_unique<httplib::SSLServer>((root / "server.pem").c_str(), (root / "server.key").c_str());
        ASSERT_TRUE(tls->is_valid());
        tls->Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("over tls", "text/plain"); });
        port = tls->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { tls->listen_after_bind(); });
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
        engine.reset();
        EngineConfig cfg;
        cfg.dataFolder = root / "data";
        cfg.resourcesFolder = root / "res";
        cfg.streamingAssetsFolder = root / "streaming";
        cfg.scenesFolder = root / "scenes";
        cfg.settings = nlohmann::json::object();
        if (!caFile.empty()) cfg.settings["caBundle"] = (root / caFile).string();
        engine = std::make_unique<Engine>(cfg);
        gs::Ref<WebRequest> req =
            WebRequest::Get(String::FromUtf8("https://" + host + ":" + std::to_string(port) + "/hello"));
        req->set_timeout(20);
        gs::Ref<WebRequestAsyncOperation> op = req->SendWebRequest();
        for (int i = 0; i < 4000 && !op->isDone(); ++i) {
            engine->Tick(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(op->isDone());
        return req;
    }

    std::unique_ptr<httplib::SSLServer> tls;
    std::thread thread;
    int port = 0;
};

TEST_F(WebTlsTest, TestCaAcceptedOnlyThroughTheCaFileAndChecksStayOn) {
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
        capture.Clear();
        gs::Ref<WebRequest> req = Fetch(c.caFile, c.host);
        if (c.accepted) {
            EXPECT_EQ(req->result(), WebRequest::Result::Success) << c.why << ": " << S(req->error());
            EXPECT_EQ(S(req->text()), "over tls") << c.why;
        } else {
            EXPECT_EQ(req->result(), WebRequest::Result::ConnectionError) << c.why;
            EXPECT_EQ(S(req->error()), "Unable to complete SSL connection") << c.why;
            EXPECT_TRUE(req->bytes().empty()) << c.why;
        }
        const std::string file = c.caFile;
        if (file == "missing.pem" || file == "garbage.pem")
            EXPECT_TRUE(Logged("CA file")) << c.why;   // a misnamed setting is told, not silent
    }
}

}  // namespace
}  // namespace gs::engine::test
