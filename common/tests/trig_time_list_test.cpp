// Trigger-time and event-time lists: the camera documents' strict reading and the batch
// library's lenient reading of the same text form.
#include <gtest/gtest.h>

#include "common/TrigTimeList.h"

namespace pelmora {
namespace {

constexpr const char* kTwo = "2/1 150102123000 5 120/2 150102123001 5 840";

TEST(TrigTimeList, TriggerAndEventTimes) {
  CTrigTimeList list;
  ASSERT_EQ(list.ParseTriggerTimes(kTwo, 1), 1);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.FormatTime(0, 2), "15/01/02 12:30:00.005120");
  EXPECT_EQ(list.FormatTime(1, 2), "15/01/02 12:30:01.005840");
  EXPECT_EQ(list.FormatTime(2, 2), "");
  EXPECT_EQ(list.Entries()[1].triggerNo, 2);
  EXPECT_EQ(list.Entries()[1].eventId, 0);
  EXPECT_EQ(list.Mode(), 1);

  ASSERT_EQ(list.ParseEventTimes(kTwo, 1), 1);
  int32_t id = -5;
  ASSERT_TRUE(list.GetEventId(1, id));
  EXPECT_EQ(id, 2);
  EXPECT_EQ(list.Entries()[0].triggerNo, 0);
  EXPECT_EQ(list.FindTimeText(2), "15/01/02 12:30:01.005840");
  EXPECT_EQ(list.FindTimeText(3), "");
  EXPECT_EQ(list.GetEventText(1), list.FindTimeText(1));
  EXPECT_FALSE(list.GetEventId(5, id));
  EXPECT_FALSE(list.GetEventId(-1, id));

  // Five fields carry nanoseconds; mode 0 reads camera ticks (420 ticks = 500 us).
  ASSERT_EQ(list.ParseEventTimes("1/7 150102123000 5 420 123", 0), 1);
  AbsTime t;
  ASSERT_TRUE(list.GetItem(0, t));
  EXPECT_EQ(t.Format(4), "15/01/02 12:30:00.005500123");
  EXPECT_FALSE(list.GetItem(1, t));
}

TEST(TrigTimeList, MalformedListsEndWhereTheyBreak) {
  CTrigTimeList list;
  ASSERT_EQ(list.ParseTriggerTimes(kTwo, 1), 1);
  // One field: nothing changes; "0/" reads as an empty list; an empty text changes nothing.
  EXPECT_EQ(list.ParseTriggerTimes("0", 0), 0);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Mode(), 0);
  EXPECT_EQ(list.ParseTriggerTimes("", 1), 0);
  EXPECT_EQ(list.Mode(), 0);
  EXPECT_EQ(list.ParseTriggerTimes("0/", 1), 1);
  EXPECT_EQ(list.GetCount(), 0);

  const struct {
    const char* text;
    int kept;
  } broken[] = {
      {"3/1 150102123000 5 120", 1},                        // a count beyond the entries
      {"99999999999/1 150102123000 5 120", 1},              // a huge count
      {"2/1 150102123000 5 120/2  150102123001 5 840", 1},  // two blanks shift the fields
      {"2/1 150102123000 5 120/2 15010212300 5 840", 1},    // an 11-digit date
      {"2/1 150102123000 5 120/2 151302123001 5 840", 1},   // month 13
      {"2/1 150102123000 5 120/2 150102123001 5", 1},       // three fields
      {"2/1 150102123000 5 120/2 150102123001 5 1 2 3", 1}, // six fields
      {"1/1 150102123000  120", 0},                         // an empty millisecond field
  };
  for (const auto& c : broken) {
    EXPECT_EQ(list.ParseTriggerTimes(c.text, 1), 0) << c.text;
    EXPECT_EQ(list.GetCount(), c.kept) << c.text;
    EXPECT_EQ(list.ParseEventTimes(c.text, 1), 0) << c.text;
  }

  // An entry that fails keeps its time but already holds its number.
  CTrigTimeParam entry("9 15010212300 5 120", 1, true);
  EXPECT_EQ(entry.triggerNo, 9);
  EXPECT_FALSE(entry.time.HasDate());
  CTrigTimeParam wrongCount("9 150102123000 5", 1, true);
  EXPECT_EQ(wrongCount.triggerNo, -1);
}

TEST(TrigTimeList, BatchReadingKeepsShortDatesAndExtraFields) {
  CTrigTimeList list;
  ASSERT_TRUE(list.Parse(" 2/0 120508004104 123 456/1 120508004105 0 7 extra fields \n", 1));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetTimeText(0), "12/05/08 00:41:04.123456");
  EXPECT_EQ(list.Entries()[1].triggerNo, 1);
  // Ticks in mode 0: the microseconds are derived.
  ASSERT_TRUE(list.Parse("1/0 120508004104 123 420", 0));
  EXPECT_EQ(list.GetTimeText(0), "12/05/08 00:41:04.123500");
  int32_t extra = 5;
  EXPECT_TRUE(list.SetExtra(0, 9));
  EXPECT_TRUE(list.GetExtra(0, extra));
  EXPECT_EQ(extra, 9);
  EXPECT_FALSE(list.SetExtra(3, 1));

  EXPECT_FALSE(list.Parse("", 1));
  EXPECT_FALSE(list.Parse("2", 1));
  EXPECT_FALSE(list.Parse("3/0 120508004104 1 2/1 120508004105 1 2", 1));
  EXPECT_EQ(list.GetCount(), 2);  // the two entries before the missing third stay
  EXPECT_FALSE(list.Parse("2/0 120508004104 1 2/1 121308004105 1 2", 1));  // month 13
  EXPECT_EQ(list.GetCount(), 1);
  CTrigTimeParam three("0 120508004104 123", 1, false);
  EXPECT_FALSE(three.Parse(1));
  EXPECT_EQ(three.triggerNo, -1);
  // A short date leaves the time cleared without failing this reading.
  CTrigTimeParam cleared("4 1205 1 2", 1, false);
  EXPECT_TRUE(cleared.Parse(1));
  EXPECT_EQ(cleared.triggerNo, 4);
  EXPECT_FALSE(cleared.time.HasDate());
}

TEST(TrigTimeList, CopiesCompareMergeAndBuildInMemory) {
  CTrigTimeList a;
  ASSERT_TRUE(a.Parse("2/0 120508004104 123 456/1 120508004105 0 7", 1));
  CTrigTimeList b = a;
  EXPECT_TRUE(a == b);
  b.SetExtra(1, 4);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.MergeText("2/x x x x 111 222/y y y y"), "2/0 120508004104 123 456 111 222/1 120508004105 0 7");
  EXPECT_EQ(a.MergeText("3/x/y/z"), "3/x/y/z");  // another count: unchanged
  EXPECT_EQ(a.MergeText("2"), "2");

  // Entries built in memory answer through the time model's interface by their event number.
  TriggerTimeTable table;
  AbsTime t;
  ASSERT_EQ(a.GetItem(1, t), true);
  table.Add(t, 7);
  const TriggerTimeList& times = table;
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(times.GetEventText(7), "12/05/08 00:41:05.000007");
  EXPECT_EQ(times.GetEventText(0), "");
  CEventTimeList events;
  events.ParseEventTimes(kTwo, 1);
  CTrigTimeList sliced = events;
  EXPECT_EQ(sliced.FindTimeText(1), "15/01/02 12:30:00.005120");
}

}  // namespace
}  // namespace pelmora
