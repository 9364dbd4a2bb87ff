#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::RecordBuilder;

std::vector<uint8_t> ExtendedDsp() {
  RecordBuilder r(GnDsp::kRecordSize);
  r.CommonHeader("DSPP", 316, "DSP ").BE16(60, 1);
  // Entry i, channel c: shift 14 + 2c, value 20 + 2c.
  const uint8_t shifts[4][3] = {{3, 0, 35}, {1, 2, 4}, {31, 8, 0}, {16, 0, 1}};
  const uint8_t values[4][3] = {{10, 255, 11}, {7, 100, 3}, {2, 254, 200}, {2, 1, 0}};
  for (int e = 0; e < 4; ++e)
    for (int c = 0; c < 3; ++c)
      r.U8(152 + 28 * e + 14 + 2 * c, shifts[e][c]).U8(152 + 28 * e + 20 + 2 * c, values[e][c]);
  return r.Build();
}

TEST(DspSections, ChannelValues) {
  const JdDsp d(ExtendedDsp(), 0x10002);
  const struct { int entry; uint16_t c0, c1, c2; } cases[] = {
      {0, 40, 127, 40},   // (10/2)<<3, 127<<0, shift 35 taken as 3 with 11/2 = 5
      {1, 6, 200, 16},    // 3<<1, 50<<2, 1<<4
      {2, 0, 32512, 100}, // 1<<31 cut to 16 bits, 127<<8, 100<<0
      {3, 0, 0, 0},       // 1<<16 cut to 16 bits, 0, 0
      {4, 0, 0, 0},       // outside the table
      {-1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(d.GetChannel0Value(c.entry), c.c0) << c.entry;
    EXPECT_EQ(d.GetChannel1Value(c.entry), c.c1) << c.entry;
    EXPECT_EQ(d.GetChannel2Value(c.entry), c.c2) << c.entry;
  }
  EXPECT_EQ(d.GetTag(), kTagDSPP);
  EXPECT_EQ(d.GetRecordLength(), 316u);
  EXPECT_EQ(d.GetTableLength(), 256u);
}

TEST(DspSections, UnextendedAndShortRecords) {
  std::vector<uint8_t> plain = ExtendedDsp();
  plain[61] = 0;  // extension word 0: only the first 80 bytes count
  const F2Dsp f2(plain, 0x20000);
  EXPECT_FALSE(f2.IsExtended());
  for (int e = 0; e < 4; ++e) EXPECT_EQ(f2.GetChannel0Value(e), 0) << e;
  // An extended record cut short is read only as far as it goes.
  const std::vector<uint8_t> full = ExtendedDsp();
  const JdDsp cut(std::span<const uint8_t>(full.data(), 200), 0);
  EXPECT_EQ(cut.GetChannel0Value(0), 40);
  EXPECT_EQ(cut.GetChannel0Value(2), 0);
}

TEST(DspSections, ColourMatrixFamiliesAndVi) {
  RecordBuilder m(20);
  for (int i = 0; i < 5; ++i) m.BE32(4 * i, static_cast<uint32_t>(0x01000000 * (i + 1) - i));
  const QvDsp qv({}, m.Get(), 0x30001);
  EXPECT_EQ(qv.GetColourMatrixWord(0), 0x01000000);
  EXPECT_EQ(qv.GetColourMatrixWord(4), 0x05000000 - 4);
  EXPECT_EQ(qv.GetColourMatrixWord(5), 0);
  EXPECT_EQ(qv.GetRecordLength(), 0u);
  EXPECT_EQ(qv.GetTableLength(), 256u);
  EXPECT_EQ(qv.GetChannel0Value(0), 0);

  RecordBuilder rec(80);
  rec.CommonHeader("DSPP", 80, "DSP ");
  const QvDsp qvOnly(rec.Get(), {}, 0x30000);
  EXPECT_EQ(qvOnly.GetRecordLength(), 80u);
  EXPECT_EQ(qvOnly.GetColourMatrixWord(2), 0);

  const WkDsp wk(m.Get(), 0x50000);
  EXPECT_EQ(wk.GetColourMatrixWord(1), 0x02000000 - 1);
  EXPECT_EQ(wk.GetColourMatrixBytes().size(), 20u);

  const ViDsp vi;
  EXPECT_EQ(vi.GetTag(), kTagDSPP);
  EXPECT_EQ(vi.GetRecordLength(), 0u);
  EXPECT_EQ(vi.GetTableLength(), 0u);
}

std::vector<uint8_t> FpnSection(uint32_t dataLength) {
  RecordBuilder r(128 + dataLength);
  r.CommonHeader("FPNP", 128 + dataLength, "FPN4", 3);
  r.BE16(48, 4).BE16(50, 0xA1).BE16(52, 0xB2).BE16(54, 0xC3).BE16(56, 64).BE16(58, 32);
  r.BE16(60, 2048).BE16(62, 2).U8(75, 1).BE16(76, 0x0321);
  for (int t = 0; t < 4; ++t) {
    r.BE16(78 + 2 * t, static_cast<uint16_t>(10 + t)).BE16(86 + 2 * t, static_cast<uint16_t>(500 + t));
    r.U8(104 + t, static_cast<uint8_t>(0xF0 + t));
  }
  r.BE32(112, 128).BE32(116, 128 + 16).BE32(120, 64).BE32(124, 128 + dataLength + 10);
  for (uint32_t i = 0; i < dataLength; ++i) r.U8(128 + i, static_cast<uint8_t>(i));
  return r.Build();
}

TEST(FpnSections, HeadGettersAndTables) {
  const JdFpn f(FpnSection(32), 0x10002);
  EXPECT_EQ(f.GetTag(), kTagFPNP);
  EXPECT_EQ(f.GetRecordLength(), 160u);
  EXPECT_EQ(f.GetRecordRevision(), 3);
  EXPECT_EQ(f.GetHeadLength(), 128u);
  EXPECT_EQ(f.GetFpnMode(), 3);
  EXPECT_EQ(f.GetFpnWordA(), 0xA1);
  EXPECT_EQ(f.GetFpnWordB(), 0xB2);
  EXPECT_EQ(f.GetFpnWordC(), 0xC3);
  EXPECT_EQ(f.GetFpnWordD(), 0);
  EXPECT_EQ(f.GetTableWidth(), 64);
  EXPECT_EQ(f.GetTableHeight(), 32);
  EXPECT_EQ(f.GetTableSize(), 2048);
  EXPECT_EQ(f.GetTableCount(), 2);
  EXPECT_EQ(f.GetOffsetValue(), 0x0321);
  EXPECT_EQ(f.GetDataLength(), 32);
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(f.GetTableFlag(t), 0xF0 + t);
    EXPECT_EQ(f.GetTableParamP(t), 10 + t);
    EXPECT_EQ(f.GetTableParamQ(t), 500 + t);
  }
  EXPECT_EQ(f.GetTableOffset(0), 0);
  EXPECT_EQ(f.GetTableOffset(1), 16);
  EXPECT_EQ(f.GetTableOffset(2), -64);
  ASSERT_NE(f.GetData(), nullptr);
  EXPECT_EQ(f.GetTable(0), f.GetData());
  EXPECT_EQ(f.GetTable(1)[0], 16);
  EXPECT_EQ(f.GetTable(2), nullptr);  // before the data
  EXPECT_EQ(f.GetTable(3), nullptr);  // after the data
  EXPECT_EQ(f.GetTable(4), nullptr);  // no such table
  EXPECT_EQ(f.GetData()[31], 31);
  EXPECT_EQ(f.GetData()[32], 0);  // the second half of the buffer is zero
}

