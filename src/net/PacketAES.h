#pragma once
// Block ciphers built from the AES-128 steps. A 32-bit number, read nibble by nibble,
// chooses which steps run on each 16-byte block; the round key comes from a 256-byte
// key block. Only the first round key is ever non-zero.
#include <array>
#include <cstdint>
#include <vector>

namespace gs {

// One cipher state (round key). The packet cipher and the file cipher each own one; the
// test server owns its own so that it never shares the client's key.
class BlockCipher {
public:
    static constexpr int AES_ROUNDKEY_blockSize = 240;
    static constexpr int AES_CODE_MAX = 256;
    static constexpr int AES_KEY_SIZE = 16;
    static constexpr int AES_COLUMNS = 4;
    static constexpr int AES_ROUND_COUNT = 3;
    static constexpr int AES_BLOCK_SIZE = 16;

    BlockCipher();   // default key: the S-box taken as a key block

    // keyData none: the default key. Indexes are checked against keyLength.
    int32_t KeyExpansion(const uint8_t* keyData, std::size_t keyLength, uint32_t keySize);
    void Encrypt(uint8_t* data, uint32_t size, uint32_t secret) const;
    void Decrypt(uint8_t* data, uint32_t size, uint32_t secret) const;

    const std::array<uint8_t, AES_ROUNDKEY_blockSize>& RoundKey() const noexcept { return m_roundKey; }
    static uint8_t AES_ROUND_NUM(uint32_t x) noexcept;
    static const std::array<uint8_t, 256>& SBox();

private:
    std::array<uint8_t, AES_ROUNDKEY_blockSize> m_roundKey{};
};

class PacketAES {
public:
    // Installs the round key of a key block (keyData none: the default). Always 0.
    static int32_t KeyExpansion(const uint8_t* keyData, uint16_t keySize);
    static int32_t KeyExpansion(const std::vector<uint8_t>& keyData, uint16_t keySize);
    static void Encrypt(uint8_t* data, uint16_t size, uint32_t secret);
    static void Decrypt(uint8_t* data, uint16_t size, uint32_t secret);
    static BlockCipher& Instance();
};

class FileAES {
public:
    static int32_t KeyExpansion(const uint8_t* keyData, int32_t keySize);
    // Returns a deciphered copy of data; bytes from size on stay as they were.
    static std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& data, int32_t size, uint32_t secret);
    static BlockCipher& Instance();
};

}  // namespace gs
