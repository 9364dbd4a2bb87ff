#pragma once
// A Vi recording (layout 0x3200) for the converter tests: general, play, frame-size and
// fixed-pattern sections of a "vi  " or "ZR2 " recorder and frames of one byte a pixel.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc::testing {

struct ViOptions {
  bool zr2 = false;
  int width = 64;  // a multiple of 4
  int height = 48;
  std::vector<std::vector<uint8_t>> frames;  // width x height bytes each
  // The recorded colour-matrix preset and the demosaic coefficients its entry stores (each as
  // flags 4 for a negative value and magnitude 4 x |c|); the other entries are empty. By
  // default the pen camera's coefficients.
  int16_t matrixPreset = 0;
  std::array<int8_t, 12> coefficients = {-63, 51, 25, 12, 63, -21, -21, 63, 20, -1, 63, -48};
  // Further bytes of the play and frame-size records (offsets from the record's start, the
  // 48-byte head included), written last.
  std::vector<std::pair<size_t, uint8_t>> playBytes, fszBytes;
};

class ViRecording {
 public:
  explicit ViRecording(const ViOptions& o = {});

  ViOptions options;
  TempDir dir;
  std::string path;
};

}  // namespace jd_pkvd_fc::testing
