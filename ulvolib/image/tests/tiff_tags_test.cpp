// The further tags of the TIFF model, the sample and channel reductions, images from bitmaps
// and assignment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/VeyTiffFile.h"

using ulvo::TiffFile;
using ulvo::VeyTiffFile;
namespace fs = std::filesystem;

namespace {

class TiffTags : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tifftags-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// A 16-bit grey image of four samples, saved and read back (so StripByteCounts is there).
void LoadSixteenBit(VeyTiffFile& tiff, const std::string& path) {
  const uint16_t samples[4] = {300, 65535, 0, 256};
  VeyTiffFile made;
  ASSERT_TRUE(made.WriteImage(2, 2, 1, 16, samples));
  ASSERT_EQ(made.Save(path), 1);
  ASSERT_EQ(tiff.Read(path, 0), 1);
}

uint16_t Sample16(const TiffFile& tiff, size_t i) {
  return static_cast<uint16_t>(tiff.ImageData()[2 * i] | tiff.ImageData()[2 * i + 1] << 8);
}

TEST_F(TiffTags, GettersOfTheSuitesImage) {
  const uint8_t rgb[2 * 2 * 3] = {};
  VeyTiffFile tiff;
  ASSERT_TRUE(tiff.WriteImage(2, 2, 3, 24, rgb));
  EXPECT_EQ(tiff.GetXResolutionText(), "96/1");
  EXPECT_EQ(tiff.GetYResolutionText(), "96/1");
  EXPECT_EQ(tiff.GetSoftware(), VeyTiffFile::Software());
  EXPECT_EQ(tiff.GetNotice(), VeyTiffFile::Copyright());
  struct Case {
    const char* name;
    int64_t got, want;
  };
  const Case cases[] = {
      {"NewSubfileType", tiff.GetNewSubfileType(), 0},   {"Photometric", tiff.GetPhotometric(), 2},
      {"RowsPerStrip", tiff.GetRowsPerStrip(), 2},        {"Planar", tiff.GetPlanarConfiguration(), 1},
      {"ResolutionUnit", tiff.GetResolutionUnit(), 2},    {"BitDepthTag", tiff.GetBitDepthTag(), 24},
      {"Orientation (missing)", tiff.GetOrientation(), 0xFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_EQ(tiff.GetModel(), "");
  EXPECT_EQ(tiff.GetMake(), "");
  TiffFile::_Rational r;
  EXPECT_FALSE(tiff.GetRational(TiffFile::kReferenceBlackWhite, r));
  // A SHORT that does not fit 15 bits comes back sign-extended; a missing one as 0xFFFF.
  tiff.RemoveEntry(TiffFile::kResolutionUnit);
  EXPECT_EQ(tiff.GetResolutionUnit(), 0xFFFF);
  tiff.AddValue(TiffFile::kResolutionUnit, TiffFile::kShort, 0xFFFE);
  EXPECT_EQ(tiff.GetResolutionUnit(), -2);
}

TEST_F(TiffTags, TextsReplaceShortsAddAndRationalsAreCounted) {
  const uint8_t grey[4] = {1, 2, 3, 4};
  VeyTiffFile tiff;
  ASSERT_TRUE(tiff.WriteImage(2, 2, 1, 8, grey));
  // Texts of every length, the short ones stored in the entry itself, read back from a file.
  for (const std::string& text : {std::string(""), std::string("ab"), std::string("abc"), std::string(40, 'm')}) {
    tiff.SetModel(text);
    tiff.SetMake(text + "!");
    tiff.SetImageDescription("desc " + text);
    ASSERT_EQ(tiff.Save(Path("texts.tif")), 1);
    TiffFile back;
    ASSERT_EQ(back.Read(Path("texts.tif"), 0), 1);
    EXPECT_EQ(back.GetModel(), text);
    EXPECT_EQ(back.GetMake(), text + "!");
    EXPECT_EQ(back.GetImageDescription(), "desc " + text);
    EXPECT_EQ(back.FindEntry(TiffFile::kModel)->Count(), text.size() + 1);
  }
  EXPECT_EQ(tiff.Entries().back()->tag, TiffFile::kImageDescription);  // replaced: moved to the end

  tiff.SetOrientation(4);
  tiff.SetOrientation(1);
  int orientations = 0;
  for (const auto& e : tiff.Entries()) orientations += e->tag == TiffFile::kOrientation;
  EXPECT_EQ(orientations, 2);
  EXPECT_EQ(tiff.GetOrientation(), 4u);

  const TiffFile::_Rational six[6] = {{0, 1}, {255, 1}, {128, 1}, {255, 1}, {128, 1}, {255, 1}};
  tiff.SetReferenceBlackWhite(6, six);
  TiffFile::_Rational r;
  ASSERT_TRUE(tiff.GetRational(TiffFile::kReferenceBlackWhite, r));
  EXPECT_EQ(r.numerator, 0u);
  EXPECT_EQ(r.denominator, 1u);
  const size_t before = tiff.Entries().size();
  struct Refusal {
    void (TiffFile::*set)(uint32_t, const TiffFile::_Rational*);
    uint32_t count;
    int code;
    const char* message;
  };
  for (const Refusal& c : {Refusal{&TiffFile::SetReferenceBlackWhite, 5, 532, "different Reference BlackWhite parameter count."},
                           Refusal{&TiffFile::SetYCbCrCoefficients, 6, 529, "different YCbCrCofficients parameter count."}}) {
    try {
      (tiff.*c.set)(c.count, six);
      ADD_FAILURE() << c.message;
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, c.code);
      EXPECT_EQ(e.message, c.message);
    }
  }
  EXPECT_EQ(tiff.Entries().size(), before);
  tiff.SetYCbCrCoefficients(3, six);
  EXPECT_EQ(tiff.FindEntry(TiffFile::kYCbCrCoefficients)->Count(), 3u);
}

TEST_F(TiffTags, DateTimeWithASpaceOrAColon) {
  VeyTiffFile tiff;
  TiffFile::DateTimeRecord untouched;
  untouched.wYear = 7;
  tiff.GetDateTime(untouched);  // the suite's image has one; a bare model has none
  TiffFile bare;
  TiffFile::DateTimeRecord kept;
  kept.wYear = 7;
  bare.GetDateTime(kept);
  EXPECT_EQ(kept.wYear, 7);
  for (const char* text : {"2024:03:05 06:07:08", "2024:03:05:06:07:08"}) {
    tiff.SetDateTimeText(text);
    TiffFile::DateTimeRecord d;
    d.wMilliseconds = 9;
    tiff.GetDateTime(d);
    EXPECT_EQ(d.wYear, 2024) << text;
    EXPECT_EQ(d.wMonth, 3);
    EXPECT_EQ(d.wDay, 5);
    EXPECT_EQ(d.wHour, 6);
    EXPECT_EQ(d.wMinute, 7);
    EXPECT_EQ(d.wSecond, 8);
    EXPECT_EQ(d.wMilliseconds, 9);
  }
}

TEST_F(TiffTags, SamplesShiftedDownAndFramesAtADepth) {
  VeyTiffFile tiff;
  LoadSixteenBit(tiff, Path("sixteen.tif"));
  uint32_t w = 9, h = 9, spp = 9, bpp = 48;
  uint8_t* data = nullptr;
  // Asking for more than is stored hands the image out as it is.
  ASSERT_TRUE(tiff.GetFrameAtDepth(w, h, spp, bpp, data));
  EXPECT_EQ(bpp, 16u);
  EXPECT_EQ(data, tiff.ImageData().data());
  EXPECT_EQ(Sample16(tiff, 0), 300);
  // 8 bits of 16: shifted in place, BitsPerSample untouched.
  bpp = 8;
  ASSERT_TRUE(tiff.GetFrameAtDepth(w, h, spp, bpp, data));
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 2u);
  EXPECT_EQ(spp, 1u);
  EXPECT_EQ(bpp, 8u);
  const uint16_t want[4] = {1, 255, 0, 1};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Sample16(tiff, i), want[i]) << i;
  EXPECT_EQ(tiff.GetBitsPerPixel(), 16u);

