// Rows of the camera frame's parameter-hook table: what each change handler does to the
// document and the bars, and whether the frame then reloads its busy flag or skips the
// control refresh.
#include <gtest/gtest.h>

#include <QLabel>

#include <algorithm>
#include <string>
#include <vector>

#include "pelmora/devdoc/tests/ChildFrameTestKit.h"

namespace pelmora {
namespace {

// Two recorded blocks, 0..99 and 0..49; the camera plays 10.. of block 0 to ..20 of block 1.
constexpr const char* kTwoBlocks = "2/0 240115103000 000 000 0..99/1 240115103001 000 000 0..49";
constexpr const char* kPlayRanges = "2/0 240115103000 000 000 10..99/1 240115103001 000 000 0..20";

class HookRowsDoc : public testing::FrameTestDoc {
 public:
  HookRowsDoc() { SetActiveInFrame(true); }
  std::string rangeText = kPlayRanges;
  bool multipleRanges = false;
  int blockReads = 0;
  std::vector<std::string> rangeMarks;
  int32_t multiBlocks = 0;
  std::string GetRangeText() override { return rangeText; }
  bool HasMultipleRanges() override { return multipleRanges; }
  // The selected camera's range of a camera that keeps several.
  bool GetPlayRangeBounds(FramePos& first, FramePos& last) override {
    first = {1, 10};
    last = {1, 30};
    return true;
  }
  // The block list's range (its first and last range block).
  bool GetSelectedBlockRange(FramePos& first, FramePos& last) override {
    first = {0, 15};
    last = {1, 25};
    return true;
  }
  bool RefreshBlockInfo() override {
    ++blockReads;
    return true;
  }
  int SetPlayRangeMarks(const FramePos& first, const FramePos& last) override {
    rangeMarks.push_back(std::to_string(first.block) + "/" + std::to_string(first.frame) + "-" +
                         std::to_string(last.block) + "/" + std::to_string(last.frame));
    return 1;
  }
  std::string GetBlackBalanceStateText() override { return "VALID"; }
  int32_t GetMultiBlockCount() override { return multiBlocks; }
};

class BlackBalanceMain : public testing::RecordingFrameMain {
 public:
  std::vector<std::string> shown;
  void ShowBlackBalanceState(const std::string& text) override { shown.push_back(text); }
};

// The kit's world with the document above in place of its own.
struct HookRowsWorld {
  HookRowsWorld() {
    world.doc.RemoveView(&world.view);
    doc.AddView(&world.view);
    world.bar.docs = {&doc};
    CurrentDevFrameHosts().main = &main;
  }
  ~HookRowsWorld() {
    doc.RemoveView(&world.view);
    world.doc.AddView(&world.view);
  }
  int Change(uint16_t id) {
    const CParamHookMap::Entry* entry = world.frame->Hooks().Find(id);
    return entry && entry->pre ? entry->pre(&doc) : 0;
  }
  int Update(uint16_t id) {
    const CParamHookMap::Entry* entry = world.frame->Hooks().Find(id);
    return entry && entry->post ? entry->post(&doc) : 0;
  }
  void Report(uint16_t id) {
    world.frame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, doc.m_nNode, id);
  }
  testing::FrameWorld world;
  HookRowsDoc doc;
  BlackBalanceMain main;
};

TEST(ParamHookRows, HandledChangesAnswerOneAndKeepTheBusyFlag) {
  HookRowsWorld w;
  w.doc.SetMemoryEmpty(false);
  // 1069 reads the segment count and holds the memory busy on purpose; the others answer 1
  // and leave the flag alone.
  for (uint16_t id : {2500, 3500, 2072, 3072, 2033, 1090, 3012}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(w.Change(id), 1);
  }
  ASSERT_TRUE(w.world.frame->IsCamBusy());
  w.Report(2072);
  EXPECT_TRUE(w.world.frame->IsCamBusy());
  // Without a change handler the frame asks the document.
  w.Report(2020);
  EXPECT_FALSE(w.world.frame->IsCamBusy());
  w.Report(4242);  // not in the table
  EXPECT_FALSE(w.world.frame->IsCamBusy());
}

// A new play range is taken over unless the document does not read play ranges now (its
// play-range mode 1) or the camera reports no range; then the bar shows it: the range text (a
// multi-block recording: its blocks) on the slider, and the play range (a camera keeping several:
// the selected one's) in the range display. A camera that plays back takes it like a stopped one.
TEST(ParamHookRows, PlayRangeIsTakenOverAndShownOnThePlaybackBar) {
  struct Case {
    const char* name;
    const char* state;
    int32_t playRangeMode;
    const char* rangeText;
    int kind;
    bool multipleRanges;
    bool active;
    int change;
    const char* marks;
    int update;
    std::vector<std::string> shown;
  };
  const std::string rangeText = std::string("rangeText:") + kPlayRanges;
  const Case cases[] = {
      {"one numbering", "READY", 0, kPlayRanges, SBILIST::kSingle, false, true, 1, "0/10-1/20", 1,
       {rangeText, "range:0/15-1/25"}},
      {"camera plays back", "PLAY", 0, kPlayRanges, SBILIST::kSingle, false, true, 1, "0/10-1/20", 1,
       {rangeText, "range:0/15-1/25"}},
      {"burst", "READY", 0, kPlayRanges, SBILIST::kBurst, false, true, 1, "0/10-0/20", 1,
       {rangeText, "range:0/15-1/25"}},
      {"multi-block", "READY", 0, kPlayRanges, SBILIST::kMultiTrigger, false, true, 1, "0/15-1/25", 1,
       {"blocks:2/2", "range:0/15-1/25"}},
      {"several cameras' ranges", "READY", 0, kPlayRanges, SBILIST::kSingle, true, true, 1, "0/10-1/20", 1,
       {rangeText, "range:1/10-1/30"}},
      {"no range reported", "READY", 0, "0", SBILIST::kSingle, false, true, -1, "", 1,
       {"rangeText:0", "range:0/15-1/25"}},
      {"play range not read", "READY", 1, kPlayRanges, SBILIST::kSingle, false, true, -1, "", -1, {}},
      {"window behind another", "READY", 0, kPlayRanges, SBILIST::kSingle, false, false, 1, "0/10-1/20", 1, {}},
  };
  for (const Case& c : cases) {
    for (uint16_t id : {3012, 3515, 3501}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(id));
      HookRowsWorld w;
      w.doc.m_strState = c.state;
      w.doc.m_nPlayRangeMode = c.playRangeMode;
      w.doc.rangeText = c.rangeText;
      w.doc.multipleRanges = c.multipleRanges;
      w.doc.SetActiveInFrame(c.active);
      w.doc.blockList = SBILIST(SBILIST::kMultiTrigger, kTwoBlocks, 1);
      w.doc.blockList.kind = c.kind;
      EXPECT_EQ(w.Change(id), c.change);
      const std::vector<std::string> marks = *c.marks ? std::vector<std::string>{c.marks} : std::vector<std::string>{};
      EXPECT_EQ(w.doc.rangeMarks, marks);
      // Only a multi-block recording reads its block list again.
      EXPECT_EQ(w.doc.blockReads, c.change == 1 && c.kind == SBILIST::kMultiTrigger ? 1 : 0);
      if (c.change == 1 && c.kind != SBILIST::kMultiTrigger) {
        EXPECT_EQ(w.doc.blockList.GetBlock(0).dlStart, 10);
        EXPECT_EQ(w.doc.blockList.GetBlock(1).dlEnd, 20);
      }
      EXPECT_EQ(w.Update(id), c.update);
      EXPECT_EQ(w.main.events, c.shown);
    }
  }
  // 1573 only shows the range; through the frame a refused change skips the bar as well.
  HookRowsWorld w;
  w.doc.blockList = SBILIST(SBILIST::kMultiTrigger, kTwoBlocks, 1);
  w.doc.blockList.kind = SBILIST::kSingle;
  EXPECT_EQ(w.Change(1573), 0);
  EXPECT_EQ(w.Update(1573), 1);
  EXPECT_EQ(w.main.events, (std::vector<std::string>{rangeText, "range:0/15-1/25"}));
  w.main.events.clear();
  w.doc.rangeText = "";
  w.Report(3012);
  EXPECT_TRUE(w.main.events.empty());
  EXPECT_TRUE(w.doc.rangeMarks.empty());
}

