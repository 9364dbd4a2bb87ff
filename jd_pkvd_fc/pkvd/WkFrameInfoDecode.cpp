#include "jd_pkvd_fc/pkvd/WkFrameInfoDecode.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace jd_pkvd_fc {
namespace {

constexpr size_t kTableEntries = 384;

// One sample byte per pixel whose bit 0 is the pixel's least significant bit. False when the
// data is too short for `n` samples.
bool SamplePlane(std::span<const uint8_t> d, int pixelBits, size_t n, std::vector<uint8_t>& s) {
  s.assign(n, 0);
  if (pixelBits == 8) {
    if (d.size() < n) return false;
    std::copy_n(d.begin(), n, s.begin());
    return true;
  }
  if (pixelBits == 10) {
    const size_t groups = (n + 3) / 4;
    if (d.size() < 1 + (groups - 1) * 5 + 4) return false;
    const uint8_t* b = d.data() + 1;
    for (size_t g = 0; g < groups; ++g, b += 5) {
      const uint8_t v[4] = {static_cast<uint8_t>(b[0] >> 6), static_cast<uint8_t>(b[1] >> 4),
                            static_cast<uint8_t>(b[2] >> 2), b[3]};
      for (size_t i = 0; i < 4 && 4 * g + i < n; ++i) s[4 * g + i] = v[i];
    }
    return true;
  }
  const size_t groups = (n + 1) / 2;
  if (d.size() < 1 + (groups - 1) * 3 + 2) return false;
  const uint8_t* b = d.data() + 1;
  for (size_t g = 0; g < groups; ++g, b += 3) {
    s[2 * g] = static_cast<uint8_t>(b[0] >> 4);
    if (2 * g + 1 < n) s[2 * g + 1] = b[1];
  }
  return true;
}

}  // namespace

size_t DecodeWkFrameInfo(std::span<const uint8_t> pixels, int width, int height, int pixelBits,
                         bool alternate, bool qvc, int headerType, uint8_t out[kWkFrameInfoSize]) {
  if (width < 64 || height <= 0) return 0;
  const int perRow = width / 64;
  const int k = (perRow + 4) / perRow;
  if (height < 4 * k) return 0;
  const size_t w = static_cast<size_t>(width);
  const size_t n = w * 4 * static_cast<size_t>(k);
  std::vector<uint8_t> s;
  if (!SamplePlane(pixels, pixelBits, n, s)) return 0;

  const bool t = headerType == 1;
  int64_t e, start, d, o, m;
  if (qvc) {
    e = 2;
    start = t ? 1 : static_cast<int64_t>(w) + 1;
    d = 2 * static_cast<int64_t>(w);
    o = m = alternate ? 0 : 16;
  } else if (t) {
    e = 4;
    start = 2;
    d = static_cast<int64_t>(w);
    o = alternate ? -63 : -31;
    m = alternate ? -1 : 31;
  } else {
    e = 4;
    start = static_cast<int64_t>(w) + 1;
    d = 2 * static_cast<int64_t>(w);
    o = alternate ? -62 : -30;
    m = alternate ? -2 : 30;
  }
  const int runLength = alternate ? 16 : 8;
  const int tileLimit = alternate ? 3 : 5;
  const size_t kOff = alternate ? 1 : 2;
  const size_t advance = alternate ? 2 : 4;
  size_t outA = 0, outB = alternate ? 64 : 1;

  std::array<uint8_t, kTableEntries> table{};
  const int64_t limit = static_cast<int64_t>(n);
  auto sample = [&](int64_t i) -> uint8_t { return i >= 0 && i < limit ? s[static_cast<size_t>(i)] : 0; };
  auto put = [&](size_t i, uint8_t v) {
    if (i < kTableEntries) table[i] = v;
  };

  int64_t q = 0, p = start;
  int tiles = 0;
  for (int band = 0; band < height / 4 && tiles < tileLimit; ++band) {
    for (int tile = 0; tile < perRow && tiles < tileLimit; ++tile) {
      for (int run = 0; run < 2; ++run) {
        for (int step = 0; step < runLength; ++step) {
          put(outA, sample(q));
          put(outB, sample(q + d));
          put(outA + kOff, sample(p));
          put(outB + kOff, sample(p + d));
          outA += advance;
          outB += advance;
          q += e;
          p += e;
        }
        q += run == 0 ? o : m;
        p += run == 0 ? o : m;
      }
      ++tiles;
      if (alternate) {
        outA += 64;
        outB += 64;
      }
    }
    q += 3 * static_cast<int64_t>(w);
    p += 3 * static_cast<int64_t>(w);
  }

  if (alternate) {
    for (size_t g = 0; g < 9; ++g)
      for (size_t i = 0; i < 8; ++i) std::swap(table[32 * g + 8 + i], table[32 * g + 16 + i]);
  }
  for (size_t c = 0; c < kWkFrameInfoSize; ++c) {
    uint8_t byte = 0;
    for (size_t b = 0; b < 8; ++b) byte = static_cast<uint8_t>((byte << 1) | (table[8 * c + b] & 1));
    out[c] = byte;
  }
  return kWkFrameInfoSize;
}

}  // namespace jd_pkvd_fc
