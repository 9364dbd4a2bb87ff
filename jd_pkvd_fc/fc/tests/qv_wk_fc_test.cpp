// The QV and WK processor converters over fixture recordings opened through the factory:
// colour bars pixel by pixel for every rotation (DA-8 turned by 90 degrees), the two
// correction sets and the defects the correction data marks, the optical-black columns and the
// full-frame switch of WK, the recorded lookup table, and the refusals of init.

#include <gtest/gtest.h>

#include <tuple>

#include "jd_pkvd_fc/fc/QvWkSections.h"
#include "jd_pkvd_fc/fc/WkFc.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

class QvWkFcTest : public ::testing::Test {
 protected:
  RegistryScope registry{false};
};

std::vector<uint16_t> Flat(const QvWkOptions& o, uint16_t v) {
  return std::vector<uint16_t>(size_t(o.width) * o.height, v);
}

// Every pixel of the image area (rows and columns at least 3 inside) against the processor
// arithmetic for the bar colours.
void ExpectBars(const BaseFc& fc, const std::vector<uint8_t>& bits, int angle, int w, int h) {
  for (int i = 3; i < h - 3; ++i)
    for (int k = 0; k < w; ++k) {
      if (!InsideBar(k, w, 4)) continue;
      const auto v = PlaneValues(fc, kBars[size_t(k) * 4 / size_t(w)], PatternPosition(fc, i, k));
      ASSERT_EQ(PixelAt(bits, OutIndex(angle, i, k, w, h)), ExpectedPixel(fc, v[0], v[1], v[2]))
          << "angle " << angle << " row " << i << " column " << k;
    }
}

TEST_F(QvWkFcTest, QvDevelopsColourBarsAt10And12BitsForEveryRotation) {
  for (int bits : {10, 12}) {
    SCOPED_TRACE(bits);
    QvWkOptions o;
    o.bits = bits;
    QvWkRecording probe(o);
    o.frames = {probe.Mosaic(kBars)};
    QvWkRecording rec(o);
    FcRecording file(rec.path);
    ASSERT_EQ(file.Family(), RecordingFamily::Qv);
    auto fc = Make(file, 1);
    ASSERT_EQ(fc->kind, 10);
    ASSERT_EQ(dynamic_cast<QvFc&>(*fc).decompressor->GetBits(), bits);
    const int w = o.width, h = o.height;
    std::vector<uint8_t> out(size_t(w) * h * 3);
    for (int angle : {0, 90, 180, 270}) {
      ASSERT_TRUE(fc->SetRotate(angle));
      fc->SetCurrentFrame(0, 0);
      fc->SetImage(file.ReadFrame(0, 0));
      fc->conv(out.data());
      ExpectBars(*fc, out, angle, w, h);
    }
    const Bgr grey = ExpectedPixel(*fc, 400, 400, 400);
    EXPECT_TRUE(grey.r == grey.g && grey.g == grey.b);
  }
}

TEST_F(QvWkFcTest, Da8IsTurnedBy90Degrees) {
  QvWkOptions o;
  o.deviceType = "qv8 ";
  QvWkRecording rec(o);
  FcRecording file(rec.path);
  std::unique_ptr<BaseFc> fc;
  try {
    fc = file.CreateConverter(0);
  } catch (const ulvo::ulvoException& e) {
    FAIL() << e.code << " " << e.message << " line " << e.line;
  }
  EXPECT_EQ(fc->baseRotate, 90);
  BitmapInfoHeader header;
  fc->GetBitmapInfo(header);
  EXPECT_EQ(header.biWidth, fc->convHeight);
  EXPECT_EQ(header.biHeight, fc->convWidth);
}

// Frames 0 and 1 of block 0 are stored for the two correction sets of WK; the parity of the
// frame and the block's phase flag choose the set (the QV filter keeps its one set), and the
// marked pixels are repaired.
TEST_F(QvWkFcTest, CorrectionSetsByFrameParityAndMarkedDefects) {
  for (auto [wk, phase] : {std::pair{true, false}, {true, true}, {false, false}}) {
    SCOPED_TRACE(std::string(wk ? "wk" : "qv") + (phase ? " phase 1" : " phase 0"));
    QvWkOptions o;
    o.wk = wk;
    o.deviceType = wk ? "wk1 " : "qv2 ";
    o.blockPhase = phase;
    o.defects = {{10, 10}, {40, 30}};
    o.frames = {Flat(o, 300), Flat(o, 300), Flat(o, 300)};
    QvWkRecording rec(o);
    FcRecording file(rec.path);
    auto fc = Make(file, 1);
    EXPECT_EQ(fc->GetDefectMode(), CDefect::kKernel);
    for (int32_t f = 0; f < 3; ++f) {
      fc->SetCurrentFrame(0, f);
      fc->SetImage(file.ReadFrame(0, f));
      for (auto [x, y] : {std::pair{5, 5}, {10, 10}, {40, 30}, {63, 47}})
        EXPECT_EQ(fc->GetFpnPixel(x, y), 300) << "frame " << f << " at " << x << "," << y;
    }
  }
}

