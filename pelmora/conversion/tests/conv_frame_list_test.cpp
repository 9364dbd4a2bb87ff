// The conversion frame list: thinning by the rates, output numbers, marks from the trigger and
// the event frames, burst recordings, the restriction to the conversion ranges, and the runs of
// a block of a million frames.

#include <gtest/gtest.h>

#include <cmath>

#include "pelmora/conversion/ConvFrameList.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

SBIITEM Record(int16_t number, int32_t start, int32_t end) {
  SBIITEM r;
  r.blockNo = number;
  r.recStart = r.dlStart = start;
  r.recEnd = r.dlEnd = end;
  r.dlStartSet = r.dlEndSet = 1;
  return r;
}

class FakeRecording : public ConversionFrameSource {
 public:
  SBILIST GetConversionBlockList() override { return accuracy == 1 ? list : otherList; }
  int64_t GetConversionRanges(std::vector<ConversionRange>& out) override {
    out = ranges;
    int64_t n = 0;
    for (const ConversionRange& r : ranges) n += r.end >= r.start ? r.end - r.start + 1 : 0;
    return n;
  }
  std::vector<int32_t> GetEventFrames() override { return events; }
  int32_t GetBlockTriggerFrame(int16_t block) override {
    return block < static_cast<int>(triggers.size()) ? triggers[block] : 0;
  }
  int32_t GetAwbFrame() override { return awb; }
  int32_t GetConvFrameRate() override { return convRate; }
  int32_t GetRecordingFrameRate() override { return rate; }
  int32_t GetFirstFrame() override { return first; }
  int32_t GetLastFrame() override { return last; }
  std::vector<int32_t>& ThinnedTriggers() override { return thinned; }
  bool GetTimeAccuracy(int& a) override {
    a = accuracy;
    return jd;
  }
  void SetTimeAccuracy(int a) override {
    accuracy = a;
    accuracySets.push_back(a);
  }

  SBILIST list, otherList;
  std::vector<ConversionRange> ranges;
  std::vector<int32_t> events, triggers, thinned, accuracySets;
  int32_t awb = kNoFrameHigh, convRate = 0, rate = 1000, first = 0, last = 0;
  int accuracy = 1;
  bool jd = false;
};

FakeRecording SingleBlock(int32_t start, int32_t end, int32_t rate, int32_t convRate) {
  FakeRecording r;
  r.list.kind = SBILIST::kSingle;
  r.list.Append(Record(0, start, end));
  r.rate = rate;
  r.convRate = convRate;
  return r;
}

std::vector<std::pair<int32_t, int32_t>> Frames(const ConvFnoBlock& b) {
  std::vector<std::pair<int32_t, int32_t>> out;  // (source, output)
  for (int32_t k = 0; k < b.frameCount; ++k) out.emplace_back(b.GetFno(k).sourceFrame, b.GetFno(k).outputNumber);
  return out;
}

TEST(ConvFrameList, FullRateTakesEveryFrameOfTheRange) {
  FakeRecording doc = SingleBlock(-100, 99, 500, 0);
  doc.ranges = {{0, -3, 2}};
  ConversionFrameLists lists;
  ASSERT_EQ(BuildConversionList(doc, lists), 6);
  ASSERT_EQ(lists.conversion.GetCount(), 1u);
  const ConvFnoBlock& b = lists.conversion.Blocks()[0];
  EXPECT_EQ(Frames(b), (std::vector<std::pair<int32_t, int32_t>>{{-3, -3}, {-2, -2}, {-1, -1},
                                                                 {0, 0}, {1, 1}, {2, 2}}));
  EXPECT_TRUE(b.GetFno(3).firstMark);  // output 0
  EXPECT_EQ(lists.wholeRanges.blocks[0].recStart, -100);
  EXPECT_EQ(lists.conversionRanges.blocks[0].recStart, -3);
  EXPECT_EQ(lists.conversionRanges.blocks[0].recEnd, 2);
  EXPECT_TRUE(doc.thinned.empty());  // full rate: no thinned triggers
}

TEST(ConvFrameList, ThinningByTheRatesAndTheMessageWhenNothingIsLeft) {
  FakeRecording doc = SingleBlock(0, 9, 5000, 1000);
  doc.ranges = {{0, 0, 9}};
  ConversionFrameLists lists;
  ASSERT_EQ(BuildConversionList(doc, lists), 2);
  EXPECT_EQ(Frames(lists.conversion.Blocks()[0]),
            (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {5, 1}}));
  EXPECT_EQ(doc.thinned, std::vector<int32_t>{0});  // trigger 0 while thinning

  platform::window::MessageBoxScript boxes;
  doc.ranges = {{0, 1, 4}};
  EXPECT_EQ(BuildConversionList(doc, lists), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text,
            "The frame into which the frame rate is converted is not included in range   "
            "+00000001 TO +00000004  of conversion. The frame is thinned out based on the frame "
            "of \n frame number 0. Please change the range of conversion within the appropriate "
            "range.");

  // A conversion rate above the recording's counts as the recording's.
  doc.convRate = 9000;
  doc.ranges = {{0, 1, 4}};
  EXPECT_EQ(BuildConversionList(doc, lists), 4);
}

