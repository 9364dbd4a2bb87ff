#pragma once
// The camera-table entry a camera document keeps for its camera (a copy), with the composite
// display data of the entry: two flag bytes and the composite text written to [COMPOSITE_DISP]
// when the document closes.

#include <cstdint>
#include <string>

#include "common/CameraTable.h"

namespace pelmora {

class CTormavexJdTblCmpst : public CTormavexJdtblParam {
 public:
  using CTormavexJdtblParam::CTormavexJdtblParam;
  CTormavexJdTblCmpst() = default;
  explicit CTormavexJdTblCmpst(const CTormavexJdtblParam& entry) : CTormavexJdtblParam(entry) {}

  // True when the entry names a head number ("%d" of 0 to 8).
  bool HasHeadNumber() const { return !camNoText.empty(); }

  uint8_t compositeOn = 0;   // composite image display
  uint8_t compositeFit = 0;  // 1: fit the height, 0: the width
  std::string compositeText;
  std::string text5;
};

// The last command-end status kept for the control bar, and the watch record.
struct CCommandEndStatus {
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
};

}  // namespace pelmora
