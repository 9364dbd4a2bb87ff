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

int64_t BlockSaveSubRange(const SBILIST& blocks, int index, const FramePos& start, const FramePos& end,
                          bool globalFrames, bool downloadRangeOption, FrameRange& part) {
  part = FrameRange{};
  if (index < 0 || index >= blocks.GetCount()) return 0;
  const SBIITEM& block = blocks.GetBlock(index);
  if (!block.IsRangeValid()) return 0;
  FrameRange bounds{block.recStart, block.recEnd};
  if (blocks.kind == SBILIST::kBurst && !blocks.GetFrameBounds(bounds.start, bounds.end)) return 0;
  FrameRange wanted;
  if (downloadRangeOption && globalFrames) {
    wanted = FrameRange{start.frame, end.frame};
  } else if (block.blockNo < start.block || block.blockNo > end.block) {
    return 0;
  } else {
    wanted.start = block.blockNo == start.block ? start.frame : bounds.start;
    wanted.end = block.blockNo == end.block ? end.frame : bounds.end;
  }
  if (wanted.start > bounds.end || wanted.end < bounds.start) {
    // Beside the block: its nearer edge, no frame to save.
    part.start = part.end = wanted.start > bounds.end ? bounds.end : bounds.start;
    return 0;
  }
  if (wanted.start > wanted.end) return 0;
  part = FrameRange{std::max(wanted.start, bounds.start), std::min(wanted.end, bounds.end)};
  return int64_t{part.end} - part.start + 1;
}

int ClipRangeToBlocks(const SBILIST& blocks, const FramePos& start, const FramePos& end, FramePos& outStart,
                      FramePos& outEnd, bool globalFrames, bool downloadRangeOption) {
  outStart = start;
  outEnd = end;
  int first = -1, last = -1;
  for (int i = 0; i < blocks.GetCount(); ++i) {
    if (!blocks.GetBlock(i).IsRangeValid()) continue;
    if (first < 0) first = i;
    last = i;
  }
  bool outOfRange = false;
  if (first >= 0 && blocks.kind == SBILIST::kBurst) {
    const int32_t low = blocks.GetBlock(first).recStart, high = blocks.GetBlock(last).recEnd;
    outOfRange = start.frame < low || start.frame > high || end.frame < low || end.frame > high;
  } else if (first >= 0) {
    const auto outside = [&](const FramePos& pos) {
      const SBIITEM* block = blocks.FindBlock(pos.block);
      return block == nullptr || pos.frame < block->recStart || pos.frame > block->recEnd;
    };
    outOfRange = outside(start) || outside(end);
  }
  int64_t sum = 0;
  FramePos firstFrame{0, 0}, lastFrame{0, -1};
  bool any = false;
  for (int i = first; first >= 0 && i <= last; ++i) {
    FrameRange part;
    const int64_t count = BlockSaveSubRange(blocks, i, start, end, globalFrames, downloadRangeOption, part);
    if (count <= 0) continue;
    const int16_t number = blocks.GetBlock(i).blockNo;
    if (!any) firstFrame = FramePos{number, part.start};
    lastFrame = FramePos{number, part.end};
    any = true;
    sum += count;
  }
  if (sum > 0) {
    if (outOfRange) {
      outStart = firstFrame;
      outEnd = lastFrame;
    }
    return 1;
  }
  outStart = FramePos{0, 0};
  outEnd = FramePos{0, -1};
  return 0;
}

double FrameToSceneTime(const SBILIST& blocks, int referenceRate, int sceneRate, int32_t frame) {
  if (blocks.kind != SBILIST::kBurst) return FrameToSeconds(referenceRate, frame);
  if (referenceRate <= 0 || sceneRate <= 0) return 0.0;
  const double scaledValue = static_cast<double>(sceneRate) / referenceRate * frame + 0.5;
  const auto scaled = static_cast<int32_t>(std::clamp(scaledValue, double{INT32_MIN}, double{INT32_MAX}));
  const SBIITEM* firstBlock = blocks.FirstValidBlock();
  const SBIITEM* lastBlock = blocks.LastValidBlock();
  if (firstBlock == nullptr || scaled < firstBlock->recStart) return 0.0;
  const auto blockTime = [](const SBIITEM& block) { return OffsetToSeconds(block.offsetFromFirst); };
  const auto offset = [&](int32_t from) {
    const int64_t frames = int64_t{scaled} - from;
    return FrameToSeconds(sceneRate, static_cast<int32_t>(std::min<int64_t>(frames, INT32_MAX)));
  };
  if (scaled > lastBlock->recEnd) return blockTime(*lastBlock) + offset(lastBlock->recEnd);
  const SBIITEM* holder = firstBlock;
  for (const SBIITEM& block : blocks.blocks)
    if (block.IsRangeValid() && block.recStart <= scaled) holder = &block;
  return blockTime(*holder) + offset(holder->recStart);
}

bool IsLiveWindow(const QPointer<QWidget>& window) { return !window.isNull(); }

bool IsWindowShown(const QPointer<QWidget>& window) { return IsLiveWindow(window) && window->isVisible(); }

}  // namespace pelmora
