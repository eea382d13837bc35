/*
 * Turns String text into bytes and back, as UTF-8, as UTF-16 little endian and as Base64.
 * Functions that take a pointer and a size return an empty String for null or zero size. Each one
 * builds its result in local buffers and shares no state, so calls need no order. Base64 decoding
 * reports bad input by throwing FormatException.
 */
#include "platform/clr/Encoding.h"

#include <string_view>

#include "platform/clr/Exceptions.h"

namespace gs {

namespace Encoding {

std::vector<uint8_t> UTF8GetBytes(const String& s) {
    std::string u = s.ToUtf8();
    return {u.begin(), u.end()};
}

String UTF8GetString(const uint8_t* data, std::size_t size) {
    if (!data || size == 0) return String();
    return String::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}

std::vector<uint8_t> UnicodeGetBytes(const String& s) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<std::size_t>(s.Length()) * 2);
    for (char16_t c : s.View()) {
        // Low byte first: U+20AC becomes AC 20. Surrogates are written as plain units, without
        // pairing them.
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    return out;
}

String UnicodeGetString(const uint8_t* data, std::size_t size) {
    if (!data || size == 0) return String();
    std::u16string out;
    out.reserve(size / 2 + 1);
    // Testing i + 1 keeps the read of the second byte inside the buffer when size is odd.
    for (std::size_t i = 0; i + 1 < size; i += 2) out.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    if (size % 2) out.push_back(u'\uFFFD');
    return String(std::u16string_view(out));
}

}  // namespace Encoding

namespace Convert {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the six-bit value of a character, or -1. '=' also gives -1, so fill before the end of the
// text is rejected by the decoder.
int Value(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

[[noreturn]] void BadCharacter() {
    throw FormatException(String("The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding characters, or an illegal character among the padding characters. "));
}
}  // namespace

String ToBase64String(const uint8_t* data, std::size_t size) {
    if (!data || size == 0) return String();
    std::u16string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    // Three bytes make four characters: 4D 61 6E gives the indexes 19, 22, 5, 46, so "TWFu".
    for (; i + 2 < size; i += 3) {
        uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        for (int k = 18; k >= 0; k -= 6) out.push_back(static_cast<char16_t>(kAlphabet[(v >> k) & 63]));
    }
    // One byte left gives two characters and "==", two give three and "=". The missing low bits
    // are zero: 4D alone becomes "TQ==".
    if (i < size) {
        uint32_t v = uint32_t{data[i]} << 16;
        if (i + 1 < size) v |= uint32_t{data[i + 1]} << 8;
        out.push_back(static_cast<char16_t>(kAlphabet[(v >> 18) & 63]));
        out.push_back(static_cast<char16_t>(kAlphabet[(v >> 12) & 63]));
        out.push_back(i + 1 < size ? static_cast<char16_t>(kAlphabet[(v >> 6) & 63]) : u'=');
        out.push_back(u'=');
    }
    return String(std::u16string_view(out));
}

std::vector<uint8_t> FromBase64String(const String& s) {
    std::u16string chars;
    for (char16_t c : s.View())
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') chars.push_back(c);
    // Counted after white space is dropped, so line breaks don't matter. Empty text passes and
    // decodes to no bytes.
    if (chars.size() % 4 != 0) throw FormatException(String("Invalid length for a Base-64 char array or string."));
    std::size_t fill = 0;
    while (fill < chars.size() && chars[chars.size() - 1 - fill] == u'=') ++fill;
    if (fill > 2) BadCharacter();
    std::vector<uint8_t> out;
    out.reserve(chars.size() / 4 * 3);
    // Old bits are never cleared from acc: they shift out of the unsigned top, and the mask below
    // picks the current byte. Fewer than eight bits wait between rounds, and those left at the end
    // are dropped.
    uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < chars.size() - fill; ++i) {
        int v = Value(chars[i]);
        if (v < 0) BadCharacter();
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace Convert

}  // namespace gs
