// The main frame offscreen: bars and their saved layout, status panes, menus, services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/DiskCheck.h"
#include "pelmora/shell/MainFrame.h"
#include "common/ui/MsgDlg.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MainFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("main_frame_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    options_.optionsPath = (dir_ / "Pelmora.ini").string();
    SetCurrentLanguage(kLangEnglish);
  }
  void TearDown() override {
    frame_.reset();
    fs::remove_all(dir_);
  }

  void WriteIni(const std::string& text) { std::ofstream(options_.optionsPath) << text; }

  CMainFrame& MakeFrame() {
    frame_ = std::make_unique<CMainFrame>(options_);
    EXPECT_TRUE(frame_->Create());
    return *frame_;
  }

  fs::path dir_;
  AppOptions options_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(MainFrameTest, CreatesEveryBarWithItsIdAndTheDefaultPlaces) {
  options_.option.basicMode = 0;
  CMainFrame& frame = MakeFrame();
  frame.resize(1280, 800);
  frame.show();
  for (int id : {131, 132, 135, 136, 376, 388, 485, 486}) {
    auto* dock = frame.findChild<QDockWidget*>(QStringLiteral("id%1").arg(id));
    ASSERT_NE(dock, nullptr) << id;
    EXPECT_EQ(dock, frame.BarDock(id));
  }
  EXPECT_EQ(frame.dockWidgetArea(frame.BarDock(135)), Qt::RightDockWidgetArea);
  EXPECT_EQ(frame.dockWidgetArea(frame.BarDock(136)), Qt::BottomDockWidgetArea);
  EXPECT_EQ(frame.dockWidgetArea(frame.BarDock(131)), Qt::TopDockWidgetArea);
  EXPECT_TRUE(frame.BarDock(376)->isFloating());
  EXPECT_EQ(frame.BarDock(376)->allowedAreas(), Qt::NoDockWidgetArea);
  EXPECT_EQ(frame.BarDock(376)->windowTitle(), "Control");
  EXPECT_TRUE(frame.BarDock(136)->isVisible());
  EXPECT_TRUE(frame.BarDock(132)->isVisible()) << "shown when BASIC_MODE is 0";
  for (int id : {131, 376, 388, 485, 486}) EXPECT_FALSE(frame.BarDock(id)->isVisible()) << id;
  EXPECT_EQ(frame.windowTitle(), "TORMAVEX Pelmora");
}

TEST_F(MainFrameTest, BasicModeHidesTheDockedParameterList) {
  options_.option.basicMode = 1;
  CMainFrame& frame = MakeFrame();
  EXPECT_TRUE(frame.BarDock(132)->isHidden());
}

TEST_F(MainFrameTest, StatusPanesShowPlaceholdersGreyedUntilAChildIsActive) {
  CMainFrame& frame = MakeFrame();
  frame.show();
  QLabel* position = frame.findChild<QLabel*>("id144");
  QLabel* colour = frame.findChild<QLabel*>("id142");
  ASSERT_TRUE(position && colour);
  for (const char* id : {"id0", "id59137", "id59138", "id59139"}) {
    EXPECT_NE(frame.findChild<QLabel*>(id), nullptr) << id;
  }
  frame.SetCursorPosition(12.345, 6.7);
  frame.SetPixelColor(0x00030201);  // R 1, G 2, B 3
  frame.UpdateStatusPanes();
  EXPECT_EQ(position->text(), "  X : ----.--  Y : ----.--  ");
  EXPECT_EQ(colour->text(), "  R : ---  G : ---  B : ---  ");
  EXPECT_FALSE(position->isEnabled());
  EXPECT_FALSE(colour->isEnabled());
  EXPECT_EQ(frame.findChild<QLabel*>("id0")->text(), "Ready");

  QMdiSubWindow* child = frame.MdiArea()->addSubWindow(new QWidget);
  child->show();
  frame.MdiArea()->setActiveSubWindow(child);
  frame.UpdateStatusPanes();
  EXPECT_EQ(position->text(), "  X : 12.35  Y : 6.70  ");
  EXPECT_EQ(colour->text(), "  R : 001  G : 002  B : 003  ");
  EXPECT_TRUE(position->isEnabled());
}

