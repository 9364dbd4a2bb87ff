// The conversion settings handed to the shared writers and superimposition, the codec texts
// from the control's string table, and the converter's size and placement rules.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "fcdl/FcDst.h"
#include "zeloax3/FcDL/FcCodecTexts.h"
#include "zeloax3/FcDL/FcConverterChoice.h"
#include "zeloax3/FcDL/FcSettings.h"
#include "zeloax3/FcDL/PkvFcLayout.h"

namespace zeloax3 {
namespace {

// Sets LC_ALL for the scope and restores it.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* value) {
    if (const char* v = std::getenv("LC_ALL")) saved_ = v;
    setenv("LC_ALL", value, 1);
  }
  ~ScopedLocale() {
    if (saved_) setenv("LC_ALL", saved_->c_str(), 1);
    else unsetenv("LC_ALL");
  }

 private:
  std::optional<std::string> saved_;
};

TEST(FcCodecTexts, WritersTakeTheControlsTextsInTheUsersLanguage) {
  InstallFcCodecTexts();
  std::string text;
  {
    ScopedLocale japanese("ja_JP.UTF-8");
    EXPECT_EQ(fcdl::CodecDescription(fcdl::kFourCcDib, text), 1);
    EXPECT_EQ(text, "全フレーム(未圧縮)");
    EXPECT_EQ(fcdl::CodecDescription(fcdl::kFourCcMjpg, text), 1);
    EXPECT_EQ(text, "MJPEG");
  }
  {
    ScopedLocale english("en_US.UTF-8");
    EXPECT_EQ(fcdl::CodecDescription(fcdl::kFourCcDib, text), 1);
    EXPECT_EQ(text, "(uncompress)");
  }
  fcdl::SetFcDstCodecTexts({});
}

CFcParams ChangedParams() {
  CFcParams p;
  p.outputFolder = "/out";
  p.outputName = "shot.avi";
  p.FcFileType = 10;
  p.FcAviFcc = 0x47504A4D;
  p.FcAviQuality = 5000;
  p.FcAviKeyFrm = 3;
  p.FcAviBPS = 9000;
  p.FcAviSoftMjpg = 1;
  p.FcAviFpsScale = 2;
  p.FcAviFpsRate = 25;
  p.FcAviCompState = "0A0B";
  p.FcSiType = 3, p.FcSiFrmType = 2, p.FcSiFontSize = 1, p.FcSiComment = 1, p.FcSiCommentPos = 2;
  p.FcSiID = 1, p.FcSiScene = 1, p.FcSiTrg = 1, p.FcSiTrgTim = 1, p.FcSiFrame = 1, p.FcSiName = 1;
  p.FcSiCID = 1, p.FcSiRRate = 1, p.FcSiShut = 1, p.FcSiDevType = 1;
  p.FcSiImgSw = 1, p.FcSiImgFname = "logo.bmp", p.FcSiImgSize = 2;
  p.FcSiImgWS = 10, p.FcSiImgWM = 20, p.FcSiImgWL = 30, p.FcSiImgPos = 1, p.FcSiImgOff = 7;
  p.FcConvPps = 250;
  return p;
}

