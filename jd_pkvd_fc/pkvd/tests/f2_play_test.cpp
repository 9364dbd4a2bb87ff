#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/F2Play.h"
#include "jd_pkvd_fc/pkvd/FTimeSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::PkvdFileBuilder;
using testing::RecordBuilder;
using testing::TempDir;

size_t E(int block) { return 272 + 64 * static_cast<size_t>(block); }

// Two blocks: 0 holds frames -2..2, 1 holds 0..2.
RecordBuilder F2Record() {
  RecordBuilder r(F2Play::kRecordSize);
  r.CommonHeader("PLAY", 1712, "PLAY");
  r.BE16(162, 0).BE16(184, 2).BE16(186, 2).BE16(202, 5).U8(204, 1);
  r.BE16(E(0) + 2, 1).S32(E(0) + 4, -2).S32(E(0) + 8, 2).S32(E(0) + 12, -2).S32(E(0) + 16, 2);
  r.BE16(E(1) + 2, 1).S32(E(1) + 4, 0).S32(E(1) + 8, 2).S32(E(1) + 12, 0).S32(E(1) + 16, 2);
  r.Stamp(E(0) + 32, 2026, 3, 14, 10, 20, 30, 0, 500);
  r.Stamp(E(1) + 32, 2026, 3, 14, 10, 21, 0, 0, 500);
  for (int b = 2; b < 16; ++b) r.S32(E(b) + 16, -1);
  r.BE16(1590, 4).BE16(1626, 0xFFFE).BE32(1632, 1000000).BE32(1648, 70000);
  return r;
}

// Exposure of frame i (0-based over both blocks): begins 100 us after its frame boundary and
// ends at 900 us; frame 0 of block 0 is record 2 at 10:20:30.000.
struct Times {
  int bm, bs, bms, bus, em, es, ems, eus;
};
Times RecordTimes(int i) {
  const int c = i < 5 ? i - 2 : i - 5 + 60000;  // block 1 one minute later
  const int64_t base = (20 * 60 + 30) * int64_t{1000000} + c * 1000;
  const int64_t b = base + 100, e = base + 900;
  return {static_cast<int>(b / 60000000 % 60), static_cast<int>(b / 1000000 % 60),
          static_cast<int>(b / 1000 % 1000), static_cast<int>(b % 1000),
          static_cast<int>(e / 60000000 % 60), static_cast<int>(e / 1000000 % 60),
          static_cast<int>(e / 1000 % 1000), static_cast<int>(e % 1000)};
}

// An FTIM section; `carried` puts a pattern in every record bit that holds no field.
std::vector<uint8_t> FtimSection(int records, bool carried, int count = -1) {
  RecordBuilder r(80 + 12 * static_cast<size_t>(records));
  r.CommonHeader("FTIM", static_cast<uint32_t>(80 + 12 * records), "FTIM");
  r.BE32(52, 1000).BE16(56, 2026).U8(58, 3).U8(59, 14).U8(60, 0xAA).U8(61, 10).U8(62, 20);
  r.U8(63, 30).BE32(64, static_cast<uint32_t>(count < 0 ? records : count)).BE32(68, 0xC0FFEE);
  r.BE16(72, 0).BE16(74, 100).BE16(76, 0).BE16(78, 900);
  for (int i = 0; i < records; ++i) {
    const Times t = RecordTimes(i);
    const size_t at = 80 + 12 * static_cast<size_t>(i);
    const uint16_t pad = carried ? static_cast<uint16_t>(0xC000 | (i << 10)) : 0;
    r.BE16(at, static_cast<uint16_t>((carried ? 0xC0C0 : 0) | (t.bm << 8) | t.bs));
    r.BE16(at + 2, static_cast<uint16_t>(pad | t.bms)).BE16(at + 4, static_cast<uint16_t>(pad | t.bus));
    r.BE16(at + 6, static_cast<uint16_t>((carried ? 0x4040 : 0) | (t.em << 8) | t.es));
    r.BE16(at + 8, static_cast<uint16_t>(pad | t.ems)).BE16(at + 10, static_cast<uint16_t>(pad | t.eus));
  }
  return r.Build();
}

struct Opened {
  std::unique_ptr<F2Gen> gen;
  std::unique_ptr<F2Play> play;
  std::unique_ptr<F2FTime> ftime;
};

