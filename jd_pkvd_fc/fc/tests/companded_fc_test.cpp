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

// The recording's own tables reach the library's block and the processor converter: the
// white-balance presets (26-byte records of an exponent and a mantissa byte a colour, half the
// mantissa shifted by the exponent), the tone sets of the gamma selections, the aperture sets of
// the enhancement selections, the gains of the colour differences and the level tables the gain
// settings select; the frame-size block's size mode and black offset set the filter pattern and
// the post table.
TEST(ViParameterBlock, RecordedTablesReachTheBlockAndTheConverter) {
  RegistryScope registry(false);
  constexpr size_t kRec = 48;  // the recording block behind the play section's head
  ViOptions o;
  auto play = [&](size_t at, int byte) { o.playBytes.emplace_back(kRec + at, static_cast<uint8_t>(byte)); };
  auto fsz = [&](size_t at, int byte) { o.fszBytes.emplace_back(48 + at, static_cast<uint8_t>(byte)); };
  // Presets 0 to 3 of the recorder as (exponent, mantissa) for red, green and blue.
  const int presets[4][3][2] = {{{2, 128}, {1, 128}, {0, 128}},   // 256, 128, 64
                                {{2, 150}, {1, 128}, {0, 180}},   // 300, 128, 90
                                {{1, 200}, {1, 128}, {2, 75}},    // 200, 128, 150
                                {{0, 201}, {1, 128}, {20, 1}}};   // 100, 128, held at 32767
  for (size_t p = 0; p < 4; ++p)
    for (size_t c = 0; c < 3; ++c) {
      play(966 + 26 * p + 2 * c, presets[p][c][0]);
      play(966 + 26 * p + 2 * c + 6, presets[p][c][1]);
    }
  // Tone set 0 (gamma setting 2) and 2 (gamma setting 0): chroma gamma, chroma black, luminance.
  for (auto [at, byte] : {std::pair{1160, 3}, {1161, 4}, {1162, 5}, {1168, 0xFF}, {1169, 2}, {1170, 7}}) play(at, byte);
  // Aperture set 3 (enhancement 6): high gain, vertical gain, low gain.
  for (auto [at, byte] : {std::pair{1220, 0x10}, {1221, 0xFD}, {1222, 0x20}}) play(at, byte);
  play(1193, 40);
  play(1192, 0xC0);
  // Gain settings 0 dB and 12 dB select level table 2 (12 dB by a selector beyond the three),
  // 6 dB table 0.
  fsz(135, 2);
  fsz(139, 7);
  for (auto [at, byte] : {std::pair{546, 0x93}, {547, 0x10}, {548, 0x20}, {549, 0x30}, {162, 0x05}, {163, 0x01}}) fsz(at, byte);
  fsz(5, 2);     // size mode 2
  fsz(133, 16);  // the black offset of the post table
  ViRecording rec(o);
  FcRecording file(rec.path);
  auto fc = Make(file, 1);
  const auto& vi = dynamic_cast<ViFc&>(*fc);
  const auto& viPlay = dynamic_cast<const ViFcPlay&>(*vi.play);
  const auto& viFsz = dynamic_cast<const ViFcFsz&>(*vi.fsz);

  const std::array<uint8_t, 512> block = BuildViDspBlock(viPlay, viFsz);
  auto i32 = [&](size_t at) {
    int32_t v = 0;
    std::memcpy(&v, block.data() + at, 4);
    return v;
  };
  auto u16 = [&](size_t at) { return block[at] | (block[at + 1] << 8); };
  // Presets 4, 1, 2, 3 of the block are the recorder's presets 0 to 3.
  const int gains[4][3] = {{256, 128, 64}, {300, 128, 90}, {200, 128, 150}, {100, 128, 32767}};
  for (size_t k = 0; k < 4; ++k)
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(i32(176 + 16 * k + 4 * c), gains[k][c] * 512) << k << "," << c;
  const int8_t levels[3][3] = {{7, -1, 2}, {5, 3, 4}, {0, 0, 0}};  // gamma settings 0, 2, 4
  for (size_t i = 0; i < 3; ++i)
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(static_cast<int8_t>(block[128 + 16 * i + k]), levels[i][k]) << i;
  EXPECT_EQ(i32(240), 0);
  EXPECT_EQ(i32(256), 40 * 1024);
  EXPECT_EQ(i32(260), -64 * 1024);
  EXPECT_EQ(i32(272 + 48), 0x20 * 2048);
  EXPECT_EQ(i32(276 + 48), 0x10 * 2048);
  EXPECT_EQ(i32(280 + 48), -3 * 2048);
  const int steps[3][4] = {{0x13, 0xFF10, 0xFF20, 0xFF30}, {0x05, 0xFF01, 0xFF00, 0xFF00}, {0x13, 0xFF10, 0xFF20, 0xFF30}};
  for (size_t s = 0; s < 3; ++s)
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(u16(80 + 16 * s + 2 * k), steps[s][k]) << s << "," << k;

  // The processor converter starts from the recorded presets (in the recorder's order 4, 1, 2, 3
  // of the presets it keeps) and the frame-size block's pattern and offset.
  const struct {
    size_t preset;
    double r, g, b;
  } expected[] = {{4, 2.0, 1.0, 0.5}, {1, 300 / 128.0, 1.0, 90 / 128.0}, {2, 200 / 128.0, 1.0, 150 / 128.0}, {0, 200 / 128.0, 1.0, 150 / 128.0}};
  for (const auto& e : expected) {
    EXPECT_DOUBLE_EQ(vi.wbPreset[e.preset].GetR(), e.r) << e.preset;
    EXPECT_DOUBLE_EQ(vi.wbPreset[e.preset].GetG(), e.g) << e.preset;
    EXPECT_DOUBLE_EQ(vi.wbPreset[e.preset].GetB(), e.b) << e.preset;
  }
  EXPECT_EQ(vi.FilterPattern(), 2);
  EXPECT_EQ(vi.post.Get(0), 16);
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