TEST_F(MainFrameTest, BarsComeBackFromTheSavedLayout) {
  // A layout saved by hand: camera list docked left, multi-camera bar shown at the bottom,
  // the floating parameter list shown at a place of its own.
  WriteIni(
      "[COTROLBAR-Summary]\nBars=3\n"
      "[COTROLBAR-Bar0]\nBarID=135\nVisible=1\nFloating=0\nDockSide=1\n"
      "[COTROLBAR-Bar1]\nBarID=131\nVisible=1\nFloating=0\nDockSide=8\nYPos=40\n"
      "[COTROLBAR-Bar2]\nBarID=376\nVisible=1\nFloating=1\nXPos=70\nYPos=80\nWidth=200\n"
      "Height=60\n");
  CMainFrame& frame = MakeFrame();
  frame.show();
  EXPECT_EQ(frame.dockWidgetArea(frame.BarDock(135)), Qt::LeftDockWidgetArea);
  EXPECT_EQ(frame.dockWidgetArea(frame.BarDock(131)), Qt::BottomDockWidgetArea);
  EXPECT_TRUE(frame.BarDock(131)->isVisible());
  EXPECT_TRUE(frame.BarDock(376)->isVisible());
  EXPECT_EQ(frame.BarDock(376)->geometry(), QRect(70, 80, 200, 60));

  // A second frame on the file this one saves keeps every bar where it was.
  std::map<int, Qt::DockWidgetArea> areas;
  std::map<int, bool> shown;
  for (int id : {131, 132, 135, 136, 388, 485, 486}) {
    areas[id] = frame.dockWidgetArea(frame.BarDock(id));
    shown[id] = !frame.BarDock(id)->isHidden();
  }
  frame.close();
  frame_.reset();
  CMainFrame& again = MakeFrame();
  again.show();
  for (const auto& [id, area] : areas) {
    EXPECT_EQ(again.dockWidgetArea(again.BarDock(id)), area) << id;
    EXPECT_EQ(!again.BarDock(id)->isHidden(), shown[id]) << id;
  }
}

TEST_F(MainFrameTest, ALayoutOfNineteenBarsIsAppliedOneOfTwentyIsDropped) {
  struct Case {
    int bars;
    bool applied;
  } cases[] = {{19, true}, {20, false}};
  for (const auto& c : cases) {
    std::ostringstream ini;
    ini << "[COTROLBAR-Summary]\nBars=" << c.bars << "\n";
    for (int i = 0; i < c.bars; ++i) {
      // Only the first entry names a real bar; the rest are unknown ids.
      ini << "[COTROLBAR-Bar" << i << "]\nBarID=" << (i == 0 ? 135 : 9000 + i)
          << "\nVisible=1\nDockSide=1\n";
    }
    WriteIni(ini.str());
    CMainFrame& frame = MakeFrame();
    EXPECT_EQ(frame.dockWidgetArea(frame.BarDock(135)),
              c.applied ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea)
        << c.bars;
    const std::string text = ReadFile(options_.optionsPath);
    EXPECT_EQ(text.find("BarID=9019") != std::string::npos, false) << c.bars;
    if (!c.applied) {
      // Every listed section went; the default layout of the 8 bars was written back.
      for (int i = 8; i < c.bars; ++i) {
        EXPECT_EQ(text.find("[COTROLBAR-Bar" + std::to_string(i) + "]"), std::string::npos) << i;
      }
      EXPECT_EQ(ulvo::RIniFile(options_.optionsPath).GetInt("COTROLBAR-Summary", "Bars", 0), 8);
    }
    frame_.reset();
  }
}

