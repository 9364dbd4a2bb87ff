#pragma once
// The frame-rate thinning of a conversion: which recorded frames of a block are output frames
// at the conversion rate. A conversion rate of 0, or one at or above the recording rate, keeps
// every frame.

#include <cstdint>

namespace zelov56 {

class CGnBlks;

class CWkConvPps {
 public:
  // `blocks` may be absent: every frame is then kept.
  CWkConvPps(uint32_t convRate, uint32_t recordRate, const CGnBlks* blocks);

  // The output rate: the conversion rate when it is not 0 and not above the recording rate,
  // else the recording rate.
  uint32_t Rate() const { return rate_; }

  // 1 when frame `frame` of block `block` is converted, 0 when not. A converted frame's output
  // number goes to `converted` (with equal rates the frame's own number), and `eventMark` tells
  // whether an event frame of the block list lies after the previous converted frame and at or
  // before this one (with equal rates: the frame itself).
  int Select(int32_t block, int32_t frame, int32_t& converted, bool& eventMark) const;

 private:
  uint32_t recordRate_;
  uint32_t rate_;
  const CGnBlks* blocks_;
};

// The V5 build's thinning follows the same rules.
using CQvConvPps = CWkConvPps;

}  // namespace zelov56
