// Message hooks and the small dialogs: three-button question, text input, property window,
// preview bar and update rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/BusyCursor.h"
#include "common/ui/ColorSlider.h"
#include "common/ui/MsgDlg3Btn.h"
#include "common/ui/MsgHook.h"
#include "common/ui/PropertyDlg.h"
#include "common/ui/tests/UiTestKit.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

// Records the events it sees and may take them.
class RecordingHook : public CMsgHook {
 public:
  RecordingHook(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  bool WindowProc(QEvent* event) override {
    if (event->type() != QEvent::User) return CMsgHook::WindowProc(event);
    log_.push_back(name_);
    return take || Default();
  }
  bool take = false;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class Window : public QWidget {
 public:
  explicit Window(std::vector<std::string>& log) : log_(log) {}
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) log_.push_back("window");
    return QWidget::event(e);
  }

 private:
  std::vector<std::string>& log_;
};

TEST(MsgHook, LaterHooksSeeEventsFirstAndRemovalKeepsTheRest) {
  std::vector<std::string> log;
  auto send = [&](QWidget& w) {
    log.clear();
    QEvent e(QEvent::User);
    QApplication::sendEvent(&w, &e);
    return log;
  };
  Window window(log);
  RecordingHook first(log, "first"), second(log, "second");
  first.HookWindow(&window);
  second.HookWindow(&window);
  EXPECT_EQ(send(window), (std::vector<std::string>{"second", "first", "window"}));
  EXPECT_EQ(CMsgHookMap::Instance().FirstHook(&window), &second);
  second.take = true;
  EXPECT_EQ(send(window), (std::vector<std::string>{"second"}));
  second.take = false;
  first.HookWindow(nullptr);  // the earlier hook goes; the later one keeps working
  EXPECT_EQ(send(window), (std::vector<std::string>{"second", "window"}));
  second.HookWindow(nullptr);
  EXPECT_EQ(send(window), (std::vector<std::string>{"window"}));
  EXPECT_TRUE(CMsgHookMap::Instance().HooksOf(&window).empty());
}

// A hook that sends an event of its own while it handles one: its Default still passes on the
// event it was handling, not the one it sent.
class NestingHook : public CMsgHook {
 public:
  explicit NestingHook(std::vector<std::string>& log) : log_(log) {}
  bool WindowProc(QEvent* event) override {
    if (event->type() == QEvent::User) {
      QEvent inner(static_cast<QEvent::Type>(QEvent::User + 1));
      QApplication::sendEvent(HookedWindow(), &inner);
      log_.push_back("outer");
    } else if (event->type() == QEvent::User + 1) {
      log_.push_back("inner");
    }
    return Default();
  }

 private:
  std::vector<std::string>& log_;
};

TEST(MsgHook, DefaultPassesOnTheEventBeingHandledAfterANestedOne) {
  std::vector<std::string> log;
  Window window(log);
  RecordingHook below(log, "below");
  NestingHook nesting(log);
  below.HookWindow(&window);
  nesting.HookWindow(&window);
  QEvent e(QEvent::User);
  EXPECT_FALSE(HookWndProc(&window, &e));
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer", "below"}));
  below.take = true;
  log.clear();
  EXPECT_TRUE(HookWndProc(&window, &e));  // the lower hook takes it: the window never sees it
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer", "below"}));
}

TEST(MsgHook, ADestroyedWindowLosesItsHooks) {
  std::vector<std::string> log;
  RecordingHook a(log, "a"), b(log, "b");
  {
    auto window = std::make_unique<Window>(log);
    a.HookWindow(window.get());
    b.HookWindow(window.get());
    ASSERT_EQ(CMsgHookMap::Instance().HooksOf(window.get()).size(), 2u);
  }
  EXPECT_FALSE(a.IsHooked());
  EXPECT_FALSE(b.IsHooked());
  CPalMsgHandler palette;
  EXPECT_EQ(palette.DoRealizePalette(true), 0);
}

TEST(MsgDlg3Btn, KindFourDisablesCancelAndClose) {
  MsgDlg3Btn three(nullptr, 3, "Reticle", "Save the changes?");
  three.EnsureInitialised();
  EXPECT_EQ(three.windowTitle(), "Reticle");
  EXPECT_EQ(three.findChild<QLabel*>("id1294")->text(), "Save the changes?");
  EXPECT_TRUE(three.findChild<QPushButton*>("id2")->isEnabled());
  three.findChild<QPushButton*>("id7")->click();
  EXPECT_EQ(three.result(), kIdNo);
  three.findChild<QPushButton*>("id1")->click();
  EXPECT_EQ(three.result(), kIdYes);
  three.reject();
  EXPECT_EQ(three.result(), kIdCancel);

  MsgDlg3Btn four(nullptr, 4, "Reticle", "Save?");
  four.EnsureInitialised();
  EXPECT_FALSE(four.findChild<QPushButton*>("id2")->isEnabled());
  EXPECT_FALSE(four.IsCloseEnabled());
  four.setResult(0);
  four.reject();  // Escape
  QCloseEvent close;
  QApplication::sendEvent(&four, &close);
  EXPECT_EQ(four.result(), 0);
}

