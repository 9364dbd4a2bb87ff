// The JD camera view: zoom steps by live magnification, the zoom ratio kept in the document,
// the centre mark's place, and a screenshot of the view with the mark.

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>

#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camdocs/jd/ZeloView.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

std::vector<std::string> StepTexts(const CZeloView::ZoomStepList& steps) {
  std::vector<std::string> texts;
  for (uint32_t code : steps)
    texts.push_back(std::to_string(ZoomNumerator(code)) + "/" + std::to_string(ZoomDenominator(code)));
  return texts;
}

TEST(ZeloView, ZoomStepListsForMagnificationTwoAndFour) {
  EXPECT_EQ(StepTexts(CZeloView::ZoomStepsX2()),
            (std::vector<std::string>{"32/1", "30/1", "28/1", "26/1", "24/1", "22/1", "20/1", "18/1",
                                      "16/1", "14/1", "12/1", "10/1", "8/1",  "6/1",  "4/1",  "2/1",
                                      "1/1",  "2/3",  "2/4",  "2/5",  "2/6",  "2/7",  "2/8",  "2/9",
                                      "2/10", "2/11", "2/12", "2/13", "2/14", "2/15", "2/16"}));
  EXPECT_EQ(StepTexts(CZeloView::ZoomStepsX4()),
            (std::vector<std::string>{"64/1", "60/1", "56/1", "52/1", "48/1", "44/1", "40/1", "36/1",
                                      "32/1", "28/1", "24/1", "20/1", "16/1", "12/1", "8/1",  "4/1",
                                      "2/1",  "4/3",  "4/4",  "4/5",  "4/6",  "4/7",  "4/8",  "4/9",
                                      "4/10", "4/11", "4/12", "4/13", "4/14", "4/15", "4/16"}));
  std::vector<uint32_t> base;
  CPosInView::InitZoomSteps(base);
  EXPECT_EQ(CZeloView::StepListMagnification(base), 1);
  const auto& x2 = CZeloView::ZoomStepsX2();
  const auto& x4 = CZeloView::ZoomStepsX4();
  EXPECT_EQ(CZeloView::StepListMagnification({x2.begin(), x2.end()}), 2);
  EXPECT_EQ(CZeloView::StepListMagnification({x4.begin(), x4.end()}), 4);
}

TEST(ZeloView, TheCentreMarkFollowsRotationAndFlips) {
  struct Case {
    int rotation;
    bool topBottom, leftRight;
    int x, y;
  };
  const Case cases[] = {{0, false, false, 320, 240}, {0, false, true, 321, 240},
                        {180, false, false, 321, 241}, {0, true, false, 320, 241},
                        {270, true, true, 320, 240}};
  for (const Case& c : cases) {
    const POINT p = CZeloView::CentreMarkPoint(641, 481, c.rotation, c.topBottom, c.leftRight);
    EXPECT_EQ(p.x, c.x) << c.rotation << " " << c.topBottom << c.leftRight;
    EXPECT_EQ(p.y, c.y) << c.rotation << " " << c.topBottom << c.leftRight;
  }
}

class ZeloViewWindow : public ::testing::Test {
 protected:
  ZeloViewWindow() {
    auto bitmap = std::make_unique<gdi::Bitmap>(gdi::Dib(641, 481, 24));
    for (int y = 0; y < 481; ++y)
      for (int x = 0; x < 641; ++x)
        bitmap->dib().setPixel(x, y, gdi::RGB(uint8_t(x / 3), uint8_t(y / 2), 90));
    doc.SetFrameBitmap(std::move(bitmap));
    view = new CZeloView();
    doc.AddView(view);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(400, 300);
    view->show();
    QApplication::processEvents();
    view->DrawCurrentFrame();
  }
  ~ZeloViewWindow() override { delete view; }

  CZeloDoc doc;
  CZeloView* view = nullptr;
};

TEST_F(ZeloViewWindow, ZoomRatiosAreKeptReducedInTheDocument) {
  EXPECT_EQ(view->SetZoom(2, 4, false), 1);
  EXPECT_EQ(doc.m_nZoomNumerator, 1);
  EXPECT_EQ(doc.m_nZoomDenominator, 2);
  EXPECT_EQ(view->SetZoom(2, 3, false), 1);
  EXPECT_EQ(doc.m_nZoomNumerator, 2);
  EXPECT_EQ(doc.m_nZoomDenominator, 3);
  EXPECT_EQ(view->SetZoom(0, 1, false), 0);
  EXPECT_EQ(view->SetZoom(2, 3, false), 0) << "already at that zoom";
  EXPECT_EQ(doc.m_nZoomDenominator, 3);

  doc.m_nLiveMagnification = 2;
  EXPECT_EQ(view->SetZoom(1, 4, false), 1);
  EXPECT_EQ(doc.m_nZoomDenominator, 4);
  EXPECT_EQ(view->control.ZoomCode(), MakeZoomCode(2, 4)) << "the control zooms by the magnification";
  EXPECT_EQ(view->zoomSteps.front(), CZeloView::ZoomStepsX2().front()) << "the steps follow";

  view->control.SetZoomCode(MakeZoomCode(1, 1));
  uint16_t n = 0, d = 0;
  view->GetZoom(n, d);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(doc.m_nZoomNumerator, 1);
  EXPECT_EQ(doc.m_nZoomDenominator, 2);

  doc.m_nLiveMagnification = 4;
  view->SetZoom(1, 1, false);
  EXPECT_EQ(view->zoomSteps.front(), CZeloView::ZoomStepsX4().front());
  doc.m_nLiveMagnification = 1;
  view->RefreshZoomSteps();
  std::vector<uint32_t> base;
  CPosInView::InitZoomSteps(base);
  EXPECT_EQ(view->zoomSteps, base);
  view->zoomSteps.resize(5);
  EXPECT_EQ(view->RefreshZoomSteps(), 5) << "a list of another length stays";
}

TEST_F(ZeloViewWindow, ScreenshotWithTheCentreMark) {
  CurrentZeloLiveHosts() = ZeloLiveHosts{};
  doc.m_bCentreMark = 1;
  view->SetZoom(1, 2, true);
  QApplication::processEvents();
  const QImage shot = view->grab().toImage();
  // The mark is drawn in the option's colour (red by default) at the image centre.
  RECT source, destination;
  ASSERT_TRUE(view->control.GetDrawRects(source, destination));
  const POINT at = view->control.ImageToClient(POINT{320, 240}, true);
  bool red = false;
  for (int dx = -3; dx <= 3 && !red; ++dx)
    red = shot.pixelColor(at.x + dx, at.y) == QColor(255, 0, 0);
  EXPECT_TRUE(red);
  const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT");
  const std::filesystem::path dir = folder ? folder : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(shot.save(QString::fromStdString((dir / "jd-view.png").string())));
}

}  // namespace
}  // namespace pelmora