  // An image set up and not saved has no StripByteCounts: nothing is shifted.
  const uint16_t samples[2] = {300, 400};
  VeyTiffFile fresh;
  ASSERT_TRUE(fresh.WriteImage(2, 1, 1, 16, samples));
  fresh.ShiftSamplesDown(8);
  EXPECT_EQ(Sample16(fresh, 0), 300);
  // No image: zeros and false.
  VeyTiffFile empty;
  bpp = 8;
  EXPECT_FALSE(empty.GetFrameAtDepth(w, h, spp, bpp, data));
  EXPECT_EQ(w + h + spp, 0u);
}

TEST_F(TiffTags, ReducedToOneChannelTheFileDescribesIt) {
  std::vector<uint8_t> rgb(4 * 3 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 5);
  VeyTiffFile tiff;
  ASSERT_TRUE(tiff.WriteImage(4, 3, 3, 24, rgb.data()));
  ASSERT_EQ(tiff.Save(Path("rgb.tif")), 1);
  VeyTiffFile loaded;
  ASSERT_EQ(loaded.Read(Path("rgb.tif"), 0), 1);
  loaded.RemoveEntry(TiffFile::kPhotometric);  // a missing PhotometricInterpretation is no grey image
  EXPECT_EQ(loaded.ReduceToOneChannel(), 0);
  ASSERT_EQ(loaded.ImageData().size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(loaded.ImageData()[i], rgb[3 * i]) << i;
  EXPECT_EQ(loaded.GetSamplesPerPixel(), 1u);
  EXPECT_EQ(loaded.GetBitsPerPixel(), 8u);
  EXPECT_EQ(loaded.GetPhotometric(), 1);
  EXPECT_EQ(loaded.GetStripByteCountTotal(), 12u);
  EXPECT_EQ(loaded.GetBitDepthTag(), 8u);
  ASSERT_EQ(loaded.Save(Path("reduced.tif")), 1);
  // Reading it back, and (where the tool is installed) tiffinfo, see one 8-bit channel.
  VeyTiffFile back;
  ASSERT_EQ(back.Read(Path("reduced.tif"), 0), 1);
  EXPECT_EQ(back.GetImageSize(), 12u);
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(Path("reduced.tif"), fs::path(out) / "reduced_one_channel.tif", fs::copy_options::overwrite_existing);
  }
  if (std::system("command -v tiffinfo >/dev/null 2>&1") == 0) {
    const std::string report = Path("tiffinfo.txt");
    ASSERT_EQ(std::system(("tiffinfo '" + Path("reduced.tif") + "' >'" + report + "' 2>&1").c_str()), 0);
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("Samples/Pixel: 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Bits/Sample: 8"), std::string::npos) << text;
    EXPECT_NE(text.find("min-is-black"), std::string::npos) << text;
    EXPECT_EQ(text.find("rror"), std::string::npos) << text;
  }
  // Already one channel: 1; compressed or no image: 0, nothing changed.
  EXPECT_EQ(back.ReduceToOneChannel(), 1);
  VeyTiffFile compressed;
  ASSERT_TRUE(compressed.WriteImage(4, 3, 3, 24, rgb.data()));
  compressed.RemoveEntry(TiffFile::kCompression);
  compressed.AddValue(TiffFile::kCompression, TiffFile::kShort, 5);
  EXPECT_EQ(compressed.ReduceToOneChannel(), 0);
  EXPECT_EQ(compressed.ImageData().size(), rgb.size());
  TiffFile none;
  EXPECT_EQ(none.ReduceToOneChannel(), 0);
}

