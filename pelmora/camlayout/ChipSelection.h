#pragma once
// A camera's chip selection as the camera layout control reads it: the chip count, the chips
// (numbers 1 to 8) in selection order, the bit set of the selected chips and the group field.
// The camera property model owns the full selection record; this is the part a layout needs.

#include <cstdint>
#include <vector>

namespace pelmora {

class CChpSelParam {
 public:
  CChpSelParam() = default;
  // A selection of these chips (count = number of chips, bits from the chips, group 8).
  explicit CChpSelParam(const std::vector<int32_t>& chips);

  bool operator==(const CChpSelParam& other) const = default;

  int32_t chipCount = 0;
  std::vector<int32_t> chips;
  uint32_t chipBits = 0;
  int32_t group = 8;
};

}  // namespace pelmora
