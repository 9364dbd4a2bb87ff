#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"

#include <array>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CRC_HAS_CLMUL_PATH 1
#include <immintrin.h>
#endif

namespace jd_pkvd_fc {
namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;

// table[0] is the classic byte table; table[k][i] is the register change of byte i followed by
// k zero bytes, which lets the loop take eight bytes per step.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables BuildCrcTable() {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i << 24;
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ kPolynomial : (c << 1);
    t[0][i] = c;
  }
  for (size_t k = 1; k < t.size(); ++k)
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
  return t;
}

constexpr CrcTables kTables = BuildCrcTable();

// Continues the register `crc` over `length` bytes (table form).
uint32_t TableUpdate(uint32_t crc, const uint8_t* p, size_t length) {
  const CrcTables& t = kTables;
  while (length >= 8) {
    const uint32_t a = crc ^ LoadBE32(p);
    crc = t[7][a >> 24] ^ t[6][(a >> 16) & 0xFF] ^ t[5][(a >> 8) & 0xFF] ^ t[4][a & 0xFF] ^
          t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    length -= 8;
  }
  while (length-- > 0) crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p++];
  return crc;
}

#ifdef CRC_HAS_CLMUL_PATH

// x^n mod P, the remainder of shifting a 1 bit n places through the register.
constexpr uint64_t XPowerModP(int n) {
  uint32_t r = 1;
  for (int i = 0; i < n; ++i) r = (r & 0x80000000u) ? (r << 1) ^ kPolynomial : (r << 1);
  return r;
}

// Folding: a 128-bit block A = H x^64 + L, moved D bits further along the message, is
// congruent (mod P) to H (x^(D+64) mod P) + L (x^D mod P), a polynomial of under 96 bits. The
// blocks are held with the message's first byte in the top byte, so the polynomial's degree
// runs with the bit number.
struct FoldConstants {
  uint64_t low, high;
};
constexpr FoldConstants kFold128{XPowerModP(128), XPowerModP(192)};
constexpr FoldConstants kFold512{XPowerModP(512), XPowerModP(576)};
constexpr FoldConstants kFold1024{XPowerModP(1024), XPowerModP(1088)};

__attribute__((target("pclmul,ssse3"))) inline __m128i LoadBlock(const uint8_t* p, __m128i reverse) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

__attribute__((target("pclmul,ssse3"))) inline __m128i Fold(__m128i a, __m128i k, __m128i next) {
  const __m128i hi = _mm_clmulepi64_si128(a, k, 0x11);
  const __m128i lo = _mm_clmulepi64_si128(a, k, 0x00);
  return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// The folded block `a` of the bytes before `p` with the `length` bytes left: one block 16 at a
// time; what is left is the last block's remainder (taken through the table with the register
// cleared, which gives (A x^32) mod P) followed by the tail bytes.
__attribute__((target("pclmul,ssse3"))) uint32_t FinishFold(__m128i a, const uint8_t* p, size_t length) {
  const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i k128 = _mm_set_epi64x(static_cast<long long>(kFold128.high), static_cast<long long>(kFold128.low));
  while (length >= 16) {
    a = Fold(a, k128, LoadBlock(p, reverse));
    p += 16;
    length -= 16;
  }
  alignas(16) uint8_t block[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(block), _mm_shuffle_epi8(a, reverse));
  return TableUpdate(TableUpdate(0, block, sizeof block), p, length);
}

// At least 64 bytes: four blocks fold 64 bytes at a time into one, and FinishFold takes the
// rest.
__attribute__((target("pclmul,ssse3"))) uint32_t ClmulCrc(uint32_t crc, const uint8_t* p, size_t length) {
  const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i k512 = _mm_set_epi64x(static_cast<long long>(kFold512.high), static_cast<long long>(kFold512.low));
  const __m128i k128 = _mm_set_epi64x(static_cast<long long>(kFold128.high), static_cast<long long>(kFold128.low));
  // The register acts as the first 32 message bits taken through it (the preset inverts them).
  __m128i a0 = _mm_xor_si128(LoadBlock(p, reverse), _mm_set_epi32(static_cast<int>(crc), 0, 0, 0));
  __m128i a1 = LoadBlock(p + 16, reverse);
  __m128i a2 = LoadBlock(p + 32, reverse);
  __m128i a3 = LoadBlock(p + 48, reverse);
  p += 64;
  length -= 64;
  while (length >= 64) {
    a0 = Fold(a0, k512, LoadBlock(p, reverse));
    a1 = Fold(a1, k512, LoadBlock(p + 16, reverse));
    a2 = Fold(a2, k512, LoadBlock(p + 32, reverse));
    a3 = Fold(a3, k512, LoadBlock(p + 48, reverse));
    p += 64;
    length -= 64;
  }
  return FinishFold(Fold(Fold(Fold(a0, k128, a1), k128, a2), k128, a3), p, length);
}

#define CRC_WIDE_TARGET __attribute__((target("vpclmulqdq,avx2,pclmul,ssse3")))

CRC_WIDE_TARGET inline __m256i LoadPair(const uint8_t* p, __m256i reverse) {
  return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), reverse);
}

