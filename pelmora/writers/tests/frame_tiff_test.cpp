// The TIFF file of a converted frame written a few rows at a time: byte for byte the file the
// suite's TIFF writer gives for the same rows, whether the frame takes one piece or several
// and whatever its row order.
#include <filesystem>
#include <string>
#include <vector>

#include "pelmora/writers/src/FrameTiff.h"
#include "pelmora/writers/tests/WriterTestUtil.h"

namespace pelmora::detail {
namespace {

namespace gdi = platform::gdi;

using FrameTiffFile = pelmora::testing::WriterTest;

// `height` rows (bottom-up when positive) of `stride` bytes that all differ nearby.
std::vector<uint8_t> Rows(int height, size_t stride) {
  const int h = height < 0 ? -height : height;
  std::vector<uint8_t> bits(stride * static_cast<size_t>(h));
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bits;
}

TEST_F(FrameTiffFile, SameBytesAsTheWholeImageWrittenAtOnce) {
  struct Case {
    int width, height;
    bool grey;
  };
  // A row that takes a piece of its own, pieces of many rows with a short last one, one piece for
  // the whole frame, top-down rows, grey both ways.
  const int rgbRows = static_cast<int>(FrameTiff::kChunkBytes / (1030 * 3));
  const int greyRows = static_cast<int>(FrameTiff::kChunkBytes / 1030);
  for (const Case& c : {Case{70000, 3, false}, Case{1030, 2 * rgbRows + 5, false}, Case{64, 48, false},
                        Case{1030, -(rgbRows + 1), false}, Case{1030, 3 * greyRows + 2, true},
                        Case{1030, -(greyRows + 7), true}, Case{5, 1, true}}) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << (c.grey ? " grey" : ""));
    const size_t stride = gdi::dibStride(c.width, 24);
    const std::vector<uint8_t> bits = Rows(c.height, stride);
    DibView frame;
    frame.header.biWidth = c.width;
    frame.header.biHeight = c.height;
    frame.header.biBitCount = 24;
    frame.bits = bits.data();
    frame.stride = stride;
    frame.bitsSize = bits.size();

    // The same file twice in the same second (its time is in it).
    std::vector<uint8_t> got, expected;
    for (int attempt = 0; attempt < 3 && (got.empty() || got != expected); ++attempt) {
      FrameTiff tiff;
      ASSERT_TRUE(tiff.WriteFrame(frame, c.grey));
      ulvo::ReplacingFile file(Path("frame.tif"));
      ASSERT_EQ(tiff.SaveFrameTo(file), 1);
      ASSERT_TRUE(file.Commit());
      ulvo::VeyTiffFile whole;
      gdi::BITMAPINFOHEADER h = frame.header;
      ASSERT_TRUE(c.grey ? whole.SetImageFromDib(h, bits.data()) : whole.WriteDib(h, bits.data()));
      ASSERT_EQ(whole.Save(Path("whole.tif")), 1);
      got = ReadAll(Path("frame.tif"));
      expected = ReadAll(Path("whole.tif"));
    }
    const size_t image = size_t(c.width) * (c.grey ? 1 : 3) * size_t(c.height < 0 ? -c.height : c.height);
    ASSERT_EQ(got.size(), ulvo::VeyTiffFile::kImageOffset + image);
    EXPECT_TRUE(got == expected);
  }
}

TEST_F(FrameTiffFile, NothingToWriteOrNowhereToWriteIsAFailure) {
  const std::vector<uint8_t> bits = Rows(2, 12);
  DibView frame;
  frame.header.biWidth = 4;
  frame.header.biHeight = 2;
  frame.header.biBitCount = 24;
  frame.bits = bits.data();
  frame.stride = 12;
  frame.bitsSize = bits.size();

  FrameTiff none;
  ulvo::ReplacingFile first(Path("none.tif"));
  EXPECT_EQ(none.SaveFrameTo(first), 0);  // no frame taken

  FrameTiff tiff;
  ASSERT_TRUE(tiff.WriteFrame(frame, false));
  ulvo::ReplacingFile closed(Path("closed.tif"));
  ASSERT_TRUE(closed.Close());
  EXPECT_EQ(tiff.SaveFrameTo(closed), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("closed.tif")));

  // A frame refused after one taken: nothing of the one before is written.
  DibView empty = frame;
  empty.header.biWidth = 0;
  DibView deep = frame;
  deep.header.biBitCount = 32;
  for (const DibView* refused : {&empty, &deep}) {
    ASSERT_TRUE(tiff.WriteFrame(frame, false));
    EXPECT_FALSE(tiff.WriteFrame(*refused, false));
    ulvo::ReplacingFile file(Path("refused.tif"));
    EXPECT_EQ(tiff.SaveFrameTo(file), 0) << refused->header.biWidth << " " << refused->header.biBitCount;
  }
  // An image given whole afterwards is SaveTo's to write.
  ASSERT_TRUE(tiff.WriteFrame(frame, false));
  ASSERT_TRUE(tiff.WriteImage(4, 2, 3, 24, bits.data()));
  ulvo::ReplacingFile whole(Path("whole.tif"));
  EXPECT_EQ(tiff.SaveFrameTo(whole), 0);
  EXPECT_EQ(tiff.SaveTo(whole), 1);
}

}  // namespace
}  // namespace pelmora::detail
