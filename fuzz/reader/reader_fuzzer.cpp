// Feeds arbitrary bytes (through an in-memory file) to the recorded-file reader front end and
// to the raw camera file reader, then reads frames, frame information and summaries.

#include <cstdint>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/RecordingErrors.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"

using namespace jd_pkvd_fc;
using fuzz::Guarded;

namespace {

void UseReader(JdIPKVD& r) {
  int16_t block = 0;
  int32_t frame = 0;
  if (r.GetFirstBlock(block, frame)) {
    const BlockIndex& e = r.GetBlockIndex()[static_cast<size_t>(block)];
    for (long f = e.storedFrames.first; f <= e.storedFrames.last && f < e.storedFrames.first + 3; ++f) {
      Guarded([&] { volatile uint8_t sink = *r.GetFrameImage(block, static_cast<int32_t>(f)); (void)sink; });
      Guarded([&] { volatile const uint8_t* sink = r.GetFrameInfo(block, static_cast<int32_t>(f)); (void)sink; });
    }
  }
  // The block lists compute each block's time from its stamps and frame information.
  for (const int32_t timeMode : {0, 1, 2}) {
    Guarded([&] { volatile size_t sink = r.GetQvBlockInfo(timeMode).size() + r.GetQvBlockPlayRange(timeMode).size(); (void)sink; });
    Guarded([&] { volatile size_t sink = r.GetWkBlockInfo(timeMode, timeMode == 1).size(); (void)sink; });
    Guarded([&] { volatile size_t sink = r.GetWkBlockPlayRange(timeMode, timeMode != 1).size(); (void)sink; });
  }
  Guarded([&] { r.ReadFrameRaw(0, 0); });
  int16_t fb = 0, lb = 0;
  int32_t ff = 0, lf = 1;
  r.ClampRange(fb, ff, lb, lf);
  Guarded([&] { volatile size_t sink = r.GetSegmentList().size(); (void)sink; });
  volatile int16_t sink = r.GetFpnOffset();
  (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  Guarded([&] {
    JdIPKVD reader(path, false);
    UseReader(reader);
  });
  Guarded([&] {
    veyRowFile raw(path);
    uint32_t first = raw.GetFirstFrame();
    Guarded([&] { raw.GetFrame(first); });
  });
  return 0;
}
