// Feeds arbitrary bytes as a conversion-parameter file to the batch library's reader. Whatever
// the file holds, the values the reader clamps stay within their ranges, the single range is
// reported only when it is ordered, and the range kind is one of its four values.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "pkvdconv/ConvParam.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::TempFile("in.fcv", data, size);
  pkvdconv::CConvParam p;
  if (!p.Read(path)) std::abort();  // the file exists: a read never fails on its contents
  const auto within = [](int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
  if (!within(p.siFontSizeType, 0, 2) || !within(p.siCommentPos, 1, 4) || !within(p.spiImgSize, 0, 3) ||
      !within(p.spiImgPosition, 1, 4) || p.spiImgSWidth <= 1 || p.spiImgMWidth <= 1 || p.spiImgLWidth <= 1 ||
      p.convertAngle < 0 || !within(p.rangeKind, -1, 2) || p.nodeTitle.empty() || p.nodeName.empty())
    std::abort();
  int32_t b = 0, e = 0;
  if (p.GetBeginFrame(b) && p.GetEndFrame(e) && b > e) std::abort();
  for (int slot = 0; slot < pkvdconv::CConvParam::kSlotCount; ++slot) {
    int32_t sb = 0, se = 0;
    if (p.GetSlotBeginFrame(slot, sb) && p.GetSlotEndFrame(slot, se) && sb > se) std::abort();
  }
  int lut = 0;
  if (p.GetLutType(lut) && !within(lut, 0, 2)) std::abort();
  return 0;
}
