// Feeds arbitrary bytes as the information side file beside a medium to parseSideFile and
// applies what it read. A bad value fails with SideFileError; otherwise the timing follows the
// rules of applySideFile: a rate only above 0, the offset from the range and time zero.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lkb/core/SideFile.h"

using namespace lkb;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // readSideFile refuses files above this size before parseSideFile sees them.
  if (size > kMaxSideFileSize) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SideFileValues values;
  try {
    values = parseSideFile(text);
  } catch (const SideFileError&) {
    return 0;
  }
  if (values.frameRate) Check(*values.frameRate >= 0);
  MediumTiming timing;
  timing.frameRate = 30;
  timing.tZeroFrame = 7;
  try {
    applySideFile(values, timing);
  } catch (const SideFileError&) {
    // A range too far from time zero is refused and changes nothing.
    Check(values.range.has_value() && timing.frameRate == 30 && timing.tZeroFrame == 7 &&
          timing.recordedBegin == 0 && timing.recordedEnd == 0 && timing.frameOffset == 0);
    return 0;
  }
  Check(timing.frameRate > 0);
  if (!values.range) {
    Check(timing.tZeroFrame == values.timeZeroFrame.value_or(7));
    Check(timing.frameOffset == 0 && timing.recordedBegin == 0 && timing.recordedEnd == 0);
  } else {
    Check(timing.recordedBegin == values.range->first && timing.recordedEnd == values.range->second);
    Check(timing.tZeroFrame == values.timeZeroFrame.value_or(0));
  }
  return 0;
}
