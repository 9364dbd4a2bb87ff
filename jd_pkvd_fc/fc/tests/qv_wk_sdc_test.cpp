// The QV and WK converters over Develix: device codes, colour bars and flat fields developed
// by the library agreeing with the processor converters of the same recording, the WK
// rectangle past the optical-black columns, white-detection limits, and refused library calls
// failing the initialisation.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "jd_pkvd_fc/fc/QvSDCFc.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

class QvWkSDCFcTest : public ::testing::Test {
 protected:
  RegistryScope registry;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Colour bars and grey steps 32 pixels wide (the library's interpolation and enhancement
// reach a few pixels), developed by the processor (class 1) and by Develix (class 2): both
// give neutral grey and the bar colours, and their grey steps agree within 10 levels of 255
// (QV) and 20 (WK, whose library path also takes out the line correction's crosstalk term,
// about 4 % of the level). The two paths saturate colours differently (each its own colour
// transform), so colours are compared by their leading channel only.
TEST_F(QvWkSDCFcTest, DevelixAgreesWithTheProcessor) {
  const std::vector<std::array<uint16_t, 3>> greys = {
      {150, 150, 150}, {300, 300, 300}, {450, 450, 450}, {600, 600, 600}};
  for (bool wk : {false, true}) {
    SCOPED_TRACE(wk ? "wk" : "qv");
    QvWkOptions o;
    o.wk = wk;
    o.deviceType = wk ? "wk1 " : "qv2 ";
    o.width = wk ? 136 : 128;
    o.obColumns = wk ? 8 : 0;
    o.bits = wk ? 10 : 12;
    QvWkRecording probe(o);
    o.frames = {probe.Mosaic(kBars), probe.Mosaic(greys)};
    QvWkRecording rec(o);
    FcRecording file(rec.path);
    const int w = o.width - o.obColumns, h = o.height;
    std::vector<std::vector<std::array<double, 3>>> steps;
    for (int cls : {1, 2}) {
      auto fc = Make(file, cls);
      EXPECT_EQ(fc->kind, cls == 1 ? 10 : 11);
      fc->SetMatrixCorrect(0);
      std::vector<uint8_t> out(size_t(o.width) * h * 3);
      for (int32_t f : {0, 1}) {
        fc->SetCurrentFrame(0, f);
        fc->SetImage(file.ReadFrame(0, f));
        fc->conv(out.data());
        const auto means = BarMeans(out, w, h, 4, 6);
        if (f == 0) ExpectGreyAndBarColours(means, 2.0);
        else steps.push_back(means);
      }
    }
    for (size_t bar = 0; bar < 4; ++bar)
      for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(steps[0][bar][c], steps[1][bar][c], wk ? 20.0 : 10.0)
            << "step " << bar << " colour " << c;
  }
}

TEST_F(QvWkSDCFcTest, DeviceCodesOfTheQvRecorders) {
  const std::tuple<const char*, int, int> codes[] = {
      {"qv5f", 1, 8}, {"qv5f", 2, 7}, {"qv2 ", 0, 11}, {"qv8 ", 0, 7}, {"KB7_", 0, 7}};
  for (auto [type, readout, code] : codes) {
    int c = 0;
    ASSERT_TRUE(QvSDCFc::DeviceCode(type, 0, readout, c)) << type;
    EXPECT_EQ(c, code) << type;
  }
  int c = 0;
  EXPECT_FALSE(QvSDCFc::DeviceCode("qv9 ", 0, 0, c));
  QvWkOptions o;
  o.deviceType = "qv9 ";
  QvWkRecording rec(o);
  FcRecording file(rec.path);
  try {
    file.CreateConverter(2);
    FAIL() << "device served";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 213);
    EXPECT_EQ(e.line, 115);
  }
  QvWkOptions w;
  w.wk = true;
  w.deviceType = "xk1 ";
  QvWkRecording wkRec(w);
  FcRecording wkFile(wkRec.path);
  try {
    wkFile.CreateConverter(5);
    FAIL() << "device served";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 213);
  }
}

