// The pen-camera and Vi converters: the companding tables, the Vi enhancer presets, the Vi
// parameter block, and whole frames of pen-camera and Vi recordings opened through the factory
// (stretched and doubled rows, uniform flat fields, the library converter beside them).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "jd_pkvd_fc/fc/Clut.h"
#include "jd_pkvd_fc/fc/CompandedFc.h"
#include "jd_pkvd_fc/fc/ViEnhance.h"
#include "jd_pkvd_fc/fc/ViFc.h"
#include "jd_pkvd_fc/fc/ViSections.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/testing/ViFixture.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

TEST(CompandingTables, BuiltSegmentsAndTheirComposition) {
  CPreDecomp pre;
  pre.Build();
  CPost post;
  post.Build(0);
  const std::pair<int, int> preCases[] = {{0, 0}, {235, 470}, {236, 470}, {305, 1022}, {306, 1023}, {1023, 1023}};
  for (auto [in, out] : preCases) EXPECT_EQ(pre.Get(in), out) << "pre " << in;
  const std::pair<int, int> postCases[] = {{470, 470}, {471, 470}, {475, 471}, {634, 510}, {635, 511}, {2048, 511}};
  for (auto [in, out] : postCases) EXPECT_EQ(post.Get(in), out) << "post " << in;
  for (auto [s, out] : {std::pair{470, 470}, {1023, 511}})
    EXPECT_EQ(post.Get(pre.Get(s >> 1)), out) << s;
  EXPECT_THROW(CLUT({5, 2}, {0, 10}), Range<short>::illegal);
  int16_t values[3] = {-5, 100, 3000};
  pre.Apply(values, values, 3, 0);  // inputs outside the table are held to its ends
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 200);
  EXPECT_EQ(values[2], 1023);
}

TEST(ViEnhanceTest, LevelsOfSettingsAndFlatKernels) {
  const std::pair<int, int> settings[] = {{5, 0}, {16, 0}, {2, 1}, {4, 2}, {11, 4}, {15, 8}};
  for (auto [setting, level] : settings) EXPECT_EQ(ViEnhance::LevelOfSetting(setting), level) << setting;
  ViEnhance e;
  e.ResizeKernels(5, 5);
  for (int level = 0; level <= 8; ++level) {
    ASSERT_TRUE(e.SetLevel(level));
    int sum = 0;
    for (int32_t w : e.GetKernelA().weights) sum += w;
    EXPECT_EQ(sum, 50) << level;
  }
  e.SetLevel(9);
  EXPECT_TRUE(e.GetKernelA().weights.empty());
  EXPECT_TRUE(e.SetLevel(3));  // a later preset loads again
  EXPECT_EQ(e.GetKernelA().weights[2], 150);
}

TEST(ViParameterBlock, HeaderCoefficientsAndDefaults) {
  EXPECT_EQ(ViMatrixCoefficient(0x06, 200), -12);
  EXPECT_EQ(ViMatrixCoefficient(0x00, 3), 0);
  EXPECT_EQ(ViMatrixCoefficient(0x01, 200), 25);
  RegistryScope registry(false);
  // The coefficients of the recording's current preset reach the processor's demosaic and the
  // library's block; a preset outside the eight entries the record holds gives the pen
  // camera's.
  const std::array<int8_t, 12> recorded = {16, 16, -3, 9, 0, 31, 31, 0, -8, 12, 40, -63};
  std::array<int8_t, 12> pen{};
  std::copy(std::begin(JdPenFc::kCoefficients), std::end(JdPenFc::kCoefficients), pen.begin());
  const struct {
    int16_t preset;
    std::array<int8_t, 12> expected;
  } cases[] = {{3, recorded}, {9, pen}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    ViOptions o;
    o.matrixPreset = c.preset;
    o.coefficients = recorded;
    ViRecording rec(o);
    FcRecording file(rec.path);
    ASSERT_EQ(file.Family(), RecordingFamily::Vi);
    auto fc = Make(file, 1);
    const auto& vi = dynamic_cast<ViFc&>(*fc);
    const auto& play = dynamic_cast<const ViFcPlay&>(*vi.play);
    EXPECT_EQ(ViCoefficients(play), c.expected);
    const auto block = BuildViDspBlock(play, dynamic_cast<const ViFcFsz&>(*vi.fsz));
    EXPECT_EQ(block[0] | (block[1] << 8), 512);
    EXPECT_EQ(block[2] | (block[3] << 8), 4096);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 4), 4), "VIDP");
    EXPECT_EQ(block[82] | (block[83] << 8), 0xFF00);  // gain step bytes b - 256
    EXPECT_EQ(block[284], 8);
    EXPECT_EQ(block[285], 8);
    for (size_t i = 0; i < 12; ++i) {
      int32_t v = 0;
      std::memcpy(&v, block.data() + 16 + 4 * i, 4);
      EXPECT_EQ(v, c.expected[i] * 1024) << i;
    }
  }
}

