// The recorded-file document's window-free arithmetic: display sizes under rotation and flips,
// the cut-out rectangle and canvas offset, the frame operations on bitmaps, and the texts of
// the server's open errors.
#include <gtest/gtest.h>

#include "pelmora/pkvdfiles/ConvFcOpenErr2Str.h"
#include "pelmora/pkvdfiles/CutOutGeometry.h"
#include "pelmora/pkvdfiles/FrameCompose.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

TEST(CutOutGeometryTest, ExactlyOneFlipTurnsTheQuarterRotationsRound) {
  struct Case {
    uint16_t rotation;
    bool tb, lr;
    int effective;
  };
  const Case cases[] = {{90, false, false, 90}, {90, true, false, 270}, {90, false, true, 270},
                        {90, true, true, 90},   {270, true, false, 90}, {180, true, false, 180}};
  for (const Case& c : cases) {
    CutOutGeometry g;
    g.SetDeveloped((641 << 16) | 481);
    g.rotation = c.rotation;
    g.flipTopBottom = c.tb;
    g.flipLeftRight = c.lr;
    EXPECT_EQ(g.GetEffectiveRotation(), c.effective) << c.rotation << c.tb << c.lr;
    const bool turned = c.effective == 90 || c.effective == 270;
    EXPECT_EQ(g.GetDisplayWidth(), turned ? 481 : 641);
    EXPECT_EQ(g.GetDisplayHeight(), turned ? 641 : 481);
  }
}

TEST(CutOutGeometryTest, CutOutOfALargeImageIsCentredAndAligned) {
  CutOutGeometry g;
  g.SetDeveloped((1280 << 16) | 1024);
  g.cutOutMode = 1;
  g.cutOutWidth = 640;
  g.cutOutHeight = 480;
  const CanvasOffset offset = g.RecenterCutOut({});
  EXPECT_EQ(offset, (CanvasOffset{320 - 640, 240 - 512}));
  EXPECT_EQ(g.rect, (CutOutRect{320, 272, 959, 751}));
  // At 50 % the whole width fits: the rectangle is the image's in that direction.
  g.zoomPercent = 50;
  g.RecenterCutOut({});
  EXPECT_EQ(g.rect, (CutOutRect{0, 32, 1279, 991}));
  // Turned a quarter, the rectangle goes back to sensor rows and columns.
  g.zoomPercent = 100;
  g.rotation = 90;
  g.RecenterCutOut({});
  EXPECT_EQ(g.rect, (CutOutRect{400, 192, 879, 831}));  // 480 columns by 640 rows, centred
}

TEST(CutOutGeometryTest, OffsetThatLeavesAGapOnOneSideMovesToTheEdge) {
  CutOutGeometry g;
  g.SetDeveloped((800 << 16) | 600);
  g.cutOutWidth = 640;
  g.cutOutHeight = 480;
  struct Case {
    CanvasOffset in, out;
  };
  const Case cases[] = {
      {{-80, -60}, {-80, -60}},  // overhanging both sides: unchanged
      {{10, -60}, {0, -60}},     // a gap at the left while the right overhangs
      {{-200, -60}, {-160, -60}},  // a gap at the right
      {{-900, -60}, {-160, -60}},  // wholly left of the canvas
  };
  for (const Case& c : cases) EXPECT_EQ(g.ClampCanvasOffset(c.in), c.out) << c.in.x;
  EXPECT_EQ(AlignDown4(-7), -4);
  EXPECT_EQ(AlignUpMinusOne4(9), 7);
  EXPECT_EQ(AlignUpMinusOne4(11), 11);
  EXPECT_EQ(AlignUpMinusOne4(0), 0);
  EXPECT_EQ(FormatKiloValue(999), "999");
  EXPECT_EQ(FormatKiloValue(1050), "1k");
  EXPECT_EQ(FormatKiloValue(1500), "1.5k");
  EXPECT_EQ(FormatKiloValue(2000), "2k");
}

gdi::Dib Numbered(int w, int h) {
  gdi::Dib d(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d.setPixel(x, y, gdi::RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7));
  return d;
}

TEST(FrameComposeTest, StretchMirrorsAndScalesByNearestPixel) {
  const gdi::Dib src = Numbered(6, 4);
  gdi::Dib both(6, 4, 24);
  ASSERT_TRUE(StretchDib24(src, both, true, true));
  EXPECT_EQ(both.pixel(0, 0), src.pixel(5, 3));
  EXPECT_EQ(both.pixel(5, 1), src.pixel(0, 2));
  gdi::Dib half(3, 2, 24);
  ASSERT_TRUE(StretchDib24(src, half, false, false));
  EXPECT_EQ(half.pixel(1, 1), src.pixel(2, 2));
  gdi::Dib grey(6, 4, 8);
  EXPECT_FALSE(StretchDib24(src, grey, false, false));
}

TEST(FrameComposeTest, CanvasIsFilledAndTheImageClipped) {
  const gdi::Dib image = Numbered(4, 3);
  gdi::Dib canvas(6, 5, 24);
  ASSERT_TRUE(PlaceOnCanvas24(image, canvas, 3, -1, gdi::RGB(128, 128, 128)));
  EXPECT_EQ(canvas.pixel(0, 0), gdi::RGB(128, 128, 128));
  EXPECT_EQ(canvas.pixel(3, 0), image.pixel(0, 1));
  EXPECT_EQ(canvas.pixel(5, 1), image.pixel(2, 2));
  EXPECT_EQ(canvas.pixel(4, 2), gdi::RGB(128, 128, 128));
}

TEST(ConvFcOpenErr2StrTest, ServerCodesBecomeTheOpenErrorText) {
  const CConvFcOpenErr2Str map;
  EXPECT_EQ(map.ErrorText("/d/a.pkv", ulvo::ulvoException("f", 1, 4, 0, "crc")), "/d/a.pkv, FcErrNo:004, CRC error");
  // The system's message of an operating-system error follows.
  EXPECT_EQ(map.ErrorText("/d/a.pkv", ulvo::ulvoException("f", 1, 1, 2, "open")),
            "/d/a.pkv, FcErrNo:001, file open error, OsErrNo:2, No such file or directory");
  // A code without a text keeps its place, with nothing after it.
  EXPECT_EQ(map.ErrorText("/d/a.pkv", ulvo::ulvoException("f", 1, 4012, 0, "")), "/d/a.pkv, FcErrNo:4012, ");
  EXPECT_EQ(map.ErrorText("/d/a.pkv", ulvo::ulvoException("f", 1, 7, 0, "")), "/d/a.pkv, FcErrNo:007, PKVD Header write error");
  // Library errors name the library and its result.
  EXPECT_EQ(map.ErrorTextEx("/d/a.pkv", ulvo::ulvoExceptionEx(211, "pcb_init error!", 0, 0x1234, "PCBFc", 3)),
            "/d/a.pkv, FcErrNo:211, PCB init error[0x00001234]");
  EXPECT_EQ(map.ErrorTextEx("/d/a.pkv", ulvo::ulvoExceptionEx(210, "load", 0, 0, "SDCFc", 3)),
            "/d/a.pkv, FcErrNo:210, SDC.dll load error");
}

}  // namespace
}  // namespace pelmora
