// Wire vectors and properties of the CRC, the adaptive Huffman coder, the block ciphers
// and the packet filter.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "net/AHuffman.h"
#include "net/CRC.h"
#include "net/MiddleFilter.h"
#include "net/PacketAES.h"
#include "net/PacketBuff.h"
#include "platform/clr/Log.h"

namespace gs {
namespace {

using Bytes = std::vector<uint8_t>;

// Skips whatever is not a hex digit, so vectors can be written with spaces, and drops an odd digit
// at the end.
Bytes Hex(const std::string& text) {
    Bytes out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// The length argument goes in as the room and comes back as the bytes used. The coder is taken by
// reference because its tree adapts with each call and must carry over to the next.
Bytes Encode(AHuffman& h, const Bytes& in, uint16_t room = 4096) {
    Bytes out(room);
    uint16_t n = room;
    EXPECT_TRUE(h.Encode(in.data(), static_cast<uint16_t>(in.size()), out.data(), n));
    out.resize(n);
    return out;
}

// Copies the bytes, so a frame can be kept for comparison while the filter changes the buffer in
// place.
Bytes Frame(const PacketBuff& p) { return Bytes(p.GetData(), p.GetData() + p.GetSize()); }

TEST(Crc, CheckValueAndRanges) {
    const char* digits = "123456789";
    EXPECT_EQ(CRC::CRC32(reinterpret_cast<const uint8_t*>(digits), 0, 9), 0xCBF43926u);
    // Empty and reversed ranges both give 0.
    EXPECT_EQ(CRC::CRC32(reinterpret_cast<const uint8_t*>(digits), 5, 5), 0u);
    EXPECT_EQ(CRC::CRC32(reinterpret_cast<const uint8_t*>(digits), 6, 2), 0u);
    // The folding, slicing and byte paths agree at every length and alignment.
    Bytes data(2000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + (i >> 5) + 11);
    // Seventeen starts cover each offset within 16 bytes, and the step of 13 makes the lengths run
    // through each remainder too.
    for (int start = 0; start < 17; ++start)
        for (int end = start; end < 2000; end += 13) {
            uint32_t c = 0xFFFFFFFFu;
            // The plain byte-by-byte form serves as the reference: it starts with all bits set and
            // inverts at the end.
            for (int i = start; i < end; ++i) c = CRC::CRC32Table()[(c ^ data[i]) & 0xFF] ^ (c >> 8);
            EXPECT_EQ(CRC::CRC32(data.data(), start, end), start < end ? ~c : 0u);
        }
}

// Bits fill each byte from the low end. In "AA" the first A goes out whole as 41 and the second as
// a single 1 bit, hence 01. In "ABCABCAB" the 84 holds a 0 bit, the code for a new symbol,
// followed by the low seven bits of 42. Fourteen zero bytes become one whole byte and thirteen 1
// bits, FF 1F.
TEST(Huffman, WireVectors) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"A", "41"},
        {"AA", "41 01"},
        {"ABCABCAB", "41 84 18 72 1D"},
        {"hello world", "68 CA 60 6B DE 06 24 EE 2A 72 1D B2"},
        {std::string(14, '\0'), "00 FF 1F"},
    };
    for (const auto& c : cases) {
        AHuffman enc, dec;
        Bytes in(c.in.begin(), c.in.end());
        Bytes coded = Encode(enc, in);
        EXPECT_EQ(coded, Hex(c.out)) << c.in;
        Bytes back(in.size());
        uint16_t n = static_cast<uint16_t>(back.size());
        EXPECT_TRUE(dec.Decode(coded.data(), static_cast<uint16_t>(coded.size()), back.data(), n));
        back.resize(n);
        EXPECT_EQ(back, in);
    }
    AHuffman one;
    EXPECT_EQ(Encode(one, {0x41}), Hex("41"));
    // The tree survives the call, so the same letter now needs only its one-bit code, yet the
    // output starts on a fresh byte.
    EXPECT_EQ(Encode(one, {0x41}), Hex("01"));
}

