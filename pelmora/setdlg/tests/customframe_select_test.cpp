// The view angle display: dragging the centred rectangle, the entries and the camera's answer.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPainter>

#include <cstdlib>
#include <memory>

#include "FrameSettingTestDoc.h"
#include "common/ui/DialogControls.h"
#include "pelmora/setdlg/CustomFrameSelectDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace {

using framedlg_test::FrameTestDoc;
using pelmora::ControlText;
using pelmora::CustomFrameSelectDlg;
using pelmora::SetControlText;
namespace pw = platform::window;

struct ViewAngleFixture {
  FrameTestDoc camera{"100"};
  std::unique_ptr<CustomFrameSelectDlg> dialog;

  explicit ViewAngleFixture(const std::string& type = "qv5", int rotation = 0) {
    camera.m_tableEntry.devType = type;
    camera.table = "1 1000 1000 1024x1024 0 1024 1024 0,2 500 500 512x512 0 512 512 0";
    camera.rotation = rotation;
  }
  void Open(int priority, int rate = 1000, int width = 512, int height = 512) {
    dialog.reset(pelmora::CreateCustomFrameSelectDlg(priority, &camera, nullptr));
    dialog->rotation = static_cast<int16_t>(camera.rotation);
    dialog->rateList = {"500", "1000", "2000", "5000"};
    dialog->widthList = {"256", "512", "1024"};
    dialog->heightList = {"256", "512", "1024"};
    dialog->rate = rate;
    dialog->width = width;
    dialog->height = height;
    QImage live(1024, 1024, QImage::Format_RGB32);
    QPainter p(&live);
    p.fillRect(live.rect(), QColor(40, 60, 90));
    p.setBrush(QColor(230, 200, 60));
    p.drawEllipse(QPoint(512, 512), 300, 200);
    p.end();
    dialog->SetSourceImage(live);
    dialog->EnsureInitialised();
  }
  void Drag(QPoint to) {
    dialog->MouseDown({330, 330});
    dialog->MouseMove(to);
  }
  std::string Entry(int id) const { return ControlText(dialog.get(), id); }
};

TEST(CustomFrameSelectDlg, DragStaysCentredWithinTheImageAndItsMinimum) {
  ViewAngleFixture f;
  f.Open(0);
  EXPECT_EQ(f.dialog->imageWidth, 512);
  EXPECT_EQ(f.dialog->openRegion, f.dialog->RectFor(512, 512));

  // Beyond the border: the whole image.
  f.Drag({-40, 700});
  EXPECT_EQ(CustomFrameSelectDlg::SizeOf(f.dialog->region), QSize(1024, 1024));
  EXPECT_EQ(f.dialog->region.center(), f.dialog->RectFor(1024, 1024).center());
  EXPECT_EQ(f.Entry(CustomFrameSelectDlg::kIdWidth), "1024");
  // Towards the centre: the minimum size (minWidth/2 x minHeight/2 canvas pixels).
  f.dialog->MouseMove({326, 326});
  EXPECT_EQ(f.dialog->region.size(), QSize(f.dialog->minWidth / 2, f.dialog->minHeight / 2));
  // Frame-size priority: the rate follows the size (at most the rate at opening).
  EXPECT_EQ(f.Entry(CustomFrameSelectDlg::kIdRate), "1000");
  f.dialog->MouseUp({320, 326});
  EXPECT_EQ(f.camera.sets.back(), "RateSize=1000* 4x16*");
  EXPECT_EQ(f.dialog->width, 4);
  EXPECT_EQ(f.dialog->height, 16);
}

TEST(CustomFrameSelectDlg, RatePriorityRefusesASizeTooSlowForTheRate) {
  ViewAngleFixture f;
  f.Open(1, 5000);
  const QRect before = f.dialog->region;
  f.dialog->MouseDown({198, 198});  // on the present corner: the size stays
  EXPECT_EQ(f.dialog->region, before);
  f.dialog->MouseMove({-40, -40});  // 1024 x 1024 cannot run 5000 frames per second
  EXPECT_EQ(f.dialog->region, before);
  f.dialog->MouseMove({150, 150});  // 704 x 704 still can
  EXPECT_EQ(CustomFrameSelectDlg::SizeOf(f.dialog->region), QSize(704, 704));
}

