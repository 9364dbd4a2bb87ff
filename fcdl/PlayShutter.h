#pragma once
// The shutter of a recording as the control reads it from the play section: the shutter code
// at 1590 (0 open, 1 to 8 the fixed exposures, bit 15 a custom numerator and denominator) and
// the flag word at 1594, whose bit 3 replaces the code by -9999 (no shutter value).

#include <cstdint>

#include "jd_pkvd_fc/pkvd/JdPlay.h"

namespace fcdl {

// -9999 when bit 3 of the play word at 1594 is set; the stored code otherwise.
int32_t ShutterCode(const jd_pkvd_fc::JdPlay& play);
// The class of the code: 0 open, -2 a fixed exposure (1 to 8), -11 any other.
int32_t ShutterClass(const jd_pkvd_fc::JdPlay& play);
// The fixed exposures as 1/n s (1000 .. 200000), 0 open, -9999 no value, -1 any other code
// (the custom code among them).
int32_t ShutterValue(const jd_pkvd_fc::JdPlay& play);

}  // namespace fcdl
