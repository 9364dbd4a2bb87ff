// The tone curves as numbers: the gamma dialog's F2FxGamma and the custom tone curve with its
// three handle indices.
#include <gtest/gtest.h>

#include <cmath>

#include "jd_pkvd_fc/dialogs/CustomLut.h"
#include "jd_pkvd_fc/dialogs/F2FxGamma.h"

namespace jd_pkvd_fc {
namespace {

// 64 below input 16, a straight toe to input 51, the power curve toward 940 up to input 510,
// then the knee line from 940 at input 511, capped at 1023.
TEST(F2FxGammaCurve, ValuesOfTheTypes) {
  F2FxGamma curve;
  curve.SetKneeType(0);
  curve.SetGammaType(0);
  ASSERT_EQ(curve.GetTableLength(), 2048);
  const uint16_t* t = curve.GetTable();
  struct Point {
    int input, output;
  };
  for (const Point& p : std::initializer_list<Point>{
           {0, 64}, {15, 64}, {16, 64}, {33, 94}, {51, 126}, {263, 501}, {510, 938}, {511, 940}, {594, 1023}, {2047, 1023}})
    EXPECT_EQ(t[p.input], p.output) << p.input;

  curve.SetKneeType(2);  // slope 0.164
  EXPECT_EQ(curve.GetTable()[1000], 1020);
  EXPECT_EQ(curve.GetTable()[2047], 1023);

  curve.SetCustomGamma(0.45f);
  EXPECT_EQ(curve.GetTable()[263], 501);  // the custom gamma waits for type -1
  curve.SetGammaType(-1);
  EXPECT_EQ(curve.GetTable()[263], 705);
  int inHigh = 0, outLow = 0, outHigh = 0;
  float exponent = 0;
  curve.GetCurve(inHigh, outLow, outHigh, exponent);
  EXPECT_EQ(std::tuple(inHigh, outLow, outHigh), std::tuple(511, 64, 940));
  EXPECT_FLOAT_EQ(exponent, 0.45f);
  curve.SetGammaType(3);
  curve.GetCurve(inHigh, outLow, outHigh, exponent);
  EXPECT_FLOAT_EQ(exponent, 0.7f);
  curve.SetGammaType(2);
  curve.GetCurve(inHigh, outLow, outHigh, exponent);
  EXPECT_FLOAT_EQ(exponent, 0.85f);
}

TEST(CustomLutCurve, LinearCurveAndItsMiddle) {
  const CustomLut lut(1023, 0, 100, false);
  ASSERT_EQ(lut.Table().size(), 1024u);
  for (int i : {0, 100, 511, 512, 515, 516, 1023})
    EXPECT_EQ(lut.Table()[static_cast<size_t>(i)], static_cast<int>(i / 1023.0 * 255 + 0.5)) << i;
  EXPECT_EQ(lut.Table()[512], 128);
  EXPECT_EQ(lut.Table()[515], 128);
  EXPECT_EQ(lut.MiddleIndex(), 515);
  EXPECT_EQ(std::tuple(lut.LowIndex(), lut.HighIndex()), std::tuple(0, 1023));

  const CustomLut narrow(1000, 10, 100, false);
  EXPECT_EQ(narrow.MiddleIndex(), 508);
  EXPECT_EQ(narrow.Table()[9], 0);
  EXPECT_EQ(narrow.Table()[1001], 255);
  // Ends one apart: the middle is the lower end.
  EXPECT_EQ(CustomLut(11, 10, 100, false).MiddleIndex(), 10);
}

TEST(CustomLutCurve, InvertedGammaAndTwelveBits) {
  const CustomLut normal(1023, 0, 100, false), inverted(0, 1023, 100, false);
  for (size_t i = 0; i < 1024; ++i) ASSERT_EQ(inverted.Table()[i], 255 - normal.Table()[i]) << i;
  EXPECT_EQ(std::tuple(inverted.LowIndex(), inverted.HighIndex()), std::tuple(0, 1023));

  const CustomLut gamma(1023, 0, 250, false);
  EXPECT_EQ(gamma.Table()[512], static_cast<int>(std::pow(512 / 1023.0, 2.5) * 255 + 0.5));
  EXPECT_GT(gamma.MiddleIndex(), 700);  // a steep curve crosses 128 late

  const CustomLut wide(4095, 0, 100, true);
  EXPECT_EQ(wide.Table().size(), 4096u);
  EXPECT_EQ(wide.Table()[4095], 255);
}

TEST(CustomLutCurve, InvalidValuesKeepThePreviousTableAndCopiesOwnTheirs) {
  CustomLut lut(1023, 0, 100, false);
  const std::vector<int16_t> before(lut.Table().begin(), lut.Table().end());
  for (auto [upper, lower, gamma] : {std::tuple(500, 500, 100), std::tuple(1024, 0, 100),
                                     std::tuple(1023, -1, 100), std::tuple(1023, 0, 0), std::tuple(1023, 0, 1001)}) {
    lut.Set(upper, lower, gamma, false);
    EXPECT_EQ(std::vector<int16_t>(lut.Table().begin(), lut.Table().end()), before);
    EXPECT_EQ(lut.MiddleIndex(), 515);
  }
  EXPECT_TRUE(CustomLut().Table().empty());
  CustomLut copy(CustomLut(900, 100, 100, false));
  CustomLut other;
  other = copy;
  EXPECT_NE(other.Table().data(), copy.Table().data());
  EXPECT_EQ(std::vector<int16_t>(other.Table().begin(), other.Table().end()),
            std::vector<int16_t>(copy.Table().begin(), copy.Table().end()));
  other = other;
  EXPECT_EQ(other.Upper(), 900);
}

}  // namespace
}  // namespace jd_pkvd_fc
