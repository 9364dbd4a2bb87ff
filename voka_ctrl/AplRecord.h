#pragma once
// The application record of a save (360 bytes, little-endian): what the version-4 file takes
// from the play parameter set and the general settings, with frame numbers relative to the
// trigger.

#include <cstdint>

#include "voka_ctrl/ParameterSet.h"

namespace voka_ctrl {

// Fills `apl` (kAplBytes, zeroed first).
void FillAplRecord(const CV4Settings& settings, uint8_t* apl);

}  // namespace voka_ctrl
