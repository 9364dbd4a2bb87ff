#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"

#include <array>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"

namespace jd_pkvd_fc {
namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;

// table[0] is the classic byte table; table[k][i] is the register change of byte i followed by
// k zero bytes, which lets the loop take eight bytes per step.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

CrcTables BuildCrcTable() {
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

const CrcTables& Tables() {
  static const CrcTables tables = BuildCrcTable();  // built once, on first use
  return tables;
}

}  // namespace

uint32_t Crc32Mpeg2(const void* data, size_t length) {
  const CrcTables& t = Tables();
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t crc = 0xFFFFFFFFu;
  while (length >= 8) {
    const uint32_t a = crc ^ LoadBE32(p);
    crc = t[7][a >> 24] ^ t[6][(a >> 16) & 0xFF] ^ t[5][(a >> 8) & 0xFF] ^ t[4][a & 0xFF] ^
          t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    length -= 8;
  }
  while (length-- > 0) crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p++];
  return SwapBytes32(crc);
}

}  // namespace jd_pkvd_fc
