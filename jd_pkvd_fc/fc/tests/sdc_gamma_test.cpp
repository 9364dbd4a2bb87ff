// Lookup tables of the library and graphics-card back ends: gain, gamma-and-knee, linear,
// knee-expansion and custom tables at 10 and 12 bits.

#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/fc/SDCGamma.h"

namespace jd_pkvd_fc {
namespace {

struct Point {
  int entry;
  int value;
};

// Sets every selector without building, then builds once.
struct CurveSetup {
  int bitDepth = 10;
  bool narrow = true;
  int mode = 4;
  int kneeKind = 0;
  int devGammaKind = 1;
  int gainKind = 2;
  int kneeSwitch = 0;
};

void apply(SDCGamma& curve, const CurveSetup& s) {
  curve.SetNarrowOutput(s.narrow);
  curve.CGamma::SetMode(s.mode);
  curve.CGamma::SetKneeKind(s.kneeKind);
  curve.CGamma::SetGainKind(s.gainKind);
  curve.SetGammaType(s.devGammaKind);  // builds
  curve.SetKneeType(s.kneeSwitch);     // builds again with everything in place
}

std::vector<uint16_t> tableOf(const SDCGamma& curve) {
  return std::vector<uint16_t>(curve.GetTable(), curve.GetTable() + curve.GetTableLength());
}

TEST(SdcGamma, Construction) {
  SDCGamma ten(10);
  SDCGamma twelve(12);
  EXPECT_EQ(ten.GetTableLength(), 1024);
  EXPECT_EQ(twelve.GetTableLength(), 4096);
  EXPECT_EQ(ten.GetCustomInMax(), 1023);
  EXPECT_EQ(twelve.GetCustomInMax(), 4000);
  EXPECT_TRUE(ten.IsNarrowOutput());
  EXPECT_EQ(ten.GetMode(), 4);
  EXPECT_EQ(ten.GetGainKind(), 2);
  uint16_t inMax, outMin, outMax;
  float gamma;
  ten.GetGammaParams(inMax, outMin, outMax, gamma);
  EXPECT_EQ(inMax, 511);
  EXPECT_EQ(outMin, 64);
  EXPECT_EQ(outMax, 940);
}

TEST(SdcGamma, TablesMatchTheirFormulasAtKeyPoints) {
  const struct {
    const char* name;
    CurveSetup setup;
    std::vector<Point> points;
    int low;
    int high;
  } cases[] = {
      {"narrow gain, linear foot, knee on", {10, true, 4, 0, 1, 1, 0},
       {{0, 5}, {16, 12}, {527, 232}, {1023, 254}}, 5, 254},
      {"wide gain, gamma 0.45, clip", {10, false, 4, 0, 3, 1, 0},
       {{0, 4}, {16, 128}, {25, 198}, {26, 206}, {116, 505}, {527, 1008}, {528, 1008},
        {616, 1024}, {1023, 1096}}, 4, 1096},
      {"wide gain, gamma 0.45, no clip", {10, false, 4, 0, 3, 1, 1},
       {{527, 1008}, {528, 1009}, {616, 1080}, {1023, 1096}}, 4, 1096},
      {"narrow gain kind 3 reaches the top early", {10, true, 4, 0, 1, 3, 0},
       {{16 + 127, 232}, {16 + 511, 254}, {1023, 254}}, 1, 254},
      {"narrow knee kind 1, linear", {10, true, 4, 1, 1, 2, 0},
       {{0, 4}, {16, 12}, {116, 59}, {361, 174}, {416, 177}, {528, 182}, {716, 209},
        {1023, 254}}, 4, 254},
      {"wide 12-bit knee kind 3, gamma 0.45", {12, false, 4, 3, 3, 2, 0},
       {{0, 0}, {64, 128}, {85, 305}, {86, 314}, {64 + 1380, 2720}, {64 + 1487, 2729},
        {64 + 4000, 5252}, {4095, 5280}}, 0, 5280},
      {"wide 10-bit linear", {10, false, 7, 0, 1, 2, 0}, {{0, 112}, {1023, 1135}}, 112, 1135},
      {"wide 12-bit linear", {12, false, 7, 0, 1, 2, 0}, {{0, 128}, {4095, 4223}}, 128, 4223},
      {"narrow 10-bit linear", {10, true, 7, 2, 1, 2, 0},
       {{0, 1}, {8, 2}, {1019, 254}, {1023, 254}}, 1, 254},
      {"narrow 12-bit linear", {12, true, 7, 0, 1, 2, 0}, {{0, 1}, {160, 10}, {4095, 254}}, 1, 254},
      {"wide 10-bit knee expansion kind 1", {10, false, 7, 1, 1, 2, 0},
       {{0, 112}, {16 + 429, 557}, {16 + 430, 558}, {16 + 530, 802}}, 112, 1965},
  };
  for (const auto& c : cases) {
    SDCGamma curve(c.setup.bitDepth);
    apply(curve, c.setup);
    for (const Point& p : c.points)
      EXPECT_EQ(curve.GetTable()[p.entry], p.value) << c.name << " entry " << p.entry;
    EXPECT_EQ(curve.GetLowValue(), c.low) << c.name;
    EXPECT_EQ(curve.GetHighValue(), c.high) << c.name;
  }
}

TEST(SdcGamma, CustomTables) {
  const struct {
    const char* name;
    int bitDepth;
    bool narrow;
    uint16_t inMin;
    uint16_t inMax;
    float gamma;
    std::vector<Point> points;
    int low;
    int high;
  } cases[] = {
      {"equal ends at the top", 10, true, 1023, 1023, 1.0f, {{0, 1}, {1022, 1}, {1023, 254}}, 1, 254},
      {"falling", 10, true, 1023, 0, 1.0f, {{0, 254}, {1023, 1}}, 1, 254},
      {"falling wide", 10, false, 600, 200, 2.0f,
       {{0, 1135}, {199, 1135}, {200, 1135}, {400, 879}, {599, 117}, {600, 112}, {1023, 112}},
       112, 1135},
      {"rising square root", 10, false, 100, 900, 0.5f,
       {{0, 112}, {100, 112}, {101, 148}, {500, 835}, {899, 1134}, {900, 1135}}, 112, 1135},
      {"12-bit ends clamp to 4095", 12, false, 5000, 5000, 1.0f,
       {{4093, 64}, {4094, 64}, {4095, 4159}}, 64, 4159},
  };
  for (const auto& c : cases) {
    SDCGamma curve(c.bitDepth);
    curve.SetNarrowOutput(c.narrow);
    curve.SetCustomCurve(c.inMin, c.inMax, c.gamma);
    ASSERT_TRUE(curve.SetMode(9)) << c.name;
    for (const Point& p : c.points)
      EXPECT_EQ(curve.GetTable()[p.entry], p.value) << c.name << " entry " << p.entry;
    EXPECT_EQ(curve.GetLowValue(), c.low) << c.name;
    EXPECT_EQ(curve.GetHighValue(), c.high) << c.name;
  }
}

TEST(SdcGamma, KindsWithoutTableKeepThePreviousOne) {
  SDCGamma curve(10);
  apply(curve, {10, false, 4, 1, 3, 2, 0});
  const std::vector<uint16_t> before = tableOf(curve);
  const int16_t low = curve.GetLowValue();
  const int16_t high = curve.GetHighValue();
  EXPECT_FALSE(curve.SetKneeKind(4));  // no knee table of kind 4
  EXPECT_EQ(tableOf(curve), before);
  EXPECT_EQ(curve.GetLowValue(), low);
  EXPECT_EQ(curve.GetHighValue(), high);
  EXPECT_TRUE(curve.SetKneeKind(0));
  EXPECT_TRUE(curve.SetMode(4));
  const std::vector<uint16_t> gain = tableOf(curve);
  EXPECT_FALSE(curve.SetGainKind(7));  // no gain table of kind 7
  EXPECT_EQ(tableOf(curve), gain);
}

// Mode 7 with a knee kind that has no expansion (4, and 5 on a plain SDCGamma) keeps the table
// and records its ends. The falling custom table before it has its ends the other way round,
// so the recorded ends show.
TEST(SdcGamma, LinearModeWithoutExpansionKeepsTheTableAndRecordsItsEnds) {
  for (int kind : {4, 5, 6}) {
    SCOPED_TRACE(kind);
    SDCGamma curve(10);
    curve.SetNarrowOutput(false);
    curve.SetCustomCurve(600, 200, 2.0f);
    ASSERT_TRUE(curve.SetMode(9));
    ASSERT_EQ(curve.GetLowValue(), 112);
    ASSERT_EQ(curve.GetHighValue(), 1135);
    const std::vector<uint16_t> custom = tableOf(curve);
    curve.CGamma::SetKneeKind(kind);
    EXPECT_TRUE(curve.SetMode(7));
    EXPECT_EQ(tableOf(curve), custom);
    EXPECT_EQ(curve.GetLowValue(), 1135);  // first entry
    EXPECT_EQ(curve.GetHighValue(), 112);  // last entry
  }
  // WkSDCGamma expands kind 5 itself.
  WkSDCGamma wk(10);
  wk.SetNarrowOutput(false);
  wk.CGamma::SetKneeKind(5);
  EXPECT_TRUE(wk.SetMode(7));
  EXPECT_EQ(wk.GetTable()[16], 128);
}

TEST(WkSdcGamma, ThreeParameterKneeExpansion) {
  WkSDCGamma curve(10);
  curve.SetNarrowOutput(false);
  curve.CGamma::SetMode(7);
  curve.SetKneeParams3(0, 3, 9);  // any zero parameter: no expansion
  ASSERT_TRUE(curve.SetKneeKind(5));
  for (int t = 0; t < 1024; ++t) ASSERT_EQ(curve.GetTable()[t], t - 16 + 128) << t;

  // P1 = 1, P2 = 1, P3 = 4 at 10 bits: T1 = 682, T2 = 1023; from T1 on 2 (i - 341) + 128.
  curve.SetKneeParams3(1, 1, 4);
  ASSERT_TRUE(curve.Build());
  EXPECT_EQ(curve.GetTable()[16 + 681], 809);
  EXPECT_EQ(curve.GetTable()[16 + 682], 810);
  EXPECT_EQ(curve.GetTable()[16 + 700], 846);
  EXPECT_EQ(curve.GetTable()[1023], 2 * (1007 - 341) + 128);

  // P3 = P1 + P2 would divide by zero: refused, table kept.
  const std::vector<uint16_t> before = tableOf(curve);
  curve.SetKneeParams3(2, 3, 5);
  EXPECT_FALSE(curve.Build());
  EXPECT_EQ(tableOf(curve), before);

  // Other knee kinds expand as the base curve does.
  ASSERT_TRUE(curve.SetKneeKind(1));
  EXPECT_EQ(curve.GetTable()[16 + 530], 802);
}

}  // namespace
}  // namespace jd_pkvd_fc
