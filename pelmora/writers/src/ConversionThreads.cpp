#include "pelmora/writers/src/ConversionThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>

namespace pelmora::detail {

int ConversionThreads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
  const char* text = std::getenv("TORMAVEX_THREADS");
  if (text == nullptr || *text == '\0') return processors;
  char* end = nullptr;
  const long cap = std::strtol(text, &end, 10);
  if (*end != '\0' || cap < 1) return processors;
  return static_cast<int>(std::min<long>(cap, processors));
}

}  // namespace pelmora::detail