Opened OpenF2(const TempDir& dir, const RecordBuilder& play, const char* device = "qva0") {
  RecordBuilder gen(640);
  gen.CommonHeader("GENP", 640, "GEN ").Chars(80, device);
  const std::string path = dir.File("f2.pkv");
  PkvdFileBuilder()
      .Add("GENP", 0x20000, gen.Build())
      .Add("PLAY", 0x20000, play.Build())
      .Add("FTIM", 0x20000, FtimSection(8, false))
      .WriteTo(path);
  IPKVD file(path, true);
  std::vector<uint8_t> data;
  uint32_t version = 0;
  Opened o;
  file.ReadSection(Fcc("GENP"), data, version, true);
  o.gen = std::make_unique<F2Gen>(data, version);
  file.ReadSection(Fcc("PLAY"), data, version, true);
  o.play = std::make_unique<F2Play>(data, version, o.gen->GetDrpType());
  file.ReadSection(Fcc("FTIM"), data, version, true);
  o.ftime = std::make_unique<F2FTime>(data);
  o.ftime->BindToPlay(*o.play);
  o.ftime->SetLayoutVersion(version);
  o.ftime->AttachDates(0);
  return o;
}

TEST(F2Play, FamilyDifferencesFromTheJdLayout) {
  TempDir dir;
  const Opened q = OpenF2(dir, F2Record(), "qva0");
  EXPECT_EQ(q.play->GetRecMethod(), 5);
  EXPECT_EQ(q.play->GetAutoExposure(), 1);
  EXPECT_EQ(q.play->GetShutterNumerator(), 70000);
  EXPECT_EQ(q.play->GetShutterSpeed(), 1000);  // qva0 code 4
  EXPECT_EQ(q.play->GetBlockCount(), 2);
  EXPECT_EQ(q.play->GetTotalFrames(), 8);
  const Opened j = OpenF2(dir, F2Record(), "jdf2");
  EXPECT_EQ(j.play->GetShutterNumerator(), -2);
  EXPECT_EQ(j.play->GetShutterSpeed(), 10000);  // JD code 4
  RecordBuilder ii = F2Record();
  ii.BE16(1594, 0x0008);
  EXPECT_EQ(OpenF2(dir, ii, "qva0").play->GetShutterSpeed(), -9999);
  // Operations the F2 record does not answer keep the defaults.
  EXPECT_FALSE(q.play->GetAEMode());
  EXPECT_EQ(q.play->GetFrameRateText(), "frate");
  EXPECT_EQ(q.play->GetBlockTimeText(PlayTextContext{}, 0), BasePlay::kNoTimeText);
  EXPECT_EQ(q.play->GetBlockTimeTextShort(PlayTextContext{}, 1), "2026/03/14 10:21:00 000 500");
  EXPECT_EQ(q.play->GetBlockTimeCodeShort(PlayTextContext{}, 0), "260314102030 000 500");
}

TEST(F2Play, ShiftBlockPartlyUsesTheTimeDivisor) {
  TempDir dir;
  Opened o = OpenF2(dir, F2Record());
  o.play->ShiftBlockPartly(0, 1000, 3, 0, 1000);
  EXPECT_EQ(o.play->GetPlayRange(0), Range<long>(1, 5));
  EXPECT_EQ(o.play->GetRecFirstFrame(0), 1);
  const BlockStamp s = o.play->GetBlockStamp(0);
  EXPECT_EQ(s.second, 29);
  EXPECT_EQ(s.millisecond, 997);
  EXPECT_EQ(s.fraction, 500);
}

