// The block list of a play section: frame counts and ranges, the next-block searches, valid
// entries and their trigger date-times, the multi-block flag with its two exclusions, and the
// refusal of an index outside the sixteen entries.

#include <gtest/gtest.h>

#include <vector>

#include "fcdl/GnBlks.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {
namespace {

using jd_pkvd_fc::testing::RecordBuilder;

struct Block {
  int32_t firstRec, lastRec, firstXfer, lastXfer;
  bool valid;
  uint16_t fraction = 0;
};

std::vector<uint8_t> Play(uint16_t count, uint16_t count184, uint16_t trigger,
                          const std::vector<Block>& blocks) {
  RecordBuilder play(1648);
  play.BE16(162, trigger).BE16(184, count184).BE16(186, count);
  for (size_t i = 0; i < 16; ++i) {
    const size_t at = 272 + 64 * i;
    const Block b = i < blocks.size() ? blocks[i] : Block{0, -1, 0, -1, false};
    play.S32(at + 4, b.firstRec).S32(at + 8, b.lastRec).S32(at + 12, b.firstXfer).S32(at + 16, b.lastXfer);
    play.BE16(at + 30, b.valid ? 1 : 0).Stamp(at + 32, 2026, 12, 17, 9, 30, 1, 250, b.fraction);
  }
  return play.Build();
}

TEST(FcdlJdGnBlks, CountsRangesAndSearches) {
  // Three blocks, block 1 empty in both ranges.
  const JdGnBlks list(Play(3, 3, 0, {{-5, 4, -2, 4, true, 839}, {0, -1, 0, -1, false}, {10, 19, 12, 15, true}}));
  EXPECT_EQ(list.BlockCount(), 3);
  EXPECT_EQ(list.Transferred(0), 7);
  EXPECT_EQ(list.Transferred(1), 0);
  EXPECT_EQ(list.Recorded(1), 0);
  EXPECT_EQ(list.TotalTransferred(), 11);
  EXPECT_EQ(list.TotalTransferred2(), 11);
  EXPECT_EQ(list.TotalRecorded(), 20);
  int32_t first = 0, last = 0;
  list.TransferRange(2, first, last);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(last, 15);
  list.RecordedRange(0, first, last);
  EXPECT_EQ(first, -5);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(list.NextTransferred(0), 0);
  EXPECT_EQ(list.NextTransferred(1), 2);
  EXPECT_EQ(list.NextTransferred(3), -1);
  EXPECT_EQ(list.NextRecorded(1), 2);
  // Sub-millisecond 839 is 999 microseconds, 0 is 0.
  EXPECT_EQ(list.TriggerDateTime(0).microsecond, 999);
  EXPECT_EQ(list.TriggerDateTime(1).microsecond, 0);
  EXPECT_EQ(list.TriggerDateTime(0).millisecond, 250);
  EXPECT_EQ(list.TriggerDateTime(16).year, 0);

  // Valid entries from 1 on; entry 0 is never among them.
  int p = 0;
  ASSERT_NE(list.NextValid(p), nullptr);
  EXPECT_EQ(p, 2);
  p = 3;
  EXPECT_EQ(list.NextValid(p), nullptr);
  EXPECT_EQ(p, -1);
  std::vector<BlockEntry> valid;
  list.ValidEntries(valid);
  ASSERT_EQ(valid.size(), 1u);
  EXPECT_EQ(valid[0].firstRecorded, 10);
  EXPECT_EQ(list.Entry(16), nullptr);
  EXPECT_EQ(list.Entry(-1), nullptr);

  // An index outside the table raises the control's exception.
  for (int bad : {-1, 16})
    EXPECT_THROW(list.Transferred(bad), ulvo::ulvoException) << bad;
  EXPECT_THROW(list.RecordedRange(99, first, last), ulvo::ulvoException);
}

TEST(FcdlJdGnBlks, MultiBlockFlagAndBlockStarts) {
  const std::vector<Block> blocks = {{0, 9, 0, 9, true}, {10, 19, 10, 19, true}, {20, 29, 20, 29, true}};
  struct Case {
    uint16_t count184, trigger;
    bool multi;
  } cases[] = {{3, 0, true}, {1, 0, false}, {3, 4, false}, {3, 0x8000, false}, {3, 0x8001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    const JdGnBlks list(Play(3, c.count184, c.trigger, blocks));
    EXPECT_EQ(list.multiBlock, c.multi);
    EXPECT_EQ(list.BlockStartSearch(0, 20), c.multi ? 2 : -1);
    EXPECT_EQ(list.IsBlockStart(0, 20), c.multi);
  }
  const JdGnBlks list(Play(3, 3, 0, blocks));
  EXPECT_EQ(list.BlockStartSearch(1, 20), -1);  // another selector
  EXPECT_EQ(list.BlockStartSearch(0, 0), -1);   // entry 0 does not count
  EXPECT_EQ(list.BlockStartSearch(0, 21), -1);
  // A stored count beyond the table reads as sixteen; a short section is refused.
  EXPECT_EQ(JdGnBlks(Play(40, 1, 0, blocks)).BlockCount(), 16);
  EXPECT_THROW(JdGnBlks(std::vector<uint8_t>(1000)), ulvo::ulvoException);
}

}  // namespace
}  // namespace fcdl
