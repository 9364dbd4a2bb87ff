// Trigger-time lists as the conversion server reports them.
#include <gtest/gtest.h>

#include "common/TrigTimeList.h"

namespace pelmora {
namespace {

TEST(TrigTimeList, EntriesAndTheirTimes) {
  CTrigTimeList list;
  ASSERT_TRUE(list.Parse(" 2/0 120508004104 123 456/1 120508004105 0 7 extra fields \n", 1));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetTimeText(0), "12/05/08 00:41:04.123456");
  EXPECT_EQ(list.GetTimeText(2), "");
  AbsTime t;
  EXPECT_TRUE(list.GetTime(1, t));
  EXPECT_EQ(t.microsecond, 7);
  EXPECT_FALSE(list.GetTime(-1, t));
  EXPECT_EQ(list.Entries()[1].blockNo, 1);
  EXPECT_EQ(list.GetEventText(1), "12/05/08 00:41:05.000007");
  // Ticks in mode 0: the microseconds are derived.
  ASSERT_TRUE(list.Parse("1/0 120508004104 123 420", 0));
  EXPECT_EQ(list.GetTimeText(0), "12/05/08 00:41:04.123500");
  int32_t extra = 5;
  EXPECT_TRUE(list.SetExtra(0, 9));
  EXPECT_TRUE(list.GetExtra(0, extra));
  EXPECT_EQ(extra, 9);
  EXPECT_FALSE(list.SetExtra(3, 1));
}

TEST(TrigTimeList, FailuresKeepWhatWasRead) {
  CTrigTimeList list;
  EXPECT_FALSE(list.Parse("", 1));
  EXPECT_FALSE(list.Parse("2", 1));
  CTrigTimeParam three("0 120508004104 123", 1, true);
  EXPECT_EQ(three.blockNo, -1);
  EXPECT_FALSE(list.Parse("3/0 120508004104 1 2/1 120508004105 1 2", 1));
  EXPECT_EQ(list.GetCount(), 2);  // the two entries before the missing third stay
  EXPECT_FALSE(list.Parse("2/0 120508004104 1 2/1 121308004105 1 2", 1));  // month 13
  EXPECT_EQ(list.GetCount(), 1);
  // A short date leaves the time cleared without failing.
  CTrigTimeParam cleared("4 1205 1 2", 1, true);
  EXPECT_EQ(cleared.blockNo, 4);
  EXPECT_FALSE(cleared.time.HasDate());
}

TEST(TrigTimeList, CopiesCompareAndMergeText) {
  CTrigTimeList a;
  ASSERT_TRUE(a.Parse("2/0 120508004104 123 456/1 120508004105 0 7", 1));
  CTrigTimeList b = a;
  EXPECT_TRUE(a == b);
  b.SetExtra(1, 4);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.MergeText("2/x x x x 111 222/y y y y"), "2/0 120508004104 123 456 111 222/1 120508004105 0 7");
  EXPECT_EQ(a.MergeText("3/x/y/z"), "3/x/y/z");  // another count: unchanged
  EXPECT_EQ(a.MergeText("2"), "2");
}

}  // namespace
}  // namespace pelmora