TEST(F2FrameTime, RecordsBoundDatedAndFound) {
  TempDir dir;
  const Opened o = OpenF2(dir, F2Record());
  const F2FTime& f = *o.ftime;
  EXPECT_EQ(f.GetTag(), Fcc("FTIM"));
  EXPECT_EQ(f.GetRecordLength(), 80u + 12 * 8);
  EXPECT_EQ(f.GetFrameRate(), 1000u);
  EXPECT_EQ(f.FindRecord(0, -2), 0);
  EXPECT_EQ(f.FindRecord(1, 0), 5);
  EXPECT_EQ(f.FindRecord(1, 3), -1);
  EXPECT_EQ(f.FindRecord(4, 0), -1);
  EXPECT_EQ(f.GetBlockStartTime(0).ToText(), "2026/03/14 10:20:30 000 500");

  FrameTime b, m, e;
  ASSERT_TRUE(f.GetFrameTimes(0, 1, &b, &m, &e));
  EXPECT_EQ(b.ToText(), "2026/03/14 10:20:30 001 100");
  EXPECT_EQ(m.ToText(), "2026/03/14 10:20:30 001 500");
  EXPECT_EQ(e.ToText(), "2026/03/14 10:20:30 001 900");
  ASSERT_TRUE(f.GetFrameTimes(0, -2, &b, &m, &e));
  EXPECT_EQ(b.ToText(), "2026/03/14 10:20:29 998 100");
  // Outside the bound ranges: false, outputs untouched.
  FrameTime untouched;
  untouched.minute = 9;
  EXPECT_FALSE(f.GetFrameTimes(0, 3, &untouched, &untouched, &untouched));
  EXPECT_EQ(untouched.minute, 9);
  // Block 1 follows the first bound block: its records carry no date and give no time.
  EXPECT_FALSE(f.GetFrameTimes(1, 0, &b, &m, &e));
  std::string tb, tm, te;
  f.GetFrameTimeTexts(0, 9, &tb, &tm, &te);
  EXPECT_EQ(tb + tm + te, "");

  // The F2 texts: middle from the frame-time section, or from the block stamp in mode 0.
  o.play->GetFtimFrameTimeTexts(&f, 0, 2, 1000, 1, &tb, &tm, &te);
  EXPECT_EQ(tm, "2026/03/14 10:20:30 002 500");
  o.play->GetFtimFrameTimeTexts(&f, 0, 2, 1000, 0, &tb, &tm, &te);
  EXPECT_EQ(tb, "2026/03/14 10:20:30 002 100");
  EXPECT_EQ(tm, "2026/03/14 10:20:30 002 500");
  o.play->GetFtimFrameTimeTexts(nullptr, 1, 2, 1000, 0, &tb, &tm, &te);
  EXPECT_EQ(tm, "2026/03/14 10:21:00 002 500");
  EXPECT_EQ(o.play->GetFtimBlockInfo(&f, 1000, 0),
            "2/0 260314102030 000 500 -2..2/1 260314102100 000 500 0..2");
  EXPECT_EQ(o.play->GetFtimPlayRange(nullptr, 1000, 0),
            "2/0 260314102030 000 500 -2..2/1 260314102100 000 500 0..2");
}

TEST(F2FrameTime, DatesAcrossSecondsAndHours) {
  FrameTime ref;
  ref.year = 2026;
  ref.month = 12;
  ref.day = 31;
  ref.hour = 13;
  FrameTimeRange r;
  r.begin.minute = 59;
  r.begin.second = 59;
  r.begin.millisecond = 999;
  r.begin.microsecond = 500;
  r.end.millisecond = 0;
  r.end.microsecond = 500;
  r.AttachDate(ref);  // reference 13:00:00
  EXPECT_EQ(r.begin.hour, 12);
  EXPECT_EQ(r.end.hour, 13);
  FrameTimeRange same;
  same.begin.second = same.end.second = 7;
  same.AttachDate(ref);
  EXPECT_EQ(same.begin.hour, 13);
  EXPECT_EQ(same.end.day, 31);

  FrameTime t = ref;
  t.hour = 10;
  t.minute = 30;
  t.second = 59;
  EXPECT_EQ(t.Add(FrameTime(1000000)).ToText(), "2026/12/31 10:31:00 000 000");
  t.second = 0;
  EXPECT_EQ(t.Subtract(FrameTime(1000000)).ToText(), "2026/12/31 10:29:59 000 000");
  t.hour = 23;
  t.minute = 59;
  t.second = 59;
  EXPECT_EQ(t.Add(FrameTime(1000000)).ToText(), "2027/01/01 00:00:00 000 000");
  FrameTime a = ref, b = ref;
  a.hour = b.hour = 10;
  b.second = 1;
  b.microsecond = 1;
  EXPECT_EQ(a.Midpoint(b).ToText(), "2026/12/31 10:00:00 500 000");
  FrameTime noDate;
  EXPECT_THROW(noDate.Add(FrameTime(1)), PKVDException);
}

// The bytes of record `index` of a section.
std::vector<uint8_t> Record(const std::vector<uint8_t>& s, size_t index) {
  return std::vector<uint8_t>(s.begin() + 80 + 12 * index, s.begin() + 80 + 12 * (index + 1));
}

