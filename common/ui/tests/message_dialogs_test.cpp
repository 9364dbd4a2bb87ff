// The program's message windows: the message and wait boxes, the busy dialog, the message box
// that grows to fit, the range warning and the hold buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/ui/CustomMsgDlg.h"
#include "common/ui/DialogControls.h"
#include "common/ui/HoldButtons.h"
#include "common/ui/MsgDlg.h"
#include "common/ui/tests/UiTestKit.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {
namespace {

namespace pw = platform::window;

TEST(MsgDlg, TextKeptShownOnceAndDraggable) {
  CMsgDlg box;
  box.SetMessageText("Connecting");  // before the window was ever shown
  EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
  box.Show();
  EXPECT_EQ(box.findChild<QLabel*>("id1016")->text(), "Connecting");
  const QPoint placed = box.pos();
  box.move(placed + QPoint(30, 0));
  box.Show();  // visible: not moved again
  EXPECT_EQ(box.pos(), placed + QPoint(30, 0));
  box.Hide();
  EXPECT_FALSE(box.isVisible());
  box.Show();  // placed again
  EXPECT_EQ(box.pos(), placed);

  // Enter and Escape leave it up; dragging by the text moves it.
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    QTest::keyClick(&box, static_cast<Qt::Key>(key));
    EXPECT_TRUE(box.isVisible());
  }
  QLabel* text = box.findChild<QLabel*>("id1016");
  EXPECT_TRUE(text->testAttribute(Qt::WA_TransparentForMouseEvents));
  const QPoint before = box.pos();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(before + QPoint(20, 20)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&box, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(60, 50), QPointF(before + QPoint(60, 50)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&box, &move);
  EXPECT_EQ(box.pos(), before + QPoint(40, 30));
  box.Hide();
}

TEST(MsgDlg, PlacedAboveTheCentreOfItsOwner) {
  QWidget owner;
  owner.setGeometry(100, 100, 800, 600);
  CMsgDlg box(&owner);
  box.PlaceAboveCentre();
  const QRect area = owner.frameGeometry();
  EXPECT_EQ(box.x(), area.left() + (area.width() - box.width()) / 2);
  EXPECT_EQ(box.y(), area.top() + (area.height() - box.height()) / 2 - box.height());
}

TEST(CancelDlg, EachBoxPostsOneMessage) {
  std::vector<pw::UINT> seen;
  pw::WindowTarget bar([&](pw::UINT message, pw::WPARAM, pw::LPARAM) -> pw::LRESULT {
    seen.push_back(message);
    return 0;
  });
  constexpr pw::UINT kCancelConnect = pw::WM_APP + 0x33;
  CCancelDlg box(kCancelConnect, bar.ref());
  box.Create();
  box.SetMessageText("Please wait for a while until the INIT of the camera ends. ");
  box.Show();
  QTest::keyClick(&box, Qt::Key_Escape);  // ignored
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_TRUE(box.isVisible());
  box.CancelButton()->click();
  box.CancelButton()->click();  // disabled now
  box.OnCancel();
  QApplication::processEvents();
  EXPECT_EQ(seen, std::vector<pw::UINT>{kCancelConnect});
  EXPECT_FALSE(box.CancelButton()->isEnabled());
  EXPECT_FALSE(box.isVisible());

  // A target that is gone receives nothing (and nothing fails).
  auto gone = std::make_unique<pw::WindowTarget>();
  CCancelDlg late(kCancelConnect, gone->ref());
  gone.reset();
  late.OnCancel();
}

class Busy : public CBusyDlgBase {
 public:
  void OnStartOperation() override {
    ++runs;
    textVisible = isVisible() && findChild<QLabel*>("id1016")->text() == "Saving";
    EndDialog(1);
  }
  int runs = 0;
  bool textVisible = false;
};

TEST(BusyDlg, StartsItsOperationOnceAfterItIsShown) {
  Busy busy;
  busy.SetMessageText("Saving");
  EXPECT_EQ(busy.DoModal(), 1);
  EXPECT_EQ(busy.runs, 1);
  EXPECT_TRUE(busy.textVisible);
  EXPECT_TRUE(busy.IsStarted());
  busy.show();  // shown again: no second run
  QApplication::processEvents();
  busy.hide();
  EXPECT_EQ(busy.runs, 1);
}

TEST(CustomMsgDlg, GrowsForALongLineAndPlacesTheButtonsByMode) {
  const QSize base = CCustomMsgDlg::TemplateSize();
  CCustomMsgDlg fits(nullptr, "Pelmora", "Short.", 1);
  fits.EnsureInitialised();
  EXPECT_EQ(fits.size(), base);
  EXPECT_FALSE(fits.findChild<QPushButton*>("id2")->isVisibleTo(&fits));
  EXPECT_FALSE(fits.findChild<QPushButton*>("id1094")->isVisibleTo(&fits));
  auto* ok = fits.findChild<QPushButton*>("id1");
  EXPECT_EQ(ok->x(), (base.width() - ok->width()) / 2);

  const std::string longLine =
      "The recording of camera 3 could not be downloaded because its memory segment was overwritten "
      "while the download was still running.";
  CCustomMsgDlg grows(nullptr, "Pelmora", longLine + "\r\nSecond line\r\nThird line\r\nFourth line\r\nFifth line", 3,
                      "Retry", "Skip", "Stop");
  grows.EnsureInitialised();
  QPlainTextEdit* edit = grows.MessageEdit();
  const QFontMetrics metrics(edit->font());
  const int widest = metrics.size(Qt::TextExpandTabs, QString::fromStdString(longLine)).width();
  const int extraWidth = widest - 252 + 5;
  EXPECT_EQ(grows.width(), base.width() + extraWidth);
  EXPECT_EQ(edit->width(), 252 + extraWidth);
  EXPECT_EQ(edit->document()->blockCount(), 5);
  const int extraHeight = std::max(0, 5 * metrics.height() - 76);
  EXPECT_EQ(grows.height(), base.height() + extraHeight);
  EXPECT_EQ(grows.findChild<QPushButton*>("id1")->text(), "Retry");
  EXPECT_EQ(grows.findChild<QPushButton*>("id1094")->pos(), QPoint(214 + extraWidth / 2, 102 + extraHeight));
  grows.show();
  uitest::SaveShot(grows, "custom_message_box_long");
  grows.findChild<QPushButton*>("id1094")->click();
  EXPECT_EQ(grows.result(), kIdThirdButton);

  // Mode 2 in a narrow box keeps the buttons at their places.
  CCustomMsgDlg two(nullptr, "", "x", 2);
  two.setFixedWidth(150);
  two.EnsureInitialised();
  EXPECT_EQ(two.findChild<QPushButton*>("id1")->x(), 22);
  EXPECT_EQ(two.findChild<QPushButton*>("id2")->x(), 118);
}

TEST(CustomMsgDlg, BeepsAndBlinksEveryPeriod) {
  BeepRecorder beeps;
  CCustomMsgDlg box(nullptr, "Warning", "Over exposure!", 1);
  box.beep = 1;
  box.blink = 1;
  box.EnsureInitialised();
  EXPECT_EQ(beeps.Beeps(), std::vector<unsigned>{kBeepWarning});
  EXPECT_TRUE(box.BlinkPhase());
  EXPECT_EQ(box.MessageEdit()->palette().color(QPalette::Base), QColor(255, 0, 0));  // red from the start
  box.OnBlinkTimer();
  EXPECT_FALSE(box.BlinkPhase());
  EXPECT_EQ(beeps.Beeps().size(), 1u);
  EXPECT_NE(box.MessageEdit()->palette().color(QPalette::Base), QColor(255, 0, 0));
  box.OnBlinkTimer();
  EXPECT_TRUE(box.BlinkPhase());
  EXPECT_EQ(beeps.Beeps().size(), 2u);
  EXPECT_EQ(box.MessageEdit()->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(box.MessageEdit()->palette().color(QPalette::Text), QColor(0, 0, 0));

  uitest::ModalAnswers modal;
  modal.Add([](QDialog& d) {
    EXPECT_EQ(d.findChild<QPushButton*>("id1")->text(), "OK");
    d.findChild<QPushButton*>("id2")->click();
    return d.result();
  });
  EXPECT_EQ(CCustomMsgDlg::AskOkCancel(nullptr, "Pelmora", "Go on?"), kIdNo);
  modal.Add([](QDialog& d) {
    d.accept();
    return d.result();
  });
  EXPECT_EQ(CCustomMsgDlg::AskOkCancel(nullptr, "Pelmora", "Go on?"), kIdYes);
}

TEST(RangeWarning, ListsTheBlocksAndSizesItselfToThem) {
  std::vector<SceneRangeSts> files(2);
  files[0].name = "take-01.pkv";
  files[1].name = "take-02.pkv";
  for (int16_t b = 0; b < 2; ++b) {
    RangeChkSts block(b);
    block.blockBegin = -1.0;
    block.blockEnd = 2.5;
    block.SetStart(b == 0 ? -1.0 : kUnsetBeginTime, b == 0 ? 1 : 2);
    block.SetEnd(2.0, 0);
    files[0].blocks.push_back(block);
  }
  files[1].blocks.push_back(files[0].blocks[0]);
  MBRngWarn warn(&files);
  warn.rangeBegin = -2.0;
  warn.rangeEnd = 2.0;
  warn.nameColumn = 1;
  warn.EnsureInitialised();
  EXPECT_EQ(warn.findChild<QLabel*>("id1422")->text().toStdString(),
            "There is different block from the inputted range( -2.000000 To +2.000000 ).");
  const int lh = QFontMetrics(warn.font()).height();
  auto* note = warn.findChild<QLabel*>("id1424");
  auto* question = warn.findChild<QLabel*>("id1425");
  EXPECT_EQ(question->y(), note->y() + note->height() + (3 + 3) * lh);
  EXPECT_EQ(warn.findChild<QPushButton*>("id1")->y(), question->y() + 42);
  EXPECT_EQ(warn.height(), warn.findChild<QPushButton*>("id1")->geometry().bottom() + 1 + 8);
  const auto& x = warn.ColumnPositions();
  ASSERT_EQ(x.size(), 6u);
  EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
  EXPECT_GE(warn.width(), x[5]);
  warn.show();
  uitest::SaveShot(warn, "range_warning");
  warn.findChild<QPushButton*>("id1")->click();
  EXPECT_EQ(warn.result(), kIdOk);

  MBRngWarn oneFile(&files);
  oneFile.EnsureInitialised();
  EXPECT_LT(oneFile.ColumnPositions()[1], x[1]);  // no names: the first column is just the heading
}

// Hold buttons under a fake clock: the test decides when the delay expires and whether the
// left button is still down.
class HoldButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = LeftButtonState();
    LeftButtonState() = [this] { return down_; };
    UiHooks hooks = GetUiHooks();
    hooks.mainFrameCommand = [this](int id) { commands_.push_back(id); };
    scope_ = std::make_unique<ScopedUiHooks>(hooks);
  }
  void TearDown() override {
    scope_.reset();
    LeftButtonState() = previous_;
  }
  void Press(QPushButton& b) {
    down_ = true;
    QTest::mousePress(&b, Qt::LeftButton);
  }
  void Release(QPushButton& b) {
    down_ = false;
    QTest::mouseRelease(&b, Qt::LeftButton);
  }
  bool down_ = false;
  std::vector<int> commands_;
  std::function<bool()> previous_;
  std::unique_ptr<ScopedUiHooks> scope_;
};

