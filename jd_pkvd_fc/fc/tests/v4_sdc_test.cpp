// The version-4 converter over Develix: colour bars and a flat field developed by the library,
// binning and width rounding of the bitmap, the monochrome rules of the setters, the device
// check, and a filter pattern the library refuses failing the initialisation.

#include <gtest/gtest.h>

#include "jd_pkvd_fc/fc/V4SDCFc.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/testing/V4Fixture.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

class V4SDCFcTest : public ::testing::Test {
 protected:
  RegistryScope registry;
};

TEST_F(V4SDCFcTest, DevelopsColourBarsAndFlatFields) {
  V4Options o;
  o.width = 128;
  V4Recording probe(o);
  o.frames = {probe.Mosaic(kBars), std::vector<uint16_t>(size_t(o.width) * o.height, 300)};
  V4Recording rec(o);
  FcRecording file(rec.path);
  ASSERT_EQ(file.Family(), RecordingFamily::V4);
  auto fc = Make(file, 5);
  EXPECT_EQ(fc->kind, 15);
  EXPECT_EQ(fc->GetInterpolateType(), 1);
  fc->SetMatrixCorrect(0);
  std::vector<uint8_t> out(size_t(o.width) * o.height * 3);
  fc->SetImage(file.ReadFrame(0, 0));
  fc->conv(out.data());
  ExpectGreyAndBarColours(BarMeans(out, o.width, o.height, 4, 6), 2.0);
  fc->SetImage(file.ReadFrame(0, 1));
  fc->conv(out.data());
  const Bgr centre = PixelAt(out, OutIndex(0, o.height / 2, o.width / 2, o.width, o.height));
  EXPECT_EQ(centre.r, centre.g);
  EXPECT_EQ(centre.g, centre.b);
  std::vector<int16_t> decoded(size_t(o.width) * o.height);
  ASSERT_TRUE(fc->DecodeFrameTo(decoded));
  EXPECT_EQ(decoded[7], 300);
}

TEST_F(V4SDCFcTest, BinningAndWidthRounding) {
  V4Recording rec;
  FcRecording file(rec.path);
  auto fc = Make(file, 2);
  fc->SetConvSize(61, 48);
  BitmapInfoHeader header;
  fc->GetBitmapInfo(header);
  EXPECT_EQ(header.biWidth, 64);
  EXPECT_EQ(header.biHeight, 48);
  fc->SetConvSize(64, 48);
  if (fc->__set_binning_type(1)) {
    EXPECT_EQ(fc->__get_binning_type(), 1);
    fc->GetBitmapInfo(header);
    EXPECT_EQ(header.biWidth, 32);
    EXPECT_EQ(header.biHeight, 24);
  }
  EXPECT_EQ(fc->GetYMax(), 255);
}

TEST_F(V4SDCFcTest, MonochromeSettersAndRefusals) {
  V4Options o;
  o.colorKind = 1;
  V4Recording mono(o);
  FcRecording file(mono.path);
  auto fc = Make(file, 6);
  EXPECT_TRUE(fc->IsMonochrome());
  fc->SetHue(90);
  fc->SetChromaGain(50);
  EXPECT_EQ(fc->hue, 0);
  EXPECT_EQ(fc->chroma, 0);
  fc->SetGain(6);
  EXPECT_EQ(fc->gainSel, 6);

  o.colorKind = 2;
  o.deviceType = "vokb";
  V4Recording other(o);
  FcRecording otherFile(other.path);
  try {
    otherFile.CreateConverter(2);
    FAIL() << "served";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 213);
  }
  // A colour kind outside 1..5 has no filter pattern: the library refuses it and the converter
  // is not made.
  o.deviceType = "voka";
  o.colorKind = 7;
  V4Recording unknown(o);
  FcRecording unknownFile(unknown.path);
  try {
    unknownFile.CreateConverter(2);
    FAIL() << "initialised";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 218);
    EXPECT_EQ(e.message, "sdp_set_filter_ptn error!");
  }
}

}  // namespace
