// The playback tool bar at the places and sizes of its template: the transport row with reverse
// play, the zoom rectangle, the zoom ratio whole beside an up-down control that steps it and
// applies it, no two controls of the bar overlapping, the frame edits holding their widest texts
// whole in frame numbers and in seconds, the controls that are off until a document
// fills the bar, the step buttons' commands when clicked and when held, the play buttons' long
// press, and the basic mode hiding the cut-out, the measurement and the block selectors.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <cstdint>

#include "common/ui/DialogControls.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/src/DialogUnits.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {
namespace {

using Bar = CToolBarjd;

// A bar on screen at its own size that records the commands its buttons send.
struct ShownBar {
  ShownBar() {
    bar.resize(bar.sizeHint());
    bar.show();
    bar.onCommand = [this](int id) { sent.push_back(id); };
  }
  AppOptions options;
  Bar bar{options};
  std::vector<int> sent;
};

TEST(PlaybackBar, ComboSelectedTextOnlyWithASelection) {
  QComboBox combo;
  std::string text = "kept";
  EXPECT_FALSE(GetComboSelectedText(&combo, text));
  combo.addItems({"1", "2"});
  combo.setCurrentIndex(-1);
  EXPECT_FALSE(GetComboSelectedText(&combo, text));
  EXPECT_EQ(text, "kept");
  combo.setCurrentIndex(1);
  EXPECT_TRUE(GetComboSelectedText(&combo, text));
  EXPECT_EQ(text, "2");
  EXPECT_FALSE(GetComboSelectedText(nullptr, text));
}

TEST(PlaybackBar, ControlsSitAtTheirPlacesWithoutOverlapping) {
  AppOptions options;
  Bar bar(options);
  bar.resize(bar.sizeHint());
  bar.show();
  auto* zoom = qobject_cast<QLineEdit*>(bar.Control(Bar::IDC_ZOOM));
  ASSERT_NE(zoom, nullptr);
  // The zoom ratio holds its largest value whole.
  const QFontMetrics metrics(zoom->font());
  EXPECT_GE(zoom->width(), metrics.horizontalAdvance(QStringLiteral("1600")));
  auto* spin = qobject_cast<UpDown*>(bar.Control(Bar::IDC_ZOOM_SPIN));
  ASSERT_NE(spin, nullptr) << "an up-down control beside the field, no second field";
  EXPECT_EQ(spin->geometry().left(), zoom->geometry().right() + 1);
  std::vector<int> ids = {Bar::IDC_JUMP_START, Bar::IDC_STEP_BACK, Bar::IDC_REVERSE_PLAY, Bar::IDC_STOP,
                          Bar::IDC_PLAY,       Bar::IDC_STEP_FORWARD, Bar::IDC_JUMP_END, Bar::IDC_VIEW_ARM,
                          Bar::IDC_JUMP_TRIGGER, Bar::IDC_BLOCK_CURRENT, Bar::IDC_CURRENT_FRAME,
                          Bar::IDC_BLOCK_START, Bar::IDC_START_FRAME, Bar::IDC_BLOCK_END, Bar::IDC_END_FRAME,
                          Bar::IDC_RATE, Bar::IDC_SPEED_ICON, Bar::IDC_ZOOM_TOOL, Bar::IDC_ZOOM, Bar::IDC_ZOOM_SPIN,
                          Bar::IDC_CUT_OUT, Bar::IDC_HAND, Bar::IDC_MEASURE, Bar::IDC_FIT, Bar::IDC_SET_START,
                          Bar::IDC_SLIDER, Bar::IDC_SET_END, Bar::IDC_ZOOM_RECT};
  for (size_t i = 0; i < ids.size(); ++i) {
    QWidget* a = bar.Control(ids[i]);
    ASSERT_NE(a, nullptr) << ids[i];
    EXPECT_GT(a->width(), 0) << ids[i];
    for (size_t j = i + 1; j < ids.size(); ++j) {
      EXPECT_FALSE(a->geometry().intersects(bar.Control(ids[j])->geometry())) << ids[i] << " and " << ids[j];
    }
  }
}

// The room a line edit shows its text in: its contents less its text margins and its own margin
// of two pixels on either side.
int TextRoom(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  return contents.width() - edit.textMargins().left() - edit.textMargins().right() - 4;
}

// The three frame edits show the widest texts the bar writes into them whole: frame numbers of
// 32 bits, and times of up to 9999 seconds.
TEST(PlaybackBar, TheFrameEditsShowTheirWidestTextsWhole) {
  ShownBar shown;
  Bar& bar = shown.bar;
  const std::pair<int, int32_t> cases[] = {{0, INT32_MAX}, {0, INT32_MIN}, {1000, 9999999}, {1000, -9999999}};
  for (const auto& [rate, frame] : cases) {
    bar.SetDocNumber(rate);
    const std::string text = bar.FormatFrame(frame);
    for (int id : {Bar::IDC_CURRENT_FRAME, Bar::IDC_START_FRAME, Bar::IDC_END_FRAME}) {
      auto* edit = qobject_cast<QLineEdit*>(bar.Control(id));
      ASSERT_NE(edit, nullptr) << id;
      bar.SetControlText(id, text);
      EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(edit->text()), TextRoom(*edit)) << id << " " << text;
    }
  }
}

