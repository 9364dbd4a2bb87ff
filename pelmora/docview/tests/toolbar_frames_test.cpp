// The playback tool bar's frame texts and edits: frames and times as the bar writes them,
// typed frames committed or refused, the range checked against the slider and the other end,
// event frames filtered to the recording, the drop-frame icon, and the focus rules with the
// held-back download message; a slider move reaching the document only after the slider's
// event, and the slider repainted at once per shown frame only as the options ask.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {
namespace {

using Bar = CToolBarjd;

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

SBIITEM Block(int16_t number, int32_t top, int32_t bottom) {
  SBIITEM item;
  item.blockNo = number;
  item.recStart = top;
  item.recEnd = bottom;
  return item;
}

SBILIST List(int kind, std::vector<SBIITEM> blocks) {
  SBILIST list;
  list.kind = kind;
  list.blocks = std::move(blocks);
  list.declaredCount = static_cast<int16_t>(list.blocks.size());
  return list;
}

// A bar over frames 0..999 of one recording, range 100..500, current frame 0, with the main
// frame's notifications recorded.
struct BarFixture {
  BarFixture() {
    bar.SetBlockList(SBILIST::kBurst, List(SBILIST::kBurst, {Block(0, 0, 999)}));
    bar.SetFrameRange({0, 0}, {0, 999});
    bar.SetRangeDisplay({0, 100}, {0, 500});
    bar.ShowPos({0, 0});
    bar.onMoveActiveDocTo = [this](const FramePos& p) { moved.push_back(p); };
    bar.onSetActiveRangeStart = [this](const FramePos& p) { starts.push_back(p); };
    bar.onSetActiveRangeEnd = [this](const FramePos& p) { ends.push_back(p); };
    Settle();
  }
  std::string Text(int id) const { return bar.GetControlText(id); }

  AppOptions options;
  Bar bar{options};
  std::vector<FramePos> moved, starts, ends;
};

TEST(PlaybackBarFrames, FramesAndTimesAsTheBarWritesThem) {
  AppOptions options;
  Bar bar(options);
  struct Case {
    int rate;
    int kind;
    int32_t frame;
    const char* text;
  };
  const Case cases[] = {
      {0, SBILIST::kSingle, 120, "+00000120"},  {0, SBILIST::kSingle, -5, "-00000005"},
      {1000, SBILIST::kSingle, 1500, "+0001.500000"}, {1000, SBILIST::kSingle, -250, "-0000.250000"},
      {1000, SBILIST::kBurst, 50, "+0000.050000"},  {1000, SBILIST::kBurst, 5000, "+0000.000000"},  // in no block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bar.SetDocNumber(c.rate);
    bar.SetBlockList(c.kind, List(c.kind, {Block(0, 0, 999)}));
    EXPECT_EQ(bar.FormatFrame(c.frame), c.text);
  }
  // Several blocks: the block is shown from 1, a time inside the block.
  bar.SetDocNumber(0);
  bar.SetBlockList(SBILIST::kMultiTrigger, List(SBILIST::kMultiTrigger, {Block(0, 0, 99), Block(1, -50, 200)}));
  std::string block, frame;
  EXPECT_TRUE(bar.FormatPos({1, -7}, block, frame));
  EXPECT_EQ(block, "2");
  EXPECT_EQ(frame, "-00000007");
  bar.SetDocNumber(100);
  bar.FormatPos({1, 150}, block, frame);
  EXPECT_EQ(frame, "+0001.500000");
  bar.FormatPos({1, 250}, block, frame);
  EXPECT_EQ(frame, "+0000.000000");  // outside the block
  bar.SetBlockList(SBILIST::kSingle, List(SBILIST::kSingle, {Block(0, 0, 99)}));
  EXPECT_FALSE(bar.FormatPos({3, 7}, block, frame));
  EXPECT_EQ(block, "1");
  // The unit labels follow the time base.
  bar.RefreshEdits();
  EXPECT_EQ(bar.GetControlText(1529), "[sec]");
  bar.SetDocNumber(0);
  bar.RefreshEdits();
  EXPECT_EQ(bar.GetControlText(1531), "[F]");
}

TEST(PlaybackBarFrames, OneBlockCountsTheSliderFromItsFirstFrameAndNamesFramesFromThere) {
  AppOptions options;
  Bar bar(options);
  auto* slider = dynamic_cast<CFrameSliderStandIn*>(bar.Slider());
  ASSERT_NE(slider, nullptr);
  std::vector<FramePos> moved;
  bar.onMoveActiveDocTo = [&](const FramePos& p) { moved.push_back(p); };
  // One block recorded from 100 frames before the trigger up to frame 199.
  bar.SetBlockList(SBILIST::kSingle, List(SBILIST::kSingle, {Block(0, -100, 199)}));
  bar.SetFrameRange({0, -100}, {0, 199});
  int32_t low = 1, high = 0;
  slider->GetRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 299);
  EXPECT_EQ(slider->GetRangeOffset(), -100);
  EXPECT_EQ(slider->Trigger(), 100) << "the trigger is frame 0";
  bar.ShowPos({0, -50});
  EXPECT_EQ(slider->GetCurrentFrame(), 50);
  EXPECT_EQ(bar.GetControlText(Bar::IDC_CURRENT_FRAME), "-00000050");
  // The child frames' display path writes the same text.
  bar.ShowCurrentPos({0, 20});
  EXPECT_EQ(slider->GetCurrentFrame(), 120);
  EXPECT_EQ(bar.GetControlText(Bar::IDC_CURRENT_FRAME), "+00000020");
  // A new slider position moves the document after the slider's event, never within it.
  slider->PutCurrentFrame(0);
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(bar.GetControlText(Bar::IDC_CURRENT_FRAME), "+00000020");
  Settle();
  EXPECT_EQ(moved, std::vector<FramePos>{(FramePos{0, -100})});
  EXPECT_EQ(bar.GetControlText(Bar::IDC_CURRENT_FRAME), "-00000100");
  bar.SetRangeDisplay({0, -20}, {0, 180});
  EXPECT_EQ(slider->GetSubBegFrame(), 80);
  EXPECT_EQ(slider->GetSubEndFrame(), 280);
  // Event marks go to the slider at their positions, the recording's ends left out.
  bar.SetSliderEventText("-100 -30 0 50 199");
  EXPECT_EQ(slider->EventFrameList(), "70 100 150");
  // With a time base the shown time reads back as the same frame.
  bar.SetDocNumber(100);
  bar.ShowCurrentPos({0, 150});
  EXPECT_EQ(bar.GetControlText(Bar::IDC_CURRENT_FRAME), "+0001.500000");
  EXPECT_EQ(bar.ParseFramePos(Bar::IDC_CURRENT_FRAME, "+0001.500000"), (FramePos{0, 150}));
  bar.SetDocNumber(0);

