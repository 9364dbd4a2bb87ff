// Defect correction on small frames with hand-computed results.

#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/fc/Defect.h"

using namespace jd_pkvd_fc;

namespace {

// A defect corrector over `frame` (w × h), area equal to the image unless given.
CDefect Make(std::vector<int16_t>& frame, int w, int h, int areaW = -1, int areaH = -1) {
  CDefect d;
  EXPECT_TRUE(d.Configure(frame, areaW < 0 ? w : areaW, areaH < 0 ? h : areaH, w, h, 5, 1));
  d.mode = CDefect::kKernel;
  return d;
}

}  // namespace

TEST(CDefect, DefaultKernelTakesTheSameColourTwoColumnsAway) {
  ASSERT_EQ(CDefect().kernel.size(), 0u);
  std::vector<int16_t> frame = {10, 20, 30, 100, 50, 999, 60, 300};
  CDefect d = Make(frame, 8, 1);
  ASSERT_EQ(d.kernel.size(), 1u);
  EXPECT_EQ(d.kernel[0].weights, (std::vector<int32_t>{50, 0, 0, 0, 50}));
  EXPECT_EQ(d.kernel[0].divisor, 100);
  const std::vector<DefectPoint> points = {{5, 0}, {0, 0}, {7, 0}};
  d.AddPoints(points);
  d.Correct();
  EXPECT_EQ(frame[5], 200);  // (100 + 300) / 2
  EXPECT_EQ(frame[0], 30);   // column 2 twice (mirror of -2)
  EXPECT_EQ(frame[7], 200);  // column 5 twice (mirror of 9), already corrected
}

TEST(CDefect, PointsInListOrderAndCentredArea) {
  // Area 12 × 3 around an 8 × 1 image: dx = 2, dy = 1.
  std::vector<int16_t> frame = {0, 10, 20, 30, 40, 50, 60, 70};
  CDefect d = Make(frame, 8, 1, 12, 3);
  const std::vector<DefectPoint> points = {{5, 1}, {7, 1}, {1, 1}, {4, 0}, {10, 1}};
  d.AddPoints(points);
  d.Correct();
  EXPECT_EQ(frame[3], (10 + 50) / 2);
  EXPECT_EQ(frame[5], (frame[3] + 70) / 2);  // the left tap is the corrected pixel
  EXPECT_EQ(frame[0], 0);  // x 1 - 2 lies outside
}

TEST(CDefect, ModesAndRefusals) {
  std::vector<int16_t> frame = {1, 2, 3, 4, 5, 6};
  CDefect d = Make(frame, 3, 2);
  const std::vector<DefectPoint> points = {{1, 1}, {3, 0}, {-1, 0}};
  d.AddPoints(points);
  d.mode = CDefect::kZero;
  d.Correct();
  EXPECT_EQ(frame, (std::vector<int16_t>{1, 2, 3, 4, 0, 6}));
  d.mode = 3;
  try {
    d.Correct();
    FAIL() << "mode 3 corrected";
  } catch (const DefectException& e) {
    EXPECT_EQ(e.code, 215);
    EXPECT_EQ(e.message, "Unknown correct type");
  }
  EXPECT_EQ(frame, (std::vector<int16_t>{1, 2, 3, 4, 0, 6}));
  // A kernel with an even row, or without a divisor, corrects nothing.
  d.mode = CDefect::kKernel;
  d.Resize(4, 1);
  d.Correct();
  EXPECT_EQ(frame[4], 0);
  d.Resize(3, 1);
  d.SetDivisor(0);
  d.Correct();
  EXPECT_EQ(frame[4], 0);
  // A frame smaller than the image is refused.
  std::vector<int16_t> small(5);
  EXPECT_FALSE(CDefect().Configure(small, 3, 2, 3, 2, 5, 1));
}

TEST(CDefect, SquareKernelMirrorsRowsAndColumns) {
  // 3 × 3 kernel of ones (divisor 9) at the corner of a 3 × 3 image: rows -1 and columns -1
  // mirror to 1.
  std::vector<int16_t> frame = {0, 9, 18, 9, 18, 27, 18, 27, 36};
  CDefect d = Make(frame, 3, 3);
  d.Resize(3, 3);
  for (auto& row : d.kernel) row.weights = {1, 1, 1};
  d.SetDivisor(9);
  const std::vector<DefectPoint> points = {{0, 0}};
  d.AddPoints(points);
  d.Correct();
  // Rows 1, 0, 1 and columns 1, 0, 1 around (0, 0), the centre still 0.
  EXPECT_EQ(frame[0], (18 + 9 + 18 + 9 + 0 + 9 + 18 + 9 + 18) / 9);
  // A kernel taller than the image stays on its edge rows.
  std::vector<int16_t> line = {4, 8, 12};
  CDefect tall = Make(line, 3, 1);
  tall.Resize(1, 5);
  for (auto& row : tall.kernel) row.weights = {1};
  tall.SetDivisor(5);
  tall.AddPoints(std::vector<DefectPoint>{{1, 0}});
  tall.Correct();
  EXPECT_EQ(line[1], 8);
}
