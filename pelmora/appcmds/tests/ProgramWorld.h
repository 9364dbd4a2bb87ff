#pragma once
// The whole program in the test process, as main() builds it: the document framework with the
// file documents, the periphery and the application object, started offscreen over the real
// conversion and AVI filter servers. Helpers drive it as a user does: menu items clicked with
// the mouse through the menu bar, keys typed into the active window, modal dialogs answered.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {

namespace fs = std::filesystem;

// The folder the program runs from (made by main()).
fs::path& ProgramRoot();
// The language the run's program speaks: English, or Japanese with TORMAVEX_ROAD_LANGUAGE=1041.
LangId RoadLanguage();
// Whether the camera bar has finished the connection (its rounds, the synchronising steps and
// the set-up at their end). The cameras report READY, and the window is usable, before the
// rounds have inquired the cameras' settings: a VIEW clicked then holds the controller's one
// command slot while the rounds go on, their inquiry is refused and the windows are set up
// without the settings (a "frame rate error" box for each).
bool ConnectionComplete();

inline CQuorvelApp& App() { return *CQuorvelApp::Get(); }
inline CMainFrame& Frame() { return *App().MainFrame(); }
inline CDocManager& Manager() { return *CDocManager::Get(); }

// Runs the event loop until `done` or the limit; false on the limit.
// The number of different colours inside a part of an image: a flat background gives one or
// two, a camera's live picture many.
inline size_t ColoursIn(const QImage& image, const QRect& part) {
  std::set<QRgb> colours;
  const QRect inside = part & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); y += 2)
    for (int x = inside.left(); x <= inside.right(); x += 2) colours.insert(image.pixel(x, y));
  return colours.size();
}

inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit.count()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(5);
  }
  return true;
}

// Runs the event loop until the work queued for the program's thread so far has run, and the
// work that queued in its turn: a marker posted behind it is delivered, `rounds` times over (a
// handler that queues a follow-up, which queues a box, is through after three). Use it where a
// test asks "has everything this step set off run?" (a second box, the window left in front),
// in place of waiting a while. False when the bound ran out first.
inline bool RunQueuedWork(int rounds = 3, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  for (int i = 0; i < rounds; ++i) {
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(qApp, [reached] { *reached = true; }, Qt::QueuedConnection);
    if (!WaitFor([&] { return *reached; }, limit)) return false;
  }
  return true;
}

// The menu item of a command in the current menu bar, or null.
inline QAction* MenuItem(int id) {
  return Frame().menuBar()->findChild<QAction*>(QStringLiteral("id%1").arg(id));
}

// Opens the menu-bar popup that holds the item (and the popups on the way) and clicks the item
// with the mouse. Answers false when the item is not in the menu or is disabled when shown.
inline bool ClickMenuItem(int id) {
  QAction* item = MenuItem(id);
  if (!item) return false;
  std::vector<QMenu*> chain;
  for (QObject* p = item->parent(); p; p = p->parent()) {
    if (auto* menu = qobject_cast<QMenu*>(p)) chain.insert(chain.begin(), menu);
    if (qobject_cast<QMenuBar*>(p)) break;
  }
  if (chain.empty()) return false;
  QMenuBar* bar = Frame().menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(chain.front()->menuAction()).center());
  if (!WaitFor([&] { return chain.front()->isVisible(); }, std::chrono::seconds(5))) return false;
  for (size_t i = 1; i < chain.size(); ++i) {
    QMenu* parent = chain[i - 1];
    parent->setActiveAction(chain[i]->menuAction());
    QTest::mouseClick(parent, Qt::LeftButton, {}, parent->actionGeometry(chain[i]->menuAction()).center());
    if (!WaitFor([&] { return chain[i]->isVisible(); }, std::chrono::seconds(5))) return false;
  }
  QMenu* menu = chain.back();
  if (!item->isEnabled()) {
    for (QMenu* m : chain) m->close();
    bar->setActiveAction(nullptr);
    return false;
  }
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  return true;
}

// The program's window made the active one again (after a menu or a dialog), as a click on it
// does. Offscreen, a window of the program may keep the focus; clicks reach the menu bar all the
// same.
inline void ProgramInFront() {
  if (QApplication::activeWindow() != &Frame()) {
    Frame().activateWindow();
    (void)QTest::qWaitForWindowActive(&Frame());
  }
}

// How long a click waits for its command or button to be enabled, unless the test says.
inline constexpr std::chrono::milliseconds kEnableLimit = std::chrono::seconds(60);
// What a click waits for, unless the test says.
inline constexpr const char* kAwaitedRule = "the command's rule to enable it";

