#pragma once
// StFcJDstandard: cuts the JD recording's stream, block by block as the transport delivers it,
// into raw frame records and hands each selected one to the converter. Only one frame record is
// kept between blocks: a frame split across blocks is completed by the next block; bytes that
// follow the recording's last frame are dropped.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zeloax3 {

// The frame record is larger than the model's frame buffer (or empty): the transfer is refused.
inline constexpr int kFcFrameSizeError = 205;

// The progress of one conversion transfer, reset when its frames begin.
struct FcTransfer {
  std::int32_t framesReceived = 0;
  std::int32_t framesConverted = 0;
  std::uint64_t outputBytes = 0;
  std::int32_t firstBlock = 0;
  std::int32_t blockCount = 0;
  std::int32_t totalFrames = 0;
  std::int32_t currentBlock = 0;
  std::int32_t currentFrame = 0;
  std::int32_t blockBegin = 0;
  std::int32_t blockEnd = 0;
  std::int32_t previewInterval = 0;  // 0: no preview
  std::int32_t frameSize = 0;        // bytes of one frame record
};

// What the assembler asks of the transfer's converter and block list.
class FcFrameSink {
 public:
  virtual ~FcFrameSink() = default;
  // Whether the frame is converted; `blockStart` tells the first converted frame of a block.
  virtual bool IsFrameSelected(std::int32_t block, std::int32_t frame, bool& blockStart) = 0;
  // Develops and writes one frame record; the bytes written.
  virtual std::uint64_t ConvertFrame(std::int32_t block, std::int32_t frame, const std::uint8_t* record,
                                     bool firstFrame, bool blockStart) = 0;
  // The first block at or after `block` that holds frames, with its first and last frame
  // number; -1 when there is none.
  virtual std::int32_t NextBlockWithFrames(std::int32_t block, std::int32_t& begin, std::int32_t& end) = 0;
  // The frame just written is offered as a preview.
  virtual void OfferPreview() = 0;
};

class StFcJDstandard {
 public:
  virtual ~StFcJDstandard();

  // Allocates the frame buffer of the model's frame-buffer size for records of `frameSize`
  // bytes. Throws ulvoException kFcFrameSizeError when a record is empty or would not fit.
  void Open(std::int32_t frameSize, std::size_t frameBufferSize);
  // Frees the frame buffer and drops a partial frame.
  void Close();

  // Cuts one received block into frames and converts the selected ones; the number converted.
  virtual std::int32_t AssembleAndConvert(const std::uint8_t* data, std::size_t length, FcTransfer& transfer,
                                          FcFrameSink& sink);

  std::size_t FillCount() const { return fill_; }

 private:
  std::size_t fill_ = 0;
  std::size_t frameSize_ = 0;
  std::vector<std::uint8_t> frame_;
};

}  // namespace zeloax3
