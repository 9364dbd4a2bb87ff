// The image view: zoom steps and their limits, fitting, draw geometry, the mouse tools' click
// and drag rules, scrolling, and the reticle view's document coordinates.
#include <gtest/gtest.h>

#include <QApplication>

#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/PosInView.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

class PlainView : public CPosInView {
 public:
  void DrawOverlays(gdi::DC&) override {}
};

std::shared_ptr<gdi::Bitmap> MakeBitmap(int w, int h) {
  void* bits = nullptr;
  return std::shared_ptr<gdi::Bitmap>(ulvo::CreateDibSection(nullptr, w, h, 24, &bits).release());
}

class ViewTest : public testing::Test {
 protected:
  void Make(int imageW, int imageH) {
    view_ = std::make_unique<PlainView>();
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->resize(1000, 800);
    view_->show();
    QApplication::processEvents();
    bitmap_ = MakeBitmap(imageW, imageH);
    view_->SetImageShared(bitmap_);
    view_->OnSize(1000, 800);
    ASSERT_EQ(view_->control.clientWidth, 1000);
    ASSERT_EQ(view_->control.clientHeight, 800);
  }
  uint32_t Zoom() const { return view_->control.ZoomCode(); }

  std::unique_ptr<PlainView> view_;
  std::shared_ptr<gdi::Bitmap> bitmap_;
};

TEST_F(ViewTest, ZoomStepsAndTheirLimits) {
  Make(640, 480);
  ASSERT_EQ(view_->zoomSteps.size(), 31u);
  EXPECT_EQ(view_->zoomSteps.front(), MakeZoomCode(16, 1));
  EXPECT_EQ(view_->zoomSteps.back(), MakeZoomCode(1, 16));
  EXPECT_EQ(view_->SetZoom(32, 1, false), 0);
  EXPECT_EQ(Zoom(), MakeZoomCode(16, 1));
  view_->ZoomIn();
  EXPECT_EQ(Zoom(), MakeZoomCode(16, 1)) << "no step beyond 16:1";
  EXPECT_EQ(view_->SetZoom(1, 20, false), 0);
  EXPECT_EQ(Zoom(), MakeZoomCode(1, 16));
  view_->ZoomOut();
  EXPECT_EQ(Zoom(), MakeZoomCode(1, 16));
  EXPECT_EQ(view_->SetZoom(3, 2, false), 1) << "a zoom between the steps is taken as asked";

  // A fitted 250:100 is no step: in goes to 3:1, out to 2:1.
  view_->SetZoom(250, 100, false);
  view_->ZoomIn();
  EXPECT_EQ(Zoom(), MakeZoomCode(3, 1));
  view_->SetZoom(250, 100, false);
  view_->ZoomOut();
  EXPECT_EQ(Zoom(), MakeZoomCode(2, 1));

  // Without a picture the zoom stays, the clamp is still answered.
  view_->SetImage(nullptr);
  EXPECT_EQ(view_->SetZoom(1, 1, false), 1);
  EXPECT_EQ(Zoom(), MakeZoomCode(2, 1));
}

TEST_F(ViewTest, SmallPictureIsCentredAndClicksOutsideDoNothing) {
  Make(640, 480);
  view_->SetZoom(1, 1, false);
  RECT s, d;
  ASSERT_TRUE(view_->control.GetDrawRects(s, d));
  EXPECT_EQ(d.left, 180);
  EXPECT_EQ(d.top, 160);
  EXPECT_EQ(d.right, 819);
  EXPECT_EQ(d.bottom, 639);
  EXPECT_EQ(s.right, 639);
  EXPECT_EQ(s.bottom, 479);
  EXPECT_EQ(view_->control.scrollX, 0);
  EXPECT_FALSE(view_->control.IsPointInImage(POINT{179, 300}));
  EXPECT_TRUE(view_->control.IsPointInImage(POINT{180, 160}));
  EXPECT_EQ(view_->control.ClientToImage(POINT{180, 160}, true).x, 0);
  // A zoom click outside the picture does nothing; the wheel scrolls nothing that fits.
  view_->toolMode = CPosInView::kToolZoom;
  view_->OnLButtonDown(CPosInView::MK_LBUTTON, POINT{50, 50});
  view_->OnLButtonUp(0, POINT{50, 50});
  EXPECT_EQ(Zoom(), MakeZoomCode(1, 1));
  view_->OnMouseWheel(0, -120, POINT{500, 400});
  EXPECT_EQ(view_->control.scrollY, 0);
  EXPECT_EQ(view_->control.scrollX, 0);
}

