#include "pelmora/imagedocs/PalUsedBM.h"

#include <algorithm>

namespace pelmora {

namespace gdi = platform::gdi;

CPalette HalftonePalette() {
  CPalette palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.entries.push_back(gdi::RGBQUAD{static_cast<uint8_t>(b * 51), static_cast<uint8_t>(g * 51),
                                               static_cast<uint8_t>(r * 51), 0});
  while (palette.entries.size() < 256) {
    const auto level = static_cast<uint8_t>((palette.entries.size() - 216) * 255 / 39);
    palette.entries.push_back(gdi::RGBQUAD{level, level, level, 0});
  }
  return palette;
}

int PalUsedBM::CreatePaletteFromBitmap(gdi::HBITMAP bitmap) {
  gdi::BITMAP description;
  if (!gdi::GetObject(bitmap, description)) return 0;
  bitmap_ = bitmap;
  description_ = description;
  palette_ = CPalette();
  const std::vector<gdi::RGBQUAD>& table = bitmap->dib().palette();
  if (table.empty()) {
    palette_ = HalftonePalette();
    return 1;
  }
  const size_t count = std::min<size_t>(table.size(), 256);
  for (size_t i = 0; i < count; ++i)
    palette_.entries.push_back(gdi::RGBQUAD{table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed, 0});
  return 1;
}

}  // namespace pelmora
