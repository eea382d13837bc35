// CRC-32 (the zlib/PNG one) by carry-less multiplication where the processor has it: 64 bytes
// folded per step, the last 16 bytes and the tail finished by zlib. Several times zlib's speed,
// which matters when a download is summed as it arrives.
#include "platform/engine/Crc32.h"

#include <zlib.h>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GS_CRC_CLMUL 1
#endif

namespace gs::engine {

#ifdef GS_CRC_CLMUL
namespace {

#define GS_CLMUL_TARGET __attribute__((target("pclmul,sse2")))

GS_CLMUL_TARGET inline __m128i Load(const unsigned char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); }

GS_CLMUL_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// n is a multiple of 64, at least 64. Returns the raw (not inverted) state after the bytes.
GS_CLMUL_TARGET uint32_t FoldAll(uint32_t state, const unsigned char* p, size_t n) {
    const __m128i k4 = _mm_set_epi64x(0x1c6e41596LL, 0x154442bd4LL);   // 512-bit distance
    const __m128i k1 = _mm_set_epi64x(0x0ccaa009eLL, 0x1751997d0LL);   // 128-bit distance
    __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(state)));
    __m128i x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
    p += 64;
    n -= 64;
    while (n >= 64) {
        x0 = Fold(x0, k4, Load(p));
        x1 = Fold(x1, k4, Load(p + 16));
        x2 = Fold(x2, k4, Load(p + 32));
        x3 = Fold(x3, k4, Load(p + 48));
        p += 64;
        n -= 64;
    }
    x0 = Fold(x0, k1, x1);
    x0 = Fold(x0, k1, x2);
    x0 = Fold(x0, k1, x3);
    alignas(16) unsigned char rest[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), x0);
    // The folded value stands for everything so far: its CRC from a zero state is the state.
    return ~static_cast<uint32_t>(::crc32_z(0xffffffffUL, rest, 16));
}

// Asked of the processor once (cpuid): the folding needs PCLMULQDQ and SSE2 only, the last bytes
// are zlib's.
bool HasClmul() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    }();
    return has;
}

}  // namespace
#endif

uint32_t Crc32(uint32_t crc, const void* data, size_t length) {
    const auto* p = static_cast<const unsigned char*>(data);
#ifdef GS_CRC_CLMUL
    if (length >= 256 && HasClmul()) {
        const size_t bulk = length & ~static_cast<size_t>(63);
        crc = ~FoldAll(~crc, p, bulk);
        p += bulk;
        length -= bulk;
    }
#endif
    return static_cast<uint32_t>(::crc32_z(crc, p, length));
}

}  // namespace gs::engine
