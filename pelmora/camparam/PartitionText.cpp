#include "pelmora/camparam/PartitionText.h"

#include <cstdio>

namespace pelmora {

std::string FormatPartitionText(int64_t megabytes, int count) {
  if (count < 1) count = 1;
  const int64_t m = megabytes / count;
  char text[64];
  if (m >= 10000)
    std::snprintf(text, sizeof text, "%lldGBx%d", static_cast<long long>(m / 1000), count);
  else if (m >= 1000)
    std::snprintf(text, sizeof text, "%lld.%lldGBx%d", static_cast<long long>(m / 1000),
                  static_cast<long long>((m % 1000) / 100), count);
  else
    std::snprintf(text, sizeof text, "%lldMBx%d", static_cast<long long>(m), count);
  return text;
}

int64_t MemoryTotalMegabytes(int64_t total) { return total * 1048576 / 1000000; }

std::string FormatMemorySizeText(int64_t total) {
  const int64_t megabytes = MemoryTotalMegabytes(total < 0 ? 0 : total);
  char text[64];
  if (megabytes < 1000)
    std::snprintf(text, sizeof text, "%lld MB", static_cast<long long>(megabytes));
  else
    std::snprintf(text, sizeof text, "%lld.%lld GB", static_cast<long long>(megabytes / 1000),
                  static_cast<long long>(megabytes % 1000 / 100));
  return text;
}

}  // namespace pelmora
