// The JD camera's window as a user sees it: its live picture follows the camera's images, also
// after Window > Tile, and a right click on the picture shows the camera's "Live Image" menu.
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <string>
#include <vector>

#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camdocs/jd/ZeloView.h"

namespace pelmora::road {
namespace {

constexpr int kTileCommand = 57651;

CZeloView* ViewOf(CZeloDoc& doc) {
  for (CView* view : doc.Views())
    if (auto* zelo = dynamic_cast<CZeloView*>(view)) return zelo;
  return nullptr;
}

// The picture part of the view as the screen shows it.
QImage Picture(CZeloView& view) { return view.viewport()->grab().toImage(); }

class JdWindowRoad : public JdCameraRoad {
 protected:
  // The registered camera opened and taken to VIEW, with its window's view.
  void OpenInView() {
    Register("jd1", "T4", "1");
    doc = OpenCamera();
    ASSERT_NE(doc, nullptr);
    View(*doc);
    view = ViewOf(*doc);
    ASSERT_NE(view, nullptr);
  }
  CZeloDoc* doc = nullptr;
  CZeloView* view = nullptr;
};

// The camera's moving mark shows in the window's picture: two looks at it differ.
TEST_F(JdWindowRoad, TheLivePictureFollowsTheCameraAlsoAfterTile) {
  ASSERT_NO_FATAL_FAILURE(OpenInView());
  const auto changes = [&] {
    const QImage before = Picture(*view);
    return WaitFor([&] { return Picture(*view) != before; }, std::chrono::seconds(10));
  };
  EXPECT_TRUE(changes()) << "the live picture stands still";
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kTileCommand));
  EXPECT_TRUE(WaitFor([&] { return ColoursIn(Picture(*view), view->viewport()->rect()) > 8; },
                      std::chrono::seconds(10)))
      << "the window is blank after Window > Tile";
  EXPECT_TRUE(changes()) << "the live picture stands still after Window > Tile";
  ScreenshotOfProgram("jd_window_tiled_live.png");
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

TEST_F(JdWindowRoad, ARightClickOnThePictureShowsTheCamerasLiveImageMenu) {
  ASSERT_NO_FATAL_FAILURE(OpenInView());
  // Right-clicks the picture; the menu that pops up gives its title and entries, and then the
  // entry `choose` is clicked (Escape closes it without a choice).
  std::string title;
  std::vector<std::string> entries;
  const auto rightClick = [&](const std::string& choose) {
    title.clear();
    entries.clear();
    bool done = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || done) return;
      done = true;
      title = menu->title().toStdString();
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        if (action->text().toStdString() == choose) chosen = action;
      }
      if (chosen) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
      } else {
        Screenshot(*menu, "jd_window_live_menu.png");
        QTest::keyClick(menu, Qt::Key_Escape);
      }
    });
    poll.start();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->viewport()->rect().center());
    return WaitFor([&] { return done && QApplication::activePopupWidget() == nullptr; }, std::chrono::seconds(10));
  };
  ASSERT_TRUE(rightClick("")) << "no menu showed";
  EXPECT_EQ(title, "Live Image");
  EXPECT_EQ(entries, (std::vector<std::string>{"Original", "Over exposure", "Exposure color", "Original All On",
                                               "Over exposure All On", "Exposure color All On", "-",
                                               "Display Composite Image On/Off", "Select  Composite File...",
                                               "Select Fit Direction"}));
  // Its display entries reach the camera's window.
  ASSERT_TRUE(rightClick("Over exposure"));
  EXPECT_TRUE(WaitFor([&] { return doc->exposureDisplay == 1; }, std::chrono::seconds(5))) << doc->exposureDisplay;
  ASSERT_TRUE(rightClick("Original"));
  EXPECT_TRUE(WaitFor([&] { return doc->exposureDisplay == 0; }, std::chrono::seconds(5))) << doc->exposureDisplay;
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace
}  // namespace pelmora::road
