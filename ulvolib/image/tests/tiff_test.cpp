// The TIFF model: parsing files of either byte order within their bounds, the getters, the
// suite's own layout written byte for byte, and reading what it wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gdi/Bitmap.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/VeyTiffFile.h"
#include "ulvolib/image/testing/VectorTargets.h"

using ulvo::TiffFile;
using ulvo::VeyTiffFile;
namespace fs = std::filesystem;

namespace {

// A hand-made TIFF of either byte order: header, directory at 8, out-of-line values, image.
class TiffBuilder {
 public:
  explicit TiffBuilder(bool bigEndian) : big_(bigEndian) {}
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    std::vector<uint8_t> values;  // already in the file's order
  };
  TiffBuilder& Short(uint16_t tag, std::vector<uint16_t> v) {
    std::vector<uint8_t> b;
    for (uint16_t x : v) Put(b, x, 2);
    entries_.push_back({tag, 3, static_cast<uint32_t>(v.size()), b});
    return *this;
  }
  TiffBuilder& Long(uint16_t tag, std::vector<uint32_t> v) {
    std::vector<uint8_t> b;
    for (uint32_t x : v) Put(b, x, 4);
    entries_.push_back({tag, 4, static_cast<uint32_t>(v.size()), b});
    return *this;
  }
  TiffBuilder& Raw(uint16_t tag, uint16_t type, uint32_t count, std::vector<uint8_t> values) {
    entries_.push_back({tag, type, count, values});
    return *this;
  }
  TiffBuilder& Image(std::vector<uint8_t> bytes) {
    image_ = std::move(bytes);
    return *this;
  }
  // StripOffsets is added (pointing at the image) unless `noStrip`.
  std::vector<uint8_t> Build(bool noStrip = false) {
    std::vector<Entry> all = entries_;
    size_t extra = 0;
    for (const Entry& e : all)
      if (e.values.size() > 4) extra += e.values.size();
    const size_t n = all.size() + (noStrip ? 0 : 1);
    const size_t dirEnd = 8 + 2 + 12 * n + 4;
    const uint32_t imageAt = static_cast<uint32_t>(dirEnd + extra);
    if (!noStrip) {
      std::vector<uint8_t> b;
      Put(b, imageAt, 4);
      all.push_back({273, 4, 1, b});
    }
    std::vector<uint8_t> f;
    f.push_back(big_ ? 'M' : 'I');
    f.push_back(big_ ? 'M' : 'I');
    Put(f, 42, 2);
    Put(f, 8, 4);
    Put(f, static_cast<uint32_t>(all.size()), 2);
    size_t valueAt = dirEnd;
    std::vector<uint8_t> values;
    for (const Entry& e : all) {
      Put(f, e.tag, 2);
      Put(f, e.type, 2);
      Put(f, e.count, 4);
      if (e.values.size() > 4) {
        Put(f, static_cast<uint32_t>(valueAt), 4);
        values.insert(values.end(), e.values.begin(), e.values.end());
        valueAt += e.values.size();
      } else {
        std::vector<uint8_t> v = e.values;
        v.resize(4, 0);
        f.insert(f.end(), v.begin(), v.end());
      }
    }
    Put(f, 0, 4);
    f.insert(f.end(), values.begin(), values.end());
    f.insert(f.end(), image_.begin(), image_.end());
    return f;
  }

 private:
  void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) const {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * (big_ ? bytes - 1 - i : i))));
  }
  bool big_;
  std::vector<Entry> entries_;
  std::vector<uint8_t> image_;
};

std::vector<uint8_t> Ramp(size_t n, int step = 7) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * step + 3);
  return v;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint16_t LE16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t LE32(const std::vector<uint8_t>& b, size_t at) { return LE16(b, at) | uint32_t{LE16(b, at + 2)} << 16; }

class Tiff : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tiff-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Keep(const std::string& path, const std::string& name) {
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    if (out == nullptr) return;
    fs::create_directories(out);
    fs::copy_file(path, fs::path(out) / name, fs::copy_options::overwrite_existing);
  }
  fs::path dir_;
};

