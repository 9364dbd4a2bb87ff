#include "zeloax3/FcDL/FcTransferSetup.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "fcdl/PkvFcBase.h"

namespace zeloax3 {

std::int32_t NextBlockWithFrames(const fcdl::CGnBlks& blocks, std::int32_t block, std::int32_t& begin,
                                 std::int32_t& end) {
  if (block < 0 || block >= blocks.BlockCount()) return -1;
  const int next = blocks.NextTransferred(block);
  if (next < 0) return -1;
  blocks.TransferRange(next, begin, end);
  return next;
}

std::int32_t PreviewIntervalOf(const CFcParams& params) {
  if (fcdl::IsRawFcOutput(params.FcFileType)) return 0;
  return static_cast<std::int32_t>(std::min<std::uint32_t>(params.FcPRate, std::numeric_limits<std::int32_t>::max()));
}

FcTransfer FcTransferOf(const fcdl::CGnBlks& blocks, const CFcParams& params, std::int32_t frameSize) {
  FcTransfer t;
  t.firstBlock = NextBlockWithFrames(blocks, 0, t.blockBegin, t.blockEnd);
  t.blockCount = blocks.BlockCount();
  t.totalFrames = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(blocks.TotalTransferred(), 0, std::numeric_limits<std::int32_t>::max()));
  t.currentBlock = t.firstBlock;
  t.currentFrame = t.blockBegin;
  t.previewInterval = PreviewIntervalOf(params);
  t.frameSize = frameSize;
  return t;
}

std::string FcProgressText(std::int32_t framesReceived, std::uint64_t outputBytes) {
  char text[48];
  std::snprintf(text, sizeof text, "%ld %llu", static_cast<long>(framesReceived),
                static_cast<unsigned long long>(outputBytes));
  return text;
}

}  // namespace zeloax3
