#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include "platform/gdi/FontFaces.h"
#include "platform/testing/TestApplication.h"

using namespace platform::gdi;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class DeviceContextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::testing::TestApplication();  // fonts need the application object
  }

  // A white bitmap of the given depth selected into a fresh memory context.
  void make(int bits, int width = 40, int height = 30) {
    dc = std::make_unique<DC>();
    bitmap = std::make_unique<Bitmap>(Dib(width, height, bits));
    dc->SelectObject(bitmap.get());
    dc->FillRect(RECT{0, 0, width, height}, CreateSolidBrush(kWhite));
  }

  std::unique_ptr<DC> dc;
  BitmapPtr bitmap;
};

}  // namespace

TEST_F(DeviceContextTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    make(bits);
    Pen red = CreatePen(PS_SOLID, 1, kRed);
    Brush blue = CreateSolidBrush(kBlue);
    const Pen* oldPen = dc->SelectObject(&red);
    const Brush* oldBrush = dc->SelectObject(&blue);
    ASSERT_TRUE(dc->Rectangle(5, 4, 15, 10));
    EXPECT_EQ(dc->SelectObject(oldPen), &red);
    EXPECT_EQ(dc->SelectObject(oldBrush), &blue);
    const Dib& dib = bitmap->dib();  // picture coordinates: row 0 is the top row
    EXPECT_EQ(dib.pixel(5, 4), kRed);
    EXPECT_EQ(dib.pixel(14, 9), kRed);  // right and bottom edges excluded
    EXPECT_EQ(dib.pixel(15, 9), kWhite);
    EXPECT_EQ(dib.pixel(14, 10), kWhite);
    EXPECT_EQ(dib.pixel(10, 7), kBlue);
    EXPECT_EQ(dc->GetPixel(10, 7), kBlue);
  }
}

TEST_F(DeviceContextTest, LineEllipseAndPolygonTouchTheExpectedPixels) {
  make(24);
  Pen red = CreatePen(PS_SOLID, 1, kRed);
  dc->SelectObject(&red);
  dc->MoveTo(2, 3);
  ASSERT_TRUE(dc->LineTo(20, 3));
  EXPECT_EQ(bitmap->dib().pixel(2, 3), kRed);
  EXPECT_EQ(bitmap->dib().pixel(12, 3), kRed);
  EXPECT_EQ(bitmap->dib().pixel(12, 4), kWhite);
  EXPECT_EQ(bitmap->dib().pixel(19, 3), kRed);
  EXPECT_EQ(bitmap->dib().pixel(20, 3), kWhite);  // the end point is left out

  Brush blue = CreateSolidBrush(kBlue);
  dc->SelectObject(&blue);
  ASSERT_TRUE(dc->Ellipse(10, 10, 30, 30));
  EXPECT_EQ(dc->GetPixel(20, 20), kBlue);  // centre filled
  EXPECT_EQ(dc->GetPixel(11, 11), kWhite);  // corner of the box stays clear
  EXPECT_EQ(dc->GetPixel(10, 20), kRed);    // leftmost point of the outline

  dc->SelectObject(GetStockPen(NULL_PEN));
  POINT triangle[] = {{0, 29}, {8, 29}, {0, 21}};
  ASSERT_TRUE(dc->Polygon(triangle, 3));
  EXPECT_EQ(dc->GetPixel(2, 27), kBlue);
  EXPECT_EQ(dc->GetPixel(7, 22), kWhite);
}