TEST_F(MainFrameTest, ExposureBarsStartInTheFirstBottomRowWithoutASavedValue) {
  for (bool saved : {false, true}) {
    WriteIni(saved ? "[OPTION]\nEXPOSURE_COLOR=1\n" : "");
    CMainFrame& frame = MakeFrame();
    frame.BarDock(485)->show();
    frame.BarDock(486)->show();
    frame.resize(1200, 800);
    frame.show();
    QApplication::processEvents();
    const int colourY = frame.BarDock(485)->geometry().y();
    const int playbackY = frame.BarDock(136)->geometry().y();
    if (!saved) {
      EXPECT_LT(colourY, playbackY);
      EXPECT_EQ(frame.BarDock(486)->geometry().y(), colourY) << "same row";
      EXPECT_LT(frame.BarDock(485)->geometry().x(), frame.BarDock(486)->geometry().x());
    }
    frame_.reset();
    fs::remove(options_.optionsPath);
  }
}

TEST_F(MainFrameTest, PlaybackUnitLabelsFollowFrameDisp) {
  for (int frameDisp : {0, 1, 2}) {
    options_.option.frameDisp = frameDisp;
    CMainFrame& frame = MakeFrame();
    for (const char* id : {"id1529", "id1530", "id1531"}) {
      QLabel* label = frame.ToolBar()->findChild<QLabel*>(id);
      ASSERT_NE(label, nullptr) << id;
      EXPECT_EQ(label->text(), frameDisp == 1 ? "[sec]" : "[F]") << frameDisp;
    }
    frame_.reset();
  }
}

TEST_F(MainFrameTest, MenusKeepTheirCommandIdsAndArePrunedForTheLayout) {
  auto hasAction = [](const CMainFrame& f, int id) {
    return f.findChild<QAction*>(QStringLiteral("id%1").arg(id)) != nullptr;
  };
  options_.jdGuiCompat = false;
  {
    CMainFrame& frame = MakeFrame();
    for (int id : {57601, 32823, 57665, 59394, 33065, 33064, 32776, 57664}) {
      EXPECT_TRUE(hasAction(frame, id)) << id;
    }
    for (int id : {32873, 32874, 32875}) EXPECT_FALSE(hasAction(frame, id)) << id;
    QMenu* settings = frame.FindPopup(LoadString(4020));
    ASSERT_NE(settings, nullptr);
    const auto items = settings->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->objectName(), "id32776");
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->objectName(), "id33122");
    // The key is the accelerator table's; the menu item shows it after a tab.
    EXPECT_EQ(frame.findChild<QAction*>("key57601")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_TRUE(frame.findChild<QAction*>("id57601")->text().endsWith("\tCtrl+O"));
    EXPECT_EQ(frame.findChild<QAction*>("id32823")->statusTip(), "Open the camera to attach");
    frame_.reset();
  }
  options_.jdGuiCompat = true;
  CMainFrame& frame = MakeFrame();
  for (int id : {32873, 32874, 32875}) EXPECT_TRUE(hasAction(frame, id)) << id;
  EXPECT_FALSE(hasAction(frame, 33065));
  EXPECT_FALSE(hasAction(frame, 33064));
}

