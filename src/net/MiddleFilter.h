#pragma once
// Send and receive filter of a frame: CRC-32 stamp, adaptive Huffman compression and the
// per-RPC block cipher. Offsets 0-7 (size, CRC, RPC id) are never coded or enciphered.
#include <cstdint>
#include <memory>

#include "net/AHuffman.h"
#include "net/PacketAES.h"
#include "net/PacketBuff.h"

namespace gs {

class MiddleFilter {
public:
    static constexpr uint16_t BUFFER_OVERHEAD_SIZE = 8;

    static void UpdateCRC(PacketBuff& packetBuff);
    static bool IsValidCRC(const PacketBuff& packetBuff);

    // With the process-wide coders of the current connection.
    static void Compress(PacketBuff* packetBuff);
    static void Decompress(PacketBuff* packetBuff);
    // With the packet cipher's key.
    static void Encrypt(PacketBuff* packetBuff, uint32_t secret);
    static void Decrypt(PacketBuff* packetBuff, uint32_t secret);

    // Explicit coder / cipher (the test server keeps its own).
    static void Compress(PacketBuff& packetBuff, AHuffman& coder);
    static void Decompress(PacketBuff& packetBuff, AHuffman& coder);
    static void Encrypt(PacketBuff& packetBuff, uint32_t secret, const BlockCipher& cipher);
    static void Decrypt(PacketBuff& packetBuff, uint32_t secret, const BlockCipher& cipher);

    // The coders of the current connection; replaced by each connection's set-up. A
    // caller keeps the pointer for the whole frame, so a replacement never cuts one short.
    static std::shared_ptr<AHuffman> compressHuffman();
    static std::shared_ptr<AHuffman> decompressHuffman();
    static void ResetCoders();
};

}  // namespace gs
