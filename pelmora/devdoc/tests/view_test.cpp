// The camera view's right-click menu (menu 473): when it shows, its check marks, where its
// commands go, and the composite commands passed to the document's frame.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pelmora/devdoc/tests/save_events_fakes.h"

namespace pelmora::testing {
namespace {

using Window = CameraWindow<>;

// Chooses an action of the menu by id instead of running it, and records the menu's entries.
struct MenuChooser {
  int choose = 0;
  bool shown = false;
  std::vector<std::string> checked;
  std::function<QAction*(QMenu&, const QPoint&)> saved = CDevCtrlView::MenuRunner();
  std::function<void(int)> savedSink = CDevCtrlView::CommandSink();
  std::vector<int> sent;

  MenuChooser() {
    CDevCtrlView::MenuRunner() = [this](QMenu& menu, const QPoint&) -> QAction* {
      shown = true;
      QAction* chosen = nullptr;
      for (QAction* action : menu.findChildren<QAction*>()) {
        if (action->isChecked()) checked.push_back(action->text().toStdString());
        if (action->data().toInt() == choose && choose != 0) chosen = action;
      }
      return chosen;
    };
    CDevCtrlView::CommandSink() = [this](int id) { sent.push_back(id); };
  }
  ~MenuChooser() {
    CDevCtrlView::MenuRunner() = saved;
    CDevCtrlView::CommandSink() = savedSink;
  }
};

TEST(CameraView, TheMenuShowsOnlyInTheCameraStatesThatTakeIt) {
  struct Case {
    const char* state;
    bool zoomTool, measuring, computerPlay, shown;
  } cases[] = {
      {"READY", false, false, false, true}, {"VIEW", false, false, false, true},
      {"ARM", false, false, false, true},   {"REC", false, false, false, true},
      {"WAIT", false, false, false, false}, {"PLAY", false, false, false, false},
      {"READY", true, false, false, false}, {"READY", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + (c.zoomTool ? " zoom" : "") + (c.computerPlay ? " play" : ""));
    Window w;
    w.doc->m_strState = c.state;
    if (c.zoomTool) w.view->toolMode = CPosInView::kToolZoom;
    if (c.computerPlay) w.doc->playing.store(1);
    MenuChooser chooser;
    w.view->ShowDisplayMenu(0, 5, 5);
    EXPECT_EQ(chooser.shown, c.shown);
    w.doc->playing.store(0);
  }
}

TEST(CameraView, CheckMarksFollowTheDocument) {
  Window w;
  w.doc->exposureDisplay = 1;
  w.doc->SetCompositeFlagA(1);
  w.doc->SetCompositeFlagB(0);
  MenuChooser chooser;
  w.view->ShowDisplayMenu(0, 5, 5);
  EXPECT_EQ(chooser.checked,
            (std::vector<std::string>{"Over exposure", "Display Composite Image On/Off", "Width"}));

  // One sample of the live-image menu as it shows.
  std::unique_ptr<QMenu> menu(w.view->BuildContextPopup(CDevCtrlView::kPopupLiveImage, nullptr));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(w.view->BuildContextPopup(4, nullptr), nullptr);
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    menu->grab().save(QString::fromStdString(std::string(out) + "/camera-view-menu-473.png"));
  }
}

TEST(CameraView, MenuCommandsGoToTheMainFrame) {
  Window w;
  MenuChooser chooser;
  chooser.choose = 33106;
  w.view->ShowDisplayMenu(0, 5, 5);
  EXPECT_EQ(chooser.sent, (std::vector<int>{33106}));
}

TEST(CameraView, TheCompositeCommandBehavesAsTheFramesOwn) {
  TempFolder folder;
  const std::string picture = folder.path() + "picture.bmp";
  std::ofstream(picture) << "x";
  Window w;
  w.doc->SetCompositeText(picture);
  ASSERT_TRUE(w.view->OnCmdMsg(33067, nullptr));
  EXPECT_TRUE(w.doc->IsCompositeShown());
  w.frame->OnCompositeImage();
  EXPECT_FALSE(w.doc->IsCompositeShown());
  ASSERT_TRUE(w.view->OnCmdMsg(33069, nullptr));
  EXPECT_TRUE(w.doc->IsCompositeFitHeight());
  ASSERT_TRUE(w.view->OnCmdMsg(33070, nullptr));
  EXPECT_FALSE(w.doc->IsCompositeFitHeight());
}

}  // namespace
}  // namespace pelmora::testing
