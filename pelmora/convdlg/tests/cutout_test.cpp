// The cut-out dialog: sizes kept in steps of 4 within 4..1500, the rectangle snapped to the
// image edges, offsets counted from the image's left and bottom edges, drawing with the mouse,
// zoom steps, colours, the rectangle in frame pixels, and a screenshot.
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>

#include <tuple>

#include "pelmora/convdlg/CustomCutOutImg.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/tests/TestKit.h"

namespace pelmora::testing {
namespace {

// A 640 x 480 frame of colour bars as the conversion client delivers it.
class BarsSource : public CutOutPreviewSource {
 public:
  int32_t GetBitmapSize() override { return 40 + 640 * 480 * 3; }
  bool ConvertCurrentFrame(uint8_t* buffer, int32_t size) override {
    const int32_t header[10] = {40, 640, 480, (24 << 16) | 1, 0, 640 * 480 * 3, 0, 0, 0, 0};
    std::memcpy(buffer, header, sizeof header);
    uint8_t* bits = buffer + 40;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        uint8_t* p = bits + (y * 640 + x) * 3;
        const int bar = x / 80;
        p[0] = bar & 1 ? 255 : 0;
        p[1] = bar & 2 ? 255 : 0;
        p[2] = bar & 4 ? 255 : 0;
      }
    return size >= 40 + 640 * 480 * 3;
  }
};

class CutOut : public ::testing::Test {
 protected:
  // 320 x 240 at (160, 120) in the frame: block-0 position (-80, -60) in canvas units at 1/2.
  std::unique_ptr<CCustomCutOutImg> Make(int resize = 100, int colour = 0) {
    auto dialog = std::make_unique<CCustomCutOutImg>(&source_, 320, 240, CutRect{}, -160, -120, resize, colour, 0);
    dialog->InitDialog();
    return dialog;
  }
  TestEnv env_;
  BarsSource source_;
};

TEST_F(CutOut, ClampCutSize) {
  const std::pair<int, int> cases[] = {{1502, 1500}, {1504, 1500}, {3, 4}, {402, 400}, {4, 4}, {1500, 1500}, {-8, 4}};
  for (auto [in, out] : cases) EXPECT_EQ(CCustomCutOutImg::ClampCutSize(in), out) << in;
}

// The controls stand in a column right of the preview; the zoom buttons follow the zoom text
// 2 pixels apart and each up-down overlaps the last 2 pixels of its edit.
TEST_F(CutOut, LayoutPlacesTheControlsRightOfThePreview) {
  auto d = Make();
  const int pw = CCustomCutOutImg::kPreviewWidth;
  EXPECT_EQ(d->size(), QSize(pw + 170, CCustomCutOutImg::kPreviewHeight + 33));
  auto at = [&](int id) { return Control<QWidget>(d.get(), id)->geometry(); };
  EXPECT_EQ(at(236), QRect(0, 0, pw, CCustomCutOutImg::kPreviewHeight));
  EXPECT_EQ(at(1765).topLeft(), QPoint(pw + 44, 26));
  EXPECT_EQ(at(1760).left(), at(1765).left() + at(1765).width() + 2);
  EXPECT_EQ(at(1759).left(), at(1760).left() + at(1760).width() + 2);
  for (auto [edit, updown, y] : {std::tuple{1260, 1133, 152}, {1261, 1263, 173}, {1872, 1264, 278}, {1807, 1134, 299}}) {
    EXPECT_EQ(at(edit).topLeft(), QPoint(pw + 44, y)) << edit;
    EXPECT_EQ(at(updown).topLeft(), QPoint(at(edit).left() + at(edit).width() - 2, y)) << updown;
  }
  EXPECT_EQ(at(1869).topLeft(), QPoint(pw + 44, 236));
  EXPECT_EQ(at(2).topLeft(), QPoint(pw + 44, 444));
}

TEST_F(CutOut, InitialRectangleAndOffsets) {
  auto d = Make();
  EXPECT_EQ(d->FrameWidth(), 640);
  EXPECT_EQ(d->ImageRect(), (CutRect{80, 160, 720, 640}));
  EXPECT_EQ(d->Rect(), (CutRect{240, 280, 560, 520}));
  int32_t x, y;
  d->GetCutOffsets(x, y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 120);
  EXPECT_EQ(ControlText(d.get(), 1260), "160");
  EXPECT_EQ(ControlText(d.get(), 1261), "120");
  EXPECT_EQ(ControlText(d.get(), 1869), "320x240");
  EXPECT_EQ(d->GetCutRectInImage(), (CutRect{160, 120, 479, 359}));
  // X = 0, Y = 0: on the image's left and bottom edges.
  EXPECT_EQ(d->SetCutX(0), 0);
  EXPECT_EQ(d->SetCutY(0), 0);
  EXPECT_EQ(d->Rect().left, 80);
  EXPECT_EQ(d->Rect().bottom, 640);
  int32_t bx, by;
  d->GetBlock0Pos(bx, by);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(by, -240);
}

TEST_F(CutOut, SnapToImageEdges) {
  auto d = Make();
  // Partly past the right edge: snaps onto it.
  d->SetRect(CutRect{600, 280, 920, 520});
  EXPECT_TRUE(d->SnapX());
  EXPECT_EQ(d->Rect().right, 720);
  EXPECT_EQ(d->Rect().left, 400);
  // Covering the whole width: not moved.
  d->cutWidth = 800;
  d->SetRect(CutRect{0, 280, 800, 520});
  EXPECT_FALSE(d->SnapX());
  // Unaligned at 1/1 (step 4): rounded down first.
  d->cutWidth = 320;
  d->SetRect(CutRect{242, 280, 562, 520});
  EXPECT_TRUE(d->SnapX());
  EXPECT_EQ(d->Rect().left, 240);
}

TEST_F(CutOut, EditsAndSteps) {
  auto d = Make();
  Control<QLineEdit>(d.get(), 1872)->setText("1502");
  d->OnWidthKillFocus();
  EXPECT_EQ(d->cutWidth, 1500);
  Control<QLineEdit>(d.get(), 1872)->setText("3");
  d->OnWidthKillFocus();
  EXPECT_EQ(d->cutWidth, 4);
  Control<QLineEdit>(d.get(), 1872)->setText("402");
  d->OnWidthKillFocus();
  EXPECT_EQ(d->cutWidth, 400);
  EXPECT_EQ(ControlText(d.get(), 1869), "400x240");  // the current size is listed first
  // X steps by 4 at 1/1 and by 2 at 1/2; the up arrow (negative delta) adds.
  Control<QLineEdit>(d.get(), 1260)->setText("100");
  d->OnXKillFocus();
  d->OnXDelta(-1);
  EXPECT_EQ(ControlText(d.get(), 1260), "104");
  d->OnResize(50);
  EXPECT_TRUE(Control<QRadioButton>(d.get(), 1875)->isChecked());
  const int before = std::stoi(ControlText(d.get(), 1260));
  d->OnXDelta(-1);
  EXPECT_EQ(std::stoi(ControlText(d.get(), 1260)), before + 2);
  d->OnXDelta(1);
  EXPECT_EQ(std::stoi(ControlText(d.get(), 1260)), before);
  // A preset size from the list.
  auto* sizes = Control<QComboBox>(d.get(), 1869);
  sizes->setCurrentIndex(sizes->findText("640x480"));
  d->OnSizeSelChange();
  EXPECT_EQ(d->cutWidth, 640);
  EXPECT_EQ(d->cutHeight, 480);
}

TEST_F(CutOut, NormaliseDrawnRectangles) {
  auto d = Make();
  ShapeRect tiny{1000, 1000, 1002, 1002};
  EXPECT_TRUE(d->NormaliseDrawnRect(tiny));
  EXPECT_EQ(tiny, (ShapeRect{1000, 1000, 1004, 1004}));
  ShapeRect tall{100, 100, 200, 1800};
  EXPECT_TRUE(d->NormaliseDrawnRect(tall));
  EXPECT_EQ(tall, (ShapeRect{100, 300, 200, 1800}));  // the bottom edge stays
  ShapeRect wide{100, 100, 1800, 200};
  EXPECT_TRUE(d->NormaliseDrawnRect(wide));
  EXPECT_EQ(wide.right, 1600);  // the left edge stays
  ShapeRect none{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  EXPECT_FALSE(d->NormaliseDrawnRect(none));
}

TEST_F(CutOut, DrawingAndMovingWithTheMouse) {
  auto d = Make();
  // At zoom 50 one preview pixel is two canvas units; the image shows at (240, 280)-(560, 520).
  // A new rectangle inside the image, away from the present one.
  d->OnLButtonDown(300, 300);
  d->OnMouseMove(390, 370);
  d->OnLButtonUp(390, 370);
  EXPECT_FALSE(d->IsDragging());
  EXPECT_EQ(d->Rect(), (CutRect{200, 200, 380, 340}));
  EXPECT_EQ(d->cutWidth, 180);
  EXPECT_EQ(d->cutHeight, 140);
  // Grabbing its body and moving it 20 preview pixels right moves it 40 canvas units.
  d->OnMouseMove(340, 330);
  d->OnLButtonDown(340, 330);
  d->OnMouseMove(360, 330);
  d->OnLButtonUp(360, 330);
  EXPECT_EQ(d->Rect(), (CutRect{240, 200, 420, 340}));
  // A rectangle drawn partly outside the image is moved onto its nearer edge.
  d->OnLButtonDown(200, 300);
  d->OnMouseMove(260, 340);
  d->OnLButtonUp(260, 340);
  EXPECT_EQ(d->Rect().left, d->ImageRect().left);
  EXPECT_EQ(d->Rect().Width(), 120);
}

TEST_F(CutOut, ZoomColoursAndOutside) {
  auto d = Make(100, 7);
  d->OnZoomOut();
  EXPECT_EQ(d->Zoom(), 50);  // already the smallest
  for (int i = 0; i < 5; ++i) d->OnZoomIn();
  EXPECT_EQ(d->Zoom(), 400);
  EXPECT_EQ(ControlText(d.get(), 1765), "400");
  d->OnRButtonDown();
  EXPECT_EQ(d->colourIndex, 0);  // 7 wraps to 0
  d->OnRButtonDown();
  EXPECT_EQ(d->colourIndex, 1);
  d->SetRect(CutRect{-500, -500, -400, -400});
  EXPECT_EQ(d->GetCutRectInImage(), (CutRect{0, 0, -1, -1}));
  // A colour index from the settings outside 0..7 starts at 0.
  CCustomCutOutImg bad(nullptr, 320, 240, CutRect{}, 0, 0, 100, 12, 0);
  EXPECT_EQ(bad.colourIndex, 0);
}

TEST_F(CutOut, OkAlignsAnUnalignedSizeAndScreenshot) {
  auto d = std::make_unique<CCustomCutOutImg>(&source_, 322, 240, CutRect{}, -160, -120, 100, 2, 0);
  d->show();
  d->OnZoomIn();
  SaveScreenshot(*d, "cutout_dialog.png");
  const QImage preview = d->RenderPreview();
  EXPECT_EQ(preview.pixel(400, 400) & 0xFFFFFF, 0xFF0000u);  // bar 4 (red) at the middle
  EXPECT_EQ(preview.pixel(2, 2) & 0xFFFFFF, 0xC0C0C0u);       // background outside the frame
  d->OnOK();
  EXPECT_EQ(d->cutWidth, 324);  // brought up to a multiple of 4
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace pelmora::testing