// 3501 says whether the camera memory holds a recording: its change counts as handled (the range
// is taken over or refused) and still brings the busy flag in line with the memory, whatever the
// range handler answers.
TEST(ParamHookRows, MemoryFlagChangeReloadsTheBusyFlag) {
  for (const char* state : {"READY", "PLAY"}) {
    SCOPED_TRACE(state);
    HookRowsWorld w;
    w.doc.m_strState = state;
    w.doc.SetMemoryEmpty(false);
    w.Report(2020);
    ASSERT_FALSE(w.world.frame->IsCamBusy());

    w.doc.SetMemoryEmpty(true);  // the recording was erased
    w.Report(3501);
    EXPECT_TRUE(w.world.frame->IsCamBusy());
    w.doc.SetMemoryEmpty(false);  // a new recording landed
    w.Report(3501);
    EXPECT_FALSE(w.world.frame->IsCamBusy());
    // The play range ids leave the flag alone.
    w.doc.SetMemoryEmpty(true);
    w.Report(3012);
    EXPECT_FALSE(w.world.frame->IsCamBusy());
  }
}

TEST(ParamHookRows, BlackBalanceStateGoesToTheMainFrameAndTheCameraListLabel) {
  HookRowsWorld w;
  QWidget listBar;
  auto* label = new QLabel(&listBar);
  label->setObjectName(QStringLiteral("id2091"));
  CurrentDevFrameHosts().bars.basic = &listBar;

  auto barCalls = [&w] {
    return std::count(w.world.bar.events.begin(), w.world.bar.events.end(), "OnBlackBalanceChanged");
  };
  w.Report(1090);
  EXPECT_EQ(w.main.shown, std::vector<std::string>{"VALID"});
  EXPECT_EQ(label->text().toStdString(), "VALID");
  EXPECT_EQ(barCalls(), 1);

  // Without its view the document's state is not shown, but the bar still follows it.
  label->clear();
  w.doc.RemoveView(&w.world.view);
  EXPECT_EQ(w.Change(1090), 1);
  EXPECT_EQ(w.main.shown.size(), 1u);
  EXPECT_TRUE(label->text().isEmpty());
  EXPECT_EQ(barCalls(), 2);
  CurrentDevFrameHosts().bars.basic = nullptr;
}

