// The download conversion's TIFF forms (24-bit colour, 8-bit grey, 16-bit mono and raw, 48-bit
// colour): every byte of each file against a layout built here from the tag table, each read
// back through the format checks, and the entry layer's value placement and byte order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/VeyTiffFile.h"
#include "ulvolib/image/VeyTiffVariants.h"

namespace {

using ulvo::TiffFile;
using ulvo::VeyTiff16File;
using ulvo::VeyTiff48File;
using ulvo::VeyTiff8File;
using ulvo::VeyTiffFile;
using ulvo::VeyTiffRawFile;
namespace fs = std::filesystem;
namespace gdi = platform::gdi;

constexpr size_t kDateLength = 19;

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// The file a form must produce, straight from the tag table: w, h, s, b as passed; the date
// bytes are left zero and their offset returned in `dateAt` (the caller compares them by
// pattern). Entries stand in ascending tag order, their longer values after the directory in
// the same order.
std::vector<uint8_t> ExpectedFile(uint32_t w, uint32_t h, uint16_t s, uint16_t b, const std::vector<uint8_t>& pixels,
                                  size_t& dateAt) {
  const uint16_t p = static_cast<uint16_t>((b / s + 7) / 8 * 8);
  const std::string software = VeyTiffFile::Software(), copyright = VeyTiffFile::Copyright();
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
    std::vector<uint8_t> outside;
  };
  auto text = [](const std::string& t) {
    std::vector<uint8_t> v(t.begin(), t.end());
    v.push_back(0);
    return v;
  };
  const std::vector<uint8_t> ninetySix = {96, 0, 0, 0, 1, 0, 0, 0};
  std::vector<Entry> entries = {
      {254, 4, 1, 0, {}},
      {256, 4, 1, w, {}},
      {257, 4, 1, h, {}},
      {258, 3, 1, p, {}},
      {259, 3, 1, 1, {}},
      {262, 3, 1, s == 3u ? 2u : 1u, {}},
      {273, 4, 1, 640, {}},
      {277, 3, 1, s, {}},
      {278, 4, 1, h, {}},
      {284, 3, 1, 1, {}},
      {296, 3, 1, 2, {}},
      {306, 2, 20, 0, std::vector<uint8_t>(20, 0)},
      {305, 2, static_cast<uint32_t>(software.size() + 1), 0, text(software)},
      {33432, 2, static_cast<uint32_t>(copyright.size() + 1), 0, text(copyright)},
      {30976, 3, 1, b, {}},
      {282, 5, 1, 0, ninetySix},
      {283, 5, 1, 0, ninetySix},
      {279, 4, 1, w * h * s * (p / 8), {}},
  };
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.tag < y.tag; });
  std::vector<uint8_t> f(640, 0);
  f[0] = f[1] = 'I';
  Put16(f, 2, 42);
  Put32(f, 4, 10);
  Put16(f, 10, 18);
  size_t value = 26 + 12 * 18;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const size_t at = 12 + 12 * i;
    Put16(f, at, e.tag);
    Put16(f, at + 2, e.type);
    Put32(f, at + 4, e.count);
    if (e.outside.empty()) {
      if (e.type == 3) Put16(f, at + 8, static_cast<uint16_t>(e.value));
      else Put32(f, at + 8, e.value);
    } else {
      if (e.tag == 306) dateAt = value;
      Put32(f, at + 8, static_cast<uint32_t>(value));
      std::copy(e.outside.begin(), e.outside.end(), f.begin() + static_cast<long>(value));
      value += e.outside.size();
    }
  }
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

class TiffForms : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tiff-forms-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

gdi::BITMAPINFOHEADER Header(int32_t w, int32_t h, uint16_t bits) {
  gdi::BITMAPINFOHEADER header;
  header.biWidth = w;
  header.biHeight = h;
  header.biBitCount = bits;
  header.biSizeImage = static_cast<uint32_t>(w * (h < 0 ? -h : h) * bits / 8);
  return header;
}

