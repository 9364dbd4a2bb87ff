#pragma once
// Download ranges of a recording turned into the frame numbers of one recorded block, and two
// small tests of the main frame's modeless windows.

#include <cstdint>

#include <QPointer>

#include "common/BlockList.h"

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

// Whether the window still exists.
bool IsLiveWindow(const QPointer<QWidget>& window);
// Whether the window exists and is shown.
bool IsWindowShown(const QPointer<QWidget>& window);

}  // namespace pelmora