CRC_WIDE_TARGET inline __m256i FoldPair(__m256i a, __m256i k, __m256i next) {
  const __m256i hi = _mm256_clmulepi64_epi128(a, k, 0x11);
  const __m256i lo = _mm256_clmulepi64_epi128(a, k, 0x00);
  return _mm256_xor_si256(_mm256_xor_si256(hi, lo), next);
}

// At least 128 bytes, where the processor multiplies two blocks at once (256-bit carry-less
// multiplication): eight blocks fold 128 bytes at a time in four registers of two blocks each
// (the earlier block in the low half), then the eight are folded into one and FinishFold takes
// the rest.
CRC_WIDE_TARGET uint32_t WideClmulCrc(uint32_t crc, const uint8_t* p, size_t length) {
  const __m256i reverse = _mm256_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6,
                                          7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m256i k1024 = _mm256_set_epi64x(static_cast<long long>(kFold1024.high), static_cast<long long>(kFold1024.low),
                                          static_cast<long long>(kFold1024.high), static_cast<long long>(kFold1024.low));
  // The register taken through the first block, as in ClmulCrc.
  __m256i a0 = _mm256_xor_si256(LoadPair(p, reverse), _mm256_set_epi32(0, 0, 0, 0, static_cast<int>(crc), 0, 0, 0));
  __m256i a1 = LoadPair(p + 32, reverse);
  __m256i a2 = LoadPair(p + 64, reverse);
  __m256i a3 = LoadPair(p + 96, reverse);
  p += 128;
  length -= 128;
  while (length >= 128) {
    a0 = FoldPair(a0, k1024, LoadPair(p, reverse));
    a1 = FoldPair(a1, k1024, LoadPair(p + 32, reverse));
    a2 = FoldPair(a2, k1024, LoadPair(p + 64, reverse));
    a3 = FoldPair(a3, k1024, LoadPair(p + 96, reverse));
    p += 128;
    length -= 128;
  }
  const __m128i k128 = _mm_set_epi64x(static_cast<long long>(kFold128.high), static_cast<long long>(kFold128.low));
  __m128i a = Fold(_mm256_castsi256_si128(a0), k128, _mm256_extracti128_si256(a0, 1));
  a = Fold(Fold(a, k128, _mm256_castsi256_si128(a1)), k128, _mm256_extracti128_si256(a1, 1));
  a = Fold(Fold(a, k128, _mm256_castsi256_si128(a2)), k128, _mm256_extracti128_si256(a2, 1));
  a = Fold(Fold(a, k128, _mm256_castsi256_si128(a3)), k128, _mm256_extracti128_si256(a3, 1));
  return FinishFold(a, p, length);
}

bool HasWideClmul() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx2");
}

bool HasClmul() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
}

const bool kUseClmul = HasClmul();
const bool kUseWideClmul = kUseClmul && HasWideClmul();

#endif

}  // namespace

uint32_t Crc32Mpeg2Table(const void* data, size_t length) {
  return SwapBytes32(TableUpdate(0xFFFFFFFFu, static_cast<const uint8_t*>(data), length));
}

uint32_t Crc32Mpeg2Update(uint32_t crcRegister, const void* data, size_t length) {
#ifdef CRC_HAS_CLMUL_PATH
  if (length >= 128 && kUseWideClmul) return WideClmulCrc(crcRegister, static_cast<const uint8_t*>(data), length);
  if (length >= 64 && kUseClmul) return ClmulCrc(crcRegister, static_cast<const uint8_t*>(data), length);
#endif
  return TableUpdate(crcRegister, static_cast<const uint8_t*>(data), length);
}

uint32_t Crc32Mpeg2Value(uint32_t crcRegister) { return SwapBytes32(crcRegister); }

uint32_t Crc32Mpeg2(const void* data, size_t length) {
  return Crc32Mpeg2Value(Crc32Mpeg2Update(kCrc32Mpeg2Preset, data, length));
}

}  // namespace jd_pkvd_fc