TEST_F(TiffForms, EveryFormWritesItsLayoutByteForByte) {
  // A 5 x 2 frame of 24 bits, packed rows, the bottom row first: pixel (x, row) = (10 row + x,
  // 100 + x, 200 + row) as blue, green, red.
  std::vector<uint8_t> frame;
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 5; ++x) frame.insert(frame.end(), {uint8_t(10 * row + x), uint8_t(100 + x), uint8_t(200 + row)});
  // The 16-bit samples the 16- and 48-bit forms copy unchanged.
  std::vector<uint8_t> words(5 * 2 * 6);
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint8_t>(i * 7 + 1);

  std::vector<uint8_t> rgbTopFirst, greyTopFirst;
  for (int row = 1; row >= 0; --row)
    for (int x = 0; x < 5; ++x) {
      rgbTopFirst.insert(rgbTopFirst.end(), {uint8_t(200 + row), uint8_t(100 + x), uint8_t(10 * row + x)});
      greyTopFirst.push_back(uint8_t(10 * row + x));
    }
  const std::vector<uint8_t> mono(words.begin(), words.begin() + 20);

  struct Case {
    const char* name;
    std::function<std::unique_ptr<VeyTiffFile>()> make;
    std::function<bool(VeyTiffFile&)> compose;
    uint16_t s, b;
    std::vector<uint8_t> pixels;
  };
  const Case cases[] = {
      {"colour24", [] { return std::make_unique<VeyTiffFile>(); },
       [&](VeyTiffFile& t) { return t.WriteBits(Header(5, 2, 24), frame.data()); }, 3, 24, rgbTopFirst},
      {"grey8", [] { return std::make_unique<VeyTiff8File>(); },
       [&](VeyTiffFile& t) { return t.WriteBits(Header(5, 2, 24), frame.data()); }, 1, 8, greyTopFirst},
      {"mono16", [] { return std::make_unique<VeyTiff16File>(); },
       [&](VeyTiffFile& t) { return t.SetImage(5, 2, 1, 16, mono.data()); }, 1, 16, mono},
      {"raw16", [] { return std::make_unique<VeyTiffRawFile>(); },
       [&](VeyTiffFile& t) { return t.SetImage(5, 2, 1, 16, mono.data()); }, 1, 16, mono},
      {"colour48", [] { return std::make_unique<VeyTiff48File>(); },
       [&](VeyTiffFile& t) { return t.SetImage(5, 2, 3, 48, words.data()); }, 3, 48, words},
  };
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir_ / (std::string(c.name) + ".tif");
    auto tiff = c.make();
    ASSERT_TRUE(c.compose(*tiff));
    ASSERT_EQ(tiff->Save(path.string()), 1);
    std::vector<uint8_t> bytes = ReadAll(path);
    size_t dateAt = 0;
    const std::vector<uint8_t> expected = ExpectedFile(5, 2, c.s, c.b, c.pixels, dateAt);
    ASSERT_EQ(bytes.size(), expected.size());
    const auto date = bytes.begin() + static_cast<long>(dateAt);
    EXPECT_TRUE(std::regex_match(std::string(date, date + kDateLength), std::regex(R"(\d{4}:\d\d:\d\d:\d\d:\d\d:\d\d)")));
    std::fill(date, date + kDateLength, 0);
    EXPECT_EQ(bytes, expected);

    // Read back through the form's own check and through the plain model.
    auto back = c.make();
    ASSERT_EQ(back->LoadChecked(path.string(), 0), 1);
    EXPECT_EQ(back->GetImageWidth(), 5u);
    EXPECT_EQ(back->GetImageLength(), 2u);
    EXPECT_EQ(back->GetBitsPerPixel(), c.b);
    EXPECT_EQ(back->GetBitDepthTag(), c.b);
    EXPECT_EQ(back->ImageData(), c.pixels);
    if (out) {
      fs::create_directories(out);
      fs::copy_file(path, fs::path(out) / ("download-tiff-" + std::string(c.name) + ".tif"),
                    fs::copy_options::overwrite_existing);
    }
  }
}

