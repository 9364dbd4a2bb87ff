// The F2 converters over fixture recordings opened through the factory: the one-byte coding of
// "qva0" recorders with its black level, the packed coding of the others, colour bars pixel by
// pixel on the processor, and the Develix converter (qva0 only) agreeing with the processor.

#include <gtest/gtest.h>

#include "jd_pkvd_fc/fc/F2Fc.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

// Levels the one-byte coding holds exactly (multiples of 4).
const std::vector<std::array<uint16_t, 3>> kF2Bars = {
    {400, 400, 400}, {700, 300, 248}, {248, 648, 300}, {200, 300, 700}};

JdFixtureOptions F2Options(bool qva0) {
  JdFixtureOptions o;
  o.layout = 0x20000;
  o.deviceType = qva0 ? "qva0" : "f2r5";
  o.f2Coding = qva0;
  o.withFpn = false;
  return o;
}

TEST(F2FcTest, OneByteCodingWithBlackLevelAndColourBars) {
  RegistryScope registry(false);
  JdFixtureOptions o = F2Options(true);
  o.blackLevel = 8;
  JdRecording probe(o);
  o.frames = {probe.Mosaic(kF2Bars), std::vector<uint16_t>(size_t(o.width) * o.height, 108)};
  JdRecording rec(o);
  FcRecording file(rec.path);
  ASSERT_EQ(file.Family(), RecordingFamily::F2);
  auto fc = Make(file, 1);
  EXPECT_EQ(fc->kind, 1);
  EXPECT_EQ(fc->fpnBlackOffset, 8);
  ASSERT_NE(dynamic_cast<const C8064F2Fc*>(dynamic_cast<F2Fc&>(*fc).GetDecompressor()), nullptr);
  fc->SetImage(file.ReadFrame(0, 1));
  EXPECT_EQ(fc->GetFpnPixel(5, 5), 108);       // byte 25 times 4, plus the black level
  EXPECT_EQ(fc->GetFpnPixel(10, 10), 108);     // a listed defect, corrected
  const int w = o.width, h = o.height;
  std::vector<uint8_t> out(size_t(w) * h * 3);
  fc->SetImage(file.ReadFrame(0, 0));
  fc->conv(out.data());
  for (int i = 3; i < h - 3; ++i)
    for (int k = 0; k < w; ++k) {
      if (!InsideBar(k, w, 4)) continue;
      auto bar = kF2Bars[size_t(k) * 4 / size_t(w)];
      const auto v = PlaneValues(*fc, bar, PatternPosition(*fc, i, k));
      ASSERT_EQ(PixelAt(out, OutIndex(0, i, k, w, h)), ExpectedPixel(*fc, v[0], v[1], v[2]))
          << i << "," << k;
    }
}

// Small one-byte frames develop inside the converter's buffers; a frame-size record without a
// display height gives an empty rectangle, which develops to an empty picture (it overran the
// low-pass planes and corrupted the heap).
TEST(F2FcTest, SmallOneByteFramesAndAnEmptyRectangle) {
  RegistryScope registry(false);
  for (int displayHeight : {-1, 0}) {
    SCOPED_TRACE(displayHeight);
    JdFixtureOptions o = F2Options(true);
    o.width = o.height = 8;
    o.sensorWidth = o.sensorHeight = 16;
    o.displayHeight = displayHeight;
    o.frames = {std::vector<uint16_t>(64, 400)};
    JdRecording rec(o);
    FcRecording file(rec.path);
    auto fc = Make(file, 1);
    const int rows = displayHeight < 0 ? 8 : 0;
    int w = 0, h = 0;
    fc->GetConvSize(w, h);
    EXPECT_EQ(h, rows);
    std::vector<uint8_t> out(8 * 8 * 3, 0xA5);
    fc->SetImage(file.ReadFrame(0, 0));
    fc->conv(out.data());
    const size_t written = size_t(8) * rows * 3;
    for (size_t i = written; i < out.size(); ++i) ASSERT_EQ(out[i], 0xA5) << i;
    if (rows == 0) continue;
    const Bgr centre = PixelAt(out, OutIndex(0, 4, 4, 8, 8));
    EXPECT_TRUE(centre.r == centre.g && centre.g == centre.b) << "grey develops grey";
    EXPECT_GT(centre.g, 0);
  }
}

TEST(F2FcTest, OtherRecordersUsePackedFramesAndHaveNoLibraryConverter) {
  RegistryScope registry;
  JdFixtureOptions o = F2Options(false);
  o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 333)};
  JdRecording rec(o);
  FcRecording file(rec.path);
  auto fc = Make(file, 0);
  EXPECT_EQ(fc->fpnBlackOffset, 0);
  EXPECT_EQ(dynamic_cast<const C8064F2Fc*>(dynamic_cast<F2Fc&>(*fc).GetDecompressor()), nullptr);
  fc->SetImage(file.ReadFrame(0, 0));
  EXPECT_EQ(fc->GetFpnPixel(20, 20), 333);
  try {
    file.CreateConverter(2);
    FAIL() << "served";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 213);
    EXPECT_EQ(e.message, "Not support Device Type!");
  }
}

TEST(F2SDCFcTest, DevelixAgreesWithTheProcessorAndKeepsItsGeometryRules) {
  RegistryScope registry;
  JdFixtureOptions o = F2Options(true);
  o.width = 128;
  o.sensorWidth = 136;
  JdRecording probe(o);
  const std::vector<std::array<uint16_t, 3>> greys = {
      {120, 120, 120}, {240, 240, 240}, {360, 360, 360}, {480, 480, 480}};
  o.frames = {probe.Mosaic(kF2Bars), probe.Mosaic(greys)};
  JdRecording rec(o);
  FcRecording file(rec.path);
  std::vector<std::vector<std::array<double, 3>>> steps;
  for (int cls : {1, 2}) {
    auto fc = Make(file, cls);
    fc->SetMatrixCorrect(0);
    std::vector<uint8_t> out(size_t(o.width) * o.height * 3);
    for (int32_t f : {0, 1}) {
      fc->SetImage(file.ReadFrame(0, f));
      fc->conv(out.data());
      const auto means = BarMeans(out, o.width, o.height, 4, 6);
      if (f == 0) ExpectGreyAndBarColours(means, 2.0);
      else steps.push_back(means);
    }
    if (cls != 2) continue;
    EXPECT_EQ(fc->kind, 2);
    EXPECT_EQ(fc->conv2(2, out.data()), 333);
    EXPECT_FALSE(fc->SetRotate(45));
    ASSERT_TRUE(fc->SetRotate(90));
    fc->SetConvSize(o.width, 42);
    BitmapInfoHeader header;
    fc->GetBitmapInfo(header);
    EXPECT_EQ(header.biWidth, 44);  // 42 rows rounded up to 4
    EXPECT_EQ(header.biHeight, o.width);
  }
  for (size_t bar = 0; bar < 4; ++bar)
    for (size_t c = 0; c < 3; ++c)
      EXPECT_NEAR(steps[0][bar][c], steps[1][bar][c], 16.0) << "step " << bar << " colour " << c;
}

}  // namespace
