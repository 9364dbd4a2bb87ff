#include "zelov56/FcDL/ConvPps.h"

#include "zelov56/IF2TT/BlockInfo.h"

namespace zelov56 {

CWkConvPps::CWkConvPps(uint32_t convRate, uint32_t recordRate, const CGnBlks* blocks)
    : recordRate_(recordRate),
      rate_(convRate != 0 && convRate <= recordRate ? convRate : recordRate),
      blocks_(blocks) {}

int CWkConvPps::Select(int32_t block, int32_t frame, int32_t& converted, bool& eventMark) const {
  eventMark = false;
  if (rate_ == recordRate_ || rate_ == 0 || !blocks_) {
    converted = frame;
    eventMark = blocks_ && blocks_->IsEventBlock(false, frame);
    return 1;
  }
  // A frame is converted when it is the recorded frame its output number maps back to.
  const auto rate = static_cast<int32_t>(recordRate_), pps = static_cast<int32_t>(rate_);
  const int32_t output = ScaleDownInBlocks(frame, rate, pps, block, *blocks_);
  if (ScaleUpInBlocks(output, rate, pps, block, *blocks_) != frame) return 0;
  converted = output;
  const int32_t previous = output > 0 ? ScaleUpInBlocks(output - 1, rate, pps, block, *blocks_) : frame - 1;
  for (int32_t f = previous + 1; f <= frame && !eventMark; ++f) eventMark = blocks_->IsEventBlock(false, f);
  return 1;
}

}  // namespace zelov56
