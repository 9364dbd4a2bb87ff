// Demosaic tables and pass, and the low-pass filter, on tiny planes.

#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/fc/BayerFC.h"
#include "jd_pkvd_fc/fc/LPF.h"

namespace jd_pkvd_fc {
namespace {

// A working frame of width x height samples with a border row above and below and one
// guard element before and after, as the converters allocate it.
struct Frame {
  Frame(int w, int h, int16_t fill) : width(w), height(h), data((h + 2) * w + 2, fill) {}
  int16_t* image() { return data.data() + 1 + width; }
  int16_t& at(int row, int col) { return image()[row * width + col]; }
  int width;
  int height;
  std::vector<int16_t> data;
};

struct Planes {
  Planes(int w, int h) : width(w), height(h), data(3 * w * h, -7) {}
  int16_t at(int colour, int row, int col) const { return data[(colour * height + row) * width + col]; }
  int width;
  int height;
  std::vector<int16_t> data;
};

constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kBlue = 2;

TEST(Demosaic, StandardTablesOnAnEvenFrame) {
  // Default phases (1, 0): position 0 (red) at odd columns of even rows.
  Frame frame(4, 4, 640);
  BayerFC bayer;
  ASSERT_TRUE(bayer.Init(frame.image(), 4, 4, 1, true));
  bayer.SetPhase(1, 0);
  Planes out(2, 2);
  ASSERT_TRUE(bayer.Demosaic(out.data.data(), 1, 1, 2, 2));
  // Source rows 1..2, columns 1..2.
  const struct { int row; int col; int own; } sites[] = {
      {0, 0, kGreen},  // source (1, 1): position 2, green of the blue row
      {0, 1, kBlue},   // source (1, 2): position 3
      {1, 0, kRed},    // source (2, 1): position 0
      {1, 1, kGreen},  // source (2, 2): position 1
  };
  for (const auto& s : sites) {
    for (int k = 0; k < 3; ++k) {
      const int expected = k == s.own ? 630 : 640;  // 63/64 on the own colour
      EXPECT_EQ(out.at(k, s.row, s.col), expected) << s.row << "," << s.col << " colour " << k;
    }
  }
}

TEST(Demosaic, InterpolationOfASinglePoint) {
  Frame frame(6, 6, 0);
  frame.at(2, 2) = 1000;  // phases (0, 0): (2, 2) is a red site
  BayerFC bayer;
  bayer.Init(frame.image(), 6, 6, 1, true);
  bayer.SetPhase(0, 0);
  Planes out(6, 6);
  ASSERT_TRUE(bayer.Demosaic(out.data.data(), 0, 0, 6, 6));
  EXPECT_EQ(out.at(kRed, 2, 2), 984);    // 63 * 1000 >> 6
  EXPECT_EQ(out.at(kRed, 2, 3), 500);    // green site of the red row: two red neighbours
  EXPECT_EQ(out.at(kRed, 3, 2), 500);    // green site of the blue row
  EXPECT_EQ(out.at(kRed, 3, 3), 250);    // blue site: four diagonal reds
  EXPECT_EQ(out.at(kGreen, 2, 2), 0);
  EXPECT_EQ(out.at(kBlue, 2, 2), 0);
  EXPECT_EQ(out.at(kRed, 2, 4), 0);
}

TEST(Demosaic, WithoutInterpolation) {
  Frame frame(2, 2, 0);
  frame.at(0, 0) = 1280;
  frame.at(0, 1) = 640;
  frame.at(1, 0) = 320;
  frame.at(1, 1) = -1;  // 65535 as stored: samples are unsigned
  BayerFC colour;
  colour.Init(frame.image(), 2, 2, 0, true);
  colour.SetPhase(0, 0);
  Planes c(2, 2);
  ASSERT_TRUE(colour.Demosaic(c.data.data(), 0, 0, 2, 2));
  EXPECT_EQ(c.at(kRed, 0, 0), 1260);
  EXPECT_EQ(c.at(kGreen, 0, 0), 0);
  EXPECT_EQ(c.at(kBlue, 0, 0), 0);
  EXPECT_EQ(c.at(kGreen, 0, 1), 630);
  EXPECT_EQ(c.at(kGreen, 1, 0), 315);
  EXPECT_EQ(c.at(kBlue, 1, 1), static_cast<int16_t>(63 * 65535 >> 6));

  BayerFC mono;
  mono.Init(frame.image(), 2, 2, 0, false);
  Planes m(2, 2);
  ASSERT_TRUE(mono.Demosaic(m.data.data(), 0, 0, 2, 2));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m.at(k, 0, 1), 630);
}

TEST(Demosaic, TablesFromMatrix) {
  // w[k][c] = value / 128, truncating toward zero: -200 gives -1.
  const int16_t matrix[9] = {256, 384, 512, -200, 128, 0, 0, 0, 1280};
  BayerFC bayer;
  bayer.InitFromMatrix(matrix, 1);
  // Red site: centre red weight, sides green weight, diagonals blue weight.
  EXPECT_EQ(bayer.GetKernel(kRed, 0, 0, 0), 2);
  EXPECT_EQ(bayer.GetKernel(kRed, 0, 0, 1), 3);
  EXPECT_EQ(bayer.GetKernel(kRed, 0, -1, 0), 3);
  EXPECT_EQ(bayer.GetKernel(kRed, 0, 1, 1), 4);
  EXPECT_EQ(bayer.GetKernel(kGreen, 0, 0, 0), -1);
  // Green site of a red row: left and right red, above and below blue, the rest green.
  EXPECT_EQ(bayer.GetKernel(kBlue, 1, 0, -1), 0);
  EXPECT_EQ(bayer.GetKernel(kBlue, 1, -1, 0), 10);
  EXPECT_EQ(bayer.GetKernel(kRed, 1, 0, 1), 2);
  EXPECT_EQ(bayer.GetKernel(kRed, 1, 1, 1), 3);

  Frame frame(4, 4, 64);
  bayer.Init(frame.image(), 4, 4, 1, true);  // geometry
  bayer.InitFromMatrix(matrix, 1);
  bayer.SetPhase(0, 0);
  Planes out(1, 1);
  ASSERT_TRUE(bayer.Demosaic(out.data.data(), 2, 2, 1, 1));
  EXPECT_EQ(out.at(kRed, 0, 0), 2 + 4 * 3 + 4 * 4);  // (2 + 12 + 16) * 64 >> 6

  bayer.InitFromMatrix(matrix, 0);
  for (int k = 0; k < 3; ++k)
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(bayer.GetKernel(k, p, 0, 0), 64);
      EXPECT_EQ(bayer.GetKernel(k, p, 0, 1), 0);
    }
}

