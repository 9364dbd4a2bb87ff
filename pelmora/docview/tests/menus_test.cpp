// The menus of the document windows: the active window's template menu replaces the main
// menu; every item's rule runs before its popup shows, an item without a handler that can run
// stays disabled, a popup follows its first item's rule, and accelerator keys send only what
// the rules enable.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MenuResources.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testkit::DocViewWorld;
using testkit::SyntheticDoc;

QAction* Item(CMainFrame& frame, int id) { return frame.menuBar()->findChild<QAction*>(QStringLiteral("id%1").arg(id)); }

// A command set of the test asked last (as the application's is).
class TestCommands : public CCmdTarget {
 public:
  TestCommands() {
    OnCommand(32791, [this](int) { ++gainRuns; });
    OnCommand(1582, [this](int) { ++detailRuns; });
    OnUpdateCommand(32791, [this](CCmdUI& ui) {
      if (ui.IsPopup()) ui.Enable(popupEnabled);
    });
  }
  int gainRuns = 0;
  int detailRuns = 0;
  bool popupEnabled = false;
};

class MenusTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testkit::FreshTestFolder("menus");
    world_ = std::make_unique<DocViewWorld>(dir_.string());
  }
  void TearDown() override {
    world_.reset();
    fs::remove_all(dir_);
  }
  CMainFrame& F() const { return *world_->frame; }
  CDocManager& M() const { return *world_->manager; }
  CMainFrameCommands& Commands() const { return *dynamic_cast<CMainFrameCommands*>(M().MainFrameCommands()); }

  fs::path dir_;
  std::unique_ptr<DocViewWorld> world_;
};

TEST_F(MenusTest, TheActiveWindowsTemplateMenuReplacesTheMainMenuUntilTheLastWindowCloses) {
  EXPECT_EQ(F().CurrentMenuId(), 120);
  SyntheticDoc* a = world_->Open("a.pkv", 20);
  ASSERT_NE(a, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(F().CurrentMenuId(), 127);
  EXPECT_NE(Item(F(), 32953), nullptr);
  SyntheticDoc* b = world_->Open("b.pkv", 20);
  ASSERT_NE(b, nullptr);
  a->OnCloseDocument();
  QApplication::processEvents();
  EXPECT_EQ(F().CurrentMenuId(), 127) << "another window of the kind is still open";
  b->OnCloseDocument();
  QApplication::processEvents();
  EXPECT_EQ(F().CurrentMenuId(), 120);
  EXPECT_EQ(Item(F(), 32953), nullptr);
}

TEST_F(MenusTest, ItemsWithoutAHandlerThatCanRunStayDisabledWhateverTheirRuleSays) {
  SyntheticDoc* a = world_->Open("a.pkv", 20);
  ASSERT_NE(a, nullptr);
  world_->options.program.fcDispType = 0;
  QApplication::processEvents();
  M().UpdateCommandElements(F().menuBar());
  // Format conversion of the active recording: its rule enables it, but no part converts yet.
  EXPECT_FALSE(M().IsCommandBound(32827));
  EXPECT_FALSE(Item(F(), 32827)->isEnabled());
  EXPECT_FALSE(M().RouteCommand(32827));
  int converted = 0;
  Commands().convertDocument = [&](CLuvexDoc* doc, int& kind) {
    EXPECT_EQ(doc, a);
    ++converted;
    kind = 1;
    return false;
  };
  M().UpdateCommandElements(F().menuBar());
  EXPECT_TRUE(Item(F(), 32827)->isEnabled());
  Item(F(), 32827)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(converted, 1);
  EXPECT_EQ(M().ActiveDocument(), a) << "a conversion that did not run keeps the document";
  // With the job list the list conversion has to be there.
  world_->options.program.fcDispType = 1;
  M().UpdateCommandElements(F().menuBar());
  EXPECT_FALSE(Item(F(), 32827)->isEnabled());
  // A command nobody handles at all (the camera registration waits for its part).
  EXPECT_FALSE(Item(F(), 32828)->isEnabled());
  // File Close is the document's own command.
  EXPECT_TRUE(Item(F(), 57602)->isEnabled());
  Item(F(), 57602)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(M().ActiveDocument(), nullptr);
}

TEST_F(MenusTest, APopupFollowsTheRuleOfItsFirstItemAndTextsFollowTheirRules) {
  TestCommands commands;
  M().SetApplicationCommands(&commands);
  ASSERT_NE(world_->Open("a.pkv", 20), nullptr);
  QApplication::processEvents();
  QAction* gain = Item(F(), 32791);
  ASSERT_NE(gain, nullptr);
  auto* popup = qobject_cast<QMenu*>(gain->parent());
  ASSERT_NE(popup, nullptr);
  M().UpdateCommandElements(F().menuBar());
  EXPECT_FALSE(popup->menuAction()->isEnabled());
  EXPECT_TRUE(gain->isEnabled()) << "the item itself has no rule against it";
  commands.popupEnabled = true;
  M().UpdateCommandElements(F().menuBar());
  EXPECT_TRUE(popup->menuAction()->isEnabled());
  // The camera connection item's rule relabels it; the key shown after the tab stays.
  QAction* connect = Item(F(), 32826);
  M().UpdateCommandElements(F().menuBar());
  EXPECT_EQ(connect->text(), "Co&nnect");
  M().SetApplicationCommands(nullptr);
}

TEST_F(MenusTest, TheDocumentsContextMenuIsItsFamilysSubMenuAndItsCommandsReachTheWindow) {
  SyntheticDoc* a = world_->Open("a.pkv", 20);
  ASSERT_NE(a, nullptr);
  F().show();
  QStringList items;
  QTimer::singleShot(50, [&items] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) items << action->objectName();
    menu->findChild<QAction*>(QStringLiteral("id57602"))->trigger();
    menu->close();
  });
  a->ShowContextMenu(10, 10);
  QApplication::processEvents();
  EXPECT_EQ(items.front(), "id57602");
  EXPECT_TRUE(items.contains("id32786"));
  EXPECT_EQ(M().ActiveDocument(), nullptr) << "Close reached the document";
}