// A time the bar writes is shown whole however long; typing stops at 12 characters, which hold
// every frame number and a time of 10000 s or more with fewer decimals.
TEST(PlaybackBar, TheFrameEditsKeepEveryTextTheBarWritesAndLimitWhatIsTyped) {
  ShownBar shown;
  Bar& bar = shown.bar;
  const struct {
    int rate;
    int32_t frame;
    const char* text;
  } cases[] = {{1000, 10000000, "+10000.000000"}, {1, INT32_MAX, "+2147483647.000000"}};
  for (int id : {Bar::IDC_CURRENT_FRAME, Bar::IDC_START_FRAME, Bar::IDC_END_FRAME}) {
    SCOPED_TRACE(id);
    auto* edit = qobject_cast<QLineEdit*>(bar.Control(id));
    ASSERT_NE(edit, nullptr);
    for (const auto& c : cases) {
      bar.SetDocNumber(c.rate);
      ASSERT_EQ(bar.FormatFrame(c.frame), c.text);
      bar.SetControlText(id, c.text);
      EXPECT_EQ(bar.GetControlText(id), c.text);
    }
    bar.SetControlText(id, "+00000000");
    bar.EnableControl(id, true);
    bar.SetItemReadOnly(id, false);
    edit->selectAll();
    QTest::keyClicks(edit, "+10000.5000000");
    EXPECT_EQ(edit->text().toStdString(), "+10000.50000");
  }
}

// Nine transport buttons in one row from x 5 every 18 dialog units, 17 x 17 each, reverse play
// beside the step back button; the zoom rectangle beside the view group. Reverse play reports a
// long press and takes its icons; the controls of other bars are not on this bar, and what the
// bar is asked to do with their ids finds nothing.
TEST(PlaybackBar, TheTransportRowAndTheZoomRectangle) {
  AppOptions options;
  Bar bar(options);
  const DialogUnits units(bar.font());
  const int row[] = {Bar::IDC_JUMP_START,   Bar::IDC_STEP_BACK, Bar::IDC_REVERSE_PLAY,
                     Bar::IDC_STOP,         Bar::IDC_PLAY,      Bar::IDC_STEP_FORWARD,
                     Bar::IDC_JUMP_END,     Bar::IDC_VIEW_ARM,  Bar::IDC_JUMP_TRIGGER};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(row[i]);
    ASSERT_NE(bar.Control(row[i]), nullptr);
    EXPECT_EQ(bar.Control(row[i])->geometry(), QRect(units.X(5 + 18 * i), units.Y(7), units.X(17), units.Y(17)));
  }
  ASSERT_NE(bar.Control(Bar::IDC_ZOOM_RECT), nullptr);
  EXPECT_EQ(bar.Control(Bar::IDC_ZOOM_RECT)->geometry(), QRect(units.X(602), units.Y(11), units.X(16), units.Y(14)));
  EXPECT_GE(bar.minimumWidth(), bar.Control(Bar::IDC_ZOOM_RECT)->geometry().right());

  EXPECT_EQ(bar.ControlIcon(Bar::IDC_REVERSE_PLAY), 209);
  bar.SetControlIcon(Bar::IDC_REVERSE_PLAY, 216);
  EXPECT_EQ(bar.ControlIcon(Bar::IDC_REVERSE_PLAY), 216);

  for (int id : {1087, 1542}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(bar.Control(id), nullptr);
    bar.SetControlIcon(id, 209);
    EXPECT_EQ(bar.ControlIcon(id), 0);
    EXPECT_EQ(bar.IsButtonHeld(id), 0);
  }
}