TEST_F(HoldButtonsTest, PushButtonHeldForTheDelayClicksOnceWithTheFlag) {
  CCustomPushBtn button;
  QSignalSpy clicks(&button, &QPushButton::clicked);
  Press(button);
  EXPECT_TRUE(button.HoldTimer().isActive());
  EXPECT_EQ(button.HoldTimer().interval(), kHoldDelayMs);
  Release(button);  // early: a plain click
  EXPECT_EQ(clicks.size(), 1);
  EXPECT_FALSE(button.IsLongPress());

  Press(button);
  button.OnHoldTimer();  // the delay expired while held
  QApplication::processEvents();
  EXPECT_EQ(clicks.size(), 2);
  EXPECT_TRUE(button.IsLongPress());
  Release(button);  // the real release clicks nothing more
  EXPECT_EQ(clicks.size(), 2);
  button.ResetLongPress();
  EXPECT_FALSE(button.IsLongPress());
}

TEST_F(HoldButtonsTest, UpDownButtonSendsPressAndReleaseCommandsOnlyWhenHeld) {
  CCustomUpDnRegBtn button;
  button.SetCommands(1394, 1396);
  Press(button);
  Release(button);  // before the delay
  QApplication::processEvents();
  EXPECT_TRUE(commands_.empty());

  Press(button);
  button.OnHoldTimer();
  button.OnHoldTimer();  // still held: the press command goes once
  QApplication::processEvents();
  EXPECT_EQ(commands_, std::vector<int>{1394});
  EXPECT_TRUE(button.IsHeld());
  Release(button);
  QApplication::processEvents();
  EXPECT_EQ(commands_, (std::vector<int>{1394, 1396}));
  EXPECT_TRUE(button.IsHeld());  // the owner clears it
  EXPECT_FALSE(button.HoldTimer().isActive());
  button.ResetHeld();
  EXPECT_FALSE(button.IsHeld());
}

}  // namespace
}  // namespace pelmora
