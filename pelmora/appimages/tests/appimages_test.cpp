#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pelmora/appimages/CompositeEntry.h"
#include "common/superimpose/PictureFile.h"
#include "pelmora/appimages/SuperimposeImage.h"
#include "platform/gdi/BmpFile.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/VeyTiffFile.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pg = platform::gdi;

// A 24-bit picture whose left half is red and right half white.
pg::Dib TwoColourPicture(int width, int height) {
  pg::Dib dib(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) dib.setPixel(x, y, x < width / 2 ? pg::RGB(255, 0, 0) : pg::RGB(255, 255, 255));
  return dib;
}

class PictureFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("appimages_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string WriteBmp(const std::string& name, int width, int height) {
    const std::string path = (dir_ / name).string();
    EXPECT_EQ(pg::writeBmpFile(path, TwoColourPicture(width, height)), pg::BmpStatus::Ok);
    return path;
  }
  std::string WriteJpeg(const std::string& name, int width, int height) {
    pg::Dib dib = TwoColourPicture(width, height);
    ulvo::JpegBlock image;
    uint32_t length = 0;
    EXPECT_EQ(ulvo::JpegEncodeImage(dib.bits(), width, height, image, length, 90, 0), 0);
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), length);
    return path;
  }
  std::string WriteTiff(const std::string& name, int width, int height) {
    pg::Dib dib = TwoColourPicture(width, height);
    ulvo::VeyTiffFile tiff;
    EXPECT_TRUE(tiff.WriteDib(dib.header(), dib.bits()));
    const std::string path = (dir_ / name).string();
    EXPECT_EQ(tiff.Save(path), 1);
    return path;
  }
  fs::path dir_;
};

TEST(SuperimposeTargetSize, TheSizeOptionPicksTheWidthAndScalesTheHeight) {
  struct Case {
    int option, width, height, expectedWidth, expectedHeight;
  } cases[] = {
      {1, 236, 100, 118, 50},
      {1, 100, 33, 118, 38},  // 33 x 1.18 truncated
      {0, 156, 100, 78, 50},
      {2, 88, 10, 176, 20},
      {3, 236, 100, 236, 100},
      {7, 236, 100, 236, 100},
  };
  ConversionSettings settings;
  CSuperimposeImage image(settings);
  for (const Case& c : cases) {
    settings.spiImgSize = c.option;
    int w = c.width, h = c.height;
    image.GetSuperimposeTargetSize(w, h);
    EXPECT_EQ(w, c.expectedWidth) << "option " << c.option;
    EXPECT_EQ(h, c.expectedHeight) << "option " << c.option;
  }
}

TEST(SuperimposeGrey, LumaWeightsAndZeroedRowFiller) {
  pg::Dib dib(5, 2, 24);
  dib.setPixel(0, 0, pg::RGB(255, 255, 255));
  dib.setPixel(1, 0, pg::RGB(255, 0, 0));
  dib.setPixel(2, 0, pg::RGB(0, 255, 0));
  dib.setPixel(3, 0, pg::RGB(0, 0, 255));
  // Garbage in the source's row filler must not reach the grey bitmap.
  dib.scanLine(0)[15] = 0x77;
  pg::BitmapPtr grey = CSuperimposeImage::MakeGreyBitmap(std::make_unique<pg::Bitmap>(std::move(dib)));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->bitCount(), 24);
  EXPECT_EQ(grey->width(), 5);
  const uint8_t* top = grey->dib().scanLine(0);
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[3], 76);
  EXPECT_EQ(top[6], 149);
  EXPECT_EQ(top[9], 29);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(top[3 + c], 76);
  // 5 pixels: 15 bytes and one filler byte per row.
  EXPECT_EQ(grey->dib().stride(), 16u);
  EXPECT_EQ(top[15], 0);
  EXPECT_EQ(grey->dib().scanLine(1)[15], 0);
}

