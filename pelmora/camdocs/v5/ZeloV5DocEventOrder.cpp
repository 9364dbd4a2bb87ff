// The phase of the frame pairs of each block of a W-frame recording, from the time stamps of
// the block's first three frames.
#include <cstdio>

#include "common/BlockList.h"
#include "pelmora/camdocs/v5/TimeStamps.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

std::string CZeloV5Doc::GetTimeStampDataText(int segment, int block, int32_t frame) {
  if (!IsCameraConnected()) return {};
  char request[64];
  std::snprintf(request, sizeof request, "%d %d %d", segment, block, static_cast<int>(frame));
  InquireParam(v5id::kTimeStampData, request);
  return GetParamText(v5id::kTimeStampData);
}

int CZeloV5Doc::OrderEventFrames(SBILIST& blocks) {
  return OrderEventFrames(GetCurrentSegment(), blocks);
}

int CZeloV5Doc::OrderEventFrames(int segment, SBILIST& blocks) {
  if (!IsPlayWFrameOn() || GetPlayTimeStampEnableText() != "ON")
    return CDevCtlDoc::OrderEventFrames(blocks);
  int result = 2;
  bool first = true;
  for (SBIITEM& item : blocks.blocks) {
    item.attribute = 2;
    const int32_t f = item.recStart;
    std::string texts[3];
    for (int k = 0; k < 3; ++k)
      texts[k] = NormalizeTimeStampText(GetTimeStampDataText(segment, item.blockNo, f + k));
    if (!texts[0].empty() && !texts[1].empty() && !texts[2].empty()) {
      TimeStampRecord records[3] = {};
      bool decoded = true;
      for (int k = 0; k < 3; ++k) decoded = HexToBytes(texts[k], records[k]) && decoded;
      // Stamps that do not decode say nothing about the phase: the block stays undecided.
      if (decoded) {
        const int64_t d1 = DiffTimeStamps(records[1], records[0]);
        const int64_t d2 = DiffTimeStamps(records[2], records[1]);
        if (f % 2 != 0)
          item.attribute = d2 > d1 ? 1 : 0;
        else
          item.attribute = d1 >= d2 ? 1 : 0;
      }
    }
    if (first) result = item.attribute;
    first = false;
  }
  return result;
}

}  // namespace pelmora
