#pragma once
// Table look-ups of 16-bit entries: out[i] = table[index[i]], one at a time, four per step. On
// the processors the suite runs on this beats the vector gathers, so the loop is kept out of
// the vector unit. index and out may be the same array.

#include <cstdint>
#include <cstring>

namespace ulvo {

#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
inline void LookUp16(const uint16_t* __restrict table, const uint16_t* index, uint16_t* out, int n) {
  int i = 0;
#if defined(__clang__)
#pragma clang loop vectorize(disable)
#endif
  for (; i + 4 <= n; i += 4) {
    uint64_t q;
    std::memcpy(&q, index + i, sizeof q);
    const uint64_t v = uint64_t{table[q & 0xffff]} | uint64_t{table[(q >> 16) & 0xffff]} << 16 |
                       uint64_t{table[(q >> 32) & 0xffff]} << 32 | uint64_t{table[q >> 48]} << 48;
    std::memcpy(out + i, &v, sizeof v);
  }
  for (; i < n; ++i) out[i] = table[index[i]];
}

}  // namespace ulvo
