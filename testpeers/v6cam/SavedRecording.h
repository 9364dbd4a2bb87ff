#pragma once
// What a download of part of a recording gives: the camera cuts every block to its save range.
// The recorded file keeps its sections; in the play section's block table each block keeps its
// recorded range and takes its save range as its current range (the frames the file holds) and
// its save range, the frame-size record counts the frames kept, and the frame section holds only
// the frames of the save ranges, block after block.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace v6cam {

using FrameRange = std::pair<int32_t, int32_t>;  // first and last frame; (0, -1) is empty

// The frames a range holds (0 for an empty or reversed one).
int64_t RangeFrames(const FrameRange& range);

// A save range (first, last) clamped into a block's recorded range the way the camera takes
// it: kept when it lies inside, cut at the block's first or last frame where it reaches out,
// the whole block when it covers it, and empty (0, -1) when it misses it.
FrameRange ClampToRecorded(FrameRange request, FrameRange recorded);

// The recorded file `file` (WK or QV, one range per block in `recorded`, frames in recording
// order) cut to the blocks' `save` ranges. `frameBytes` is the size of one frame record; 0 takes
// it from the frame section (its size over the recorded frames). Null when the file is not laid
// out that way (no play or frame section, a block table it has no room for).
std::shared_ptr<const std::vector<uint8_t>> CutToSaveRanges(const std::vector<uint8_t>& file,
                                                            const std::vector<FrameRange>& recorded,
                                                            const std::vector<FrameRange>& save,
                                                            uint32_t frameBytes = 0);

}  // namespace v6cam