TEST(ConvFrameList, NegativeFramesRoundHalfAwayFromZero) {
  FakeRecording doc = SingleBlock(-10, 10, 5, 2);  // ratio 2.5
  doc.ranges = {{0, -10, 10}};
  ConversionFrameLists lists;
  ASSERT_EQ(BuildConversionList(doc, lists), 9);
  const auto frames = Frames(lists.conversion.Blocks()[0]);
  EXPECT_EQ(frames.front(), std::make_pair(-10, -4));
  EXPECT_EQ(frames[3], std::make_pair(-3, -1));  // -2.5 rounds to -3
  EXPECT_EQ(frames[5], std::make_pair(3, 1));    // 2.5 rounds to 3
  EXPECT_EQ(frames.back(), std::make_pair(10, 4));
}

TEST(ConvFrameList, TriggerEventAndWhiteBalanceMarks) {
  FakeRecording doc = SingleBlock(0, 20, 5000, 1000);
  doc.triggers = {10};
  doc.events = {12, 3, 19, 23};
  doc.awb = 12;
  doc.ranges = {{0, 0, 20}};
  ConversionFrameLists lists;
  ASSERT_EQ(BuildConversionList(doc, lists), 5);
  const ConvFnoBlock& b = lists.conversion.Blocks()[0];
  std::vector<int32_t> first, second;
  for (int32_t k = 0; k < b.frameCount; ++k) {
    if (b.GetFno(k).firstMark) first.push_back(b.GetFno(k).outputNumber);
    if (b.GetFno(k).secondMark) second.push_back(b.GetFno(k).outputNumber);
  }
  EXPECT_EQ(first, (std::vector<int32_t>{0, 1, 3, 4}));  // frame 0 and the events' next frames
  EXPECT_EQ(second, std::vector<int32_t>{2});           // the trigger at frame 10
  EXPECT_EQ(doc.thinned, std::vector<int32_t>{2});
  EXPECT_EQ(lists.firstMarkedText, "1 3 4 ");   // event 23 lies after the last frame: no mark
  EXPECT_EQ(lists.secondMarkedText, "5 15 20 ");
  EXPECT_EQ(lists.awbOutput, 3);
  // The event frame before the range widens the whole block's range.
  doc.events = {-7};
  ASSERT_EQ(BuildConversionList(doc, lists), 5);
  EXPECT_EQ(lists.wholeRanges.blocks[0].recStart, -1);
}

TEST(ConvFrameList, BurstRecordingIsOneBlockNumberedOn) {
  FakeRecording doc;
  doc.list.kind = SBILIST::kBurst;
  doc.list.Append(Record(0, 0, 99));
  doc.list.Append(Record(1, 100, 199));
  doc.list.Append(Record(2, 200, 299));
  doc.rate = 1000;
  doc.first = 0;
  doc.last = 299;
  doc.ranges = {{0, 0, 299}};
  ConversionFrameLists lists;
  ASSERT_EQ(BuildConversionList(doc, lists), 300);
  ASSERT_EQ(lists.conversion.GetCount(), 1u);
  const ConvFnoBlock& b = lists.conversion.Blocks()[0];
  EXPECT_EQ(b.GetFno(0).outputNumber, 0);
  EXPECT_EQ(b.GetFno(299).outputNumber, 299);
  EXPECT_EQ(b.GetFno(150).sourceFrame, 150);
  EXPECT_EQ(b.firstMarks, (std::vector<int32_t>{0, 100, 200}));
  EXPECT_EQ(lists.firstMarkedText, "0 100 200 ");
  EXPECT_EQ(lists.conversionRanges.blocks[1].recStart, 100);
  EXPECT_EQ(lists.conversionRanges.blocks[1].recEnd, 199);

  // Part of the recording: the ranges of the records are cut to it.
  doc.ranges = {{0, 150, 249}};
  ASSERT_EQ(BuildConversionList(doc, lists), 100);
  EXPECT_TRUE(lists.conversionRanges.blocks[0].recEnd < lists.conversionRanges.blocks[0].recStart);
  EXPECT_EQ(lists.conversionRanges.blocks[1].recStart, 150);
  EXPECT_EQ(lists.conversionRanges.blocks[2].recEnd, 249);
  EXPECT_LE(lists.conversion.Blocks()[0].runs.size(), 3u);
}

