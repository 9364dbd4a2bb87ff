// The property-text framework, the time-list reader, the text operations and the event-frame
// set, without a conversion server.
#include <gtest/gtest.h>

#include <climits>

#include "pelmora/pkvdinfo/EventFrameSet.h"
#include "pelmora/pkvdinfo/PkvdPropetyBase.h"
#include "common/PropetyBase.h"
#include "pelmora/pkvdinfo/RecordingTexts.h"
#include "pelmora/pkvdinfo/TrigTimeListText.h"

namespace pelmora {
namespace {

class Texts : public CPropetyBase {
 public:
  CPropetyItem a, b, c, empty;
  Texts() {
    AppendProperty("A: ", &a);
    AppendProperty("B: ", &b);
    AppendProperty("", &empty);
    AppendProperty("C: ", &c);
    a.Set("1");
    b.Set("2");
    c.Set("3");
  }
};

TEST(PropetyBase, HiddenItemsMakeNoLineAndAnchorsPlaceEntries) {
  Texts t;
  // An empty label with an empty text still makes an (empty) line.
  EXPECT_EQ(t.FormatText(), "A: 1\nB: 2\n\nC: 3\n");
  t.b.Hide();
  EXPECT_EQ(t.FormatText(), "A: 1\n\nC: 3\n");

  CPropetyItem x{"x"}, y{"y"}, z{"z"};
  EXPECT_EQ(t.SetProperty("A: ", "X: ", &x), 1);
  EXPECT_EQ(t.SetProperty("", "Y: ", &y), 0);        // at the front, still 0
  EXPECT_EQ(t.SetProperty("Nope: ", "Z: ", &z), 0);  // nothing inserted
  EXPECT_EQ(t.SetProperty("a: ", "Z: ", &z), 0);     // labels compare exactly
  EXPECT_EQ(t.FormatText(), "Y: y\nA: 1\nX: x\n\nC: 3\n");
  EXPECT_EQ(t.RemoveProperty("A: "), 0);
  EXPECT_EQ(t.RemoveProperty("Nope: "), 0);
  EXPECT_EQ(t.FormatText(), "Y: y\nX: x\n\nC: 3\n");
}

TEST(PropetyTexts, ShutterSpeedAndAwbFrame) {
  const std::pair<int32_t, const char*> speeds[] = {{0, "OPEN"},   {-1, "CUSTOM"}, {1500, "1.5k"}, {2000, "2k"},
                                                    {999, "999"},  {1050, "1k"},   {-2500, "-2.-5k"}};
  for (auto [speed, text] : speeds) EXPECT_EQ(ShutterSpeedText(speed), text) << speed;
  EXPECT_EQ(CPkvdPropetyBase::FormatAwbFrameNo(INT32_MAX), "AWB_FRMNO : ");
  EXPECT_EQ(CPkvdPropetyBase::FormatAwbFrameNo(INT32_MIN), "AWB_FRMNO : ");
  EXPECT_EQ(CPkvdPropetyBase::FormatAwbFrameNo(-3), "AWB_FRMNO : -3");
}

TEST(TrigTimeListText, EntriesAndMalformedLists) {
  TriggerTimeTable list;
  ASSERT_EQ(ParseTriggerTimes("2/1 150102123000 5 120/2 150102123001 5 840", 1, list), 1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItemText(0, 2), "15/01/02 12:30:00.005120");
  EXPECT_EQ(list.GetItemText(1, 2), "15/01/02 12:30:01.005840");
  EXPECT_EQ(list.GetEventText(0), "15/01/02 12:30:00.005120");  // trigger entries carry no event number

  ASSERT_EQ(ParseEventTimes("2/1 150102123000 5 120/2 150102123001 5 840", 1, list), 1);
  EXPECT_EQ(list.GetEventText(2), "15/01/02 12:30:01.005840");
  EXPECT_EQ(list.GetEventText(3), "");
  // Five fields carry nanoseconds; clock ticks without mode 1 (420 ticks = 500 us).
  ASSERT_EQ(ParseEventTimes("1/7 150102123000 5 420 123", 0, list), 1);
  AbsTime t;
  ASSERT_TRUE(list.GetItem(0, t));
  EXPECT_EQ(t.Format(4), "15/01/02 12:30:00.005500123");

  // One field: nothing changes; "0/": an empty list.
  EXPECT_EQ(ParseEventTimes("0", 1, list), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(ParseEventTimes("0/", 1, list), 1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(ParseEventTimes("", 1, list), 0);

  const std::pair<const char*, int> broken[] = {
      {"3/1 150102123000 5 120", 1},                            // fewer entries than announced
      {"2/1 150102123000 5 120/2  150102123001 5 840", 1},      // two blanks shift the fields
      {"2/1 150102123000 5 120/2 15010212300 5 840", 1},        // an 11-digit date
      {"2/1 150102123000 5 120/2 151302123001 5 840", 1},       // month 13
      {"2/1 150102123000 5 120/2 150102123001 5", 1},           // three fields
      {"99999999999/1 150102123000 5 120", 1},                  // a count beyond the entries
  };
  for (auto [text, kept] : broken) {
    EXPECT_EQ(ParseTriggerTimes(text, 1, list), 0) << text;
    EXPECT_EQ(list.Count(), kept) << text;
  }
}

TEST(RecordingTexts, GateBlocksAndVariableRates) {
  const std::pair<const char*, const char*> gates[] = {
      {"123", "123ns"}, {"12345", "12.3us"}, {"1234567", "1.23ms"}, {"1000", "1.00us"}, {"5", "5.0ns"}};
  for (auto [digits, text] : gates) EXPECT_EQ(FormatIIGate(digits), text) << digits;

  SBILIST list;
  list.Parse(SBILIST::kMultiTrigger, "3/0 240305060708 009 000 -5..9/1 240305060709 009 000 0..19/3 240305060710 009 000 -10..4", 1);
  EXPECT_EQ(FormatBlockSummary(list), "3/0 -5..9/1 0..19/2 -10..4");
  const auto trigger = [](int16_t b) { return b == 1 ? 100 : b == 3 ? -20 : 0; };
  EXPECT_EQ(GetT0ListText(list, trigger), "1:100 3:-20");

  EXPECT_EQ(MapVariableRateFrame("OFF", 50), 50);
  EXPECT_EQ(MapVariableRateFrame("", 50), 50);
  EXPECT_EQ(MapVariableRateFrame("4,11,2", 50), 10 + 40 * 2);  // frames from 10 on stretched by 2
  EXPECT_EQ(MapVariableRateFrame("4,11,2", -3), -6);
  EXPECT_EQ(MapVariableRateFrame("4,11,0", 50), 50);  // no division by zero
  EXPECT_EQ(MapVariableRateFrame("4,11", 50), 50);
}

class EventFrames : public ::testing::Test {
 protected:
  SBILIST single{SBILIST::kSingle, "1/0 240305060708 009 000 0..299", 1};
  void SetUp() override {
    single.blocks[0].dlStart = 0;
    single.blocks[0].dlEnd = 299;
  }
};

TEST_F(EventFrames, WindowsExcludeTheOldPosition) {
  EventFrameSet at110(std::set<FramePos>{{0, 110}});
  at110.PassedSince({0, 100}, single, 0);
  EXPECT_TRUE(at110.PassedSince({0, 110}, single, 1));
  EventFrameSet at100(std::set<FramePos>{{0, 100}});
  at100.PassedSince({0, 100}, single, 0);
  EXPECT_FALSE(at100.PassedSince({0, 110}, single, 1));

  // Backward from 110 to 100: [100, 110).
  EXPECT_TRUE(at100.PassedSince({0, 100}, single, -1));
  at110.PassedSince({0, 110}, single, 0);
  EXPECT_FALSE(at110.PassedSince({0, 100}, single, -1));

  // Direction 0 onto the same position: no window, but the position is remembered.
  EventFrameSet set(std::set<FramePos>{{0, 50}});
  set.PassedSince({0, 50}, single, 0);
  EXPECT_FALSE(set.PassedSince({0, 50}, single, 0));
  EXPECT_EQ(set.LastTested(), (FramePos{0, 50}));
  EXPECT_TRUE(set.Contains({0, 50}));
  EXPECT_FALSE(set.Contains({1, 50}));

  EventFrameSet none;
  EXPECT_FALSE(none.Contains({0, 0}));
  EXPECT_FALSE(none.PassedSince({0, 10}, single, 1));
}

TEST_F(EventFrames, WrappedPlaybackCountsOnlyInsideTheList) {
  // Forward from 290 wrapping to 5: events after 290 or before 5 count.
  for (auto [event, hit] : {std::pair{295, true}, {3, true}, {150, false}, {400, false}}) {
    EventFrameSet set(std::set<FramePos>{{0, event}});
    set.PassedSince({0, 290}, single, 0);
    EXPECT_EQ(set.PassedSince({0, 5}, single, 1), hit) << event;
  }
  // Backward from 5 wrapping to 290.
  for (auto [event, hit] : {std::pair{3, true}, {295, true}, {150, false}, {-7, false}}) {
    EventFrameSet set(std::set<FramePos>{{0, event}});
    set.PassedSince({0, 5}, single, 0);
    EXPECT_EQ(set.PassedSince({0, 290}, single, -1), hit) << event;
  }
}

TEST_F(EventFrames, MultiBlockEventsCountInsideTheirBlocksRange) {
  SBILIST multi(SBILIST::kMultiTrigger, "2/0 240305060708 009 000 0..99/1 240305060709 009 000 0..99", 1);
  for (SBIITEM& b : multi.blocks) {
    b.dlStart = 10;
    b.dlEnd = 90;
    b.dlStartSet = b.dlEndSet = 1;
  }
  multi.firstRangeBlock = 0;
  multi.lastRangeBlock = 1;
  EXPECT_EQ(GetListStartPos(multi), (FramePos{0, 10}));
  EXPECT_EQ(GetListEndPos(multi), (FramePos{1, 90}));
  EventFrameSet set(std::set<FramePos>{{0, 95}, {1, 5}, {1, 50}});
  set.PassedSince({0, 80}, multi, 0);
  EXPECT_TRUE(set.PassedSince({1, 60}, multi, 1));  // (1, 50) counts; (0, 95) and (1, 5) do not
  set.PassedSince({0, 80}, multi, 0);
  EXPECT_FALSE(set.PassedSince({1, 40}, multi, 1));

  EXPECT_EQ(GetListStartPos(SBILIST()), (FramePos{0, 0}));
  EXPECT_EQ(GetListEndPos(single), (FramePos{0, 299}));
}

}  // namespace
}  // namespace pelmora