TEST_F(DeviceContextTest, TextIsDrawnInsideItsRectangleWithTheTextColour) {
  make(24, 120, 40);
  Font font = CreateFont(20, 0, 0, 0, FW_BOLD, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  dc->SelectObject(&font);
  dc->SetTextColor(kRed);
  dc->SetBkColor(kBlue);
  RECT box{10, 10, 110, 30};
  dc->FillRect(box, CreateSolidBrush(kBlue));
  EXPECT_GT(dc->DrawText("Frame", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS), 0);
  int reddish = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      COLORREF c = dc->GetPixel(x, y);
      bool inBox = x >= 10 && x < 110 && y >= 10 && y < 30;
      if (GetRValue(c) > 200 && GetBValue(c) < 60) ++reddish;
      if (!inBox && c != kWhite) ++outside;
    }
  EXPECT_GT(reddish, 20);
  EXPECT_EQ(outside, 0);

  SIZE extent = dc->GetTextExtent("Frame");
  EXPECT_GT(extent.cx, 20);
  RECT measure{0, 0, 0, 0};
  dc->DrawText("Frame", measure, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(measure.right, extent.cx);

  // Opaque text over white paints the background colour behind the glyphs.
  dc->SetBkMode(OPAQUE);
  dc->TextOut(0, 0, "ID");
  EXPECT_EQ(dc->GetPixel(0, 0), kBlue);
}

TEST_F(DeviceContextTest, BlitsCopyAndScaleBetweenBitmapsOfDifferentRowOrder) {
  make(32, 4, 4);
  dc->SetPixel(0, 0, kRed);
  dc->SetPixel(3, 3, kBlue);

  DC target;
  BITMAPINFOHEADER topDown;
  topDown.biWidth = 8;
  topDown.biHeight = -8;
  topDown.biBitCount = 24;
  BitmapPtr big = CreateDIBSection(topDown, nullptr, nullptr);
  target.SelectObject(big.get());
  ASSERT_TRUE(target.BitBlt(1, 1, 4, 4, dc.get(), 0, 0, SRCCOPY));
  EXPECT_EQ(big->dib().pixel(1, 1), kRed);
  EXPECT_EQ(big->dib().pixel(4, 4), kBlue);

  target.SetStretchBltMode(COLORONCOLOR);
  ASSERT_TRUE(target.StretchBlt(0, 0, 8, 8, dc.get(), 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(big->dib().pixel(0, 0), kRed);
  EXPECT_EQ(big->dib().pixel(1, 1), kRed);
  EXPECT_EQ(big->dib().pixel(7, 7), kBlue);
  EXPECT_EQ(big->dib().pixel(6, 6), kBlue);
  EXPECT_EQ(big->dib().pixel(2, 2), kWhite);

  EXPECT_FALSE(target.BitBlt(0, 0, 2, 2, dc.get(), 0, 0, 0x00EE0086));  // unsupported operation
}

TEST_F(DeviceContextTest, PaletteBitmapGetsNearestEntriesAfterFlush) {
  make(8, 10, 10);
  Brush black = CreateSolidBrush(RGB(0, 0, 0));
  dc->FillRect(RECT{0, 0, 5, 10}, black);
  dc->Flush();
  EXPECT_EQ(bitmap->dib().scanLine(0)[0], 0);
  EXPECT_EQ(bitmap->dib().scanLine(0)[9], 255);  // white in the grey ramp
}

TEST_F(DeviceContextTest, SelectionRulesAndVanishingBitmap) {
  make(24, 4, 4);
  auto other_ = std::make_unique<DC>();
  DC& other = *other_;
  EXPECT_TRUE(DC::isDeviceContext(&other));
  EXPECT_FALSE(DC::isDeviceContext(bitmap.get()));
  EXPECT_FALSE(DC::isDeviceContext(nullptr));
  EXPECT_EQ(other.SelectObject(bitmap.get()), nullptr);  // already selected elsewhere
  EXPECT_EQ(dc->SelectObject(static_cast<Bitmap*>(nullptr)), nullptr);
  bitmap.reset();  // goes away while selected
  EXPECT_EQ(dc->GetCurrentBitmap(), nullptr);
  EXPECT_FALSE(dc->Rectangle(0, 0, 2, 2));
  EXPECT_EQ(dc->GetPixel(0, 0), CLR_INVALID);
  const void* gone = other_.get();
  other_.reset();
  EXPECT_FALSE(DC::isDeviceContext(gone));
}

TEST_F(DeviceContextTest, DrawsIntoACallersImage) {
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    DC dc(image);
    dc.FillRect(RECT{0, 0, 3, 3}, CreateSolidBrush(kRed));
  }
  EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));
}