  // Plain frame numbers: the slider holds the frames themselves, without an offset.
  bar.SetBlockList(SBILIST::kBurst, List(SBILIST::kBurst, {Block(0, -100, 199)}));
  bar.SetFrameRange({0, -100}, {0, 199});
  slider->GetRange(low, high);
  EXPECT_EQ(low, -100);
  EXPECT_EQ(high, 199);
  EXPECT_EQ(slider->GetRangeOffset(), 0);
  EXPECT_EQ(slider->Trigger(), 0);
  bar.ShowPos({0, -50});
  EXPECT_EQ(slider->GetCurrentFrame(), -50);
}

// Counts the paint events of a widget.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// With [SLIDER] UPDATE set the slider is repainted within each shown frame that moves it; without
// it the repaint waits for the event loop. The option is read as each frame is shown, on both
// ways a frame is shown (the playing frames show theirs through ShowCurrentPos).
TEST(PlaybackBarFrames, ShownFramesRepaintTheSliderAtOnceOnlyAsTheOptionsAsk) {
  BarFixture f;
  f.bar.resize(f.bar.sizeHint());
  f.bar.show();
  Settle();
  PaintCounter counter;
  f.bar.Slider()->Widget()->installEventFilter(&counter);
  struct Case {
    int update;
    int32_t frame;
    int paintsAtOnce;
  };
  const Case cases[] = {{1, 10, 1}, {1, 10, 0}, {0, 20, 0}, {1, 30, 1}};  // the same frame again: nothing
  const std::pair<const char*, void (Bar::*)(const FramePos&)> shows[] = {{"ShowPos", &Bar::ShowPos},
                                                                           {"ShowCurrentPos", &Bar::ShowCurrentPos}};
  for (const auto& [name, show] : shows) {
    SCOPED_TRACE(name);
    (f.bar.*show)({0, 0});
    Settle();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.frame);
      f.options.slider.update = c.update;
      counter.paints = 0;
      (f.bar.*show)({0, c.frame});
      EXPECT_EQ(counter.paints, c.paintsAtOnce);
      EXPECT_EQ(f.bar.Slider()->GetCurrentFrame(), c.frame);
      Settle();
    }
  }
}

