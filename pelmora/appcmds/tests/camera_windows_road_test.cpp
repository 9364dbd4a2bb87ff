// The windows of a QV, a WK and a VOKA Eye camera, opened together through File > Open Camera
// from their stand-ins on loopback: each is a visible window of the main area, titled with its
// camera's name, and in VIEW the live picture of the camera in front is drawn inside it.
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"

namespace pelmora::road {
namespace {

constexpr int kViewArmCommand = 1042;
constexpr auto kStepLimit = std::chrono::seconds(30);

class CameraWindowsRoad : public ThreeCameraRoad {
 protected:
  CameraWindowsRoad() : ThreeCameraRoad("CameraWindowsRoad", 0x63) {}
};

TEST_F(CameraWindowsRoad, EachCameraWindowIsShownInTheMainAreaWithItsLivePicture) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
  // The end of the connection set up every camera's window.
  for (CDevCtlDoc* doc : {qvDoc, wkDoc}) {
    auto* v5 = dynamic_cast<CZeloV5Doc*>(doc);
    ASSERT_NE(v5, nullptr);
    EXPECT_TRUE(v5->IsSetUpComplete()) << doc->GetDisplayName();
  }
  auto* vokaWindow = dynamic_cast<CV4ChildFrame*>(vokaDoc->GetViewFrame());
  ASSERT_NE(vokaWindow, nullptr);
  EXPECT_TRUE(vokaWindow->IsAttached());
  QMdiArea* area = Frame().MdiArea();
  // VIEW of the WK camera's window puts every camera into VIEW.
  area->setActiveSubWindow(wkDoc->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == wkDoc; }, kStepLimit));
  ASSERT_TRUE(ClickMenuItem(kViewArmCommand));
  ASSERT_TRUE(WaitFor([&] {
    for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc})
      if (!doc->IsStateView()) return false;
    return true;
  }, kStepLimit)) << qvDoc->m_strState << " " << wkDoc->m_strState << " " << vokaDoc->m_strState;
  for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc}) {
    SCOPED_TRACE(doc->GetDisplayName());
    CLuvexChildFrame* window = doc->GetViewFrame();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(area->subWindowList().contains(window));
    EXPECT_EQ(window->windowTitle().indexOf(QString::fromStdString(doc->GetDisplayName())), 0)
        << window->windowTitle().toStdString();
    // Brought to the front as a click in the camera list brings it: it fills the main area.
    area->setActiveSubWindow(window);
    ASSERT_TRUE(WaitFor([&] { return area->activeSubWindow() == window && window->isVisible(); }, kStepLimit));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->geometry().contains(area->viewport()->rect().center()))
        << window->geometry().width() << "x" << window->geometry().height();
    // The camera in front is asked for its live images, also the one whose window did not
    // start VIEW, and its live picture lies inside its window as the main area is drawn.
    if (v6cam::V6Camera* standIn = doc == qvDoc ? qv.get() : doc == wkDoc ? wk.get() : nullptr) {
      const int before = standIn->live.images;
      EXPECT_TRUE(WaitFor([&] { return standIn->live.images > before + 2; }, kStepLimit))
          << "no live images asked of the camera in front";
    }
    EXPECT_TRUE(WaitFor([&] {
      const QImage shown = area->viewport()->grab().toImage();
      return ColoursIn(shown, window->geometry()) > 32;
    }, kStepLimit)) << "no live picture in the window";
    ScreenshotOfProgram("camera_windows_" + doc->GetBaseName() + ".png");
  }
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
}

}  // namespace
}  // namespace pelmora::road