// A flat frame develops into a uniform picture; rows stretched by 1.6 (pen, ZR2) or doubled
// (vi); the library converters of the same recordings develop too.
TEST(CompandedFcTest, PenCameraFlatFieldAndGeometry) {
  RegistryScope registry;
  JdFixtureOptions o;
  o.deviceType = "jdp5";
  o.flatFpn = true;
  o.height = 240;  // the pen camera shows 240 rows
  o.sensorHeight = 244;
  o.withDefects = false;
  o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 500)};
  JdRecording rec(o);
  FcRecording file(rec.path);
  auto fc = Make(file, 1);
  ASSERT_EQ(fc->kind, 4);
  EXPECT_TRUE(fc->fsz->GetVerticalStretch());
  BitmapInfoHeader header;
  fc->GetBitmapInfo(header);
  EXPECT_EQ(header.biHeight, 384);  // 240 rows x 1.6
  const int w = o.width, rows = 384;
  std::vector<uint8_t> out(size_t(w) * rows * 3);
  try {
    fc->SetImage(file.ReadFrame(0, 0));
    fc->conv(out.data());
  } catch (const ulvo::ulvoException& e) {
    FAIL() << e.file << ":" << e.line << " " << e.message;
  }
  const Bgr centre = PixelAt(out, OutIndex(0, rows / 2, w / 2, w, rows));
  for (int i = 6; i < rows - 6; ++i)
    for (int k = 4; k < w - 4; ++k) ASSERT_EQ(PixelAt(out, OutIndex(0, i, k, w, rows)), centre);
  ASSERT_TRUE(fc->SetRotate(90));
  fc->GetBitmapInfo(header);
  EXPECT_EQ(header.biWidth, 384);
  EXPECT_EQ(header.biHeight, w);
  fc->SetKnee(1);
  EXPECT_EQ(dynamic_cast<CompandedFc&>(*fc).lumaCurve.GetKneeType(), 3);
  fc->SetEnh(15);
  EXPECT_EQ(fc->enhancer->GetLevel(), 8);
  auto library = Make(file, 2);
  EXPECT_EQ(library->kind, 2);
}

TEST(CompandedFcTest, ViDoublesAndZr2StretchesRows) {
  for (bool zr2 : {false, true}) {
    SCOPED_TRACE(zr2 ? "ZR2" : "vi");
    RegistryScope registry;
    ViOptions o;
    o.zr2 = zr2;
    o.height = zr2 ? 240 : 48;  // a ZR2 frame shows 240 of its rows
    ViRecording rec(o);
    FcRecording file(rec.path);
    for (int cls : {1, 2}) {
      SCOPED_TRACE(cls);
      auto fc = Make(file, cls);
      EXPECT_EQ(fc->kind, cls == 1 ? 5 : 6);
      BitmapInfoHeader header;
      fc->GetBitmapInfo(header);
      const int rows = zr2 ? 128 * o.height / 80 : 2 * o.height - 2;
      EXPECT_EQ(header.biHeight, rows);
      std::vector<uint8_t> out(size_t(o.width) * rows * 3);
      fc->SetImage(file.ReadFrame(0, 0));
      fc->conv(out.data());
      const Bgr centre = PixelAt(out, OutIndex(0, rows / 2, o.width / 2, o.width, rows));
      EXPECT_GT(centre.g, 64) << "a flat grey frame develops to a lit picture";
      for (int i = 8; i < rows - 8; ++i)
        for (int k = 8; k < o.width - 8; ++k)
          ASSERT_EQ(PixelAt(out, OutIndex(0, i, k, o.width, rows)), centre) << i << "," << k;
    }
  }
}

}  // namespace
