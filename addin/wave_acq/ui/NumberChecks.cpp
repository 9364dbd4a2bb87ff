#include "addin/wave_acq/ui/NumberChecks.h"

#include <algorithm>
#include <cstdlib>

namespace quillon {

int CheckRealText(const std::string& text, float& value) {
  if (text.find_first_not_of("+-.0123456789") != std::string::npos) return kMsgNotNumber;
  if (text.size() > 1) {
    if (text.find('+', 1) != std::string::npos) return kMsgPlusPosition;
    if (text.find('-', 1) != std::string::npos) return kMsgMinusPosition;
  }
  if (std::count(text.begin(), text.end(), '.') >= 2) return kMsgTwoDots;
  value = static_cast<float>(std::strtod(text.c_str(), nullptr));
  return 0;
}

int CheckWholeText(const std::string& text, std::uint32_t& value) {
  if (text.find_first_not_of("0123456789") != std::string::npos) return kMsgNotNumber;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  value = static_cast<std::uint32_t>(std::min<unsigned long long>(v, 0xFFFFFFFFull));
  return 0;
}

}  // namespace quillon
