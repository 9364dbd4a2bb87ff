#include "fcdl/TextSources.h"

namespace fcdl {

bool IsGreyOutput(int32_t fileType) {
  return fileType == 1 || fileType == 3 || fileType == 7 || fileType == 10;
}

bool IsAviOutput(int32_t fileType) { return fileType == 0 || fileType == 9 || fileType >= 10; }

bool IsSixteenBitOutput(int32_t fileType) { return fileType >= 6 && fileType <= 8; }

std::string OutputExtension(int32_t fileType) {
  switch (fileType) {
    case 1: case 2: case 6: case 7: case 8: return "tif";
    case 3: case 4: return "bmp";
    case 5: return "jpg";
    default: return "avi";
  }
}

}  // namespace fcdl
