#include "common/TimeInfoExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "common/src/TextScan.h"

namespace pelmora {
namespace {

// Invalid times made on purpose here stay out of the program's debug log.
const DateTimeFailureReporter kLogReporter =
    SetDateTimeFailureReporter([](const char*, int, unsigned) {});

constexpr const char* kAbsDashes = "--/--/-- --:--:--.------";

AbsTime Time(const char* text) { return AbsTime(text, 0, 2, 1); }

// A recorded-file document whose stamps run from 11:00:00 at stampRate frames per second,
// for the blocks in stampedBlocks; other stamps are unusable.
class FakeDocument : public RecordingStamps {
 public:
  int docType = kRecordedFileDocType;
  bool hasStamps = true;
  int stampRate = 1000;
  std::set<int> stampedBlocks{0};
  std::set<int32_t> brokenFrames;  // usable but not a valid time

  int GetDocType() const override { return docType; }
  bool HasTimeStamps() const override { return hasStamps; }
  bool GetFrameTime2Str(int block, int32_t frame, std::string& text) const override {
    if (!stampedBlocks.count(block)) {
      text = "----/--/-- --:--:--.--- --- ---";
      return false;
    }
    if (brokenFrames.count(frame)) {
      text = "2024/13/15 00:00:00 000 000 000";
      return true;
    }
    AbsTime t(Time("24/01/15 11:00:00 0 0 0"), stampRate, frame, 2);
    text = detail::Printf("%04d/%02d/%02d %02d:%02d:%02d %03d %03d %03d",
                          ToFourDigitYear(t.date.year), t.date.month, t.date.day, t.date.hour,
                          t.date.minute, t.date.second, t.millisecond, t.microsecond,
                          t.nanosecond);
    return true;
  }
  int64_t MapFrame(int32_t frame) const override { return frame; }
  FramePos TimeLinePosition(int32_t frame) const override { return {0, frame}; }
  int SubMillisecondUnit() const override { return 1; }
};

class TimeInfoExportTest : public ::testing::Test {
 protected:
  SBILIST single_{0, "1/0 240115103000 123 456 -100..199", 1};
  TriggerTimeTable triggers_;
  TriggerTimeTable events_;