TEST_F(ViewTest, ZoomToolClicksDragsAndRectangles) {
  Make(640, 480);
  view_->SetZoom(1, 1, false);
  view_->dragToleranceX = view_->dragToleranceY = 8;
  struct Case {
    int dx, dy;
    bool timerInterval;
    int tool;
  } cases[] = {{5, 20, false, CPosInView::kToolZoom},
               {20, 5, false, CPosInView::kToolZoom},
               {20, 20, false, CPosInView::kToolZoomRect},
               {20, 20, true, CPosInView::kToolZoom}};
  for (const auto& c : cases) {
    view_->toolMode = CPosInView::kToolZoom;
    view_->clickTimerInterval = c.timerInterval ? 5000 : 0;
    view_->OnLButtonDown(CPosInView::MK_LBUTTON, POINT{500, 400});
    view_->OnMouseMove(CPosInView::MK_LBUTTON, POINT{500 + c.dx, 400 + c.dy});
    EXPECT_EQ(view_->toolMode, c.tool) << c.dx << "," << c.dy << " timer " << c.timerInterval;
    view_->StopClickTimer();
    view_->toolMode = CPosInView::kToolNone;
  }
  // A rectangle of 100 × 50 window pixels at 1:1 in 1000 × 800 asks for 1000:100.
  POINT centre;
  EXPECT_EQ(view_->ComputeRectZoom(300, 300, 399, 349, centre), MakeZoomCode(1000, 100));
  EXPECT_EQ(centre.x, 120 + 50);
  EXPECT_EQ(centre.y, 140 + 25);
}

TEST_F(ViewTest, ClickZoomKeepsThePointUnderThePointer) {
  Make(2000, 1600);
  view_->SetZoom(1, 1, false);
  view_->SetScrollPosition(400, 300, false);
  view_->centreOnZoom = false;
  view_->toolMode = CPosInView::kToolZoom;
  const POINT click{300, 200};
  const POINT before = view_->control.ClientToImage(click, true);
  view_->OnLButtonDown(CPosInView::MK_LBUTTON, click);
  view_->OnLButtonUp(0, click);
  EXPECT_EQ(Zoom(), MakeZoomCode(2, 1));
  const POINT after = view_->control.ClientToImage(click, true);
  EXPECT_NEAR(after.x, before.x, 1);
  EXPECT_NEAR(after.y, before.y, 1);

  // Centring instead brings the clicked point to the middle of the window.
  view_->SetZoom(1, 1, false);
  view_->SetScrollPosition(400, 300, false);
  view_->centreOnZoom = true;
  const POINT target = view_->control.ClientToImage(click, true);
  view_->OnLButtonDown(CPosInView::MK_LBUTTON, click);
  view_->OnLButtonUp(0, click);
  const POINT middle = view_->GetViewCentre();
  EXPECT_NEAR(middle.x, target.x, 1);
  EXPECT_NEAR(middle.y, target.y, 1);

  // The hand tool drags the picture; the scroll position stays inside it.
  view_->toolMode = CPosInView::kToolHand;
  view_->SetZoom(1, 1, false);
  view_->SetScrollPosition(100, 100, false);
  view_->OnLButtonDown(CPosInView::MK_LBUTTON, POINT{500, 400});
  EXPECT_EQ(view_->toolMode, CPosInView::kToolHandDragging);
  view_->OnMouseMove(CPosInView::MK_LBUTTON, POINT{460, 380});
  EXPECT_EQ(view_->control.scrollX, 140);
  EXPECT_EQ(view_->control.scrollY, 120);
  view_->OnMouseMove(CPosInView::MK_LBUTTON, POINT{3000, 3000});
  EXPECT_EQ(view_->control.scrollX, 0);
  EXPECT_EQ(view_->control.scrollY, 0);
  view_->OnLButtonUp(0, POINT{3000, 3000});
  EXPECT_EQ(view_->toolMode, CPosInView::kToolHand);
}

