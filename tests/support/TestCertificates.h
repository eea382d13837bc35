#pragma once
// Certificates made at run time for https tests: a CA, a second CA that signed nothing, and a
// server certificate for 127.0.0.1 only (not "localhost") signed by the first.
//   ca.pem, other.pem, server.pem, server.key in the folder given.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace gs::testsupport {

namespace tlsdetail {
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

inline Key NewKey() { return Key(EVP_EC_gen("P-256")); }

inline bool AddExt(X509* cert, X509* issuer, int nid, const char* value) {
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
inline Cert MakeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial, bool ca) {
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

inline bool WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = cert ? PEM_write_X509(f, cert) == 1 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return std::fclose(f) == 0 && ok;
}

}  // namespace tlsdetail

inline bool WriteTestCertificates(const std::filesystem::path& dir) {
    using namespace tlsdetail;
    Key caKey = NewKey(), otherKey = NewKey(), serverKey = NewKey();
    if (!caKey || !otherKey || !serverKey) return false;
    Cert ca = MakeCert(caKey.get(), "gameshell test CA", nullptr, nullptr, 1, true);
    Cert other = MakeCert(otherKey.get(), "gameshell other CA", nullptr, nullptr, 2, true);
    if (!ca || !other) return false;
    Cert server = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 3, false);
    return server && WritePem(dir / "ca.pem", ca.get(), nullptr) && WritePem(dir / "other.pem", other.get(), nullptr) &&
           WritePem(dir / "server.pem", server.get(), nullptr) && WritePem(dir / "server.key", nullptr, serverKey.get());
}

}  // namespace gs::testsupport
