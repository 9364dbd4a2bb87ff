// The time-stamp status word of QV frames: the record's times in calendar terms, the frame
// slot of a time, and the lock bit checked against the slot for slow recordings with exposure
// timing. The tests pin TZ (no daylight saving).
#include <gtest/gtest.h>

#include <map>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/TimeStampWord.h"
#include "jd_pkvd_fc/pkvd/tests/FamilyRecords.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {
namespace {

using testing::PkvdFileBuilder;
using testing::TempDir;

uint32_t Clock(uint32_t minutes, uint32_t seconds, uint32_t ms, uint32_t us) {
  return minutes << 26 | seconds << 20 | ms << 10 | us;
}

struct Times {
  uint16_t status = 0;
  uint32_t first = 0, second = 0;  // Clock() values
  uint16_t firstDay = 1, secondDay = 1, firstHour = 0, secondHour = 0, source = 0;
};

std::vector<uint8_t> Record(const Times& t, size_t size = 64) {
  std::vector<uint8_t> r(size, 0);
  StoreBE32(&r[8], t.first);
  StoreBE16(&r[12], t.status);
  StoreBE16(&r[14], static_cast<uint16_t>(t.secondDay << 5 | t.secondHour));
  StoreBE32(&r[16], t.second);
  StoreBE16(&r[20], static_cast<uint16_t>(t.source << 14 | t.firstDay << 5 | t.firstHour));
  return r;
}

// A QV recording of frames 0..9 (64 bytes each, the record at the start of each frame) at
// `rate` frames per second, block year 2024.
std::string QvStamped(const TempDir& dir, uint32_t rate, uint8_t exposureTiming,
                      const std::map<int, Times>& frames) {
  testing::RecordBuilder play(1792);
  const std::vector<uint8_t> base = testing::QvPlayRecord({{0, 9}});
  play.Bytes(0, base).U8(171, exposureTiming).BE32(1536 + 4, rate).BE16(180 + 40, 2024);
  std::vector<uint8_t> data;
  for (int k = 0; k < 10; ++k) {
    const auto it = frames.find(k);
    const std::vector<uint8_t> r = Record(it == frames.end() ? Times{} : it->second);
    data.insert(data.end(), r.begin(), r.end());
  }
  PkvdFileBuilder f;
  f.Version(0x10001).FixedBytes(36, {0x00, 0x01});
  f.Add("GENP", 0x30001, testing::GnGen(512, "qv2 ")).Add("PLAY", 0x30001, play.Build());
  f.Add("FPNP", 0x30001, testing::EmptyFpnRecord()).Add("FRAM", 0x30001, data);
  return f.WriteTo(dir.File("stamped.pkv"));
}

TEST(TimeStampRecord, ConvertsBothTimesIntoTheBlocksYear) {
  Times t;
  t.first = Clock(10, 20, 345, 678);
  t.firstDay = 0;  // counts as day 1
  t.firstHour = 5;
  t.second = Clock(59, 1, 2, 3);
  t.secondDay = 32;
  t.secondHour = 23;
  const std::vector<uint8_t> bytes = Record(t);
  const TimeStampRecord record(bytes.data(), false);
  const TimeStampTime a = record.ToFirstTime(2024);
  EXPECT_EQ(std::tuple(a.year, a.month, a.day, a.hour, a.minute, a.second), std::tuple(2024, 1, 1, 5, 10, 20));
  EXPECT_EQ(std::tuple(a.millisecond, a.microsecond), std::tuple(345, 678));
  const TimeStampTime b = record.ToSecondTime(2024);
  EXPECT_EQ(std::tuple(b.month, b.day, b.hour, b.minute, b.second), std::tuple(2, 1, 23, 59, 1));
  EXPECT_EQ(record.Fraction(b), 2003);

  // Source code 3 with minutes outside 45..59 moves the first time by an hour; 1970 reads as
  // 1971; a year before 1900 fails.
  t.source = 3;
  const std::vector<uint8_t> irig = Record(t);
  EXPECT_EQ(TimeStampRecord(irig.data(), false).ToFirstTime(1970).year, 1971);
  EXPECT_EQ(TimeStampRecord(irig.data(), false).ToFirstTime(2024).hour, 6);
  try {
    record.ToFirstTime(1899);
    FAIL();
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, TimeStampRecord::kFail);
  }
}

TEST(TimeStampRecord, FrameWindowHoldsTheTimesFraction) {
  Times t;
  t.first = Clock(0, 0, 12, 345);
  const std::vector<uint8_t> bytes = Record(t);
  int32_t lo = 0, hi = 0;
  const TimeStampRecord qv(bytes.data(), false);
  qv.GetFrameWindow(qv.ToFirstTime(2024), 500, lo, hi);
  EXPECT_EQ(std::pair(lo, hi), std::pair(12000, 14000));
  const TimeStampRecord wk(bytes.data(), true);
  wk.GetFrameWindow(wk.ToFirstTime(2024), 500, lo, hi);
  // The WK period comes from the rate's reciprocal in extended precision: 1999999 ns.
  EXPECT_EQ(std::pair(lo, hi), std::pair(6 * 1999999, 7 * 1999999));
}

TEST(TimeStampWord, ReadsTheWordAndMarksTheLastFrameOfTheBlock) {
  TempDir dir;
  Times t;
  t.status = 0x0134;
  JdIPKVD reader(QvStamped(dir, 2000, 1, {{0, t}, {9, t}}), true);
  int32_t frame = 0;
  uint16_t word = 7;
  EXPECT_EQ(GetTimeStampWord(reader, 0, frame, word), 0);
  EXPECT_EQ(word, 0x0134);  // 2000 frames per second: the stored word as it is
  frame = 9;
  EXPECT_EQ(GetTimeStampWord(reader, 0, frame, word), 1);
  EXPECT_EQ(word, 0x0134);
  frame = 12;
  EXPECT_EQ(GetTimeStampWord(reader, 0, frame, word), -1);
  EXPECT_EQ(word, 0);
}

TEST(TimeStampWord, LockBitFollowsTheSecondTimeInsideTheFrameSlot) {
  Times inside;  // first time 12 ms 345 us: slot (12000, 14000) at 500 frames per second
  inside.first = Clock(0, 0, 12, 345);
  inside.second = Clock(0, 0, 13, 0);
  inside.status = 0x0100;
  Times onBound = inside;
  onBound.second = Clock(0, 0, 12, 0);  // the bounds are excluded
  Times clear = inside;
  clear.status = 0;
  struct Case {
    const char* name;
    std::map<int, Times> frames;
    uint16_t word;
  } cases[] = {
      {"kept", {{0, inside}, {1, inside}}, 0x0100},
      {"cleared", {{0, onBound}, {1, onBound}}, 0},
      {"from the next frame", {{0, clear}, {1, inside}}, 0x0100},
      {"next frame outside", {{0, clear}, {1, onBound}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    JdIPKVD reader(QvStamped(dir, 500, 1, c.frames), true);
    int32_t frame = 0;
    uint16_t word = 0;
    EXPECT_EQ(GetTimeStampWord(reader, 0, frame, word), 0);
    EXPECT_EQ(word, c.word);
  }
}

}  // namespace
}  // namespace jd_pkvd_fc
