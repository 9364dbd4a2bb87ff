#include "common/BlockList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

// Invalid times made on purpose here stay out of the program's debug log.
const DateTimeFailureReporter kLogReporter =
    SetDateTimeFailureReporter([](const char*, int, unsigned) {});

constexpr const char* kTwoBlocks =
    "2/0 240115103000 123 456 -100..199/1 240115103005 000 000 0..499";
constexpr const char* kThreeBlocks =
    "3/0 240115103000 000 000 0..99/1 240115103001 000 000 0..99/2 240115103002 000 000 0..99";

struct Notification {
  int what;  // 0 range, 1 start, 2 end
  int block;
  int32_t a, b;
  bool operator==(const Notification&) const = default;
};

class Recorder : public SbiRangeObserver {
 public:
  bool answer = true;
  std::vector<Notification> seen;
  bool NotifyRange(void*, int16_t block, int32_t start, int32_t end) override {
    seen.push_back({0, block, start, end});
    return answer;
  }
  bool NotifyStart(void*, int index, int32_t frame) override {
    seen.push_back({1, index, frame, 0});
    return answer;
  }
  bool NotifyEnd(void*, int index, int32_t frame) override {
    seen.push_back({2, index, frame, 0});
    return answer;
  }
};

TEST(BlockListTest, MultiTriggerAndBurstTexts) {
  SBILIST list(0, kTwoBlocks, 1);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(list.HasBlocks());
  EXPECT_EQ(list.kind, SBILIST::kMultiTrigger);
  EXPECT_EQ(list.declaredCount, 2);
  EXPECT_EQ(list.firstRangeBlock, 0);
  EXPECT_EQ(list.lastRangeBlock, 1);
  const SBIITEM& b0 = list.GetBlock(0);
  EXPECT_EQ(b0.t0Time.text, "24/01/15 10:30:00 123.4");
  EXPECT_EQ(b0.t0Time.microsecond, 456);
  EXPECT_EQ(b0.recStart, -100);
  EXPECT_EQ(b0.recEnd, 199);
  EXPECT_EQ(b0.dlStart, -100);
  EXPECT_EQ(b0.dlEndSet, 1);
  const TimeOffset& off = list.GetBlock(1).offsetFromFirst;
  EXPECT_EQ(off.sign, '+');
  EXPECT_EQ(off.ToMicroseconds(), 4'876'544);
  EXPECT_EQ(list.GetBlock(0).offsetFromFirst.ToNanoseconds(), 0);

  SBILIST burst(1, kTwoBlocks, 1);
  EXPECT_EQ(burst.kind, SBILIST::kBurst);
  SBILIST single(0, "1/0 240115103000 123 456 -100..199", 1);
  EXPECT_EQ(single.kind, SBILIST::kSingle);
  EXPECT_EQ(single.GetCount(), 1);
}

