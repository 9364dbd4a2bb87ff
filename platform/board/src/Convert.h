#pragma once
// The board's conversion of one packed raw frame into 24-bit pixels.

#include <cstdint>
#include <span>
#include <vector>

namespace platform::board {

// Everything the conversion reads besides the frame: decoded registers, tone table and the
// fixed-pattern data of the current frame size.
struct ConvertSetup {
  int width = 0;
  int height = 0;
  int phaseX = 0;  // column of R in every 2 x 2 cell (0 or 1)
  int phaseY = 0;  // row of R
  int colorKind = 1;
  int levelTop = 1023;
  int black = 0;
  bool matrixOn = false;
  int matrix[9] = {128, 0, 0, 0, 128, 0, 0, 0, 128};
  int gains[3] = {128, 128, 128};  // R, G, B
  int contrast = 128;
  int brightness = 0;
  const uint32_t* lut = nullptr;          // 1024 entries
  const int16_t* fpnOffset = nullptr;     // width x height, or null
  const int16_t* fpnGain = nullptr;       // width x height, or null (512 = 1.0)
  std::span<const uint32_t> defects;      // pixel indexes marked defective
};

// Unpacks the 8064 groups (32 pixels in 40 bytes) of `packed` into width x height samples;
// bytes beyond the end of `packed` read as 0.
void unpack10(std::span<const uint8_t> packed, std::span<uint16_t> samples);

// Converts; `work` holds at least width x height samples, `out` width x height x 3 bytes.
void convertFrame(const ConvertSetup& setup, std::span<const uint8_t> packed,
                  std::span<uint16_t> work, std::span<uint8_t> out);

}  // namespace platform::board
