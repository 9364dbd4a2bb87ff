// Feeds arbitrary bytes as the texts a catalogue takes apart: a recorded block's record and
// time (3039, 3056) and a frame-size row (2999), the first byte choosing the parameter and the
// block count. The catalogue stores them under its rules and its lists stay well formed.

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "zeloax3/IF2TT/DrpParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const zeloax3::SegmentInfo block(text);
  const zeloax3::FszRecord row(text);
  (void)block.IsRecordingState();
  (void)row;
  zeloax3::CDrpParameter catalogue;
  catalogue.Update(zeloax3::ZeloFuncParamS(1015, (data[0] & 0x10) ? "jdt4" : "jdt6", 0, -1));
  catalogue.Update(zeloax3::ZeloFuncParamW(3040, data[0] & 3, 0, -1));
  catalogue.Update(zeloax3::ZeloFuncParamL(2026, 1, 0, -1));
  catalogue.Update(zeloax3::ZeloFuncParamS(3033, "10 20", 0, -1));
  static const std::int32_t kIds[] = {3039, 3056, 2999, 2049};
  const std::int32_t id = kIds[(data[0] >> 2) & 3];
  // Each line of the text is one reply.
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    catalogue.Update(zeloax3::ZeloFuncParamS(id, text.substr(start, end - start), 0, -1));
    start = end + 1;
  }
  const std::string recorded = catalogue.GetRecordedList();
  if (recorded.empty() || recorded.find('\n') != std::string::npos) std::abort();
  catalogue.FrameSizeIndex(512, 512);
  catalogue.FrameRateIndex(1000);
  catalogue.RefreshBlockParams(-1);
  return 0;
}
