// The in-memory JPEG coder and the segment parser: round trips on odd widths (one image and
// two fields), the field bytes, segment lookup, truncated and empty data, bounded buffers.
#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/JpegCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

using namespace ulvo;

namespace {

// The coder's trace lines go to standard error only when asked for before the first one.
const int kDebugOutputOn = ::setenv("TORMAVEX_DEBUG_OUTPUT", "1", 1);

// A smooth bottom-up BGR frame (JPEG keeps it close).
std::vector<uint8_t> Frame(int width, int height) {
  const size_t stride = JpegDibStride(width, 3);
  std::vector<uint8_t> bits(stride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &bits[y * stride + x * 3];
      p[0] = static_cast<uint8_t>(40 + (x * 2) % 120);
      p[1] = static_cast<uint8_t>(30 + (y * 2) % 120);
      p[2] = 128;
    }
  return bits;
}

// Mean absolute difference per byte (chroma subsampling moves single pixels more).
double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
                      int height) {
  const size_t stride = JpegDibStride(width, 3);
  double sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x) sum += std::abs(a[y * stride + x] - b[y * stride + x]);
  return sum / (static_cast<double>(width) * 3 * height);
}

// Even bitmap rows dark, odd rows bright: each field alone is flat.
std::vector<uint8_t> Stripes(int width, int height) {
  const size_t stride = JpegDibStride(width, 3);
  std::vector<uint8_t> bits(stride * height, 0);
  for (int y = 0; y < height; ++y)
    std::memset(&bits[y * stride], y % 2 == 0 ? 50 : 200, static_cast<size_t>(width) * 3);
  return bits;
}

[[maybe_unused]] int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
                  int height) {
  const size_t stride = JpegDibStride(width, 3);
  int worst = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x)
      worst = std::max(worst, std::abs(a[y * stride + x] - b[y * stride + x]));
  return worst;
}

bool PadBytesZero(const std::vector<uint8_t>& bits, int width, int height, int components) {
  const size_t stride = JpegDibStride(width, components);
  for (int y = 0; y < height; ++y)
    for (size_t x = static_cast<size_t>(width) * components; x < stride; ++x)
      if (bits[y * stride + x] != 0) return false;
  return true;
}

void SaveSample(const char* name, const uint8_t* data, size_t length) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out == nullptr) return;
  std::filesystem::create_directories(out);
  std::ofstream(std::filesystem::path(out) / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
}

TEST(JpegCodec, SingleImageRoundTripOnOddWidths) {
  for (int width : {1, 2, 3, 5, 33, 641}) {
    const int height = 7;
    const auto src = Frame(width, height);
    JpegBlock image;
    uint32_t length = 0;
    ASSERT_EQ(JpegEncodeImage(src.data(), width, height, image, length, 95, kJpegDctIslow), 0)
        << width;
    ASSERT_EQ(length, image.size());
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[1], 0xD8);
    EXPECT_EQ(image[10], 0);  // plain JFIF
    EXPECT_EQ(image[13], 2);  // density unit: dots per centimetre
    EXPECT_EQ(image[15], 56);
    JpegInfo info;
    ASSERT_EQ(JpegReadHeader(image.data(), length, info), 0);
    EXPECT_EQ(info.width, width);
    EXPECT_EQ(info.height, height);
    EXPECT_EQ(info.fields, 1);
    std::vector<uint8_t> back(info.DibSize(), 0xEE);
    ASSERT_EQ(JpegDecodeToDib(image.data(), back.data(), length, kJpegDctIfast, back.size()), 0);
    EXPECT_LE(MeanDifference(src, back, width, height), 4.0) << width;
    EXPECT_TRUE(PadBytesZero(back, width, height, 3)) << width;
    if (width == 641) SaveSample("jpeg_single_641x7.jpg", image.data(), length);
  }
}

