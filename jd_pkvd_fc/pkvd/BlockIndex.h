#pragma once
// Where a block's frames lie in a recorded file: the position of its first stored frame, the
// frame numbers stored, and the block's whole frame range as recorded.

#include <cstdint>

#include "jd_pkvd_fc/pkvd/Range.h"

namespace jd_pkvd_fc {

class BlockIndex {
 public:
  // Both ranges are checked; an invalid one raises Range<long>::illegal.
  BlockIndex(uint64_t position, const Range<long>& storedFrames, const Range<long>& blockFrames)
      : position(position), storedFrames(storedFrames), blockFrames(blockFrames) {}
  BlockIndex(const BlockIndex&) = default;
  BlockIndex& operator=(const BlockIndex&) = default;
  virtual ~BlockIndex() = default;

  // File position of frame `frame`: position + (frame - first stored frame) × frame length.
  uint64_t FramePosition(long frame, uint32_t frameLength) const {
    return position + static_cast<uint64_t>(static_cast<int64_t>(frame - storedFrames.first) *
                                            static_cast<int64_t>(frameLength));
  }

  uint64_t position;
  Range<long> storedFrames;
  Range<long> blockFrames;
};

}  // namespace jd_pkvd_fc