// Until a document fills the bar, the position fields, block selectors, play rate, zoom ratio
// and view tools are off and so is the slider, which samples every 200 ms; the transport and
// range buttons are left to the commands' rules.
TEST(PlaybackBar, ControlsAreOffUntilADocumentFillsTheBar) {
  AppOptions options;
  Bar bar(options);
  for (int id : {Bar::IDC_BLOCK_CURRENT, Bar::IDC_CURRENT_FRAME, Bar::IDC_BLOCK_START, Bar::IDC_START_FRAME,
                 Bar::IDC_BLOCK_END, Bar::IDC_END_FRAME, Bar::IDC_RATE, Bar::IDC_ZOOM_TOOL, Bar::IDC_ZOOM,
                 Bar::IDC_ZOOM_SPIN, Bar::IDC_CUT_OUT, Bar::IDC_HAND, Bar::IDC_MEASURE, Bar::IDC_FIT,
                 Bar::IDC_ZOOM_RECT}) {
    ASSERT_NE(bar.Control(id), nullptr) << id;
    EXPECT_FALSE(bar.IsControlEnabled(id)) << id;
  }
  for (int id : {Bar::IDC_JUMP_START, Bar::IDC_STEP_BACK, Bar::IDC_PLAY, Bar::IDC_REVERSE_PLAY, Bar::IDC_SET_START,
                 Bar::IDC_SET_END})
    EXPECT_TRUE(bar.IsControlEnabled(id)) << id;
  EXPECT_FALSE(bar.Slider()->GetSliderEnable());
  EXPECT_EQ(bar.Slider()->GetSamplingTime(), 200);
  EXPECT_EQ(bar.ControlIcon(Bar::IDC_STEP_BACK), 189);
  EXPECT_EQ(bar.ControlIcon(Bar::IDC_FIT), 407);
}

// A click of a step button sends its own id; held past the delay it sends its fast-run command
// once while still down (1394 back, 1393 forward) and, on release, the end of the fast run
// (1396, 1395) in place of the click.
TEST(PlaybackBar, StepButtonsSendTheirCommandsWhenClickedAndWhenHeld) {
  ShownBar shown;
  Bar& bar = shown.bar;
  std::vector<int>& sent = shown.sent;
  struct Case {
    int button;
    int held;
    int released;
  };
  const Case cases[] = {{Bar::IDC_STEP_BACK, 1394, 1396}, {Bar::IDC_STEP_FORWARD, 1393, 1395}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    QWidget* button = bar.Control(c.button);
    ASSERT_NE(button, nullptr);
    sent.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(sent, std::vector<int>{c.button});
    EXPECT_EQ(bar.IsButtonHeld(c.button), 0);

    sent.clear();
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(700);
    EXPECT_EQ(sent, std::vector<int>{c.held});
    EXPECT_EQ(bar.IsButtonHeld(c.button), 1);
    QTest::qWait(600);
    EXPECT_EQ(sent, std::vector<int>{c.held}) << "once per hold";
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(sent, (std::vector<int>{c.held, c.released}));
    bar.ResetButtonHeld(c.button);
    EXPECT_EQ(bar.IsButtonHeld(c.button), 0);
  }
}

