// The camera warning text "number,name,value" and the warning display option's bits.

#include "pelmora/camdocs/v5/ZeloV5ChildFrameWarningText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace pelmora::v5frame {

bool ParseCameraWarning(std::string_view text, CameraWarningText& out) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos || fields.size() > 3) break;
    start = comma + 1;
  }
  if (fields.size() != 3) return false;
  const std::string first(fields[0]);
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(first.c_str(), &end, 10);
  if (end == first.c_str() || errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  out.number = static_cast<int>(number);
  out.name = std::string(fields[1]);
  out.value = std::string(fields[2]);
  return true;
}

int WarningOptionBit(int number) {
  switch (number) {
    case 1: return 0;
    case 2: return 1;
    case 10: case 11: case 12: case 13: return 2;
    case 16: return 3;
    case 21: case 44: case 45: return 4;
    default: return -1;
  }
}

}  // namespace pelmora::v5frame