TEST(JpegCodec, TwoFieldRoundTripMarksAndInterleave) {
  const int width = 37, height = 10;  // stride 112, not width × 3
  auto src = Frame(width, height);
  JpegBlock both;
  uint32_t length = 0;
  ASSERT_EQ(JpegEncodeFields(src.data(), width, height, both, length, 90, kJpegDctFloat, 0), 0);
  const size_t second = JpegSecondImageOffset(both.data(), length);
  ASSERT_GT(second, 0u);
  EXPECT_EQ(both[10], 1);
  EXPECT_EQ(both[second + 10], 2);
  JpegInfo info;
  ASSERT_EQ(JpegReadInfo(both.data(), length, info), 0);
  EXPECT_EQ(info.height, height);  // doubled field height
  EXPECT_EQ(info.fields, 2);
  std::vector<uint8_t> back(info.DibSize());
  ASSERT_EQ(JpegDecode(both.data(), back.data(), length, kJpegDctIfast, back.size()), 0);
  EXPECT_LE(MeanDifference(src, back, width, height), 4.0);
  EXPECT_TRUE(PadBytesZero(back, width, height, 3));
  SaveSample("jpeg_two_fields_37x10.jpg", both.data(), length);

  // Stripes show the interleave; with field bytes 2 and 1 the rows swap.
  const auto stripes = Stripes(width, height);
  ASSERT_EQ(JpegEncodeFields(stripes.data(), width, height, both, length, 90, 0, 0), 0);
  ASSERT_EQ(JpegDecode(both.data(), back.data(), length, kJpegDctIfast, back.size()), 0);
  JpegBlock swapped;
  ASSERT_EQ(JpegEncodeFields(stripes.data(), width, height, swapped, length, 90, 0, 1), 0);
  const size_t s2 = JpegSecondImageOffset(swapped.data(), length);
  EXPECT_EQ(swapped[10], 2);
  EXPECT_EQ(swapped[s2 + 10], 1);
  std::vector<uint8_t> rows(info.DibSize());
  ASSERT_EQ(JpegDecompressFrame(swapped.data(), rows.data(), length, 1, rows.size()), 0);
  const size_t stride = JpegDibStride(width, 3);
  for (int y = 0; y < height; ++y) {
    EXPECT_NEAR(back[y * stride + 4], y % 2 == 0 ? 50 : 200, 3) << y;
    EXPECT_NEAR(rows[y * stride + 4], y % 2 == 0 ? 200 : 50, 3) << y;  // swapped
  }
}

TEST(JpegCodec, OddHeightDropsTheLastRow) {
  const auto src = Frame(8, 5);
  JpegBlock both;
  uint32_t length = 0;
  ASSERT_EQ(JpegEncodeFields(src.data(), 8, 5, both, length, 75, 0, 0), 0);
  JpegInfo first, second;
  const size_t at = JpegSecondImageOffset(both.data(), length);
  ASSERT_EQ(JpegDecodeImage(both.data(), nullptr, at, 0, 0), -1);  // no destination
  ASSERT_EQ(JpegReadHeader(both.data(), at, first), 0);
  EXPECT_EQ(first.height, 2);  // byte 10 set, but no second image within: one image
  std::vector<uint8_t> tail(both.begin() + static_cast<long>(at), both.end());
  tail[10] = 0;
  ASSERT_EQ(JpegReadHeader(tail.data(), tail.size(), second), 0);
  EXPECT_EQ(second.height, 2);
  EXPECT_EQ(JpegEncodeFields(src.data(), 8, 1, both, length, 75, 0, 0), 1);  // no whole field
}

TEST(JpegCodec, FieldByteWithoutSecondImageDecodesIntoEveryRow) {
  const auto src = Frame(16, 6);
  JpegBlock image;
  uint32_t length = 0;
  ASSERT_EQ(JpegEncodeImage(src.data(), 16, 6, image, length, 95, 0), 0);
  image[10] = 2;  // marked, but alone
  EXPECT_EQ(JpegSecondImageOffset(image.data(), length), 0u);
  std::vector<uint8_t> back(JpegDibStride(16, 3) * 6);
  ASSERT_EQ(JpegDecodeToDib(image.data(), back.data(), length, 1, back.size()), 0);
  EXPECT_LE(MeanDifference(src, back, 16, 6), 4.0);
  // A plain image followed by another SOI still decodes as one image.
  image[10] = 0;
  image.insert(image.end(), {0xFF, 0xD8, 0xFF, 0xD9});
  ASSERT_EQ(JpegDecodeToDib(image.data(), back.data(), image.size(), 1, back.size()), 0);
}

