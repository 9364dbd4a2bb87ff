// The program's windows and dialogs as a user meets them, in the run's language: every visible
// label from its text, whole, in that language (WindowCheck.h), with a picture of each under
// the test output folder (en/, ja/). Windows.Japanese runs the same walk once more in a program
// that speaks Japanese.
#include <QDockWidget>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableWidget>

#include "pelmora/appcmds/AboutDlg.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/WaveformSample.h"
#include "pelmora/appcmds/tests/WindowCheck.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/setdlg/WarningDisp.h"
#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/convdlg/FCRangeDlg.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/shell/ControlBars.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

// The program's window at the size a user's screen gives it.
void ExpectProgramWhole(const std::string& name) {
  Frame().showNormal();
  Frame().resize(1400, 900);
  Manager().UpdateCommandElements(&Frame());
  QApplication::processEvents();
  ExpectWhole(Frame(), name);
}

// Runs `action` on the next modal window that opens over `current`.
void WhenModalOver(QWidget* current, std::function<void(QWidget*)> action) {
  auto* timer = new QTimer();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, current, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == current) return;
    timer->stop();
    timer->deleteLater();
    action(modal);
  });
  timer->start();
}

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    App().options.option.rootFolder = folder.string();
  }
  void TearDown() override {
    Manager().runOpenFileDialog = nullptr;
    Manager().OnCloseAll();
    QApplication::processEvents();
  }
  CLuvexDoc* OpenRecording() {
    const std::string path = testkit::WriteJdRecording((folder / "colour-bars.pkv").string(), {.blocks = {{-5, 4}}});
    Manager().runOpenFileDialog = [path](std::vector<std::string>& chosen) {
      chosen = {path};
      return true;
    };
    EXPECT_TRUE(ClickMenuItemOnceEnabled(57601));
    EXPECT_TRUE(WaitFor([&] { return Manager().ActiveDocument() != nullptr; }));
    Manager().runOpenFileDialog = nullptr;
    return Manager().ActiveDocument();
  }
  platform::window::MessageBoxScript boxes;
  fs::path folder;
};

TEST_F(WindowsTest, MainWindowWithoutAndWithARecording) {
  ExpectProgramWhole("main_window");
  ASSERT_NE(OpenRecording(), nullptr);
  ExpectProgramWhole("main_window_recording");
  // The camera list opens as wide as its contents.
  QDockWidget* list = Frame().BarDock(kBarCameraList);
  ASSERT_NE(list, nullptr);
  EXPECT_GE(list->widget()->width(), list->widget()->sizeHint().width());
}