TEST(PlaybackBarFrames, TypedCurrentFrame) {
  BarFixture f;
  // A frame number moves the document there through the slider.
  EXPECT_EQ(f.bar.CommitCurrentText("", "+00000120", true), (FramePos{0, 120}));
  Settle();
  EXPECT_EQ(f.bar.Slider()->GetCurrentFrame(), 120);
  ASSERT_EQ(f.moved.size(), 1u);
  EXPECT_EQ(f.moved[0], (FramePos{0, 120}));
  EXPECT_EQ(f.Text(Bar::IDC_CURRENT_FRAME), "+00000120");
  // Characters after the number: the old text comes back, nothing moves.
  f.bar.SetControlText(Bar::IDC_CURRENT_FRAME, "12x");
  EXPECT_EQ(f.bar.CommitCurrentText("", "12x", true), (FramePos{0, 120}));
  Settle();
  EXPECT_EQ(f.Text(Bar::IDC_CURRENT_FRAME), "+00000120");
  EXPECT_EQ(f.moved.size(), 1u);
  // The current frame again only rewrites the text.
  f.bar.SetControlText(Bar::IDC_CURRENT_FRAME, "120");
  f.bar.CommitCurrentText("", "120", true);
  Settle();
  EXPECT_EQ(f.moved.size(), 1u);
  EXPECT_EQ(f.Text(Bar::IDC_CURRENT_FRAME), "+00000120");
  // An empty text shows the current position.
  f.bar.SetControlText(Bar::IDC_CURRENT_FRAME, "");
  f.bar.CommitCurrentText("", "", true);
  EXPECT_EQ(f.Text(Bar::IDC_CURRENT_FRAME), "+00000120");

  // With a time base the text is seconds.
  f.bar.SetDocNumber(100);
  f.bar.CommitCurrentText("", "+0001.500000", true);
  Settle();
  EXPECT_EQ(f.bar.Slider()->GetCurrentFrame(), 150);
  EXPECT_EQ(f.Text(Bar::IDC_CURRENT_FRAME), "+0001.500000");
  // Typed as a frame number when the as-time flag is clear.
  f.bar.CommitCurrentText("", "200", false);
  Settle();
  EXPECT_EQ(f.bar.Slider()->GetCurrentFrame(), 200);
}

