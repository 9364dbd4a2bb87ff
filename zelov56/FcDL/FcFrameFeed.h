#pragma once
// The frame loop of a download with conversion: data replies of any size in, whole raw frames
// out. A frame whose bytes straddle two replies is kept until its rest arrives; whole frames
// are handed on straight from the reply; nothing past the frame total is handed on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zelov56 {

class CFcFrameFeed {
 public:
  using FrameSink = std::function<void(const uint8_t* frame)>;

  // `frameBytes` 0 takes nothing.
  CFcFrameFeed(size_t frameBytes, int32_t total, FrameSink sink);

  // The next data bytes; the frames handed on so far.
  int32_t Add(const uint8_t* data, size_t size) { return Add(data, size, sink_); }
  // The same with the frames handed to `sink` (the constructor's sink may be null then).
  int32_t Add(const uint8_t* data, size_t size, const FrameSink& sink);
  // Lowers the total (the recording holds fewer frames than announced).
  void SetTotal(int32_t total) { total_ = total; }

  int32_t Taken() const { return taken_; }
  int32_t Total() const { return total_; }
  size_t Pending() const { return partial_.size(); }

 private:
  void Hand(const uint8_t* frame, const FrameSink& sink);

  size_t frameBytes_;
  int32_t total_;
  int32_t taken_ = 0;
  FrameSink sink_;
  std::vector<uint8_t> partial_;
  std::vector<uint8_t> carry_;
};

}  // namespace zelov56