TEST(ParamHookRows, SegmentCountStartsOverAtTheFirstSegmentAndBlockCountKeepsUnknowns) {
  HookRowsWorld w;
  w.doc.m_nCurSegment = 3;
  w.doc.SetMemoryEmpty(false);
  w.Report(1069);
  EXPECT_EQ(w.doc.m_nCurSegment, 1);
  EXPECT_TRUE(w.world.frame->IsCamBusy());

  w.doc.multiBlocks = 4;
  w.Report(2034);
  EXPECT_EQ(w.doc.m_nMultiBlockCount, 4);
  w.doc.multiBlocks = -1;  // no camera to ask
  w.Report(2034);
  EXPECT_EQ(w.doc.m_nMultiBlockCount, 4);
}

// A gain change refreshes the camera bar's combo and, in basic mode, the camera list bar's copy
// before the expert bar's: filled in READY and VIEW, disabled with the one current value in ARM
// and REC, and left unfilled but disabled in WAIT.
TEST(ParamHookRows, GainRefreshFollowsTheCameraStateAndPrefersTheBasicCopy) {
  struct Case {
    const char* state;
    int entries;  // of each refreshed combo
    bool enabled;
  };
  const Case cases[] = {
      {"READY", 3, true}, {"VIEW", 2, true}, {"ARM", 1, false}, {"REC", 1, false}, {"WAIT", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    HookRowsWorld w;
    QWidget listBar;
    CurrentDevFrameHosts().bars.basic = &listBar;
    w.world.options.option.basicMode = 1;
    QComboBox* camera = w.world.AddCombo(w.world.cameraBar, 1360);
    QComboBox* copy = w.world.AddCombo(listBar, 1369);
    QComboBox* expert = w.world.AddCombo(w.world.expertBar, 1369);
    for (QComboBox* combo : {camera, copy, expert}) combo->setEnabled(!c.enabled);
    w.doc.itemLists[10] = {"x1", "x2"};  // live
    w.doc.itemLists[19] = {"x1", "x2", "x4"};  // recorded
    w.doc.itemTexts[10] = w.doc.itemTexts[19] = "x2";
    w.world.bar.collectiveLists = w.doc.itemLists;
    w.doc.SetMemoryEmpty(false);
    w.doc.m_strState = c.state;

    w.Report(2020);
    EXPECT_EQ(camera->count(), c.entries);
    EXPECT_EQ(copy->count(), c.entries);
    EXPECT_EQ(camera->isEnabled(), c.enabled);
    EXPECT_EQ(copy->isEnabled(), c.enabled);
    EXPECT_EQ(expert->count(), 0);
    if (c.entries > 0) {
      EXPECT_EQ(camera->currentText().toStdString(), "x2");
    }
    CurrentDevFrameHosts().bars.basic = nullptr;
  }
}

}  // namespace
}  // namespace pelmora