TEST_F(MainFrameTest, ATemplateMenuReplacesTheMainMenuWithItsAcceleratorsAndIsPrunedToo) {
  options_.jdGuiCompat = false;
  CMainFrame& frame = MakeFrame();
  QSignalSpy loaded(&frame, &CMainFrame::menuLoaded);
  frame.LoadMenu(127);
  EXPECT_EQ(frame.CurrentMenuId(), 127);
  ASSERT_EQ(loaded.count(), 1);
  EXPECT_EQ(loaded.front().front().toInt(), 127);
  // The image-quality popup is the fourth, with White Balance, Chroma and Luminance encoding
  // at positions 1, 4 and 7.
  const auto popups = frame.menuBar()->actions();
  ASSERT_GT(popups.size(), 3);
  EXPECT_EQ(popups[3]->text(), "&ImageQuality");
  const auto quality = popups[3]->menu()->actions();
  EXPECT_EQ(quality[1]->text(), "White Balance");
  EXPECT_EQ(quality[4]->text(), "Chroma");
  EXPECT_EQ(quality[7]->text(), "Luminance encoding");
  EXPECT_NE(frame.findChild<QAction*>("id32953"), nullptr);
  EXPECT_EQ(frame.findChild<QAction*>("key1965")->shortcut(), QKeySequence("Ctrl+Space"));
  EXPECT_EQ(frame.findChild<QAction*>("id32873"), nullptr) << "pruned for the layout again";
  // The same menu again changes nothing; an id without a menu of its own gives the main menu.
  frame.LoadMenu(127);
  EXPECT_EQ(loaded.count(), 1);
  frame.LoadMenu(4242);
  EXPECT_EQ(frame.CurrentMenuId(), 120);
  EXPECT_EQ(frame.findChild<QAction*>("id32953"), nullptr);
  EXPECT_EQ(frame.findChild<QAction*>("key1965"), nullptr);
}

