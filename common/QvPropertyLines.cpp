#include "common/QvPropertyLines.h"

#include <cstdlib>

namespace pelmora {

namespace {
constexpr long kFirstKHedSerial = 6000;
}  // namespace

std::string QvHeadTypeText(const std::string& type, const std::string& serialText) {
  if (type == "Q-HED" && std::strtol(serialText.c_str(), nullptr, 10) >= kFirstKHedSerial) return "K-HED";
  return type;
}

}  // namespace pelmora
