#include "ulvolib/Utility/TickCount.h"

#include <chrono>

namespace ulvo {

uint32_t GetTickCount() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace ulvo