TEST(JpegCodec, CommentsAfterTheHeaderAreSkipped) {
  // The test frame coded and decoded as it is.
  JpegBlock image;
  std::vector<uint8_t> plain(JpegDibStride(24, 3) * 10);
  {
    uint32_t length = 0;
    ASSERT_EQ(JpegEncodeImage(Frame(24, 10).data(), 24, 10, image, length, 90, 0), 0);
    ASSERT_EQ(JpegDecodeToDib(image.data(), plain.data(), length, 1, plain.size()), 0);
  }
  // Behind the JFIF segment (the field mark at byte 10 stays 0): an empty comment and one whose
  // text holds marker-like bytes, a line end and a backslash.
  const size_t app0End = 4 + (size_t{image[4]} << 8 | image[5]);
  std::vector<uint8_t> comments{0xFF, 0xFE, 0x00, 0x02};
  const std::vector<uint8_t> text{'a', '\r', '\\', 0xFF, 0xD9, 0xFF, 0xD8, 0x01, 'z'};
  comments.insert(comments.end(), {0xFF, 0xFE, 0x00, static_cast<uint8_t>(text.size() + 2)});
  comments.insert(comments.end(), text.begin(), text.end());
  image.insert(image.begin() + static_cast<std::ptrdiff_t>(app0End), comments.begin(), comments.end());
  EXPECT_EQ(image[10], 0);
  JpegInfo info;
  ASSERT_EQ(JpegReadHeader(image.data(), image.size(), info), 0);
  EXPECT_EQ(info.width, 24);
  EXPECT_EQ(info.fields, 1);
  std::vector<uint8_t> back(plain.size(), 0xEE);
  ASSERT_EQ(JpegDecodeToDib(image.data(), back.data(), image.size(), 1, back.size()), 0);
  EXPECT_EQ(back, plain);
}

TEST(JpegCodec, TruncatedDataDecodesWithEndMarkerOrFailsCleanly) {
  const auto src = Frame(64, 48);
  JpegBlock image;
  uint32_t length = 0;
  ASSERT_EQ(JpegEncodeImage(src.data(), 64, 48, image, length, 80, 0), 0);
  std::vector<uint8_t> back(JpegDibStride(64, 3) * 48);
  // Cut inside the scan data: an end marker is supplied, the call reports the warning.
  const size_t cut = length - 100;
  EXPECT_NE(JpegDecode(image.data(), back.data(), cut, 1, back.size()), 0);  // a warning code
  EXPECT_EQ(JpegDecodeFrame(image.data(), cut, back.data(), back.size(), 1).code, 0);
  EXPECT_EQ(JpegDecodeToDib(image.data(), back.data(), cut, 1, back.size()), 0);
  // Cut inside the headers: a clean failure code, no crash.
  for (size_t n : {size_t{3}, size_t{20}, size_t{100}, size_t{200}})
    EXPECT_NE(JpegDecodeToDib(image.data(), back.data(), n, 1, back.size()), 0) << n;
  // Empty data: libjpeg's "Empty input file".
  EXPECT_EQ(JpegDecodeToDib(image.data(), back.data(), 0, 1, back.size()), JERR_INPUT_EMPTY);
}

TEST(JpegCodec, BuffersAreBounded) {
  const auto src = Frame(64, 48);
  JpegBlock image;
  uint32_t length = 0;
  ASSERT_EQ(JpegEncodeImage(src.data(), 64, 48, image, length, 80, 0), 0);
  std::vector<uint8_t> small(JpegDibStride(64, 3) * 48 - 1);
  EXPECT_EQ(JpegDecodeToDib(image.data(), small.data(), length, 1, small.size()), -1);
  // A coded frame larger than the output block fails instead of overrunning it.
  JpegEncoder* enc = JpegEncoderCreate(64, 48, kJpegDctIfast);
  ASSERT_NE(enc, nullptr);
  std::vector<uint8_t> out(JpegBlockSize(64, 48));
  const uint32_t full = JpegEncoderEncode(enc, src.data(), out.data(), out.size(), 80);
  EXPECT_GT(full, 0u);
  std::vector<uint8_t> tiny(full / 2 + 16, 0xAB);
  EXPECT_EQ(JpegEncoderEncode(enc, src.data(), tiny.data(), full / 2, 80), 0u);
  EXPECT_EQ(tiny[full / 2], 0xAB);  // nothing past the block
  // The coder stays usable after a failure.
  EXPECT_EQ(JpegEncoderEncode(enc, src.data(), out.data(), out.size(), 80), full);
  JpegEncoderDestroy(enc);
  // Noise at quality 100 in a 1 × 1 frame still fits w × h × 3 + 768.
  EXPECT_EQ(JpegEncodeImage(src.data(), 1, 1, image, length, 100, 0), 0);
}