std::string ParseError(std::vector<uint8_t> data) {
  TiffFile t;
  try {
    t.Parse(data.data(), data.size(), 0, 1);
  } catch (const ulvo::ulvoException& e) {
    return e.message;
  }
  return {};
}

TEST_F(Tiff, HeaderAndTypeErrors) {
  TiffFile t;
  std::vector<uint8_t> seven = {'I', 'I', 42, 0, 8, 0, 0};
  EXPECT_EQ(t.Parse(seven.data(), seven.size(), 0, 1), 0);
  EXPECT_EQ(ParseError({'X', 'Y', 42, 0, 8, 0, 0, 0}), "Invalid TIFF Order.");
  EXPECT_EQ(ParseError({'I', 'I', 43, 0, 8, 0, 0, 0}), "Invalid TIFF Version.");
  EXPECT_EQ(ParseError({'M', 'M', 0, 43, 0, 0, 0, 8}), "Invalid TIFF Version.");
  EXPECT_EQ(ParseError(TiffBuilder(false).Raw(256, 13, 1, {1, 0, 0, 0}).Image({1}).Build()), "unknown IFD type.");
}

TEST_F(Tiff, OutOfBoundsDirectoryValuesAndImageFail) {
  // A directory offset past the end, a value offset past the end, a strip past the end, and a
  // truncated directory: each parse fails without reading outside the data.
  std::vector<uint8_t> farDir = {'I', 'I', 42, 0, 0xF0, 0, 0, 0, 0, 0};
  TiffFile a;
  EXPECT_EQ(a.Parse(farDir.data(), farDir.size(), 0, 1), 0);

  std::vector<uint8_t> good = TiffBuilder(false).Long(256, {2}).Long(257, {2}).Short(258, {8}).Image(Ramp(4)).Build();
  TiffFile ok;
  EXPECT_EQ(ok.Parse(good.data(), good.size(), 0, 1), 1);

  std::vector<uint8_t> shortImage(good.begin(), good.end() - 1);
  TiffFile b;
  EXPECT_EQ(b.Parse(shortImage.data(), shortImage.size(), 0, 1), 0);

  std::vector<uint8_t> badValue = TiffBuilder(false).Long(256, {2}).Long(257, {2}).Raw(305, 2, 100, {'x', 0, 0, 0}).Image(Ramp(4)).Build();
  badValue[8 + 2 + 12 * 2 + 8] = 0xFF;  // the text's offset now points past the end
  badValue[8 + 2 + 12 * 2 + 9] = 0xFF;
  TiffFile c;
  EXPECT_EQ(c.Parse(badValue.data(), badValue.size(), 0, 1), 0);
  EXPECT_EQ(c.Entries().size(), 2u);  // the entries before it are kept

  std::vector<uint8_t> cut(good.begin(), good.begin() + 8 + 2 + 12);
  TiffFile d;
  EXPECT_EQ(d.Parse(cut.data(), cut.size(), 0, 1), 0);
}

TEST_F(Tiff, BigEndianFileReadsLikeItsLittleEndianTwin) {
  const std::vector<uint8_t> image = Ramp(3 * 2 * 6);
  auto build = [&](bool big) {
    return TiffBuilder(big)
        .Short(256, {3})
        .Short(257, {2})
        .Short(258, {16, 16, 16})
        .Short(277, {3})
        .Long(279, {static_cast<uint32_t>(image.size())})
        .Raw(305, 2, 6, {'c', 'a', 'm', 0, 0, 0})
        .Image(image)
        .Build();
  };
  std::vector<uint8_t> le = build(false), be = build(true);
  TiffFile a, b;
  ASSERT_EQ(a.Parse(le.data(), le.size(), 0, 1), 1);
  ASSERT_EQ(b.Parse(be.data(), be.size(), 0, 1), 1);
  EXPECT_EQ(b.ByteOrder(), "MM");
  for (const TiffFile* t : {&a, &b}) {
    EXPECT_EQ(t->GetImageWidth(), 3u);
    EXPECT_EQ(t->GetImageLength(), 2u);
    EXPECT_EQ(t->GetSamplesPerPixel(), 3u);
    EXPECT_EQ(t->GetBitsPerPixel(), 48u);
    EXPECT_EQ(t->GetStripByteCountTotal(), image.size());
    EXPECT_EQ(t->GetImageSize(), image.size());
    EXPECT_EQ(t->ImageData(), image);
    EXPECT_EQ(t->GetCompression(), TiffFile::kNone);
  }
}