TEST_F(MainFrameTest, AnAcceleratorKeySendsItsCommandOnlyWhenAllowed) {
  CMainFrame& frame = MakeFrame();
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QSignalSpy commands(&frame, &CMainFrame::commandIssued);
  std::vector<int> asked;
  bool allow = false;
  frame.acceleratorAllowed = [&](int id) {
    asked.push_back(id);
    return allow;
  };
  QTest::keyClick(&frame, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(asked, std::vector<int>{32827});
  EXPECT_EQ(commands.count(), 0);
  allow = true;
  QTest::keyClick(&frame, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands.front().front().toInt(), 32827);
}

TEST_F(MainFrameTest, JapaneseFrameShowsJapaneseTexts) {
  SetCurrentLanguage(kLangJapanese);
  CMainFrame& frame = MakeFrame();
  EXPECT_NE(frame.FindPopup("表示(&V)"), nullptr);
  EXPECT_NE(frame.FindPopup("設定(&S)"), nullptr);
  EXPECT_EQ(frame.findChild<QLabel*>("id0")->text(), "準備完了");
  EXPECT_EQ(frame.findChild<QAction*>("id57665")->text(), "Pelmora の終了(&X)");
  EXPECT_EQ(frame.BarDock(376)->windowTitle(), "コントロール");
}

TEST_F(MainFrameTest, WaitCursorNestsAndEndsAtZero) {
  CMainFrame& frame = MakeFrame();
  EXPECT_EQ(frame.BeginWaitCursor(), 1);
  EXPECT_EQ(frame.BeginWaitCursor(), 2);
  EXPECT_EQ(frame.cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(frame.EndWaitCursor(), 1);
  EXPECT_TRUE(frame.IsWaitCursorShown());
  EXPECT_EQ(frame.cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(frame.EndWaitCursor(), 0);
  EXPECT_FALSE(frame.IsWaitCursorShown());
  EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
  // An extra end keeps the depth at 0, so the next begin shows the hourglass again.
  EXPECT_EQ(frame.EndWaitCursor(), 0);
  EXPECT_EQ(frame.BeginWaitCursor(), 1);
  EXPECT_EQ(frame.cursor().shape(), Qt::WaitCursor);
  frame.BeginWaitCursor();
  frame.BeginWaitCursor();
  frame.EndAllWaitCursors();
  EXPECT_EQ(frame.WaitCursorDepth(), 0);
  EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainFrameTest, BusyBarShowsTheWaitCursorUntilItIsDone) {
  struct BusyBar : MultiCameraBar {
    bool IsBusy() const override { return busy; }
    bool busy = false;
  };
  BusyBar* bar = nullptr;
  controlBarFactories().multiCamera = [&bar](CMainFrame&) {
    auto made = std::make_unique<BusyBar>();
    bar = made.get();
    return made;
  };
  CMainFrame& frame = MakeFrame();
  controlBarFactories().multiCamera = nullptr;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(frame.ShowBusyCursor(), 0);
  EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
  bar->busy = true;
  EXPECT_EQ(frame.ShowBusyCursor(), 1);
  EXPECT_EQ(frame.cursor().shape(), Qt::WaitCursor);
  // A wait cursor begun meanwhile outlasts the busy state; without one the arrow comes back.
  frame.BeginWaitCursor();
  bar->busy = false;
  EXPECT_EQ(frame.ShowBusyCursor(), 0);
  EXPECT_EQ(frame.cursor().shape(), Qt::WaitCursor);
  frame.EndWaitCursor();
  bar->busy = true;
  frame.ShowBusyCursor();
  bar->busy = false;
  EXPECT_EQ(frame.ShowBusyCursor(), 0);
  EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainFrameTest, MessageWindowShowsTextAndLeavesADisabledOwnerDisabled) {
  CMainFrame& frame = MakeFrame();
  frame.show();
  QWidget owner;
  owner.show();
  frame.ShowMessage("Downloading...", &owner);
  ASSERT_NE(frame.MessageWindow(), nullptr);
  EXPECT_EQ(frame.MessageWindow()->Text(), "Downloading...");
  EXPECT_EQ(frame.MessageWindow()->findChild<QLabel*>("id1016")->text(), "Downloading...");
  EXPECT_TRUE(frame.MessageWindow()->isVisible());
  frame.ShowMessage("Converting...", &owner);  // the same window takes the new text
  EXPECT_EQ(frame.MessageWindow()->Text(), "Converting...");
  owner.setEnabled(false);
  frame.CloseMessageWindow();
  EXPECT_EQ(frame.MessageWindow(), nullptr);
  EXPECT_FALSE(owner.isEnabled());
  frame.CloseMessageWindow();  // nothing to close
}

TEST_F(MainFrameTest, BusyFlagAndDiskWatcherGoThroughTheFrame) {
  CMainFrame& frame = MakeFrame();
  EXPECT_FALSE(frame.IsBusy());
  EXPECT_EQ(frame.GetBusyWindowOwner(), nullptr);
  ASSERT_NE(frame.DiskCheck(), nullptr);
  EXPECT_FALSE(frame.DiskCheck()->IsRunning());
  ulvo::HANDLE event = frame.WatchDisk(dir_.string());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(frame.GetDiskEvent((dir_ / "x.pkv").string()), event);
  frame.ResumeDiskCheck();
  EXPECT_TRUE(frame.DiskCheck()->IsRunning());
  frame.StopDiskCheck();
  EXPECT_FALSE(frame.DiskCheck()->IsRunning());
  EXPECT_EQ(frame.GetDiskEvent(dir_.string()), nullptr);
}

TEST_F(MainFrameTest, TheMainFrameKeepsItsWindowWhenItsCloseButtonIsDisabled) {
  CMainFrame& frame = MakeFrame();
  frame.show();
  QMdiSubWindow* a = frame.MdiArea()->addSubWindow(new QWidget);
  QMdiSubWindow* b = frame.MdiArea()->addSubWindow(new QWidget);
  a->show();
  b->show();
  frame.MdiArea()->setActiveSubWindow(b);
  QApplication::processEvents();
  const Qt::WindowFlags flags = frame.windowFlags();
  // Hiding and showing the frame again would move the active child to the first one.
  CMainFrame::EnableSystemClose(&frame, false);
  QApplication::processEvents();
  EXPECT_FALSE(frame.IsSystemCloseEnabled());
  EXPECT_EQ(frame.windowFlags(), flags);
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.MdiArea()->currentSubWindow(), b);
  // The program itself may still close the frame.
  EXPECT_TRUE(frame.close());
  CMainFrame::EnableSystemClose(&frame, true);
  EXPECT_TRUE(frame.IsSystemCloseEnabled());
}

TEST_F(MainFrameTest, TheWindowMenuListsTheOpenWindowsAndBringsOneForward) {
  CMainFrame& frame = MakeFrame();
  frame.show();
  std::vector<QMdiSubWindow*> windows;
  for (const char* title : {"a.pkv] - [  ,  0", "b.avi", "c.vwf"}) {
    QMdiSubWindow* w = frame.MdiArea()->addSubWindow(new QWidget);
    w->setWindowTitle(title);
    w->show();
    windows.push_back(w);
  }
  frame.MdiArea()->setActiveSubWindow(windows[1]);
  QAction* cascade = frame.findChild<QAction*>("id57650");
  ASSERT_NE(cascade, nullptr);
  QMenu* popup = qobject_cast<QMenu*>(cascade->parent());
  ASSERT_NE(popup, nullptr);
  // Filled each time it opens, never twice.
  frame.FillWindowList(*popup);
  frame.FillWindowList(*popup);
  std::vector<QString> items;
  for (QAction* a : popup->actions())
    if (a->objectName().startsWith("windowList6528")) items.push_back(a->text());
  EXPECT_EQ(items, (std::vector<QString>{"&1 a.pkv", "&2 b.avi", "&3 c.vwf"}));
  EXPECT_TRUE(frame.findChild<QAction*>("windowList65281")->isChecked());
  EXPECT_FALSE(frame.findChild<QAction*>("windowList65280")->isChecked());
  frame.findChild<QAction*>("windowList65282")->trigger();
  EXPECT_EQ(frame.MdiArea()->activeSubWindow(), windows[2]);
  // No windows, no list.
  for (QMdiSubWindow* w : windows) delete w;
  frame.FillWindowList(*popup);
  for (QAction* a : popup->actions()) EXPECT_FALSE(a->property("windowList").toBool()) << a->text().toStdString();
}

TEST_F(MainFrameTest, WindowHelpersGreyTheCloseButtonAndPlaceDialogsTopRight) {
  CMainFrame& frame = MakeFrame();
  frame.show();
  QWidget dialog(&frame, Qt::Dialog);
  dialog.resize(200, 100);
  dialog.show();
  CMainFrame::EnableSystemClose(&dialog, false);
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(dialog.isVisible());
  CMainFrame::EnableSystemClose(&dialog, true);
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  CMainFrame::EnableSystemClose(nullptr, true);

  frame.PlaceDialogTopRight(&dialog, true);
  EXPECT_EQ(dialog.frameGeometry().right() + 1, frame.screen()->geometry().width());
  EXPECT_GT(dialog.frameGeometry().top(), 0);
  EXPECT_EQ(dialog.size(), QSize(200, 100));
}

TEST_F(MainFrameTest, ExitCommandClosesTheFrameAndSavesTheLayout) {
  CMainFrame& frame = MakeFrame();
  frame.show();
  fs::remove(options_.optionsPath);
  frame.findChild<QAction*>("id57665")->trigger();
  EXPECT_FALSE(frame.isVisible());
  EXPECT_EQ(ulvo::RIniFile(options_.optionsPath).GetInt("COTROLBAR-Summary", "Bars", 0), 8);
}

TEST_F(MainFrameTest, ScreenshotForReview) {
  options_.option.basicMode = 0;
  CMainFrame& frame = MakeFrame();
  frame.resize(1280, 800);
  frame.show();
  QMdiSubWindow* child = frame.MdiArea()->addSubWindow(new QLabel("  (document window)  "));
  child->resize(480, 320);
  child->show();
  frame.SetCursorPosition(320.5, 240.25);
  frame.SetPixelColor(0x00406080);
  frame.UpdateStatusPanes();
  QApplication::processEvents();
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  const fs::path folder = out ? fs::path(out) : fs::path(testing::TempDir()) / "pelmora_shell";
  fs::create_directories(folder);
  const fs::path file = folder / "main_frame.png";
  ASSERT_TRUE(frame.grab().save(QString::fromStdString(file.string())));
  EXPECT_GT(fs::file_size(file), 1000u);
  std::printf("screenshot: %s\n", file.c_str());
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
