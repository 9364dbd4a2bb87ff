// Unit conversions and number texts, the custom shutter value, live frames as bitmaps and the
// live timing record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "pelmora/camparam/Conversions.h"
#include "pelmora/camparam/LiveTimeMeasurement.h"
#include "pelmora/camparam/RgbBitmap.h"
#include "pelmora/camparam/ShutterValue.h"
#include "platform/gdi/BmpFile.h"

namespace pelmora {
namespace {

TEST(Conversions, MemorySizes) {
  EXPECT_EQ(MegabytesRounded(16384), 17000);
  EXPECT_EQ(MegabytesRounded(4096), 4200);
  EXPECT_EQ(MegabytesRounded(900), 943);
  EXPECT_EQ(Megabytes(4096), 4294);
  const struct {
    int32_t size;
    int32_t partitions;
    const char* rounded;
    const char* exact;
  } texts[] = {
      {16384, 1, "17GBx1", "17GBx1"},   {4096, 2, "2.1GBx2", "2.1GBx2"}, {4096, 0, "4.2GBx1", "4.2GBx1"},
      {512, 1, "536MBx1", "536MBx1"},   {16384, 3, "5.6GBx3", "5.7GBx3"}, {INT32_MAX, 1, "2251799GBx1", "2251799GBx1"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(MemorySizeText(t.size, t.partitions), t.rounded) << t.size << "/" << t.partitions;
    EXPECT_EQ(MemorySizeTextExact(t.size, t.partitions), t.exact) << t.size << "/" << t.partitions;
  }
}

TEST(Conversions, PercentagesAndSteps) {
  EXPECT_EQ(PercentToFrames(50, 1001), 500);
  EXPECT_EQ(PercentToFrames(-50, 1001), -500);
  EXPECT_EQ(PercentToFrames(33.3, 101), 34);
  EXPECT_EQ(PercentToFrames(1e300, 1001), INT32_MAX / 100);  // saturates instead of overflowing
  EXPECT_EQ(PercentToFrames64(33.3, 101), 34);
  EXPECT_EQ(PercentToFrames64(50, 4000000001LL), 2000000000);
  EXPECT_EQ(PercentOf(0, 0), 0);
  EXPECT_DOUBLE_EQ(PercentOf(25, 100), 25);
  EXPECT_DOUBLE_EQ(PercentOf(INT32_MIN, INT32_MAX), 100.0 - (2.0 * INT32_MAX + 1) * 100.0 / INT32_MAX);

  EXPECT_EQ(RoundDownToStep(5, 16), 16);
  EXPECT_EQ(RoundDownToStep(70, 16), 64);
  EXPECT_EQ(RoundDownToStep(70, 0), 70);
  EXPECT_EQ(RoundDownToStep(70, -4), 70);

  int32_t largest = -1;
  EXPECT_TRUE(LargestIsCommonMultiple({250, 500, 1000}, largest));
  EXPECT_EQ(largest, 1000);
  EXPECT_FALSE(LargestIsCommonMultiple({300, 500}, largest));
  EXPECT_EQ(largest, 500);
  EXPECT_TRUE(LargestIsCommonMultiple({7}, largest));
  EXPECT_FALSE(LargestIsCommonMultiple({0, 500}, largest));  // a camera whose rate reads 0
  EXPECT_FALSE(LargestIsCommonMultiple({0}, largest));
  largest = 3;
  EXPECT_FALSE(LargestIsCommonMultiple({}, largest));
  EXPECT_EQ(largest, 3);
  EXPECT_FALSE(LargestIsCommonMultiple({INT32_MIN, -1}, largest));
  EXPECT_EQ(largest, -1);
}

TEST(Conversions, TimeUnits) {
  EXPECT_EQ(MulMillionDivRound(3, 7), 428571);
  EXPECT_EQ(MulMillionDivRound(5, 0), 0);
  EXPECT_EQ(MulBillionDivRound(1, 3), 333333333);
  EXPECT_EQ(MulBillionDivRound(INT32_MAX, 1), INT32_MAX);
  EXPECT_EQ(MulDivMillionRound(428571, 7), 3);
  EXPECT_EQ(MulDivMillionRound(1500, 1000), 2);
  EXPECT_EQ(MulDivBillionRound(333333333, 3), 1);
  EXPECT_EQ(MulDivBillionRound(1, 1), 0);  // both forms add 500000

  EXPECT_DOUBLE_EQ(FramesToMs(2, 1000, 500), 500);
  EXPECT_DOUBLE_EQ(FramesToMs(2, 1000, -500), -1000);
  EXPECT_DOUBLE_EQ(FramesToMs(2, 0, 500), 0);
  // l = 99 ms, h = (1000 - 100 - 200) x 2 = 1400 ms, g = 100 ms.
  EXPECT_DOUBLE_EQ(VariableRateSpanMs(2, 100, 1000, 200, 100, 1000), 1599);
  EXPECT_DOUBLE_EQ(VariableRateSpanMs(2, 100, 1000, -1, -1, 1000), 99 + 1800);
  EXPECT_DOUBLE_EQ(VariableRateSpanMs(2, 1, 1000, 0, 0, 1), 0);  // nothing positive
  EXPECT_DOUBLE_EQ(VariableRateSpanMs(2, 100, 0, 200, 100, 1000), 0);
}

TEST(Conversions, Texts) {
  EXPECT_EQ(ParsePlayRate("1/30"), 65566);
  EXPECT_EQ(FormatPlayRate(65566), "1/30");
  EXPECT_EQ(ParsePlayRate(""), 0);
  EXPECT_EQ(ParsePlayRate("2"), 2 << 16);
  EXPECT_EQ(ParsePlayRate("-1/2"), static_cast<int32_t>(0xFFFF0002u));
  EXPECT_EQ(FormatPlayRate(ParsePlayRate("-1/2")), "-1/2");
  EXPECT_EQ(MultiplierText(4), "x4");
  EXPECT_EQ(FrameBytesFromSize("1280x1024", 12), 1966080);
  EXPECT_EQ(FrameBytesFromSize("1280", 12), 0);
  EXPECT_EQ(FrameBytesFromSize("x", 12), 0);
  EXPECT_EQ(FrameBytesFromSize("99999999999x99999999999", 48), INT64_MAX);  // saturates

  const struct {
    const char* a;
    const char* b;
    int result;
  } versions[] = {{"1.30", "1.24", 1}, {"1.24", "1.24", 0}, {"1.9", "1.24", 1},
                  {"2.00", "1.24", 1}, {"0.99", "1.24", -1}, {"1", "1.0", -1}, {"", "", 0}};
  for (const auto& v : versions) EXPECT_EQ(CompareVersion(v.a, v.b), v.result) << v.a << " " << v.b;

  EXPECT_EQ(DownloadOverheadBytes(" qv8 ", false), 5300000);
  EXPECT_EQ(DownloadOverheadBytes("QV8", true), 0);
  EXPECT_EQ(DownloadOverheadBytes("qv5", true), 4915200);
  EXPECT_EQ(DownloadOverheadBytes("qv5f", false), 1240000);
  EXPECT_EQ(DownloadOverheadBytes("jhq5", false), 6000);
  EXPECT_EQ(DownloadOverheadBytes("voka", false), 114376);

  const std::pair<int, int> types[] = {{2, 2}, {3, 4}, {4, 5}, {6, 3}, {7, 1}, {8, 6},
                                       {9, 7}, {10, 8}, {11, 10}, {1, 0}, {5, 0}, {12, 0}};
  for (auto [program, server] : types) EXPECT_EQ(ToServerConvertType(program), server) << program;
}

TEST(Conversions, CustomShutterValue) {
  jdShtVal v;
  v.ParseShutterInfo("  1064 1000 0 -5 ", 5000, 1000000);
  EXPECT_EQ(v.valid, 1);
  EXPECT_EQ(v.limits, (std::map<int32_t, int32_t>{{0, 1000}, {1, 1}, {2, 1}}));
  EXPECT_EQ(v.micro, 5000);
  EXPECT_EQ(v.CurrentLimit(), 1000);
  // Over the limit in force: clamped to it.
  EXPECT_EQ(v.FormatValue(), "1000");
  EXPECT_EQ(v.value, 1000);
  v.SetValue(400);
  EXPECT_EQ(v.FormatValue(), "400");
  v.key = 1;
  EXPECT_EQ(v.FormatValue(), "1");
  v.key = 9;  // a missing position reads as 0
  EXPECT_EQ(v.FormatValue(), "0");
  EXPECT_EQ(v.limits.count(9), 1u);

  // Nanosecond unit: the limit and the value compare in nanoseconds.
  jdShtVal ns;
  ns.ParseShutterInfo("x 2500", 3000, 1000000000);
  EXPECT_EQ(ns.micro, 3);
  EXPECT_EQ(ns.NanoSeconds(), 3000);
  EXPECT_EQ(ns.FormatValue(), "2500");

  jdShtVal untouched;
  untouched.ParseShutterInfo("   ", 5, 0);
  EXPECT_EQ(untouched.valid, 0);
  jdShtVal unitOne;
  unitOne.ParseShutterInfo("x", 5, -3);
  EXPECT_EQ(unitOne.unit, 1);
  EXPECT_EQ(unitOne.micro, 5000000);
}

TEST(Conversions, LiveFrameBitmap) {
  RgbFrame frame;
  frame.width = 3;  // rows of 9 bytes, padded to 12 in the bitmap
  frame.height = 2;
  for (uint8_t i = 0; i < 18; ++i) frame.pixels.push_back(static_cast<uint8_t>(i * 10));
  platform::gdi::BitmapPtr bitmap = RgbFrameToBitmap(frame);
  ASSERT_TRUE(bitmap);
  const platform::gdi::Dib& dib = bitmap->dib();
  EXPECT_FALSE(dib.isBottomUp());
  EXPECT_EQ(dib.header().biSizeImage, 24u);
  EXPECT_EQ(frame.pixels[0], 20);  // the caller's frame now holds B, G, R
  EXPECT_EQ(dib.pixel(0, 0), platform::gdi::RGB(0, 10, 20));
  EXPECT_EQ(dib.pixel(2, 1), platform::gdi::RGB(150, 160, 170));

  RgbFrame shortFrame;
  shortFrame.width = 4;
  shortFrame.height = 4;
  shortFrame.pixels.assign(47, 1);
  EXPECT_FALSE(RgbFrameToBitmap(shortFrame));
  EXPECT_EQ(shortFrame.pixels[0], 1);
  RgbFrame empty;
  EXPECT_FALSE(RgbFrameToBitmap(empty));

  // A sample for a person to look at: a 64 x 48 gradient.
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    RgbFrame ramp;
    ramp.width = 64;
    ramp.height = 48;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ramp.pixels.insert(ramp.pixels.end(), {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5), 128});
    platform::gdi::BitmapPtr sample = RgbFrameToBitmap(ramp);
    ASSERT_TRUE(sample);
    std::filesystem::create_directories(out);
    EXPECT_EQ(platform::gdi::writeBmpFile(std::string(out) + "/live-frame-red-right-green-down.bmp", sample->dib()),
              platform::gdi::BmpStatus::Ok);
  }
}

TEST(LiveTiming, CycleAverages) {
  CLiveTimeMeasurement m;
  EXPECT_EQ(m.SetEnd(5, 0), 0);
  EXPECT_EQ(m.AverageInterval(), 0u);
  EXPECT_EQ(m.AverageDuration(), 0u);
  EXPECT_EQ(m.AddStart(960), 0);  // the first request sets the reference
  EXPECT_EQ(m.LastEnd(), 960);
  m.Reset();
  EXPECT_EQ(m.LastEnd(), 0);

  // Reference 960, then three frames.
  m.AddStart(960);
  m.StartNextCycle();  // an unanswered request: the reference becomes 0 again
  EXPECT_EQ(m.LastEnd(), 0);
  m.AddStart(960);
  m.SetEnd(960, 0);
  m.StartNextCycle();
  EXPECT_EQ(m.LastEnd(), 960);
  const int32_t pairs[][2] = {{1000, 1040}, {1100, 1135}, {1200, 1245}};
  for (const auto& p : pairs) {
    const int i = m.AddStart(p[0]);
    EXPECT_EQ(m.SetEnd(p[1], i), i);
  }
  EXPECT_EQ(m.LastEnd(), 960);  // a later request leaves a set reference
  EXPECT_EQ(m.SetEnd(7, 3), 3);  // beyond the list: nothing changes
  EXPECT_EQ(m.AverageInterval(), 95u);
  EXPECT_EQ(m.AverageDuration(), 40u);
  m.StartNextCycle();
  EXPECT_EQ(m.LastEnd(), 1245);
  EXPECT_EQ(m.Count(), 0u);

  // An arrival before the reference (a tick count that wrapped) is summed as unsigned.
  m.AddStart(1300);
  m.SetEnd(1200, 0);
  EXPECT_EQ(m.AverageInterval(), static_cast<uint32_t>(1200 - 1245));
}

}  // namespace
}  // namespace pelmora
