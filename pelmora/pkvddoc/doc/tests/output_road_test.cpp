// The frames the recorded-file document hands to the conversion writers: the first frame of
// each file through Convert and Converted, later frames straight into the document's frame
// section, the flips and the cut-out canvas, and frames that cannot be developed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

const auto* const kServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

// The rows of the document's current (display) frame, bottom-up as a 24-bit DIB holds them.
std::vector<uint8_t> DisplayedBits(const CLuvexDoc& doc) {
  auto bitmap = doc.GetFrameBitmapShared();
  if (!bitmap) return {};
  const gdi::Dib& d = bitmap->dib();
  return std::vector<uint8_t>(d.bits(), d.bits() + d.sizeImage());
}

class OutputRoadTest : public testkit::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    paths = testkit::WriteBlockSplitRecording(folder.string(), "out", {{-5, 4}, {-5, 4}, {-5, 4}});
    doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(paths[0]));
    ASSERT_NE(doc, nullptr);
  }
  // One output frame: its header and bits.
  int32_t Read(int16_t block, int32_t frame, std::vector<uint8_t>& bits, gdi::BITMAPINFOHEADER& header) {
    uint8_t head[40] = {};
    const uint8_t* data = nullptr;
    // As the writers do: the frame is selected, then read.
    doc->GetClient()->SetCurrentFrame(block, frame);
    const int32_t n = doc->ReadFrameBits(block, frame, head, &data);
    header = gdi::decodeInfoHeader(head);
    bits.assign(data ? data : head, data ? data + std::max(n, 0) : head);
    return n;
  }
  std::vector<uint8_t> Displayed(int16_t block, int32_t frame) {
    doc->SetCurrentPos(FramePos{block, frame});
    return DisplayedBits(*doc);
  }

  std::vector<std::string> paths;
  CPkvdDoc* doc = nullptr;
};

TEST_F(OutputRoadTest, FramesOfEveryFileEqualTheDisplayedFrames) {
  doc->PrepareOutputGeometry();
  EXPECT_EQ(doc->GetOutputFrameBytes(), 128 * 96 * 3 + 40);
  std::vector<uint8_t> bits;
  gdi::BITMAPINFOHEADER header;
  for (int16_t block = 0; block < 3; ++block) {
    // The first frame of the file comes through Convert, the next one through the frame
    // section's bits.
    for (int32_t frame : {-5, 2}) {
      ASSERT_EQ(Read(block, frame, bits, header), 128 * 96 * 3) << block << "," << frame;
      EXPECT_EQ(header.biWidth, 128);
      EXPECT_EQ(header.biHeight, 96);
      EXPECT_EQ(header.biBitCount, 24);
      EXPECT_TRUE(doc->GetClient()->HasConvertedOnce(block, frame));
      EXPECT_EQ(bits, Displayed(block, frame)) << block << "," << frame;
    }
  }
}

TEST_F(OutputRoadTest, FlipsMirrorTheOutputFrame) {
  doc->PrepareOutputGeometry();
  std::vector<uint8_t> plain, flipped;
  gdi::BITMAPINFOHEADER header;
  ASSERT_GT(Read(1, 0, plain, header), 0);
  doc->SetFlips(true, false);
  doc->PrepareOutputGeometry();
  ASSERT_GT(Read(1, 0, flipped, header), 0);
  const size_t row = 128 * 3;
  for (size_t y = 0; y < 96; ++y)
    ASSERT_EQ(std::memcmp(flipped.data() + y * row, plain.data() + (95 - y) * row, row), 0) << "row " << y;
}

TEST_F(OutputRoadTest, CutOutPlacesTheImageOnAGreyCanvas) {
  doc->SetCutOut(1, 160, 120);
  doc->PrepareOutputGeometry();
  int32_t w = 0, h = 0;
  doc->GetOutputFrameSize(w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(160, 120));
  std::vector<uint8_t> bits;
  gdi::BITMAPINFOHEADER header;
  ASSERT_EQ(Read(0, 0, bits, header), 160 * 120 * 3);
  EXPECT_EQ(header.biWidth, 160);
  // The canvas corner is grey; the image starts at the canvas offset (16, 12 from the top).
  EXPECT_EQ(bits[0], 128);
  EXPECT_EQ(bits[1], 128);
  EXPECT_EQ(bits[2], 128);
  // The display shows the same layout on a canvas of the same grey.
  EXPECT_EQ(bits, Displayed(0, 0));
  const size_t topRowOfImage = 120 - 1 - 12;  // bottom-up rows
  EXPECT_NE(bits[topRowOfImage * 160 * 3 + 16 * 3 + 1], 128);
}

// A 24-bit picture whose every pixel tells where it came from: blue = x, green = y.
gdi::Dib Numbered(int32_t width, int32_t height) {
  gdi::Dib d(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) d.setPixel(x, y, gdi::RGB(0, static_cast<uint8_t>(y), static_cast<uint8_t>(x)));
  return d;
}