// Images coded one after another on a thread: every image is the one a new coder gives,
// whatever was coded before on the thread (sizes up and down, other qualities and DCT methods),
// and the coded image holds exactly its own bytes.
TEST(JpegCodec, ImagesCodedOneAfterAnotherAreThoseOfAFreshCoder) {
  struct Case {
    int width, height, quality, dct;
  };
  const Case cases[] = {{64, 48, 80, 0}, {300, 201, 95, 2}, {17, 9, 50, 1}, {300, 201, 95, 2}, {1, 1, 100, 0},
                        {64, 48, 80, 0}};
  std::vector<JpegBlock> coded;
  for (const Case& c : cases) {
    const auto src = Frame(c.width, c.height);
    JpegEncoder* fresh = JpegEncoderCreate(c.width, c.height, c.dct);
    ASSERT_NE(fresh, nullptr);
    std::vector<uint8_t> expected(JpegBlockSize(c.width, c.height));
    const uint32_t n = JpegEncoderEncode(fresh, src.data(), expected.data(), expected.size(), c.quality);
    JpegEncoderDestroy(fresh);
    ASSERT_GT(n, 0u);
    expected.resize(n);
    JpegBlock image(7, 0xEE);  // an earlier image's bytes are replaced, not added to
    uint32_t length = 0;
    ASSERT_EQ(JpegEncodeImage(src.data(), c.width, c.height, image, length, c.quality, c.dct), 0);
    EXPECT_EQ(length, n) << c.width << "x" << c.height;
    EXPECT_EQ(image, expected) << c.width << "x" << c.height;
    coded.push_back(image);
  }
  // Another thread, starting afresh, codes the same bytes.
  std::thread([&] {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[std::size(cases) - 1 - i];
      const auto src = Frame(c.width, c.height);
      JpegBlock image;
      uint32_t length = 0;
      EXPECT_EQ(JpegEncodeImage(src.data(), c.width, c.height, image, length, c.quality, c.dct), 0);
      EXPECT_EQ(image, coded[std::size(cases) - 1 - i]);
    }
  }).join();
  // A refused call reports no length.
  JpegBlock image(5, 1);
  uint32_t length = 9;
  EXPECT_EQ(JpegEncodeImage(nullptr, 8, 8, image, length, 80, 0), 1);
  EXPECT_EQ(length, 0u);
}

// Scan data ends at the first FF D0 or FF D9 (FF D9 only when asked); stuffed FF 00 and other
// markers do not end it, nor does an FF in the last byte.
TEST(JpegSegments, ScanDataEndsAtTheFirstRestartOrEnd) {
  struct Case {
    std::vector<uint8_t> data;
    bool eoiOnly;
    long expected;  // -1: no end found
  };
  const Case cases[] = {
      {{0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD9}, false, 4},
      {{0x12, 0xFF, 0xD0, 0x34, 0xFF, 0xD9}, false, 1},
      {{0x12, 0xFF, 0xD0, 0x34, 0xFF, 0xD9}, true, 4},
      {{0xFF, 0xD9}, false, 0},
      {{0xFF, 0xFF, 0xD9}, false, 1},
      {{0x12, 0xFF, 0xC4, 0x00, 0xFF}, false, -1},
      {{0x12, 0x34, 0xFF}, false, -1},
      {{0xFF}, false, -1},
  };
  for (const Case& c : cases) {
    const JpegSegment s = ScanData(c.data.data(), c.data.data() + c.data.size(), c.eoiOnly);
    if (c.expected < 0) {
      EXPECT_TRUE(s.empty()) << c.data.size();
    } else {
      ASSERT_FALSE(s.empty()) << c.data.size();
      EXPECT_EQ(s.pData, c.data.data());
      EXPECT_EQ(static_cast<long>(s.length), c.expected) << c.data.size() << " " << c.eoiOnly;
    }
  }
  // A long run of coded bytes with FF only as stuffing: the end is found past all of them.
  std::vector<uint8_t> longScan(100000, 0x5A);
  for (size_t i = 100; i + 2 < longScan.size(); i += 257) longScan[i] = 0xFF, longScan[i + 1] = 0x00;
  longScan.insert(longScan.end(), {0xFF, 0xD9});
  EXPECT_EQ(ScanData(longScan.data(), longScan.data() + longScan.size()).length, 100000u);
}

