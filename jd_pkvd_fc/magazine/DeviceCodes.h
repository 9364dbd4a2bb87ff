#pragma once
// The recorder device codes a magazine's scenes carry and their canonical four-character codes.

#include <string>

namespace jd_pkvd_fc {

// The canonical code of a four-character input code ("Vi  " → "vi  ", "vir2" → "ZR2 ", ...);
// empty for a code the table does not hold or fewer than four characters.
std::string TranslateDeviceCode(const char* code, size_t length = 4);

}  // namespace jd_pkvd_fc