// The library values through the trace log: the WK rectangle counts from the first image
// column, the white-detection limits go clamped to bytes without the 16-bit form, the depth
// follows the recording.
TEST_F(QvWkSDCFcTest, LibraryValuesOfTheWkConverter) {
  TempDir state;
  setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  VeyFcDll::SetTraceEnabled(true);
  {
    QvWkOptions o;
    o.wk = true;
    o.deviceType = "wk1 ";
    o.width = 96;
    o.obColumns = 32;
    o.whiteDetection = {100 * 32, 200 * 32, 50 * 32, 150 * 32, 60 * 64, 180 * 64};
    QvWkRecording rec(o);
    FcRecording file(rec.path);
    auto fc = Make(file, 2);
    auto& wk = dynamic_cast<WkSDCFc&>(*fc);
    EXPECT_EQ(wk.InitAWBLimit(), 0);
    wk.SetConvOffs(0, 0);
    wk.SetFullFrame(1);
    wk.SetConvOffs(0, 0);
    EXPECT_EQ(wk.depth12, 0);
    BitmapInfoHeader header;
    wk.GetBitmapInfo(header);
    EXPECT_EQ(header.biWidth, 96);
  }
  VeyFcDll::SetTraceEnabled(false);
  const std::string log = ReadText(state.Path() + "/tormavex/log/SDC-IF.log");
  EXPECT_NE(log.find("WkSDCFc::init()\n"), std::string::npos);
  EXPECT_NE(log.find("__set_awblimit2 awb_grmin = 100, awb_grmax = 200, awb_gbmin = 50, "
                     "awb_gbmax = 150, awb_gpmin = 60, awb_gpmax = 180\n"),
            std::string::npos)
      << log;
}

// The marked pixels reach the library as a defect list headed by the correction data's kind
// and its two head words as recorded, over the correction data's size.
TEST_F(QvWkSDCFcTest, DefectListCarriesTheCorrectionHead) {
  for (bool wk : {false, true}) {
    SCOPED_TRACE(wk ? "wk" : "qv");
    QvWkOptions o;
    o.wk = wk;
    o.deviceType = wk ? "wk1 " : "qv2 ";
    o.fpnMode = 10;
    o.fpnHeadWords = {0x1234, 0x0056};
    o.defects = {{3, 4}, {10, 20}};
    QvWkRecording rec(o);
    FcRecording file(rec.path);
    auto fc = Make(file, 2);
    auto& lib = dynamic_cast<DevelixDll&>(*fc);
    ASSERT_NE(lib.p_sdp_get_defect, nullptr);
    const sdp_defect_list* list = lib.p_sdp_get_defect(lib.handle);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->reserved[0], 10);
    EXPECT_EQ(list->reserved[1], 0x1234);
    EXPECT_EQ(list->reserved[2], 0x0056);
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(list->ref_width, o.width);
    EXPECT_EQ(list->ref_height, o.height);
  }
}

TEST_F(QvWkSDCFcTest, RefusedLibraryCallFailsInit) {
  // A frame larger than the library's largest frame of the device code is refused by the
  // frame-size call: the converter fails instead of developing a wrong frame.
  QvWkOptions o;
  o.deviceType = "qv5 ";
  o.readoutType = 1;  // code 8: 640 x 480 at the most
  o.width = 704;
  o.height = 488;
  QvWkRecording rec(o);
  FcRecording file(rec.path);
  try {
    file.CreateConverter(2);
    FAIL() << "initialised";
  } catch (const BaseFcException& e) {
    // The rectangle or the frame size, whichever reaches the library first.
    EXPECT_EQ(e.code, 218);
    EXPECT_TRUE(e.message == "sdp_set_brect error!" || e.message == "sdp_set_fsize error!")
        << e.message;
  }
}

TEST_F(QvWkSDCFcTest, DepthAndFlatField) {
  QvWkOptions o;
  o.bits = 12;
  o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 150)};
  QvWkRecording rec(o);
  FcRecording file(rec.path);
  int16_t depth = -1;
  file.Source().inputDepth = &depth;
  auto fc = Make(file, 2);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(fc->depth12, 1);
  EXPECT_EQ(dynamic_cast<QvFc&>(*fc).decompressor->GetDepth(), 12u);
  std::vector<uint8_t> out(size_t(o.width) * o.height * 3);
  fc->SetImage(file.ReadFrame(0, 0));
  fc->conv(out.data());
  const Bgr centre = PixelAt(out, OutIndex(0, o.height / 2, o.width / 2, o.width, o.height));
  EXPECT_EQ(centre.r, centre.g);
  EXPECT_EQ(centre.g, centre.b);
  for (int i = 4; i < o.height - 4; ++i)
    for (int k = 4; k < o.width - 4; ++k)
      ASSERT_EQ(PixelAt(out, OutIndex(0, i, k, o.width, o.height)), centre) << i << "," << k;
}

}  // namespace