TEST(JpegCodec, GreyImageDecodesToOneBytePerPixel) {
  // A grey JPEG from libjpeg directly.
  const int width = 5, height = 3;
  std::vector<uint8_t> grey(width * height);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 10);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = width;
  c.image_height = height;
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < height; ++y) {
    JSAMPROW row = grey.data() + y * width;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  JpegInfo info;
  ASSERT_EQ(JpegReadInfo(mem, size, info), 0);
  EXPECT_EQ(info.components, 1);
  std::vector<uint8_t> back(info.DibSize());
  EXPECT_EQ(back.size(), 8u * 3);
  ASSERT_EQ(JpegDecodeToDib(mem, back.data(), size, 0, back.size()), 0);
  // Bottom-up: bitmap row 0 is picture row 2.
  EXPECT_NEAR(back[0], grey[2 * width], 3);
  EXPECT_TRUE(PadBytesZero(back, width, height, 1));
  std::free(mem);
}

TEST(JpegSegments, CodedFrameParsesAndRelabels) {
  const auto src = Frame(40, 20);
  CJpeg jpeg;
  EXPECT_EQ(jpeg.GetQuality(), 75);
  EXPECT_EQ(jpeg.GetFields(), 2);
  EXPECT_EQ(jpeg.GetData(), nullptr);
  ASSERT_EQ(jpeg.Compress(src.data(), 40, 20, 90, 1, 2), 0);
  EXPECT_TRUE(jpeg.m_Even.empty());
  EXPECT_FALSE(jpeg.m_DHT.empty());
  EXPECT_EQ(jpeg.m_DQT.pData[1], 0xDB);
  EXPECT_EQ(jpeg.m_SOF.length, 19u);  // 3 components
  ASSERT_EQ(jpeg.Encode(src.data(), 40, 20, 90, 2, 2), 0);
  ASSERT_FALSE(jpeg.m_Even.empty());
  const uint8_t* data = jpeg.GetData();
  const size_t second = JpegSecondImageOffset(data, jpeg.GetLength());
  EXPECT_GT(jpeg.m_Even.pData, data + second);
  // The same fields as one image with two scans (full-height frame header, first field, RST0,
  // second field, EOI): re-labelled as two images, it decodes back into the frame.
  std::vector<uint8_t> twoScans(data, jpeg.m_SOF.pData);
  twoScans.insert(twoScans.end(), jpeg.m_SOF.pData, jpeg.m_SOF.pData + jpeg.m_SOF.length);
  twoScans[twoScans.size() - jpeg.m_SOF.length + 6] = 20;  // line count 10 -> 20
  const uint8_t* sosEnd = jpeg.m_SOS.pData + jpeg.m_SOS.length;
  twoScans.insert(twoScans.end(), jpeg.m_SOF.pData + jpeg.m_SOF.length, sosEnd);
  twoScans.insert(twoScans.end(), jpeg.m_Odd.pData, jpeg.m_Odd.pData + jpeg.m_Odd.length);
  twoScans.insert(twoScans.end(), {0xFF, 0xD0});
  twoScans.insert(twoScans.end(), jpeg.m_Even.pData, jpeg.m_Even.pData + jpeg.m_Even.length);
  twoScans.insert(twoScans.end(), {0xFF, 0xD9});
  twoScans[10] = 0;
  CJpeg parsed;
  ASSERT_TRUE(parsed.ParseTwoField(twoScans.data(), twoScans.size(), true));
  std::vector<uint8_t> relabelled(2 * twoScans.size() + 64);
  const size_t n = parsed.MakeTwoFieldImages(relabelled.data(), relabelled.size(), false);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(parsed.MakeTwoFieldImages(relabelled.data(), n - 1, false), 0u);
  std::vector<uint8_t> back(JpegDibStride(40, 3) * 20);
  ASSERT_EQ(JpegDecodeToDib(relabelled.data(), back.data(), n, 1, back.size()), 0);
  EXPECT_LE(MeanDifference(src, back, 40, 20), 4.0);
  // One field image from the parsed segments.
  std::vector<uint8_t> field(jpeg.GetLength());
  const size_t f = jpeg.MakeFieldImage(field.data(), field.size(), 1);
  EXPECT_EQ(f, 21 + jpeg.GetTables().size() + jpeg.m_SOF.length + jpeg.m_SOS.length +
                   jpeg.m_Odd.length);
  // The coder writes one segment per table: two DQT and four DHT, all carried; the standard
  // Huffman tables are exactly what it wrote.
  EXPECT_EQ(jpeg.GetTables().size(), 2 * 69 + StandardHuffmanTables().size() + 3 * 4);
  EXPECT_EQ(field[10], 1);
}