TEST_F(Tiff, AllocImageReplacesTheImageWithZeros) {
  std::vector<uint8_t> good = TiffBuilder(false).Long(256, {2}).Long(257, {2}).Short(258, {8}).Image(Ramp(4)).Build();
  TiffFile t;
  ASSERT_EQ(t.Parse(good.data(), good.size(), 0, 1), 1);
  EXPECT_EQ(t.AllocImage(6), 1);
  EXPECT_EQ(t.ImageData(), std::vector<uint8_t>(6, 0));
  EXPECT_EQ(t.AllocImage(SIZE_MAX), 0);
  EXPECT_TRUE(t.ImageData().empty());
}

TEST_F(Tiff, GetterRules) {
  // BitsPerSample once with three samples, and as 8, 8, 8: 24 either way; a later entry of the
  // same tag wins and stands last; without StripByteCounts the image length is computed; BGR.
  const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6};
  std::vector<uint8_t> once =
      TiffBuilder(false).Long(256, {2}).Long(257, {1}).Long(256, {1}).Short(258, {8}).Short(277, {3}).Image(rgb).Build();
  TiffFile a;
  ASSERT_EQ(a.Parse(once.data(), once.size(), 1, 1), 1);
  EXPECT_EQ(a.GetBitsPerPixel(), 24u);
  EXPECT_EQ(a.GetImageWidth(), 1u);
  EXPECT_EQ(a.Entries().back()->tag, 273);
  EXPECT_EQ(a.Entries()[a.Entries().size() - 4]->tag, 256);
  EXPECT_EQ(a.ImageData(), (std::vector<uint8_t>{3, 2, 1}));  // one pixel, turned to BGR

  std::vector<uint8_t> three =
      TiffBuilder(false).Long(256, {2}).Long(257, {1}).Short(258, {8, 8, 8}).Short(530, {2, 1}).Short(531, {1}).Image(rgb).Build();
  TiffFile b;
  ASSERT_EQ(b.Parse(three.data(), three.size(), 1, 1), 1);
  EXPECT_EQ(b.GetBitsPerPixel(), 24u);
  EXPECT_TRUE(b.IsYCbCr());
  EXPECT_EQ(b.ImageData(), rgb);  // YCbCr data is never swapped

  // Floating values as counts and sizes: negative and not-a-number count as 0, huge ones are
  // held instead of converted with no defined result.
  const double values[] = {-391.5, std::nan(""), 1e300};
  const uint32_t bits[] = {0, 0, 0xFFFFFFFFu};
  const uint64_t bytes[] = {0, 0, uint64_t{1} << 53};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(values[i]);
    TiffFile c;
    c.AddValue(TiffFile::kBitsPerSample, TiffFile::kDouble, values[i]);
    c.AddValue(TiffFile::kStripByteCounts, TiffFile::kDouble, values[i]);
    c.AddValue(TiffFile::kCompression, TiffFile::kDouble, values[i]);
    EXPECT_EQ(c.GetBitsPerPixel(), bits[i]);
    EXPECT_EQ(c.GetStripByteCountTotal(), bytes[i]);
    EXPECT_EQ(c.GetCompression(), i == 0 ? uint32_t(-391) : 0u);
  }
}

struct Kind {
  int samples, bits;
  std::vector<uint16_t> bitsPerSample;
  uint16_t photometric;
  int bytesPerPixel;
  const char* sample;
};