TEST_F(QvWkFcTest, FilterCodesAndPhasesOfEachColourKind) {
  const std::tuple<int, int, int, std::array<int16_t, 4>> kinds[] = {
      {2, 1, 0, {2, 1, 4, 3}}, {3, 0, 0, {1, 2, 3, 4}}, {4, 1, 1, {4, 3, 2, 1}},
      {5, 0, 1, {3, 4, 1, 2}}, {1, 1, 0, {0, 0, 0, 0}}, {9, 1, 0, {2, 1, 4, 3}}};
  for (auto [kind, cp, rp, codes] : kinds) {
    SCOPED_TRACE(kind);
    QvWkOptions o;
    o.colorKind = kind;
    QvWkRecording rec(o);
    FcRecording file(rec.path);
    auto fc = Make(file, 1);
    EXPECT_EQ(fc->bayer.GetColumnPhase(), cp);
    EXPECT_EQ(fc->bayer.GetRowPhase(), rp);
    EXPECT_EQ(fc->GetPixelFilter(0, 0), codes[0]);
    EXPECT_EQ(fc->GetPixelFilter(1, 0), codes[1]);
    EXPECT_EQ(fc->GetPixelFilter(0, 1), codes[2]);
    EXPECT_EQ(fc->GetPixelFilter(1, 1), codes[3]);
  }
}

TEST_F(QvWkFcTest, RecordedMatrixOnlyOutsideClassOne) {
  QvWkOptions o;
  QvWkRecording plain(o);
  o.matrix = true;
  o.matrixValues = {256, 0, 0, 0, 128, 0, 0, 0, 64};  // red doubled, blue halved
  QvWkRecording recorded(o);
  FcRecording plainFile(plain.path), recordedFile(recorded.path);
  for (int cls : {0, 1}) {
    SCOPED_TRACE(cls);
    auto a = plainFile.CreateConverter(cls);
    auto b = recordedFile.CreateConverter(cls);
    // Red output at the red site: the recorded matrix doubles it, except in class 1.
    const int plainWeight = a->bayer.GetKernel(0, 0, 0, 0);
    const int recordedWeight = b->bayer.GetKernel(0, 0, 0, 0);
    if (cls == 1) {
      EXPECT_EQ(recordedWeight, plainWeight);
    } else {
      EXPECT_NE(recordedWeight, plainWeight);
    }
  }
}

TEST_F(QvWkFcTest, StalePlanesAreNeverShown) {
  QvWkOptions o;
  o.frames = {Flat(o, 300)};
  QvWkRecording rec(o);
  FcRecording file(rec.path);
  auto fc = Make(file, 1);
  std::vector<uint8_t> out(size_t(o.width) * o.height * 3);
  EXPECT_THROW(fc->conv(out.data()), BaseFcException);  // nothing developed yet
  fc->SetImage(file.ReadFrame(0, 0));
  fc->conv(out.data());
  fc->SetBayerEnabled(false);
  fc->SetImage(file.ReadFrame(0, 0));
  try {
    fc->conv(out.data());
    FAIL() << "developed without planes";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 225);
  }
  std::vector<uint8_t> shortFrame(10);
  EXPECT_THROW(fc->SetImage(shortFrame), BaseFcException);
}

TEST_F(QvWkFcTest, InitRefusesMissingCorrectionDataAndUnreadableReadout) {
  QvWkOptions o;
  QvWkRecording rec(o);
  FcRecording file(rec.path);
  ConverterSource source = file.Source();
  source.fpn = nullptr;
  try {
    CreateConverter(source, 1);
    FAIL() << "no fixed-pattern section";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 213);
  }
  o.deviceType = "qv5f";
  o.readoutType = 3;
  QvWkRecording de5(o);
  FcRecording de5File(de5.path);
  try {
    de5File.CreateConverter(1);
    FAIL() << "no decompressor";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 225);
  }
}