TEST(BlockListTest, RefusedAndBrokenTexts) {
  struct Case {
    const char* text;
    bool result;
    int kind, declared, held;
  } cases[] = {
      {"", false, 0, 0, 0},
      {"1", false, 0, -1, 0},
      {"0/0 240115103000 000 000 0..9", false, 0, 0, 0},
      {"x/0 240115103000 000 000 0..9", false, 0, 0, 0},
      {"-2/0 240115103000 000 000 0..9", false, 0, -2, 0},
      // month 13: the block is dropped and the count lowered
      {"2/0 241315103000 000 000 0..9/1 240115103005 000 000 0..499", true, 2, 1, 1},
      // announced blocks that are not there count as dropped
      {"3/0 240115103000 000 000 0..9", true, 2, 1, 1},
      {"32767/0 240115103000 000 000 0..9", true, 2, 1, 1},
      // a range word without two numbers breaks the block
      {"2/0 240115103000 000 000 9/1 240115103005 000 000 0..499", true, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SBILIST list;
    EXPECT_EQ(list.Parse(0, c.text, 1), c.result) << c.text;
    EXPECT_EQ(list.kind, c.kind) << c.text;
    EXPECT_EQ(list.declaredCount, c.declared) << c.text;
    EXPECT_EQ(list.GetCount(), c.held) << c.text;
  }

  SBILIST dropped(0, "2/0 241315103000 000 000 0..9/1 240115103005 000 000 0..499", 1);
  EXPECT_EQ(dropped.ToText(), "1/1 240115103005 000 000 0..499");

  // A field of four words becomes the empty record.
  SBILIST four(0, "2/0 240115103000 000 0..9/1 240115103005 000 000 0..499", 1);
  ASSERT_EQ(four.GetCount(), 2);
  EXPECT_EQ(four.GetBlock(0).blockNo, -1);
  EXPECT_EQ(four.GetBlock(0).recStart, -1);
  EXPECT_EQ(four.GetBlock(0).recEnd, 0);
  EXPECT_EQ(four.firstRangeBlock, 1);

  // No valid block at all: count and range blocks become 0.
  SBILIST none(0, "1/0 240115103000 000 0..9", 1);
  EXPECT_EQ(none.declaredCount, 0);
  EXPECT_FALSE(none.HasBlocks());
  EXPECT_EQ(none.ToText(), "");
}

TEST(BlockListTest, TextsRoundTripInBothUnits) {
  const char* ns = "2/0 240115103000 123 456 789 -100..199/1 240115103005 000 001 002 0..499";
  SBILIST list(2, ns, 1);
  EXPECT_EQ(list.ToTextNs(), ns);
  EXPECT_EQ(list.ToText(), "2/0 240115103000 123 456 -100..199/1 240115103005 000 001 0..499");
  EXPECT_EQ(list.ToTextInUnit(0),
            "2/0 240115103000 123 383 -100..199/1 240115103005 000 001 0..499");
  SBILIST back(2, list.ToTextNs(), 1);
  ASSERT_EQ(back.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(back.GetBlock(i).t0Time.Format(4), list.GetBlock(i).t0Time.Format(4));
    EXPECT_EQ(back.GetBlock(i).recStart, list.GetBlock(i).recStart);
    EXPECT_EQ(back.GetBlock(i).recEnd, list.GetBlock(i).recEnd);
  }

  SBILIST ticks(0, "1/0 240115103000 123 383 0..9", 0);
  EXPECT_EQ(ticks.GetBlock(0).t0Time.microsecond, 456);
  EXPECT_EQ(ticks.ToText(), "1/0 240115103000 123 383 0..9");
  EXPECT_EQ(ticks.ToTextInUnit(1), "1/0 240115103000 123 456 0..9");

  SBILIST dl(list);
  ASSERT_TRUE(dl.SetRangeStart(nullptr, 1, 10));
  ASSERT_TRUE(dl.SetRangeEnd(nullptr, 1, 20));
  EXPECT_EQ(dl.ToDownloadText(),
            "2/0 240115103000 123 456 789 -100..199/1 240115103005 000 001 002 10..20");
  SBILIST mismatch(list);
  mismatch.declaredCount = 3;
  EXPECT_EQ(mismatch.ToText(), "");
}

TEST(BlockListTest, PositionsAndIndexes) {
  SBILIST list(0, "2/0 240115103000 000 000 0..99/1 240115103005 000 000 200..299", 1);
  int64_t index = -7;
  EXPECT_TRUE(list.PosToIndex(1, 249, index));
  EXPECT_EQ(index, 149);
  EXPECT_FALSE(list.PosToIndex(1, 300, index));
  EXPECT_EQ(index, 200);
  index = -7;
  EXPECT_FALSE(list.PosToIndex(5, 0, index));
  EXPECT_EQ(index, -7);

  int16_t block = -9;
  int32_t frame = 0;
  EXPECT_TRUE(list.IndexToPos(149, block, frame));
  EXPECT_EQ(block, 1);
  EXPECT_EQ(frame, 249);
  EXPECT_TRUE(list.IndexToPos(0, block, frame));
  EXPECT_EQ(block, 0);
  EXPECT_EQ(frame, 0);
  EXPECT_FALSE(list.IndexToPos(200, block, frame));
  EXPECT_EQ(block, 1);
  EXPECT_EQ(frame, 300);
  EXPECT_FALSE(SBILIST().IndexToPos(0, block, frame));

  int32_t lo, hi;
  EXPECT_TRUE(list.GetFrameBounds(lo, hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 299);
  EXPECT_FALSE(SBILIST().GetFrameBounds(lo, hi));
  EXPECT_EQ(lo, INT32_MAX);
  EXPECT_EQ(hi, INT32_MIN);

  FramePos first, last;
  EXPECT_TRUE(list.GetBlockRange(2, first, last));
  EXPECT_EQ(first, (FramePos{2, 200}));
  EXPECT_EQ(last, (FramePos{2, 299}));
  SBILIST burst(1, list.ToText(), 1);
  EXPECT_TRUE(burst.GetBlockRange(9, first, last));
  EXPECT_EQ(first, (FramePos{0, 0}));
  EXPECT_EQ(last, (FramePos{0, 299}));

  SBIITEM found;
  EXPECT_TRUE(list.GetBlockByNumber(1, found));
  EXPECT_EQ(found.recStart, 200);
  EXPECT_FALSE(list.GetBlockByNumber(4, found));
}

// Block 0's recorded range is empty (9..0); block 2's download range has been cleared.
TEST(BlockListTest, FrameRangesOfBlocksByNumber) {
  SBILIST list(0, "3/0 240115103000 000 000 9..0/1 240115103001 000 000 -5..99/2 240115103002 000 000 100..199", 1);
  list.blocks[1].dlStart = 10;
  list.blocks[1].dlEnd = 20;
  list.blocks[2].dlStart = 0;
  list.blocks[2].dlEnd = -1;
  struct Case {
    int number;
    bool recorded, download;
    int32_t top, bottom, start, end;
  };
  const Case cases[] = {
      {0, false, false, -7, -7, -7, -7},  // empty recorded range; its download range follows it
      {1, true, true, -5, 99, 10, 20},
      {2, true, false, 100, 199, -7, -7},
      {7, false, false, -7, -7, -7, -7},  // not in the list
  };
  for (const Case& c : cases) {
    int32_t top = -7, bottom = -7, start = -7, end = -7;
    EXPECT_EQ(list.GetRecordedFrames(c.number, top, bottom), c.recorded) << c.number;
    EXPECT_EQ(list.GetDownloadFrames(c.number, start, end), c.download) << c.number;
    EXPECT_EQ((std::vector<int32_t>{top, bottom, start, end}), (std::vector<int32_t>{c.top, c.bottom, c.start, c.end}))
        << c.number;
  }
  // A list that does not hold every announced block answers nothing.
  SBILIST partial = list;
  partial.blocks.pop_back();
  int32_t top = -7, bottom = -7;
  EXPECT_FALSE(partial.GetRecordedFrames(1, top, bottom));
  EXPECT_EQ(top, -7);

  FramePos first{9, 9}, last{9, 9};
  EXPECT_TRUE(list.GetFirstLastFrames(first, last));
  EXPECT_EQ(first, (FramePos{1, -5}));
  EXPECT_EQ(last, (FramePos{2, 199}));
  SBILIST none(0, "1/0 240115103000 000 000 9..0", 1);
  first = last = FramePos{9, 9};
  EXPECT_FALSE(none.GetFirstLastFrames(first, last));
  EXPECT_EQ(first, (FramePos{9, 9}));
  EXPECT_EQ(last, (FramePos{9, 9}));
}

TEST(BlockListTest, OutOfRangeIndexesFailSoftly) {
  SBILIST list(0, kTwoBlocks, 1);
  Recorder rec;
  list.observer = &rec;
  EXPECT_EQ(list.GetBlock(2).blockNo, -1);  // the empty record
  EXPECT_EQ(list.GetBlock(-1).recEnd, 0);
  EXPECT_FALSE(list.SetRangeStart(nullptr, 2, 5));
  EXPECT_FALSE(list.SetRangeEnd(nullptr, -1, 5));
  EXPECT_TRUE(rec.seen.empty());
  FramePos a{7, 7}, b{7, 7};
  EXPECT_FALSE(list.GetBlockRange(0, a, b));
  EXPECT_FALSE(list.GetBlockRange(3, a, b));
  EXPECT_EQ(a, (FramePos{7, 7}));

  // A list whose count differs from the blocks held refuses lookups by number.
  SBILIST partial(list);
  partial.declaredCount = 5;
  SBIITEM out;
  EXPECT_FALSE(partial.GetBlockByNumber(0, out));
  BlockRangeList ranges;
  ranges.Append({4, 0, 10});  // within the declared count but not held
  partial.ApplyRanges(ranges);
  EXPECT_EQ(partial.firstRangeBlock, 0);
}

TEST(BlockListTest, MovingRangeEndsNotifiesEveryChangedBlock) {
  SBILIST list(0, kThreeBlocks, 1);
  Recorder rec;
  list.observer = &rec;
  list.SetRangeEnd(nullptr, 2, 50);
  rec.seen.clear();
  EXPECT_TRUE(list.MoveRangeStart(nullptr, 1, 30));
  EXPECT_EQ(list.firstRangeBlock, 1);
  EXPECT_FALSE(list.GetBlock(0).IsDownloadRangeValid());
  EXPECT_EQ(list.GetBlock(0).dlStartSet, 0);
  EXPECT_EQ(list.GetBlock(1).dlStart, 30);
  EXPECT_EQ(list.GetBlock(1).dlEnd, 99);
  EXPECT_EQ(list.GetBlock(2).dlStart, 0);
  EXPECT_EQ(list.GetBlock(2).dlEnd, 50);
  EXPECT_EQ(rec.seen, (std::vector<Notification>{{0, 0, 0, -1}, {0, 1, 30, 99}, {0, 2, 0, 50}}));

  // A start beyond the block is clamped to its end, and the end follows it.
  list.SetRangeEnd(nullptr, 1, 10);
  EXPECT_TRUE(list.MoveRangeStart(nullptr, 1, 500));
  EXPECT_EQ(list.GetBlock(1).dlStart, 99);
  EXPECT_EQ(list.GetBlock(1).dlEnd, 99);

  rec.seen.clear();
  EXPECT_TRUE(list.MoveRangeEnd(nullptr, 1, 40));  // first range block is 1
  EXPECT_EQ(list.lastRangeBlock, 1);
  EXPECT_FALSE(list.GetBlock(2).IsDownloadRangeValid());
  EXPECT_EQ(list.GetBlock(1).dlStart, 0);  // the old start lay after the new end
  EXPECT_EQ(list.GetBlock(1).dlEnd, 40);
  EXPECT_EQ(rec.seen, (std::vector<Notification>{{0, 1, 0, 40}, {0, 2, 0, -1}}));

  // A refused notification of a cleared block makes the result false.
  rec.answer = false;
  EXPECT_FALSE(list.MoveRangeStart(nullptr, 2, 10));
}

TEST(BlockListTest, AppliedRangesStayInsideTheRecording) {
  SBILIST list(0, kThreeBlocks, 1);
  BlockRangeList ranges("3/0 240115103000 000 000 10..20/1 240115103001 000 000 -50..500"
                        "/2 240115103002 000 000 000 0..-1",
                        1);
  ASSERT_EQ(ranges.Entries().size(), 3u);
  EXPECT_EQ(ranges.GetFirstBlock(), 0);
  EXPECT_EQ(ranges.GetLastBlock(), 1);
  list.ApplyRanges(ranges);
  EXPECT_EQ(list.GetBlock(0).dlStart, 10);
  EXPECT_EQ(list.GetBlock(0).dlEnd, 20);
  EXPECT_EQ(list.GetBlock(1).dlStart, 0);
  EXPECT_EQ(list.GetBlock(1).dlEnd, 99);
  EXPECT_FALSE(list.GetBlock(2).IsDownloadRangeValid());
  EXPECT_EQ(list.GetBlock(2).dlStartSet, 1);  // flags stay
  EXPECT_EQ(list.firstRangeBlock, 0);
  EXPECT_EQ(list.lastRangeBlock, 1);

  BlockRangeList skipped("4/0 241315103000 000 000 1..2/1 240115103001 000 0..1/x/2 "
                         "240115103002 000 000 5..6",
                         1);
  ASSERT_EQ(skipped.Entries().size(), 1u);
  EXPECT_EQ(skipped.Entries()[0].blockNo, 2);
  EXPECT_EQ(BlockRangeList("", 1).GetFirstBlock(), -1);
}

TEST(BlockListTest, SingleBlocksShiftsAndCopies) {
  SBILIST list;
  list.kind = SBILIST::kBurst;
  list.SetSingleBlock(-10, 90, "2024/01/15 10:30:00 123 383", 1);
  EXPECT_EQ(list.kind, SBILIST::kBurst);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetBlock(0).t0Time.text, "10:30:00.123456");
  EXPECT_EQ(list.GetBlock(0).dlEnd, 90);
  list.SetSingleBlock(0, 5, "24/01/15 10:30:00.123456789", 1);
  EXPECT_EQ(list.GetBlock(0).t0Time.nanosecond, 789);
  list.SetSingleBlock(0, 5, "----/--/-- --:--:--", 1);
  EXPECT_FALSE(list.GetBlock(0).t0Time.HasDate());
  EXPECT_THROW(list.SetSingleBlock(7, 8, "2024/13/15 10:30:00 123 383", 1), YMDhms::Invalid_arg);
  EXPECT_EQ(list.GetBlock(0).recStart, 0);  // unchanged after the failure

  SBILIST multi(0, kThreeBlocks, 1);
  EXPECT_TRUE(multi.ShiftBlock(1000, 1, 10));
  const SBIITEM& b = multi.GetBlock(1);
  EXPECT_EQ(b.recStart, 10);
  EXPECT_EQ(b.recEnd, 109);
  EXPECT_EQ(b.dlStart, 10);
  EXPECT_EQ(b.triggerFrame, 10);
  EXPECT_EQ(b.t0Time.text, "24/01/15 10:30:00.990000");
  EXPECT_EQ(multi.GetBlockShift(1), 10);
  EXPECT_TRUE(multi.UnshiftBlock(1000, 1));
  EXPECT_EQ(multi.GetBlock(1).recStart, 0);
  EXPECT_EQ(multi.GetBlock(1).t0Time.text, "24/01/15 10:30:01.000000");
  EXPECT_FALSE(multi.ShiftBlock(1000, 9, 1));
  // A damaged file's shift past the 32-bit frame numbers holds them at the range's end.
  EXPECT_TRUE(multi.ShiftBlock(1000, 1, INT32_MAX));
  EXPECT_EQ(multi.GetBlock(1).recStart, INT32_MAX);
  EXPECT_EQ(multi.GetBlock(1).recEnd, INT32_MAX);
  EXPECT_TRUE(multi.UnshiftBlock(1000, 1));
  EXPECT_EQ(multi.GetBlock(1).recStart, 0);
  EXPECT_TRUE(multi.SetTriggerFrame(2, 44));
  EXPECT_EQ(multi.GetTriggerFrame(2), 44);
  SBILIST burst(1, kThreeBlocks, 1);
  EXPECT_FALSE(burst.ShiftBlock(1000, 1, 10));
  EXPECT_FALSE(burst.SetTriggerFrame(1, 3));
  EXPECT_EQ(burst.GetTriggerFrame(1), 0);

  SBILIST withEmpty(0, "2/0 240115103000 000 000 9..0/1 240115103005 000 000 0..499", 1);
  SBILIST copy;
  EXPECT_EQ(copy.CopyValidBlocks(withEmpty), 1);
  EXPECT_EQ(copy.declaredCount, 1);
  EXPECT_EQ(copy.GetBlock(0).blockNo, 1);
  EXPECT_EQ(copy.CopyValidBlocks(copy), 1);
  copy.Clear();
  EXPECT_EQ(copy.declaredCount, 0);
  copy.Append(multi.GetBlock(0));
  EXPECT_EQ(copy.declaredCount, 1);
}

TEST(BlockListTest, FrameRangeIntersection) {
  struct Case {
    FrameRange a, b;
    bool result;
    FrameRange after;
  } cases[] = {
      {{0, 100}, {50, 200}, true, {50, 100}},
      {{0, 100}, {200, 300}, false, {0, 100}},
      {{0, 100}, {0, -1}, false, {0, 100}},
      {{0, 100}, {5, 4}, false, {0, 100}},
      {{-20, 10}, {-5, 5}, true, {-5, 5}},
  };
  for (Case c : cases) {
    EXPECT_EQ(c.a.Intersect(c.b), c.result);
    EXPECT_EQ(c.a.start, c.after.start);
    EXPECT_EQ(c.a.end, c.after.end);
  }
  std::vector<std::string> pieces;
  SplitStdString("//a//bc/", '/', pieces);
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "bc"}));
}

