// The frame assembler of the conversion while downloading: frames cut from blocks of any size,
// numbered across the recording's blocks, selected by the pass rate, with the preview offered
// every n-th converted frame; oversized frame records refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/FcDL/FcJdStandard.h"
#include "zeloax3/FcDL/FcTransferSetup.h"

namespace zeloax3 {
namespace {

struct Range {
  std::int32_t begin, end;  // end < begin: the block holds no frames
};

struct Converted {
  std::int32_t block, frame;
  std::vector<std::uint8_t> record;
  bool first, blockStart;
};

// A block list and a converter that records what it is given; every `step`-th frame of a block
// is selected.
class RecordingSink : public FcFrameSink {
 public:
  RecordingSink(std::vector<Range> blocks, std::int32_t frameSize, int step = 1)
      : blocks_(std::move(blocks)), frameSize_(frameSize), step_(step) {}

  bool IsFrameSelected(std::int32_t block, std::int32_t frame, bool& blockStart) override {
    const std::int32_t index = frame - blocks_.at(block).begin;
    blockStart = index == 0;
    return index % step_ == 0;
  }
  std::uint64_t ConvertFrame(std::int32_t block, std::int32_t frame, const std::uint8_t* record, bool first,
                             bool blockStart) override {
    converted.push_back({block, frame, {record, record + frameSize_}, first, blockStart});
    return 100;
  }
  std::int32_t NextBlockWithFrames(std::int32_t block, std::int32_t& begin, std::int32_t& end) override {
    for (auto b = static_cast<std::size_t>(block); b < blocks_.size(); ++b)
      if (blocks_[b].end >= blocks_[b].begin) {
        begin = blocks_[b].begin, end = blocks_[b].end;
        return static_cast<std::int32_t>(b);
      }
    return -1;
  }
  void OfferPreview() override { previews.push_back(static_cast<std::int32_t>(converted.size())); }

  std::vector<Converted> converted;
  std::vector<std::int32_t> previews;  // converted frames at each preview

 private:
  std::vector<Range> blocks_;
  std::int32_t frameSize_;
  int step_;
};

// The transfer record as the frames state fills it from the block list.
FcTransfer TransferOf(RecordingSink& sink, std::int32_t totalFrames, std::int32_t frameSize, std::int32_t preview = 0) {
  FcTransfer t;
  t.firstBlock = sink.NextBlockWithFrames(0, t.blockBegin, t.blockEnd);
  t.currentBlock = t.firstBlock;
  t.currentFrame = t.blockBegin;
  t.totalFrames = totalFrames;
  t.frameSize = frameSize;
  t.previewInterval = preview;
  return t;
}

// A stream of `frames` records of `size` bytes, each byte its frame's index, then `trailing` bytes.
std::vector<std::uint8_t> Stream(int frames, int size, int trailing = 0) {
  std::vector<std::uint8_t> s;
  for (int f = 0; f < frames; ++f) s.insert(s.end(), static_cast<std::size_t>(size), static_cast<std::uint8_t>(f));
  s.insert(s.end(), static_cast<std::size_t>(trailing), 0xEE);
  return s;
}

// Feeds the stream in blocks of the given sizes (the last one repeated) while frames remain.
void Feed(StFcJDstandard& a, const std::vector<std::uint8_t>& stream, std::vector<std::size_t> sizes, FcTransfer& t,
          RecordingSink& sink) {
  std::size_t at = 0, i = 0;
  while (at < stream.size() && t.framesReceived < t.totalFrames) {
    const std::size_t n = std::min(sizes[std::min(i++, sizes.size() - 1)], stream.size() - at);
    a.AssembleAndConvert(stream.data() + at, n, t, sink);
    at += n;
  }
}

TEST(FcAssembler, FramesCutFromAnyBlockSizeAndNumberedAcrossRecordingBlocks) {
  constexpr int kSize = 5;
  // Blocks 0 (frames 0..2), 1 (no frames), 2 (frames 10..11), 3 (frames 20..22).
  const std::vector<Range> blocks = {{0, 2}, {0, -1}, {10, 11}, {20, 22}};
  const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{0, 0}, {0, 1}, {0, 2}, {2, 10},
                                                                       {2, 11}, {3, 20}, {3, 21}, {3, 22}};
  for (std::vector<std::size_t> sizes : {std::vector<std::size_t>{1}, {3}, {5}, {7}, {12, 1, 20}, {40}, {1000}}) {
    RecordingSink sink(blocks, kSize);
    FcTransfer t = TransferOf(sink, 8, kSize);
    StFcJDstandard a;
    a.Open(kSize, 64);
    Feed(a, Stream(8, kSize, 9), sizes, t, sink);
    ASSERT_EQ(sink.converted.size(), expected.size()) << "block size " << sizes[0];
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Converted& c = sink.converted[i];
      EXPECT_EQ(c.block, expected[i].first) << i;
      EXPECT_EQ(c.frame, expected[i].second) << i;
      EXPECT_EQ(c.record, std::vector<std::uint8_t>(kSize, static_cast<std::uint8_t>(i))) << "block size " << sizes[0];
      EXPECT_EQ(c.first, i == 0);
    }
    EXPECT_EQ(t.framesReceived, 8);
    EXPECT_EQ(t.framesConverted, 8);
    EXPECT_EQ(t.outputBytes, 800u);
    EXPECT_EQ(a.FillCount(), 0u);  // the trailing bytes are dropped
  }

