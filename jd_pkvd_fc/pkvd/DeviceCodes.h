#pragma once
// The device codes that removable-media recordings (magazine scenes and the recorded files made
// from them) carry, and their canonical four-character device types.

#include <string>

namespace jd_pkvd_fc {

// The canonical code of a four-character input code ("Vi  " → "vi  ", "vir2" → "ZR2 ", ...);
// empty for a code the table does not hold or fewer than four characters.
std::string TranslateDeviceCode(const char* code, size_t length = 4);

}  // namespace jd_pkvd_fc
