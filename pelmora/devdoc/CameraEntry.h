#pragma once
// The camera-table entry a camera document keeps (a copy, with its composite picture settings),
// and the command-end status record.

#include <cstdint>

#include "pelmora/appimages/CompositeEntry.h"

namespace pelmora {

// The last command-end status kept for the control bar, and the watch record.
struct CCommandEndStatus {
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
};

// True when the entry names a head number ("%d" of 0 to 8).
inline bool HasHeadNumber(const CTormavexJdtblParam& entry) { return !entry.camNoText.empty(); }

}  // namespace pelmora