TEST_F(DeviceContextTest, BottomUpAndTopDownBitmapsGetTheSamePicture) {
  auto draw = [](int32_t height) {
    BITMAPINFOHEADER header;
    header.biWidth = 64;
    header.biHeight = height;
    header.biBitCount = 32;
    BitmapPtr bitmap = CreateDIBSection(header, nullptr, nullptr);
    DC dc;
    dc.SelectObject(bitmap.get());
    dc.FillRect(RECT{0, 0, 64, 48}, CreateSolidBrush(kWhite));
    Pen pen = CreatePen(PS_SOLID, 1, kRed);
    Brush brush = CreateHatchBrush(HS_DIAGCROSS, kBlue);
    Font font = CreateFont(-14, 0, 0, 0, FW_NORMAL, true, false, false, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SelectObject(&font);
    dc.Rectangle(2, 3, 30, 20);
    dc.Ellipse(33, 1, 60, 25);
    POINT zigzag[] = {{1, 47}, {10, 30}, {20, 45}, {30, 28}};
    dc.Polyline(zigzag, 4);
    dc.SetTextColor(RGB(0, 128, 0));
    dc.TextOut(32, 28, "Tg");
    dc.SelectObject(static_cast<const Pen*>(nullptr));
    return bitmap;
  };
  BitmapPtr up = draw(48), down = draw(-48);
  int differing = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) differing += up->dib().pixel(x, y) != down->dib().pixel(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(up->dib().pixel(2, 3), kRed);  // top-left corner of the rectangle
}

TEST_F(DeviceContextTest, PixelCopiesSeeWhatASelectedPaletteBitmapHolds) {
  make(8, 4, 2);
  dc->FillRect(RECT{0, 0, 2, 2}, CreateSolidBrush(RGB(0, 0, 0)));
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biBitCount = 24;
  uint8_t rows[24] = {};
  // No Flush: reading the bits through GetDIBits brings the drawing in first.
  ASSERT_EQ(GetDIBits(bitmap.get(), 0, 2, rows, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[9], 255);

  // Rows written from outside are what later drawing starts from.
  uint8_t white[24];
  std::fill(std::begin(white), std::end(white), 255);
  ASSERT_EQ(SetDIBits(bitmap.get(), 0, 2, white, &info, DIB_RGB_COLORS), 2);
  dc->SetPixel(3, 0, RGB(0, 0, 0));
  dc->Flush();
  EXPECT_EQ(bitmap->dib().scanLine(1)[0], 255);  // stayed white, not the earlier black
  EXPECT_EQ(bitmap->dib().scanLine(0)[3], 0);
}

// The Windows faces the texts name are drawn with the free fonts mapped for them, whatever the
// machine's font configuration would pick for the Windows name (with the URW fonts installed,
// "Arial" is Nimbus Sans there): in the drawing surface and in every widget font of a program.
TEST_F(DeviceContextTest, WindowsFacesAreDrawnWithTheirMappedFonts) {
  ASSERT_EQ(MissingMappedFonts(), std::vector<std::string>{}) << "scripts/setup installs them";
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {
      {"Arial", "Liberation Sans"},
      {"arial", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Courier New", "Liberation Mono"},
      {"FixedSys", "Liberation Mono"},
      {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", "IPAPGothic"},
      {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", "IPAGothic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    EXPECT_EQ(MappedFontFamilies(c.face).front(), c.family);
    QFont widget(QString::fromUtf8(c.face), 9);  // a widget's font as a dialog names it
    EXPECT_EQ(QFontInfo(widget).family(), QString::fromUtf8(c.family));
  }
  EXPECT_EQ(MappedFontFamilies("Unmapped Face").front(), "Unmapped Face");

  // The drawing surface: "Arial" measures as the mapped font does.
  make(24, 200, 40);
  Font arial = CreateFont(-17, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  dc->SelectObject(&arial);
  QFont sans(QStringLiteral("Liberation Sans"));
  sans.setPixelSize(17);
  sans.setHintingPreference(QFont::PreferNoHinting);
  EXPECT_EQ(dc->GetTextExtent("Shutter 1/1000").cx, QFontMetrics(sans).horizontalAdvance(QStringLiteral("Shutter 1/1000")));
}
