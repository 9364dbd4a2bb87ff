#include <gtest/gtest.h>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::RecordBuilder;

std::vector<uint8_t> DefectSectionBytes(std::initializer_list<std::pair<int16_t, int16_t>> points,
                                        uint16_t listOffset = 64) {
  RecordBuilder r(listOffset + 4 * points.size());
  r.CommonHeader("DFCT", static_cast<uint32_t>(64 + 4 * points.size()), "DFC ");
  r.BE16(54, static_cast<uint16_t>(4 * points.size())).BE16(56, static_cast<uint16_t>(points.size()));
  r.BE16(62, listOffset);
  size_t o = listOffset;
  for (auto [x, y] : points) {
    r.BE16(o, static_cast<uint16_t>(x)).BE16(o + 2, static_cast<uint16_t>(y));
    o += 4;
  }
  return r.Build();
}

TEST(Defect, GrowsTheRecordWithEveryAddedPoint) {
  JdDefect d;
  EXPECT_EQ(d.GetRecordLength(), 64u);
  d.AddDefect({-3, 5, 0});
  EXPECT_EQ(d.GetRecordLength(), 68u);
  EXPECT_EQ(LoadBE16(d.GetRecord().data() + 54), 4);
  EXPECT_EQ(d.GetDefectCount(), 1u);
  EXPECT_EQ(LoadBE32(d.GetRecord().data() + 28), 36u);
  EXPECT_TRUE(d.IsChanged());
  uint8_t out[4];
  EXPECT_EQ(d.GetDefectPoints(out), 1u);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[1], 0xFD);
  EXPECT_EQ(out[3], 0x05);

  const uint8_t three[] = {0, 1, 0, 2, 0, 3, 0, 4, 0xFF, 0xFF, 0, 6};
  F2Defect e;
  e.AddDefects(3, three);
  EXPECT_EQ(e.GetRecordLength(), 76u);
  EXPECT_EQ(e.GetDefectCount(), 3u);
  EXPECT_EQ(LoadBE32(e.GetRecord().data() + 28), 44u);
  EXPECT_FALSE(e.IsChanged());
  EXPECT_EQ(e.GetDefectList()[2], (Point2D<int>{-1, 6, 0}));

  F2Defect two(DefectSectionBytes({{1, 1}, {2, 2}}));
  two.AddDefects(3, three);
  EXPECT_EQ(two.GetDefectCount(), 5u);
  EXPECT_EQ(two.GetDefectList().size(), 5u);
}

TEST(Defect, ReadsTheListWithoutChangingTheRecord) {
  const std::vector<uint8_t> bytes = DefectSectionBytes({{10, 20}, {-3, 5}}, 72);
  v4Defect d(bytes);
  ASSERT_EQ(d.GetDefectList().size(), 2u);
  EXPECT_EQ(d.GetDefectList()[1], (Point2D<int>{-3, 5, 0}));
  EXPECT_FALSE(d.IsChanged());
  EXPECT_EQ(std::vector<uint8_t>(d.GetRecord().begin(), d.GetRecord().end()),
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + 64));
  // A count of 0 does not read the list; a count beyond the section reads what is there.
  EXPECT_TRUE(JdDefect(DefectSectionBytes({}, 9000)).GetDefectList().empty());
  std::vector<uint8_t> lying = DefectSectionBytes({{1, 2}});
  StoreBE16(lying.data() + 56, 500);
  EXPECT_EQ(JdDefect(lying).GetDefectList().size(), 1u);
  // Copies carry everything.
  F2Defect copy(d);
  EXPECT_EQ(copy.GetDefectList(), d.GetDefectList());
  EXPECT_EQ(copy.GetDefectCount(), 2u);
}

