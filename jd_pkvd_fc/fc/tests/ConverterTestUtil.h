#pragma once
// Helpers shared by the converter tests: where a developed pixel lands for each rotation, and a
// registry in a fresh temporary folder with the conversion server registered beside the
// suite's libraries.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "jd_pkvd_fc/fc/tests/JdFixture.h"

namespace jd_pkvd_fc::testing {

// Pixel index in the developed 24-bit bitmap of source pixel (row i from the top, column k) of
// a w x h rectangle, for the output orientation `angle` (rows packed without filler; the test
// frames have sizes that are multiples of 4).
inline size_t OutIndex(int angle, int i, int k, int w, int h) {
  const size_t n = size_t(w) * h;
  switch (angle) {
    case 90: return n - 1 - size_t(h) * k - i;
    case 180: return size_t(i) * w + (w - 1 - k);
    case 270: return size_t(k) * h + i;
    default: return size_t(h - 1 - i) * w + k;
  }
}

struct Bgr {
  int b, g, r;
  bool operator==(const Bgr&) const = default;
};

inline Bgr PixelAt(const std::vector<uint8_t>& bits, size_t index) {
  return {bits[3 * index], bits[3 * index + 1], bits[3 * index + 2]};
}

class RegistryScope {
 public:
  // Registers the conversion server in the suite's output folder (where Develix.so is).
  explicit RegistryScope(bool registerServer = true) {
    UseRegistry(dir.Path(), registerServer ? BinFolder() : std::string{});
  }
  TempDir dir;
};

}  // namespace jd_pkvd_fc::testing