TEST_F(OutputRoadTest, DisplayStepsFlipScaleAndPadThePicture) {
  // Flips mirror; no flip hands the picture back without a copy.
  const gdi::Dib flipped = CPkvdDoc::FlipBitmap(Numbered(4, 3), true, true);
  EXPECT_EQ(flipped.pixel(0, 0), gdi::RGB(0, 2, 3));
  EXPECT_EQ(CPkvdDoc::FlipBitmap(Numbered(4, 3), false, true).pixel(1, 0), gdi::RGB(0, 2, 1));
  gdi::Dib same = Numbered(4, 3);
  const uint8_t* memory = same.bits();
  EXPECT_EQ(CPkvdDoc::FlipBitmap(std::move(same), false, false).bits(), memory);
  // 100 % is the picture itself; other zooms truncate the size.
  gdi::Dib full = Numbered(4, 3);
  memory = full.bits();
  EXPECT_EQ(CPkvdDoc::ScaleBitmap(std::move(full), 100).bits(), memory);
  const gdi::Dib half = CPkvdDoc::ScaleBitmap(Numbered(5, 3), 50);
  EXPECT_EQ(std::make_pair(half.width(), half.height()), std::make_pair(2, 1));

  // The cut-out canvas (160 x 120, offset 16, 12 for the 128 x 96 recording).
  doc->SetCutOut(1, 160, 120);
  const struct {
    int32_t mode, width, height;
    int32_t canvasWidth, x, y;  // canvas width 0: the picture comes back as it was
  } rows[] = {
      {0, 128, 96, 0, 0, 0},     {1, 128, 96, 160, 16, 12}, {2, 160, 96, 160, 0, 12},
      {1, 128, 120, 160, 16, 0}, {1, 160, 120, 0, 0, 0},    {2, 200, 150, 0, 0, 0},
  };
  for (const auto& r : rows) {
    const gdi::Dib placed = doc->PlaceOnCutOutCanvas(Numbered(r.width, r.height), r.mode);
    if (r.canvasWidth == 0) {
      EXPECT_EQ(std::make_pair(placed.width(), placed.height()), std::make_pair(r.width, r.height)) << r.mode;
      continue;
    }
    EXPECT_EQ(std::make_pair(placed.width(), placed.height()), std::make_pair(160, 120)) << r.width << "x" << r.height;
    EXPECT_EQ(placed.pixel(r.x, r.y), gdi::RGB(0, 0, 0)) << r.width << "x" << r.height;
    EXPECT_EQ(placed.pixel(r.x + 5, r.y + 7), gdi::RGB(0, 7, 5));
    if (r.x > 0) EXPECT_EQ(placed.pixel(r.x - 1, r.y), gdi::RGB(128, 128, 128));
    if (r.y > 0) EXPECT_EQ(placed.pixel(r.x, r.y - 1), gdi::RGB(128, 128, 128));
  }
}

TEST_F(OutputRoadTest, PictureBecomesAPackedBitmapWhenTheBufferHoldsIt) {
  const gdi::Dib picture = Numbered(5, 3);  // rows of 15 bytes padded to 16
  std::vector<uint8_t> buffer(40 + 16 * 3 - 1, 0xEE);
  EXPECT_FALSE(CPkvdDoc::BitmapToPackedDib(picture, buffer.data(), buffer.size()));
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xEE; }));
  EXPECT_FALSE(CPkvdDoc::BitmapToPackedDib(gdi::Dib(), buffer.data(), buffer.size()));

  buffer.assign(40 + 16 * 3, 0xEE);
  ASSERT_TRUE(CPkvdDoc::BitmapToPackedDib(picture, buffer.data(), buffer.size()));
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(buffer.data());
  EXPECT_EQ(h.biWidth, 5);
  EXPECT_EQ(h.biHeight, 3);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biSizeImage, 5u * 3 * 3);
  gdi::Dib back;
  ASSERT_TRUE(gdi::Dib::fromPacked(buffer.data(), buffer.size(), back));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
}

TEST_F(OutputRoadTest, FrameThatCannotBeDevelopedIsNoFrame) {
  doc->PrepareOutputGeometry();
  std::vector<uint8_t> bits;
  gdi::BITMAPINFOHEADER header;
  ASSERT_GT(Read(2, 1, bits, header), 0);
  // Outside every file: nothing, and no earlier frame in its place.
  EXPECT_EQ(Read(2, 40, bits, header), -1);
  EXPECT_EQ(Read(7, 0, bits, header), -1);
  // The file of a good frame still delivers after a failure.
  EXPECT_GT(Read(2, 3, bits, header), 0);
}

// The first frame of a file that the server cannot develop (its Convert returns without a
// Converted): no frame, told at once rather than after a wait for an event that cannot come.
TEST_F(OutputRoadTest, AFirstFrameTheServerCannotDevelopIsNoFrameAtOnce) {
  ASSERT_EQ(doc->ChangeConversionClass(3), 1);  // developed by the conversion board
  doc->PrepareOutputGeometry();
  std::vector<uint8_t> bits;
  gdi::BITMAPINFOHEADER header;
  ::setenv("TORMAVEX_KTRB_FAIL", "ktrbConvert", 1);
  QElapsedTimer timer;
  timer.start();
  const int32_t n = Read(0, -5, bits, header);
  const qint64 elapsed = timer.elapsed();
  ::unsetenv("TORMAVEX_KTRB_FAIL");
  EXPECT_EQ(n, -1);
  EXPECT_LT(elapsed, 2000);
  // The next file's first frame develops again.
  EXPECT_EQ(Read(1, -5, bits, header), 128 * 96 * 3);
}

}  // namespace
}  // namespace pelmora
