// The QV document's parameter access, commands, segments and block ranges against a controller
// whose camera is a table of texts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "pelmora/docview/PlayRate.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using camdocs_test::ScriptedV5Ctl;

class BoundDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    cam().values[1502] = "READY";
  }
  camdocs_test::ScriptedV5Manage& cam() { return *ctl.camera; }

  ScriptedV5Ctl ctl;
  CZeloV5Doc doc;
  platform::window::MessageBoxScript boxes;
};

TEST_F(BoundDoc, TypedReadsConvertTheCameraTexts) {
  struct Row {
    const char* text;
    bool value;
  } bools[] = {{"TRUE", true}, {"1", true}, {"ON", false}, {"true", false}, {"2", false}};
  for (const Row& r : bools) {
    cam().values[2100] = r.text;
    EXPECT_EQ(doc.GetParamBool(2100), r.value) << r.text;
  }
  cam().values[2020] = "70000";  // beyond 16 bits: the low half
  EXPECT_EQ(doc.GetParamLong(2020), 70000);
  EXPECT_EQ(doc.GetParamShort(2020), static_cast<int16_t>(70000 & 0xFFFF));
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(BoundDoc, FailedReadShowsTheControllersTextAndCountsAsZero) {
  cam().unreadable = {2034};
  EXPECT_EQ(doc.GetParamLong(2034), 0);
  EXPECT_FALSE(doc.GetParamBool(2034));
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "GetLong(1 , 2034)\n");
  EXPECT_EQ(boxes.calls()[1].text, "GetBoolean(1 , 2034)\n");
}

TEST_F(BoundDoc, WritesAndCommandsWaitForTheirCompletion) {
  EXPECT_EQ(doc.SetParamText(2020, "5"), 1);
  EXPECT_EQ(doc.GetParamText(2020), "5");
  cam().refused = {2021};
  EXPECT_EQ(doc.SetParamText(2021, "1"), 0);
  EXPECT_EQ(doc.GetLastCommandStatus(), 103);
  ctl.SetCommandTimeout(100);
  EXPECT_EQ(doc.SetParamRange(3012, 1, 2), 0);  // the V5 controller writes no ranges
  ctl.SetCommandTimeout(kDefaultCommandTimeoutMs);
  EXPECT_EQ(doc.ViewAndWait(), 1);
  EXPECT_EQ(doc.ReadyAndWait(), 1);
  // Stop sends L_STOP first and Stop whatever that gave.
  cam().commands.clear();
  EXPECT_EQ(doc.StopAndWait(), 1);
  EXPECT_EQ(cam().commands, (std::vector<int>{8, 6}));
  EXPECT_EQ(ctl.PendingCode(), 0);
}

TEST_F(BoundDoc, PlayKeepsTheStartPositionEvenWhenPlayFails) {
  cam().values[3001] = "3,120";
  EXPECT_EQ(doc.PlayAndWait(), 1);
  EXPECT_EQ(doc.PlayStartPosition(), (FramePos{3, 120}));
  cam().values[3001] = "-1,7";  // a negative block counts as block 0
  cam().refuseCommands = true;
  EXPECT_EQ(doc.LoopPlayAndWait(), 0);
  EXPECT_EQ(doc.PlayStartPosition(), (FramePos{0, 7}));
}

TEST_F(BoundDoc, CurrentSegmentFollowsTheMode) {
  cam().values[3500] = "3";
  cam().values[2500] = "2";
  doc.m_nCurSegment = 0;
  struct Row {
    const char* mode;
    int segment;
  } rows[] = {{"READY", 3}, {"LOOP", 3}, {"VIEW", 2}, {"REC", 2}, {"WAIT", 0}, {"", 0}};
  for (const Row& r : rows) {
    cam().values[1502] = r.mode;
    EXPECT_EQ(doc.GetCurrentSegment(), r.segment) << r.mode;
  }
  cam().values[1502] = "READY";
  cam().values[3500] = "0";
  EXPECT_EQ(doc.GetCurrentSegment(), 1);
}