  TimeInfoRequest Request(const SBILIST& list, int rate) {
    TimeInfoRequest r;
    r.rate = rate;
    r.blocks = &list;
    r.triggerTimes = &triggers_;
    r.eventTimes = &events_;
    return r;
  }
  std::string Export(const TimeInfoRequest& r) {
    std::string out = "old";
    EXPECT_TRUE(ExportTimeInfo(r, out));
    return out;
  }
};

TEST_F(TimeInfoExportTest, SingleBlockNormalModeFromTheBlockList) {
  EXPECT_EQ(Export(Request(single_, 1000)),
            "Recording Mode: Normal\n"
            "Field,Frame No.,Absolute Time,Relative Time\n"
            "Top Frame,-100,24/01/15 10:30:00.023456,-0000.100000\n"
            "Bottom Frame,+199,24/01/15 10:30:00.322456,+0000.199000\n"
            "Trigger Frame,+0,24/01/15 10:30:00.123456,+0000.000000\n"
            "T0 Frame,+0,24/01/15 10:30:00.123456,+0000.000000\n");

  SBILIST ranged(single_);
  ranged.SetRangeStart(nullptr, 0, -10);
  TimeInfoRequest r = Request(ranged, 1000);
  r.useRange = 1;
  EXPECT_NE(Export(r).find("Top Frame,-10,24/01/15 10:30:00.113456,-0000.010000\n"),
            std::string::npos);
}

TEST_F(TimeInfoExportTest, SingleBlockEventMode) {
  triggers_.Add(Time("24/01/15 10:30:00 123 456"), 0);
  events_.Add(Time("24/01/15 10:30:00 999 000"), 0);
  events_.Add(Time("24/01/15 10:30:00 128 456"), 1);
  events_.Add(Time("24/01/15 10:30:00 120 456"), 2);
  TimeInfoRequest r = Request(single_, 1000);
  r.normalMode = false;
  r.eventText = "0 5  -3";
  EXPECT_EQ(Export(r),
            "Recording Mode: Event\n"
            "Field,Frame No.,Absolute Time,Relative Time,Event Time\n"
            "Top Frame,-100,24/01/15 10:30:00.023456,-0000.100000\n"
            "Bottom Frame,+199,24/01/15 10:30:00.322456,+0000.199000\n"
            "Trigger Frame,+0,24/01/15 10:30:00.123456,+0000.000000,24/01/15 10:30:00.123456\n"
            "T0 Frame,+0,24/01/15 10:30:00.123456,+0000.000000\n"
            "Event(1),+5,24/01/15 10:30:00.128456,+0000.005000,24/01/15 10:30:00.128456\n"
            "Event(2),-3,24/01/15 10:30:00.120456,-0000.003000,24/01/15 10:30:00.120456\n");
}

TEST_F(TimeInfoExportTest, StampsOnlyWithoutStampsGivesDashes) {
  FakeDocument doc;
  doc.hasStamps = false;
  FakeDocument other;  // not a recorded-file document: counts as none
  other.docType = 10;
  for (const RecordingStamps* d : {static_cast<const RecordingStamps*>(&doc),
                                   static_cast<const RecordingStamps*>(&other),
                                   static_cast<const RecordingStamps*>(nullptr)}) {
    TimeInfoRequest r = Request(single_, 1000);
    r.stampsOnly = true;
    r.normalMode = false;
    r.document = d;
    const std::string dash = std::string(",") + kAbsDashes + ",---.------";
    EXPECT_EQ(Export(r), "Recording Mode: Event\n"
                         "Field,Frame No.,Absolute Time,Relative Time,Event Time\n"
                         "Top Frame,-100" + dash + "\n"
                         "Bottom Frame,+199" + dash + "\n"
                         "Trigger Frame,+0" + dash + "," + kAbsDashes + "\n"
                         "T0 Frame,+0" + dash + "\n");
  }
}

TEST_F(TimeInfoExportTest, SingleBlockFromStamps) {
  FakeDocument doc;
  doc.brokenFrames = {199};  // falls back to the block list's time
  TimeInfoRequest r = Request(single_, 1000);
  r.document = &doc;
  EXPECT_EQ(Export(r),
            "Recording Mode: Normal\n"
            "Field,Frame No.,Absolute Time,Relative Time\n"
            "Top Frame,-100,24/01/15 10:59:59.900000,-00000.100000\n"
            "Bottom Frame,+199,24/01/15 10:30:00.322456,-01799.677544\n"
            "Trigger Frame,+0,24/01/15 11:00:00.000000,+00000.000000\n"
            "T0 Frame,+0,24/01/15 11:00:00.000000,+00000.000000\n");

  triggers_.Add(Time("24/01/15 10:30:00 123 456"), 0);
  r.triggerReference = true;
  EXPECT_NE(Export(r).find("Top Frame,-100,24/01/15 10:59:59.900000,+01799.776544\n"),
            std::string::npos);
}

TEST_F(TimeInfoExportTest, BurstBlocksWithTheUsersRange) {
  SBILIST burst(1, "2/0 240115103000 000 000 0..99/1 240115103001 000 000 100..199", 1);
  triggers_.Add(Time("24/01/15 10:29:59 500 000"), 0);
  TimeInfoRequest r = Request(burst, 100);
  r.useRange = 1;
  r.rangeStart = 20;
  r.rangeEnd = 80;
  EXPECT_EQ(Export(r),
            "Recording Mode: Burst\n"
            "Field,Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,Burst Interval,"
            "Top Absolute Time,Burst Relative Time\n"
            "Block(1),+20,+0000.200000,+80,+0000.800000,24/01/15 10:29:59.500000,+0000.000000,"
            "24/01/15 10:30:00.000000,+0000.500000\n"
            "Block(2),+0,+0000.000000,-1,+0000.000000,24/01/15 10:30:01.000000,+0001.500000,"
            "24/01/15 10:30:01.000000,+0001.500000\n");
}

TEST_F(TimeInfoExportTest, MultiTriggerBlocks) {
  SBILIST multi(0, "2/0 240115103000 000 000 -50..49/1 240115103001 000 000 -10..89", 1);
  ASSERT_TRUE(multi.SetTriggerFrame(1, 10));
  const char* header =
      "Recording Mode: Multi-Trigger\n"
      "Field,Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,Trigger Interval,T0 Time,"
      "Trigger Frame Time\n";
  EXPECT_EQ(Export(Request(multi, 100)),
            std::string(header) +
                "Block(1),-50,-0000.500000,+49,+0000.490000,24/01/15 10:30:00.000000,+0000.000000,"
                "24/01/15 10:30:00.000000,24/01/15 10:30:00.000000\n"
                "Block(2),-10,-0000.100000,+89,+0000.890000,24/01/15 10:30:01.100000,+0001.100000,"
                "24/01/15 10:30:01.000000,24/01/15 10:30:01.100000\n");

  // Stamps for block 0 only (20 ms a frame); block 1 falls back to the block list, and its T0
  // column shows the document's text as it came.
  FakeDocument doc;
  doc.stampRate = 50;
  TimeInfoRequest r = Request(multi, 100);
  r.document = &doc;
  EXPECT_EQ(Export(r),
            std::string(header) +
                "Block(1),-50,-0001.000000,+49,+0000.980000,24/01/15 10:30:00.000000,+0000.000000,"
                "24/01/15 11:00:00.000000,24/01/15 11:00:00.000000\n"
                "Block(2),-10,-0000.100000,+89,+0000.890000,24/01/15 10:30:01.100000,+0001.100000,"
                "----/--/-- --:--:--.--- --- ---,24/01/15 10:30:01.100000\n");

  doc.hasStamps = false;
  r.stampsOnly = true;
  std::string out = Export(r);
  const std::string dashes = std::string("---.------,+49,---.------,") + kAbsDashes +
                             ",---.------," + kAbsDashes + "," + kAbsDashes + "\n";
  EXPECT_NE(out.find("Block(1),-50," + dashes), std::string::npos) << out;
  // Nine fields in every line.
  size_t lineStart = out.find('\n') + 1;
  while (lineStart < out.size()) {
    size_t end = out.find('\n', lineStart);
    EXPECT_EQ(std::count(out.begin() + lineStart, out.begin() + end, ','), 8);
    lineStart = end + 1;
  }
}

TEST_F(TimeInfoExportTest, NothingToExportAndInvalidTimes) {
  std::string out = "kept";
  SBILIST empty;
  EXPECT_FALSE(ExportTimeInfo(Request(empty, 100), out));
  EXPECT_EQ(out, "kept");

  SBILIST broken(single_);
  broken.blocks[0].t0Time.date.minute = 61;
  EXPECT_THROW(ExportTimeInfo(Request(broken, 1000), out), AbsTime::Invalid_arg);
  EXPECT_EQ(out, "kept");
}

}  // namespace
}  // namespace pelmora
