// The graph control bar: its menus' enabled states, checks and texts by the frame's state, the
// commands reaching the frame, and the flat buttons' hot state.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>

#include <memory>
#include <vector>

#include "common/ui/UiHooks.h"
#include "pelmora/shell/CommonUiHooks.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/wave/GraphCtrlBar.h"

namespace pelmora {
namespace {

struct BarState {
  bool shown = false, locked = false, thumbnailOpen = false, document = true, externalSync = false,
       thumbnailDoc = false, stamped = false, legend = true, nsec = false;
  int tickSource = 1, cursorType = 1;
};

class FakeBarFrame : public IGraphBarFrame {
 public:
  FakeBarFrame(const BarState& state, std::vector<int>& commands) : s_(state), commands_(commands) {}
  bool IsGraphShown() const override { return s_.shown; }
  bool IsGraphLocked() const override { return s_.locked; }
  bool IsThumbnailOpen() const override { return s_.thumbnailOpen; }
  bool HasDocument() const override { return s_.document; }
  bool IsFrameTimeAxis() const override { return !s_.document || (!s_.externalSync && !s_.thumbnailDoc); }
  bool HasStampedTimeAxis() const override { return s_.stamped; }
  int TickSource() const override { return s_.tickSource; }
  int CursorType() const override { return s_.cursorType; }
  bool LegendShown() const override { return s_.legend; }
  bool Nanoseconds() const override { return s_.nsec; }
  void RunCommand(int id) override { commands_.push_back(id); }

 private:
  BarState s_;
  std::vector<int>& commands_;
};

QAction* BarItem(QMenu& menu, int id) { return menu.findChild<QAction*>(QStringLiteral("id%1").arg(id)); }

struct MenuExpectation {
  int menu, id;
  bool enabled;
  int checked;  // -1: not checked-able here
};

TEST(GraphCtrlBar, MenuStatesFollowTheFrame) {
  struct Case {
    const char* what;
    BarState state;
    std::vector<MenuExpectation> items;
  } cases[] = {
      {"at rest", {},
       {{433, 33009, true, -1}, {433, 33013, true, -1}, {433, 33011, true, -1}, {435, 33025, true, -1},
        {435, 33018, true, 1}, {435, 33019, true, 0}, {435, 33035, true, 1}, {435, 33036, true, 0},
        {435, 33072, false, -1}, {435, 33204, true, 0}, {438, 33021, true, 0}, {438, 33022, true, -1}}},
      {"thumbnails open", {.thumbnailOpen = true}, {{433, 33009, false, -1}, {435, 33025, false, -1}}},
      {"locked (waveform document or playing)", {.locked = true},
       {{433, 33013, false, -1}, {433, 33011, false, -1}, {433, 33012, false, -1}, {433, 33009, true, -1},
        {435, 33025, false, -1}, {435, 33018, false, -1}, {435, 33036, false, -1}, {435, 33072, false, -1},
        {438, 33016, false, -1}, {438, 33017, false, -1}, {438, 33021, false, -1}, {438, 33022, false, -1}}},
      {"graph drives", {.stamped = true, .legend = false, .nsec = true, .tickSource = 0, .cursorType = 7},
       {{438, 33021, true, 1}, {435, 33020, true, 1}, {435, 33018, true, 0}, {435, 33036, true, 1},
        {435, 33204, true, 1}, {435, 33072, true, -1}}},
      {"external sync", {.externalSync = true},
       {{438, 33021, false, -1}, {438, 33022, false, -1}, {438, 33023, false, -1}, {438, 33016, true, -1}}},
      {"no document", {.document = false, .tickSource = 0}, {{438, 33021, true, 0}, {438, 33022, true, -1}}},
  };
  for (const Case& c : cases) {
    std::vector<int> commands;
    CGraphCtrlBar bar(std::make_unique<FakeBarFrame>(c.state, commands));
    for (const MenuExpectation& e : c.items) {
      std::unique_ptr<QMenu> menu = bar.BuildMenu(e.menu);
      QAction* item = BarItem(*menu, e.id);
      ASSERT_NE(item, nullptr) << c.what << " " << e.id;
      EXPECT_EQ(item->isEnabled(), e.enabled) << c.what << " " << e.id;
      if (e.checked >= 0) {
        EXPECT_EQ(item->isChecked(), e.checked == 1) << c.what << " " << e.id;
      }
    }
  }
}

TEST(GraphCtrlBar, ShowHideTextAndCommandsReachTheFrame) {
  std::vector<int> commands;
  BarState shown;
  shown.shown = true;
  CGraphCtrlBar bar(std::make_unique<FakeBarFrame>(shown, commands));
  std::unique_ptr<QMenu> graph = bar.BuildMenu(CGraphCtrlBar::kGraphMenu);
  EXPECT_EQ(BarItem(*graph, 33013)->text(), "Hide Graph");
  BarItem(*graph, 33012)->trigger();
  std::unique_ptr<QMenu> view = bar.BuildMenu(CGraphCtrlBar::kSettingsMenu);
  BarItem(*view, 33019)->trigger();  // inside the "Cursor Style" submenu
  EXPECT_EQ(commands, (std::vector<int>{33012, 33019}));

  BarState hidden;
  CGraphCtrlBar other(std::make_unique<FakeBarFrame>(hidden, commands));
  EXPECT_EQ(BarItem(*other.BuildMenu(CGraphCtrlBar::kGraphMenu), 33013)->text(), "Display Graph");

  // The menus follow the program's language.
  const UiHooks hooks = GetUiHooks();
  InstallCommonUiHooks();
  SetCurrentLanguage(kLangJapanese);
  graph = bar.BuildMenu(CGraphCtrlBar::kGraphMenu);
  view = bar.BuildMenu(CGraphCtrlBar::kSettingsMenu);
  SetCurrentLanguage(kLangEnglish);
  SetUiHooks(hooks);
  EXPECT_EQ(BarItem(*graph, 33012)->text().toStdString(), "グラフの印刷...");
  EXPECT_EQ(BarItem(*graph, 33013)->text().toStdString(), "グラフを隠す");
  EXPECT_EQ(BarItem(*view, 33019)->text().toStdString(), "データクロスカーソル");
  EXPECT_EQ(view->actions()[1]->text().toStdString(), "カーソルスタイル");
  EXPECT_EQ(BarItem(*bar.BuildMenu(CGraphCtrlBar::kToolMenu), 33021)->text(), "Set this Graph as Tick Master");

  // The three buttons and their menus; the mouse over a button makes it hot.
  ASSERT_NE(bar.Button(1704), nullptr);
  EXPECT_EQ(bar.Button(1704)->MenuId(), 433);
  EXPECT_EQ(bar.Button(1707)->MenuId(), 435);
  EXPECT_EQ(bar.Button(1706)->MenuId(), 438);
  CMyFlatButton* button = bar.Button(1704);
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(button, &enter);
  EXPECT_TRUE(button->IsHot());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_FALSE(button->IsHot());
}

}  // namespace
}  // namespace pelmora
