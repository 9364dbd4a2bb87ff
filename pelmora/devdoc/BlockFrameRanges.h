#pragma once
// Download ranges of a recording turned into the frame numbers of one recorded block, and two
// small tests of the main frame's modeless windows.

#include <cstdint>

#include <QPointer>

#include "common/BlockList.h"
#include "common/FramePos.h"

class QWidget;

namespace pelmora {

// A range start of this many seconds means from the top of the recording, an end of
// kOpenEndTime to its bottom. The two differ in their last digits and are not interchangeable.
inline constexpr double kOpenStartTime = -1073.741824;
inline constexpr double kOpenEndTime = 1073.7418235;
// Open ends of a frame range.
inline constexpr int32_t kOpenStartFrame = INT32_MIN;
inline constexpr int32_t kOpenEndFrame = INT32_MAX;

// The frames of block (zero-based index into the list) that the time range covers, at rate
// frames per second. An open end takes the block's stored download range when it has one,
// else its recorded end. True when the range meets the block. A range wholly before the
// block gives (top, top), wholly after it (bottom, bottom); a block without a recorded range
// gives (0, -1); all three answer false.
bool TimesToFrameRange(const SBILIST& blocks, int rate, int block, double startTime, double endTime,
                       int32_t& startFrame, int32_t& endFrame);
// The part of a frame range inside the block's recorded frames; an open end takes the
// block's top or bottom. (0, -1) and false when they do not meet.
bool ClipToBlockFrames(const SBILIST& blocks, int block, int32_t startFrame, int32_t endFrame, int32_t& outStart,
                       int32_t& outEnd);

// The part of the save range start..end (positions: block number, frame) that falls in the
// block at index: with a burst list (kind 1) measured against the frame bounds of all blocks,
// else against the block's own range. With globalFrames and the download-range option both
// on, every block is offered [start frame, end frame]; otherwise blocks before the start block
// or after the end block get nothing, the start block begins at the start frame, the end
// block ends at the end frame and blocks between are whole. A part beside the block collapses
// to the block's nearer edge and holds no frame. Answers the number of frames of the part.
int64_t BlockSaveSubRange(const SBILIST& blocks, int index, const FramePos& start, const FramePos& end,
                          bool globalFrames, bool downloadRangeOption, FrameRange& part);
// The save range clipped to the blocks that hold frames. 1 when it holds frames; a request
// reaching beyond the recording then gets outStart and outEnd at the first and last frames
// it meets (else they are start and end). 0, with (0, 0) and (0, -1), when it holds none.
int ClipRangeToBlocks(const SBILIST& blocks, const FramePos& start, const FramePos& end, FramePos& outStart,
                      FramePos& outEnd, bool globalFrames, bool downloadRangeOption);
// Seconds of a frame given at referenceRate in a scene recorded at sceneRate. In a burst list
// the frame is scaled to the scene rate and timed from its block (0 before the first block,
// from the last block's end after it; a frame between blocks runs on from the block before);
// in any other list it is the frame's offset at the reference rate.
double FrameToSceneTime(const SBILIST& blocks, int referenceRate, int sceneRate, int32_t frame);

// Whether the window still exists.
bool IsLiveWindow(const QPointer<QWidget>& window);
// Whether the window exists and is shown.
bool IsWindowShown(const QPointer<QWidget>& window);

}  // namespace pelmora
