#include "fcdl/ConvPps.h"

#include <algorithm>
#include <vector>

#include "fcdl/FrameScaling.h"

namespace fcdl {

CJdConvPps::CJdConvPps(int32_t requestedRate, int32_t recordingRate, const JdGnBlks& blocks)
    : outputRate_(requestedRate != 0 && requestedRate <= recordingRate ? requestedRate : recordingRate),
      recordingRate_(recordingRate),
      blocks_(blocks) {}

int CJdConvPps::Select(int block, int32_t frame, int64_t& output, bool& blockStart) const {
  output = frame;
  blockStart = false;
  if (outputRate_ == recordingRate_) {
    blockStart = blocks_.IsBlockStart(block, frame);
    return 1;
  }
  const int32_t r = recordingRate_, p = outputRate_;
  int32_t first = 0, last = -1;
  blocks_.TransferRange(block, first, last);
  const int64_t lowest = BlockRecordToOutputFrame(first, r, p, block, blocks_);
  const int64_t highest = BlockRecordToOutputFrame(last, r, p, block, blocks_);
  // Output numbers map to strictly rising recorded frames (p < r), so only the output numbers
  // next to the frame's own can map back to it.
  const int64_t near = BlockRecordToOutputFrame(frame, r, p, block, blocks_);
  int64_t found = INT64_MIN;
  for (int64_t i = std::max(lowest, near - 2); i <= std::min(highest, near + 2); ++i)
    if (BlockOutputToRecordFrame(i, r, p, block, blocks_) == frame) {
      found = i;
      break;
    }
  if (found == INT64_MIN) return 0;
  output = found;
  if (blocks_.multiBlock) {
    const int64_t previous = BlockOutputToRecordFrame(found - 1, r, p, block, blocks_);
    std::vector<BlockEntry> valid;
    blocks_.ValidEntries(valid);
    blockStart = std::any_of(valid.begin(), valid.end(), [&](const BlockEntry& e) {
      return e.firstRecorded > previous && e.firstRecorded <= frame;
    });
  }
  return 1;
}

}  // namespace fcdl