TEST(Huffman, RoomRules) {
    // A single byte on a fresh coder needs a room of 2: the output may not end on the room's last byte.
    for (uint16_t room : {1, 2}) {
        AHuffman h;
        uint8_t in = 0x41, out[4] = {};
        uint16_t n = room;
        EXPECT_EQ(h.Encode(&in, 1, out, n), room == 2);
        // On failure the length argument keeps the room it was given.
        EXPECT_EQ(n, room == 2 ? 1 : room);
    }
    AHuffman h;
    uint8_t out[1];
    uint16_t n = 1;
    EXPECT_TRUE(h.Encode(nullptr, 0, out, n));
    EXPECT_EQ(n, 0);
    // The decoder stops at its room.
    AHuffman e, d;
    Bytes coded = Encode(e, {1, 2, 3, 4});
    Bytes back(3);
    n = 3;
    EXPECT_FALSE(d.Decode(coded.data(), static_cast<uint16_t>(coded.size()), back.data(), n));
    EXPECT_EQ(n, 3);
}

TEST(Huffman, AllByteValuesThenNoMoreNewSymbols) {
    AHuffman enc, dec;
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    Bytes coded = Encode(enc, all);
    // Each new symbol adds two nodes and moves the NYT node on by two, so 256 symbols bring it
    // from 0 to 512.
    EXPECT_EQ(enc.NYT(), 512);
    Bytes back(256);
    uint16_t n = 256;
    ASSERT_TRUE(dec.Decode(coded.data(), static_cast<uint16_t>(coded.size()), back.data(), n));
    EXPECT_EQ(back, all);
    // A NYT code now has no room in the tree: the decoder refuses it.
    std::vector<int> path;
    // Climbs from the NYT leaf to the root, node 0, and inserts at the front, so that the path
    // reads from the root down with 1 for a right turn.
    for (uint16_t node = dec.NYT(); node != 0; node = dec.TreeNode(node).parent)
        path.insert(path.begin(), dec.TreeNode(dec.TreeNode(node).parent).right == node ? 1 : 0);
    Bytes nyt(8, 0);
    // Packs the path low bit first, as the coder reads it. The zero bits behind it stand where the
    // new symbol would follow.
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i]) nyt[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    // The capture has to exist before the decoder runs, or the logged line is missed.
    log::ScopedCapture cap;
    uint8_t out[16];
    uint16_t room = 16;
    EXPECT_FALSE(dec.Decode(nyt.data(), static_cast<uint16_t>(nyt.size()), out, room));
    ASSERT_FALSE(cap.Entries().empty());
    EXPECT_EQ(cap.Entries().back().text.ToUtf8(), "Update Error: NYT512reach maximum");
}

// One encoder and one decoder live through 400 frames, so their trees must stay in step. Any
// difference in how they adapt spoils later frames too, which is why the assertions stop at the
// first mismatch. The fixed seed makes a failure repeatable.
TEST(Huffman, PairedCodersReproduceEveryFrame) {
    std::mt19937 rng(12345);
    for (int run = 0; run < 6; ++run) {
        AHuffman enc, dec;
        for (int frame = 0; frame < 400; ++frame) {
            // Lengths start at 0, so empty frames are covered, and each fiftieth frame may be as
            // long as 8000 bytes.
            std::size_t size = std::uniform_int_distribution<std::size_t>(0, frame % 50 == 0 ? 8000 : 300)(rng);
            int alphabet = std::uniform_int_distribution<int>(1, 256)(rng);
            // Switches between skewed and even byte distributions every 20 frames, so the tree has
            // to reshape itself. Odd runs start with the other kind.
            bool skewed = (frame / 20 + run) % 2 == 0;
            Bytes in(size);
            for (auto& b : in) {
                int v = skewed ? static_cast<int>(std::geometric_distribution<int>(0.3)(rng)) % alphabet
                               : std::uniform_int_distribution<int>(0, alphabet - 1)(rng);
                b = static_cast<uint8_t>(v);
            }
            Bytes coded(61430);
            uint16_t n = static_cast<uint16_t>(coded.size());
            ASSERT_TRUE(enc.Encode(in.data(), static_cast<uint16_t>(in.size()), coded.data(), n));
            Bytes back(in.size());
            uint16_t m = static_cast<uint16_t>(back.size());
            ASSERT_TRUE(dec.Decode(coded.data(), n, back.data(), m)) << "run " << run << " frame " << frame;
            back.resize(m);
            ASSERT_EQ(back, in) << "run " << run << " frame " << frame;
        }
    }
}

