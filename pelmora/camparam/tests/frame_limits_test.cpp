// Sensor timing models and frame limits: the numbers the frame-size dialogs rely on.

#include <gtest/gtest.h>

#include "pelmora/camparam/FrameLimits.h"
#include "pelmora/camparam/SensorTiming.h"

namespace pelmora {
namespace {

TEST(SensorTiming, Qv8MaximumRates) {
  const struct {
    uint32_t w, h, normal, straddling;
  } cases[] = {{1024, 1024, 3632, 1821}, {640, 480, 11191, 5602}, {128, 128, 95238, 44247}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetQv8MaxRate(c.w, c.h), c.normal) << c.w << "x" << c.h;
    EXPECT_EQ(GetQv8MaxPIVRate(c.w, c.h), c.straddling) << c.w << "x" << c.h;
  }
  // Twice the straddling maximum (3642) is above the normal one.
  EXPECT_EQ(RateQv8(1024, 1024, true), 3632u);
  EXPECT_EQ(RateQv8(640, 480, true), 11191u);
  EXPECT_EQ(RateQv8(640, 480, false), 11191u);
}

TEST(SensorTiming, RateChecks) {
  int mode = -1;
  EXPECT_FALSE(CheckRate70(100, 1000, 1024, mode));
  EXPECT_FALSE(CheckRate70(100, 1024, 1022, mode));
  EXPECT_EQ(mode, -1);
  EXPECT_TRUE(CheckRate70(1000, 1024, 1024, mode));
  EXPECT_EQ(mode, 1);
  EXPECT_TRUE(CheckRate70(3632, 1024, 1024, mode));
  EXPECT_FALSE(CheckRate70(3633, 1024, 1024, mode));
  mode = -1;
  EXPECT_TRUE(CheckRatePIV(1821, 1024, 1024, mode));
  EXPECT_EQ(mode, 1);
  EXPECT_FALSE(CheckRatePIV(1822, 1024, 1024, mode));
  EXPECT_TRUE(CheckQv8Rate(3642, 1024, 1024, true, mode));
  EXPECT_FALSE(CheckQv8Rate(3646, 1024, 1024, true, mode));
}

TEST(SensorTiming, Qv8ExposureRange) {
  uint32_t lo = 0, hi = 0;
  ASSERT_TRUE(GetQv8ExposureRange(lo, hi, 1000, 1024, 1024, false, false, 14, false));
  EXPECT_EQ(lo, 500u);
  EXPECT_EQ(hi, 996886u);
  ASSERT_TRUE(GetQv8ExposureRange(lo, hi, 2000, 1024, 1024, false, true, 14, false));
  EXPECT_EQ(lo, 1514u);
  EXPECT_EQ(hi, 452514u);
  ASSERT_TRUE(GetQv8ExposureRange(lo, hi, 50, 1024, 1024, false, false, 14, true));
  EXPECT_EQ(hi, 10000000u);
  EXPECT_FALSE(GetQv8ExposureRange(lo, hi, 5000, 1024, 1024, false, false, 14, false));
  EXPECT_FALSE(GetQv8ExposureRange(lo, hi, 0, 1024, 1024, false, false, 14, false));
  EXPECT_EQ(GetPIVMinExposure(0), 1014u);
  EXPECT_EQ(GetPIVMinExposure(1), 1514u);
  EXPECT_EQ(GetPIVGapClocks(0, 1024, 0), 2u * 74 + 2);
  EXPECT_EQ(GetPIVGapClocks(0, 1024, 1), 2u * 74 + 2);
}

TEST(SensorTiming, MaxRate50) {
  const struct {
    uint32_t w, h;
    int flags;
    uint32_t rate;
  } cases[] = {{1024, 1024, 1, 355}, {1024, 1024, 2, 363}, {1024, 1024, 3, 354},
               {640, 480, 1, 1164},  {640, 480, 2, 1182},  {640, 480, 3, 1159}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetMaxRate50(c.w, c.h, c.flags), c.rate) << c.w << "x" << c.h << " " << c.flags;
  }
  EXPECT_EQ(GetMaxRate50(640, 480, 0), 0u);
}

TEST(FrameLimits, ModelRates) {
  EXPECT_EQ(RateQv3(1280, 1024), 1678u);
  EXPECT_EQ(RateDefault(640, 480), 7485u);
  // (472 x 0.25 + 3) x (480 x 0.0625 + 10) + 160 = 5000: a whole quotient gives one less.
  EXPECT_EQ(RateDefault(472, 480), 9999u);
  EXPECT_EQ(RateQv2(512, 480), static_cast<uint32_t>(1 / ((20 * 124 + 164) * 0.00000002)));
  EXPECT_EQ(MaxFrameRate(1280, 1024, "wk1", 1, false, false), 10000000u);
  EXPECT_EQ(MaxFrameRate(17, 3, "wk1", 1, false, false), 10000000u);
  EXPECT_EQ(MaxFrameRate(1280, 1024, "qv8qv3", 1, false, false), RateQv3(1280, 1024));
  EXPECT_EQ(MaxFrameRate(1024, 1024, "qv8", 1, false, false), 3632u);
  EXPECT_EQ(MaxFrameRate(1024, 1024, "qv8", 2, true, false), 354u);
  EXPECT_EQ(MaxFrameRate(2048, 2048, "qv", 4, false, false), 363u);
  EXPECT_EQ(MaxFrameRate(640, 480, "qv", 1, false, false), 7485u);
}