// Clicks the menu item of a command with the mouse (as ClickMenuItem) once the command's rule
// enables it: a user waits for a greyed item (a camera finishing its mode change, a document
// still opening) rather than clicking it. `awaited` says what the test waits for; the failure
// names the item, what was awaited, the bound and what the item was (missing from the menu, or
// greyed) when the bound ran out.
inline ::testing::AssertionResult ClickMenuItemOnceEnabled(int id, const std::string& awaited = kAwaitedRule,
                                                           std::chrono::milliseconds limit = kEnableLimit) {
  QElapsedTimer waiting;
  waiting.start();
  for (;;) {
    const auto left = std::chrono::milliseconds(std::max<qint64>(0, limit.count() - waiting.elapsed()));
    // A command whose rule reads the window in front is greyed while the program has lost the
    // activation: a message window shown during a camera command takes it, and the window area
    // gives up its active child with it until the program's window is activated again. The
    // desktop hands the activation back once that window goes; offscreen no one does, so the
    // wait hands it back while no window of the program has it.
    const bool enabled = WaitFor([id] {
      if (QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr) Frame().activateWindow();
      return MenuItem(id) != nullptr && Manager().IsCommandEnabled(id);
    }, left);
    if (enabled) {
      // The rule runs again as the menu shows: the state may have changed in between.
      if (ClickMenuItem(id)) return ::testing::AssertionSuccess();
    }
    if (waiting.elapsed() > limit.count()) {
      QAction* item = MenuItem(id);
      return ::testing::AssertionFailure()
             << "menu item id" << id << (item ? " \"" + item->text().toStdString() + "\"" : std::string())
             << (item ? " still greyed" : " not in the menu") << " after " << limit.count() << " ms waiting for "
             << awaited << (QApplication::activeWindow() ? "" : " (no window of the program active)");
    }
  }
}

// The program's window brought in front (after a dialog the first click on the menu bar would
// only activate it) and a command's menu item clicked once its rule enables it.
inline ::testing::AssertionResult ClickCommand(int id, const std::string& awaited = kAwaitedRule,
                                               std::chrono::milliseconds limit = kEnableLimit) {
  ProgramInFront();
  return ClickMenuItemOnceEnabled(id, awaited, limit);
}

// Clicks the button (or other control) of a window that carries a control id with the mouse
// once it is shown and enabled, waiting at most `limit`; the failure names the control, what
// was awaited and the bound.
inline ::testing::AssertionResult ClickButtonOnceEnabled(QWidget* window, int id, const std::string& awaited,
                                                         std::chrono::milliseconds limit = kEnableLimit) {
  const QString name = QStringLiteral("id%1").arg(id);
  const QPointer<QWidget> owner(window);
  QPointer<QWidget> button;
  const bool ready = WaitFor([&] {
    if (!owner) return false;
    button = owner->findChild<QWidget*>(name);
    return button && button->isVisible() && button->isEnabled();
  }, limit);
  if (!ready)
    return ::testing::AssertionFailure()
           << "control id" << id << (!owner ? " (its window is gone)" : !button ? " not found" : button->isVisible() ? " still greyed" : " still hidden")
           << " after " << limit.count() << " ms waiting for " << awaited;
  QTest::mouseClick(button, Qt::LeftButton);
  return ::testing::AssertionSuccess();
}

// The texts of the message boxes a script recorded, each in brackets.
inline std::string BoxTexts(const platform::window::MessageBoxScript& boxes) {
  std::string texts;
  for (const auto& call : boxes.calls()) texts += "[" + call.text + "] ";
  return texts;
}

// Types a key into the program's focused window (the keys the accelerator table sends).
inline void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
  // The keys reach the program's window once it is the active one again.
  ProgramInFront();
  QWidget* target = QApplication::focusWidget();
  if (!target) target = &Frame();
  QTest::keyClick(target, key, modifiers);
  QApplication::processEvents();
}

// Ends a modal dialog left open by an answer that stopped on a fatal failure (an ASSERT returns
// from the answer with the dialog still up), so the test fails at once instead of waiting in
// the dialog's loop.
class CloseOnFatalFailure {
 public:
  explicit CloseOnFatalFailure(QWidget* dialog) : dialog_(dialog) {}
  ~CloseOnFatalFailure() {
    if (!::testing::Test::HasFatalFailure() || !dialog_ || !dialog_->isVisible()) return;
    ADD_FAILURE() << "modal dialog \"" << dialog_->windowTitle().toStdString() << "\" closed: its answer failed";
    if (auto* dialog = qobject_cast<QDialog*>(dialog_.data())) dialog->reject();
    else dialog_->close();
  }
  CloseOnFatalFailure(const CloseOnFatalFailure&) = delete;
  CloseOnFatalFailure& operator=(const CloseOnFatalFailure&) = delete;

 private:
  QPointer<QWidget> dialog_;
};