// Damaged block texts (as from a broken file or link) never crash the parser, and whatever it
// keeps is written back in a form that reads back the same.
TEST(BlockListTest, DamagedTextsParseSafely) {
  const std::string base = "3/0 240115103000 123 456 789 -100..199/1 240115103005 000 001 002 "
                           "0..499/2 240115103009 999 999 999 5..6";
  const char alphabet[] = "0123456789/ .-x";
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text = base;
    for (int edits = 1 + next() % 4; edits > 0; --edits) {
      size_t at = next() % (text.size() + 1);
      switch (next() % 3) {
        case 0:
          if (at < text.size()) text.erase(at, 1 + next() % 6);
          break;
        case 1:
          text.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]);
          break;
        default:
          if (at < text.size()) text[at] = alphabet[next() % (sizeof alphabet - 1)];
      }
    }
    for (int unit : {0, 1}) {
      SBILIST list(2, text, unit);
      BlockRangeList ranges(text, unit);
      list.ApplyRanges(ranges);
      const std::string written = list.ToTextNs();
      if (written.empty()) continue;
      ASSERT_EQ(list.declaredCount, list.GetCount()) << text;
      SBILIST again(2, written, unit);
      ASSERT_EQ(again.ToTextNs(), written) << text;
    }
  }
}

}  // namespace
}  // namespace pelmora
