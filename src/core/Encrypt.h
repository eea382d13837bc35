#pragma once
// Text hashes for the scripts: Base64 of the SHA-1 or MD5 digest of a text's UTF-8 bytes,
// and the salted hash of a login password. The salt is the setting "core.loginHashSalt".
// Neither the password nor a hash is ever logged.
#include "platform/reflect/HostType.h"

namespace gs {

class Encrypt final : public Object {
public:
    GS_HOST_OBJECT(Encrypt)
    static String SHA1Base64(const String& text);   // 28 characters
    static String MD5Base64(const String& text);    // 24 characters
    // SHA1Base64(len(password) + SHA1Base64(password) + salt + MD5Base64(loginName) + len(loginName)),
    // lengths in UTF-16 code units.
    static String HashLoginPassword(const String& loginName, const String& password);
    static String LoginHashSalt();
};

}  // namespace gs
