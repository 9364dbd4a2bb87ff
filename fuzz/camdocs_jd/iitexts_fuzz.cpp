// Feeds arbitrary bytes as the multiple-exposure setting and as the custom gate item of a JD
// camera: a setting that is taken reads back the same from its own "f i" text, and a gate time
// that is taken fits 32 bits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pelmora/camdocs/jd/JdIiTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int32_t frequency = 0, interval = 0;
  if (pelmora::jdii::SplitMultiExposure(text, frequency, interval)) {
    const std::string again = std::to_string(frequency) + " " + std::to_string(interval);
    int32_t f = -1, i = -1;
    if (!pelmora::jdii::SplitMultiExposure(again, f, i) || f != frequency || i != interval) std::abort();
  }
  int64_t ns = 0;
  if (pelmora::jdii::GateItemNanoseconds(text, ns) && (ns < INT32_MIN || ns > INT32_MAX)) std::abort();
  return 0;
}
