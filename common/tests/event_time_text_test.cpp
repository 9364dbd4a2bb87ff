// The camera control's reading of an event-time text into CEventTimeList: entries of at least
// four fields, the count first, a failed or missing entry ending the parse.

#include <gtest/gtest.h>

#include "common/TrigTimeList.h"

namespace pelmora {
namespace {

TEST(EventTimeText, ReadsEntriesAndRefusesBrokenTexts) {
  CEventTimeList list;
  ASSERT_TRUE(list.ParseEventText("2/7 260102123000 5 120/8 260102123001 6 999 extra/", true));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(list.MicroInput());
  EXPECT_EQ(list.Entries()[0].eventId, 7);
  EXPECT_EQ(list.Entries()[0].triggerNo, 0);
  EXPECT_EQ(list.GetTimeText(0), "26/01/02 12:30:00.005120");
  EXPECT_EQ(list.GetTimeText(1), "26/01/02 12:30:01.006999");
  // Without the flag the last field counts 1/840 ms.
  ASSERT_TRUE(list.ParseEventText("1/3 260102123000 5 839", false));
  EXPECT_EQ(list.GetTimeText(0), "26/01/02 12:30:00.005999");

  struct Case {
    const char* text;
    bool result;
    int count;  // entries afterwards (-1: unchanged, 1 entry)
  } cases[] = {
      {"", false, -1},
      {"no separator", false, -1},
      {"2/1 261302123000 5 1/1 260230123000 5 1", false, 0},  // impossible dates
      {"2/1 260102123000 5 1/1 2601 5", false, 1},           // second entry of three fields
      {"3/1 260102123000 5 1/", false, 1},                    // entries missing
      {"x/1 260102123000 5 1", true, 0},                      // the count is no number: 0
      {"1/1 2601021230 5 1", true, 1},                        // a short date reads as zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(list.ParseEventText("1/3 260102123000 5 839", false));
    EXPECT_EQ(list.ParseEventText(c.text, true), c.result);
    EXPECT_EQ(list.GetCount(), c.count < 0 ? 1 : c.count);
  }
  CTrigTimeParam trigger("4 260102123000 5 1", 1, false);
  EXPECT_TRUE(trigger.ParseTrigger(true));
  EXPECT_EQ(trigger.triggerNo, 4);
}

}  // namespace
}  // namespace pelmora
