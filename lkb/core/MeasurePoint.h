#pragma once
// One picked point of a measurement or calibration, and how view positions become points.

#include <cstdint>

namespace lkb {

struct TMeasurePoint {
  int32_t X = 0;            // image pixel column
  int32_t Y = 0;            // image pixel row
  float SubX = 0;           // sub-pixel column
  float SubY = 0;           // sub-pixel row
  int32_t FrameNumber = 0;  // absolute frame number (frame index plus the window's offset)
  float Time = 0;           // seconds, the window's time when the point was taken
};

// A point taken on the main view: the sub-pixel position is the pixel.
TMeasurePoint mainViewPoint(int32_t x, int32_t y, int32_t frameNumber, float time);
// A point refined on the zoom view: the pixel is the rounded sub-pixel position.
TMeasurePoint zoomViewPoint(float subX, float subY, int32_t frameNumber, float time);

struct PixelPos {
  int32_t x = 0;
  int32_t y = 0;
};
struct SubPixelPos {
  float x = 0;
  float y = 0;
};

// Main view: mouse position at zoom z with the scroll offset (sx, sy) in image pixels.
PixelPos mainViewToPixel(int mouseX, int mouseY, double zoom, double scrollX, double scrollY);
// Image position to the main view's screen position (for drawing markers).
PixelPos imageToMainView(float subX, float subY, double zoom, double scrollX, double scrollY);
// Zoom view: mouse position at factor f with the zoom view's scroll offset.
SubPixelPos zoomViewToSubPixel(int mouseX, int mouseY, double factor, double zoomScrollX,
                               double zoomScrollY);
// The zoom view's scroll offset that centres the image point under the main view's pointer.
PixelPos zoomFollowOffset(int mouseX, int mouseY, double zoom, double scrollX, double scrollY,
                          int zoomWidth, int zoomHeight, double factor);

// Shift held: the position the pointer q snaps to relative to the earlier point p, on p's row
// (horizontal) or p's column (vertical), by the angle at p between the horizontal and the
// line to q: strictly between 45 and 135 or 225 and 315 degrees is vertical.
SubPixelPos shiftConstrained(SubPixelPos p, SubPixelPos q);

}  // namespace lkb
