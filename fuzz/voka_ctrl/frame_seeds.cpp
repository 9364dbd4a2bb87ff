// Frame heads of the camera's size and of sizes at and past the limits of the crop, with smooth
// correction curves numbered in place and a defect list of kind 1 with entries at the crop's
// edges, an empty mark and more entries than the block holds.

#include "fuzz/common/FuzzSeeds.h"
#include "voka_ctrl/CameraBlocks.h"
#include "voka_ctrl/FrameCorrection.h"

namespace {

using namespace voka_ctrl;

std::vector<uint8_t> Input(uint16_t rawWidth, uint16_t rawHeight, uint16_t blackWidth, uint16_t blackHeight,
                           uint8_t selection, uint16_t defectCount) {
  std::vector<uint8_t> b(9 + kCalibrationBytes + kDefectBlockBytes, 0);
  PutLe16(b.data(), 0, rawWidth);
  PutLe16(b.data(), 2, rawHeight);
  PutLe16(b.data(), 4, blackWidth);
  PutLe16(b.data(), 6, blackHeight);
  b[8] = selection;
  uint8_t* c = b.data() + 9;
  for (int g = 0; g < 3; ++g) {
    const size_t group = 8 + 260 * size_t(g);
    PutLe16(c, group, static_cast<uint32_t>(g));
    for (int r = 0; r < 8; ++r) {
      const size_t row = group + 4 + 32 * size_t(r);
      PutLe16(c, row, static_cast<uint32_t>(r));
      int offset = -40;
      for (size_t s = 0; s < 5; ++s) {
        const int gain = 1000 + 40 * int(s);
        PutLe16(c, row + 2 + 2 * s, static_cast<uint32_t>(gain));
        PutLe16(c, row + 22 + 2 * s, static_cast<uint16_t>(offset));
        if (s < 4) {
          PutLe16(c, row + 12 + 2 * s, 16000u * uint32_t(s + 1));
          offset -= 40 * 16000 * int(s + 1) / 1024;
        }
      }
    }
  }
  uint8_t* d = c + kCalibrationBytes;
  PutLe16(d, 8, defectCount);
  PutLe16(d, 16, 1);
  const uint16_t entries[][2] = {{0, 0}, {360, 410}, {361, 411}, {0x1000, 5}, {200, 200}};
  for (size_t i = 0; i < 128; ++i) {
    PutLe16(d, 24 + 4 * i, entries[i % 5][0]);
    PutLe16(d, 26 + 4 * i, entries[i % 5][1]);
  }
  return b;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      {"camera", Input(360, 412, 360, 412, 0, 5)},
      {"limits", Input(360, 410, 360, 825, 2, 300)},
      {"too-small", Input(359, 412, 360, 409, 1, 0)},
      {"too-large", Input(360, 826, 65535, 65535, 3, 128)},
  };
}
