// The setting tables of a parameter set: maximum exposures, the shutter and frame-rate rules,
// exposure names, custom exposures, gain and white-balance selections and register codes.

#include <gtest/gtest.h>

#include "voka_ctrl/SettingTables.h"

namespace voka_ctrl {
namespace {

TEST(VokaSettingTables, FrameRatesAndTheirMaximumExposures) {
  CV4ShutFsz t;
  EXPECT_EQ(t.FrameRates().front().name, "60");
  EXPECT_EQ(t.FrameRates()[10].name, "1000");
  EXPECT_EQ(t.FrameRates().back().name, "1500000");
  EXPECT_EQ(CV4ShutFsz::MaxExposure(60), 15833300u);
  EXPECT_EQ(CV4ShutFsz::MaxExposure(1000), 950000u);
  EXPECT_EQ(CV4ShutFsz::MaxExposure(1500000), 600u);
  EXPECT_EQ(t.FrameRate().name, "1000");
  EXPECT_EQ(t.Shutter().name, "OPEN");
  EXPECT_EQ(t.FramePeriod(), 1000000u);
  EXPECT_EQ(t.FrameRateNames().substr(0, 12), "60 100 200 3");
  EXPECT_EQ(t.MaxExposureList().substr(0, 17), "15833300 9500000 ");
  EXPECT_EQ(t.FirstShorterShutter(), 6);  // "2k": the first shorter than 1 ms
}

TEST(VokaSettingTables, ShuttersMustBeShorterThanTheFramePeriod) {
  CV4ShutFsz t;
  ASSERT_TRUE(t.SelectShutter("2k"));
  EXPECT_FALSE(t.SelectShutter("100"));  // 10 ms at 1000 frames per second
  EXPECT_EQ(t.Shutter().name, "2k");
  EXPECT_FALSE(t.SelectShutter("1k"));   // exactly one period is not shorter
  EXPECT_FALSE(t.SelectShutter("2K"));   // names are case-sensitive
  EXPECT_TRUE(t.SelectShutter("OPEN"));
  ASSERT_TRUE(t.SelectFrameRate("60"));
  EXPECT_TRUE(t.SelectShutter("100"));
  // A faster frame rate takes a shutter that no longer fits back to OPEN.
  ASSERT_TRUE(t.SelectFrameRate("1000"));
  EXPECT_EQ(t.Shutter().name, "OPEN");
  EXPECT_FALSE(t.SelectFrameRate("1001"));
  EXPECT_FALSE(t.SelectFrameRateIndex(40));
  EXPECT_EQ(t.ShutterChoiceList(false), "OPEN 2k 5k 10k 20k 50k 100k 200k 333k 950.0us");
  EXPECT_EQ(t.ShutterChoiceList(true), "OPEN 100 250 500 1k 2k 5k 10k 20k 50k 100k 200k 333k 950.0us");
}

TEST(VokaSettingTables, CustomExposureFollowsTheFrameRate) {
  CV4ShutFsz t;
  ASSERT_TRUE(t.SelectShutter("CUSTOM"));
  EXPECT_EQ(t.CustomExposure(), 950000u);
  ASSERT_TRUE(t.SelectFrameRate("1500000"));
  EXPECT_EQ(t.Shutters()[0].exposure, 600u);  // lowered to the new maximum
  EXPECT_EQ(t.CustomExposure(), 600u);
  EXPECT_EQ(t.SetCustomExposure(50), 100u);
  EXPECT_EQ(t.Shutters()[0].exposure, 50u);   // stored as given
  EXPECT_EQ(t.SetCustomExposure(555), 500u);  // rounded down to 100
  EXPECT_EQ(t.SetCustomExposure(5000), 600u);
  const auto parts = t.EffectiveExposureParts();
  EXPECT_EQ(parts[0], 0);
  EXPECT_EQ(parts[1], 0);
  EXPECT_EQ(parts[2], 6);
}

TEST(VokaSettingTables, ExposureNamesAndSetExposure) {
  CV4ShutFsz t;
  struct Case {
    uint32_t ns;
    int rate;
    const char* name;
  } cases[] = {{950000, 10, "OPEN"}, {15833300, 0, "OPEN"}, {3333, 10, "333k"}, {3334, 10, "CUSTOM"},
               {500000, 10, "2k"},   {950000, 0, "CUSTOM"}, {950000, 99, "CUSTOM"}};
  for (const Case& c : cases) EXPECT_EQ(t.ExposureName(c.ns, c.rate), c.name) << c.ns;

  EXPECT_TRUE(t.SetExposure(0, 200, 0));  // 200 us: "5k"
  EXPECT_EQ(t.Shutter().name, "5k");
  EXPECT_TRUE(t.SetExposure(0, 123, 4));  // 123.4 us: a custom exposure the camera takes
  EXPECT_EQ(t.Shutter().name, "CUSTOM");
  EXPECT_EQ(t.Shutters()[0].exposure, 123400u);
  ASSERT_TRUE(t.SelectFrameRate("1500000"));
  EXPECT_FALSE(t.SetExposure(0, 1, 0));  // 1000 ns is longer than 600 ns at 1.5 M frames/s
  EXPECT_FALSE(t.SetExposureForMode(0));
  EXPECT_EQ(t.Shutters()[0].exposure, 400u);  // three quarters of the 666 ns period, to 100 ns
}

TEST(VokaSettingTables, GainsWhiteBalanceAndEnhancement) {
  CV4Dsp d;
  EXPECT_TRUE(d.SelectGainByRatio(128));
  EXPECT_EQ(d.Gain().name, "+6db");
  EXPECT_FALSE(d.SelectGainByRatio(96));  // 1.5 lies between 1 and 2: the first wins
  EXPECT_EQ(d.Gain().name, "0db");
  EXPECT_FALSE(d.SelectGainByRatio(1000));
  EXPECT_EQ(d.Gain().name, "+12db");

  ASSERT_TRUE(d.SelectGainByRatio(128));
  EXPECT_TRUE(d.SelectWhiteBalanceByGains(218, 166));  // 9000K at twice its gains
  EXPECT_EQ(d.WhiteBalance().name, "9000K");
  EXPECT_FALSE(d.SelectWhiteBalanceByGains(109, 83));
  EXPECT_EQ(d.WhiteBalance().name, "REG");
  EXPECT_EQ(d.CameraRedGain(), 196);
  EXPECT_EQ(d.CameraGreenGain(), 128);
  EXPECT_EQ(d.CameraBlueGain(), 212);

  d.SelectEnhancementByGain(32);  // OFF, LOW and NORMAL lie 32 away: the first wins
  EXPECT_EQ(d.Enhancement().name, "OFF");
  d.SelectEnhancementByGain(120);
  EXPECT_EQ(d.Enhancement().name, "HIGH");
  EXPECT_TRUE(d.SelectEnhancement("nothing"));
  EXPECT_EQ(d.Enhancement().name, "HIGH");
  EXPECT_EQ(d.FindWhiteBalance("5000K"), 1);
  EXPECT_EQ(d.FindWhiteBalance("5000k"), -1);

  struct Code {
    uint16_t gain, code;
  } codes[] = {{0, 0}, {64, 0x0080}, {126, 0x00FC}, {127, 0x00FE}, {128, 0x0180}, {160, 0x01A0}, {600, 0x0396}};
  for (const Code& c : codes) EXPECT_EQ(CV4Dsp::GainCode(c.gain), c.code) << c.gain;
  EXPECT_EQ(d.WhiteBalanceCode(0, CV4Dsp::kBlue), CV4Dsp::GainCode(126));
}

}  // namespace
}  // namespace voka_ctrl