TEST(EditDialog, TheOwnersCheckDecidesAndCancelKeepsTheValue) {
  CEditDialog dialog("Prefix Setting", "Input the character string used by the prefix.", "REC");
  dialog.check = [](const std::string& text, std::string& error) {
    if (text.find('/') == std::string::npos) return true;
    error = "No slash, please.";
    return false;
  };
  dialog.EnsureInitialised();
  auto* edit = dialog.findChild<QLineEdit*>("id1708");
  EXPECT_EQ(edit->text(), "REC");
  EXPECT_EQ(dialog.findChild<QLabel*>("id1710")->text(), "Input the character string used by the prefix.");
  platform::window::MessageBoxScript boxes;
  edit->setText("a/b");
  dialog.setResult(0);
  dialog.accept();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "No slash, please.");
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.Text(), "REC");
  dialog.reject();
  EXPECT_EQ(dialog.result(), kIdCancel);
  EXPECT_EQ(dialog.Text(), "REC");
  edit->setText("TAKE");
  dialog.accept();
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(dialog.Text(), "TAKE");
}

TEST(PropertyDlg, TextGivenBeforeTheWindowShowsItsLinesAndTheLayoutFollowsResizing) {
  CPropertyDlg dialog;
  dialog.SetText("Frames: 100\r\nRate: 500");
  EXPECT_EQ(dialog.Text(), "Frames: 100\nRate: 500");
  dialog.show();
  auto* edit = dialog.findChild<QPlainTextEdit*>("id1163");
  EXPECT_EQ(edit->toPlainText(), "Frames: 100\nRate: 500");
  EXPECT_EQ(edit->document()->blockCount(), 2);
  auto* ok = dialog.findChild<QPushButton*>("id1");
  const QRect okBefore = ok->geometry(), editBefore = edit->geometry();
  dialog.resize(dialog.width() + 100, dialog.height() + 40);
  EXPECT_EQ(edit->geometry(), editBefore.adjusted(0, 0, 100, 40));
  EXPECT_EQ(ok->geometry(), okBefore.translated(50, 40));
  EXPECT_EQ(dialog.focusWidget(), ok);
  dialog.hide();
}

TEST(PreViewBar, GreenBarWhoseButtonsReportTheirCommands) {
  QWidget frame;
  CPreViewBar bar;
  EXPECT_EQ(bar.Create(nullptr), -1);
  ASSERT_EQ(bar.Create(&frame), 0);
  EXPECT_EQ(bar.Label()->text(), "Preview");
  EXPECT_EQ(bar.Label()->TextColor(), Rgb(0, 255, 0));
  EXPECT_EQ(bar.Label()->BkColor(), Rgb(0, 0, 0));
  EXPECT_TRUE(bar.Label()->font().bold());
  QSignalSpy commands(&bar, &CPreViewBar::command);
  bar.findChild<QPushButton*>("id32827")->click();
  bar.findChild<QPushButton*>("id32911")->click();
  ASSERT_EQ(commands.size(), 2);
  EXPECT_EQ(commands[0][0].toInt(), 32827);
  EXPECT_EQ(commands[1][0].toInt(), 32911);
}

TEST(CmdUiDlg, RulesEnableCheckAndNameControls) {
  CCmdUiDlg dialog(500);
  auto* apply = new QPushButton("Apply", &dialog);
  apply->setObjectName("id1500");
  auto* live = new QCheckBox("Live", &dialog);
  live->setObjectName("id1501");
  auto* free = new QPushButton("Free", &dialog);
  free->setObjectName("id1502");
  bool canApply = false;
  dialog.OnUpdateControl(1500, [&](CControlUI& ui) { ui.Enable(canApply); });
  dialog.OnUpdateControl(1501, [&](CControlUI& ui) {
    ui.SetCheck(canApply ? 1 : 0);
    ui.SetText(canApply ? "Live on" : "Live off");
  });
  dialog.UpdateDialogControls();
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_FALSE(live->isChecked());
  EXPECT_EQ(live->text(), "Live off");
  EXPECT_TRUE(free->isEnabled());  // no rule: untouched
  canApply = true;
  dialog.UpdateDialogControls();
  EXPECT_TRUE(apply->isEnabled());
  EXPECT_TRUE(live->isChecked());
  EXPECT_EQ(live->text(), "Live on");
  EXPECT_EQ(CCmdUiDlg::kIdleIntervalMs, 200);
}


// A dialog that follows the main window's busy state keeps the wait cursor while the main window
// is busy, gets the default cursor back afterwards, and one made during a busy spell starts with it.
TEST(BusyCursor, FollowingWidgetsShowTheMainWindowsWaitCursor) {
  QWidget before;
  QWidget bystander;
  FollowMainWindowBusy(&before);
  {
    auto gone = std::make_unique<QWidget>();
    FollowMainWindowBusy(gone.get());
  }  // a follower destroyed before the next change is skipped
  SetMainWindowBusy(true);
  EXPECT_TRUE(IsMainWindowBusy());
  EXPECT_EQ(before.cursor().shape(), Qt::WaitCursor);
  EXPECT_FALSE(bystander.testAttribute(Qt::WA_SetCursor));
  QWidget during;
  FollowMainWindowBusy(&during);
  EXPECT_EQ(during.cursor().shape(), Qt::WaitCursor);
  SetMainWindowBusy(false);
  EXPECT_FALSE(IsMainWindowBusy());
  EXPECT_EQ(before.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(during.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace pelmora