TEST_F(TiffForms, FormatChecksDecideLoadsAndCompositions) {
  std::vector<uint8_t> words(4 * 3 * 6, 0x11);
  const fs::path file48 = dir_ / "c48.tif";
  VeyTiff48File c48;
  ASSERT_TRUE(c48.SetImage(4, 3, 3, 48, words.data()));
  ASSERT_EQ(c48.Save(file48.string()), 1);

  EXPECT_EQ(VeyTiff16File().LoadChecked(file48.string(), 0), 0);
  EXPECT_EQ(VeyTiffRawFile().LoadChecked(file48.string(), 0), 0);
  EXPECT_EQ(VeyTiffFile().LoadChecked(file48.string(), 0), 1);
  EXPECT_EQ(VeyTiff8File().LoadChecked(file48.string(), 0), 1);

  // A composition that contradicts the form reports failure with the tags set.
  VeyTiff16File mono;
  EXPECT_FALSE(mono.SetImage(4, 3, 3, 48, words.data()));
  EXPECT_EQ(mono.GetSamplesPerPixel(), 3u);
  EXPECT_FALSE(VeyTiff48File().SetImage(4, 3, 1, 16, words.data()));

  // Frames the colour and grey forms refuse set nothing.
  VeyTiffFile colour;
  EXPECT_FALSE(colour.WriteBits(Header(4, 3, 8), words.data()));
  EXPECT_FALSE(VeyTiff8File().WriteBits(Header(4, 3, 16), words.data()));
  EXPECT_FALSE(colour.SetImage(0, 3, 3, 24, words.data()));
  EXPECT_EQ(colour.Entries().size(), 3u);  // the empty file's three entries

  // An 8-bit frame goes into the grey form unchanged; a top-down 24-bit frame keeps its rows.
  const std::vector<uint8_t> grey = {1, 2, 3, 4, 5, 6};
  VeyTiff8File g;
  ASSERT_TRUE(g.WriteBits(Header(3, 2, 8), grey.data()));
  EXPECT_EQ(g.ImageData(), grey);
  const std::vector<uint8_t> topDown = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
  ASSERT_TRUE(g.WriteBits(Header(2, -2, 24), topDown.data()));
  EXPECT_EQ(g.ImageData(), (std::vector<uint8_t>{1, 2, 3, 4}));
  g.SetEffectiveBits(12);
  EXPECT_EQ(g.Entries().back()->tag, TiffFile::kSourceBitDepth);
  EXPECT_EQ(g.Entries().back()->Value(0), 12);
}

// The entry layer: where values stand, how the byte order turns them, the header checks.
TEST(TiffEntryLayer, ValuesInlineOrPointedAndSwapped) {
  TiffFile t;
  t.RemoveAllEntries();
  const uint16_t two[] = {0x0102, 0x0304}, three[] = {1, 2, 3};
  const uint8_t four[] = {9, 8, 7, 6};
  t.SetValues(300, TiffFile::kShort, 2, two);
  t.SetValues(301, TiffFile::kShort, 3, three);
  t.SetValues(302, TiffFile::kByte, 4, four);
  uint8_t e[12];
  t.FindEntry(300)->WriteEntry(e, false, 777);
  EXPECT_EQ(std::vector<uint8_t>(e + 8, e + 12), (std::vector<uint8_t>{2, 1, 4, 3}));
  t.FindEntry(300)->WriteEntry(e, true, 777);
  EXPECT_EQ(std::vector<uint8_t>(e, e + 12), (std::vector<uint8_t>{1, 44, 0, 3, 0, 0, 0, 2, 1, 2, 3, 4}));
  t.FindEntry(301)->WriteEntry(e, false, 777);
  EXPECT_EQ(e[8] | e[9] << 8, 777);
  for (bool big : {false, true}) {
    t.FindEntry(302)->WriteEntry(e, big, 777);
    EXPECT_EQ(std::vector<uint8_t>(e + 8, e + 12), (std::vector<uint8_t>{9, 8, 7, 6}));
  }
  EXPECT_EQ(TiffFile::IFDEntry::GetTypeSize(TiffFile::kRational), 8u);
  try {
    TiffFile::IFDEntry::GetTypeSize(13);
    ADD_FAILURE() << "type 13 accepted";
  } catch (const ulvo::ulvoException& x) {
    EXPECT_EQ(x.message, "unknown IFD type.");
  }

  // "MM" with version 00 2A passes the header check; "IM" does not.
  std::vector<uint8_t> mm = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0};
  EXPECT_EQ(TiffFile().Parse(mm.data(), mm.size(), 0, 0), 0);  // no image, but no raise
  std::vector<uint8_t> im = {'I', 'M', 42, 0, 8, 0, 0, 0, 0, 0};
  EXPECT_THROW(TiffFile().Parse(im.data(), im.size(), 0, 0), ulvo::ulvoException);
}

TEST(TiffEntryLayer, ImageSizesAndTheSampleShift) {
  VeyTiffFile t;
  const std::vector<uint16_t> tenBit = {1, 2, 0x3FF, 4};
  ASSERT_TRUE(t.WriteImage(2, 1, 2, 20, tenBit.data()));  // two samples of 10 bits in 16-bit words
  EXPECT_EQ(t.GetBitsPerPixel(), 32u);
  EXPECT_EQ(t.GetImageSize(), 2u * 1 * 2 * 2);
  std::vector<uint16_t> stored(4);
  std::memcpy(stored.data(), t.ImageData().data(), 8);
  EXPECT_EQ(stored, (std::vector<uint16_t>{64, 128, 0xFFC0, 256}));
}

}  // namespace