TEST(FpnSections, ModeWordAndOffsetValue) {
  const struct { uint16_t word; int16_t mode; } modes[] = {
      {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, -1}, {6, 6}, {7, -1},
      {0x0083, 3}, {0x0080, 0}, {0x8001, -1}, {0x0100, -1}};
  for (const auto& m : modes) {
    std::vector<uint8_t> s = FpnSection(0);
    s[48] = static_cast<uint8_t>(m.word >> 8);
    s[49] = static_cast<uint8_t>(m.word);
    EXPECT_EQ(F2Fpn(s, 0x20000).GetFpnMode(), m.mode) << std::hex << m.word;
  }
  std::vector<uint8_t> s = FpnSection(0);
  s[75] = 0xFE;  // bit 0 clear
  EXPECT_EQ(JdFpn(s, 0).GetOffsetValue(), 0);
}

TEST(FpnSections, RecordsWithoutOrWithTooLittleData) {
  const JdFpn none(FpnSection(0), 0);
  EXPECT_EQ(none.GetDataLength(), 0);
  EXPECT_EQ(none.GetData(), nullptr);
  EXPECT_EQ(none.GetTable(0), nullptr);

  // A record length that claims far more than the section holds: only what is there is held.
  std::vector<uint8_t> s = FpnSection(16);
  s[8] = 0x7F;
  const JdFpn cut(s, 0);
  EXPECT_EQ(cut.GetRecordLength(), 0x7F000090u);
  EXPECT_EQ(cut.GetDataLength(), 16);
  EXPECT_EQ(cut.GetHeldDataLength(), 16u);

  const std::vector<uint8_t> empty = F2Fpn::EmptyRecord();
  const F2Fpn f2(empty, 0x20000);
  EXPECT_EQ(f2.GetRecordLength(), 0u);
  EXPECT_EQ(f2.GetRecordRevision(), 1);
  EXPECT_EQ(f2.GetFpnWordA(), 1);
  EXPECT_EQ(f2.GetDataLength(), -128);
  EXPECT_EQ(f2.GetData(), nullptr);
  EXPECT_EQ(std::string(empty.begin() + 32, empty.begin() + 36), "FPN4");
  EXPECT_EQ(empty[25] + empty[26] + empty[27], 32);
}

}  // namespace
}  // namespace jd_pkvd_fc