TEST_F(PictureFolder, TheSuperimposePictureLoadsIntoBothBitmaps) {
  ConversionSettings settings;
  settings.spiImgSize = 1;
  CSuperimposeImage image(settings);
  int failures = 0;
  image.onLoadFailure = [&] { ++failures; };
  EXPECT_EQ(image.GetSuperimposeBitmap(false), nullptr);

  image.LoadSuperimposeImage(WriteBmp("logo.bmp", 236, 100), true);
  ASSERT_TRUE(image.HasImage());
  pg::HBITMAP colour = image.GetSuperimposeBitmap(false);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->width(), 118);
  EXPECT_EQ(colour->height(), 50);
  pg::BitmapPtr grey = image.CopySuperimposeBitmap(true);
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->bitCount(), 24);
  EXPECT_EQ(grey->width(), 118);
  // Red on the left turns grey 76, white on the right stays white.
  EXPECT_EQ(grey->dib().pixel(5, 25), pg::RGB(76, 76, 76));
  EXPECT_EQ(grey->dib().pixel(110, 25), pg::RGB(255, 255, 255));

  // A JPEG picture replaces it.
  image.LoadSuperimposeImage(WriteJpeg("logo.jpg", 100, 33), true);
  EXPECT_EQ(image.GetImageBitmap()->width(), 100);
  EXPECT_EQ(image.GetSuperimposeBitmap(true)->height(), 38);

  // A file that does not load keeps the picture; only a reported load calls the failure hook.
  std::ofstream(dir_ / "broken.jpg") << "not a picture";
  image.LoadSuperimposeImage((dir_ / "broken.jpg").string(), false);
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(image.LoadQuietly((dir_ / "missing.bmp").string()));
  image.LoadSuperimposeImage((dir_ / "broken.jpg").string(), true);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(image.GetImageBitmap()->width(), 100);

  // The option is read whenever the bitmaps are made.
  settings.spiImgSize = 3;
  EXPECT_EQ(image.GetSuperimposeBitmap(false)->width(), 100);

  // A bitmap handed in is replaced by the picture's own at the next ask, even at the same size.
  image.SetColourBitmap(pg::CreateCompatibleBitmap(7, 5));
  EXPECT_EQ(image.GetSuperimposeBitmap(false)->width(), 100);
  pg::BitmapPtr sameSize = pg::CreateCompatibleBitmap(100, 33);
  const pg::HBITMAP handedIn = sameSize.get();
  image.SetGreyBitmap(std::move(sameSize));
  EXPECT_NE(image.GetSuperimposeBitmap(true), handedIn);
}

TEST(CompositeKey, CodeCidAndCameraNumber) {
  struct Case {
    const char* code;
    const char* cid;
    const char* number;
    const char* key;
  } cases[] = {
      {"qv8", "3", "", "qv8_00030"},
      {"qv8", "3", "2", "qv8_00032"},
      {" jdr5 ", " 12 ", " ", "jdr500120"},
      {"jd", "7", "", "jd__00070"},
      {"voka1", "123", "0", "voka101230"},
  };
  for (const Case& c : cases) {
    CTormavexJdTblCmpst entry;
    entry.devType = c.code;
    entry.cid = c.cid;
    entry.camNoText = c.number;
    EXPECT_EQ(entry.GetCameraKey(), c.key);
  }
}

TEST_F(PictureFolder, CompositeSettingsRoundTripThroughTheOptionsFile) {
  const std::string ini = (dir_ / "Pelmora.ini").string();
  CTormavexJdTblCmpst entry;
  entry.devType = "qv8";
  entry.cid = "3";
  ulvo::WIniFile writer(ini);
  struct Case {
    const char* value;
    bool taken;
  } cases[] = {
      {"/pictures/site.bmp,Height", true},
      {"/pictures/site.bmp,Width", true},
      {"/pictures/site.bmp", false},
      {"/pictures/site.bmp,Height,x", false},
      {"/pictures/site.bmp,height", false},
      {"ab,Width", false},
      {"", false},
  };
  for (const Case& c : cases) {
    entry.imagePath = "unchanged";
    entry.fitByHeight = false;
    writer.WriteString(kCompositeSection, "qv8_00030", c.value);
    EXPECT_EQ(entry.LoadSettings(ini), c.taken) << c.value;
    if (c.taken) {
      EXPECT_EQ(entry.imagePath, "/pictures/site.bmp");
      EXPECT_EQ(entry.fitByHeight, std::string(c.value).ends_with("Height"));
    } else {
      EXPECT_EQ(entry.imagePath, "unchanged") << c.value;
    }
  }
  entry.imagePath = "/pictures/other.jpg";
  entry.fitByHeight = true;
  ASSERT_TRUE(entry.SaveSettings(ini));
  EXPECT_EQ(ulvo::RIniFile(ini).GetString(kCompositeSection, "qv8_00030", ""), "/pictures/other.jpg,Height");
  // An empty path writes nothing: the earlier value stays.
  entry.imagePath.clear();
  EXPECT_TRUE(entry.SaveSettings(ini));
  EXPECT_EQ(ulvo::RIniFile(ini).GetString(kCompositeSection, "qv8_00030", ""), "/pictures/other.jpg,Height");
}