TEST_F(ViewTest, RegionStaysOnThePictureAndInTheLimits) {
  Make(640, 480);
  view_->SetZoom(1, 1, false);
  view_->toolMode = CPosInView::kToolRegion;
  view_->OnLButtonDown(CPosInView::MK_LBUTTON, POINT{300, 300});
  view_->OnMouseMove(CPosInView::MK_LBUTTON, POINT{310, 310});
  EXPECT_EQ(view_->toolMode, CPosInView::kToolRegionDragging);
  view_->OnLButtonUp(0, POINT{950, 750});
  EXPECT_EQ(view_->toolMode, CPosInView::kToolRegion);
  EXPECT_EQ(view_->regionRect.right, 819) << "the last visible picture column";
  EXPECT_EQ(view_->regionRect.bottom, 639);
  view_->limitRect = RECT{100, 100, 200, 150};
  view_->OnLButtonDown(CPosInView::MK_LBUTTON, POINT{300, 300});
  view_->OnLButtonUp(0, POINT{950, 750});
  EXPECT_EQ(view_->regionRect.right, 180 + 200);
  EXPECT_EQ(view_->regionRect.bottom, 160 + 150);
}

TEST_F(ViewTest, FitFollowsTheWindow) {
  Make(2000, 1000);
  view_->displayMode = CPosInView::kDisplayFit;
  view_->FitToWindow();
  const uint32_t fitted = Zoom();
  EXPECT_EQ(ZoomDenominator(fitted), 100);
  EXPECT_NEAR(ZoomNumerator(fitted), 50, 1);
  view_->resize(500, 400);
  QApplication::processEvents();
  EXPECT_LT(ZoomNumerator(Zoom()), ZoomNumerator(fitted)) << "a smaller window fits again";
  // Out of fit mode the zoom stays when the window changes.
  view_->displayMode = CPosInView::kDisplayNormal;
  view_->SetZoom(1, 1, false);
  view_->resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(Zoom(), MakeZoomCode(1, 1));
}

TEST(ReticleView, DocumentCoordinatesCountUpwardFromTheBottomRow) {
  testkit::SyntheticDoc doc;
  doc.MakeFrames(1);
  auto* view = new CLuvexView();
  doc.AddView(view);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->resize(1000, 800);
  view->show();
  QApplication::processEvents();
  view->DrawCurrentFrame();
  view->OnSize(1000, 800);
  view->SetZoom(1, 1, false);
  RECT s, d;
  ASSERT_TRUE(view->control.GetDrawRects(s, d));
  const int H = testkit::SyntheticDoc::kHeight;
  EXPECT_DOUBLE_EQ(view->ClientToDocument(POINT{d.left, d.bottom}).y, 0.0);
  EXPECT_DOUBLE_EQ(view->ClientToDocument(POINT{d.left, d.top}).y, H - 1.0);
  view->SetZoom(2, 1, false);
  view->control.GetDrawRects(s, d);
  const DPOINT image = view->control.ClientToImageReal(DPOINT{double(d.left) + 10, double(d.top) + 10}, true);
  EXPECT_DOUBLE_EQ(view->ClientToDocument(POINT{d.left + 10, d.top + 10}).y, H - 0.5 - image.y);
  delete view;
}

}  // namespace
}  // namespace pelmora
