// The frames the recorded-file document hands to the conversion writers: the first frame of
// each file through Convert and Converted, later frames straight into the document's frame
// section, the flips and the cut-out canvas, and frames that cannot be developed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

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