// With two recordings open, the Window menu lists both (enabled after the commands' update rules
// ran) and brings one forward, and so does a click on a row of the item list.
TEST_F(WindowsTest, TheWindowMenuAndTheItemListBringWindowsForward) {
  CLuvexDoc* first = OpenRecording();
  ASSERT_NE(first, nullptr);
  const std::string second = testkit::WriteJdRecording((folder / "second.pkv").string(), {.blocks = {{-5, 4}}});
  Manager().runOpenFileDialog = [second](std::vector<std::string>& chosen) {
    chosen = {second};
    return true;
  };
  ASSERT_TRUE(ClickMenuItemOnceEnabled(57601));
  ASSERT_TRUE(WaitFor([&] { return Manager().ActiveDocument() != nullptr && Manager().ActiveDocument() != first; }));
  Manager().runOpenFileDialog = nullptr;
  CLuvexDoc* last = Manager().ActiveDocument();

  QAction* cascade = MenuItem(57650);
  ASSERT_NE(cascade, nullptr);
  auto* popup = qobject_cast<QMenu*>(cascade->parent());
  ASSERT_NE(popup, nullptr);
  emit popup->aboutToShow();
  Manager().UpdateCommandElements(&Frame());
  std::vector<QAction*> items;
  for (QAction* action : popup->actions())
    if (action->property("windowList").toBool() && !action->isSeparator()) items.push_back(action);
  ASSERT_EQ(items.size(), 2u);
  for (QAction* item : items) EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
  items.front()->trigger();
  EXPECT_TRUE(WaitFor([&] { return Manager().ActiveDocument() == first; }, std::chrono::seconds(5)));

  auto* bar = dynamic_cast<CCamCtrl*>(Frame().BarDock(kBarCameraList)->widget());
  ASSERT_NE(bar, nullptr);
  CItemListCtrl* list = bar->List();
  for (int row = 0; row < list->rowCount(); ++row) {
    const QRect cell = list->visualRect(list->model()->index(row, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    if (WaitFor([&] { return Manager().ActiveDocument() == last; }, std::chrono::seconds(2))) break;
  }
  EXPECT_EQ(Manager().ActiveDocument(), last);
}

TEST_F(WindowsTest, PropertyAndAbout) {
  ASSERT_NE(OpenRecording(), nullptr);
  WhenModal([](QWidget* w) {
    ExpectWhole(*w, "property");
    ASSERT_TRUE(ClickButton(w, 1));
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32786));
  WhenModal([](QWidget* w) {
    ExpectWhole(*w, "about");
    ASSERT_TRUE(ClickButton(w, 1));
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(57664));
}

TEST_F(WindowsTest, FormatConversionWithItsTypeAndRangeDialogs) {
  ASSERT_NE(OpenRecording(), nullptr);
  WhenModal([](QWidget* w) {
    auto* dialog = qobject_cast<CFormatConvDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->windowTitle().toStdString();
    uitest::ExpectInCatalogue<CFormatConvDlg>("pelmora", *dialog, RoadTextLanguage());
    // The output type of the job row (the one-page wizard) and its range, each opened by a
    // double-click on its cell.
    for (const auto& [column, name] : {std::pair{5, "conversion_type"}, std::pair{3, "conversion_range"}}) {
      bool seen = false;
      WhenModalOver(dialog, [&seen, name = std::string(name)](QWidget* opened) {
        ExpectWhole(*opened, name);
        // The wizard's title bar shows its page's caption.
        if (name == "conversion_type") {
          EXPECT_EQ(opened->windowTitle().toStdString(), DialogText(324, 0, "The kind of file"));
        }
        seen = true;
        opened->close();
      });
      dialog->List()->DoubleClickCell(1, column);
      EXPECT_TRUE(WaitFor([&seen] { return seen; }, std::chrono::seconds(20))) << name;
    }
    ASSERT_TRUE(ClickButton(dialog, 2));
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32827));
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
}

TEST_F(WindowsTest, SaveAsConversionAndOpenFileDialogs) {
  ASSERT_NE(OpenRecording(), nullptr);
  WhenModal([](QWidget* w) {
    auto* dialog = qobject_cast<CConvFileSave*>(w);
    ASSERT_NE(dialog, nullptr) << w->windowTitle().toStdString();
    dialog->SelectFilterForType(1);
    dialog->OnTypeChange();
    uitest::ExpectInCatalogue<CConvFileSave>("pelmora", *dialog, RoadTextLanguage());
    dialog->reject();
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32953));
  // The open dialog names each filter once and starts in the user's data folder.
  WhenModal([this](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    uitest::ExpectInCatalogue<QFileDialog>("pelmora", *dialog, RoadTextLanguage(), "open");
    for (const QString& filter : dialog->nameFilters())
      EXPECT_EQ(dialog->nameFilters().count(filter), 1) << filter.toStdString();
    const std::string start = dialog->directory().absolutePath().toStdString();
    EXPECT_NE(start, fs::current_path().string());
    EXPECT_NE(start, "/");
    dialog->reject();
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(57601));
}

// A waveform file's window: its graph bar and tabs.
TEST_F(WindowsTest, AWaveformWindow) {
  const std::string path = (folder / "ramps.vwf").string();
  ASSERT_TRUE(WriteWaveformSample(path));
  Manager().runOpenFileDialog = [path](std::vector<std::string>& chosen) {
    chosen = {path};
    return true;
  };
  ASSERT_TRUE(ClickMenuItemOnceEnabled(57601));
  ASSERT_TRUE(WaitFor([] { return Manager().ActiveDocument() != nullptr; }));
  ExpectProgramWhole("waveform_window");
}

// Every page of the Options sheet, each with its picture.
TEST_F(WindowsTest, Options) {
  WhenModal([](QWidget* w) {
    auto* tabs = w->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      ASSERT_EQ(tabs->currentIndex(), page) << tabs->tabText(page).toStdString();
      ExpectWhole(*w, page == 0 ? std::string("options") : "options_" + std::to_string(page + 1));
    }
    w->close();
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32776));
}

// Camera > Camera Registration and Open Camera's "Attach the camera", as the menu opens them.
TEST_F(WindowsTest, CameraRegistrationAndAttachTheCamera) {
  bool registration = false;
  WhenModal([&registration](QWidget* w) {
    ASSERT_NE(dynamic_cast<CCameraAddDlg*>(w), nullptr) << w->metaObject()->className();
    uitest::ExpectInCatalogue<CCameraAddDlg>("pelmora", *w, RoadTextLanguage());
    registration = true;
    ASSERT_TRUE(ClickButton(w, 2));
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32828));
  ASSERT_TRUE(WaitFor([&] { return registration && QApplication::activeModalWidget() == nullptr; }));
  bool attach = false;
  WhenModalOf<CCameraSelect>([&attach](CCameraSelect& dialog) {
    // The list shows once it is complete.
    WaitFor([&] { return dialog.windowOpacity() > 0.5; }, std::chrono::seconds(20));
    uitest::ExpectInCatalogue<CCameraSelect>("pelmora", dialog, RoadTextLanguage());
    attach = true;
    ASSERT_TRUE(ClickButton(&dialog, 2));
  }, std::chrono::seconds(60));
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32823));
  EXPECT_TRUE(WaitFor([&] { return attach && QApplication::activeModalWidget() == nullptr; }, std::chrono::seconds(60)));
}

// The warning log of the camera setting dialogs, with a warning in it.
TEST_F(WindowsTest, TheWarningWindow) {
  CWarningDisp window(&Frame());
  ASSERT_TRUE(window.CreateModeless());
  window.AddWarning("CamA: 12 warnings");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The log's lines are the cameras' own texts.
  uitest::ExpectInCatalogue<CWarningDisp>("pelmora", window, RoadTextLanguage(), {}, {.dataControls = {"id1163"}});
  window.close();
}

// The same walk in a program that speaks Japanese.
TEST(Windows, Japanese) {
  if (RoadLanguage() == kLangJapanese) GTEST_SKIP() << "this run is the Japanese one";
  constexpr int kWalkLimitMs = 240000;
  ExpectWalkInJapanese("WindowsTest.*", kWalkLimitMs);
}

}  // namespace
}  // namespace pelmora::road