TEST_F(TiffTags, GreyImagesFromBitmaps) {
  // Width 5: rows of 16 bytes at 24 bits and 8 at 8 bits; the last row in memory is the top.
  struct Case {
    int bits;
    int32_t height;  // negative: top-down
  };
  for (const Case& c : {Case{24, 2}, Case{24, -2}, Case{8, 2}, Case{8, -2}}) {
    platform::gdi::BITMAPINFOHEADER h{};
    h.biWidth = 5;
    h.biHeight = c.height;
    h.biBitCount = static_cast<uint16_t>(c.bits);
    const size_t stride = platform::gdi::dibStride(5, c.bits);
    std::vector<uint8_t> bits(stride * 2, 0xEE);
    for (int row = 0; row < 2; ++row)
      for (int x = 0; x < 5; ++x) bits[row * stride + x * (c.bits / 8)] = static_cast<uint8_t>(10 * row + x);
    VeyTiffFile tiff;
    ASSERT_TRUE(tiff.SetImageFromDib(h, bits.data())) << c.bits;
    ASSERT_EQ(tiff.ImageData().size(), 10u);
    const int topRow = c.height > 0 ? 1 : 0;
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(tiff.ImageData()[x], 10 * topRow + x) << c.bits << " " << c.height;
      EXPECT_EQ(tiff.ImageData()[5 + x], 10 * (1 - topRow) + x);
    }
    EXPECT_EQ(tiff.GetSamplesPerPixel(), 1u);
  }
  platform::gdi::BITMAPINFOHEADER h{};
  h.biWidth = 2;
  h.biHeight = 2;
  h.biBitCount = 16;
  const uint8_t pixels[16] = {};
  VeyTiffFile tiff;
  EXPECT_FALSE(tiff.SetImageFromDib(h, pixels));
}

TEST_F(TiffTags, AssignmentCopiesEntriesAndImage) {
  const uint8_t grey[4] = {1, 2, 3, 4};
  VeyTiffFile a;
  ASSERT_TRUE(a.WriteImage(2, 2, 1, 8, grey));
  a.SetOrientation(3);
  a.SetOrientation(6);
  a.SetModel("model");
  VeyTiffFile b;
  b = a;
  ASSERT_EQ(b.Entries().size(), a.Entries().size());
  for (size_t i = 0; i < a.Entries().size(); ++i) {
    EXPECT_EQ(b.Entries()[i]->tag, a.Entries()[i]->tag) << i;
    EXPECT_EQ(b.Entries()[i]->Count(), a.Entries()[i]->Count()) << i;
  }
  EXPECT_EQ(b.GetOrientation(), 3u);
  EXPECT_EQ(b.GetModel(), "model");
  EXPECT_EQ(b.ImageData(), a.ImageData());
  a.SetModel("changed");
  EXPECT_EQ(b.GetModel(), "model");
  ASSERT_EQ(b.Save(Path("copy.tif")), 1);
}

}  // namespace
