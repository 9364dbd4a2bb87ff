#pragma once
// A raw camera file for the converter tests and benchmarks: the 256-byte "veyRAWIM" header
// (numbers big-endian under "MMMM") and frames of one byte a pixel.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc::testing {

struct RawOptions {
  int width = 64;
  int height = 48;
  bool monochrome = false;
  uint32_t firstFrame = 1;
  std::string deviceType = "jdt4";
  std::vector<std::vector<uint8_t>> frames;  // width x height bytes each
};

class RawRecording {
 public:
  explicit RawRecording(const RawOptions& o = {});
  // Bars of red, green, blue byte levels for the standard filter arrangement (colour kind 2).
  std::vector<uint8_t> Mosaic(const std::vector<std::array<uint8_t, 3>>& bars) const;

  RawOptions options;
  TempDir dir;
  std::string path;
};

}  // namespace jd_pkvd_fc::testing
