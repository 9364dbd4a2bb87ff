#pragma once
// The frame selection of a conversion at a lower output rate than the recording's: which
// recorded frames become output frames, their output numbers, and whether an output frame is
// the first one of a block of a multi-trigger recording.

#include <cstdint>

#include "fcdl/GnBlks.h"

namespace fcdl {

class CConvPps {
 public:
  virtual ~CConvPps() = default;
  // 1 when frame `frame` of block `block` is converted (with its output number and the
  // block-start flag), 0 when it is skipped.
  virtual int Select(int block, int32_t frame, int64_t& output, bool& blockStart) const = 0;
};

class CJdConvPps : public CConvPps {
 public:
  // The output rate is the requested one when it is not 0 and not above the recording rate,
  // else the recording rate. The block list is borrowed.
  CJdConvPps(int32_t requestedRate, int32_t recordingRate, const JdGnBlks& blocks);

  int Select(int block, int32_t frame, int64_t& output, bool& blockStart) const override;

  int32_t OutputRate() const { return outputRate_; }

 private:
  int32_t outputRate_;
  int32_t recordingRate_;
  const JdGnBlks& blocks_;
};

}  // namespace fcdl
