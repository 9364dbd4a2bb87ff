// The document's side of playback and the playback thread: pacing (frames are skipped, not
// delayed), the next position at range and recording ends, the period of a rate, and the
// thread's Ready/Play states, its own stop at the end, seeks and stopping.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "pelmora/docview/PlayThread.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "ulvolib/Utility/MessageQueue.h"

namespace pelmora {
namespace {

using testkit::SyntheticDoc;
using testkit::WaitFor;

TEST(Pacing, FramesAreSkippedNotDelayed) {
  SyntheticDoc doc;
  doc.tableType = 4;
  doc.MakeFrames(100);
  ASSERT_EQ(doc.SetPlayRateText("25"), 1);  // 40 ms a frame
  struct Case {
    uint32_t elapsed;
    uint32_t wait;
    int step;
  } cases[] = {{15, 25, 1}, {95, 25, 3}, {0, 40, 1}, {40, 40, 2}, {39, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(doc.NextWait(c.elapsed), c.wait) << c.elapsed;
    EXPECT_EQ(doc.PlayStep(), c.step) << c.elapsed;
  }
  // Backwards the size follows the same rule and the direction stays.
  doc.SetPlayRateText("-25");
  EXPECT_EQ(doc.PlayStep(), -1);
  EXPECT_EQ(doc.NextWait(95), 25u);
  EXPECT_EQ(doc.PlayStep(), -3);
  // The fastest entry has no period: one frame per tick and no wait.
  doc.SetPlayRateText(">>>>>>");
  EXPECT_EQ(doc.NextWait(7), 0u);
  EXPECT_EQ(doc.PlayStep(), 1);
}

TEST(Pacing, PeriodOfTheThreadFromTheRate) {
  SyntheticDoc doc;
  doc.MakeFrames(10);
  CLuvexPlayThread thread("Player", &doc, nullptr);
  struct Case {
    const char* text;
    int period;
  } cases[] = {{"30", 33}, {"1.8", 533}, {"960", 1}, {"1920", 0}, {"->->->", 0}, {"-60", 16}};
  for (const auto& c : cases) {
    doc.SetPlayRateText(c.text);
    thread.ComputePeriod();
    EXPECT_EQ(thread.Period(), c.period) << c.text;
  }
  // Never resumed: closing the handle lets it end without running.
}

struct NextCase {
  const char* name;
  int cur, start, end, step;
  bool requested, clamp;
  int result, frame;
};

TEST(NextPosition, RangeAndRecordingEnds) {
  const NextCase cases[] = {
      {"wraps to the range start when looping", 49, 10, 50, 2, true, false, 1, 10},
      {"stops at the range end", 50, 10, 50, 1, false, false, 0, 50},
      {"goes on beyond the range end", 60, 10, 50, 1, false, false, 1, 61},
      {"stops at the last frame beyond the range", 99, 10, 50, 1, false, false, 0, 99},
      {"lands on the range end", 48, 10, 50, 5, false, false, 1, 50},
      {"backwards wraps to the range end", 11, 10, 50, -2, true, false, 1, 50},
      {"backwards stops at the range start", 10, 10, 50, -1, false, false, 0, 10},
      {"clamped: stops at the first frame", 0, 0, 99, -1, false, true, 0, 0},
      {"clamped: one after the first goes to it", 1, 0, 99, -3, false, true, 1, 0},
      {"clamped: forward to the last frame", 97, 0, 99, 5, false, true, 1, 99},
  };
  for (const auto& c : cases) {
    SyntheticDoc doc;
    doc.MakeFrames(100);
    doc.SetRangeStart({0, c.start});
    doc.SetRangeEnd({0, c.end});
    doc.CLuvexDoc::SetCurrentPos({0, c.cur});
    doc.SetPlayStep(c.step);
    doc.SetPlayRequested(c.requested);
    doc.clampAtEnds.store(c.clamp ? 1 : 0);
    FramePos pos;
    double time = 0;
    EXPECT_EQ(doc.GetNextPlayPos(pos, time), c.result) << c.name;
    if (c.result == 1) {
      EXPECT_EQ(pos.frame, c.frame) << c.name;
      EXPECT_DOUBLE_EQ(time, doc.PositionTime(pos)) << c.name;
    }
  }
}

TEST(NextPosition, BlocksAndTimes) {
  // Several blocks: stepping over the end of a block continues in the next valid one.
  SyntheticDoc doc;
  doc.MakeFrames(10);
  SBILIST list;
  list.kind = SBILIST::kMultiTrigger;
  for (int16_t b = 0; b < 3; ++b) {
    SBIITEM item;
    item.blockNo = b;
    item.recStart = 0;
    item.recEnd = b == 1 ? -1 : 9;  // block 1 holds nothing
    list.blocks.push_back(item);
  }
  list.declaredCount = 3;
  doc.SetBlockList(list);
  doc.SetFirstPos({0, 0});
  doc.SetLastPos({2, 9});
  doc.SetRangeStart({0, 0});
  doc.SetRangeEnd({2, 9});
  doc.CLuvexDoc::SetCurrentPos({0, 9});
  doc.SetPlayStep(1);
  FramePos pos;
  double time = 0;
  ASSERT_EQ(doc.GetNextPlayPos(pos, time), 1);
  EXPECT_EQ(pos, (FramePos{2, 0}));

  // One block without external sync: a time before the first frame's jumps to the first frame.
  SyntheticDoc single;
  single.MakeFrames(100);
  single.SetFirstPos({0, 10});
  single.CLuvexDoc::SetCurrentPos({0, 3});
  single.SetPlayStep(1);
  ASSERT_EQ(single.GetNextPlayPos(pos, time), 1);
  EXPECT_EQ(pos.frame, 10);
  EXPECT_DOUBLE_EQ(time, single.PositionTime({0, 10}));
}

class ThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    doc_.MakeFrames(100);
    doc_.CreatePlayThread();
    ASSERT_NE(doc_.PlayThread(), nullptr);
  }
  void TearDown() override { doc_.DestroyPlayThread(); }
  SyntheticDoc doc_;
};

TEST_F(ThreadTest, PlaysToTheEndAndStopsItself) {
  doc_.SetPlayRateText("960");  // 1 ms a frame
  doc_.SetPlayRequested(false);
  const int before = doc_.reads.load();
  doc_.Play();
  doc_.Play();  // a second play while playing changes nothing
  ASSERT_TRUE(WaitFor([&] { return doc_.GetCurrentPos().frame == 99 && !doc_.PlayThread()->IsInPlay(); }));
  EXPECT_FALSE(doc_.IsPlayActive());
  EXPECT_GT(doc_.reads.load(), before);
  EXPECT_EQ(doc_.PlayThread()->Timeout(), 0xFFFFFFFFu) << "back in Ready: no tick";
}

TEST_F(ThreadTest, StopEndsPlaybackAtOnce) {
  doc_.SetPlayRateText("15");
  doc_.Stop();  // not playing: returns at once
  doc_.Play();
  ASSERT_TRUE(WaitFor([&] { return doc_.playing.load() == 1 && doc_.reads.load() >= 3; }));
  doc_.Stop();
  EXPECT_EQ(doc_.playing.load(), 0);
  EXPECT_FALSE(doc_.PlayThread()->IsInPlay());
  const int reads = doc_.reads.load();
  const FramePos pos = doc_.GetCurrentPos();
  WaitFor([] { return false; }, 200);
  EXPECT_EQ(doc_.reads.load(), reads) << "no frame after the stop";
  EXPECT_EQ(doc_.GetCurrentPos(), pos);
}

TEST_F(ThreadTest, RateChangeWhilePlayingRecomputesThePeriod) {
  doc_.SetPlayRateText("15");
  doc_.Play();
  ASSERT_TRUE(WaitFor([&] { return doc_.PlayThread()->Period() == 66; }));
  doc_.SetPlayRateText("120");
  ASSERT_TRUE(WaitFor([&] { return doc_.PlayThread()->Period() == 8; }));
  doc_.Stop();
}

TEST_F(ThreadTest, SeeksAreReportedInAndOutOfRange) {
  ulvo::MessageQueue<ulvo::CMsgObject> replies("test");
  SeekRequest inside;
  inside.position = {0, 42};
  inside.replyQueue = &replies;
  inside.document = &doc_;
  SeekRequest outside;
  outside.position = {0, 500};
  outside.replyQueue = &replies;
  outside.document = &doc_;
  const int before = doc_.reads.load();
  doc_.PostStep(&inside);
  doc_.PostStep(&outside);
  ASSERT_TRUE(WaitFor([&] { return replies.Count() == 2; }));
  EXPECT_EQ(inside.done.load(), 1);
  EXPECT_EQ(outside.done.load(), 1);
  EXPECT_EQ(doc_.reads.load(), before + 1) << "only the position inside is read";
  EXPECT_EQ(doc_.GetCurrentPos(), (FramePos{0, 42}));
  ulvo::CMsgObject report;
  ASSERT_TRUE(replies.Pop(report));
  EXPECT_EQ(report.id, CLuvexDoc::kMsgSeekReport);
  EXPECT_EQ(report.data, &inside);
}

TEST(ThreadLife, DestroyWithoutThreadWaitsForNothing) {
  SyntheticDoc doc;
  doc.MakeFrames(5);
  doc.DestroyPlayThread();
  EXPECT_EQ(doc.PlayThread(), nullptr);
  EXPECT_EQ(doc.Play(), 0);
  doc.Stop();
  SyntheticDoc fresh;
  EXPECT_EQ(fresh.GetCurrentPos(), (FramePos{0, 0}));
  EXPECT_EQ(fresh.GetFrameRate(), 1000);
  EXPECT_EQ(fresh.PlayStep(), 1);
  EXPECT_EQ(fresh.GetEstMode(), -2);
  EXPECT_EQ(fresh.triggerMode, -1);
  fresh.MakeFrames(3);
  EXPECT_EQ(fresh.GetFrameByteSize(), 640 * 480 * 3);
}

// A playback thread's end posted to the user-interface thread just before the caller goes (the
// program or test ends before its event loop runs again): the posted work is freed with the
// caller, not left behind.
TEST(UiCaller, WorkPostedButNeverRunIsFreedWhenTheCallerGoes) {
  InstallUiCaller();
  auto alive = std::make_shared<int>(0);
  auto captured = std::make_shared<int>(1);
  const std::weak_ptr<int> watch = captured;
  bool ran = false;
  std::thread([&] { PostToUi(alive, [captured, &ran] { ran = *captured == 1; }); }).join();
  captured.reset();
  EXPECT_FALSE(watch.expired());  // waiting for the event loop
  RemoveUiCaller();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace pelmora