// A camera's sub-menu: its Detail Settings is no command of this window, so it goes on along
// the route as a menu-bar command does.
TEST_F(MenusTest, AContextMenuCommandTheWindowDoesNotTakeGoesOnToTheApplication) {
  SyntheticDoc* a = world_->Open("a.pkv", 20);
  ASSERT_NE(a, nullptr);
  a->contextMenu = kContextQvCamera;
  TestCommands application;
  M().SetApplicationCommands(&application);
  F().show();
  QTimer::singleShot(50, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("id1582"))->trigger();
    menu->close();
  });
  a->ShowContextMenu(10, 10);
  QApplication::processEvents();
  M().SetApplicationCommands(nullptr);
  EXPECT_EQ(application.detailRuns, 1);
}

// A document greys entries by their positions in its sub-menu as the menu holds it, and may
// take entries out afterwards (a camera's USB Save): the greyed entries stay the ones it named.
TEST_F(MenusTest, AContextMenuGreysTheDocumentsPositionsBeforeTheDocumentTakesEntriesOut) {
  SyntheticDoc* a = world_->Open("a.pkv", 20);
  ASSERT_NE(a, nullptr);
  a->contextMenu = kContextQvCamera;
  a->greyedPositions = {9, 11};  // AE and Property
  a->removedCommands = {33053};  // USB Save, at 7
  std::unique_ptr<QMenu> menu = a->MakeContextMenu();
  ASSERT_NE(menu, nullptr);
  std::map<std::string, bool> enabled;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    enabled[action->menu() ? action->text().toStdString() : action->objectName().toStdString()] = action->isEnabled();
  }
  EXPECT_EQ(enabled.count("id33053"), 0u);
  EXPECT_FALSE(enabled.at("AE"));
  EXPECT_FALSE(enabled.at("id32786"));
  EXPECT_TRUE(enabled.at("id57602"));
}

// File Open is refused while a camera is armed, unless R_CAMSEL_ENB is off.
TEST_F(MenusTest, FileOpenWaitsWhileACameraIsArmedUnlessTheOptionAllowsIt) {
  SyntheticDoc* camera = world_->Open("camera.pkv", 20);
  ASSERT_NE(camera, nullptr);
  struct Case {
    bool armed;
    bool camSelDisabled;
    bool enabled;
  } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}, {false, true, true}};
  for (const Case& c : cases) {
    camera->cameraArmed = c.armed;
    world_->options.zelo.rCamSelDisabled = c.camSelDisabled;
    M().UpdateCommandElements(F().menuBar());
    EXPECT_EQ(Item(F(), 57601)->isEnabled(), c.enabled) << "armed " << c.armed << ", option off " << c.camSelDisabled;
    EXPECT_EQ(M().CanOpenFiles(), c.enabled);
  }
}

TEST_F(MenusTest, PlaybackKeysStepAndPlayOnlyWithTheShortcutOption) {
  SyntheticDoc* a = world_->Open("a.pkv", 20);
  ASSERT_NE(a, nullptr);
  F().show();
  F().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
  a->GetLuvexView()->GetWidget()->setFocus();
  const FramePos start = a->GetCurrentPos();
  // A step or jump moves the bar's slider; the document follows once the slider's event is handled.
  world_->options.option.shortcutKey = 0;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(a->GetCurrentPos(), start);
  world_->options.option.shortcutKey = 1;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(a->GetCurrentPos().frame, start.frame + 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(a->GetCurrentPos(), a->GetRangeEnd());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(testkit::WaitFor([&] { return a->IsPlayActive(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(testkit::WaitFor([&] { return !a->IsPlayActive(); }));
}

}  // namespace
}  // namespace pelmora