TEST(Demosaic, TablesFromCoefficients) {
  const int8_t coefficients[12] = {-63, 51, 25, 12, 63, -21, -21, 63, 20, -1, 63, -48};
  BayerFC bayer;
  bayer.InitFromCoefficients(coefficients, 1);
  // Position 1: own weight at the centre, then positions 0, 3, 2 to the right, below, below right.
  EXPECT_EQ(bayer.GetKernel(kRed, 1, 0, 0), 51);
  EXPECT_EQ(bayer.GetKernel(kRed, 1, 0, 1), -63);
  EXPECT_EQ(bayer.GetKernel(kRed, 1, 1, 0), 12);
  EXPECT_EQ(bayer.GetKernel(kRed, 1, 1, 1), 25);
  EXPECT_EQ(bayer.GetKernel(kRed, 1, -1, 0), 0);
  EXPECT_EQ(bayer.GetKernel(kRed, 1, 0, -1), 0);

  Frame frame(2, 2, 0);
  frame.at(0, 0) = 64;
  frame.at(0, 1) = 128;
  frame.at(1, 0) = 192;
  frame.at(1, 1) = 256;
  bayer.Init(frame.image(), 2, 2, 1, true);
  bayer.InitFromCoefficients(coefficients, 1);
  bayer.SetPhase(0, 0);
  Planes out(1, 1);
  ASSERT_TRUE(bayer.Demosaic(out.data.data(), 0, 0, 1, 1));
  EXPECT_EQ(out.at(kBlue, 0, 0), 20 * 1 + (-1) * 2 + 63 * 3 + (-48) * 4);  // samples are 64 x 1..4
  bayer.InitFromCoefficients(coefficients, 0);
  EXPECT_EQ(bayer.GetKernel(kGreen, 3, 0, 0), 63);
  EXPECT_EQ(bayer.GetKernel(kGreen, 3, 1, 1), 0);
}

