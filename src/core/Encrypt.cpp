#include "core/Encrypt.h"

#include <openssl/evp.h>

#include <memory>
#include <string>

#include "core/Settings.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Number.h"

namespace gs {
namespace {

String DigestBase64(const EVP_MD* md, const String& text) {
    const std::string bytes = text.ToUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
        throw InvalidOperationException(String("the digest could not be computed"));
    unsigned char out[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    const int n = EVP_EncodeBlock(out, digest, static_cast<int>(len));
    return String::FromUtf8(std::string_view(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n)));
}

}  // namespace

String Encrypt::SHA1Base64(const String& text) { return DigestBase64(EVP_sha1(), text); }
String Encrypt::MD5Base64(const String& text) { return DigestBase64(EVP_md5(), text); }

String Encrypt::LoginHashSalt() { return String::FromUtf8(Settings::GetString("core.loginHashSalt", "Tumbrelox")); }

String Encrypt::HashLoginPassword(const String& loginName, const String& password) {
    const String inner = SHA1Base64(password) + LoginHashSalt() + MD5Base64(loginName);
    const String outer = Number::ToString(password.Length()) + inner + Number::ToString(loginName.Length());
    return SHA1Base64(outer);
}

}  // namespace gs
