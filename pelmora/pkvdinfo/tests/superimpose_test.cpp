// The superimposed texts and the text operations of a recorded file, on generated recordings
// whose properties the server is made to answer.
#include <gtest/gtest.h>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "pelmora/pkvdfiles/tests/ServerSetup.h"
#include "pelmora/pkvdinfo/PkvdSuperimpose.h"
#include "pelmora/pkvdinfo/RecordingTexts.h"
#include "pelmora/pkvdinfo/testing/FamilyRecordings.h"

namespace pelmora {
namespace {

namespace com = platform::com;
using testkit::OpenFamilyRecording;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new testkit::ServerEnvironment);

#define ID(name) jd_pkvd_fc::DISPID_JdPkvdFc_##name

PkvdSuperimposeTexts Counter(testkit::OpenRecording& r, int type, bool highResolution, FramePos pos) {
  PkvdSuperimposeSettings settings;
  settings.frameNumberType = type;
  settings.highResolution = highResolution;
  PkvdSuperimposeBuilder builder(*r.document, settings);
  PkvdSuperimposeTexts texts;
  builder.BuildFrameCounterText(pos, r.document->GetBlockList(), r.client.GetFrameRate(), texts);
  return texts;
}

TEST(Superimpose, FrameCounterInEveryDisplayType) {
  auto r = OpenFamilyRecording("jd");  // 500 frames a second, block 0 from 24/03/05 06:07:08.009
  const std::tuple<int, bool, const char*, const char*> cases[] = {
      {0, false, "Frame", "+00000004"},
      {1, false, "Time", "+00000.008000"},
      {1, true, "Time", "+00000008.0000"},
      {2, false, "Time", "06:07:08.017000"},
      {2, true, "Time", "06:07:08.0170000"},
      {3, false, "Time", "+00000008.000"},
  };
  for (auto [type, hr, label, value] : cases) {
    const PkvdSuperimposeTexts t = Counter(*r, type, hr, {0, 4});
    EXPECT_EQ(t.frameLabel, label) << type << hr;
    EXPECT_EQ(t.frameValue, value) << type << hr;
  }
  EXPECT_EQ(Counter(*r, 0, false, {0, -12}).frameValue, "-00000012");
  EXPECT_EQ(Counter(*r, 1, false, {0, 4}).triggerTime, "24/03/05 06:07:08.009000");
}

TEST(Superimpose, EstWithoutTimeStampsShowsPlaceholders) {
  auto r = OpenFamilyRecording("jd", {{ID(ESTMode), com::Variant(int16_t{1})}});
  EXPECT_EQ(Counter(*r, 2, false, {0, 4}).frameValue, "--:--:--.------");
  EXPECT_EQ(Counter(*r, 1, false, {0, 4}).frameValue, "------.------");
}

TEST(Superimpose, ItemsOfAFrame) {
  auto r = OpenFamilyRecording("jd", {{ID(ESTMode), com::Variant(int16_t{1})},
                                      {ID(TriggerSelect), com::Variant(int16_t{7})},
                                      {ID(DrpFirmwareSN), com::Variant(std::string("77"))},
                                      {ID(Comment), com::Variant(std::string("take 3"))}});
  PkvdSuperimposeSettings settings;
  settings.baseName = "rec";
  settings.fontSizeType = 2;
  settings.eventMarks = {{0, 4}};
  settings.superimposeType = 2;
  PkvdSuperimposeBuilder builder(*r->document, settings);
  PkvdSuperimposeTexts t;
  ASSERT_TRUE(builder.UpdateSuperimposeContent({0, 4}, false, false, t));
  EXPECT_EQ(t.frameRate, "EST");  // a JD file; QV and WK files show EST1
  EXPECT_EQ(t.triggerMode, "???");
  EXPECT_EQ(t.fileName, "rec");
  EXPECT_EQ(t.serial, "77");
  EXPECT_EQ(t.cameraId, "65");
  EXPECT_EQ(t.scene, "1");
  EXPECT_EQ(t.shutter, "5k");
  EXPECT_EQ(t.exposure, "5k");
  EXPECT_EQ(t.model, "jdr5");
  EXPECT_EQ(t.comment, "take 3");
  EXPECT_EQ(t.fontSize, 2);
  EXPECT_TRUE(t.eventMark);
  EXPECT_TRUE(t.eventDisplay);
  EXPECT_EQ(t.event.text, "1");

  // Converting at a limited rate shows the rate itself.
  settings.conversionFrameRate = 250;
  settings.frameRateLimit = 250;
  ASSERT_TRUE(builder.UpdateSuperimposeContent({0, 4}, true, false, t));
  EXPECT_EQ(t.frameRate, "250");
  EXPECT_EQ(t.shutter, "5k");
}

TEST(Superimpose, QvRatesAndIntensifierGate) {
  auto qv = OpenFamilyRecording("qv", {{ID(ESTMode), com::Variant(int16_t{1})}});
  PkvdSuperimposeSettings settings;
  PkvdSuperimposeTexts t;
  PkvdSuperimposeBuilder(*qv->document, settings).UpdateSuperimposeContent({0, 0}, false, false, t);
  EXPECT_EQ(t.frameRate, "EST1");

  auto ii = OpenFamilyRecording("jd", {{ID(IISupport), com::Variant(int32_t{1})},
                                       {ID(IIGate), com::Variant(std::string("12345"))}});
  PkvdSuperimposeBuilder(*ii->document, settings).UpdateSuperimposeContent({0, 0}, false, false, t);
  EXPECT_TRUE(t.showGate);
  EXPECT_EQ(t.gate, "12.3us");
}

TEST(RecordingTexts, ShutterTexts) {
  auto r = OpenFamilyRecording("jd", {{ID(ShutterValueNumerator), com::Variant(int32_t{1})},
                                      {ID(ShutterValueDenominator), com::Variant(int32_t{3})},
                                      {ID(ShutterSpeed), com::Variant(int32_t{-1})}});
  EXPECT_EQ(FormatShutter(r->client, false), "333333us");
  EXPECT_EQ(FormatShutter(r->client, true), "?us");  // an older recorder's file
  EXPECT_EQ(FormatRateOrShutter(r->client, 0, false), "333333us");
  EXPECT_EQ(ShutterTextToMicroseconds(r->client, "CUSTOM", 500, false, false), "333333");
  EXPECT_EQ(ShutterTextToMicroseconds(r->client, "1.5k", 500, false, false), "666");
  EXPECT_EQ(ShutterTextToMicroseconds(r->client, "OPEN", 500, false, false), "2000");
  EXPECT_EQ(ShutterTextToMicroseconds(r->client, "OPEN", 0, false, false), "0");  // no rate, no division

  auto ns = OpenFamilyRecording("jd", {{ID(ShutterValueNumerator), com::Variant(int32_t{1500})},
                                       {ID(ShutterValueDenominator), com::Variant(int32_t{1000000000})}});
  EXPECT_EQ(FormatShutter(ns->client, false), "1.5us");

  auto none = OpenFamilyRecording("jd", {{ID(ShutterSpeed), com::Variant(int32_t{-999})}});
  EXPECT_EQ(FormatRateOrShutter(none->client, 0, false), "");
  auto limited = OpenFamilyRecording("jd", {{ID(ShutterSpeed), com::Variant(int32_t{0})}});
  EXPECT_EQ(FormatRateOrShutter(limited->client, 250, false), "0.5k");
  EXPECT_EQ(FormatRateOrShutter(limited->client, 0, false), "OPEN");
}

TEST(RecordingTexts, ModesLutAndFrameTimes) {
  auto r = OpenFamilyRecording("jd-multi");
  EXPECT_EQ(GetRecordingModeText(r->client), "MULTI(A)");
  EXPECT_EQ(GetLutSelText(r->client), "NORMAL");
  EXPECT_EQ(GetCameraModelText(r->client), "jd ZR5");
  std::string text;
  EXPECT_TRUE(GetFrameTime2Str(r->client, false, 1, 3, text));
  EXPECT_EQ(text, "2024/03/05 06:07:09 015 000");

  auto older = OpenFamilyRecording("vi");  // an older recorder's file has no frame times
  EXPECT_FALSE(GetFrameTime2Str(older->client, false, 0, 0, text));
  EXPECT_EQ(text, "");

  auto burst = OpenFamilyRecording("jd", {{ID(TriggerSelect), com::Variant(int16_t{4})}});
  EXPECT_EQ(GetRecordingModeText(burst->client), "NORMAL");  // the recording method wins
  auto plain = OpenFamilyRecording("jd", {{ID(TriggerSelect), com::Variant(int16_t{4})},
                                          {ID(RecMethod), com::Variant(std::string())}});
  EXPECT_EQ(GetRecordingModeText(plain->client), "BURST");
  EXPECT_TRUE(IsBurstRecording(plain->client));
  EXPECT_FALSE(IsMultiRecording(plain->client));
  EXPECT_TRUE(IsMultiRecording(r->client));
  EXPECT_FALSE(IsBurstRecording(burst->client)) << "the recording method's text decides";
  auto ae = OpenFamilyRecording("tx893", {{ID(AutoExposure), com::Variant(int16_t{-32768})}});
  EXPECT_EQ(FormatAutoExposure(ae->client), "");
}

}  // namespace
}  // namespace pelmora
