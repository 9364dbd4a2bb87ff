// The date-time arithmetic and frame times of QV recordings: tables of time cases (microsecond
// steps across the year's turn, days of the year next to a reference month, frame periods and
// frame slots, time codes past the hour), stamp times, the DA-8 frame mapping and delays (no
// clock, no division), and the frame information over fixture recordings.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "zelov56/FcDL/QvFrmInfo.h"
#include "zelov56/FcDL/QvPkvdHedBuf.h"
#include "zelov56/tests/qv_fixture.h"

namespace zelov56 {
namespace {

using testing::QvBlockSpec;
using testing::QvHeaderBytes;
using testing::QvHeaderOptions;

DateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0, int us = 0) {
  DateTime t;
  t.year = static_cast<uint16_t>(y);
  t.month = static_cast<uint8_t>(mo);
  t.day = static_cast<uint8_t>(d);
  t.hour = static_cast<uint8_t>(h);
  t.minute = static_cast<uint8_t>(mi);
  t.second = static_cast<uint8_t>(s);
  t.millisecond = static_cast<uint16_t>(ms);
  t.microsecond = static_cast<uint16_t>(us);
  return t;
}

TEST(ZeloQvTime, MicrosecondStepsAndDistances) {
  const struct {
    DateTime from;
    int64_t us;
    DateTime to;
  } cases[] = {
      {At(2010, 1, 1, 0, 0, 0), -1, At(2009, 12, 31, 23, 59, 59, 999, 999)},
      {At(2009, 12, 31, 23, 59, 59, 999, 999), 1, At(2010, 1, 1, 0, 0, 0)},
      {At(2012, 2, 28, 23, 59, 59, 500), 1500000, At(2012, 2, 29, 0, 0, 1)},
      {At(2011, 6, 15, 10, 0, 0, 0, 400), -1000401, At(2011, 6, 15, 9, 59, 58, 999, 999)},
  };
  for (const auto& c : cases) {
    DateTime t = c.from;
    ASSERT_TRUE(AddMicroseconds(t, c.us));
    EXPECT_EQ(DateTimeText(t), DateTimeText(c.to)) << c.us;
    EXPECT_EQ(MicrosecondsBetween(c.to, c.from), c.us);
  }
  // Before 1970 nothing moves and no distance is given.
  DateTime early = At(1969, 12, 31, 23, 59, 59);
  EXPECT_FALSE(AddMicroseconds(early, 1));
  EXPECT_EQ(early, At(1969, 12, 31, 23, 59, 59));
  EXPECT_EQ(MicrosecondsBetween(early, At(2010, 1, 1, 0, 0, 0)), 0);
  // The nanosecond form keeps the rest below a microsecond; placing rounds it at 500.
  DateTime t = At(2010, 1, 1, 0, 0, 0, 7, 7);
  uint16_t rest = 0;
  ASSERT_TRUE(AddNanoseconds(t, 1499, rest));
  EXPECT_EQ(t.microsecond, 8);
  EXPECT_EQ(rest, 499);
  t = At(2010, 1, 1, 0, 0, 0, 7, 7);
  ASSERT_TRUE(PlaceNanoseconds(t, 1500));  // truncated to the second first
  EXPECT_EQ(DateTimeText(t), "10/01/01 00:00:00.000002");

  EXPECT_EQ(MicrosOffsetText(-1500000), "-0001.500000");
  EXPECT_EQ(MillisOffsetText(-1500000), "-00001500.000");
  EXPECT_EQ(MicrosOffsetText(0), "+0000.000000");
}

TEST(ZeloQvTime, DayOfYearNextToTheReference) {
  const struct {
    int day, year, month;
    int y, m, d;
  } cases[] = {
      {365, 2011, 1, 2010, 12, 31},  // December lies six months or more after January
      {2, 2010, 12, 2011, 1, 2},     // January lies more than six months before December
      {60, 2012, 3, 2012, 2, 29},    // a leap year's 29 February
      {366, 2012, 8, 2012, 12, 31},
      {0, 2011, 3, 2010, 12, 31},     // day 0 is the year's last day
      {366, 2011, 3, 2011, 1, 1},     // 365-day year: day 366 wraps to the first
      {10, 1970, 12, 1971, 1, 10},
      {300, 1970, 1, 1970, 10, 27},  // never before 1970
  };
  for (const auto& c : cases) {
    DateTime out;
    ASSERT_TRUE(DayOfYearToDate(c.day, 13, 14, 15, c.year, c.month, out)) << c.day;
    EXPECT_EQ(out.year, c.y) << c.day << " " << c.year;
    EXPECT_EQ(out.month, c.m) << c.day << " " << c.year;
    EXPECT_EQ(out.day, c.d) << c.day << " " << c.year;
    EXPECT_EQ(out.weekday, 255);
    EXPECT_EQ(out.hour, 13);
  }
  DateTime untouched = At(2000, 1, 1, 0, 0, 0);
  EXPECT_FALSE(DayOfYearToDate(10, 0, 0, 0, 2011, 0, untouched));
  EXPECT_FALSE(DayOfYearToDate(10, 0, 0, 0, 0, 5, untouched));
  EXPECT_EQ(untouched, At(2000, 1, 1, 0, 0, 0));
}

TEST(ZeloQvTime, FramePeriodsAndSlots) {
  const struct {
    int64_t n;
    uint32_t rate;
    int64_t us;
    int residue;
    int64_t ns;
  } frames[] = {
      {-3, 1000, -3000, 0, -3000000}, {1, 3, 333333, 333, 333333333}, {-1, 3, -333333, 333, -333333333},
      {2, 3, 666666, 667, 666666667}, {4, 3, 1333333, 333, 1333333333}, {5, 0, 0, 0, 0},
  };
  for (const auto& f : frames) {
    int residue = -1;
    EXPECT_EQ(FramesToMicros(f.n, f.rate, residue), f.us) << f.n << "/" << f.rate;
    EXPECT_EQ(residue, f.residue) << f.n << "/" << f.rate;
    EXPECT_EQ(FramesToNanos(f.n, f.rate), f.ns) << f.n << "/" << f.rate;
  }
  const struct {
    DateTime t;
    uint32_t rate;
    int phase;
    int64_t exposure;
    int64_t start, after;
  } slots[] = {
      {At(2011, 1, 1, 0, 0, 0, 0, 400), 1000, 180, 100000, -500000, 500000},  // half a period earlier
      {At(2011, 1, 1, 0, 0, 0, 0, 400), 1000, 0, 500000, 0, 0},
      {At(2011, 1, 1, 0, 0, 0, 2, 700), 1000, 0, 500000, 2000000, 3000000},  // past the exposure
      {At(2011, 1, 1, 0, 0, 0, 2, 700), 0, 90, 10, 0, 0},
  };
  for (const auto& s : slots) {
    EXPECT_EQ(SlotStart(s.t, s.rate, s.phase), s.start) << DateTimeText(s.t);
    EXPECT_EQ(SlotStartAfter(s.t, s.rate, s.phase, s.exposure), s.after) << DateTimeText(s.t);
  }
}

// A host-form stamp record with the start and end codes on a frame date word, and a trigger.
std::vector<uint8_t> Stamp(uint32_t start, uint32_t end, uint16_t frameDate, bool trigger = false,
                           uint16_t triggerDate = 0, uint32_t triggerCode = 0) {
  std::vector<uint8_t> r(kQvStampBytes, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(r.data() + at, &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(r.data() + at, &v, 2); };
  put32(4, start);
  put32(8, end);
  r[13] = trigger ? 1 : 0;
  put16(14, triggerDate);
  put32(16, triggerCode);
  put16(20, frameDate);
  return r;
}
constexpr uint32_t Code(int minute, int second, int ms, int us) {
  return uint32_t(minute) | uint32_t(second) << 6 | uint32_t(ms) << 12 | uint32_t(us) << 22;
}
constexpr uint16_t DateWord(int day, int hour, int quarter) { return uint16_t(quarter | day << 2 | hour << 11); }

TEST(ZeloQvTime, TimeCodesAndStamps) {
  // 23:45 on 31 December, code at minute 14: 00:14 on 1 January of the next year.
  const DateTime next = TimeCodeToDateTime(At(2011, 12, 31, 23, 45, 0), Code(14, 5, 6, 7), 0);
  EXPECT_EQ(DateTimeText(next), "12/01/01 00:14:05.006007");
  EXPECT_EQ(next.year, 2012);
  // Same hour; the camera time (microseconds) is added.
  EXPECT_EQ(DateTimeText(TimeCodeToDateTime(At(2011, 6, 15, 10, 20, 0), Code(21, 0, 0, 0), 2500000)),
            "11/06/15 10:21:02.500000");

  // The middle of an exposure from 10:30:00.000100 to 10:30:00.000301 on day 166 (15 June).
  const auto s = Stamp(Code(30, 0, 0, 100), Code(30, 0, 0, 301), DateWord(166, 10, 2));
  EXPECT_EQ(DateTimeText(StampTime(s.data(), 2011, 6, 0)), "11/06/15 10:30:00.000201");
  // An exposure across the hour, stamped in the quarter before it.
  const auto across = Stamp(Code(59, 59, 999, 900), Code(0, 0, 0, 100), DateWord(166, 10, 3));
  EXPECT_EQ(DateTimeText(StampTime(across.data(), 2011, 6, 0)), "11/06/15 11:00:00.000000");

  QvStampFields f = MakeStampRecord(s.data());
  EXPECT_EQ(QvTimeCode::From(f.endCode).microsecond, 301);
  EXPECT_EQ(QvDateWordDay(f.frameDate), 166);
  EXPECT_EQ(QvDateWordHour(f.frameDate), 10);
  EXPECT_EQ(QvDateWordQuarter(f.frameDate), 2);
}

TEST(ZeloQvTime, Da8FrameMappingAndDelays) {
  Qv8FrameInfo info;
  info.SetSkip(2, 100);
  const struct {
    int64_t frame, mapped;
  } map[] = {{99, 99}, {100, 100}, {101, 103}, {-1, -3}, {0, 0}};
  for (const auto& m : map) EXPECT_EQ(info.MapFrame(m.frame), m.mapped) << m.frame;
  info.SetSkip(0, 100);
  EXPECT_EQ(info.MapFrame(101), 101);

  // Without a clock there are no delays (and no division by it).
  info.SetDelays(true, false, 0x123, 400);
  EXPECT_EQ(info.ExtraDelayNs(), 0);
  EXPECT_EQ(info.FieldGapNs(), 0);
  EXPECT_EQ(info.FixedDelayNs(), 0);
  QvTimingRecord t;
  t.clock = 100000000;  // 100 MHz
  t.multiplier = 2;
  info.SetTiming(t);
  info.SetDelays(true, false, 100, 400);
  EXPECT_EQ(info.ExtraDelayNs(), 1000);
  EXPECT_EQ(info.FieldGapNs(), ((400 >> 2) + 1) * 2 * 10 + 1100);
  EXPECT_EQ(info.FixedDelayNs(), 300);
  // Paired exposures count at an even rate.
  info.SetRate(1001);
  EXPECT_EQ(info.CountRate(), 1000u);
}

QvHeaderOptions TimedRecording() {
  QvHeaderOptions o;
  o.blocks = {QvBlockSpec{-50, 49, -50, 49, -50, 49}};
  o.blocks[0].millisecond = 250;
  o.blocks[0].fraction = 0;
  o.gen = [](jd_pkvd_fc::testing::RecordBuilder& g) { g.U8(337, 0); };  // frame times by counting
  return o;
}

// Reads a fixture header into `h` and binds `info` to it.
template <class Info>
void Bind(QvPkvHed& h, Info& info, const QvHeaderOptions& o) {
  const auto bytes = QvHeaderBytes(o);
  h.Append(bytes.data(), bytes.size());
  ASSERT_TRUE(h.complete);
  info.Attach(h.GetQvGen(), h.GetQvPlay(), h.GetQvFsz(), h.GetBlocks());
}

TEST(ZeloQvFrameInfo, CountedTimesAndMarkedFrames) {
  Qv1PkvHed h;
  QvFrameInfo info;
  Bind(h, info, TimedRecording());
  const struct {
    int32_t frame;
    int64_t difference;
    const char* time;
  } cases[] = {
      {0, 0, "11/06/15 10:20:30.250000"},
      {5, 5000, "11/06/15 10:20:30.255000"},
      {-50, -50000, "11/06/15 10:20:30.200000"},
  };
  for (const auto& c : cases) {
    info.SetFrame(0, c.frame, nullptr, nullptr, nullptr, h.GetBlocks(), 0);
    ASSERT_TRUE(info.Compute(false)) << c.frame;
    EXPECT_EQ(info.Difference(), c.difference);
    EXPECT_EQ(DateTimeText(info.FrameTime()), c.time);
    EXPECT_EQ(info.SecondDifference(), 0);  // no second reference
    EXPECT_EQ(info.IsMarkedFrame(), c.frame == 0);
  }
  // A hint marks any frame.
  info.SetFrame(0, 7, nullptr, nullptr, nullptr, h.GetBlocks(), 0x101);
  EXPECT_TRUE(info.IsMarkedFrame());

  // A recording without time information has no times.
  QvHeaderOptions none = TimedRecording();
  none.timeInfoLevel = 0;
  Qv1PkvHed h2;
  QvFrameInfo info2;
  Bind(h2, info2, none);
  info2.SetFrame(0, 5, nullptr, nullptr, nullptr, h2.GetBlocks(), 0);
  EXPECT_FALSE(info2.Compute(false));
  EXPECT_EQ(info2.FrameTime(), DateTime{});
  EXPECT_EQ(info2.Difference(), 0);
}

TEST(ZeloQvFrameInfo, TimingRecordPlacesTheExposure) {
  // Timing mode 1 (external) at 1000 fps, exposure 200 us, phase 0: a frame's time is the
  // middle of its exposure at the end of its slot.
  QvHeaderOptions o = TimedRecording();
  o.gen = [](jd_pkvd_fc::testing::RecordBuilder& g) { g.U8(337, 1); };
  o.play = [](jd_pkvd_fc::testing::RecordBuilder& p) {
    p.U8(171, 1).BE32(1760, 1000000).BE32(1764, 200).BE32(1768, 800).BE16(1772, 0).BE16(1774, 1);
  };
  Qv1PkvHed h;
  QvFrameInfo info;
  Bind(h, info, o);
  EXPECT_EQ(info.ExposureNs(), 200000);
  EXPECT_EQ(info.CycleNs(), 1000000);
  info.SetFrame(0, 3, nullptr, nullptr, nullptr, h.GetBlocks(), 0);
  ASSERT_TRUE(info.Compute(false));
  // Slot of .250 starts at .250; frame 3 ends 4 periods later, minus half the exposure.
  EXPECT_EQ(DateTimeText(info.FrameTime()), "11/06/15 10:20:30.253900");
  EXPECT_EQ(DateTimeText(info.BlockReference()), "11/06/15 10:20:30.250900");
  EXPECT_EQ(info.Difference(), 3000);

  // A DE-5 recording with exposure length 0 in timing mode 1 counts frames instead.
  QvHeaderOptions de5 = o;
  de5.deviceType = "qv5 ";
  de5.play = [](jd_pkvd_fc::testing::RecordBuilder& p) { p.U8(171, 1); };
  Qv5PkvHed h5;
  Qv5FrameInfo info5;
  Bind(h5, info5, de5);
  EXPECT_EQ(info5.ExposureNs(), 0);
  info5.SetFrame(0, 3, nullptr, nullptr, nullptr, h5.GetBlocks(), 0);
  ASSERT_TRUE(info5.Compute(false));
  EXPECT_EQ(DateTimeText(info5.FrameTime()), "11/06/15 10:20:30.253000");
}

TEST(ZeloQvFrameInfo, De5AndDa8PlaceTheirExposuresTheirOwnWay) {
  // DE-5, external timing at 1000 fps: the exposure of 200 us ends a frame cycle of 2 ms after
  // its slot's start (the base places it one period after).
  QvHeaderOptions de5 = TimedRecording();
  de5.deviceType = "qv5 ";
  de5.gen = [](jd_pkvd_fc::testing::RecordBuilder& g) { g.U8(337, 1); };
  de5.play = [](jd_pkvd_fc::testing::RecordBuilder& p) {
    p.U8(171, 1).BE32(1760, 1000000).BE32(1764, 200).BE32(1768, 1800).BE16(1772, 0).BE16(1774, 1);
  };
  Qv5PkvHed h5;
  Qv5FrameInfo info5;
  Bind(h5, info5, de5);
  info5.SetFrame(0, 3, nullptr, nullptr, nullptr, h5.GetBlocks(), 0);
  ASSERT_TRUE(info5.Compute(false));
  EXPECT_EQ(DateTimeText(info5.FrameTime()), "11/06/15 10:20:30.254900");
  EXPECT_EQ(DateTimeText(info5.BlockReference()), "11/06/15 10:20:30.251900");

  // DA-8, paired exposures at 2000 fps (pairs at 1000), 100 us exposures, 100 MHz clock: the
  // field gap of 111 clocks and the fixed delay of 30 clocks come from the play section; with
  // the block's order bit clear the odd frame is the late one of its pair.
  QvHeaderOptions da8 = TimedRecording();
  da8.deviceType = "qv8 ";
  da8.frameRate = 2000;
  da8.gen = [](jd_pkvd_fc::testing::RecordBuilder& g) { g.U8(337, 1); };
  da8.play = [](jd_pkvd_fc::testing::RecordBuilder& p) {
    p.U8(1747, 0x10).BE16(1546, 0).BE32(1760, 100000000).BE16(1772, 10000).BE16(1774, 1);
  };
  Qv8PkvHed h8;
  Qv8FrameInfo info8;
  Bind(h8, info8, da8);
  EXPECT_EQ(info8.FieldGapNs(), 1110);
  EXPECT_EQ(info8.FixedDelayNs(), 300);
  const struct {
    int32_t frame;
    const char* time;
    int64_t difference;
  } pairs[] = {{1, "11/06/15 10:20:30.250101", 51}, {2, "11/06/15 10:20:30.251050", 1000}};
  for (const auto& c : pairs) {
    info8.SetFrame(0, c.frame, nullptr, nullptr, nullptr, h8.GetBlocks(), 0);
    ASSERT_TRUE(info8.Compute(false));
    EXPECT_EQ(DateTimeText(info8.FrameTime()), c.time) << c.frame;
    EXPECT_EQ(DateTimeText(info8.BlockReference()), "11/06/15 10:20:30.250050");
    EXPECT_EQ(info8.Difference(), c.difference) << c.frame;
  }
}

TEST(ZeloQvFrameInfo, AnExposureBeforeTheReferenceSecondStaysInTheSecondBefore) {
  // Timing mode 0, phase 180 at 1000 fps, a 1 ms exposure from the slot's start: the reference
  // at .000400 belongs to the exposure that started half a period earlier, so both times fall
  // 1 ms before the second.
  QvHeaderOptions o = TimedRecording();
  o.blocks[0].millisecond = 0;
  o.blocks[0].fraction = 400;
  o.gen = [](jd_pkvd_fc::testing::RecordBuilder& g) { g.U8(337, 1); };
  o.play = [](jd_pkvd_fc::testing::RecordBuilder& p) {
    p.U8(171, 0).BE16(1692, 180).BE32(1760, 1000000).BE32(1764, 0).BE32(1768, 1000).BE16(1772, 1000).BE16(1774, 1);
  };
  Qv1PkvHed h;
  QvFrameInfo info;
  Bind(h, info, o);
  EXPECT_EQ(info.ExposureNs(), 1000000);
  EXPECT_EQ(info.StartNs(), 0);
  info.SetFrame(0, 0, nullptr, nullptr, nullptr, h.GetBlocks(), 0);
  ASSERT_TRUE(info.Compute(false));
  EXPECT_EQ(DateTimeText(info.BlockReference()), "11/06/15 10:20:29.999000");
  EXPECT_EQ(DateTimeText(info.FrameTime()), "11/06/15 10:20:29.999000");
  EXPECT_EQ(info.Difference(), 0);
}

TEST(ZeloQvFrameInfo, StampsGiveTheTimesWhenUsable) {
  QvHeaderOptions o = TimedRecording();
  o.gen = [](jd_pkvd_fc::testing::RecordBuilder& g) { g.U8(337, 1); };
  o.play = [](jd_pkvd_fc::testing::RecordBuilder& p) { p.U8(1720, 1).U8(1628, 2); };  // stamps, EST1
  Qv1PkvHed h;
  QvFrameInfo info;
  Bind(h, info, o);
  const auto trigger = Stamp(Code(20, 30, 250, 0), Code(20, 30, 250, 100), DateWord(166, 10, 1));
  const auto frame = Stamp(Code(20, 30, 260, 0), Code(20, 30, 260, 200), DateWord(166, 10, 1));
  info.SetFrame(0, 10, trigger.data(), frame.data(), nullptr, h.GetBlocks(), 0);
  ASSERT_TRUE(info.Compute(true));
  EXPECT_EQ(DateTimeText(info.FrameTime()), "11/06/15 10:20:30.260100");
  EXPECT_EQ(DateTimeText(info.BlockReference()), "11/06/15 10:20:30.250050");
  EXPECT_EQ(info.Difference(), 10050);

  // Per frame with EST the stamp is needed: without it there are no times.
  info.SetFrame(0, 10, trigger.data(), nullptr, nullptr, h.GetBlocks(), 0);
  EXPECT_FALSE(info.Compute(true));
}

TEST(ZeloQvFrameInfo, Da8SkippedFramesAndPairedExposuresCount) {
  // 201 frames from the START trigger (10 before it), skip start word 101, skip factor 2:
  // recorded frames from 100 on stand for three camera frames each.
  QvHeaderOptions o = TimedRecording();
  o.deviceType = "qv8 ";
  o.play = [](jd_pkvd_fc::testing::RecordBuilder& p) {
    p.U8(170, 0).BE32(1592, 200).BE32(1780, 101).U8(1747, 0x20).BE16(1750, 2);
  };
  Qv8PkvHed h;
  Qv8FrameInfo info;
  Bind(h, info, o);
  EXPECT_EQ(Qv8FrameInfo::SkipStartOf(*h.GetQvPlay(), h.GetQvFsz()), 101);
  const struct {
    int32_t frame;
    int64_t difference;
  } skipped[] = {{99, 99000}, {100, 100000}, {101, 103000}, {-1, -3000}};
  for (const auto& c : skipped) {
    info.SetFrame(0, c.frame, nullptr, nullptr, nullptr, h.GetBlocks(), 0);
    ASSERT_TRUE(info.Compute(false));
    EXPECT_EQ(info.Difference(), c.difference) << c.frame;
  }

  // Frame straddling at 1001 frames per second counts at 1000.
  QvHeaderOptions paired = TimedRecording();
  paired.deviceType = "qv8 ";
  paired.frameRate = 1001;
  paired.play = [](jd_pkvd_fc::testing::RecordBuilder& p) { p.U8(1747, 0x10); };
  Qv8PkvHed h2;
  Qv8FrameInfo info2;
  Bind(h2, info2, paired);
  info2.SetFrame(0, 10, nullptr, nullptr, nullptr, h2.GetBlocks(), 0);
  ASSERT_TRUE(info2.Compute(false));
  EXPECT_EQ(info2.Difference(), 10000);
  // A timing record without a clock leaves no delays.
  EXPECT_EQ(info2.FieldGapNs(), 0);
}

TEST(ZeloQvFrameInfo, MeasuredExposureFromTheStamp) {
  QvHeaderOptions o = TimedRecording();
  o.play = [](jd_pkvd_fc::testing::RecordBuilder& p) { p.U8(1720, 1).U8(172, 1); };  // stamps, AE on
  Qv1PkvHed h;
  QvFrameInfo info;
  Bind(h, info, o);
  const struct {
    uint32_t start, end, us;
  } cases[] = {{Code(30, 0, 0, 100), Code(30, 0, 0, 301), 201},
               {Code(59, 59, 999, 900), Code(0, 0, 0, 100), 200},  // across the hour
               {Code(30, 0, 0, 301), Code(30, 0, 0, 100), 0},      // end before start: none
               {Code(30, 0, 0, 100), Code(30, 0, 0, 100), 0}};
  for (const auto& c : cases) {
    const auto s = Stamp(c.start, c.end, DateWord(166, 10, 2));
    info.SetFrame(0, 1, nullptr, s.data(), nullptr, h.GetBlocks(), 0);
    uint32_t us = 99;
    EXPECT_TRUE(info.MeasuredExposure(us));
    EXPECT_EQ(us, c.us);
  }
  info.SetFrame(0, 1, nullptr, nullptr, nullptr, h.GetBlocks(), 0);  // no stamp record
  uint32_t us = 99;
  EXPECT_FALSE(info.MeasuredExposure(us));
}

TEST(ZeloQvFrameInfo, De5StampPieces) {
  Qv5FrameInfo info;
  const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(info.DecodeStamp(4, 0, 0, data.data()), nullptr);  // no buffer yet
  info.AllocDecodeBuffer(4);
  const uint8_t* whole = info.DecodeStamp(4, 0, 0, data.data());
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(whole, whole + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
  const uint8_t* pieces = info.DecodeStamp(4, 2, 1, data.data());  // area 1: bytes 4 on, every second pair
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(pieces, pieces + 4), (std::vector<uint8_t>{5, 6, 9, 10}));
  EXPECT_EQ(info.DecodeStamp(8, 0, 0, data.data()), nullptr);  // larger than the buffer
}

}  // namespace
}  // namespace zelov56
