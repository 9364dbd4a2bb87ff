#pragma once
// Reads a BMP file as its parts: file header, information header, colour table, pixel bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Dib.h"

namespace ulvo {

class BmpFileReader {
 public:
  // 1 when read; 0 for a file that is not BMP, cannot be read whole, has a pixel offset inside
  // the headers or beyond its end, or is 4 GiB or larger (nothing is kept then).
  int LoadBmpFile(const std::string& path);

  platform::gdi::BITMAPFILEHEADER m_FileHeader{};
  platform::gdi::BITMAPINFOHEADER m_InfoHeader{};
  std::vector<uint8_t> m_ColorTable;
  std::vector<uint8_t> m_Pixels;
};

}  // namespace ulvo