TEST_F(Tiff, WrittenLayoutForEveryKind) {
  const uint32_t w = 5, h = 3;
  const Kind kinds[] = {
      {1, 8, {8}, 1, 1, "tiff_grey8_5x3.tif"},
      {1, 16, {16}, 1, 2, "tiff_grey16_5x3.tif"},
      {3, 24, {8, 8, 8}, 2, 3, "tiff_rgb24_5x3.tif"},
      {3, 32, {16, 16, 16}, 2, 6, nullptr},
      {3, 48, {16, 16, 16}, 2, 6, "tiff_rgb48_5x3.tif"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.bits);
    const size_t bytes = size_t{w} * h * k.bytesPerPixel;
    std::vector<uint8_t> data = Ramp(bytes, 3);
    if (k.bits == 32)  // ten significant bits in each 16-bit sample
      for (size_t i = 1; i < bytes; i += 2) data[i] &= 0x03;
    VeyTiffFile t;
    ASSERT_TRUE(t.WriteImage(w, h, k.samples, k.bits, data.data()));
    const std::string path = Path("out.tif");
    ASSERT_EQ(t.Save(path), 1);
    const std::vector<uint8_t> f = ReadAll(path);
    ASSERT_EQ(f.size(), 640 + bytes);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 2), "II");
    EXPECT_EQ(LE16(f, 2), 42);
    EXPECT_EQ(LE32(f, 4), 10u);
    EXPECT_EQ(LE16(f, 8), 0);
    const uint16_t n = LE16(f, 10);
    ASSERT_EQ(n, 18);
    std::map<uint16_t, size_t> at;
    uint16_t previous = 0;
    for (uint16_t i = 0; i < n; ++i) {
      const uint16_t tag = LE16(f, 12 + 12 * i);
      EXPECT_GT(tag, previous);
      previous = tag;
      at[tag] = 12 + 12 * i;
    }
    for (size_t z = 12 + 12u * n; z < 26 + 12u * n; ++z) EXPECT_EQ(f[z], 0) << z;
    auto inlineValue = [&](uint16_t tag) { return LE32(f, at.at(tag) + 8); };
    EXPECT_EQ(inlineValue(273), 640u);
    EXPECT_EQ(inlineValue(256), w);
    EXPECT_EQ(inlineValue(257), h);
    EXPECT_EQ(inlineValue(279), bytes);
    EXPECT_EQ(inlineValue(262), k.photometric);
    EXPECT_EQ(inlineValue(30976), static_cast<uint32_t>(k.bits));
    EXPECT_EQ(LE32(f, at.at(258) + 4), k.bitsPerSample.size());
    if (k.samples == 1) EXPECT_EQ(inlineValue(258), k.bitsPerSample[0]);
    else EXPECT_EQ(inlineValue(258), 26u + 12u * n);  // the first out-of-line value
    const uint32_t dateAt = inlineValue(306);
    EXPECT_EQ(LE32(f, at.at(306) + 4), 20u);
    EXPECT_EQ(f[dateAt + 4], ':');
    EXPECT_EQ(f[dateAt + 19], 0);
    const uint32_t xres = inlineValue(282);
    EXPECT_EQ(LE32(f, xres), 96u);
    EXPECT_EQ(LE32(f, xres + 4), 1u);

    std::vector<uint8_t> expected = data;
    if (k.bits == 32)
      for (size_t i = 0; i + 1 < bytes; i += 2) {
        const uint16_t v = static_cast<uint16_t>((data[i] | data[i + 1] << 8) << 6);
        expected[i] = static_cast<uint8_t>(v);
        expected[i + 1] = static_cast<uint8_t>(v >> 8);
      }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), f.begin() + 640));

    VeyTiffFile back;
    ASSERT_EQ(back.Read(path, 0), 1);
    EXPECT_EQ(back.ImageData(), expected);
    EXPECT_EQ(back.GetBitsPerPixel(), static_cast<uint32_t>(k.samples * k.bitsPerSample[0]));
    if (k.sample) Keep(path, k.sample);
  }
}

