#pragma once
// A data-magazine file for tests: one vi (or vir2) scene recorded from frame 3 to 8, frame n's
// bytes starting at n * 11, a 4 x 2 noise table and a window of 2 groups of four columns by 3
// rows (24-byte frames).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"

namespace jd_pkvd_fc::testing {

constexpr int32_t kFirst = 3, kLast = 8;
constexpr size_t kFrameBytes = 24;
constexpr uint16_t kNoiseW = 4, kNoiseH = 2;

inline uint8_t FrameByte(int32_t frame, size_t i) { return static_cast<uint8_t>(frame * 11 + i); }

inline std::vector<uint8_t> MagazineFile(const char* code) {
  constexpr size_t base = 96, scene = base;
  const uint32_t L1 = 1960, L2 = 1632, L3 = 32 + kNoiseW * kNoiseH, L4 = 800;
  const size_t g = scene + 514, p = g + L1, n = p + L2, z = n + L3, fr = z + L4;
  std::vector<uint8_t> f(fr + (kLast - kFirst + 1) * kFrameBytes, 0);
  StoreBE32(&f[12], base);
  StoreBE32(&f[24], 1);
  std::memcpy(&f[32], code, 4);
  StoreBE32(&f[32 + 16], 0);
  StoreBE32(&f[scene + 6], L1), StoreBE32(&f[scene + 10], L2), StoreBE32(&f[scene + 14], L3),
      StoreBE32(&f[scene + 18], L4);
  std::memcpy(&f[g + 104], code, 4);
  StoreBE16(&f[g + 114], 0x1234);  // a converted general field, to see it stored as read
  StoreBE32(&f[p + 188], kFirst), StoreBE32(&f[p + 192], kLast);
  StoreBE16(&f[n + 14], kNoiseW), StoreBE16(&f[n + 16], kNoiseH);
  for (int i = 0; i < kNoiseW * kNoiseH; ++i) f[n + 32 + i] = static_cast<uint8_t>(0xA0 + i);
  StoreBE16(&f[z + 6], 250);  // frame rate
  StoreBE16(&f[z + 68], 10), StoreBE16(&f[z + 70], 20), StoreBE16(&f[z + 72], 12),
      StoreBE16(&f[z + 74], 23);
  for (int32_t k = kFirst; k <= kLast; ++k)
    for (size_t i = 0; i < kFrameBytes; ++i) f[fr + (k - kFirst) * kFrameBytes + i] = FrameByte(k, i);
  return f;
}

}  // namespace jd_pkvd_fc::testing
