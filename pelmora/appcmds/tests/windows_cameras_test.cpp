// The windows a user meets with cameras connected, in the run's language (WindowCheck.h), each
// with its picture: the I.I. bar of a JD camera with an image intensifier; with a QV, a WK and a
// VOKA Eye camera the camera grid with every page and its exposure timing picker, the BB
// Update/SensorGain Setting window, the A/D settings of the simulated acquisition boards, the
// collective Download dialog and the automatic loop's window. Windows.JapaneseWithCameras runs the same walk in a program that speaks Japanese.
#include <QDockWidget>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableWidget>

#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/appcmds/tests/WindowCheck.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/autoseq/AutoSeqDlg.h"
#include "pelmora/camdocs/camgrid/DlgDispSet.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/RadioBtnDlg.h"
#include "pelmora/setdlg/SetBBSensorGainDlg.h"
#include "pelmora/shell/ControlBars.h"

namespace pelmora::road {
namespace {

constexpr int kWalkDetailCommand = 1090, kWalkBBSensorGainCommand = 33198, kWalkDownloadCommand = 32824;
constexpr int kWalkViewArmCommand = 1042, kWalkTriggerCommand = 1044, kWalkAdConfigButton = 1698;
constexpr int kWalkExposureTimingHeader = 183;
constexpr auto kWalkStepLimit = std::chrono::seconds(30);
// The VOKA Eye connection waits for the controller of an earlier connection to go first.
constexpr auto kWalkLoopConnectLimit = std::chrono::seconds(150);

template <typename T>
T* ShownWalkWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<T*>(w); window && window->isVisible()) return window;
  return nullptr;
}

bool ClickWalkItem(int id) {
  if (QApplication::activeWindow() != &Frame()) {
    Frame().activateWindow();
    (void)QTest::qWaitForWindowActive(&Frame());
  }
  Manager().UpdateCommandElements(&Frame());
  return ClickMenuItem(id);
}

void ActivateCameraWindow(CDevCtlDoc* doc) {
  for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
    if (Manager().DocumentOf(window) == doc) Frame().MdiArea()->setActiveSubWindow(window);
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == doc && Frame().isEnabled(); }, kWalkStepLimit));
}

// A JD camera with an image intensifier: the I.I. bar shows below the pictures once it is
// connected.
class WindowsWithJdCamera : public JdCameraRoad {
 protected:
  void SetUp() override {
    App().options.debug.enableIISensor = 1;
    JdCameraRoad::SetUp();
  }
  void TearDown() override {
    JdCameraRoad::TearDown();
    App().options.debug.enableIISensor = 0;
  }
};

TEST_F(WindowsWithJdCamera, TheImageIntensifierBar) {
  Register("jd1", "T4", "1");
  ASSERT_NE(OpenCamera(), nullptr);
  QDockWidget* dock = Frame().BarDock(kBarImageIntensifier);
  ASSERT_NE(dock, nullptr);
  ASSERT_TRUE(WaitFor([dock] { return dock->isVisible(); }, kWalkStepLimit));
  dock->resize(Frame().width(), dock->height());
  // The PLAY values and the status are the camera's values.
  ExpectWhole(*dock, "ii_bar", {.valueControls = {"id1505", "id1507", "id1509", "id1476"}});
}

class WindowsWithCameras : public ThreeCameraRoad {
 protected:
  WindowsWithCameras() : ThreeCameraRoad("WindowsWithCameras", 0x67) {}
};