TEST_F(Tiff, SavingTwiceAndRefusals) {
  VeyTiffFile t;
  const std::vector<uint8_t> grey = Ramp(12);
  ASSERT_TRUE(t.WriteImage(4, 3, 1, 8, grey.data()));
  ASSERT_EQ(t.Save(Path("a.tif")), 1);
  ASSERT_EQ(t.Save(Path("b.tif")), 1);
  int counts = 0;
  for (const auto& e : t.Entries()) counts += e->tag == TiffFile::kStripByteCounts;
  EXPECT_EQ(counts, 1);
  EXPECT_EQ(ReadAll(Path("a.tif")), ReadAll(Path("b.tif")));

  // A folder that does not exist: nothing is created, 0.
  EXPECT_EQ(t.Save(Path("missing/c.tif")), 0);

  // Overlong maker texts are cut so that the directory still fits before the image.
  VeyTiffFile::SetMakerTexts(std::string(300, 's'), std::string(300, 'c'));
  VeyTiffFile big;
  ASSERT_TRUE(big.WriteImage(4, 3, 3, 24, Ramp(36).data()));
  EXPECT_EQ(big.Save(Path("texts.tif")), 1);
  VeyTiffFile::SetMakerTexts("TORMAVEX", "Copyright (C) TORMAVEX");

  platform::gdi::BITMAPINFOHEADER h32;
  h32.biWidth = 2;
  h32.biHeight = 2;
  h32.biBitCount = 32;
  uint8_t bits[16] = {};
  EXPECT_FALSE(t.WriteDib(h32, bits));
}

TEST_F(Tiff, DibIsWrittenTopDownRgbAndShownAgain) {
  // A 3 x 2 bottom-up DIB (rows padded to 12 bytes): the file holds top-down red-first rows.
  platform::gdi::Dib dib(3, 2, 24);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) dib.setPixel(x, y, platform::gdi::RGB(10 * x + 1, 100 + y, 200 + x));
  VeyTiffFile t;
  ASSERT_TRUE(t.WriteDib(dib.header(), dib.bits()));
  const std::vector<uint8_t> top = {1, 100, 200, 11, 100, 201, 21, 100, 202};
  EXPECT_TRUE(std::equal(top.begin(), top.end(), t.ImageData().begin()));
  const std::string path = Path("dib.tif");
  ASSERT_EQ(t.Save(path), 1);

  VeyTiffFile back;
  ASSERT_EQ(back.Read(path, 1), 1);
  platform::gdi::BitmapPtr bitmap = back.CreateBitmap();
  ASSERT_NE(bitmap, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap->dib().pixel(x, y), dib.pixel(x, y)) << x << "," << y;
}

TEST(DibRows, TopDownRgbForEveryWidthWithinTheRowsItWasGiven) {
  // Every width up to a few vector steps of the reordering, on every instruction set it is built
  // for that this processor has, rows padded as DIB rows are; the bytes after the rows stay as
  // they were.
  ulvo_test::forEachVectorTarget([] {
    for (uint32_t w = 1; w <= 200; ++w) {
      const uint32_t h = 3;
      const size_t stride = (size_t{w} * 3 + 3) / 4 * 4;
      std::vector<uint8_t> bits(stride * h);
      for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 13 + 5);
      std::vector<uint8_t> out(size_t{w} * 3 * h + 16, 0xA5);
      ulvo::DibToTopDownRgb(bits.data(), w, h, stride, out.data());
      for (uint32_t r = 0; r < h; ++r)
        for (uint32_t x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(out[(size_t{r} * w + x) * 3 + c], bits[size_t{h - 1 - r} * stride + x * 3 + 2 - c])
                << "width " << w << " row " << r << " pixel " << x;
      for (size_t i = size_t{w} * 3 * h; i < out.size(); ++i) ASSERT_EQ(out[i], 0xA5) << "width " << w;
    }
  });
}

TEST_F(Tiff, DumpListsEveryValue) {
  VeyTiffFile t;
  ASSERT_TRUE(t.WriteImage(2, 2, 1, 8, Ramp(4).data()));
  std::ostringstream out;
  t.FindEntry(TiffFile::kXResolution)->Dump(out);
  EXPECT_EQ(out.str(), "  Code : 11a\n  Type : 5\n  Size : 1\n  Data[0] : 96 / 1\n");
}

}  // namespace