TEST(CustomFrameSelectDlg, ApplyFillsEmptyEntriesAndAlignsToTheRules) {
  struct Case {
    const char* type;
    bool straddling;
    const char* rate;
    const char* width;
    std::string sent;
  };
  const Case cases[] = {
      {"qv5", false, "1000", "0", "RateSize=1000* 1024x512*"},    // width 0: the largest width
      {"qv8", true, "1001", "512", "RateSize=1000* 512x512*"},   // DA-8 with frame straddling: even
      {"qv5", false, "1000", "510", "RateSize=1000* 508x512*"},  // a multiple of the width step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + std::string(" ") + c.rate + " " + c.width);
    ViewAngleFixture f(c.type);
    f.camera.wFrame = c.straddling;
    f.Open(0);
    SetControlText(f.dialog.get(), CustomFrameSelectDlg::kIdRate, c.rate);
    SetControlText(f.dialog.get(), CustomFrameSelectDlg::kIdWidth, c.width);
    f.dialog->OnApply();
    ASSERT_FALSE(f.camera.sets.empty());
    EXPECT_EQ(f.camera.sets.back(), c.sent);
  }
}

TEST(CustomFrameSelectDlg, RotatedCameraKeepsTheCanvasInImageOrientation) {
  for (int rotation : {90, 270}) {
    SCOPED_TRACE(rotation);
    ViewAngleFixture f("qv5", rotation);
    f.camera.table = "1 1000 1000 1024x512 0 512 1024 0";
    f.Open(0, 1000, 1024, 256);
    // The image turned: 512 wide frame heights across, 1024 frame widths down, at half scale.
    EXPECT_EQ(f.dialog->imageWidth, 256);
    EXPECT_EQ(f.dialog->imageHeight, 512);
    EXPECT_EQ(f.dialog->region.size(), QSize(128, 512));
    f.Drag({320 + 6 - 64, 320 + 6 - 256});  // 128 x 512 canvas pixels again
    f.dialog->MouseUp({0, 0});
    EXPECT_EQ(f.camera.sets.back(), "RateSize=1000* 1024x256*");
    EXPECT_EQ(f.dialog->width, 1024);
    EXPECT_EQ(f.dialog->height, 256);
  }
}

TEST(CustomFrameSelectDlg, RefusalShowsTheCameraValuesAgain) {
  ViewAngleFixture f;
  f.Open(0);
  f.camera.refuse.insert("RateSize");
  SetControlText(f.dialog.get(), CustomFrameSelectDlg::kIdWidth, "256");
  pw::MessageBoxScript script;
  f.dialog->OnApply();
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, pelmora::LoadString(4148));
  EXPECT_EQ(f.Entry(CustomFrameSelectDlg::kIdWidth), "512");
  EXPECT_EQ(f.Entry(CustomFrameSelectDlg::kIdRate), "1000");
  EXPECT_EQ(f.dialog->region, f.dialog->RectFor(512, 512));
}

TEST(CustomFrameSelectDlg, De5HeadWithoutSizeUnitNeverDividesByZero) {
  ViewAngleFixture f;
  f.camera.qv5 = true;
  f.Open(0);
  EXPECT_EQ(f.dialog->stepWidth, 0);
  f.Drag({100, 100});
  f.dialog->MouseUp({100, 100});
  SetControlText(f.dialog.get(), CustomFrameSelectDlg::kIdWidth, "333");
  f.dialog->OnApply();
  EXPECT_EQ(f.camera.sets.back(), "RateSize=1000* 332x904*");  // the canvas keeps half scale
}

TEST(CustomFrameSelectDlg, ScreenshotOverALiveImage) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) GTEST_SKIP() << "no output folder";
  ViewAngleFixture f;
  f.Open(0);
  f.Drag({180, 220});
  f.dialog->MouseUp({180, 220});
  EXPECT_TRUE(f.dialog->grab().save(QString::fromStdString(std::string(out) + "/view-angle-display.png")));
}

}  // namespace