// Every page of the camera grid (Detail Setting of the camera list) and the picker of the
// record page's exposure timing, opened by a double-click on the QV camera's cell.
TEST_F(WindowsWithCameras, TheCameraGridAndItsExposureTimingPicker) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kWalkDetailCommand, "Detail Setting with the cameras open", kWalkStepLimit));
  CDlgDispSet* window = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (window = ShownWalkWindow<CDlgDispSet>()) != nullptr; }, kWalkStepLimit));
  auto* grid = window->findChild<CMultiCameraTabList*>();
  ASSERT_NE(grid, nullptr);
  QTabBar* tabs = grid->Tabs();
  for (int tab = 0; tab < tabs->count(); ++tab) {
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    ASSERT_TRUE(WaitFor([&] { return tabs->currentIndex() == tab; }, kWalkStepLimit)) << tab;
    QApplication::processEvents();
    ExpectWhole(*window, "camera_grid_" + std::to_string(tab + 1));
  }

  // The record page's exposure timing cell of the QV camera's row.
  const int rec = grid->GetTabOfPage(kGridPageRec);
  ASSERT_GE(rec, 0);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(rec).center());
  ASSERT_TRUE(WaitFor([&] { return tabs->currentIndex() == rec; }, kWalkStepLimit));
  QTableWidget* cells = grid->Grid();
  const QString timing = QString::fromStdString(LoadString(kWalkExposureTimingHeader));
  int column = -1, row = -1;
  for (int c = 0; c < cells->columnCount(); ++c)
    if (cells->horizontalHeaderItem(c) && cells->horizontalHeaderItem(c)->text().trimmed() == timing) column = c;
  ASSERT_GE(column, 0) << "no exposure timing column";
  const QString nickname = QString::fromStdString(qvDoc->GetDisplayName());
  for (int r = 0; r < cells->rowCount(); ++r)
    for (int c = 0; c < cells->columnCount(); ++c)
      if (cells->item(r, c) && cells->item(r, c)->text() == nickname) row = r;
  ASSERT_GE(row, 0) << "no row of " << nickname.toStdString();
  bool seen = false;
  WhenModal([&seen](QWidget* picker) {
    ExpectWhole(*picker, "exposure_timing");
    seen = true;
    ASSERT_TRUE(ClickButton(picker, 2));
  });
  cells->scrollToItem(cells->item(row, column));
  const QPoint cell = cells->visualItemRect(cells->item(row, column)).center();
  QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(cells->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_TRUE(WaitFor([&] { return seen && QApplication::activeModalWidget() == nullptr; }, kWalkStepLimit));
  window->close();
}

// The BB Update/SensorGain Setting window of the VOKA Eye's window in front.
TEST_F(WindowsWithCameras, TheBlackBalanceAndSensorGainWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_NO_FATAL_FAILURE(ActivateCameraWindow(vokaDoc));
  // The window opens with the camera's; the menu item (checked while it shows) brings it back.
  const auto shown = [] { return Frame().SensorGainWindow() && Frame().SensorGainWindow()->Widget()->isVisible(); };
  if (!WaitFor(shown, std::chrono::seconds(2))) {
    ASSERT_TRUE(ClickWalkItem(kWalkBBSensorGainCommand));
  }
  ASSERT_TRUE(WaitFor(shown, kWalkStepLimit));
  QWidget* window = Frame().SensorGainWindow()->Widget();
  ExpectWhole(*window, "bb_sensor_gain");
  window->close();
}

// The camera list's A/D config: the choice of the acquisition board and the A/D Settings of the
// DT9834 (the simulated boards), left with Cancel.
TEST_F(WindowsWithCameras, TheAcquisitionSettings) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_NO_FATAL_FAILURE(ActivateCameraWindow(vokaDoc));
  bool seen = false;
  WhenModal([&seen](QWidget* chooser) {
    ExpectWhole(*chooser, "acquisition_board");
    for (auto* radio : chooser->findChildren<QRadioButton*>())
      if (radio->text() == "DT9834(00)") QTest::mouseClick(radio, Qt::LeftButton);
    WhenModal([&seen](QWidget* dialog) {
      ExpectWhole(*dialog, "acquisition_settings");
      seen = true;
      ASSERT_TRUE(ClickButton(dialog, 2));
    });
    QTest::keyClick(chooser, Qt::Key_Return);
  });
  auto* adConfig = Frame().findChild<QAbstractButton*>(QStringLiteral("id%1").arg(kWalkAdConfigButton));
  ASSERT_NE(adConfig, nullptr);
  ASSERT_TRUE(WaitFor([&] { return adConfig->isEnabled(); }, kWalkStepLimit));
  QTest::mouseClick(adConfig, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return seen && QApplication::activeModalWidget() == nullptr; }, kWalkStepLimit));
}