// The play buttons send their id on release, short or long; held past the delay they only note
// the long press, which the child frame reads with the command and then clears.
TEST(PlaybackBar, PlayButtonsReportALongPress) {
  ShownBar shown;
  Bar& bar = shown.bar;
  std::vector<int>& sent = shown.sent;
  for (int id : {Bar::IDC_PLAY, Bar::IDC_REVERSE_PLAY}) {
    SCOPED_TRACE(id);
    QWidget* button = bar.Control(id);
    ASSERT_NE(button, nullptr);
    sent.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(sent, std::vector<int>{id});
    EXPECT_EQ(bar.IsButtonHeld(id), 0);

    sent.clear();
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(700);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(bar.IsButtonHeld(id), 1);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(sent, std::vector<int>{id});
    EXPECT_EQ(bar.IsButtonHeld(id), 1) << "kept for the command's handler";
    bar.ResetButtonHeld(id);
    EXPECT_EQ(bar.IsButtonHeld(id), 0);
  }
}

// The VIEW / ARM button shows the two halves of its menu text, each whole inside the button.
TEST(PlaybackBar, ViewAndArmLabelsFitTheirButton) {
  AppOptions options;
  Bar bar(options);
  bar.resize(bar.sizeHint());
  bar.show();
  auto* button = qobject_cast<QAbstractButton*>(bar.Control(Bar::IDC_VIEW_ARM));
  ASSERT_NE(button, nullptr);
  const std::pair<int, const char*> states[] = {{206, "VIEW"}, {217, "ARM"}};
  for (const auto& [icon, label] : states) {
    bar.SetControlIcon(Bar::IDC_VIEW_ARM, icon);
    EXPECT_EQ(button->text(), QString::fromLatin1(label)) << icon;
    EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width()) << icon;
  }
}

TEST(PlaybackBar, TheUpDownStepsTheZoomRatioAndAppliesIt) {
  AppOptions options;
  Bar bar(options);
  std::vector<int> applied;
  bar.onEditEnter = [&](int id) { applied.push_back(id); };
  // On as a document's window turns them on.
  bar.EnableControl(Bar::IDC_ZOOM, true);
  bar.EnableControl(Bar::IDC_ZOOM_SPIN, true);
  bar.SetControlText(Bar::IDC_ZOOM, "100");
  auto* spin = qobject_cast<UpDown*>(bar.Control(Bar::IDC_ZOOM_SPIN));
  ASSERT_NE(spin, nullptr);
  spin->Press(true);
  EXPECT_EQ(bar.GetControlText(Bar::IDC_ZOOM), "110");
  spin->Press(false);
  spin->Press(false);
  EXPECT_EQ(bar.GetControlText(Bar::IDC_ZOOM), "90");
  EXPECT_EQ(applied, (std::vector<int>{Bar::IDC_ZOOM, Bar::IDC_ZOOM, Bar::IDC_ZOOM}));
  bar.SetControlText(Bar::IDC_ZOOM, "1595");
  spin->Press(true);
  EXPECT_EQ(bar.GetControlText(Bar::IDC_ZOOM), "1600") << "kept within 0..1600";
}

TEST(PlaybackBar, BasicModeHidesTheExpertControls) {
  // The bar is made as the application's option stands.
  for (int basic : {1, 0}) {
    AppOptions made;
    made.option.basicMode = basic;
    Bar fresh(made);
    fresh.show();
    for (int id : {Bar::IDC_CUT_OUT, Bar::IDC_MEASURE, Bar::IDC_BLOCK_CURRENT, Bar::IDC_BLOCK_START, Bar::IDC_BLOCK_END})
      EXPECT_EQ(fresh.Control(id)->isVisible(), basic == 0) << basic << " " << id;
  }
  AppOptions options;
  Bar bar(options);
  bar.show();
  bar.RelayoutForMode(true);
  for (int id : {Bar::IDC_CUT_OUT, Bar::IDC_MEASURE, Bar::IDC_BLOCK_CURRENT, Bar::IDC_BLOCK_START, Bar::IDC_BLOCK_END})
    EXPECT_FALSE(bar.Control(id)->isVisible()) << id;
  bar.RelayoutForMode(false);
  for (int id : {Bar::IDC_CUT_OUT, Bar::IDC_MEASURE, Bar::IDC_BLOCK_CURRENT, Bar::IDC_BLOCK_START, Bar::IDC_BLOCK_END})
    EXPECT_TRUE(bar.Control(id)->isVisible()) << id;
  EXPECT_TRUE(bar.Control(Bar::IDC_ZOOM)->isVisible());
}

}  // namespace
}  // namespace pelmora