TEST(JpegSegments, OneImageTwoScansAndMissingSegments) {
  // SOI, DQT (length 132 declared), SOF0, SOS, scan 1, RST0, scan 2, EOI.
  std::vector<uint8_t> d = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 132};
  d.resize(d.size() + 130, 2);
  const std::vector<uint8_t> sof = {0xFF, 0xC0, 0x00, 0x0B, 8, 0, 16, 0, 16, 1, 1, 0x11, 0};
  const std::vector<uint8_t> sos = {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0, 0, 63, 0};
  d.insert(d.end(), sof.begin(), sof.end());
  d.insert(d.end(), sos.begin(), sos.end());
  d.insert(d.end(), {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0x78, 0x9A, 0xFF, 0xD9});
  CJpeg j;
  EXPECT_EQ(FindSegment({d.data(), static_cast<uint32_t>(d.size())}, 0xDB).length, 134u);
  ASSERT_TRUE(j.ParseTwoField(d.data(), d.size(), true));
  EXPECT_EQ(j.m_Odd.length, 4u);
  EXPECT_EQ(j.m_Even.length, 3u);
  EXPECT_TRUE(j.m_DHT.empty());
  EXPECT_EQ(j.GetTables().size(), 134 + StandardHuffmanTables().size());
  EXPECT_FALSE(j.ParseFrame(d.data(), d.size() - 2, true));  // second scan never ends
  EXPECT_TRUE(j.m_DQT.empty());
  std::vector<uint8_t> noSos(d.begin(), d.begin() + 136 + 13);
  EXPECT_FALSE(j.ParseFrame(noSos.data(), noSos.size(), false));
  std::vector<uint8_t> noDqt(d.begin() + 136, d.end());
  EXPECT_FALSE(j.ParseFrame(noDqt.data(), noDqt.size(), false));
  // A DQT whose declared length runs past the data is not found.
  EXPECT_TRUE(FindMarker({d.data(), 100}, 0xDB).empty());
  EXPECT_TRUE(IsMarker(d.data(), 0xD8));
}

TEST(JpegSegments, ByteUtilities) {
  const uint8_t stuffed[] = {0xFF, 0x00, 0x12};
  EXPECT_EQ(Unstuff(stuffed, 3), std::string("\xFF\x12\xFF\xFF", 4));
  uint8_t six[] = {1, 2, 3, 4, 5, 6};
  SwapWords32(six, 6);
  EXPECT_EQ(std::vector<uint8_t>(six, six + 6), (std::vector<uint8_t>{4, 3, 2, 1, 5, 6}));
  SwapBytes16(six + 4);
  EXPECT_EQ(six[4], 6);
}

TEST(JpegSegments, EncodeTraceLine) {
  ASSERT_EQ(kDebugOutputOn, 0);
  const auto src = Frame(640, 480);
  CJpeg j;
  testing::internal::CaptureStderr();
  ASSERT_EQ(j.Encode(src.data(), 640, 480, 75, 1, 1), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("  RGB  len = 921600"), std::string::npos) << err;
  EXPECT_NE(err.find("[Quality = 75]"), std::string::npos);
  j.FreeImage();
  EXPECT_EQ(j.GetLength(), 0u);
}

TEST(JpegSegments, ReusableCoderMatchesOneShot) {
  const auto src = Frame(48, 32);
  CJpeg2 coder;
  ASSERT_TRUE(coder.Open(48, 32, 85, kJpegDctFloat));
  std::vector<uint8_t> out(JpegBlockSize(48, 32));
  const uint32_t n = coder.Compress(src.data(), out.data(), out.size());
  JpegBlock once;
  uint32_t length = 0;
  ASSERT_EQ(JpegEncodeImage(src.data(), 48, 32, once, length, 85, kJpegDctFloat), 0);
  ASSERT_EQ(n, length);
  EXPECT_EQ(0, std::memcmp(out.data(), once.data(), n));
  EXPECT_EQ(coder.CompressInto(src.data(), out.data(), out.size()), n);
  coder.Close();
  EXPECT_FALSE(coder.IsOpen());
}

}  // namespace
