#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/superimpose/PictureFile.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/saveimage/SaveImage.h"
#include "platform/gdi/BmpFile.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pg = platform::gdi;
namespace pw = platform::window;

// Mean difference of the colour channels of two pictures of one size.
double MeanDifference(const pg::Dib& a, const pg::Dib& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const pg::COLORREF p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(pg::GetRValue(p) - pg::GetRValue(q)) + std::abs(pg::GetGValue(p) - pg::GetGValue(q)) +
             std::abs(pg::GetBValue(p) - pg::GetBValue(q));
    }
  }
  return sum / (3.0 * a.width() * a.height());
}

// Largest difference of one colour channel between two pictures of one size.
int MaxDifference(const pg::Dib& a, const pg::Dib& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const pg::COLORREF p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(pg::GetRValue(p) - pg::GetRValue(q)),
                       std::abs(pg::GetGValue(p) - pg::GetGValue(q)),
                       std::abs(pg::GetBValue(p) - pg::GetBValue(q))});
    }
  }
  return most;
}

class SaveImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("saveimage_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    out_ = out ? fs::path(out) : dir_ / "out";
    fs::create_directories(out_);
    InstallSaveImage();
  }
  void TearDown() override {
    SetFileDialogRunner(nullptr);
    fs::remove_all(dir_);
  }
  // Answers the next file dialog with `path` (empty: Cancel) and remembers the request.
  void Answer(const std::string& path) {
    SetFileDialogRunner([this, path](const FileDialogRequest& r, std::string& chosen) {
      request_ = r;
      chosen = path;
      return !path.empty();
    });
  }
  fs::path dir_;
  fs::path out_;
  FileDialogRequest request_;
};

TEST_F(SaveImageTest, TheCurrentFrameSavesInEachFormatAndReadsBack) {
  testkit::DocViewWorld world(dir_.string());
  world.options.option.snapRootFolder = dir_.string();
  world.options.conversion.quality = 9000;
  testkit::SyntheticDoc* doc = world.Open("scene.pkv", 50);
  ASSERT_NE(doc, nullptr);
  doc->SetCurrentPos({0, 17});
  pg::Dib shown = doc->GetFrameBitmapShared()->dib().convertTo(24);

  pw::MessageBoxScript script;
  Answer((out_ / "current-frame.bmp").string());
  ASSERT_TRUE(doc->SaveImageAs());
  EXPECT_FALSE(request_.open);
  EXPECT_EQ(request_.defaultExt, "bmp");
  EXPECT_TRUE(request_.overwritePrompt);
  EXPECT_EQ(request_.filter, kSaveImageFilter);
  EXPECT_EQ(fs::path(request_.fileName), dir_ / "scene");
  pg::Dib bmp;
  ASSERT_EQ(pg::readBmpFile((out_ / "current-frame.bmp").string(), bmp), pg::BmpStatus::Ok);
  EXPECT_EQ(bmp.bitCount(), 24);
  EXPECT_EQ(MaxDifference(bmp, shown), 0);

  Answer((out_ / "current-frame.tif").string());
  ASSERT_TRUE(doc->SaveImageAs());
  ulvo::TiffFile tiff;
  ASSERT_EQ(tiff.Read((out_ / "current-frame.tif").string(), 1), 1);
  EXPECT_EQ(tiff.GetBitsPerPixel(), 24u);
  pg::BitmapPtr fromTiff = tiff.CreateBitmap();
  ASSERT_TRUE(fromTiff);
  EXPECT_EQ(MaxDifference(fromTiff->dib(), shown), 0);

  // The extension chooses the writer whatever its case.
  Answer((out_ / "current-frame.JPG").string());
  ASSERT_TRUE(doc->SaveImageAs());
  fs::rename(out_ / "current-frame.JPG", out_ / "current-frame.jpg");
  pg::BitmapPtr fromJpeg = LoadPictureFile((out_ / "current-frame.jpg").string());
  ASSERT_TRUE(fromJpeg);
  EXPECT_LT(MeanDifference(fromJpeg->dib(), shown), 2.0);
  // QUALITY 9000 codes at 90, byte for byte as the coder gives it.
  ulvo::CJpeg coder;
  ASSERT_EQ(coder.Encode(shown.bits(), shown.width(), shown.height(), 90, 1, 2), 0);
  EXPECT_EQ(fs::file_size(out_ / "current-frame.jpg"), coder.GetLength());

  // Another extension, or Cancel, writes nothing.
  Answer((dir_ / "frame.png").string());
  EXPECT_FALSE(doc->SaveImageAs());
  EXPECT_FALSE(fs::exists(dir_ / "frame.png"));
  Answer("");
  EXPECT_FALSE(doc->SaveImageAs());
  EXPECT_TRUE(script.calls().empty());
}

TEST_F(SaveImageTest, WritersKeepTheFileLayoutsAndReportFailures) {
  pg::Dib small(3, 2, 32);
  small.setPixel(0, 0, pg::RGB(255, 0, 0));
  small.setPixel(2, 1, pg::RGB(0, 0, 255));
  pg::Bitmap bitmap(std::move(small));
  const fs::path bmp = dir_ / "small.bmp";
  ASSERT_TRUE(SaveBitmapFile(bmp.string(), &bitmap));
  // 3 x 2 pixels: rows of 12 bytes, 54 + 24 bytes in all.
  EXPECT_EQ(fs::file_size(bmp), 78u);
  pg::Dib back;
  ASSERT_EQ(pg::readBmpFile(bmp.string(), back), pg::BmpStatus::Ok);
  EXPECT_EQ(back.header().biSizeImage, 24u);
  EXPECT_EQ(back.pixel(0, 0), pg::RGB(255, 0, 0));
  EXPECT_EQ(back.pixel(2, 1), pg::RGB(0, 0, 255));

  ASSERT_TRUE(SaveTiffFile((dir_ / "grey.tif").string(), &bitmap, true));
  ulvo::TiffFile tiff;
  ASSERT_EQ(tiff.Read((dir_ / "grey.tif").string(), 1), 1);
  EXPECT_EQ(tiff.GetBitsPerPixel(), 8u);
  ASSERT_EQ(tiff.ImageData().size(), 6u);
  EXPECT_EQ(tiff.ImageData()[0], 76);  // red, top row first
  EXPECT_EQ(tiff.ImageData()[5], 29);  // blue

  EXPECT_EQ(JpegQualityOf(75), 75);
  EXPECT_EQ(JpegQualityOf(8000), 80);

  pw::MessageBoxScript script;
  const std::string nowhere = (dir_ / "missing" / "x.bmp").string();
  EXPECT_FALSE(SaveBitmapFile(nowhere, &bitmap));
  EXPECT_FALSE(SaveTiffFile((dir_ / "missing" / "x.tif").string(), &bitmap, false));
  EXPECT_FALSE(SaveJpegFile((dir_ / "missing" / "x.jpg").string(), &bitmap, 75));
  const auto calls = script.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].text, "Failed in the file opening. ");
  EXPECT_EQ(calls[1].text, "Failed in the file opening. ");
  EXPECT_EQ(calls[2].text.rfind("Can't open", 0), 0u) << calls[2].text;
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  // No bitmap: nothing to write, nothing written.
  EXPECT_FALSE(SaveBitmapFile((dir_ / "none.bmp").string(), nullptr));
  EXPECT_FALSE(fs::exists(dir_ / "none.bmp"));
}

}  // namespace
}  // namespace pelmora