// Camera > Download... with the options' collective list, after every camera recorded.
TEST_F(WindowsWithCameras, TheCollectiveDownloadDialog) {
  App().options.program.dlDispType = 1;
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_NO_FATAL_FAILURE(ActivateCameraWindow(wkDoc));
  ASSERT_TRUE(ClickWalkItem(kWalkViewArmCommand));
  ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("VIEW", -1) && Frame().isEnabled(); }, kWalkStepLimit)) << States();
  ASSERT_TRUE(ClickWalkItem(kWalkViewArmCommand));
  ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("ARM", -1); }, kWalkStepLimit)) << States();
  ASSERT_TRUE(ClickWalkItem(kWalkTriggerCommand));
  ASSERT_TRUE(WaitFor([&] {
    for (CDevCtlDoc* doc : CameraDocs())
      if (!doc->IsStateReady() || doc->IsMemoryEmpty()) return false;
    return Frame().isEnabled();
  }, kWalkStepLimit)) << States();
  bool seen = false;
  WhenModalOf<CContDownloadDlg>([&seen](CContDownloadDlg& dialog) {
    ExpectWhole(dialog, "collective_download");
    seen = true;
    ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kClose));
  }, kWalkStepLimit);
  EXPECT_TRUE(ClickWalkItem(kWalkDownloadCommand));
  EXPECT_TRUE(WaitFor([&] { return seen && QApplication::activeModalWidget() == nullptr; }, kWalkStepLimit));
  App().options.program.dlDispType = 0;
}

// The automatic loop's window, opened with the connection when the options ask for the loop;
// its Cancel ends the loop.
class WindowsWithTheLoop : public ThreeCameraRoad {
 protected:
  WindowsWithTheLoop() : ThreeCameraRoad("WindowsWithTheLoop", 0x68) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ThreeCameraRoad::SetUp());
    App().options.zelo.autoSeq = 1;
    App().options.zelo.autoSeqCount = 3;
    dynamic_cast<CZeloBar*>(Frame().ZeloBar())->SetAutoSequence(true);
  }
  void TearDown() override {
    App().options.zelo.autoSeq = 0;
    App().options.zelo.autoSeqCount = 1;
    ThreeCameraRoad::TearDown();
  }
};

TEST_F(WindowsWithTheLoop, TheLoopsWindow) {
  auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
  ASSERT_NE(bar, nullptr);
  // The loop starts with the connection.
  QPointer<QTimer> poll = ChooseAllCameras();
  CAutoSeqDlg* window = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    window = dynamic_cast<CAutoSeqDlg*>(bar->AutoSeqDlg());
    return window && window->isVisible() && !window->CountLabel().empty();
  }, kWalkLoopConnectLimit)) << States() << BoxTexts();
  if (poll) poll->deleteLater();
  ExpectWhole(*window, "auto_loop");
  ASSERT_TRUE(ClickButton(window, CAutoSeqDlg::kCancelId));
  EXPECT_TRUE(WaitFor([&] { return !bar->IsAutoSequence(); }, std::chrono::seconds(120)));
}

// The same walk in a program that speaks Japanese.
TEST(Windows, JapaneseWithCameras) {
  if (RoadLanguage() == kLangJapanese) GTEST_SKIP() << "this run is the Japanese one";
  constexpr int kWalkLimitMs = 600000;
  ExpectWalkInJapanese("WindowsWithJdCamera.*:WindowsWithCameras.*:WindowsWithTheLoop.*", kWalkLimitMs);
}

}  // namespace
}  // namespace pelmora::road