TEST_F(BoundDoc, SegmentChangeThatFailsOnThePlaySidePutsTheRecordingSideBack) {
  cam().values[1069] = "4";
  cam().values[2500] = "1";
  cam().values[3500] = "1";
  doc.m_nCurSegment = 1;
  EXPECT_EQ(doc.SelectSegment(5), 0);  // beyond the segment count: nothing written
  EXPECT_TRUE(cam().sets.empty());

  cam().refused = {3500};
  EXPECT_EQ(doc.SelectSegment(2), 0);
  EXPECT_EQ(cam().values[2500], "1");
  EXPECT_EQ(doc.m_nCurSegment, 1);
  const std::vector<std::pair<int, std::string>> written{{2500, "2"}, {3500, "2"}, {2500, "1"}};
  EXPECT_EQ(cam().sets, written);

  cam().refused.clear();
  EXPECT_EQ(doc.SelectSegment(2), 1);
  EXPECT_EQ(doc.m_nCurSegment, 2);
  EXPECT_EQ(doc.SelectSegment(2), 1);  // already there
}

TEST_F(BoundDoc, MemoryAndCountsWithoutAndWithTheCamera) {
  cam().values[3501] = "0";
  EXPECT_FALSE(doc.IsMemoryEmpty());
  cam().values[3501] = "1";
  EXPECT_TRUE(doc.IsMemoryEmpty());
  // The memory a recording fills is one segment (G_SEGSIZ), not the whole memory (G_MEMTOTAL).
  cam().values[1021] = "1024";
  cam().values[1033] = "4096";
  EXPECT_EQ(doc.GetMemorySize(), 1024);
  EXPECT_EQ(doc.GetMemoryTotal(), 4096);
  cam().sets.clear();
  EXPECT_EQ(doc.SetMultiBlockCount(1), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(doc.SetMultiBlockCount(4), 1);
  EXPECT_EQ(cam().values[2034], "4");
  cam().connected = false;
  EXPECT_TRUE(doc.IsMemoryEmpty());
  EXPECT_EQ(doc.GetMultiBlockCount(), -1);
  EXPECT_EQ(doc.SetMultiBlockCount(4), 0);
  EXPECT_EQ(doc.GetDownloadFrame(), -2);
  EXPECT_EQ(doc.GetMemorySize(), 0);
}

TEST_F(BoundDoc, DownloadFrameNeedsExactlyTwoFields) {
  struct Row {
    const char* text;
    int32_t frame;
  } rows[] = {{"120", -2}, {"120 500", 120}, {"", -2}, {"1 2 3", -2}};
  for (const Row& r : rows) {
    cam().values[1538] = r.text;
    EXPECT_EQ(doc.GetDownloadFrame(), r.frame) << r.text;
  }
}

TEST_F(BoundDoc, RangeFramesAndBlockRanges) {
  // Count 4: an ordinary range, a one-frame range, an unset block and a range over the ring's
  // end.
  cam().values[3516] =
      "4/0 240115103000 000 000 10..20/1 240115103001 000 000 5..5"
      "/2 240115103002 000 000 0..-1/3 240115103003 000 000 90..10";
  EXPECT_EQ(doc.CountRangeFrames(), 11 + 1 + 2);
  int32_t first = 0, last = 0;
  EXPECT_TRUE(doc.GetBlockSaveRange(1, first, last));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 5);
  EXPECT_FALSE(doc.GetBlockSaveRange(4, first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, -1);
  cam().values[3516] = "0";
  EXPECT_EQ(doc.CountRangeFrames(), 0);
}

TEST_F(BoundDoc, PlayRangeBoundsTakeOnlyItemsOfThreeNumbers) {
  cam().values[1573] = " /5/1 10 20/2 x 30/3 0 -1/4 1 2 3/5 7 9/ ";
  FramePos first, last;
  ASSERT_TRUE(doc.GetPlayRangeBounds(first, last));
  EXPECT_EQ(first, (FramePos{1, 10}));
  EXPECT_EQ(last, (FramePos{5, 9}));
  cam().values[1573] = "";
  EXPECT_FALSE(doc.GetPlayRangeBounds(first, last));
}

TEST_F(BoundDoc, CameraIndexIsWrittenOnlyWhenItDiffers) {
  cam().values[1805] = "2";
  EXPECT_EQ(doc.GetCameraIndex(), 2);
  cam().sets.clear();
  EXPECT_EQ(doc.SetCameraIndex(2), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(doc.SetCameraIndex(-1), 0);
  EXPECT_EQ(doc.SetCameraIndex(3), 1);
  EXPECT_EQ(cam().values[1805], "3");
  cam().values[1805] = "0";
  EXPECT_EQ(doc.GetCameraIndex(), -1);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

constexpr const char* kTwoBlocks =
    "2/0 240115103000 000 000 0..99/1 240115103001 000 000 0..49";

TEST_F(BoundDoc, BlockListAndPlayRangesComeFromTheCamera) {
  cam().values[3015] = kTwoBlocks;
  cam().values[3515] = "2/0 240115103000 000 000 10..20/1 240115103001 000 000 0..-1";
  EXPECT_TRUE(doc.RefreshBlockInfo());
  EXPECT_EQ(doc.GetBlockList().GetCount(), 2);
  EXPECT_EQ(doc.GetFirstPos(), (FramePos{0, 0}));
  EXPECT_EQ(doc.GetLastPos(), (FramePos{1, 49}));
  EXPECT_EQ(doc.GetPlayRangeFirstPos(), (FramePos{0, 10}));
  EXPECT_EQ(doc.GetPlayRangeLastPos(), (FramePos{0, 20}));
  // No range set anywhere: the recorded ends of the list.
  cam().values[3515] = "2/0 240115103000 000 000 0..-1/1 240115103001 000 000 0..-1";
  EXPECT_EQ(doc.GetPlayRangeLastPos(), (FramePos{1, 49}));
  cam().values[3515] = "0";
  EXPECT_FALSE(doc.RefreshPlayRanges());
  cam().values[3015] = "";
  EXPECT_FALSE(doc.RefreshBlockInfo());
}

// A new play range of the camera (3515) is the document's range text: taken over, it sets the
// block list's ranges and the range marks, so the list's own range (GetPlayRange) follows.
TEST_F(BoundDoc, TheCamerasPlayRangeTextIsTakenOver) {
  cam().values[3015] = kTwoBlocks;
  cam().values[3515] = "2/0 240115103000 000 000 10..99/1 240115103001 000 000 0..20";
  ASSERT_TRUE(doc.RefreshBlockInfo());
  const std::string moved = "2/0 240115103000 000 000 30..99/1 240115103001 000 000 0..40";
  cam().values[3515] = moved;
  EXPECT_EQ(doc.GetRangeText(), moved);
  EXPECT_TRUE(doc.IsRangeValid());
  EXPECT_FALSE(doc.HasMultipleRanges());
  EXPECT_EQ(doc.ApplyRangeText(doc.GetRangeText()), 1);
  EXPECT_EQ(doc.GetRangeStart(), (FramePos{0, 30}));
  EXPECT_EQ(doc.GetRangeEnd(), (FramePos{1, 40}));
  FramePos first, last;
  ASSERT_TRUE(doc.GetPlayRange(first, last));
  EXPECT_EQ(first, (FramePos{0, 30}));
  EXPECT_EQ(last, (FramePos{1, 40}));
  // No range: nothing to take over, the marks stay.
  for (const char* none : {"0", "2/0 240115103000 000 000 0..-1/1 240115103001 000 000 0..-1"}) {
    cam().values[3515] = none;
    EXPECT_FALSE(doc.IsRangeValid()) << none;
    EXPECT_EQ(doc.ApplyRangeText(doc.GetRangeText()), 0) << none;
    EXPECT_EQ(doc.GetRangeStart(), (FramePos{0, 30})) << none;
  }
}

// The camera's block text is what the document's block-text operation answers, so the frame
// counts built on it (USB save and download sizes) see the camera's blocks.
TEST_F(BoundDoc, FrameCountsGoOverTheCamerasBlocks) {
  cam().values[3015] = kTwoBlocks;
  const CLuvexDoc& asDocument = doc;
  EXPECT_EQ(asDocument.GetBlockInfoText(), kTwoBlocks);
  EXPECT_EQ(doc.CountFramesBetween(FramePos{0, 90}, FramePos{1, 9}), 20);
}

TEST_F(BoundDoc, BurstListWithoutRecordedRangesHasTheEmptyBounds) {
  doc.SetBlockListFromText(SBILIST::kBurst,
                           "2/0 240115103000 000 000 0..-1/1 240115103001 000 000 0..-1");
  ASSERT_EQ(doc.GetBlockList().GetCount(), 2);
  EXPECT_EQ(doc.GetFirstPos(), (FramePos{0, 0}));
  EXPECT_EQ(doc.GetLastPos(), (FramePos{0, -1}));
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

constexpr const char* kFiveBlocks =
    "5/1 240115103000 000 000 0..99/2 240115103001 000 000 0..99/3 240115103002 000 000 0..99"
    "/4 240115103003 000 000 0..99/5 240115103004 000 000 0..99";

class RangeDoc : public BoundDoc {
 protected:
  void SetUp() override {
    BoundDoc::SetUp();
    cam().values[3501] = "0";
    doc.SetBlockListFromText(SBILIST::kSingle, kFiveBlocks);
    ASSERT_EQ(doc.GetBlockList().GetCount(), 5);
    cam().sets.clear();
  }
  using Sets = std::vector<std::pair<int, std::string>>;
};

TEST_F(RangeDoc, PlayRangeGoesBlockByBlockToOlderServersAndInOneTextFrom1058) {
  const Sets perBlock{{3012, "1 0 -1"}, {3012, "2 10 99"}, {3012, "3 0 99"}, {3012, "4 0 20"},
                      {3012, "5 0 -1"}};
  cam().version = "1.0.5.7";
  EXPECT_EQ(doc.SetPlayRange({2, 10}, {4, 20}), 1);
  EXPECT_EQ(cam().sets, perBlock);
  EXPECT_EQ(doc.GetRangeStart(), (FramePos{2, 10}));

  cam().sets.clear();
  cam().version = "1.0.5.8";
  EXPECT_EQ(doc.SetPlayRange({2, 10}, {4, 20}), 1);
  EXPECT_EQ(cam().sets, (Sets{{3521, "1 0 -1,2 10 99,3 0 99,4 0 20,5 0 -1"}}));

  // One refused block fails the write, the others are still written.
  cam().sets.clear();
  cam().version = "1.0.5.7";
  cam().refused = {3012};
  EXPECT_EQ(doc.SetPlayRange({2, 10}, {4, 20}), 0);
  EXPECT_EQ(cam().sets.size(), 5u);
}

TEST_F(RangeDoc, ReversedInsideRangeTakesTheCamerasCurrentOne) {
  cam().values[3516] =
      "5/1 240115103000 000 000 0..-1/2 240115103001 000 000 40..60/3 240115103002 000 000 0..-1"
      "/4 240115103003 000 000 0..-1/5 240115103004 000 000 0..-1";
  EXPECT_EQ(doc.SetSaveRange({2, 150}, {3, 20}), 1);
  EXPECT_EQ(cam().sets, (Sets{{3522, "1 0 -1,2 40 60,3 0 20,4 0 -1,5 0 -1"}}));
}

TEST_F(RangeDoc, ClampedSaveRangeUsesOneFrameWindowInEveryBlock) {
  doc.SetBlockListFromText(SBILIST::kSingle,
                           "2/1 240115103000 000 000 0..299/2 240115103001 000 000 0..999");
  cam().version = "1.0.5.7";
  EXPECT_EQ(doc.SetSaveRangeClamped({1, 100}, {2, 500}), 1);
  EXPECT_EQ(cam().sets, (Sets{{3047, "1 100 299"}, {3047, "2 100 500"}}));
}

TEST_F(RangeDoc, BlockPlayRangeRefusesARangeBeforeItsStart) {
  EXPECT_FALSE(doc.SetBlockPlayRange(2, 50, 10));
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_TRUE(doc.SetBlockPlayRange(2, 0, -1));
  EXPECT_TRUE(doc.SetBlockPlayRange(2, 10, 50));
  EXPECT_EQ(cam().sets, (Sets{{3012, "2 0 -1"}, {3012, "2 10 50"}}));
}

TEST_F(RangeDoc, RangeStartUnchangedWritesNothingAndEmptyMemoryRefuses) {
  ASSERT_EQ(doc.SetPlayRange({2, 10}, {4, 20}), 1);
  cam().sets.clear();
  EXPECT_EQ(doc.SetRangeStart(doc.GetRangeStart()), 1);
  EXPECT_TRUE(cam().sets.empty());
  cam().values[3501] = "1";
  EXPECT_EQ(doc.SetPlayRange({2, 10}, {4, 20}), 0);
  EXPECT_EQ(doc.SetRangeStart({1, 0}), 0);
  EXPECT_TRUE(cam().sets.empty());
}

TEST_F(RangeDoc, SplitCameraWritesItsOwnRangesToTheMultiCameraValue) {
  doc.SetBlockListFromText(SBILIST::kSingle,
                           "2/1 240115103000 000 000 0..99/2 240115103001 000 000 0..49");
  EXPECT_FALSE(doc.SetSplitPlayRange({1, 0}, {2, 49}));  // one chip selected
  doc.m_chpSel.chips = {1, 2};
  cam().values[1573] = " /1 0 5/ ";
  EXPECT_TRUE(doc.SetSplitPlayRange({1, 0}, {2, 49}));
  EXPECT_EQ(cam().sets, (Sets{{1573, "2/1 0 99/2 0 49"}}));
}

TEST_F(RangeDoc, PlayRateMarkerWritesThePlaySegmentsRecordingRate) {
  cam().values[1025] = "30";
  cam().values[3502] = "2000";
  EXPECT_EQ(doc.SetPlayRateText(">>>>>>"), 1);
  EXPECT_EQ(cam().sets, (Sets{{1025, "2000"}}));
  cam().sets.clear();
  EXPECT_EQ(doc.SetPlayRateText("2000"), 1);  // unchanged: nothing written
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(doc.GetPlayRateText(), "2000");
}

TEST_F(RangeDoc, PlayRateTableFollowsTheVideoStandardAndFallsBackToItsLastEntry) {
  cam().values[1058] = "PAL";
  EXPECT_EQ(doc.GetVideoStandard(), 4);
  cam().values[1058] = "NTSC";
  EXPECT_EQ(doc.GetVideoStandard(), 3);
  CPlayRate table(3);
  std::vector<std::string> texts;
  table.FillTexts(texts, 3);
  ASSERT_GT(texts.size(), 2u);
  cam().values[1025] = texts[1];
  EXPECT_EQ(doc.SelectPlayRateText(texts[1]), 1);
  ASSERT_EQ(doc.PlayRateCount(), table.GetCount());
  doc.SetPlayRateByValue(1e7);  // no entry that fast
  EXPECT_EQ(doc.PlayRateIndex(), table.GetCount() - 1);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

using Sets = std::vector<std::pair<int, std::string>>;

TEST_F(BoundDoc, SegmentAndBlockCountsWriteOnlyWhatChanges) {
  cam().values[1069] = "0";
  EXPECT_EQ(doc.SetSegmentCount(4), 1);
  EXPECT_TRUE(cam().sets.empty());

  cam().values[2034] = "2";  // a multi-block recording method
  EXPECT_EQ(doc.SetMultiBlockCountText("1"), 1);
  EXPECT_EQ(doc.m_nMultiBlockCount, 1);
  EXPECT_TRUE(cam().sets.empty());
  doc.m_nMultiBlockCount = 9;
  EXPECT_EQ(doc.SetMultiBlockCountText("-2"), 1);
  EXPECT_EQ(doc.m_nMultiBlockCount, 9);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(doc.SetMultiBlockCountText("3"), 1);
  EXPECT_EQ(cam().sets, (Sets{{2034, "3"}}));
}

TEST_F(BoundDoc, PlayPositionAndSavePositions) {
  cam().values[3501] = "0";
  EXPECT_EQ(doc.SendPlayPosition({2, 100}), 1);
  EXPECT_EQ(cam().sets, (Sets{{3001, "2 100"}}));
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{2, 100}));

  cam().values[3516] =
      "4/1 240115103000 000 000 10..20/2 240115103001 000 000 0..-1"
      "/3 240115103002 000 000 5..400/4 240115103003 000 000 0..-1";
  EXPECT_EQ(doc.GetSaveStartPosition(), (FramePos{1, 10}));
  EXPECT_EQ(doc.GetSaveEndPosition(), (FramePos{3, 400}));
  cam().values[3515] = cam().values[3516];
  FramePos start{9, 9}, end{9, 9};
  ASSERT_TRUE(doc.GetBlockListBounds(start, end));
  EXPECT_EQ(start, (FramePos{1, 10}));
  EXPECT_EQ(end, (FramePos{3, 400}));
  cam().values[3515] = "0";
  EXPECT_FALSE(doc.GetBlockListBounds(start, end));

  // Moving the camera: nothing is sent while it is there already.
  cam().values[3001] = "2,100";
  cam().sets.clear();
  EXPECT_EQ(doc.SetCameraPos({2, 100}), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(doc.SetCameraPos({3, 5}), 1);
  EXPECT_EQ(cam().sets, (Sets{{3001, "3 5"}}));
  EXPECT_EQ(doc.GetCurrentPos(), (FramePos{3, 5}));
}

TEST_F(BoundDoc, BlockControlMovesOneEndAndRefusesAReversedRange) {
  cam().values[3012] = "1 100 200";
  EXPECT_FALSE(doc.m_blkCtl.SetBlockPlayEnd(1, 50));
  EXPECT_TRUE(cam().sets.empty());
  cam().values[3012] = "1 0 200";
  EXPECT_TRUE(doc.m_blkCtl.SetBlockPlayEnd(1, -1));
  EXPECT_TRUE(doc.m_blkCtl.SetBlockPlayStart(1, 0));
  EXPECT_EQ(cam().sets, (Sets{{3012, "1 0 -1"}, {3012, "1 0 -1"}}));
  std::string text = "kept";
  cam().values[3012] = "";
  EXPECT_FALSE(doc.m_blkCtl.GetBlockPlayRangeText(text));
  EXPECT_EQ(text, "kept");
}

TEST_F(BoundDoc, WaitUntilReadyStopsTheCameraAndGivesUpAfterItsTimeOut) {
  cam().values[1502] = "PLAY";
  EXPECT_TRUE(doc.WaitUntilReady());
  EXPECT_TRUE(doc.IsStateReady());
  cam().values[1502] = "WAIT";
  cam().stuck = true;
  doc.m_nReadyTimeout = 600;
  cam().commands.clear();
  EXPECT_FALSE(doc.WaitUntilReady());
  EXPECT_TRUE(cam().commands.empty());  // a waiting camera is not stopped
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST_F(BoundDoc, FreeFramesOfTheSaveDriveNeedTwoFields) {
  struct Row {
    const char* text;
    const char* free;
  } rows[] = {{"123456789012 5000", "5000"}, {"5000", "0"}, {"", "0"}};
  for (const Row& r : rows) {
    cam().values[1539] = r.text;
    EXPECT_EQ(doc.GetDownloadFree(true), r.free) << r.text;
  }
  cam().values[1539] = "1 700";
  cam().refused = {2021};
  doc.SetParamText(2021, "x");  // leaves a refused status behind
  ASSERT_EQ(doc.GetLastCommandStatus(), 103);
  EXPECT_EQ(doc.GetDownloadFreeText(), "1 700");
  EXPECT_EQ(doc.GetLastCommandStatus(), 0);  // cleared before the inquiry
  cam().connected = false;
  EXPECT_EQ(doc.GetDownloadFreeText(), "---");
  EXPECT_EQ(doc.GetDownloadFree(false), "0");
}

TEST_F(BoundDoc, WaitPlayModeEndsAtItsLimit) {
  cam().values[1558] = "NORMAL";
  doc.m_nReadyTimeout = 300;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(doc.WaitPlayMode("SYNC", 50), 1);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(doc.WaitPlayMode("NORMAL", 50), 1);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST_F(BoundDoc, LiveScaleFitsTheFrameIntoTheVideoFrame) {
  // PAL: a 1280 x 1024 frame fits 640 x 480 at min(0.5, 0.46875).
  cam().values[1058] = "PAL";
  doc.m_strLiveInfo = "1,0,0,x,1280,1024,0,0,30720,30720,-1,-1";
  EXPECT_TRUE(doc.IsLiveScaleCurrent());
  doc.m_strLiveInfo = "1,0,0,x,1280,1024,0,0,32768,32768,-1,-1";
  EXPECT_FALSE(doc.IsLiveScaleCurrent());
  cam().values[1058] = "NTSC";  // 512 x 384: 0.4 and 0.375
  doc.m_strLiveInfo = "1,0,0,x,1280,1024,0,0,24576,24576";
  EXPECT_TRUE(doc.IsLiveScaleCurrent());
  // Texts short of the fields, or with no number in them, are never current.
  for (const char* text : {"", "1,0,0,x,1280", "1,0,0,x,1280,1024,0,0", "1,0,0,x,0,1024,0,0,0",
                           "1,0,0,x,1280,1024,0,0,24576x"}) {
    doc.m_strLiveInfo = text;
    EXPECT_FALSE(doc.IsLiveScaleCurrent()) << text;
  }
}

}  // namespace
}  // namespace pelmora
