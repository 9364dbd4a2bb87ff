#pragma once
// The size a converter delivers its pictures in: the recorded width and height, and the same
// turned for the output angle (exchanged at 90 and 270 degrees). Writers and preview buffers
// are sized from the turned size.

#include <cstdint>

namespace fcdl {

class CDispImgSize {
 public:
  virtual ~CDispImgSize() = default;

  // Stores the base size and derives the output size for `angle` (degrees).
  virtual void Init(int32_t width, int32_t height, int16_t angle);

  int32_t baseWidth = 0;
  int32_t baseHeight = 0;
  int32_t width = 0;   // after the turn
  int32_t height = 0;
};

}  // namespace fcdl
