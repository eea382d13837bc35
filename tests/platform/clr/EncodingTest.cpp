/*
 * Checks Base64 in both directions and the conversions between strings and UTF-8 or UTF-16 bytes,
 * comparing with byte vectors built from literals.
 */
#include "platform/clr/Encoding.h"

#include <gtest/gtest.h>

#include "platform/clr/Exceptions.h"

namespace gs {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, KnownVectors) {
    struct Case { const char* raw; const char* b64; };
    // The lengths run through all three padding cases. FF FE splits into the six-bit groups 63, 63
    // and 56, giving "//4=".
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert::ToBase64String(Bytes(c.raw)).ToUtf8(), c.b64);
        EXPECT_EQ(Convert::FromBase64String(String(c.b64)), Bytes(c.raw)) << c.b64;
    }
    EXPECT_EQ(Convert::FromBase64String(String(" Zm9v\r\nYg== ")), Bytes("foob"));
    // Wrong length, a foreign character, and padding that is too long or misplaced.
    const char* bad[] = {"Zm9", "Zm9v!A==", "Z===", "Zm=v", "=Zm9"};
    for (const char* b : bad) EXPECT_THROW(Convert::FromBase64String(String(b)), FormatException) << b;
}

TEST(Encoding, Utf8AndUtf16) {
    String s = String::FromUtf8("中\xF0\x9F\x98\x80");
    EXPECT_EQ(Encoding::UTF8GetBytes(s), Bytes("中\xF0\x9F\x98\x80"));
    EXPECT_EQ(Encoding::UTF8GetString(Bytes("\xEF\xBB\xBFok")).View(), u"\uFEFFok");
    // Low byte first: U+4E2D becomes 2D 4E.
    EXPECT_EQ(Encoding::UnicodeGetBytes(String("A中")), (std::vector<uint8_t>{0x41, 0, 0x2D, 0x4E}));
    std::vector<uint8_t> odd{0x41, 0, 0x42};
    // A leftover single byte decodes to U+FFFD instead of being dropped.
    EXPECT_EQ(Encoding::UnicodeGetString(odd.data(), odd.size()).View(), u"A\uFFFD");
}

}  // namespace
}  // namespace gs
