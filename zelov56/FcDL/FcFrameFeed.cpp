#include "zelov56/FcDL/FcFrameFeed.h"

#include <algorithm>

namespace zelov56 {

CFcFrameFeed::CFcFrameFeed(size_t frameBytes, int32_t total, FrameSink sink)
    : frameBytes_(frameBytes), total_(std::max(total, 0)), sink_(std::move(sink)) {}

void CFcFrameFeed::Hand(const uint8_t* frame, const FrameSink& sink) {
  ++taken_;
  if (sink) sink(frame);
}

int32_t CFcFrameFeed::Add(const uint8_t* data, size_t size, const FrameSink& sink) {
  if (frameBytes_ == 0 || data == nullptr) return taken_;
  if (!partial_.empty() && taken_ < total_) {
    const size_t take = std::min(size, frameBytes_ - partial_.size());
    partial_.insert(partial_.end(), data, data + take);
    data += take;
    size -= take;
    if (partial_.size() < frameBytes_) return taken_;
    // The completed frame moves to the second buffer, whose memory the next partial reuses.
    carry_.swap(partial_);
    partial_.clear();
    Hand(carry_.data(), sink);
  }
  while (size >= frameBytes_ && taken_ < total_) {
    Hand(data, sink);
    data += frameBytes_;
    size -= frameBytes_;
  }
  if (size > 0 && taken_ < total_) partial_.assign(data, data + size);
  return taken_;
}

}  // namespace zelov56