// WK with optical-black columns: the image area develops by default (offsets count from the
// first image column), the whole frame with the full-frame switch; both play layouts.
TEST_F(QvWkFcTest, WkImageAreaAndFullFrame) {
  for (bool v2 : {false, true}) {
    SCOPED_TRACE(v2);
    QvWkOptions o;
    o.wk = true;
    o.wkV2 = v2;
    o.deviceType = "wk1 ";
    o.width = 72;
    o.obColumns = 8;
    QvWkRecording probe(o);
    std::vector<uint16_t> frame = probe.Mosaic(kBars);
    for (int y = 0; y < o.height; ++y)
      for (int x = 0; x < o.obColumns; ++x) frame[size_t(y) * o.width + x] = 40;  // dark
    o.frames = {frame};
    QvWkRecording rec(o);
    FcRecording file(rec.path);
    ASSERT_EQ(file.Family(), RecordingFamily::Wk);
    auto conv = Make(file, 1);
    auto& wk = dynamic_cast<WkFc&>(*conv);
    EXPECT_EQ(wk.ObColumns(), 8);
    EXPECT_EQ(wk.convWidth, 64);
    EXPECT_EQ(wk.IsFullFrame(), 0);
    std::vector<uint8_t> out(size_t(o.width) * o.height * 3);
    wk.SetCurrentFrame(0, 0);
    wk.SetImage(file.ReadFrame(0, 0));
    wk.conv(out.data());
    // The image area alone: the bars, none of the dark columns.
    const Bgr grey = PixelAt(out, OutIndex(0, 10, 4, 64, o.height));
    EXPECT_GT(grey.g, 60);
    wk.SetFullFrame(1);
    EXPECT_EQ(wk.convWidth, 72);
    wk.SetImage(file.ReadFrame(0, 0));
    wk.conv(out.data());
    EXPECT_LT(PixelAt(out, OutIndex(0, 10, 2, 72, o.height)).g, grey.g);
    EXPECT_EQ(PixelAt(out, OutIndex(0, 10, 12, 72, o.height)), grey);
  }
}

TEST_F(QvWkFcTest, WkRecordedLookupTableKneeAndLineCorrection) {
  QvWkOptions o;
  o.wk = true;
  o.deviceType = "wk1 ";
  o.bits = 12;
  o.lut.resize(4096);
  for (size_t i = 0; i < 4096; ++i) o.lut[i] = static_cast<uint16_t>(4095 - i);
  o.kneeMode = 3;
  o.kneeFlag = 1;
  o.obCorrectionBits = 4;
  o.versionWord5 = 0x0065;
  QvWkRecording rec(o);
  FcRecording file(rec.path);
  auto conv = Make(file, 1);
  auto& wk = dynamic_cast<WkFc&>(*conv);
  ASSERT_NE(wk.GetLutTable(), nullptr);
  EXPECT_EQ(wk.GetLutTable()[0], 4095);
  EXPECT_EQ(wk.GetLutTable()[4095], 0);
  EXPECT_EQ(wk.toneCurve[0]->GetKneeKind(), 3);
  EXPECT_EQ(wk.IsObCorrection(), 4);
  EXPECT_EQ(std::vector<int16_t>(wk.lineCorrection, wk.lineCorrection + 4),
            (std::vector<int16_t>{0, 0, 4, 9}));
  EXPECT_EQ(wk.SetPlayTimeParam(3), 7);
  EXPECT_EQ(wk.SetPlayTimeParam(12), 10);
  EXPECT_EQ(wk.SetPlayTimeParam(-1), 10);
}

TEST(WkLineCorrection, ValuesByVersionColourAndReadoutFlag) {
  const std::tuple<uint16_t, bool, int, std::array<int16_t, 4>> cases[] = {
      {0x71, true, 1, {0, 2, 0, 4}},  {0x71, true, 0, {0, 0, 2, 4}},
      {0x71, false, 1, {0, 0, 2, 3}}, {0x71, false, 0, {0, 0, 2, 4}},
      {0x65, true, 1, {0, 4, 0, 12}}, {0x65, true, 0, {0, 0, 4, 9}},
      {0x60, false, 1, {0, 0, 4, 9}}, {0x6F, false, 0, {0, 0, 4, 9}}};
  for (auto [word, mono, flag, expected] : cases) {
    int16_t out[4];
    WkFc::LineCorrectionValues(word, mono, flag, out);
    EXPECT_EQ((std::array<int16_t, 4>{out[0], out[1], out[2], out[3]}), expected)
        << std::hex << word << " mono " << mono << " flag " << flag;
  }
}

TEST_F(QvWkFcTest, WhiteDetectionRuleAndSectionBlocks) {
  QvWkOptions o;
  o.deviceType = "qv1 ";
  o.version = 0x10C00;
  QvWkRecording rec(o);
  FcRecording file(rec.path);
  auto old = file.CreateConverter(1);
  EXPECT_FALSE(dynamic_cast<QvFc&>(*old).HasWhiteDetection());
  o.version = 0x10D00;
  QvWkRecording newer(o);
  FcRecording newerFile(newer.path);
  EXPECT_TRUE(dynamic_cast<QvFc&>(*newerFile.CreateConverter(1)).HasWhiteDetection());

  QvWkOptions w;
  w.wk = true;
  w.deviceType = "wk2 ";
  w.whiteDetection = {-33, 64, 31, -64, 128, -127};
  QvWkRecording wkRec(w);
  FcRecording wkFile(wkRec.path);
  WkFcPlay play(*const_cast<WkBasePlay*>(dynamic_cast<const WkBasePlay*>(wkFile.Source().play)));
  int16_t limits[6];
  EXPECT_TRUE(play.GetWhiteDetection(limits));
  EXPECT_EQ((std::array<int16_t, 6>{limits[0], limits[1], limits[2], limits[3], limits[4], limits[5]}),
            (std::array<int16_t, 6>{-1, 2, 0, -2, 2, -1}));
}

}  // namespace