TEST(Demosaic, PhasesOfAnySizeActAsTheirParity) {
  // A tuning file's offsets reach the phases as they stand; row and column numbers are added
  // to them, which must not leave the int range.
  Frame frame(4, 4, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) frame.at(i, j) = static_cast<int16_t>(100 * i + 7 * j);
  BayerFC small, large;
  ASSERT_TRUE(small.Init(frame.image(), 4, 4, 1, true));
  ASSERT_TRUE(large.Init(frame.image(), 4, 4, 1, true));
  small.SetPhase(1, 1);
  large.SetPhase(-2147483647, 2147483647);
  EXPECT_EQ(large.GetColumnPhase(), 1);
  EXPECT_EQ(large.GetRowPhase(), 1);
  Planes a(2, 2), b(2, 2);
  ASSERT_TRUE(small.Demosaic(a.data.data(), 1, 1, 2, 2));
  ASSERT_TRUE(large.Demosaic(b.data.data(), 1, 1, 2, 2));
  EXPECT_EQ(a.data, b.data);
  large.SetRowPhase(-2147483647 - 1);
  EXPECT_EQ(large.GetRowPhase(), 0);
}

TEST(Demosaic, RectangleOutsideTheFrameIsRefused) {
  Frame frame(4, 4, 1);
  BayerFC bayer;
  bayer.Init(frame.image(), 4, 4, 1, true);
  Planes out(4, 4);
  EXPECT_FALSE(bayer.Demosaic(out.data.data(), 1, 0, 4, 4));
  EXPECT_FALSE(bayer.Demosaic(out.data.data(), 0, 2, 4, 3));
  EXPECT_FALSE(bayer.Demosaic(out.data.data(), -1, 0, 2, 2));
  EXPECT_TRUE(out.data == std::vector<int16_t>(out.data.size(), -7));
  BayerFC empty;
  EXPECT_FALSE(empty.Demosaic(out.data.data(), 0, 0, 1, 1));
}

TEST(LowPass, ConstantPointAndNegativeValues) {
  Frame constant(3, 3, 77);
  LPF lpf;
  ASSERT_TRUE(lpf.Init(constant.image(), 3, 3));
  std::vector<int16_t> out(9, 0);
  ASSERT_TRUE(lpf.Apply(out.data()));
  EXPECT_EQ(out, std::vector<int16_t>(9, 77));

  Frame point(5, 5, 0);
  point.at(2, 2) = 80;
  point.at(0, 0) = -9;
  lpf.Init(point.image(), 5, 5);
  std::vector<int16_t> p(25, 0);
  ASSERT_TRUE(lpf.Apply(p.data()));
  EXPECT_EQ(p[2 * 5 + 2], 40);
  EXPECT_EQ(p[2 * 5 + 1], 10);
  EXPECT_EQ(p[1 * 5 + 2], 10);
  EXPECT_EQ(p[1 * 5 + 1], 0);
  EXPECT_EQ(p[0], -4);  // -36 / 8 truncates toward zero
  EXPECT_EQ(p[1], -1);

  LPF unset;
  EXPECT_FALSE(unset.Apply(p.data()));
}

}  // namespace
}  // namespace jd_pkvd_fc
