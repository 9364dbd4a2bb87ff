#pragma once
// A version-4 recording (layout 0x40000) for the converter tests: general, play (with the
// frame-size record), stored play and defect sections of a "voka" recorder and frames of
// 16-bit samples.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/Defect.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc::testing {

struct V4Options {
  std::string deviceType = "voka";
  int width = 64;
  int height = 48;
  int colorKind = 2;
  std::vector<DefectPoint> defects;
  std::vector<std::vector<uint16_t>> frames;  // width x height samples each (10-bit levels)
};

class V4Recording {
 public:
  explicit V4Recording(const V4Options& o = {});
  // Bars for the colour kind 2 arrangement (column phase 1, row phase 0).
  std::vector<uint16_t> Mosaic(const std::vector<std::array<uint16_t, 3>>& bars) const;

  V4Options options;
  TempDir dir;
  std::string path;
};

}  // namespace jd_pkvd_fc::testing
