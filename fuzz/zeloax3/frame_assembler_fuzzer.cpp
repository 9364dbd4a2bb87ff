// Feeds the conversion's frame assembler a stream cut into blocks of random sizes, for random
// frame-record sizes, frame-buffer sizes, frame totals and block lists: a record that does not
// fit is refused, every frame handed on is whole and the one the stream carries at its place,
// and no more frames are cut than the recording holds.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/FcDL/FcJdStandard.h"

namespace {

class CheckingSink : public zeloax3::FcFrameSink {
 public:
  CheckingSink(std::vector<std::pair<int32_t, int32_t>> blocks, size_t frameSize, uint8_t selectMask)
      : blocks_(std::move(blocks)), frameSize_(frameSize), selectMask_(selectMask) {}

  bool IsFrameSelected(int32_t, int32_t frame, bool& blockStart) override {
    current_ = asked_++;
    blockStart = false;
    return ((selectMask_ >> (frame & 7)) & 1) != 0;
  }
  uint64_t ConvertFrame(int32_t, int32_t, const uint8_t* record, bool first, bool) override {
    const auto expected = static_cast<uint8_t>(current_);
    for (size_t i = 0; i < frameSize_; ++i)
      if (record[i] != expected) std::abort();
    if (first != (current_ == 0)) std::abort();
    return frameSize_;
  }
  int32_t NextBlockWithFrames(int32_t block, int32_t& begin, int32_t& end) override {
    for (size_t b = static_cast<size_t>(std::max(block, 0)); b < blocks_.size(); ++b)
      if (blocks_[b].second >= blocks_[b].first) {
        begin = blocks_[b].first, end = blocks_[b].second;
        return static_cast<int32_t>(b);
      }
    return -1;
  }
  void OfferPreview() override {}

  uint32_t asked_ = 0;

 private:
  std::vector<std::pair<int32_t, int32_t>> blocks_;
  size_t frameSize_;
  uint8_t selectMask_;
  uint32_t current_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const int32_t frameSize = static_cast<int8_t>(data[0]);  // negative and zero sizes too
  const size_t bufferSize = static_cast<size_t>(data[1]);
  const int32_t totalFrames = data[2];
  const uint8_t selectMask = data[3];
  const size_t blockCount = data[4] % 8;
  size_t at = 5;
  std::vector<std::pair<int32_t, int32_t>> blocks;
  for (size_t b = 0; b < blockCount && at + 2 <= size; ++b, at += 2) blocks.emplace_back(data[at], data[at + 1]);
  if (blocks.empty()) blocks.emplace_back(0, 255);

  zeloax3::StFcJDstandard assembler;
  try {
    assembler.Open(frameSize, bufferSize);
  } catch (const ulvo::ulvoException& e) {
    if (e.code != zeloax3::kFcFrameSizeError) std::abort();
    if (frameSize > 0 && static_cast<size_t>(frameSize) <= bufferSize) std::abort();
    return 0;
  }
  if (frameSize <= 0 || static_cast<size_t>(frameSize) > bufferSize) std::abort();

  CheckingSink sink(blocks, static_cast<size_t>(frameSize), selectMask);
  zeloax3::FcTransfer t;
  t.firstBlock = sink.NextBlockWithFrames(0, t.blockBegin, t.blockEnd);
  t.currentBlock = t.firstBlock;
  t.currentFrame = t.blockBegin;
  t.totalFrames = totalFrames;
  t.frameSize = frameSize;
  t.previewInterval = data[3] % 4;

  // The stream: each frame's bytes hold its index; the remaining input gives the block sizes.
  std::vector<uint8_t> stream(static_cast<size_t>(totalFrames) * static_cast<size_t>(frameSize) + 17);
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<uint8_t>(i / static_cast<size_t>(frameSize));
  size_t pos = 0;
  while (at < size && pos < stream.size() && t.framesReceived < t.totalFrames) {
    const size_t n = std::min<size_t>(size_t{data[at++]} * 3, stream.size() - pos);
    const int32_t before = t.framesConverted;
    const int32_t converted = assembler.AssembleAndConvert(stream.data() + pos, n, t, sink);
    if (converted != t.framesConverted - before) std::abort();
    pos += n;
    if (assembler.FillCount() >= static_cast<size_t>(frameSize)) std::abort();
  }
  if (t.framesReceived > std::max(t.totalFrames, 0) && t.totalFrames > 0) std::abort();
  if (t.framesConverted > t.framesReceived) std::abort();
  if (sink.asked_ != static_cast<uint32_t>(t.framesReceived)) std::abort();
  return 0;
}
