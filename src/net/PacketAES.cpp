#include "net/PacketAES.h"

#include <algorithm>
#include <bit>

#include "platform/clr/Exceptions.h"

namespace gs {

namespace {

struct Tables {
    std::array<uint8_t, 256> sbox{}, rsbox{}, xtime{}, x09{}, x0b{}, x0d{}, x0e{};
    Tables() {
        for (int i = 0; i < 256; ++i)
            xtime[static_cast<std::size_t>(i)] = static_cast<uint8_t>((i << 1) ^ ((i & 0x80) ? 0x1B : 0));
        // S-box from the multiplicative inverse and the affine map of FIPS-197.
        uint8_t p = 1, q = 1;
        do {
            p = static_cast<uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
            q ^= static_cast<uint8_t>(q << 1);
            q ^= static_cast<uint8_t>(q << 2);
            q ^= static_cast<uint8_t>(q << 4);
            if (q & 0x80) q ^= 0x09;
            uint8_t x = static_cast<uint8_t>(q ^ std::rotl(q, 1) ^ std::rotl(q, 2) ^ std::rotl(q, 3) ^ std::rotl(q, 4));
            sbox[p] = static_cast<uint8_t>(x ^ 0x63);
        } while (p != 1);
        sbox[0] = 0x63;
        for (int i = 0; i < 256; ++i) rsbox[sbox[static_cast<std::size_t>(i)]] = static_cast<uint8_t>(i);
        for (int i = 0; i < 256; ++i) {
            const uint8_t x = static_cast<uint8_t>(i);
            const uint8_t x2 = xtime[x], x4 = xtime[x2], x8 = xtime[x4];
            x09[x] = static_cast<uint8_t>(x ^ x8);
            x0b[x] = static_cast<uint8_t>(x ^ x2 ^ x8);
            x0d[x] = static_cast<uint8_t>(x ^ x4 ^ x8);
            x0e[x] = static_cast<uint8_t>(x2 ^ x4 ^ x8);
        }
    }
};

const Tables& T() {
    static const Tables t;
    return t;
}

void AddRoundKey(uint8_t* b, uint32_t n, const uint8_t* rk) {
    for (uint32_t i = 0; i < n; ++i) b[i] ^= rk[i];
}
void SubBytes(uint8_t* b, uint32_t n, const std::array<uint8_t, 256>& box) {
    for (uint32_t i = 0; i < n; ++i) b[i] = box[b[i]];
}
// Rows are bytes 4r..4r+3; row r rotates left by r.
void ShiftRows(uint8_t* b) {
    uint8_t t = b[4];
    b[4] = b[5], b[5] = b[6], b[6] = b[7], b[7] = t;
    std::swap(b[8], b[10]), std::swap(b[9], b[11]);
    t = b[15];
    b[15] = b[14], b[14] = b[13], b[13] = b[12], b[12] = t;
}
void InvShiftRows(uint8_t* b) {
    uint8_t t = b[7];
    b[7] = b[6], b[6] = b[5], b[5] = b[4], b[4] = t;
    std::swap(b[8], b[10]), std::swap(b[9], b[11]);
    t = b[12];
    b[12] = b[13], b[13] = b[14], b[14] = b[15], b[15] = t;
}
void MixColumns(uint8_t* b, const Tables& t) {
    for (int c = 0; c < 4; ++c) {
        const uint8_t s0 = b[c], s1 = b[c + 4], s2 = b[c + 8], s3 = b[c + 12];
        b[c] = static_cast<uint8_t>(s1 ^ s2 ^ s3 ^ t.xtime[s0 ^ s1]);
        b[c + 4] = static_cast<uint8_t>(s0 ^ s2 ^ s3 ^ t.xtime[s1 ^ s2]);
        b[c + 8] = static_cast<uint8_t>(s0 ^ s1 ^ s3 ^ t.xtime[s2 ^ s3]);
        b[c + 12] = static_cast<uint8_t>(s0 ^ s1 ^ s2 ^ t.xtime[s3 ^ s0]);
    }
}
void InvMixColumns(uint8_t* b, const Tables& t) {
    for (int c = 0; c < 4; ++c) {
        const uint8_t s0 = b[c], s1 = b[c + 4], s2 = b[c + 8], s3 = b[c + 12];
        b[c] = static_cast<uint8_t>(t.x0e[s0] ^ t.x0b[s1] ^ t.x0d[s2] ^ t.x09[s3]);
        b[c + 4] = static_cast<uint8_t>(t.x09[s0] ^ t.x0e[s1] ^ t.x0b[s2] ^ t.x0d[s3]);
        b[c + 8] = static_cast<uint8_t>(t.x0d[s0] ^ t.x09[s1] ^ t.x0e[s2] ^ t.x0b[s3]);
        b[c + 12] = static_cast<uint8_t>(t.x0b[s0] ^ t.x0d[s1] ^ t.x09[s2] ^ t.x0e[s3]);
    }
}

}  // namespace

const std::array<uint8_t, 256>& BlockCipher::SBox() { return T().sbox; }

uint8_t BlockCipher::AES_ROUND_NUM(uint32_t x) noexcept {
    return static_cast<uint8_t>(std::popcount(x & 0x88888888u));
}

BlockCipher::BlockCipher() { KeyExpansion(nullptr, 0, 0); }

int32_t BlockCipher::KeyExpansion(const uint8_t* keyData, std::size_t keyLength, uint32_t keySize) {
    if (!keyData) {
        keyData = T().sbox.data();
        keyLength = 256;
        keySize = 256;
    }
    if (keyLength == 0) throw IndexOutOfRangeException();
    std::array<uint8_t, 16> rk{};
    uint32_t b = keyData[0];
    for (uint32_t i = 0; i < 16; ++i) {
        if (b >= keyLength) throw IndexOutOfRangeException();
        rk[i] = static_cast<uint8_t>(keyData[b] ^ b);
        b = i + rk[i];
        if (keySize != 0) b %= keySize;
    }
    std::copy(rk.begin(), rk.end(), m_roundKey.begin());
    return 0;
}

void BlockCipher::Encrypt(uint8_t* data, uint32_t size, uint32_t secret) const {
    const Tables& t = T();
    for (uint32_t p = 0; p < size; p += 16) {
        uint8_t* b = data + p;
        const uint32_t n = std::min<uint32_t>(16, size - p);
        const bool whole = n == 16;
        AddRoundKey(b, n, m_roundKey.data());
        uint32_t round = 1;
        for (int k = 0; k < 8; ++k) {
            const uint32_t nib = secret >> (4 * k);
            if (nib & 1) SubBytes(b, n, t.sbox);
            if ((nib & 2) && whole) ShiftRows(b);
            if ((nib & 4) && whole) MixColumns(b, t);
            if (nib & 8) {
                AddRoundKey(b, n, m_roundKey.data() + 16 * round);
                ++round;
            }
        }
    }
}

void BlockCipher::Decrypt(uint8_t* data, uint32_t size, uint32_t secret) const {
    const Tables& t = T();
    const uint32_t rounds = AES_ROUND_NUM(secret);
    for (uint32_t p = 0; p < size; p += 16) {
        uint8_t* b = data + p;
        const uint32_t n = std::min<uint32_t>(16, size - p);
        const bool whole = n == 16;
        uint32_t round = rounds;
        for (int k = 7; k >= 0; --k) {
            const uint32_t nib = secret >> (4 * k);
            if (nib & 8) {
                AddRoundKey(b, n, m_roundKey.data() + 16 * round);
                --round;
            }
            if ((nib & 4) && whole) InvMixColumns(b, t);
            if ((nib & 2) && whole) InvShiftRows(b);
            if (nib & 1) SubBytes(b, n, t.rsbox);
        }
        AddRoundKey(b, n, m_roundKey.data());
    }
}

BlockCipher& PacketAES::Instance() {
    static BlockCipher cipher;
    return cipher;
}

int32_t PacketAES::KeyExpansion(const uint8_t* keyData, uint16_t keySize) {
    return Instance().KeyExpansion(keyData, keyData ? keySize : 0, keySize);
}
int32_t PacketAES::KeyExpansion(const std::vector<uint8_t>& keyData, uint16_t keySize) {
    return Instance().KeyExpansion(keyData.data(), keyData.size(), keySize);
}
void PacketAES::Encrypt(uint8_t* data, uint16_t size, uint32_t secret) { Instance().Encrypt(data, size, secret); }
void PacketAES::Decrypt(uint8_t* data, uint16_t size, uint32_t secret) { Instance().Decrypt(data, size, secret); }

BlockCipher& FileAES::Instance() {
    static BlockCipher cipher;
    return cipher;
}

int32_t FileAES::KeyExpansion(const uint8_t* keyData, int32_t keySize) {
    if (keySize < 0) throw IndexOutOfRangeException();
    return Instance().KeyExpansion(keyData, keyData ? static_cast<std::size_t>(keySize) : 0,
                                   static_cast<uint32_t>(keySize));
}

std::vector<uint8_t> FileAES::Decrypt(const std::vector<uint8_t>& data, int32_t size, uint32_t secret) {
    std::vector<uint8_t> copy = data;
    if (size <= 0) return copy;
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(size), static_cast<uint32_t>(copy.size()));
    Instance().Decrypt(copy.data(), n, secret);
    return copy;
}

}  // namespace gs
