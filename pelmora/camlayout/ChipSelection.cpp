#include "pelmora/camlayout/ChipSelection.h"

namespace pelmora {

CChpSelParam::CChpSelParam(const std::vector<int32_t>& list)
    : chipCount(static_cast<int32_t>(list.size())), chips(list) {
  for (int32_t chip : list) {
    if (chip >= 1 && chip <= 32) chipBits |= 1u << (chip - 1);
  }
}

}  // namespace pelmora
