#pragma once
// Rectangles and segments in live-image pixels: turning a rectangle with the displayed image
// (rotation in steps of 90 degrees, mirroring) and clipping the axis-parallel segments of the
// overlays to a rectangle.

#include <cstdint>

namespace pelmora {

struct PixelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// left <= right and top <= bottom.
PixelRect Normalized(PixelRect r);

// Rotates the rectangle's corners within an image of width x height by 0, 90, 180 or 270
// degrees; any other angle gives the empty rectangle at the first corner. Normalised.
PixelRect RotateRect(int angle, int32_t width, int32_t height, const PixelRect& r);

// Mirrors the rectangle within the image: left-right and/or top-bottom. Normalised.
PixelRect MirrorRect(bool leftRight, bool topBottom, int32_t width, int32_t height,
                     const PixelRect& r);

// A horizontal or vertical segment cut to the rectangle (edges included). True when both points
// lie inside (then left as they were); otherwise the points are written back in ascending
// order, cut at the rectangle where the segment enters it. Slanted segments: false, points in
// ascending order.
bool ClipSegmentToRect(const PixelRect& rect, PixelPoint& a, PixelPoint& b);

}  // namespace pelmora