TEST(PlaybackBarFrames, RangeEndsAreChecked) {
  BarFixture f;
  struct Case {
    bool start;
    int32_t frame;
    bool accepted;
  };
  const Case cases[] = {
      {true, 600, false},   // after the end
      {true, -10, false},   // before the slider's range
      {false, 1200, false}, // beyond the slider's range
      {false, 50, false},   // before the start
      {true, 300, true},
      {false, 400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const int32_t oldStart = f.bar.Slider()->GetSubBegFrame(), oldEnd = f.bar.Slider()->GetSubEndFrame();
    f.starts.clear();
    f.ends.clear();
    if (c.start) f.bar.CommitStartText("", std::to_string(c.frame), true);
    else f.bar.CommitEndText("", std::to_string(c.frame), true);
    Settle();
    const int32_t now = c.start ? f.bar.Slider()->GetSubBegFrame() : f.bar.Slider()->GetSubEndFrame();
    EXPECT_EQ(now, c.accepted ? c.frame : (c.start ? oldStart : oldEnd));
    const std::vector<FramePos>& reported = c.start ? f.starts : f.ends;
    ASSERT_EQ(reported.size(), 1u);  // the new value, or the old one again
    EXPECT_EQ(reported[0].frame, now);
    const int id = c.start ? Bar::IDC_START_FRAME : Bar::IDC_END_FRAME;
    auto* edit = qobject_cast<QLineEdit*>(f.bar.Control(id));
    EXPECT_EQ(edit->text().toStdString(), f.bar.FormatFrame(now));
    // A refused value is selected for correction.
    EXPECT_EQ(edit->hasSelectedText(), !c.accepted);
    edit->deselect();
  }
  EXPECT_EQ(f.bar.RangeStart(), (FramePos{0, 300}));
  EXPECT_EQ(f.bar.RangeEnd(), (FramePos{0, 400}));

  // An empty range (frames 0 and -1 of one block) shows at the slider's first frame.
  f.bar.SetFrameRange({0, 10}, {0, 999});
  f.bar.SetRangeDisplay({0, 0}, {0, -1});
  EXPECT_EQ(f.bar.Slider()->GetSubBegFrame(), 10);
  EXPECT_EQ(f.bar.Slider()->GetSubEndFrame(), 10);
}

// Typed with the keyboard and left with Tab: a range text that does not read to its end, or an
// empty one, changes nothing and the edit shows the range in force again.
TEST(PlaybackBarFrames, ARangeTextNotAppliedShowsTheRangeAgainWhenTheEditIsLeft) {
  BarFixture f;
  // As a child frame enables them for a recording.
  f.bar.SetEditsActive(false);
  for (int id : {Bar::IDC_CURRENT_FRAME, Bar::IDC_START_FRAME, Bar::IDC_END_FRAME}) f.bar.EnableControl(id, true);
  f.bar.SetEditsActive(true);
  f.bar.show();
  f.bar.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.bar));
  struct Case {
    int id;
    const char* typed;
    int32_t start, end;  // the range afterwards
  };
  const Case cases[] = {
      {Bar::IDC_START_FRAME, "200", 200, 500}, {Bar::IDC_START_FRAME, "12x", 200, 500},
      {Bar::IDC_START_FRAME, "", 200, 500},    {Bar::IDC_END_FRAME, "450", 200, 450},
      {Bar::IDC_END_FRAME, "12x", 200, 450},   {Bar::IDC_END_FRAME, "", 200, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " \"" + c.typed + "\"");
    auto* edit = qobject_cast<QLineEdit*>(f.bar.Control(c.id));
    edit->setFocus(Qt::MouseFocusReason);
    Settle();  // the whole text is selected on entry
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, c.typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    Settle();
    ASSERT_FALSE(edit->hasFocus());
    EXPECT_EQ(f.bar.Slider()->GetSubBegFrame(), c.start);
    EXPECT_EQ(f.bar.Slider()->GetSubEndFrame(), c.end);
    EXPECT_EQ(f.Text(Bar::IDC_START_FRAME), f.bar.FormatFrame(c.start));
    EXPECT_EQ(f.Text(Bar::IDC_END_FRAME), f.bar.FormatFrame(c.end));
  }
  // The main frame was only told the values in force.
  ASSERT_FALSE(f.starts.empty());
  ASSERT_FALSE(f.ends.empty());
  for (const FramePos& p : f.starts) EXPECT_EQ(p.frame, 200);
  EXPECT_EQ(f.ends.back().frame, 450);
}