TEST(Cipher, RoundKeys) {
    BlockCipher def;
    EXPECT_EQ(Bytes(def.RoundKey().begin(), def.RoundKey().begin() + 16), Hex("98 DE 41 59 16 B8 C7 70 82 F4 A9 DE F7 78 12 97"));
    // Just the first 16 of the 240 bytes are set by default, so later round keys add nothing.
    for (int i = 16; i < 240; ++i) EXPECT_EQ(def.RoundKey()[i], 0);
    BlockCipher zero;
    Bytes z(256, 0);
    zero.KeyExpansion(z.data(), z.size(), 256);
    EXPECT_EQ(Bytes(zero.RoundKey().begin(), zero.RoundKey().begin() + 16), Hex("00 00 01 03 06 0A 0F 15 1C 24 2D 37 42 4E 5B 69"));
    BlockCipher ramp;
    Bytes r(256);
    for (int i = 0; i < 256; ++i) r[i] = static_cast<uint8_t>(i);
    ramp.KeyExpansion(r.data(), r.size(), 256);
    EXPECT_EQ(Bytes(ramp.RoundKey().begin(), ramp.RoundKey().begin() + 16), Bytes(16, 0));
    EXPECT_EQ(BlockCipher::SBox()[0x00], 0x63);
    EXPECT_EQ(BlockCipher::SBox()[0x53], 0xED);
    EXPECT_EQ(BlockCipher::AES_ROUND_NUM(0xFFFFFFFFu), 8);
    // A short key block is refused instead of read past its end.
    Bytes tiny = {200};
    EXPECT_THROW(ramp.KeyExpansion(tiny.data(), tiny.size(), 256), std::exception);
}

// The length of 20 is one 16-byte block and a tail of 4, and the tail is enciphered as well. With
// secret 0 the result is the data XORed with the first round key, repeated every 16 bytes: byte 1
// is 01 ^ DE = DF, and byte 16 is 10 ^ 98 = 88.
TEST(Cipher, PacketVectorsAndInverse) {
    BlockCipher def;
    Bytes data(20);
    for (int i = 0; i < 20; ++i) data[i] = static_cast<uint8_t>(i);
    Bytes a = data, b = data;
    def.Encrypt(a.data(), 20, 0);
    def.Encrypt(b.data(), 20, 7);
    EXPECT_EQ(a, Hex("98 DF 43 5A 12 BD C1 77 8A FD A3 D5 FB 75 1C 98 88 CF 53 4A"));
    EXPECT_EQ(b, Hex("4E A3 D3 EF EA 64 F4 57 E2 F1 AF 60 36 DC 84 67 C4 8A ED D6"));
    // Bits 3, 7, ... only add the zero round keys.
    Bytes c = data;
    def.Encrypt(c.data(), 20, 0x88888888u);
    EXPECT_EQ(c, a);
    Bytes untouched = data;
    // A length of 0 touches nothing, even with each bit of the secret set.
    def.Encrypt(untouched.data(), 0, 0xFFFFFFFFu);
    EXPECT_EQ(untouched, data);

    std::mt19937 rng(7);
    BlockCipher keyed;
    Bytes key(256);
    for (auto& k : key) k = static_cast<uint8_t>(rng());
    keyed.KeyExpansion(key.data(), key.size(), 256);
    for (int i = 0; i < 500; ++i) {
        uint32_t secret = rng();
        // Lengths from 0 to 100 include ones that are no multiple of 16, and decrypting with the
        // same secret must restore these too.
        Bytes d(std::uniform_int_distribution<int>(0, 100)(rng));
        for (auto& x : d) x = static_cast<uint8_t>(rng());
        for (BlockCipher* cph : {&def, &keyed}) {
            Bytes e = d;
            cph->Encrypt(e.data(), static_cast<uint32_t>(e.size()), secret);
            cph->Decrypt(e.data(), static_cast<uint32_t>(e.size()), secret);
            ASSERT_EQ(e, d) << std::hex << secret;
        }
    }
}