TEST(FrameLimits, Alignment) {
  const struct {
    int32_t in;
    const char* type;
    int modelClass;
    bool height;
    int32_t out, remainder;
  } cases[] = {
      {100, "qv8", 1, false, 96, 4}, {10, "qv8", 1, false, 16, 10}, {0, "qv8", 1, false, 16, 0},
      {40, "qv", 4, true, 32, 8},    {70, "qv", 2, false, 64, 6},   {30, "qv", 1, true, 16, 14},
      {22, "qv8", 1, true, 20, 2},   {130, "qv", 4, false, 128, 2},
  };
  for (const auto& c : cases) {
    int32_t value = c.in;
    const int32_t r = c.height ? AlignHeight(value, c.type, c.modelClass)
                               : AlignWidth(value, c.type, c.modelClass);
    EXPECT_EQ(value, c.out) << c.in << " " << c.type;
    EXPECT_EQ(r, c.remainder) << c.in << " " << c.type;
  }

  int32_t w = 48, h = 48;
  EXPECT_EQ(AlignFrameArea(w, h, 16, 16, 512), 0);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 48);
  w = 16, h = 16;  // the smallest size grows
  EXPECT_EQ(AlignFrameArea(w, h, 16, 16, 512), 0);
  EXPECT_EQ(w, 32);
  w = 64, h = 8;
  EXPECT_EQ(AlignFrameArea(w, h, 16, 16, 512), 1);

  // Classes 2 to 4 also want an area that is a multiple of 512.
  w = 100, h = 100;
  EXPECT_EQ(AlignFrameSizeForClass(w, h, "qv", 2, 32, 16), 0);
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 96);
  w = 96, h = 96;
  EXPECT_EQ(AlignFrameSizeForClass(w, h, "qv", 2, 32, 16), 1);
  w = 32, h = 16;  // 512: aligned
  EXPECT_EQ(AlignFrameSizeForClass(w, h, "qv", 2, 32, 16), 1);
  w = 96, h = 20;  // 1920: the width gives way
  EXPECT_EQ(AlignFrameSizeForClass(w, h, "qv8", 2, 32, 4), 0);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 20);
  w = 32, h = 4;  // the minimum size grows
  EXPECT_EQ(AlignFrameSizeForClass(w, h, "qv8", 2, 32, 4), 0);
  EXPECT_EQ(w, 48);
  w = 32, h = 20;  // at the minimum width the height gives way
  EXPECT_EQ(AlignFrameSizeForClass(w, h, "qv8", 3, 32, 4), 0);
  EXPECT_EQ(h, 4);
  w = 32, h = 16;
  EXPECT_EQ(AlignFrameSizeForClass(w, h, "qv8", 1, 32, 16), 1);
  w = 33, h = 16;
  EXPECT_EQ(AlignFrameSizeForClass(w, h, "qv8", 1, 32, 16), 0);
  EXPECT_EQ(w, 32);
}

TEST(FrameLimits, FitFrameSizeToRate) {
  // A size that already reaches the rate is only aligned.
  int32_t w = 1030, h = 1022;
  EXPECT_EQ(FitFrameSizeToRate("qv8", 1, false, 3000, 16, 4, 1024, 1024, 16, 4, false, w, h), 1);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 1024);

  // The search shrinks the square until the rate is reached.
  w = 1024, h = 1024;
  FitFrameSizeToRate("qv8", 1, false, 11191, 16, 4, 1024, 1024, 16, 4, false, w, h);
  EXPECT_GE(MaxFrameRate(static_cast<uint16_t>(w), static_cast<uint16_t>(h), "qv8", 1, false,
                         false),
            11191u);
  EXPECT_LT(w, 1024);

  // No size reaches the rate: the minimum size.
  w = 640, h = 480;
  FitFrameSizeToRate("qv8", 1, false, 4000000000u, 64, 32, 1024, 1024, 16, 4, false, w, h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);

  // Zero steps count as 1 (the search must end).
  w = 300, h = 300;
  FitFrameSizeToRate("qv", 1, false, 4000000000u, 8, 8, 320, 320, 0, 0, false, w, h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
}

}  // namespace
}  // namespace pelmora