TEST(PlaybackBarFrames, EventFramesBlocksAndIcons) {
  AppOptions options;
  Bar bar(options);
  bar.SetBlockList(SBILIST::kBurst, List(SBILIST::kBurst, {Block(0, 0, 100), Block(1, 200, 300)}));
  bar.SetEventFrames("0 5 100 150 300 x 999   ");
  EXPECT_EQ(bar.GetEventFrameText(), "5 100 150");  // the outer bounds of all blocks are dropped
  bar.SetBlockList(SBILIST::kSingle, List(SBILIST::kSingle, {Block(0, 0, 100)}));
  bar.SetEventFrames("0 5 100 50");
  EXPECT_EQ(bar.GetEventFrameText(), "5 50");
  bar.SetBlockList(SBILIST::kSingle, SBILIST{});
  bar.SetEventFrames("1 2 ");
  EXPECT_EQ(bar.GetEventFrameText(), "1 2");

  // Block selectors: one item per recorded block from 1; a single block leaves them off.
  bar.SetBlockList(SBILIST::kMultiTrigger, List(SBILIST::kMultiTrigger, {Block(0, 0, 99), Block(1, 0, 99)}));
  auto* current = qobject_cast<QComboBox*>(bar.Control(Bar::IDC_BLOCK_CURRENT));
  ASSERT_EQ(current->count(), 2);
  EXPECT_EQ(current->itemText(1), "2");
  bar.EnableBlockCombo(Bar::IDC_BLOCK_CURRENT, true);
  EXPECT_TRUE(current->isEnabled());
  bar.SetBlockList(SBILIST::kMultiTrigger, List(SBILIST::kMultiTrigger, {Block(0, 0, 99)}));
  bar.EnableBlockCombo(Bar::IDC_BLOCK_CURRENT, true);
  EXPECT_FALSE(current->isEnabled());
  bar.EnableBlockCombos(true);  // all three as asked while the list has several blocks' mode
  EXPECT_TRUE(bar.IsControlEnabled(Bar::IDC_BLOCK_START));
  bar.SetBlockList(SBILIST::kSingle, List(SBILIST::kSingle, {Block(0, 0, 99)}));
  bar.EnableBlockCombos(true);
  EXPECT_FALSE(bar.IsControlEnabled(Bar::IDC_BLOCK_START));  // only with several blocks

  const std::pair<int, int> icons[] = {{1, 284}, {2, 285}, {0, 202}, {3, 202}};
  for (const auto& [state, icon] : icons) {
    bar.SetDropFrameState(state);
    EXPECT_EQ(bar.ControlIcon(Bar::IDC_SPEED_ICON), icon) << state;
  }
  EXPECT_EQ(bar.FillPlayRates({"30", "60", "x1/2"}), 3);
  EXPECT_EQ(bar.SelectComboText("60"), 1);
  EXPECT_EQ(bar.SelectedRateText(), "60");
  EXPECT_EQ(bar.SelectComboText("6"), 0);

  // The three frame edits are white on black, also while disabled.
  for (int id : {Bar::IDC_CURRENT_FRAME, Bar::IDC_START_FRAME, Bar::IDC_END_FRAME}) {
    QWidget* edit = bar.Control(id);
    edit->setEnabled(false);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
      EXPECT_EQ(edit->palette().color(group, QPalette::Base), QColor(Qt::black)) << id;
      EXPECT_EQ(edit->palette().color(group, QPalette::Text), QColor(Qt::white)) << id;
    }
  }

  // Missing controls and ids without a held state answer 0.
  EXPECT_EQ(bar.SetItemReadOnly(1542, true), 0);
  EXPECT_EQ(bar.SetItemReadOnly(Bar::IDC_END_FRAME, true), 1);
  EXPECT_EQ(bar.IsButtonHeld(Bar::IDC_STOP), 0);
  EXPECT_EQ(bar.IsButtonHeld(Bar::IDC_STEP_BACK), 0);
}

TEST(PlaybackBarFrames, FocusRulesAndTheHeldBackMessage) {
  BarFixture f;
  std::vector<int> posted;
  int waits = 0;
  bool committingSeen = false;
  f.bar.onBeginWaitCursor = [&] { ++waits; };
  f.bar.onEndWaitCursor = [&] { --waits; };
  f.bar.onPostFrameMessage = [&](int message) { posted.push_back(message); };
  f.bar.onSetActiveRangeStart = [&](const FramePos& p) {
    // Within the commit the report comes at once, and the main frame holds its download back.
    committingSeen = f.bar.IsCommitting();
    f.starts.push_back(p);
    f.bar.SetPendingFrameMessage(1124);
  };

  // Off: leaving an edit commits nothing.
  f.bar.SetEditsActive(false);
  f.bar.SetControlText(Bar::IDC_START_FRAME, "200");
  f.bar.OnEditFocusOut(Bar::IDC_START_FRAME);
  EXPECT_EQ(f.bar.Slider()->GetSubBegFrame(), 100);
  EXPECT_TRUE(f.starts.empty());

  f.bar.SetEditsActive(true);
  f.bar.OnEditFocusOut(Bar::IDC_START_FRAME);
  EXPECT_EQ(f.bar.Slider()->GetSubBegFrame(), 200);
  ASSERT_EQ(f.starts.size(), 1u);  // handled at once, not posted
  EXPECT_TRUE(committingSeen);
  EXPECT_FALSE(f.bar.IsCommitting());
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(f.bar.PendingFrameMessage(), 0);
  EXPECT_TRUE(posted.empty());
  Settle();
  EXPECT_EQ(posted, std::vector<int>{1124});

  // The current frame: committed and noted.
  std::vector<FramePos> noted;
  f.bar.onNoteActivePos = [&](const FramePos& p) { noted.push_back(p); };
  f.bar.SetControlText(Bar::IDC_CURRENT_FRAME, "42");
  f.bar.OnEditFocusOut(Bar::IDC_CURRENT_FRAME);
  EXPECT_EQ(noted, std::vector<FramePos>{(FramePos{0, 42})});
  Settle();
  EXPECT_EQ(f.Text(Bar::IDC_CURRENT_FRAME), "+00000042");

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    f.bar.resize(f.bar.sizeHint());
    f.bar.grab().save(QString::fromStdString((std::filesystem::path(out) / "playback_toolbar.png").string()));
  }
}

}  // namespace
}  // namespace pelmora