namespace jd_pkvd_fc {
namespace {

TEST(FpnSections, ViMediaRecord) {
  testing::RecordBuilder r(80 + 12 + 5);
  r.CommonHeader("FPNP", 80, "FPN4", 0xFFFE).BE16(62, 4).BE16(64, 3);
  for (int i = 0; i < 17; ++i) r.U8(80 + i, static_cast<uint8_t>(100 + i));
  const ViFpn vi(r.Get());
  EXPECT_EQ(vi.GetTag(), kTagFPNP);
  EXPECT_EQ(vi.GetLayoutVersion(), kLayoutVi);
  EXPECT_EQ(vi.GetHeadLength(), 80u);
  EXPECT_EQ(vi.GetFpnMode(), 4);
  EXPECT_EQ(vi.GetTableWidth(), 4);
  EXPECT_EQ(vi.GetTableHeight(), 3);
  EXPECT_EQ(vi.GetTableSize(), 12u);
  EXPECT_EQ(vi.GetDataLength(), 12);
  EXPECT_EQ(vi.GetRecordLength(), 92u);
  EXPECT_EQ(vi.GetRecordRevision(), -2);  // the signed version of the common header
  EXPECT_EQ(vi.GetTableCount(), 1);
  // One pattern, whatever the index.
  for (int index : {0, 1, 3}) {
    EXPECT_EQ(vi.GetEntryOffset(index), 0) << index;
    EXPECT_EQ(vi.GetEntry(index), vi.GetData()) << index;
  }
  ASSERT_NE(vi.GetTable(0), nullptr);
  EXPECT_EQ(vi.GetTable(0)[11], 111);
  EXPECT_EQ(vi.GetData()[12], 0);  // copied table only, second half zero
  EXPECT_EQ(vi.GetTableParamP(0), 16);  // the base answers
  EXPECT_EQ(vi.GetTableParamQ(0), 511);

  // A head announcing a table larger than the section holds keeps only what is there.
  testing::RecordBuilder big(80 + 10);
  big.BE16(62, 0xFFFF).BE16(64, 0xFFFF);
  const ViFpn cut(big.Get());
  EXPECT_EQ(cut.GetDataLength(), 10);
  EXPECT_EQ(cut.GetTableSize(), 10u);
}

}  // namespace
}  // namespace jd_pkvd_fc