// A QV/WK fixed-pattern section: head, then the table at 128.
std::vector<uint8_t> FpnBytes(uint16_t mode, uint16_t w, uint16_t h, uint16_t s, uint16_t c,
                              const std::vector<uint8_t>& table) {
  RecordBuilder r(128 + table.size());
  r.CommonHeader("FPNP", static_cast<uint32_t>(128 + table.size()), "FPN4");
  r.BE16(48, mode).BE16(56, w).BE16(58, h).BE16(60, s).BE16(62, c).BE32(112, 128);
  r.Bytes(128, table);
  return r.Build();
}

TEST(QvWkFpn, ModesAndTableSetUp) {
  struct Case {
    uint16_t word;
    int16_t mode;
  } cases[] = {{0, 0}, {3, 3}, {4, 3}, {5, -1}, {7, -1}, {8, -1}, {9, 9}, {0x0086, 6}, {11, 11}};
  for (const Case& c : cases)
    EXPECT_EQ(QvFpn(FpnBytes(c.word, 1, 1, 1, 1, {0, 0, 0, 0}), 0x30000).GetFpnMode(), c.mode)
        << c.word;

  std::vector<uint8_t> table(64);
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i);
  QvFpn six(FpnBytes(6, 4, 2, 1, 1, table), 0x30000);
  EXPECT_EQ(six.GetRecordLength(), 160u);
  EXPECT_EQ(six.GetDataLength(), 32);
  EXPECT_EQ(six.GetHeldDataLength(), 32u);
  EXPECT_EQ(six.GetData()[31], 31);
  // Bit 7 of the mode word's second byte is kept by the setter.
  EXPECT_EQ(QvFpn(FpnBytes(0x0086, 1, 1, 1, 1, table), 0x30000).GetHead().U16(48), 0x0086);
}

TEST(QvWkFpn, MarkedPixelsFromTheFirstColumnAndWithinTheData) {
  const uint16_t w = 4, h = 3;
  std::vector<uint8_t> table(4 * w * h, 0);
  for (size_t i = 0; i < static_cast<size_t>(w * h); ++i) table[4 * i] = 0x80;
  const std::vector<uint8_t> bytes = FpnBytes(9, w, h, 4, 1, table);  // 4 bytes a pixel
  QvFpn qv(bytes, 0x30000);
  EXPECT_EQ(qv.GetMarkedPixels().size(), 12u);
  WkFpn wk(bytes, 2, 0x50000);
  ASSERT_EQ(wk.GetMarkedPixels().size(), 6u);
  for (const auto& p : wk.GetMarkedPixels()) EXPECT_GE(p.x, 2);
  EXPECT_EQ(wk.GetMarkedPixels()[2], (Point2D<int>{2, 1, 0}));

  // Mode 10 with size 1 holds w × h bytes while the scan reads 4 per pixel: it stops there.
  QvFpn shortTable(FpnBytes(10, w, h, 1, 1, std::vector<uint8_t>(w * h, 0x80)), 0x30000);
  EXPECT_EQ(shortTable.GetHeldDataLength(), 12u);
  EXPECT_EQ(shortTable.GetMarkedPixels().size(), 3u);
  // A head announcing more than the section holds copies only what is there.
  QvFpn lying(FpnBytes(9, 1000, 1000, 4, 1, std::vector<uint8_t>(8, 0x80)), 0x30000);
  EXPECT_EQ(lying.GetHeldDataLength(), 8u);
  EXPECT_EQ(lying.GetMarkedPixels().size(), 2u);
}

TEST(QvWkFpn, MarkedListStopsAt16383) {
  const uint16_t w = 200, h = 100;
  const std::vector<uint8_t> table(4u * w * h, 0x80);
  QvFpn fpn(FpnBytes(11, w, h, 4, 1, table), 0x30000);
  ASSERT_EQ(fpn.GetMarkedPixels().size(), 16383u);
  EXPECT_EQ(fpn.GetMarkedPixels().back(), (Point2D<int>{16382 % w, 16382 / w, 0}));
}

}  // namespace
}  // namespace jd_pkvd_fc
