#include "pelmora/settings/LineColors.h"

#include <algorithm>
#include <string>

#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

void ReadLineColors(const std::string& path, std::vector<ColorRef>& list) {
  const ulvo::RIniFile ini(path);
  const int count = std::min(ini.GetInt("CH_LINE_COLORS", "Items", 0), kMaxLineColorItems);
  for (int i = 0; i < count; ++i) {
    const int v = ini.GetInt("CH_LINE_COLORS", "Color" + std::to_string(i), -1);
    if (v != -1) list.push_back(static_cast<ColorRef>(v));
  }
}

void FillDefaultLineColors(std::vector<ColorRef>& list) {
  static const ColorRef kBuiltIn[] = {0x0000FFFF, 0x00FF00FF, 0x00FFFF00, 0x000000FF, 0x0000FF00,
                                      0x00FF0000, 0x00008000, 0x00000080, 0x00008080, 0x00800000,
                                      0x00800080, 0x00808000, 0x00000000, 0x00808080, 0x00FFFFFF};
  list.insert(list.end(), std::begin(kBuiltIn), std::end(kBuiltIn));
}

}  // namespace pelmora