TEST(FcSettings, WriterAndSuperimpositionFieldsComeFromTheNodesSettings) {
  const CFcParams p = ChangedParams();
  const fcdl::FcDstParams d = FcDstParamsOf(p);
  EXPECT_EQ(d.outputFolder, "/out");
  EXPECT_EQ(d.outputName, "shot.avi");
  EXPECT_EQ(d.FcFileType, 10);
  EXPECT_EQ(d.FcAviFcc, 0x47504A4Du);
  EXPECT_EQ(d.FcAviQuality, 5000);
  EXPECT_EQ(d.FcAviKeyFrm, 3);
  EXPECT_EQ(d.FcAviBPS, 9000);
  EXPECT_EQ(d.FcAviSoftMjpg, 1);
  EXPECT_EQ(d.FcAviFpsScale, 2);
  EXPECT_EQ(d.FcAviFpsRate, 25);
  EXPECT_EQ(d.FcAviCompState, "0A0B");

  const fcdl::SiSettings s = SiSettingsOf(p);
  EXPECT_EQ(s.outputName, "shot.avi");
  EXPECT_EQ(s.FcFileType, 10);
  EXPECT_EQ(s.FcSiType, 3u);
  EXPECT_EQ(s.FcSiFrmType, 2u);
  EXPECT_EQ(s.FcSiFontSize, 1u);
  EXPECT_EQ(s.FcSiComment, 1);
  EXPECT_EQ(s.FcSiCommentPos, 2);
  for (auto v : {s.FcSiID, s.FcSiScene, s.FcSiTrg, s.FcSiTrgTim, s.FcSiFrame, s.FcSiName, s.FcSiCID,
                 s.FcSiRRate, s.FcSiShut, s.FcSiDevType, s.FcSiImgSw})
    EXPECT_EQ(v, 1);
  EXPECT_EQ(s.FcSiImgFname, "logo.bmp");
  EXPECT_EQ(s.FcSiImgSize, 2u);
  EXPECT_EQ(s.FcSiImgWS, 10);
  EXPECT_EQ(s.FcSiImgWM, 20);
  EXPECT_EQ(s.FcSiImgWL, 30);
  EXPECT_EQ(s.FcSiImgPos, 1);
  EXPECT_EQ(s.FcSiImgOff, 7);
  EXPECT_EQ(s.FcConvPps, 250u);
  EXPECT_EQ(s.drawAlways, 0);

  // A new record gives the superimposition's own initial values.
  const fcdl::SiSettings fresh = SiSettingsOf(CFcParams{});
  const fcdl::SiSettings initial;
  EXPECT_EQ(fresh.outputName, initial.outputName);
  EXPECT_EQ(fresh.FcSiCommentPos, initial.FcSiCommentPos);
  EXPECT_EQ(fresh.FcSiImgWS, initial.FcSiImgWS);
  EXPECT_EQ(fresh.FcSiImgWL, initial.FcSiImgWL);
  EXPECT_EQ(fresh.FcSiImgOff, initial.FcSiImgOff);
}

TEST(FcConverterChoice, ByDeviceCodeAndConversionType) {
  struct Case {
    const char* code;
    std::int32_t fcType;
    const char* className;
    std::int32_t keptType;
  };
  const Case cases[] = {
      {"jd3 ", 2, "T3FcSDC", 2},       {" JD3R", 4, "T3FcGPU", 4},     {"jdr3", 5, "T3FcSDC", 5},
      {"jdt4", 7, "T4FcGPU", 7},       {"JDT5    ", 6, "T4FcSDC", 6},  {"jdr4", 8, "T3FcGPU", 8},
      {"jd6", 4, "Jd6KFcGPU", 4},      {"jdr6", 2, "Jd6KFcSDC", 2},    {"jdr5", 2, "T3FcSDC", 2},
      {"jdu5", 4, "Zr5QsFcGPU", 4},    {"jhu5", 5, "Zr5QsFcSDC", 5},   {"jhr6", 8, "Jd6KFcGPU", 8},
      {"jhr5", 7, "T3FcGPU", 7},       {"jdq5", 2, "ZR5Qn3FcSDC", 2},  {"jhq5", 4, "Zr5Qn3FcGPU", 4},
      {"jdp5", 4, "JdPenFcSDC", 2},    {"jhp5 ", 8, "JdPenFcSDC", 2},  {"jdp5", 5, "JdPenFcSDC", 5},
      {"jd4", 2, "", 2},               {"jd4", 4, "", 4},              {"jd3x", 2, "", 2},
      {"", 2, "", 2},                  {"j d3", 2, "", 2},
  };
  for (const Case& c : cases) {
    const FcConverterChoice choice = ChooseFcConverter(c.code, c.fcType, 0, 0);
    EXPECT_EQ(FcConverterClassName(choice), c.className) << "'" << c.code << "' type " << c.fcType;
    EXPECT_EQ(choice.fcType, c.keptType) << "'" << c.code << "' type " << c.fcType;
    EXPECT_EQ(choice.model == FcModel::None, std::string(c.className).empty()) << c.code;
  }
  // A mirror setting of 1 or 2 exchanges 90 and 270 degrees; other angles and settings stay.
  struct Turn {
    std::int16_t angle, second, expected;
  };
  for (const Turn& t : {Turn{90, 1, 270}, Turn{270, 2, 90}, Turn{90, 0, 90}, Turn{270, 3, 270}, Turn{180, 1, 180}}) {
    const FcConverterChoice choice = ChooseFcConverter("jd3", 2, t.angle, t.second);
    EXPECT_EQ(choice.angle, t.expected) << t.angle << " with " << t.second;
    EXPECT_EQ(choice.second, t.second);
    EXPECT_EQ(choice.nodeAngle, t.angle);  // the converters make the exchange themselves
  }
  EXPECT_EQ(ChooseFcConverter(" JDT5  ", 2, 0, 0).code, "jdt5");
}