TEST(F2FrameTime, CutAndReencodeKeepsTheRecordsByteForByte) {
  TempDir dir;
  const Opened o = OpenF2(dir, F2Record());
  const std::vector<uint8_t> in = FtimSection(8, false);
  // Inside block 0: frames -1..2 are records 1..4.
  const std::vector<uint8_t> out = EncodeFrameTime(in, *o.play, 0, -1, 0, 2);
  ASSERT_EQ(out.size(), 80u + 12 * 4);
  EXPECT_EQ(LoadBE32(out.data() + 8), 80u + 12 * 4);
  EXPECT_EQ(LoadBE32(out.data() + 64), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(Record(out, k), Record(in, k + 1)) << k;
  // Head fields other than length and count are carried; the start frame times are frame 0's.
  for (size_t at : {size_t{0}, size_t{12}, size_t{52}, size_t{60}, size_t{68}})
    EXPECT_EQ(out[at], in[at]) << at;
  EXPECT_EQ(LoadBE16(out.data() + 74), 100);
  EXPECT_EQ(LoadBE16(out.data() + 78), 900);

  // Across blocks: block 0 from frame 1, block 1 up to frame 1 (records 3..6).
  const std::vector<uint8_t> across = EncodeFrameTime(in, *o.play, 0, 1, 1, 1);
  ASSERT_EQ(across.size(), 80u + 12 * 4);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(Record(across, k), Record(in, k + 3)) << k;

  // The cut section reads back with the kept times.
  F2FTime back(across);
  EXPECT_EQ(back.GetRecordCount(), 4u);
  EXPECT_EQ(back.GetRanges()[0].begin.millisecond, 1);
  EXPECT_EQ(back.GetRanges()[3].end.millisecond, 1);
}

TEST(F2FrameTime, ReencodingKeepsTheUnnamedBitsOfEachPosition) {
  TempDir dir;
  const Opened o = OpenF2(dir, F2Record());
  const std::vector<uint8_t> in = FtimSection(8, true);
  const std::vector<uint8_t> out = EncodeFrameTime(in, *o.play, 0, 0, 1, 0);
  ASSERT_EQ(out.size(), 80u + 12 * 4);
  const uint16_t masks[6] = {0x3F3F, 0x03FF, 0x03FF, 0x3F3F, 0x03FF, 0x03FF};
  for (size_t k = 0; k < 4; ++k) {
    for (size_t w = 0; w < 6; ++w) {
      const uint16_t got = LoadBE16(out.data() + 80 + 12 * k + 2 * w);
      const uint16_t oldHere = LoadBE16(in.data() + 80 + 12 * k + 2 * w);
      const uint16_t source = LoadBE16(in.data() + 80 + 12 * (k + 2) + 2 * w);
      EXPECT_EQ(got & masks[w], source & masks[w]) << k << "/" << w;
      EXPECT_EQ(got & ~masks[w] & 0xFFFF, oldHere & ~masks[w] & 0xFFFF) << k << "/" << w;
    }
  }
}

TEST(F2FrameTime, ReencodingNamesOnlyTheRecordsThatExist) {
  TempDir dir;
  // The play section's blocks have 3 + 10 frames; the section holds 8 records and a stored
  // length far beyond its size.
  RecordBuilder play = F2Record();
  play.S32(E(1) + 16, 9);
  const Opened o = OpenF2(dir, play);
  std::vector<uint8_t> in = FtimSection(8, false);
  StoreBE32(in.data() + 8, 0x7FFFFFF0u);
  const std::vector<uint8_t> out = EncodeFrameTime(in, *o.play, 0, -2, 1, 9);
  ASSERT_EQ(out.size(), 80u + 12 * 8);
  EXPECT_EQ(LoadBE32(out.data() + 64), 8u);
  EXPECT_EQ(LoadBE32(out.data() + 8), 80u + 12 * 8);
  for (size_t k = 0; k < 8; ++k) EXPECT_EQ(Record(out, k), Record(in, k)) << k;
}

TEST(F2FrameTime, CountBeyondTheSectionIsRefused) {
  EXPECT_THROW(F2FTime(FtimSection(3, false, 9)), PKVDException);
  EXPECT_THROW(F2FTime(std::vector<uint8_t>(60, 0)), PKVDException);
  const F2FTime lowWord(FtimSection(2, false, 0x00010002));  // the reader takes the low 16 bits
  EXPECT_EQ(lowWord.GetRanges().size(), 2u);
}

}  // namespace
}  // namespace jd_pkvd_fc
