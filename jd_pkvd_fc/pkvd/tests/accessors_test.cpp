// The section accessors in the conversion engine's terms, read from generated records.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"

using namespace jd_pkvd_fc;

namespace {

std::vector<uint8_t> Record(size_t size) { return std::vector<uint8_t>(size, 0); }

}  // namespace

TEST(SectionAccessors, GeneralSections) {
  auto jd = Record(JdGen::kRecordSize);
  std::memcpy(&jd[80], "jdt4", 4);
  StoreBE16(&jd[302], static_cast<uint16_t>(-12));
  JdGen jdGen(jd, 0);
  EXPECT_EQ(jdGen.GetDeviceType(), "jdt4");
  EXPECT_EQ(jdGen.GetBlackLevel(), -12);

  auto f2 = Record(F2Gen::kRecordSize);
  std::memcpy(&f2[80], "qva0", 4);
  StoreBE16(&f2[302], 64);
  F2Gen f2Gen(f2, 0x20000);
  EXPECT_TRUE(f2Gen.IsF2Coding());
  EXPECT_EQ(f2Gen.GetBlackLevel(), 64);
  std::memcpy(&f2[80], "qvb0", 4);
  EXPECT_FALSE(F2Gen(f2, 0x20000).IsF2Coding());

  auto wk = Record(WkGen::kRecordSize);
  StoreBE32(&wk[64], 0x00010D00);
  StoreBE16(&wk[266], 32);
  StoreBE16(&wk[496 + 10], 0x1234);
  WkGen wkGen(wk, 0x50000);
  EXPECT_EQ(wkGen.GetVersion(), 0x10D00u);
  EXPECT_EQ(wkGen.GetBlackLevel(), 32);
  EXPECT_EQ(wkGen.GetVersionWord(5), 0x1234);
  EXPECT_EQ(wkGen.GetVersionWord(8), 0);
  // A short section reads as zeros past its end.
  QvGen shortGen(std::vector<uint8_t>(100, 0xFF), 0x30000);
  EXPECT_EQ(shortGen.GetBlackLevel(), 0);
}

TEST(SectionAccessors, FrameSizeSections) {
  auto jd = Record(GnFsz::kRecordSize);
  StoreBE16(&jd[52], 640);
  StoreBE16(&jd[54], 480);
  StoreBE32(&jd[96], 384000);
  JdFsz fsz(jd, 0);
  EXPECT_EQ(fsz.GetFrameWidth(), 640);
  EXPECT_EQ(fsz.GetFrameHeight(), 480);
  EXPECT_EQ(fsz.GetBitDepth(), 10);
  EXPECT_EQ(fsz.GetFrameBytes(), 384000u);
  EXPECT_EQ(fsz.ToDispRows(240), 240);
  fsz.SetVerticalStretch(true);
  EXPECT_EQ(fsz.ToDispRows(240), 384);   // 1.6 × n
  EXPECT_EQ(fsz.ToDispRows(-7), -11);    // truncation toward zero
  EXPECT_EQ(fsz.ToSensorRows(384), 240);  // 0.625 × y rounded
  EXPECT_EQ(fsz.ToSensorRows(5), 3);

  auto qv = Record(CfszdtFsz::kRecordSize);
  StoreBE16(&qv[8], 1280);
  StoreBE16(&qv[10], 1024);
  StoreBE16(&qv[60], 12);
  QvFsz q(qv, false);
  EXPECT_EQ(q.GetBitDepth(), 12);
  EXPECT_EQ(q.GetFrameWidth(), 1280);
  EXPECT_EQ(q.ToDispRows(17), 17);
  EXPECT_EQ(q.ToSensorRows(17), 17);
}

TEST(SectionAccessors, DisplaySections) {
  std::vector<uint8_t> record(80, 0), matrix(20, 0);
  const int16_t values[9] = {169, -30, -4, -18, 170, -70, 1, -19, 205};
  for (int i = 0; i < 9; ++i) {
    StoreBE16(&record[62 + 2 * i], static_cast<uint16_t>(values[i]));
    StoreBE16(&matrix[2 + 2 * i], static_cast<uint16_t>(values[8 - i]));
  }
  QvDsp dsp(record, matrix, 0x30000);
  std::array<int32_t, 9> wide{};
  EXPECT_TRUE(dsp.GetMatrixValues(wide));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(wide[i], values[i]);
  std::array<int16_t, 9> m{};
  EXPECT_FALSE(dsp.GetMatrix(m));  // flag clear
  record[59] = 1;
  EXPECT_TRUE(QvDsp(record, matrix, 0x30000).GetMatrix(m));
  EXPECT_EQ(m[1], -30);
  dsp.GetMatrix2(m);
  EXPECT_EQ(m[0], 205);
  EXPECT_EQ(m[8], 169);
  JdDsp jd(std::vector<uint8_t>(80, 0), 0);
  wide.fill(5);
  EXPECT_TRUE(jd.GetMatrixValues(wide));
  EXPECT_EQ(wide, (std::array<int32_t, 9>{}));
}

TEST(SectionAccessors, FixedPatternSection) {
  std::vector<uint8_t> s(128 + 8, 0);
  StoreBE32(&s[8], 136);
  StoreBE16(&s[48], 0x0084);  // stored 4 with bit 7 set: kind 3
  StoreBE16(&s[56], 4);
  StoreBE16(&s[58], 1);
  StoreBE16(&s[60], 2);
  s[75] = 1;
  StoreBE16(&s[76], 0xFFF0);
  StoreBE16(&s[78 + 2], 20);  // level 1
  StoreBE16(&s[86 + 2], 600);
  for (int k = 0; k < 5; ++k) s[104 + k] = uint8_t(10 + k);
  StoreBE32(&s[112], 128);
  StoreBE32(&s[116], 132);
  for (int i = 0; i < 8; ++i) s[128 + i] = uint8_t(i);
  JdFpn fpn(s, 0);
  EXPECT_EQ(fpn.GetFpnKind(), 3);
  EXPECT_EQ(fpn.GetSensorWidth(), 4);
  EXPECT_EQ(fpn.GetSensorHeight(), 1);
  EXPECT_EQ(fpn.GetValuesPerPixel(), 2);
  EXPECT_EQ(fpn.GetPlaneParam(4), 14);
  EXPECT_EQ(fpn.GetPlaneParam(8), 0);
  EXPECT_EQ(fpn.GetLowLevel(1), 20);
  EXPECT_EQ(fpn.GetHighLevel(1), 600);
  EXPECT_EQ(fpn.GetFpnBits(), 0);
  EXPECT_TRUE(fpn.HasBlackLevel());
  EXPECT_EQ(fpn.GetBlackLevel(), -16);
  EXPECT_EQ(fpn.GetPlane(1)[0], 4);
  EXPECT_EQ(fpn.GetPlaneBytes(1).size(), 4u);
  EXPECT_TRUE(fpn.GetPlaneBytes(2).empty());  // position 0: before the data
  s[75] = 0;
  JdFpn noBlack(s, 0);
  EXPECT_FALSE(noBlack.HasBlackLevel());
  EXPECT_EQ(noBlack.GetBlackLevel(), 0);
  // The vi section always reports kind 4.
  EXPECT_EQ(ViFpn(std::vector<uint8_t>(80, 0)).GetFpnKind(), 4);
}
