// Edge enhancement: kernel setters, the per-frame pass, the graphics-card presets and the
// coring level.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "jd_pkvd_fc/fc/Enhancer.h"
#include "jd_pkvd_fc/fc/src/ProcessorPasses.h"

namespace jd_pkvd_fc {
namespace {

// A luminance plane of w x h with two readable rows above and below.
struct Luma {
  Luma(int w, int h, int16_t fill) : width(w), data((h + 4) * w, fill) {}
  int16_t* image() { return data.data() + 2 * width; }
  int width;
  std::vector<int16_t> data;
};

TEST(Enhance, CalcPasses) {
  const int32_t zero5[5] = {0, 0, 0, 0, 0};
  const int32_t identity[5] = {0, 0, 1, 0, 0};
  const int32_t laplace[5] = {0, -1, 2, -1, 0};

  Luma luma(5, 5, 0);
  luma.image()[2 * 5 + 2] = 100;
  std::vector<int16_t> out(25, 99);
  CEnhance enh;
  enh.SetImage(luma.image(), 5, 5);
  enh.ResizeKernels(5, 5);
  ASSERT_TRUE(enh.SetKernelA(zero5, 5, 1));
  ASSERT_TRUE(enh.SetKernelB(zero5, 5, 1));
  ASSERT_TRUE(enh.Calc(out.data()));
  EXPECT_EQ(out, std::vector<int16_t>(25, 0));

  enh.SetKernelA(identity, 5, 1);
  ASSERT_TRUE(enh.Calc(out.data()));
  EXPECT_EQ(out, std::vector<int16_t>(luma.image(), luma.image() + 25));

  enh.SetKernelA(laplace, 5, 2);
  enh.SetKernelB(laplace, 5, 2);
  ASSERT_TRUE(enh.Calc(out.data()));
  EXPECT_EQ(out[2 * 5 + 2], 200);
  EXPECT_EQ(out[2 * 5 + 1], -50);
  EXPECT_EQ(out[1 * 5 + 2], -50);
  EXPECT_EQ(out[1 * 5 + 1], 0);

  Luma flat(4, 3, 321);  // border rows included
  enh.SetImage(flat.image(), 4, 3);
  std::vector<int16_t> f(12, 5);
  ASSERT_TRUE(enh.Calc(f.data()));
  EXPECT_EQ(f, std::vector<int16_t>(12, 0));
}

// The pass that turns rows into pixels enhances each piece of a row right before it: pieces in
// any order give the plane of the whole-plane pass (or of the copy it falls back to), for
// weights the fast rows take, weights only Calc can sum, an enhancer that cannot run, and none.
TEST(Enhance, RowPiecesGiveThePlaneOfTheWholePass) {
  const int w = 300, h = 7;  // a row is cut at the pass's 256-pixel blocks and elsewhere
  Luma luma(w, h, 0);
  std::mt19937 random(7);
  for (int16_t& v : luma.data) v = static_cast<int16_t>(random() % 1024);
  const int32_t sharpen[5] = {-1, -2, 9, -2, -1};
  const int32_t huge[5] = {30000, -20000, 32000, -20000, 30000};
  const int32_t five[5] = {1, 2, 3, 4, 5};
  struct Case {
    const char* name;
    const int32_t* a;
    int32_t divA;
    const int32_t* b;
    int32_t divB;
    bool withEnhancer;
  };
  const Case cases[] = {
      {"fast rows", sharpen, 3, sharpen, 5, true},
      {"sums beyond 32 bits", huge, 7, sharpen, 3, true},
      {"zero divisor", five, 65536, sharpen, 3, true},
      {"no enhancer", sharpen, 3, sharpen, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEnhance enh;
    enh.SetImage(luma.image(), w, h);
    enh.ResizeKernels(5, 5);
    enh.SetFirstCoefs(c.a, 5, c.divA);
    enh.SetKernelB(c.b, 5, c.divB);
    const CEnhance* used = c.withEnhancer ? &enh : nullptr;
    std::vector<int16_t> whole(static_cast<size_t>(w) * h, -7);
    if (!used || !EnhancePlane(*used, whole.data()))
      std::memcpy(whole.data(), luma.image(), whole.size() * sizeof(int16_t));
    std::vector<int16_t> pieces(whole.size(), -7);
    const EnhanceRows enhance(used, luma.image(), pieces.data(), w, h);
    for (int row = h - 1; row >= 0; --row) {
      enhance(row, 256, w - 256);
      enhance(row, 100, 156);
      enhance(row, 0, 100);
    }
    EXPECT_EQ(pieces, whole);
  }
}

TEST(Enhance, SettersAndCalcRefuseWhatTheyCannotUse) {
  const int32_t five[5] = {1, 2, 3, 4, 5};
  CEnhance enh;
  std::vector<int16_t> out(4, 9);
  Luma luma(2, 2, 1);
  enh.SetImage(luma.image(), 2, 2);
  enh.ResizeKernels(3, 5);
  EXPECT_FALSE(enh.SetKernelA(five, 5, 1));  // holds only three weights
  EXPECT_FALSE(enh.SetKernelB(five, 5, 0));  // divisor 0
  EXPECT_EQ(enh.GetKernelB().divisor, 0);
  EXPECT_EQ(enh.GetKernelB().weights, std::vector<int32_t>(5, 0));
  ASSERT_TRUE(enh.SetKernelB(five, 5, 7));
  EXPECT_FALSE(enh.Calc(out.data()));  // kernel A has fewer than five weights
  enh.ResizeKernels(5, 5);
  ASSERT_TRUE(enh.SetFirstCoefs(five, 5, 65536));  // its low 16 bits are 0
  EXPECT_FALSE(enh.Calc(out.data()));
  EXPECT_EQ(out, std::vector<int16_t>(4, 9));
  // Resizing keeps existing weights and adds zeros.
  enh.ResizeKernels(7, 2);
  EXPECT_EQ(enh.GetKernelA().weights, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 0}));
  EXPECT_EQ(enh.GetKernelB().weights, (std::vector<int32_t>{1, 2}));
}

TEST(Enhance, GraphicsCardPresets) {
  SDCEnhance enh;
  enh.ResizeKernels(3, 11);
  ASSERT_TRUE(enh.SetLevel(2));
  EXPECT_EQ(enh.GetLevel(), 2);
  EXPECT_EQ(enh.GetKernelA().weights, (std::vector<int32_t>{-10000, 20000, -10000}));
  EXPECT_EQ(enh.GetKernelB().weights,
            (std::vector<int32_t>{0, 937, -625, -4375, 1250, 5625, 1250, -4375, -625, 937, 0}));
  EXPECT_EQ(enh.GetKernelA().divisor, 10000);
  EXPECT_EQ(enh.GetKernelB().divisor, 10000);
  const std::vector<float> expected = {0.0f, 0.0937f, -0.0625f, -0.4375f, 0.125f, 0.5625f,
                                       0.125f, -0.4375f, -0.0625f, 0.0937f, 0.0f};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_FLOAT_EQ(static_cast<float>(enh.GetKernelB().weights[i]) / enh.GetKernelB().divisor,
                    expected[i]);

  // Levels without presets keep the taps.
  ASSERT_TRUE(enh.SetLevel(5));
  EXPECT_EQ(enh.GetKernelA().weights, (std::vector<int32_t>{-10000, 20000, -10000}));
  EXPECT_EQ(enh.GetKernelB().divisor, 10000);

  ASSERT_TRUE(enh.SetLevel(0));
  EXPECT_EQ(enh.GetKernelA().weights, std::vector<int32_t>(3, 0));
  EXPECT_EQ(enh.GetKernelB().weights, std::vector<int32_t>(11, 0));
  ASSERT_TRUE(enh.SetLevel(3));
  EXPECT_EQ(enh.GetKernelB().weights[5], 11250);

  // Kernels sized for the processor pass cannot take the eleven taps.
  SDCEnhance small;
  small.ResizeKernels(5, 5);
  EXPECT_FALSE(small.SetLevel(1));
  EXPECT_EQ(small.GetKernelB().weights, std::vector<int32_t>(5, 0));
}

TEST(Enhance, CoringLevel) {
  const struct { int type; int level; bool is12; int expected; } cases[] = {
      {1, 3, false, 14}, {1, 2, false, 6}, {1, 3, true, 48}, {0, 3, true, 4},
      {1, 0, false, 0},  {1, 1, false, 3}, {2, 4, true, 96}, {2, 4, false, 24}};
  for (const auto& c : cases)
    EXPECT_EQ(CEnhance::GetCoringLevel(c.type, c.level, c.is12), c.expected)
        << c.type << " " << c.level << " " << c.is12;
}

}  // namespace
}  // namespace jd_pkvd_fc
