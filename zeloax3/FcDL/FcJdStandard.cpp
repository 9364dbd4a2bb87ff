#include "zeloax3/FcDL/FcJdStandard.h"

#include <cstring>
#include <string>

#include "ulvolib/Utility/ulvoException.h"

namespace zeloax3 {

namespace {
constexpr const char* kSource = "zeloax3/FcDL/FcJdStandard";
}

StFcJDstandard::~StFcJDstandard() { Close(); }

void StFcJDstandard::Open(std::int32_t frameSize, std::size_t frameBufferSize) {
  Close();
  if (frameSize <= 0 || static_cast<std::size_t>(frameSize) > frameBufferSize)
    throw ulvo::ulvoException(kSource, __LINE__, kFcFrameSizeError, 0,
                        "Frame Size Error " + std::to_string(frameSize) + " > " + std::to_string(frameBufferSize));
  frame_.assign(frameBufferSize, 0);
  frameSize_ = static_cast<std::size_t>(frameSize);
}

void StFcJDstandard::Close() {
  std::vector<std::uint8_t>().swap(frame_);
  fill_ = 0;
  frameSize_ = 0;
}

std::int32_t StFcJDstandard::AssembleAndConvert(const std::uint8_t* data, std::size_t length, FcTransfer& t,
                                                FcFrameSink& sink) {
  const std::size_t F = frameSize_;
  if (F == 0 || length == 0) return 0;  // not open, or nothing received
  if (fill_ + length < F) {
    std::memcpy(frame_.data() + fill_, data, length);
    fill_ += length;
    return 0;
  }
  std::int32_t converted = 0;
  std::size_t used = 0;
  do {
    const std::size_t take = F - fill_;
    std::memcpy(frame_.data() + fill_, data + used, take);

    bool blockStart = false;
    if (sink.IsFrameSelected(t.currentBlock, t.currentFrame, blockStart)) {
      t.outputBytes += sink.ConvertFrame(t.currentBlock, t.currentFrame, frame_.data(), t.framesReceived == 0,
                                         blockStart);
      ++converted;
      ++t.framesConverted;
      if (t.previewInterval != 0 && t.framesConverted % t.previewInterval == 0) sink.OfferPreview();
    }
    ++t.framesReceived;
    if (t.framesReceived >= t.totalFrames) {
      fill_ = 0;  // what follows the recording's last frame is not kept
      return converted;
    }
    // The block's last frame is compared before the step: a block the header lets end at the
    // largest frame number must not wrap around to the smallest.
    if (t.currentFrame < t.blockEnd) {
      ++t.currentFrame;
    } else {
      std::int32_t begin = 0, end = -1;
      t.currentBlock = sink.NextBlockWithFrames(t.currentBlock + 1, begin, end);
      if (t.currentBlock >= 0) {
        t.blockBegin = begin;
        t.blockEnd = end;
        t.currentFrame = begin;
      }
    }
    fill_ = 0;
    used += take;
  } while (length - used >= F);

  const std::size_t rest = length - used;
  if (rest != 0) std::memcpy(frame_.data(), data + used, rest);
  fill_ = rest;
  return converted;
}

}  // namespace zeloax3
