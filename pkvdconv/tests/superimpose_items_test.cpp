// The batch library's superimposed items: the picture, shutter and camera values, event
// positions and the passed-event test.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "pkvdconv/BlockList.h"
#include "pkvdconv/SuperimposeItems.h"
#include "pkvdconv/tests/TestFiles.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/DeviceContext.h"
#include "ulvolib/image/JpegCodec.h"

namespace pkvdconv {
namespace {

namespace gdi = platform::gdi;
using pelmora::FramePos;

gdi::Dib Gradient(int w, int h) {
  gdi::Dib dib(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      dib.setPixel(x, y, gdi::RGB(static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 60));
  return dib;
}

TEST(SuperimposeItems, PictureScaledIntoCornerFour) {
  test::TempFolder dir;
  ASSERT_EQ(gdi::writeBmpFile(dir.File("logo.BMP"), Gradient(300, 150)), gdi::BmpStatus::Ok);
  SpiManager m;
  m.pictureShown = true;
  m.pictureSizeMode = 1;
  ASSERT_TRUE(m.LoadPicture(dir.File("logo.BMP"), true));  // upper-case ".BMP" is a bitmap
  ASSERT_NE(m.Picture(), nullptr);
  EXPECT_EQ(m.Picture()->width(), 118);
  EXPECT_EQ(m.Picture()->height(), 59);

  gdi::BITMAPINFOHEADER h;
  h.biWidth = 640;
  h.biHeight = 480;
  h.biBitCount = 24;
  gdi::BitmapPtr frame = gdi::CreateDIBSection(h, nullptr, nullptr);
  gdi::DC dc;
  dc.SelectObject(frame.get());
  m.Draw(dc, 640, 480);
  const int x = 640 - 118 - 4, y = 480 - 59 - 4;
  EXPECT_NE(frame->dib().pixel(x + 10, y + 10), gdi::RGB(0, 0, 0));
  EXPECT_EQ(frame->dib().pixel(x - 2, y + 10), gdi::RGB(0, 0, 0));
  EXPECT_EQ(frame->dib().pixel(x + 10, y - 2), gdi::RGB(0, 0, 0));
  dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  gdi::writeBmpFile(test::SampleFolder() + "/superimposed_picture.bmp", frame->dib());

  // Monochrome: every pixel of the picture grey.
  ASSERT_TRUE(m.LoadPicture(dir.File("logo.BMP"), false));
  const gdi::Dib& grey = m.Picture()->dib();
  const gdi::COLORREF c = grey.pixel(50, 20);
  EXPECT_EQ(gdi::GetRValue(c), gdi::GetGValue(c));
  EXPECT_EQ(gdi::GetGValue(c), gdi::GetBValue(c));
}

TEST(SuperimposeItems, JpegPicturesAndBrokenFiles) {
  test::TempFolder dir;
  const gdi::Dib dib = Gradient(64, 32);
  ulvo::JpegBlock jpeg;
  uint32_t length = 0;
  ASSERT_EQ(ulvo::JpegEncodeImage(dib.bits(), 64, 32, jpeg, length, 90, ulvo::kJpegDctIslow), 0);
  jpeg.resize(length);
  test::WriteBytes(dir.File("logo.jpg"), jpeg);
  SpiManager m;
  m.pictureSizeMode = 3;  // as loaded
  ASSERT_TRUE(m.LoadPicture(dir.File("logo.jpg"), true));
  EXPECT_EQ(m.Picture()->width(), 64);
  // A truncated or foreign file gives no picture and keeps the old one; the process lives on.
  std::vector<uint8_t> broken(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 3));
  test::WriteBytes(dir.File("broken.jpg"), broken);
  m.LoadPicture(dir.File("broken.jpg"), true);
  test::WriteText(dir.File("text.jpg"), "not a picture");
  EXPECT_FALSE(m.LoadPicture(dir.File("text.jpg"), true));
  EXPECT_FALSE(m.LoadPicture(dir.File("none.jpg"), true));
  ASSERT_NE(m.Picture(), nullptr);
  // A header announcing a picture larger than a bitmap may be is refused before anything is
  // allocated.
  std::vector<uint8_t> huge = jpeg;
  for (size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = 0x7F, huge[i + 6] = 0xFF;  // height 32767
      huge[i + 7] = 0x7F, huge[i + 8] = 0xFF;  // width 32767
      break;
    }
  test::WriteBytes(dir.File("huge.jpg"), huge);
  EXPECT_FALSE(m.LoadPicture(dir.File("huge.jpg"), true));
}

TEST(SuperimposeItems, ShutterAndCameraValues) {
  SpiManager m;
  const std::pair<const char*, const char*> shutters[] = {{"500", "500"}, {"2000", "2000us"}, {"250000", "99999us"}};
  for (const auto& [in, out] : shutters) {
    m.SetShutterValue(in);
    EXPECT_EQ(m.Items().Item(7)->valueText, out);
  }
  EXPECT_EQ(m.Items().Item(7)->labelText, "Shutter");
  m.SetCameraType("jdr5");
  EXPECT_EQ(m.Items().Item(6)->valueText, "jd-ZR5");
  m.SetCameraType("");
  EXPECT_EQ(m.Items().Item(6)->valueText, "***");
}

TEST(SuperimposeItems, EventPassed) {
  SpiManager m;
  SBILIST blocks(0, "1/0 240305120000 0 0 0..100", false);
  m.LoadEventPositions("10 20 x");
  EXPECT_TRUE(m.HasEvent(FramePos{0, 0}));  // a word that is no number counts as frame 0
  m.EventPassed(FramePos{0, 5}, blocks, 1);
  EXPECT_TRUE(m.EventPassed(FramePos{0, 15}, blocks, 1));
  EXPECT_FALSE(m.EventPassed(FramePos{0, 18}, blocks, 1));
  EXPECT_TRUE(m.EventPassed(FramePos{0, 9}, blocks, -1));
  // Forward past the end and round again.
  m.LoadEventPositions("98");
  m.EventPassed(FramePos{0, 95}, blocks, 1);
  EXPECT_TRUE(m.EventPassed(FramePos{0, 3}, blocks, 1));
  m.EventPassed(FramePos{0, 99}, blocks, 1);
  EXPECT_FALSE(m.EventPassed(FramePos{0, 3}, blocks, 1));  // wrapped past nothing
  // Backward past the start.
  m.EventPassed(FramePos{0, 3}, blocks, -1);
  EXPECT_TRUE(m.EventPassed(FramePos{0, 97}, blocks, -1));
}

}  // namespace
}  // namespace pkvdconv

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
