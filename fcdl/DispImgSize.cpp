#include "fcdl/DispImgSize.h"

namespace fcdl {

void CDispImgSize::Init(int32_t w, int32_t h, int16_t angle) {
  baseWidth = w;
  baseHeight = h;
  const bool turned = angle == 90 || angle == 270;
  width = turned ? h : w;
  height = turned ? w : h;
}

}  // namespace fcdl