TEST(Cipher, FileCipherKeepsItsInputAndIgnoresPacketKeys) {
    Bytes data(40);
    for (int i = 0; i < 40; ++i) data[i] = static_cast<uint8_t>(i * 3);
    Bytes before = FileAES::Decrypt(data, 20, 0x1234567u);
    EXPECT_EQ(before.size(), data.size());
    // The length limits what is deciphered: bytes from 20 on are copied unchanged.
    EXPECT_TRUE(std::equal(before.begin() + 20, before.end(), data.begin() + 20));
    Bytes key(256, 9);
    // Packet keys are static state. Changing them must not alter what the file cipher returns for
    // the same input.
    PacketAES::KeyExpansion(key, 256);
    EXPECT_EQ(FileAES::Decrypt(data, 20, 0x1234567u), before);
    EXPECT_EQ(FileAES::Decrypt(data, 0, 0x1234567u), data);
    PacketAES::KeyExpansion(nullptr, 0);
}

// Starts a frame with its 22-byte header. Callers add the body, then write the size, and stamp the
// CRC last, once the content is final.
PacketBuff::Ptr Request(uint16_t rpc) {
    auto p = std::make_unique<PacketBuff>();
    p->WritePackHeader(rpc, RPCContext{});
    return p;
}

TEST(Filter, FrameVectors) {
    {
        // The plain frame is a 2-byte size (16 00 is 22), 4 bytes of CRC, the 2-byte call id (F2
        // 0A is 2802) and 14 zero bytes.
        auto p = Request(2802);
        p->WritePackSize();
        MiddleFilter::UpdateCRC(*p);
        EXPECT_EQ(Frame(*p), Hex("16 00 CD 4D 8F 8F F2 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
        for (uint32_t secret : {0u, 7u}) {
            PacketBuff q;
            q.SetData(p->GetData(), p->GetSize(), q.GetCapacity());
            // The header object is filled separately from the bytes, here by copy; the paired test
            // below reads it from the received frame.
            q.header = p->header;
            AHuffman coder;
            MiddleFilter::Compress(q, coder);
            MiddleFilter::Encrypt(q, secret, BlockCipher());
            // The first 8 bytes stay readable. After them come the plain size, 16 00, and the 14
            // zeros coded as 00 FF 1F, in all 8 + 2 + 3 = 13 bytes, or 0D. A secret of 0 leaves
            // the frame unenciphered, unlike BlockCipher::Encrypt, which still adds the first
            // round key.
            EXPECT_EQ(Frame(q), Hex(secret == 0 ? "0D 00 CD 4D 8F 8F F2 0A 16 00 00 FF 1F" : "0D 00 CD 4D 8F 8F F2 0A 19 1D 83 24 01"));
            AHuffman back;
            MiddleFilter::Decrypt(q, secret, BlockCipher());
            // Undoes the steps in reverse order. The decoder must be as fresh as the encoder was,
            // as both trees have to start alike.
            MiddleFilter::Decompress(q, back);
            EXPECT_EQ(q.GetSize(), 22);
            EXPECT_TRUE(MiddleFilter::IsValidCRC(q));
            EXPECT_EQ(q.GetData()[0], 0x0D);   // bytes 0-1 keep the size on the socket
        }
    }
    {
        auto p = Request(35595);
        RPCNetID id(1, 1);
        // The net id takes 5 bytes and "{}" takes 6, a count of 2 and two 2-byte characters. With
        // the header that makes 33, or 21 in hex.
        p->Write(id);
        p->Write(String("{}"));
        p->WritePackSize();
        MiddleFilter::UpdateCRC(*p);
        EXPECT_EQ(Frame(*p), Hex("21 00 6A 94 FC DB 0B 8B 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 01 00 00 00 02 00 7B 00 7D 00"));
        AHuffman coder;
        MiddleFilter::Compress(*p, coder);
        EXPECT_EQ(Frame(*p), Hex("13 00 6A 94 FC DB 0B 8B 21 00 00 FF 5F 80 47 20 F6 42 5F"));
    }
}

TEST(Filter, SmallFramesAndCrcMismatch) {
    // An 8-byte frame is neither compressed nor enciphered.
    PacketBuff p(64);
    p.WritePackHeader(2802, RPCContext{});
    // Cuts the 22-byte header down to the 8 bytes the filter leaves in clear, so there is nothing
    // left to code.
    p.SetSize(8);
    p.SetCursor(8);
    p.WritePackSize();
    MiddleFilter::UpdateCRC(p);
    Bytes before = Frame(p);
    AHuffman coder;
    MiddleFilter::Compress(p, coder);
    MiddleFilter::Encrypt(p, 0xFFFFFFFFu, BlockCipher());
    EXPECT_EQ(Frame(p), before);
    // A 9-byte frame on the receive side has no room for its plain size.
    PacketBuff nine(64);
    nine.SetSize(9);
    AHuffman dec;
    EXPECT_THROW(MiddleFilter::Decompress(nine, dec), std::exception);
    // A plain size the frame cannot be is refused.
    PacketBuff bad(64);
    // Bytes 8 and 9 hold the plain size, here 65535, while the frame itself is 12 bytes long.
    uint8_t raw[12] = {12, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    bad.SetData(raw, 12, 64);
    AHuffman dec2;
    EXPECT_THROW(MiddleFilter::Decompress(bad, dec2), std::exception);
    // A CRC over another body fails the test while decompression succeeds.
    auto q = Request(2802);
    q->Write(uint32_t{5});
    q->WritePackSize();
    MiddleFilter::UpdateCRC(*q);
    // Offset 22 is the first body byte behind the header. It changes from 5 to 6 after the CRC was
    // stamped.
    q->GetData()[22] = 6;
    AHuffman enc, dec3;
    MiddleFilter::Compress(*q, enc);
    MiddleFilter::Decompress(*q, dec3);
    // The header starts at byte 2, behind the size, so the cursor has to be moved there before the
    // header is read back.
    q->SetCursor(2);
    q->header.Read(*q);
    EXPECT_FALSE(MiddleFilter::IsValidCRC(*q));
}

// Plays sender and receiver over 600 frames with one coder on each side. Frames must be unpacked
// in the order they were packed, since each one changes both trees.
TEST(Filter, PairedFiltersOverManyFrames) {
    std::mt19937 rng(99);
    BlockCipher cipher;
    Bytes key(256);
    for (auto& k : key) k = static_cast<uint8_t>(rng());
    cipher.KeyExpansion(key.data(), key.size(), 256);
    AHuffman enc, dec;
    for (int i = 0; i < 600; ++i) {
        // Every third frame goes unenciphered, so both kinds mix on the same pair of coders.
        uint32_t secret = i % 3 == 0 ? 0 : static_cast<uint32_t>(rng());
        auto p = Request(static_cast<uint16_t>(rng()));
        std::size_t body = std::uniform_int_distribution<std::size_t>(0, i % 97 == 0 ? 20000 : 200)(rng);
        // Odd frames draw from 8 byte values and compress well, while even frames use the full
        // range and hardly shrink.
        for (std::size_t k = 0; k < body; ++k) p->Write(static_cast<uint8_t>(i % 2 ? rng() % 8 : rng()));
        p->WritePackSize();
        MiddleFilter::UpdateCRC(*p);
        // Taken before Compress and Encrypt, which rewrite the buffer in place.
        Bytes plain = Frame(*p);
        MiddleFilter::Compress(*p, enc);
        MiddleFilter::Encrypt(*p, secret, cipher);
        PacketBuff r;
        r.SetData(p->GetData(), p->GetSize(), r.GetCapacity());
        r.SetCursor(2);
        r.header.Read(r);
        MiddleFilter::Decrypt(r, secret, cipher);
        MiddleFilter::Decompress(r, dec);
        ASSERT_TRUE(MiddleFilter::IsValidCRC(r)) << i;
        Bytes got = Frame(r);
        ASSERT_EQ(got.size(), plain.size());
        // Skips the first two bytes, which still hold the packed size and not the plain one.
        ASSERT_TRUE(std::equal(got.begin() + 2, got.end(), plain.begin() + 2)) << i;
    }
}

}  // namespace
}  // namespace gs
