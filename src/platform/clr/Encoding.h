#pragma once
// Text encodings and Base64 as the platform's Encoding and Convert give them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/clr/String.h"

namespace gs {

namespace Encoding {
// UTF-8 (the platform's default on the target). Lone surrogates encode as U+FFFD; invalid
// bytes decode as U+FFFD; a byte order mark is kept as U+FEFF, as GetString does.
std::vector<uint8_t> UTF8GetBytes(const String& s);
String UTF8GetString(const uint8_t* data, std::size_t size);
inline String UTF8GetString(const std::vector<uint8_t>& bytes) { return UTF8GetString(bytes.data(), bytes.size()); }
// UTF-16 little endian ("Unicode"); a trailing odd byte decodes as U+FFFD.
std::vector<uint8_t> UnicodeGetBytes(const String& s);
String UnicodeGetString(const uint8_t* data, std::size_t size);
}  // namespace Encoding

namespace Convert {
// Standard alphabet with '=' fill.
String ToBase64String(const uint8_t* data, std::size_t size);
inline String ToBase64String(const std::vector<uint8_t>& bytes) { return ToBase64String(bytes.data(), bytes.size()); }
// White space is skipped; FormatException for a bad character, fill or length.
std::vector<uint8_t> FromBase64String(const String& s);
}  // namespace Convert

}  // namespace gs
