#include "platform/window/WindowTarget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <chrono>
#include <thread>

#include <unistd.h>

#include "platform/testing/TestApplication.h"
#include "platform/window/QtWindow.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"

using namespace platform::window;
using namespace std::chrono_literals;

namespace {

QApplication& app() { return platform::testing::TestApplication(); }

class WindowTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    installQtSupport();
  }
  void TearDown() override { removeQtSupport(); }

  // Runs the event loop until the condition holds or five seconds pass.
  template <class F>
  bool pumpUntil(F done) {
    auto until = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

}  // namespace

TEST_F(WindowTargetTest, MessagePostedByAWorkerArrivesOnTheUserInterfaceThread) {
  std::thread::id handledOn;
  LPARAM value = 0;
  WindowTarget target([&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_APP + 0x400) {
      handledOn = std::this_thread::get_id();
      value = l;
    }
    return 0;
  });
  std::thread worker([ref = target.ref()] { ref.post(WM_APP + 0x400, MAKEWPARAM(0, 3), 77); });
  worker.join();
  ASSERT_TRUE(pumpUntil([&] { return value != 0; }));
  EXPECT_EQ(handledOn, std::this_thread::get_id());
  EXPECT_EQ(value, 77);
}

TEST_F(WindowTargetTest, SendFromAWorkerIsAnsweredDuringAPumpingWait) {
  WindowTarget target([](UINT, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w) + 1; });
  ulvo::Event finished(1);
  std::atomic<LRESULT> result{0};
  std::thread worker([&] {
    result = target.send(WM_USER + 1, 41);
    finished.Set();
  });
  ulvo::HANDLE h = finished.handle;
  EXPECT_EQ(ulvo::WaitPumpingMessages(1, &h, false, 5000), ulvo::WAIT_OBJECT_0);
  worker.join();
  EXPECT_EQ(result, 42);
}

TEST_F(WindowTargetTest, UserInterfaceBlockedInSendStillServesTheWorkersSend) {
  WindowTarget ui([](UINT, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w) * 10; });
  TargetRef uiRef = ui.ref();
  std::promise<std::unique_ptr<QueueTarget>*> made;
  std::unique_ptr<QueueTarget> queue;
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    queue = std::make_unique<QueueTarget>(
        [&](UINT, WPARAM w, LPARAM) -> LRESULT { return uiRef.send(WM_APP, w) + 5; });
    made.set_value(&queue);
    while (!stop) queue->waitAndDispatch(5ms);
    queue.reset();
  });
  made.get_future().wait();
  EXPECT_EQ(queue->send(WM_APP, 4), 45);
  stop = true;
  worker.join();
}

TEST_F(WindowTargetTest, TimerTicksArriveThroughTheEventLoop) {
  int ticks = 0;
  WindowTarget target([&](UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m == WM_TIMER && w == 3) ++ticks;
    return 0;
  });
  ASSERT_TRUE(target.setTimer(3, 10));
  EXPECT_TRUE(pumpUntil([&] { return ticks >= 3; }));
  target.killTimer(3);
}

