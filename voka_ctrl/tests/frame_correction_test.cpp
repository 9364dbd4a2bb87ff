// Frame correction by table: the defect entries inside the crop, the segment a sample falls in,
// saturation at both ends, the calibration-check bits, the crop and its border rows, and frame
// heads too small for the crop.

#include <gtest/gtest.h>

#include <vector>

#include "voka_ctrl/FrameCorrection.h"
#include "voka_ctrl/tests/V4Records.h"

namespace voka_ctrl {
namespace {

using testing::FrameRecord;
using testing::V4Records;

std::vector<std::array<uint16_t, 2>> Defects(const V4Records& r, uint16_t width, uint16_t height) {
  uint16_t kind = 0;
  return SelectDefects(r.defe.data() + 16, width, height, &kind);
}

TEST(VokaFrameCorrection, DefectsInsideTheCropWithInclusiveBounds) {
  V4Records r;
  // A 362 x 414 frame: the crop starts at column 1 and row 2.
  r.SetDefects({{1, 2}, {0, 5}, {361, 5}, {362, 5}, {5, 412}, {5, 413}, {4096, 5}, {5, 4096}, {1, 1}});
  using D = std::vector<std::array<uint16_t, 2>>;
  EXPECT_EQ(Defects(r, 362, 414), (D{{1, 3}, {361, 6}, {5, 413}}));
  // The block's offsets move every entry.
  PutLe16(r.defe.data(), 28, static_cast<uint16_t>(-1));
  PutLe16(r.defe.data(), 30, 1);
  EXPECT_EQ(Defects(r, 362, 414), (D{{360, 7}, {361, 7}}));
  // A list of another kind gives none.
  PutLe16(r.defe.data(), 32, 0);
  EXPECT_TRUE(Defects(r, 362, 414).empty());

  // More than 128 listed: only the 128 entries the block holds are examined.
  V4Records many;
  std::vector<std::pair<uint16_t, uint16_t>> entries;
  for (uint16_t i = 0; i < 128; ++i) entries.emplace_back(i, i);
  many.SetDefects(entries, 300);
  EXPECT_EQ(Defects(many, 360, 410).size(), 128u);
}

TEST(VokaFrameCorrection, SegmentsAndSaturation) {
  CorrectionTables t;
  const uint16_t thresholds[5] = {100, 200, 300, 400, 65535};
  const uint16_t gains[5] = {1024, 2048, 3072, 4096, 512};
  for (int s = 0; s < kSegments; ++s) {
    t.threshold[0][s] = t.threshold[1][s] = thresholds[s];
    t.gain[0][s] = gains[s];
    t.gain[1][s] = 4096;
  }
  t.offset[0][2] = -8;
  struct Case {
    int column;
    uint16_t raw;
    int16_t black;
    uint16_t sample;
  } cases[] = {
      {0, 20, 0, 84},       // 4 x 20 within the first threshold: gain 1.0
      {0, 25, 0, 89},       // exactly at the first threshold
      {44, 30, 0, 188},     // second segment, gain 2.0
      {0, 70, 10, 370},     // third: (3 x (4 x 60 + 256) - 8) / 4, rounded
      {0, 16383, 0, 8224},  // the last threshold (65535) still takes it: gain 0.5
      {0, 16384, 0, 16448}, // above every threshold: the first segment
      {0, 0, 100, 0},       // far below black: 0, not a wrapped value
      {45, 65535, 0, 65535},// the next column group, gain 4.0: 65535, not a wrapped value
      {45, 65535, 32767, 65535},
      {0, 10, 20, 54},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CorrectSample(t, c.column, c.raw, c.black), c.sample) << c.column << " " << c.raw << " " << c.black;
}

TEST(VokaFrameCorrection, CalibrationCheckBits) {
  V4Records r;
  const uint8_t* calibration = r.setd.data() + Setd::kCalibration;
  CorrectionTables t;
  EXPECT_EQ(LoadCorrectionTables(calibration, 1, t), 0);  // smooth and numbered in place
  ASSERT_TRUE(t.loaded);
  uint16_t gain[5], threshold[4];
  int16_t offset[5];
  testing::SmoothCurve(1, 7, gain, threshold, offset);
  EXPECT_EQ(t.gain[7][4], gain[4]);
  EXPECT_EQ(t.threshold[7][3], threshold[3]);
  EXPECT_EQ(t.threshold[7][4], 65535);
  EXPECT_EQ(t.offset[7][4], offset[4]);
  EXPECT_EQ(LoadCorrectionTables(calibration, 3, t), 0);
  EXPECT_TRUE(t.loaded);
  EXPECT_EQ(t.gain[0][0], 0);  // a selection outside 0 to 2 loads nothing

  struct Case {
    size_t at;        // byte of the calibration area changed
    uint16_t value;
    uint16_t bits;
  } cases[] = {
      {8 + 260 * 2, 5, kTableMisnumbered},                 // group 2 numbered 5
      {8 + 260 + 4 + 32 * 3, 4, kTableMisnumbered},        // group 1, row 3 numbered 4
      {8 + 4 + 22 + 2, 100, kCurveJumps},                  // group 0, row 0: the second offset jumps
      {8 + 260 * 2 + 4 + 32 * 7 + 22 + 8, 0x7FFF, kCurveJumps},  // the last offset of the last row
  };
  for (const Case& c : cases) {
    V4Records changed;
    PutLe16(changed.setd.data(), Setd::kCalibration + c.at, c.value);
    EXPECT_EQ(LoadCorrectionTables(changed.setd.data() + Setd::kCalibration, 0, t), c.bits) << c.at;
  }
}

TEST(VokaFrameCorrection, CropBorderRowsAndRefusedHeads) {
  V4Records r;
  CorrectionTables t;
  LoadCorrectionTables(r.setd.data() + Setd::kCalibration, 0, t);
  // Raw 362 x 412 (crop from column 1, row 1) and black 360 x 414 (column 0, row 2).
  const auto raw = FrameRecord(362, 412, [](int x, int y) { return 1000 + x * 7 + y * 3; });
  const auto black = FrameRecord(360, 414, [](int x, int y) { return (x + y) % 50 - 10; });
  std::vector<uint8_t> out(kSavedFrameBytes, 0xAB);
  ASSERT_TRUE(CorrectFrame(t, raw.data(), raw.size(), black.data(), black.size(), out.data()));
  auto at = [&](int row, int column) { return Le16(out.data(), 2 * (size_t(row) * kOutWidth + size_t(column))); };
  for (int i : {0, 1, 200, 409}) {
    for (int j : {0, 44, 45, 359}) {
      const uint16_t rawSample = static_cast<uint16_t>(1000 + (j + 1) * 7 + (i + 1) * 3);
      const int16_t blackSample = static_cast<int16_t>((j + i + 2) % 50 - 10);
      EXPECT_EQ(at(i + 1, j), CorrectSample(t, j, rawSample, blackSample)) << i << " " << j;
    }
  }
  for (int j = 0; j < kOutWidth; ++j) {
    EXPECT_EQ(at(0, j), at(2, j));
    EXPECT_EQ(at(411, j), at(409, j));
  }

  // Samples anywhere in the 16-bit range, black levels either side of 0: the frame's integer
  // arithmetic gives the stated floating-point correction for every sample.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  const auto wide = FrameRecord(360, 412, [&](int, int) { return next() >> 16; });
  const auto blacks = FrameRecord(360, 412, [&](int, int) { return static_cast<int16_t>((next() >> 16) % 2048 - 1024); });
  ASSERT_TRUE(CorrectFrame(t, wide.data(), wide.size(), blacks.data(), blacks.size(), out.data()));
  for (int i = 0; i < kCropHeight; ++i) {
    for (int j = 0; j < kOutWidth; ++j) {
      const size_t sensor = FrameHead::kSamples + 2 * (size_t(i + 1) * 360 + size_t(j));
      ASSERT_EQ(at(i + 1, j), CorrectSample(t, j, Le16(wide.data(), sensor), static_cast<int16_t>(Le16(blacks.data(), sensor))))
          << i << " " << j;
    }
  }

  struct Head {
    uint16_t width, height;
    bool accepted;
  } heads[] = {{360, 410, true}, {359, 412, false}, {360, 409, false}, {2000, 148, false},
               {360, 826, false}, {360, 825, true}, {65535, 65535, false}, {0, 0, false}};
  for (const Head& h : heads) {
    std::vector<uint8_t> record(kFrameRecordBytes, 0);
    PutLe16(record.data(), FrameHead::kWidth, h.width);
    PutLe16(record.data(), FrameHead::kHeight, h.height);
    std::vector<uint8_t> untouched(kSavedFrameBytes, 0xCD);
    EXPECT_EQ(CorrectFrame(t, record.data(), record.size(), black.data(), black.size(), untouched.data()), h.accepted)
        << h.width << "x" << h.height;
    EXPECT_EQ(CorrectFrame(t, raw.data(), raw.size(), record.data(), record.size(), untouched.data()), h.accepted);
    if (!h.accepted) {
      EXPECT_EQ(untouched, std::vector<uint8_t>(kSavedFrameBytes, 0xCD));
    }
  }
  // A record shorter than its head says is refused too.
  EXPECT_FALSE(CorrectFrame(t, raw.data(), 1000, black.data(), black.size(), out.data()));
}

}  // namespace
}  // namespace voka_ctrl
