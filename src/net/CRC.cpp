/*
 * Computes CRC-32 with tables that take eight bytes per step and, on x86 processors with
 * carry-less multiplication, by folding 16-byte blocks. Update complements the running value,
 * gives the bulk of a long input to FoldUpdate when it can, lets TableUpdate finish the rest and
 * complements again. Both helpers take and return the same uncomplemented register, which is why
 * one can continue where the other stopped. The tables and the processor check are set up once, on
 * first use.
 */
#include "net/CRC.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GS_CRC_CLMUL 1
#endif

namespace gs {

namespace {

// Eight tables for slicing-by-8: table 0 is the classic byte table.
struct Tables {
    std::array<std::array<uint32_t, 256>, 8> t{};
    Tables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // One step per bit, lowest first: when a set bit drops out, the reflected polynomial
            // is XORed in.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // t[s][i] is the effect of byte i followed by s zero bytes. Each table is made from the
        // one before it, so s must rise from 1.
        for (uint32_t i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s) t[s][i] = t[0][t[s - 1][i] & 0xFF] ^ (t[s - 1][i] >> 8);
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

uint32_t TableUpdate(uint32_t c, const uint8_t* p, std::size_t len) {
    const auto& t = T().t;
    while (len >= 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        // The register overlaps the first four bytes of the block, so it joins lo and not hi.
        lo ^= c;
        // The first byte has seven more behind it in the block and so uses table 7; the last has
        // none and uses table 0.
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        len -= 8;
    }
    while (len--) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return c;
}

#ifdef GS_CRC_CLMUL
// Carry-less multiply folding (Gopal et al., "Fast CRC Computation for Generic Polynomials
// Using PCLMULQDQ"), bit-reflected constants of the CRC-32 polynomial. len >= 64, a multiple
// of 16; c is the running register (not complemented).
#define GS_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

GS_CLMUL_TARGET inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// acc * k (both halves) + next.
GS_CLMUL_TARGET inline __m128i Fold(__m128i acc, __m128i next, __m128i k) {
    __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
    acc = _mm_clmulepi64_si128(acc, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(acc, next), lo);
}

GS_CLMUL_TARGET uint32_t FoldUpdate(uint32_t c, const uint8_t* buf, std::size_t len) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
    __m128i x1 = Load(buf), x2 = Load(buf + 16), x3 = Load(buf + 32), x4 = Load(buf + 48);
    // The running register enters through the first four bytes, as in the table method.
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    buf += 64;
    len -= 64;
    while (len >= 64) {
        // The low-half products are kept aside because x1 to x4 are overwritten next. Each lane
        // folds onto the data 64 bytes further on, so the four lanes advance independently of each
        // other.
        __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00), x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
        __m128i x7 = _mm_clmulepi64_si128(x3, x0, 0x00), x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
        x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
        x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
        x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
        x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
        x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), Load(buf));
        x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), Load(buf + 16));
        x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), Load(buf + 32));
        x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), Load(buf + 48));
        buf += 64;
        len -= 64;
    }
    // The constants change here because the folds from now on span 16 bytes instead of 64.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = Fold(x1, x2, x0);
    x1 = Fold(x1, x3, x0);
    x1 = Fold(x1, x4, x0);
    while (len >= 16) {
        x1 = Fold(x1, Load(buf), x0);
        buf += 16;
        len -= 16;
    }
    // 128 bits to 64, then Barrett reduction to 32.
    x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
    x3 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_srli_si128(x1, 8);
    x1 = _mm_xor_si128(x1, x2);
    x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, x3);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_and_si128(x1, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
    x2 = _mm_and_si128(x2, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

// FoldUpdate is compiled for instructions that some x86 processors lack, so it may be called only
// after this test succeeds.
bool HasClmul() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

}  // namespace

const std::array<uint32_t, 256>& CRC::CRC32Table() { return T().t[0]; }

uint32_t CRC::Update(uint32_t crc, const uint8_t* p, std::size_t len) {
    // Complementing on entry and exit lets calls chain: passing the result for one part as crc for
    // the next gives the same value as a single call over both.
    uint32_t c = ~crc;
#ifdef GS_CRC_CLMUL
    if (len >= 64 && HasClmul()) {
        // Rounds down to a multiple of 16: of 100 bytes, 96 are folded and 4 are left to the
        // tables.
        const std::size_t chunk = len & ~std::size_t{15};
        c = FoldUpdate(c, p, chunk);
        p += chunk;
        len -= chunk;
    }
#endif
    return ~TableUpdate(c, p, len);
}

uint32_t CRC::CRC32(const uint8_t* btStruct, int32_t startIndex, int32_t size) {
    // A null pointer or a negative start also gives 0. With startIndex 6 and size 20, 14 bytes are
    // covered.
    if (!btStruct || startIndex < 0 || startIndex >= size) return 0;
    return Update(0, btStruct + startIndex, static_cast<std::size_t>(size - startIndex));
}

}  // namespace gs