TEST_F(PictureFolder, CompositeBitmapsLoadByExtensionAndCopiesLoadTheirOwn) {
  CTormavexJdTblCmpst entry;
  const std::string bmp = WriteBmp("site.bmp", 20, 10);
  EXPECT_TRUE(entry.LoadBitmap(WriteTiff("site.TIF", 30, 12)));
  EXPECT_EQ(entry.GetBitmap()->width(), 30);
  EXPECT_TRUE(entry.LoadBitmap(WriteJpeg("site.JpG", 16, 8)));
  EXPECT_EQ(entry.GetBitmap()->width(), 16);
  // Only the last three characters count; failures keep the bitmap held before.
  EXPECT_FALSE(entry.LoadBitmap(WriteJpeg("site.jpeg", 8, 8)));
  EXPECT_FALSE(entry.LoadBitmap(WriteTiff("site.tiff", 8, 8)));
  EXPECT_FALSE(entry.LoadBitmap((dir_ / "missing.bmp").string()));
  EXPECT_FALSE(entry.LoadBitmap(""));
  EXPECT_EQ(entry.GetBitmap()->width(), 16);

  ASSERT_TRUE(entry.LoadBitmap(bmp));
  entry.imagePath = bmp;
  entry.fitByHeight = true;
  auto copy = std::make_unique<CTormavexJdTblCmpst>(entry);
  ASSERT_NE(copy->GetBitmap(), nullptr);
  EXPECT_NE(copy->GetBitmap(), entry.GetBitmap());
  EXPECT_TRUE(copy->fitByHeight);
  copy.reset();
  EXPECT_TRUE(pg::Bitmap::isBitmap(entry.GetBitmap()));

  // Assignment replaces the target's own bitmap; an entry without a bitmap copies none.
  CTormavexJdTblCmpst other;
  ASSERT_TRUE(other.LoadBitmap(WriteJpeg("x.jpg", 8, 8)));
  other = CTormavexJdTblCmpst();
  EXPECT_EQ(other.GetBitmap(), nullptr);
  EXPECT_EQ(other.camNo, -1);
  EXPECT_EQ(other.flag, 1);
  other = entry;
  ASSERT_NE(other.GetBitmap(), nullptr);
  EXPECT_EQ(other.GetBitmap()->width(), 20);
}

TEST_F(PictureFolder, DamagedOrForeignFilesGiveNoBitmap) {
  std::ofstream(dir_ / "text.bmp") << "BM but nothing else";
  std::ofstream(dir_ / "plain.txt") << "hello";
  EXPECT_EQ(LoadPictureFile((dir_ / "text.bmp").string()), nullptr);
  EXPECT_EQ(LoadPictureFile((dir_ / "plain.txt").string()), nullptr);
  EXPECT_EQ(LoadPictureFile((dir_ / "none").string()), nullptr);
  // A JPEG cut short does not decode.
  const std::string jpeg = WriteJpeg("cut.jpg", 64, 64);
  fs::resize_file(jpeg, 40);
  EXPECT_EQ(LoadPictureFile(jpeg), nullptr);
  // A small JPEG whose frame header declares 16000 x 16000: larger than the largest image, so
  // refused before anything is allocated for it.
  const std::string huge = WriteJpeg("huge.jpg", 64, 64);
  std::fstream file(huge, std::ios::in | std::ios::out | std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t sof = bytes.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  file.seekp(static_cast<std::streamoff>(sof + 5));
  file.write("\x3E\x80\x3E\x80", 4);  // height and width 16000, big-endian
  file.close();
  EXPECT_EQ(LoadPictureFile(huge), nullptr);
}

}  // namespace
}  // namespace pelmora