TEST(PkvFcLayout, MirrorBitsAndPlacement) {
  struct Case {
    std::uint16_t flip;
    std::int16_t rotation;
    std::uint16_t applied;
    FcPlacement placement;  // on a 100 x 50 surface
  };
  const Case cases[] = {
      {0, 0, 0, {0, 0, 100, 50}},       {1, 0, 1, {0, 49, 100, -50}},
      {2, 180, 2, {99, 0, -100, 50}},   {3, 0, 3, {99, 49, -100, -50}},
      {1, 90, 2, {99, 0, -100, 50}},    {2, 270, 1, {0, 49, 100, -50}},
      {3, 90, 3, {99, 49, -100, -50}},
  };
  for (const Case& c : cases) {
    const std::uint16_t applied = MirrorForRotation(c.flip, c.rotation);
    EXPECT_EQ(applied, c.applied) << c.flip << " at " << c.rotation;
    EXPECT_EQ(PlaceOnSurface(applied, 100, 50), c.placement) << c.flip << " at " << c.rotation;
  }
  // Full size without a mirror is written straight; a mirror alone forces the stretch copy.
  EXPECT_FALSE(NeedsStretch(0, 0));
  EXPECT_TRUE(NeedsStretch(0, 1));
  EXPECT_TRUE(NeedsStretch(0, 2));
  EXPECT_TRUE(NeedsStretch(1, 0));
}

TEST(PkvFcLayout, SurfaceAndOutputSizes) {
  CFcParams p;
  FcSurfaceSizes s = SurfaceSizesOf(p, 1024, 768);
  EXPECT_EQ(s.surfaceWidth, 1024);
  EXPECT_EQ(s.outputHeight, 768);
  p.FcResizeType = 1;
  s = SurfaceSizesOf(p, 1023, 767);
  EXPECT_EQ(s.outputWidth, 511);
  EXPECT_EQ(s.outputHeight, 383);
  p.FcCutSw = 1, p.FcCutW = 320, p.FcCutH = 240, p.FcResizeType = 2;
  s = SurfaceSizesOf(p, 1024, 768);
  EXPECT_EQ(s.surfaceWidth, 320);
  EXPECT_EQ(s.surfaceHeight, 240);
  EXPECT_EQ(s.outputWidth, 80);
  EXPECT_EQ(s.outputHeight, 60);
  // The raw outputs are developed unturned.
  EXPECT_EQ(OutputRotation(0, 90), 90);
  for (int type : {6, 7, 8}) EXPECT_EQ(OutputRotation(type, 270), 0);
}

TEST(PkvFcLayout, ImageOffsetInTheFrameRecord) {
  EXPECT_EQ(FrameDataBytes(3), 24u);
  EXPECT_EQ(FrameDataBytes(0xFFFFFFFFu), 0xFFFFFFFFull * 8);
  EXPECT_EQ(FrameImageOffset(0, 0, 0, 1024), 0u);        // no per-frame data
  EXPECT_EQ(FrameImageOffset(0, 0, 4096, 1024), 0u);     // flags clear: the count is not used
  EXPECT_EQ(FrameImageOffset(1, 0, 24, 1024), 24u);      // data before the image
  EXPECT_EQ(FrameImageOffset(4, 4, 24, 1024), 0u);       // data after the image
  EXPECT_EQ(FrameImageOffset(1, 0, 1024, 1024), std::nullopt);  // no image left
  EXPECT_EQ(FrameImageOffset(4, 4, FrameDataBytes(0xFFFFFFFFu), 1024), std::nullopt);
}

TEST(PkvFcLayout, OutputKindsAndWorkBuffers) {
  for (int type : {1, 3, 7, 10}) EXPECT_TRUE(IsMonochromeOutput(type)) << type;
  for (int type : {0, 2, 4, 5, 6, 8}) EXPECT_FALSE(IsMonochromeOutput(type)) << type;
  EXPECT_EQ(WorkBufferLayoutOf(6), (FcWorkBufferLayout{0, 1, 2, false}));
  EXPECT_EQ(WorkBufferLayoutOf(7), (FcWorkBufferLayout{4, 1, 2, true}));
  EXPECT_EQ(WorkBufferLayoutOf(8), (FcWorkBufferLayout{6, 3, 6, true}));
  EXPECT_EQ(WorkBufferLayoutOf(0), std::nullopt);
  EXPECT_EQ(WorkBufferBytes(*WorkBufferLayoutOf(8), 1024 * 1024), 6u * 1024 * 1024);
  EXPECT_EQ(WorkBufferBytes(*WorkBufferLayoutOf(8), ~0ull / 2), std::nullopt);
}

}  // namespace
}  // namespace zeloax3
