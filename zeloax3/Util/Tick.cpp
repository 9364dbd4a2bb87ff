#include "zeloax3/Util/Tick.h"

#include <chrono>

namespace zeloax3 {

std::uint32_t GetTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace zeloax3
