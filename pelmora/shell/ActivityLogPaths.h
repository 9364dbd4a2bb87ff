#pragma once
// Where the camera servers keep their activity logs (shown on the Options dialog's log page).

#include <string>

#include "common/registry_settings.h"

namespace pelmora {

// The value ActLogPath of the QV (V5) and the jd (V3) camera server's machine key; empty when
// the key or the value cannot be read.
inline std::string GetV5ActivityLogPath() { return ReadActivityLogPath("ZELO_V5"); }
inline std::string GetV3ActivityLogPath() { return ReadActivityLogPath("ZELO_V3"); }

}  // namespace pelmora
