#pragma once
// The white-balance sample area that a drag over the recorded-file view selects, taken from the
// developed image's points back to the sensor's orientation.

#include <cstdint>

namespace pelmora {

struct AwbSampleRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct AwbSampleInput {
  // The drag's start and end as points of the developed image.
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // A click (start equal to end) samples this far to the right and down (CWB_W, CWB_H).
  int32_t clickWidth = 0, clickHeight = 0;
  // Width and height of the developed image.
  int32_t width = 0, height = 0;
  // Cut-out mode with its scale (100, 50 or 25) and canvas offset.
  bool cutOut = false;
  int32_t zoomPercent = 100;
  int32_t offsetX = 0, offsetY = 0;
  int rotation = 0;
  bool flipTopBottom = false;
  bool flipLeftRight = false;
};

// False when the area lies wholly outside the image (nothing is sampled).
bool ComputeAwbSampleRect(const AwbSampleInput& in, AwbSampleRect& out);

}  // namespace pelmora