TEST_F(WindowTargetTest, DestroyedTargetDropsQueuedMessagesAndReleasesSenders) {
  int handled = 0;
  auto target = std::make_unique<WindowTarget>([&](UINT, WPARAM, LPARAM) -> LRESULT {
    ++handled;
    return 1;
  });
  TargetRef ref = target->ref();
  target->post(WM_APP);
  std::promise<LRESULT> sent;
  std::thread sender([&] { sent.set_value(ref.send(WM_APP)); });
  std::this_thread::sleep_for(30ms);  // the send is queued as an event by now
  target.reset();
  sender.join();
  EXPECT_EQ(sent.get_future().get(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(handled, 0);
  EXPECT_FALSE(ref.post(WM_APP));
}

TEST_F(WindowTargetTest, QtMessageBoxShowsPlainTextAndReportsTheButton) {
  QString shownText, shownTitle;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    shownTitle = box->windowTitle();
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(messageBox(nullptr, "<b>Delete</b> 3 files?", "Confirm", MB_YESNO | MB_ICONQUESTION),
            IDNO);
  EXPECT_EQ(shownText, "<b>Delete</b> 3 files?");
  EXPECT_EQ(shownTitle, "Confirm");
}

TEST_F(WindowTargetTest, ATextOfTabbedColumnsIsShownWithItsLongestLineWhole) {
  // The columns of the report of several cameras are laid out with tabs.
  const std::string text =
      "There are other cameras with different exposure timing.\n"
      "    Camera1  de5 CAMERA 1\t Type:DE-5\tFrame Rate:1000    pps \tExposure Timing:EST\n"
      "    Camera3  jd1\t Type:T4\tFrame Rate:1000    pps \tExposure Timing:T3/T4 Compatible";
  int needed = 0, shown = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    needed = QFontMetrics(label->font())
                 .boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextExpandTabs, label->text())
                 .width();
    shown = label->width();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(messageBox(nullptr, text, "Pelmora", MB_OK | MB_ICONWARNING), IDOK);
  ASSERT_GT(needed, 0);
  EXPECT_GE(shown, needed);
}

// A download's failure names its reason on a line that begins with a tab; the label lays tabs
// out at its document's tab stops, wider than the font's own, and that line came out cut.
TEST_F(WindowTargetTest, ALineThatBeginsWithATabIsShownWhole) {
  const std::string text =
      "Download failed.\n\tErrorType:0x02 ErrorNo:28 No space left on device \n\twk3 0001 Download failed";
  int needed = 0, shown = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    QTextDocument layout;
    layout.setDefaultFont(label->font());
    layout.setDocumentMargin(0);
    layout.setPlainText(label->text());
    needed = static_cast<int>(layout.idealWidth());
    shown = label->contentsRect().width();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(messageBox(nullptr, text, "Download failed.", MB_OK | MB_ICONERROR), IDOK);
  ASSERT_GT(needed, 0);
  EXPECT_GE(shown, needed);
}

// A one-line text wider than its caption is shown whole (on its line, or wrapped): a box sized to
// its caption cut it at its edge.
TEST_F(WindowTargetTest, ATextWiderThanItsCaptionIsShownWhole) {
  const std::string text =
      "The IP address \"999.300.1.2\" is not an address: it is four numbers from 0 to 255 separated by dots "
      "(192.168.0.10, say).";
  bool whole = false;
  std::string seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
    whole = width <= label->width() || (label->wordWrap() && label->height() >= label->heightForWidth(label->width()));
    seen = std::to_string(width) + " wide in " + std::to_string(label->width()) + (label->wordWrap() ? ", wrapped" : "");
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(messageBox(nullptr, text, "Pelmora", MB_OK | MB_ICONWARNING), IDOK);
  EXPECT_TRUE(whole) << seen;
}

namespace {

// A locale whose numbers use a decimal comma, compiled into a private folder of this test run;
// empty when the system cannot compile one.
std::filesystem::path CommaLocaleFolder() {
  return std::filesystem::temp_directory_path() /
         ("tvx-window-locale-" + std::to_string(static_cast<long>(getpid())));
}

std::string CommaLocale() {
  const std::filesystem::path folder = CommaLocaleFolder();
  std::filesystem::create_directories(folder);
  const std::string target = (folder / "de_DE.UTF-8").string();
  if (!std::filesystem::exists(target)) {
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(target)) return {};
  }
  setenv("LOCPATH", folder.c_str(), 1);
  return "de_DE.UTF-8";
}

TEST(QtSupport, NumbersKeepTheDecimalPointWhateverTheLanguage) {
  app();
  struct FolderRemover {  // a loaded locale stays in use; only its files go
    ~FolderRemover() {
      std::error_code ignored;
      std::filesystem::remove_all(CommaLocaleFolder(), ignored);
    }
  } remover;
  const std::string comma = CommaLocale();
  if (comma.empty() || std::setlocale(LC_NUMERIC, comma.c_str()) == nullptr)
    GTEST_SKIP() << "no locale with a decimal comma can be made here";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  ASSERT_STREQ(text, "1,5");  // the locale QApplication would have taken from the environment
  installQtSupport();
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  EXPECT_STREQ(text, "1.5");
  EXPECT_DOUBLE_EQ(std::strtod("2.25", nullptr), 2.25);
  removeQtSupport();
}

}  // namespace
