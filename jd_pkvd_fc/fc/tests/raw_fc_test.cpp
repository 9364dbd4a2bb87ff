// The raw converters over raw camera files opened through the factory: bytes widened to 10-bit
// samples, colour bars pixel by pixel on the processor, the phases of colour and monochrome
// files, the knee type, correction off until switched on, and the Develix converter agreeing
// with the processor on grey steps.

#include <gtest/gtest.h>

#include "jd_pkvd_fc/fc/GammaPresets.h"
#include "jd_pkvd_fc/fc/RawFc.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/testing/RawFixture.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

std::unique_ptr<BaseFc> MakeRaw(FcRawRecording& file, int cls) {
  try {
    return file.CreateConverter(cls);
  } catch (const ulvo::ulvoException& e) {
    throw std::runtime_error(std::to_string(e.code) + " " + e.message);
  }
}

const std::vector<std::array<uint8_t, 3>> kByteBars = {
    {100, 100, 100}, {175, 75, 62}, {62, 162, 75}, {50, 75, 175}};

TEST(RawFcTest, DevelopsColourBarsAndWidensBytes) {
  RegistryScope registry(false);
  RawOptions o;
  RawRecording probe(o);
  std::vector<uint8_t> bright(size_t(o.width) * o.height, 255);
  o.frames = {probe.Mosaic(kByteBars), bright};
  RawRecording rec(o);
  FcRawRecording file(rec.path);
  auto fc = MakeRaw(file, 1);
  EXPECT_EQ(fc->kind, 1);
  EXPECT_FALSE(fc->IsFpnEnabled());
  EXPECT_EQ(fc->bayer.GetColumnPhase(), 1);
  EXPECT_EQ(fc->bayer.GetRowPhase(), 0);
  const int w = o.width, h = o.height;
  std::vector<uint8_t> out(size_t(w) * h * 3);
  fc->SetImage(file.ReadFrame(1));
  fc->conv(out.data());
  for (int i = 3; i < h - 3; ++i)
    for (int k = 0; k < w; ++k) {
      if (!InsideBar(k, w, 4)) continue;
      const auto& b = kByteBars[size_t(k) * 4 / size_t(w)];
      const std::array<uint16_t, 3> levels = {uint16_t(4 * b[0]), uint16_t(4 * b[1]), uint16_t(4 * b[2])};
      const auto v = PlaneValues(*fc, levels, PatternPosition(*fc, i, k));
      ASSERT_EQ(PixelAt(out, OutIndex(0, i, k, w, h)), ExpectedPixel(*fc, v[0], v[1], v[2]))
          << i << "," << k;
    }
  fc->SetImage(file.ReadFrame(2));
  std::vector<int16_t> decoded(size_t(w) * h);
  ASSERT_TRUE(fc->DecodeFrameTo(decoded));
  EXPECT_EQ(decoded[0], 1020);
  EXPECT_EQ(fc->GetPkvdPixel(0, 0), 0);
}

TEST(RawFcTest, MonochromePhasesKneeTypeAndCorrectionSwitch) {
  RegistryScope registry(false);
  RawOptions o;
  o.monochrome = true;
  RawRecording rec(o);
  FcRawRecording file(rec.path);
  auto fc = MakeRaw(file, 0);
  EXPECT_TRUE(fc->IsMonochrome());
  EXPECT_EQ(fc->bayer.GetColumnPhase(), 0);
  EXPECT_EQ(fc->bayer.GetRowPhase(), 0);
  EXPECT_EQ(fc->GetPixelFilter(0, 0), 0);
  fc->SetKnee(1);
  EXPECT_EQ(dynamic_cast<F2JdGamma&>(*fc->toneCurve[0]).GetKneeType(), 3);
  fc->SetKnee(0);
  EXPECT_EQ(dynamic_cast<F2JdGamma&>(*fc->toneCurve[0]).GetKneeType(), 1);
  fc->SetFpnEnabled(true);
  EXPECT_TRUE(fc->IsFpnEnabled());
}

// Grey steps agree within 16 levels of 255: the library's raw device type takes out a black
// level of 16 that the processor path does not.
TEST(RawSDCFcTest, DevelixAgreesWithTheProcessorOnGreySteps) {
  RegistryScope registry;
  RawOptions o;
  o.width = 128;
  RawRecording probe(o);
  const std::vector<std::array<uint8_t, 3>> greys = {
      {30, 30, 30}, {60, 60, 60}, {90, 90, 90}, {120, 120, 120}};
  o.frames = {probe.Mosaic(kByteBars), probe.Mosaic(greys)};
  RawRecording rec(o);
  FcRawRecording file(rec.path);
  std::vector<std::vector<std::array<double, 3>>> steps;
  for (int cls : {1, 2}) {
    auto fc = MakeRaw(file, cls);
    fc->SetMatrixCorrect(0);
    std::vector<uint8_t> out(size_t(o.width) * o.height * 3);
    for (uint32_t f : {1u, 2u}) {
      fc->SetImage(file.ReadFrame(f));
      fc->conv(out.data());
      const auto means = BarMeans(out, o.width, o.height, 4, 6);
      if (f == 1) ExpectGreyAndBarColours(means, 2.0);
      else steps.push_back(means);
    }
    if (cls == 2) {
      EXPECT_EQ(fc->kind, 9);
      EXPECT_EQ(fc->conv2(2, out.data()), 333);
      EXPECT_EQ(fc->__get_binning_type(), -1);
      fc->SetLutSel(2);
      EXPECT_EQ(fc->lutSel, 2);
    }
  }
  for (size_t bar = 0; bar < 4; ++bar)
    for (size_t c = 0; c < 3; ++c)
      EXPECT_NEAR(steps[0][bar][c], steps[1][bar][c], 16.0) << "step " << bar << " colour " << c;
}

}  // namespace
