// The JD document's live images: the ring-pixel band painted in place, the enlarged copy, the
// copy of a delivered image into the live bitmap (mirror, rotation, exposure colour, ring
// pixels, event mark), the live area and its size check, the context menu and the save types.

#include <cstdlib>
#include <filesystem>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/DeviceContext.h"

namespace jd_test {
namespace {

namespace gdi = platform::gdi;
using pelmora::CZeloDoc;
namespace jdid = pelmora::jdid;

constexpr uint8_t kFill = 0x11;

gdi::BitmapPtr FilledBitmap(int w, int h, int bits, uint8_t value = kFill) {
  auto bitmap = std::make_unique<gdi::Bitmap>(gdi::Dib(w, h, bits));
  std::fill(bitmap->bits(), bitmap->bits() + bitmap->dib().sizeImage(), value);
  return bitmap;
}

// A picture whose every pixel tells its place: red = x, green = y.
gdi::BitmapPtr PlacedBitmap(int w, int h) {
  auto bitmap = std::make_unique<gdi::Bitmap>(gdi::Dib(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bitmap->dib().setPixel(x, y, gdi::RGB(uint8_t(x), uint8_t(y), 7));
  return bitmap;
}

class LiveImageTest : public JdFixture {
 protected:
  LiveImageTest() {
    pelmora::CurrentZeloLiveHosts() = pelmora::ZeloLiveHosts{};
    camera->numbers[jdid::kRotation] = 0;
  }
  ~LiveImageTest() override { pelmora::CurrentZeloLiveHosts() = pelmora::ZeloLiveHosts{}; }
};

TEST_F(LiveImageTest, RingRowsArePaintedGreyInPixelMemoryAndEverythingElseIsKept) {
  struct Case {
    const char* name;
    int width, height, bits, magnification;
    int paintedRows;  // -1: the bitmap stays as it was
  };
  const Case cases[] = {
      {"width 640, five rows", 640, 8, 24, 1, 5},
      {"width 641, padding kept", 641, 8, 24, 1, 5},
      {"magnification 2, three rows", 640, 8, 24, 2, 3},
      {"magnification 4, two rows", 640, 8, 24, 4, 2},
      {"32-bit bitmap", 640, 8, 32, 1, -1},
      {"height 4 below five rows", 640, 4, 24, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.m_nLiveMagnification = c.magnification;
    gdi::BitmapPtr bitmap = FilledBitmap(c.width, c.height, c.bits);
    EXPECT_EQ(doc.DrawRingPixel(bitmap.get()), bitmap.get());
    const gdi::Dib& dib = bitmap->dib();
    const size_t rowBytes = static_cast<size_t>(c.width) * (c.bits / 8);
    for (int row = 0; row < c.height; ++row) {
      const uint8_t* line = dib.bits() + row * dib.stride();
      const bool painted = row < c.paintedRows;
      for (size_t i = 0; i < dib.stride(); ++i) {
        const uint8_t expected = painted && i < rowBytes ? 180 : kFill;
        ASSERT_EQ(line[i], expected) << "row " << row << " byte " << i;
      }
    }
  }
}

TEST_F(LiveImageTest, RingPixelModelsAndBurstWaitCountsFollowTheRawDeviceCode) {
  pelmora::ZeloLiveOptions options;
  options.kelvLiveEventCount = 2;
  pelmora::CurrentZeloLiveHosts().options = [&] { return options; };
  struct Case {
    const char* code;
    bool ring;
    int waits;
  };
  const Case cases[] = {{"jd6 ", true, 1}, {"jd6", false, 1}, {"jdr6", true, 1}, {"jhr6", true, 1},
                        {"jdr5", false, 1}, {"jdp5", false, 2}, {"jhq5", false, 2}, {"jdu5", false, 2},
                        {"jdu4", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    camera->texts[jdid::kDeviceType] = c.code;
    EXPECT_EQ(doc.HasRingPixels(), c.ring);
    EXPECT_EQ(doc.LiveBurstWaitCount(), c.waits);
  }
  options.kelvLiveEventCount = 0;
  camera->texts[jdid::kDeviceType] = "jdp5";
  EXPECT_EQ(doc.LiveBurstWaitCount(), 1) << "a count of 0 reads as 1";
}

TEST_F(LiveImageTest, MagnifiedCopiesStretchEveryPixel) {
  gdi::BitmapPtr source = PlacedBitmap(3, 2);
  gdi::BitmapPtr same = CZeloDoc::MagnifyBitmap(source.get(), 1);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->width(), 3);
  EXPECT_EQ(same->height(), 2);
  gdi::BitmapPtr twice = CZeloDoc::MagnifyBitmap(source.get(), 2);
  ASSERT_TRUE(twice);
  ASSERT_EQ(twice->width(), 6);
  ASSERT_EQ(twice->height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(twice->dib().pixel(x, y), source->dib().pixel(x / 2, y / 2)) << x << "," << y;
  EXPECT_FALSE(CZeloDoc::MagnifyBitmap(nullptr, 2));
  EXPECT_FALSE(CZeloDoc::MagnifyBitmap(source.get(), 0));
}

TEST_F(LiveImageTest, BothMirrorFlagsTurnTheLiveImageByHalfACircle) {
  const int w = 5, h = 3;
  gdi::BitmapPtr image = PlacedBitmap(w, h);
  doc.m_liveSetting.Parse("0 0 5 3 1 0");
  doc.flipLeftRight = 1;
  doc.flipTopBottom = 1;
  doc.DrawLiveImage(image.get());
  const gdi::HBITMAP live = doc.LiveBitmap();
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(doc.GetFrameBitmap(), live);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(live->dib().pixel(x, y), image->dib().pixel(w - 1 - x, h - 1 - y)) << x << "," << y;
  // One flag at a time mirrors one way only.
  doc.flipTopBottom = 0;
  doc.DrawLiveImage(image.get());
  EXPECT_EQ(doc.LiveBitmap()->dib().pixel(0, 0), image->dib().pixel(w - 1, 0));
  doc.flipLeftRight = 0;
  doc.flipTopBottom = 1;
  doc.DrawLiveImage(image.get());
  EXPECT_EQ(doc.LiveBitmap()->dib().pixel(0, 0), image->dib().pixel(0, h - 1));
}

TEST_F(LiveImageTest, ARotationOutsideQuarterTurnsLeavesTheLiveBitmapAfterColouring) {
  int coloured = 0;
  pelmora::CurrentZeloLiveHosts().exposureColour = [&](gdi::Bitmap&, int mode) {
    EXPECT_EQ(mode, 1);
    ++coloured;
  };
  doc.exposureDisplay = 1;
  doc.m_liveSetting.Parse("0 0 640 480 1 0");
  gdi::BitmapPtr first = PlacedBitmap(8, 4);
  doc.DrawLiveImage(first.get());
  const gdi::HBITMAP before = doc.LiveBitmap();
  ASSERT_NE(before, nullptr);
  const gdi::COLORREF pixel = before->dib().pixel(1, 1);
  camera->numbers[jdid::kRotation] = 45;
  gdi::BitmapPtr second = FilledBitmap(8, 4, 24, 0xEE);
  doc.DrawLiveImage(second.get());
  EXPECT_EQ(coloured, 2);
  EXPECT_EQ(doc.LiveBitmap(), before);
  EXPECT_EQ(before->dib().pixel(1, 1), pixel);
  // Not a bitmap, or an empty one: nothing happens at all.
  doc.DrawLiveImage(nullptr);
  doc.DrawLiveImage(reinterpret_cast<gdi::HBITMAP>(&coloured));
  EXPECT_EQ(coloured, 2);
}

TEST_F(LiveImageTest, ALiveFrameOfARingPixelModelIsDrawnMagnifiedMarkedAndSaved) {
  pelmora::ZeloLiveOptions options;
  options.showEventMark = 1;
  pelmora::CurrentZeloLiveHosts().options = [&] { return options; };
  camera->texts[jdid::kDeviceType] = "jdr6";
  camera->numbers[jdid::kMemoryEmpty] = 0;
  camera->numbers[3004] = 12;
  doc.m_nRecordingKind = 1;
  doc.SetCameraMode(3);
  doc.eventMarks.insert(pelmora::FramePos{0, 12});
  doc.m_liveSetting.Parse("0 0 640 480 2 0");  // delivered at 320 x 240: magnification 2
  gdi::BitmapPtr image = FilledBitmap(320, 240, 24, 0x40);
  doc.DrawLiveImage(image.get());
  EXPECT_EQ(doc.m_nLiveMagnification, 2);
  const gdi::HBITMAP live = doc.LiveBitmap();
  ASSERT_NE(live, nullptr);
  // Three ring rows at the bottom (the first rows of pixel memory), then the image.
  EXPECT_EQ(live->dib().pixel(10, 239), gdi::RGB(180, 180, 180));
  EXPECT_EQ(live->dib().pixel(10, 237), gdi::RGB(180, 180, 180));
  EXPECT_EQ(live->dib().pixel(10, 236), gdi::RGB(0x40, 0x40, 0x40));
  // The event mark: a yellow circle of 8 pixels in the top-right corner.
  EXPECT_EQ(live->dib().pixel(316, 4), gdi::RGB(255, 255, 0));
  EXPECT_EQ(live->dib().pixel(311, 4), gdi::RGB(0x40, 0x40, 0x40));
  EXPECT_EQ(live->dib().pixel(316, 9), gdi::RGB(0x40, 0x40, 0x40));

  const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT");
  const std::filesystem::path dir = folder ? folder : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "jd-live.bmp").string();
  ASSERT_TRUE(doc.SaveBitmapFile(path, live));
  gdi::Dib saved;
  ASSERT_EQ(gdi::readBmpFile(path, saved), gdi::BmpStatus::Ok);
  EXPECT_EQ(saved.width(), 640) << "written at the live magnification";
  EXPECT_EQ(saved.height(), 480);
}

TEST_F(LiveImageTest, TheLiveAreaTakesTheFrameSizeOfTheRecordingOrTheNextOne) {
  camera->texts[1065] = "0 0 1280 1024 2 0";
  camera->numbers[2004] = (640 << 16) | 480;
  camera->numbers[3006] = (320 << 16) | 240;
  camera->numbers[jdid::kMemoryEmpty] = 1;
  EXPECT_EQ(doc.GetLiveAreaText(5), "0 0 640 480 2 0");
  EXPECT_EQ(doc.GetLiveAreaText(2), "0 0 1280 1024 2 0") << "WAIT keeps the camera's text";
  camera->numbers[jdid::kMemoryEmpty] = 0;
  EXPECT_EQ(doc.GetLiveAreaText(3), "0 0 320 240 2 0") << "READY with a recording";
  EXPECT_EQ(doc.GetLiveAreaText(5), "0 0 640 480 2 0");
  camera->numbers[2004] = 0;
  EXPECT_EQ(doc.GetLiveAreaText(5), "0 0 1280 1024 2 0");
  camera->texts[1065] = "";
  EXPECT_EQ(doc.GetLiveAreaText(5), "");
}

TEST_F(LiveImageTest, TheLiveSizeCheckSendsTheAreaUntilTheBitmapAgrees) {
  camera->texts[1065] = "0 0 1280 1024 2 0";
  camera->numbers[2004] = (640 << 16) | 480;
  doc.SetCameraMode(5);
  ASSERT_EQ(doc.CreateLiveBitmap(), 1);
  ASSERT_NE(doc.LiveBitmap(), nullptr);
  EXPECT_EQ(doc.LiveBitmap()->width(), 640);
  doc.m_bLiveSizeCheck = 1;
  doc.CheckLiveBitmapSize();  // 640 / 2 is not the bitmap's 640
  EXPECT_EQ(doc.m_bLiveSizeCheck, 1);
  doc.CheckLiveBitmapSize();
  EXPECT_EQ(doc.m_bLiveSizeCheck, 1);
  EXPECT_EQ(std::count(camera->sets.begin(), camera->sets.end(), "1065=0 0 640 480 2 0"), 1)
      << "the second check found the camera's text equal already";
  camera->texts[1065] = "0 0 1280 1024 1 0";
  doc.CheckLiveBitmapSize();
  EXPECT_EQ(doc.m_bLiveSizeCheck, 0);
  // A camera text beyond any live image makes no bitmap.
  camera->numbers[2004] = static_cast<int32_t>((60000u << 16) | 60000u);
  EXPECT_EQ(doc.CreateLiveBitmap(), 0);
}

TEST_F(LiveImageTest, SaveTypesContextMenuAndCameraRecord) {
  doc.m_fileFilters.clear();
  doc.AddFileFilters();
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "AVI Files (*.avi)"}, {11, "AVI (Monochrome) Files (*.avi)"},
      {7, "TIFF (Monochrome  8bit) Sequence (*.tif)"}, {2, "TIFF (24bit) Sequence (*.tif)"},
      {6, "BMP (Monochrome) Sequence (*.bmp)"}, {3, "BMP (24bit) Sequence (*.bmp)"},
      {4, "JPEG Sequence (*.jpg)"}, {8, "TIFF16 (RAW) Sequence (*.tif)"},
      {9, "TIFF16 (Monochrome 16bit) Sequence (*.tif)"}, {10, "TIFF48 (48bit) Sequence (*.tif)"},
      {5, "Pkvd Files (*.pkv)"}};
  ASSERT_EQ(doc.m_fileFilters.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(doc.m_fileFilters[i].kind, expected[i].first);
    EXPECT_EQ(doc.m_fileFilters[i].description, expected[i].second);
  }
  EXPECT_EQ(doc.m_fileFilters[4].text1, "");

  // The camera record takes the segment and the EST text only for models that have them.
  camera->numbers[jdid::kCurrentSegment] = 3;
  pelmora::CZeloParam record;
  doc.m_nOptionFlags = 0;
  doc.FillCameraRecord(record);
  EXPECT_EQ(record.curSeg, "");
  EXPECT_EQ(record.estMode, "");
  doc.m_nOptionFlags = 1 | 2;
  doc.FillCameraRecord(record);
  EXPECT_EQ(record.curSeg, "3");
  EXPECT_EQ(record.estMode, doc.GetEstModeText());

  EXPECT_EQ(doc.GetContextMenuIndex(), 2);
  std::vector<int> disabled{99};
  Disconnect();
  doc.GetDisabledMenuItems(disabled);
  EXPECT_EQ(disabled, (std::vector<int>{3, 4, 5, 6, 7, 9, 12}));
}

TEST_F(LiveImageTest, CachedFeaturesOnlyJoinAndTheCameraWaitsForReady) {
  camera->numbers[jdid::kSegmentCount] = 4;
  camera->numbers[jdid::kRecEstMode] = -1;
  camera->numbers[jdid::kCurrentBlock] = 0;
  camera->numbers[jdid::kRecKnee] = 1;
  camera->texts[1065] = "0 0 1280 1024 4 0";
  doc.RefreshCachedSettings();
  EXPECT_EQ(doc.m_nOptionFlags, 1u | 4u | 8u);
  EXPECT_EQ(doc.m_liveSetting.decimation, 4);
  camera->numbers[jdid::kSegmentCount] = 0;
  camera->numbers[jdid::kRecEstMode] = 0;
  doc.RefreshCachedSettings();
  EXPECT_EQ(doc.m_nOptionFlags, 15u) << "a feature once seen stays";

  camera->numbers[1028] = 5;  // VIEW
  EXPECT_TRUE(doc.WaitForReady());
  EXPECT_EQ(camera->commands, (std::vector<std::string>{"Stop2"}));
  EXPECT_EQ(doc.m_strState, "READY");
  camera->numbers[1028] = 5;
  EXPECT_TRUE(doc.WaitUntilReadySleeping());
}

}  // namespace
}  // namespace jd_test
