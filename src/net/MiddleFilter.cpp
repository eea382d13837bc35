/*
 * Changes a frame between its plain and its coded form in steps that the caller orders. Compress
 * and Decompress build the new frame in a coder's scratch array, Encrypt and Decrypt work on the
 * body in place, and the CRC pair stamps and checks the bytes from offset 6 on. The coders adapt
 * as they work, so frames must be decompressed in the order they were compressed, and both sides
 * must start from fresh coders together.
 */
#include "net/MiddleFilter.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "net/CRC.h"
#include "net/NetText.h"
#include "platform/clr/Exceptions.h"

namespace gs {

namespace {

// The lock guards the two pointers, not the coding done with them.
struct Coders {
    std::mutex lock;
    std::shared_ptr<AHuffman> compress = std::make_shared<AHuffman>();
    std::shared_ptr<AHuffman> decompress = std::make_shared<AHuffman>();
};

Coders& C() {
    static auto* c = new Coders();   // used by threads that may outlive static destruction
    return *c;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

[[noreturn]] void DecodeFailed(const PacketBuff& p) {
    throw Exception(net::Text("Warning R0004:Decode failed,RPCID=", p.header.RPCID));
}

}  // namespace

std::shared_ptr<AHuffman> MiddleFilter::compressHuffman() {
    std::lock_guard l(C().lock);
    return C().compress;
}
std::shared_ptr<AHuffman> MiddleFilter::decompressHuffman() {
    std::lock_guard l(C().lock);
    return C().decompress;
}
void MiddleFilter::ResetCoders() {
    auto c = std::make_shared<AHuffman>();
    auto d = std::make_shared<AHuffman>();
    // The new coders are built before the lock is taken, and both pointers change under one lock.
    std::lock_guard l(C().lock);
    C().compress = std::move(c);
    C().decompress = std::move(d);
}

void MiddleFilter::UpdateCRC(PacketBuff& p) {
    // Starts at 6 to leave out the size and the CRC's own field at bytes 2 to 5, which the copy
    // below overwrites.
    const uint32_t crc = CRC::CRC32(p.GetData(), 6, p.GetSize());
    p.header.uCRC = crc;
    if (p.GetCapacity() < 6) throw IndexOutOfRangeException();
    std::memcpy(p.GetData() + 2, &crc, 4);
}

bool MiddleFilter::IsValidCRC(const PacketBuff& p) {
    return CRC::CRC32(p.GetData(), 6, p.GetSize()) == p.header.uCRC;
}

void MiddleFilter::Compress(PacketBuff* p) {
    // The temporary shared pointer lives to the end of this statement, so the coder survives a
    // ResetCoders during the call.
    if (p) Compress(*p, *compressHuffman());
}
void MiddleFilter::Decompress(PacketBuff* p) {
    if (p) Decompress(*p, *decompressHuffman());
}
void MiddleFilter::Encrypt(PacketBuff* p, uint32_t secret) {
    if (p) Encrypt(*p, secret, PacketAES::Instance());
}
void MiddleFilter::Decrypt(PacketBuff* p, uint32_t secret) {
    if (p) Decrypt(*p, secret, PacketAES::Instance());
}

void MiddleFilter::Compress(PacketBuff& p, AHuffman& coder) {
    const uint32_t S = p.GetSize();
    // Without a body there is nothing to code and the 10-byte head is not built; Decompress passes
    // over frames of up to 8 bytes to match.
    if (S < 9) return;
    // The coded bytes go straight behind the 10-byte head of the coder's own array, so the
    // room is what a frame on the socket can hold; a frame that would not fit is refused.
    std::vector<uint8_t>& D = coder.m_DefaultDestData;
    if (D.size() != 61440) throw Exception(net::Text("destData.Length error:", D.size()));
    const uint8_t* src = p.GetData();
    uint16_t n = static_cast<uint16_t>(D.size() - 10);
    if (!coder.Encode(src + 8, static_cast<uint16_t>(S - 8), D.data() + 10, n))
        throw Exception(net::Text("Warning W0004:Encode failed,RPCID=", p.header.RPCID));
    std::memcpy(D.data(), src, 8);
    std::memcpy(D.data() + 8, src, 2);
    const uint16_t total = static_cast<uint16_t>(n + 10);
    // Must follow the copy of the head, which would put the old size back. A 108-byte frame whose
    // body codes to 60 bytes becomes 70 long, with its former size field kept at bytes 8 and 9.
    std::memcpy(D.data(), &total, 2);
    p.SetData(D.data(), total, static_cast<uint16_t>(D.size()));
}

void MiddleFilter::Decompress(PacketBuff& p, AHuffman& coder) {
    const uint32_t S = p.GetSize();
    if (S <= 8) return;
    if (S < 10) DecodeFailed(p);
    const uint16_t P = Le16(p.GetData() + 8);
    // A plain frame holds at least its 8-byte head and fits a pooled buffer.
    if (P < 8 || P > PacketBuff::BufferDefaultSize) DecodeFailed(p);
    std::vector<uint8_t>& D = coder.m_DefaultDestData;
    // The room is exactly the plain body, so Decode fails on more bytes and the comparison below
    // catches fewer.
    uint16_t produced = static_cast<uint16_t>(P - 8);
    const uint8_t* src = p.GetData();
    if (!coder.Decode(src + 10, static_cast<uint16_t>(S - 10), D.data() + 8, produced) || produced + 8u != P)
        DecodeFailed(p);
    std::memcpy(D.data(), src, 8);
    p.SetData(D.data(), P, PacketBuff::BufferDefaultSize);
}

void MiddleFilter::Encrypt(PacketBuff& p, uint32_t secret, const BlockCipher& cipher) {
    // A zero secret means no cipher. Decrypt has the same test, so both directions skip the same
    // frames.
    if (secret == 0 || p.GetSize() < 9) return;
    cipher.Encrypt(p.GetData() + 8, p.GetSize() - 8u, secret);
}

void MiddleFilter::Decrypt(PacketBuff& p, uint32_t secret, const BlockCipher& cipher) {
    if (secret == 0 || p.GetSize() < 9) return;
    cipher.Decrypt(p.GetData() + 8, p.GetSize() - 8u, secret);
}

}  // namespace gs