  // A block whose frames end at the largest frame number goes on with the next block.
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  RecordingSink sink({{kTop - 1, kTop}, {0, 1}}, kSize);
  FcTransfer t = TransferOf(sink, 4, kSize);
  StFcJDstandard a;
  a.Open(kSize, 64);
  Feed(a, Stream(4, kSize), {kSize * 4}, t, sink);
  const std::vector<std::pair<std::int32_t, std::int32_t>> top = {{0, kTop - 1}, {0, kTop}, {1, 0}, {1, 1}};
  ASSERT_EQ(sink.converted.size(), top.size());
  for (std::size_t i = 0; i < top.size(); ++i)
    EXPECT_EQ(std::make_pair(sink.converted[i].block, sink.converted[i].frame), top[i]) << i;
}

TEST(FcAssembler, PassRateAndPreviewInterval) {
  constexpr int kSize = 4;
  RecordingSink sink({{0, 9}, {100, 109}}, kSize, 2);
  FcTransfer t = TransferOf(sink, 20, kSize, 3);
  StFcJDstandard a;
  a.Open(kSize, kSize);
  Feed(a, Stream(20, kSize), {10}, t, sink);
  std::vector<std::int32_t> frames;
  for (const Converted& c : sink.converted) frames.push_back(c.frame);
  EXPECT_EQ(frames, (std::vector<std::int32_t>{0, 2, 4, 6, 8, 100, 102, 104, 106, 108}));
  EXPECT_TRUE(sink.converted[5].blockStart);
  EXPECT_FALSE(sink.converted[6].blockStart);
  EXPECT_EQ(sink.previews, (std::vector<std::int32_t>{3, 6, 9}));
  EXPECT_EQ(t.framesReceived, 20);
  EXPECT_EQ(t.framesConverted, 10);
}

// A block list of transfer ranges (an empty range: end < begin).
class RangeBlocks : public fcdl::CGnBlks {
 public:
  explicit RangeBlocks(std::vector<Range> ranges) : ranges_(std::move(ranges)) {
    blockCount = static_cast<int>(ranges_.size());
  }
  std::int64_t TotalTransferred() const override {
    std::int64_t n = 0;
    for (int b = 0; b < blockCount; ++b) n += Transferred(b);
    return n;
  }
  std::int64_t TotalRecorded() const override { return TotalTransferred(); }
  std::int64_t Transferred(int b) const override {
    return std::max<std::int64_t>(0, std::int64_t{ranges_.at(b).end} - ranges_.at(b).begin + 1);
  }
  std::int64_t Recorded(int b) const override { return Transferred(b); }
  void TransferRange(int b, std::int32_t& first, std::int32_t& last) const override {
    first = ranges_.at(b).begin, last = ranges_.at(b).end;
  }
  void RecordedRange(int b, std::int32_t& first, std::int32_t& last) const override { TransferRange(b, first, last); }
  int NextTransferred(int n) const override {
    for (int b = n; b < blockCount; ++b)
      if (Transferred(b) > 0) return b;
    return -1;
  }
  int NextTransferred2(int n) const override { return NextTransferred(n); }
  int NextRecorded(int n) const override { return NextTransferred(n); }

 private:
  std::vector<Range> ranges_;
};

TEST(FcTransfer, RecordFromTheBlockListAndProgressText) {
  const RangeBlocks blocks({{0, -1}, {5, 9}, {0, -1}, {30, 32}});
  CFcParams p;
  p.FcPRate = 3;
  const FcTransfer t = FcTransferOf(blocks, p, 2048);
  EXPECT_EQ(t.firstBlock, 1);
  EXPECT_EQ(t.currentBlock, 1);
  EXPECT_EQ(t.blockCount, 4);
  EXPECT_EQ(t.totalFrames, 8);
  EXPECT_EQ(t.blockBegin, 5);
  EXPECT_EQ(t.blockEnd, 9);
  EXPECT_EQ(t.currentFrame, 5);
  EXPECT_EQ(t.previewInterval, 3);
  EXPECT_EQ(t.frameSize, 2048);
  EXPECT_EQ(t.framesReceived + t.framesConverted, 0);

  std::int32_t begin = -7, end = -7;
  EXPECT_EQ(NextBlockWithFrames(blocks, 2, begin, end), 3);
  EXPECT_EQ(begin, 30);
  EXPECT_EQ(end, 32);
  for (std::int32_t past : {4, 16, -1}) EXPECT_EQ(NextBlockWithFrames(blocks, past, begin, end), -1) << past;

  // No preview for the 16-bit outputs.
  for (int type : {6, 7, 8}) {
    p.FcFileType = type;
    EXPECT_EQ(PreviewIntervalOf(p), 0) << type;
  }
  p.FcFileType = 10;
  EXPECT_EQ(PreviewIntervalOf(p), 3);

  EXPECT_EQ(FcProgressText(12, 0), "12 0");
  EXPECT_EQ(FcProgressText(2147483647, 18446744073709551615ull), "2147483647 18446744073709551615");
}

TEST(FcAssembler, FrameRecordsThatDoNotFitAreRefused) {
  StFcJDstandard a;
  for (std::int32_t size : {0, -1, 1025}) {
    try {
      a.Open(size, 1024);
      ADD_FAILURE() << size << " accepted";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, kFcFrameSizeError) << size;
    }
  }
  a.Open(1024, 1024);  // a record filling the buffer exactly is fine
  RecordingSink sink({{0, 0}}, 1024);
  FcTransfer t = TransferOf(sink, 1, 1024);
  const std::vector<std::uint8_t> frame(1024, 7);
  EXPECT_EQ(a.AssembleAndConvert(frame.data(), frame.size(), t, sink), 1);
}

}  // namespace
}  // namespace zeloax3
