// Download ranges of a recording turned into the frame numbers of one recorded block.

#include "pelmora/devdoc/BlockFrameRanges.h"

#include <algorithm>

#include <QWidget>

#include "common/FrameTime.h"

namespace pelmora {
namespace {

// The block-list services take a block's number; callers here give its index.
bool BlockNumberOf(const SBILIST& blocks, int index, int& number) {
  if (index < 0 || index >= static_cast<int>(blocks.blocks.size())) return false;
  number = blocks.blocks[static_cast<size_t>(index)].blockNo;
  return true;
}

bool RecordedRange(const SBILIST& blocks, int index, int32_t& top, int32_t& bottom) {
  int number = 0;
  return BlockNumberOf(blocks, index, number) && GetBlockFrameRange(blocks, number, top, bottom);
}

}  // namespace

bool TimesToFrameRange(const SBILIST& blocks, int rate, int block, double startTime, double endTime,
                       int32_t& startFrame, int32_t& endFrame) {
  int32_t top = 0, bottom = -1;
  if (!RecordedRange(blocks, block, top, bottom)) {
    startFrame = 0;
    endFrame = -1;
    return false;
  }
  int32_t dlStart = 0, dlEnd = -1;
  int number = 0;
  BlockNumberOf(blocks, block, number);
  if (!GetBlockDownloadRange(blocks, number, dlStart, dlEnd)) {
    dlStart = 0;
    dlEnd = -1;
  }
  const double topTime = FrameToSecondsInList(blocks, rate, top);
  const double bottomTime = FrameToSecondsInList(blocks, rate, bottom);
  const double from = std::max(startTime, topTime);
  const double to = std::min(endTime, bottomTime);
  if (startTime <= endTime && topTime <= bottomTime && from <= to) {
    const bool stored = dlStart <= dlEnd;
    startFrame = startTime == kOpenStartTime ? (stored ? dlStart : top) : SecondsToFrame(blocks, rate, from);
    endFrame = endTime == kOpenEndTime ? (stored ? dlEnd : bottom) : SecondsToFrame(blocks, rate, to);
    return true;
  }
  if (startTime < topTime) startFrame = endFrame = top;
  if (endTime > bottomTime) startFrame = endFrame = bottom;
  return false;
}

bool ClipToBlockFrames(const SBILIST& blocks, int block, int32_t startFrame, int32_t endFrame, int32_t& outStart,
                       int32_t& outEnd) {
  int32_t top = 0, bottom = -1;
  FrameRange clipped{startFrame, endFrame};
  if (RecordedRange(blocks, block, top, bottom) && clipped.Intersect(FrameRange{top, bottom}) &&
      clipped.start <= clipped.end) {
    outStart = startFrame == kOpenStartFrame ? top : clipped.start;
    outEnd = endFrame == kOpenEndFrame ? bottom : clipped.end;
    return true;
  }
  outStart = 0;
  outEnd = -1;
  return false;
}

bool IsLiveWindow(const QPointer<QWidget>& window) { return !window.isNull(); }

bool IsWindowShown(const QPointer<QWidget>& window) { return IsLiveWindow(window) && window->isVisible(); }

}  // namespace pelmora