// Runs `action` on the next modal dialog once it shows; a test never hangs on it: a dialog
// still open a minute after the answer is rejected and the test fails (at once when the answer
// stopped on a fatal failure). Called from the answer of a dialog, it waits for the dialog
// after that one: the dialog being answered may still be the active modal while the answer
// processes events (a slower build reaches the first tick before the answer closes it).
inline void WhenModal(std::function<void(QWidget*)> action, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  auto* timer = new QTimer();
  timer->setInterval(10);
  auto waiting = std::make_shared<QElapsedTimer>();
  waiting->start();
  const QPointer<QWidget> answering(QApplication::activeModalWidget());
  QObject::connect(timer, &QTimer::timeout, [timer, action, waiting, limit, answering] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal == answering) modal = nullptr;
    if (!modal) {
      if (waiting->elapsed() < limit.count()) return;
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal dialog showed within " << limit.count() << " ms";
      return;
    }
    timer->stop();
    timer->deleteLater();
    QPointer<QWidget> shown(modal);
    auto* watchdog = new QTimer();
    watchdog->setSingleShot(true);
    watchdog->setInterval(static_cast<int>(limit.count()));
    QObject::connect(watchdog, &QTimer::timeout, [watchdog, shown] {
      watchdog->deleteLater();
      if (!shown || !shown->isVisible()) return;
      ADD_FAILURE() << "modal dialog \"" << shown->windowTitle().toStdString() << "\" still open";
      if (auto* dialog = qobject_cast<QDialog*>(shown.data())) dialog->reject();
    });
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      QObject::connect(dialog, &QDialog::finished, watchdog, [watchdog] {
        watchdog->stop();
        watchdog->deleteLater();
      });
    watchdog->start();
    const CloseOnFatalFailure guard(modal);
    action(modal);
  });
  timer->start();
}

// Runs `action` on the next modal dialog of kind T once it shows (another modal dialog still
// open before it is passed over); a dialog the action leaves open after a fatal failure is
// closed.
template <class T>
inline void WhenModalOf(std::function<void(T&)> action, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  auto* timer = new QTimer();
  timer->setInterval(10);
  auto waiting = std::make_shared<QElapsedTimer>();
  waiting->start();
  QObject::connect(timer, &QTimer::timeout, [timer, action, waiting, limit] {
    T* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr && waiting->elapsed() < limit.count()) return;
    timer->stop();
    timer->deleteLater();
    if (dialog == nullptr) {
      QWidget* other = QApplication::activeModalWidget();
      ADD_FAILURE() << "no " << typeid(T).name() << " showed within " << limit.count() << " ms (active modal: "
                    << (other ? other->metaObject()->className() : "none") << ")";
      return;
    }
    const CloseOnFatalFailure guard(dialog);
    action(*dialog);
  });
  timer->start();
}

// Clicks the push button of a dialog that carries a control id.
inline bool ClickButton(QWidget* dialog, int id) {
  QWidget* button = dialog ? dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
  if (!button || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

// The output folder of this run's samples.
inline fs::path SampleFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  return out ? fs::path(out) : fs::path();
}

// The files of a folder (and its sub-folders) with an extension, in name order.
inline std::vector<fs::path> FilesWith(const fs::path& folder, const std::string& extension) {
  std::set<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == extension) found.insert(entry.path());
  return {found.begin(), found.end()};
}

// A copy of a file the run wrote, kept among the samples.
inline void KeepSample(const fs::path& file, const std::string& name) {
  if (SampleFolder().empty()) return;
  fs::create_directories(SampleFolder());
  fs::copy_file(file, SampleFolder() / name, fs::copy_options::overwrite_existing);
}

inline void Screenshot(QWidget& widget, const std::string& name) {
  if (SampleFolder().empty()) return;
  fs::create_directories(SampleFolder());
  QApplication::processEvents();
  widget.grab().save(QString::fromStdString((SampleFolder() / name).string()));
}

// The program's window as a user sees it on a wider screen, its items and buttons up to date.
inline void ScreenshotOfProgram(const std::string& name) {
  const bool maximized = Frame().isMaximized();
  Frame().showNormal();
  Frame().resize(1280, 800);
  Manager().UpdateCommandElements(&Frame());
  Screenshot(Frame(), name);
  if (maximized) Frame().showMaximized();
}

// A fresh folder for one test's files.
inline fs::path FreshFolder(const std::string& name) {
  const fs::path folder = ProgramRoot() / "data" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A radio button of the Options sheet chosen as a user does: the camera list bar's Option
// button, the radio's page, the radio, OK.
inline void ChooseOptionRadio(int radioId) {
  constexpr int kOptionButton = 1217;
  bool answered = false;
  WhenModal([&](QWidget* w) {
    QWidget* radio = w->findChild<QWidget*>(QStringLiteral("id%1").arg(radioId));
    ASSERT_NE(radio, nullptr) << w->metaObject()->className();
    if (auto* tabs = w->findChild<QTabWidget*>()) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(radio))
          QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    }
    ASSERT_TRUE(radio->isVisible());
    // On the radio's mark, which takes the click (its box is wider than its text).
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    ASSERT_TRUE(ClickButton(w, 1));
    answered = true;
  });
  QWidget* option = Frame().findChild<QWidget*>(QStringLiteral("id%1").arg(kOptionButton));
  ASSERT_TRUE(option && option->isVisible());
  QTest::mouseClick(option, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
  QApplication::processEvents();
}

// Expert (or Basic) Mode chosen as a user does on the Options sheet.
inline void SwitchBasicMode(bool basic) {
  constexpr int kBasicRadio = 1327, kExpertRadio = 1328;
  ASSERT_NO_FATAL_FAILURE(ChooseOptionRadio(basic ? kBasicRadio : kExpertRadio));
  ASSERT_EQ(App().options.option.basicMode, basic ? 1 : 0);
}

}  // namespace pelmora::road
