#include "platform/store/Crc32.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FI_CRC32_CARRYLESS 1
#include <immintrin.h>
#endif

namespace fi {

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();

// Eight bytes a round ("slicing by 8"): table k advances a byte by k more bytes of zeros, so a save
// of a big store spends little time on its checksum. Gives the same value as the byte loop.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeSlices() {
    std::array<std::array<uint32_t, 256>, 8> slices{};
    slices[0] = MakeTable();
    for (int k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i) slices[k][i] = (slices[k - 1][i] >> 8) ^ slices[0][slices[k - 1][i] & 0xFF];
    return slices;
}
constexpr std::array<std::array<uint32_t, 256>, 8> kSlices = MakeSlices();

// The running sum (before the final inversion) over `n` more bytes.
uint32_t SlicedCrc(uint32_t crc, const unsigned char* p, size_t n) {
    for (; n >= 8; n -= 8, p += 8) {
        const uint32_t low = crc ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
        crc = kSlices[7][low & 0xFF] ^ kSlices[6][(low >> 8) & 0xFF] ^ kSlices[5][(low >> 16) & 0xFF] ^
              kSlices[4][low >> 24] ^ kSlices[3][p[4]] ^ kSlices[2][p[5]] ^ kSlices[1][p[6]] ^ kSlices[0][p[7]];
    }
    for (; n > 0; --n, ++p) crc = kTable[(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}

#ifdef FI_CRC32_CARRYLESS
// Sixty-four bytes a round with carry-less multiplication, where the processor has it: four 16-byte
// lanes are folded forward by multiplying with x^(512±32) mod P, then folded into one and reduced to
// 32 bits (Barrett). The constants are powers of x modulo the zip polynomial, bit-reflected. Takes
// n >= 64, a multiple of 16; gives the same running sum as the table loop.
#define FI_CARRYLESS_TARGET __attribute__((target("pclmul,sse4.1")))

// One 16-byte lane moved forward over the distance `k` holds and added to the bytes there.
FI_CARRYLESS_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), next), _mm_clmulepi64_si128(x, k, 0x00));
}

FI_CARRYLESS_TARGET uint32_t CarrylessCrc(uint32_t crc, const unsigned char* p, size_t n) {
    alignas(16) static const uint64_t kFold4[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t kFold1[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t kFold64[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t kBarrett[] = {0x01db710641, 0x01f7011641};
    auto load = [](const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold4));
    p += 64;
    n -= 64;
    for (; n >= 64; n -= 64, p += 64) {
        x1 = Fold(x1, k, load(p));
        x2 = Fold(x2, k, load(p + 16));
        x3 = Fold(x3, k, load(p + 32));
        x4 = Fold(x4, k, load(p + 48));
    }
    // The four lanes into one, then the 16-byte blocks left.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold1));
    x1 = Fold(Fold(Fold(x1, k, x2), k, x3), k, x4);
    for (; n >= 16; n -= 16, p += 16) x1 = Fold(x1, k, load(p));

    // 128 bits to 64, then Barrett reduction to 32.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kFold64));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), x2);
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(kBarrett));
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, low32), k, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool HasCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
#endif
}  // namespace

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
#ifdef FI_CRC32_CARRYLESS
    if (n >= 64 && HasCarrylessMultiply()) {
        const size_t blocks = n & ~size_t{15};
        crc = CarrylessCrc(crc, p, blocks);
        p += blocks;
        n -= blocks;
    }
#endif
    return SlicedCrc(crc, p, n) ^ 0xFFFFFFFFu;
}

}  // namespace fi