TEST(ConvFrameList, MultiBlockRangesPerBlock) {
  FakeRecording doc;
  doc.list.kind = SBILIST::kMultiTrigger;
  doc.list.Append(Record(0, -50, 49));
  doc.list.Append(Record(1, -20, 79));
  doc.rate = 100;
  doc.convRate = 50;
  doc.ranges = {{0, -10, 10}, {1, 70, 200}};  // the second runs past its block
  ConversionFrameLists lists;
  ASSERT_EQ(BuildConversionList(doc, lists), 11 + 5);
  ASSERT_EQ(lists.conversion.GetCount(), 2u);
  EXPECT_EQ(lists.conversion.Blocks()[1].blockNumber, 1);
  EXPECT_EQ(lists.conversion.Blocks()[1].GetFno(0).sourceFrame, 70);
  EXPECT_EQ(lists.conversionRanges.blocks[0].recStart, -5);
  EXPECT_EQ(lists.conversionRanges.blocks[0].recEnd, 5);
  EXPECT_EQ(lists.conversionRanges.blocks[1].recEnd, 39);

  platform::window::MessageBoxScript boxes;
  doc.convRate = 10;
  doc.ranges = {{0, 1, 4}, {1, 21, 22}};
  EXPECT_EQ(BuildConversionList(doc, lists), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find(" \n1 : +00000001 TO 1 : +00000004\n\n2 : +00000021 TO 2 : +00000022\n"),
            std::string::npos);
}

TEST(ConvFrameList, AMillionFrameBlockStaysAFewRuns) {
  FakeRecording doc = SingleBlock(0, 999999, 1000, 300);
  doc.ranges = {{0, 0, 999999}};
  ConversionFrameLists lists;
  ASSERT_EQ(BuildConversionList(doc, lists), 300000);
  const ConvFnoBlock& b = lists.conversion.Blocks()[0];
  EXPECT_EQ(b.runs.size(), 1u);
  for (int32_t k : {0, 1, 2, 3, 12345, 299999}) {
    const ConvFno f = b.GetFno(k);
    EXPECT_EQ(f.outputNumber, k);
    EXPECT_EQ(f.sourceFrame, static_cast<int32_t>(std::round(k * 1000.0 / 300.0))) << k;
  }
  ConvFno found;
  EXPECT_TRUE(b.FindBySourceFrame(0, 333333, found));
  EXPECT_EQ(found.outputNumber, 100000);
  EXPECT_FALSE(b.FindBySourceFrame(0, 2, found));  // thinned out
  EXPECT_FALSE(b.FindBySourceFrame(1, 0, found));  // another block

  ConvFnoBlock part;
  ASSERT_TRUE(b.ExtractRange(500000, 500010, part));
  EXPECT_EQ(part.runs.size(), 1u);
  EXPECT_EQ(part.frameCount, 4);  // sources 500000, 500003, 500007 and 500010
  EXPECT_EQ(part.GetFno(0).sourceFrame, 500000);
}

TEST(ConvFrameList, JdRecordingsAlsoGetTheOtherAccuracyRanges) {
  FakeRecording doc = SingleBlock(0, 99, 1000, 0);
  doc.otherList.kind = SBILIST::kSingle;
  doc.otherList.Append(Record(0, 0, 49));
  doc.jd = true;
  doc.ranges = {{0, 0, 99}};
  ConversionFrameLists lists;
  ASSERT_EQ(BuildConversionList(doc, lists), 100);
  EXPECT_EQ(doc.accuracySets, (std::vector<int>{0, 1}));  // switched, then put back
  ASSERT_EQ(lists.otherAccuracyRanges.GetCount(), 1);
  EXPECT_EQ(lists.otherAccuracyRanges.blocks[0].recEnd, 49);
  EXPECT_EQ(lists.wholeRanges.blocks[0].recEnd, 99);
}

TEST(ConvFnoBlock, RunsAndBounds) {
  ConvFnoBlock b;
  b.blockNumber = 3;
  ConvFnoParam run;
  run.recordingRate = 2;
  run.conversionRate = 1;
  run.startIndex = 7;  // replaced by the frame count
  b.AddParam(run, false);
  ASSERT_EQ(b.runs.size(), 1u);
  EXPECT_EQ(b.runs[0].startIndex, 0);
  b.AddParam(run, false);  // the last run starts at or after 0 ... but 0 < 7: added
  EXPECT_EQ(b.runs.size(), 2u);
  run.startIndex = 0;
  b.AddParam(run, false);  // not added: the last run starts at 0
  EXPECT_EQ(b.runs.size(), 2u);
  ConvFno f;
  f.outputNumber = 10;
  f.firstMark = true;
  b.AddFno(f);
  f.outputNumber = 11;
  f.firstMark = false;
  b.AddFno(f);
  EXPECT_EQ(b.frameCount, 2);
  EXPECT_EQ(b.GetFno(1).sourceFrame, 22);
  EXPECT_TRUE(b.GetFno(0).firstMark);
  ConvFno out;
  EXPECT_TRUE(b.GetAt(1, out));
  EXPECT_FALSE(b.GetAt(2, out));
  EXPECT_FALSE(b.GetAt(-1, out));

  ConvFnoAllBlock all;
  b.outputText = "10 ";
  all.Add(b);
  ConvFnoBlock copy;
  EXPECT_TRUE(all.GetBlockByNumber(3, copy));
  EXPECT_EQ(copy.outputText, "");
  EXPECT_EQ(copy.frameCount, 2);
  EXPECT_FALSE(all.GetBlock(1, copy));
}

}  // namespace
}  // namespace pelmora
