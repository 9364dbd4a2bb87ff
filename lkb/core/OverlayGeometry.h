#pragma once
// Where the tile grid and the circles lie on the main view, and the spacing conversions
// between image pixels and calibrated units.

#include <vector>

namespace lkb {

struct ViewPlacement {
  double zoom = 1;     // view pixels per image pixel
  double scrollX = 0;  // scroll offset in image pixels
  double scrollY = 0;
  int frameWidth = 0;  // image pixels
  int frameHeight = 0;
};

struct ViewLine {
  int x1, y1, x2, y2;
  bool operator==(const ViewLine&) const = default;
};
struct ViewRect {
  int left, top, right, bottom;
  bool operator==(const ViewRect&) const = default;
};

// Shown frames smaller than this in either direction get no tiles.
inline constexpr int kMinTiledViewSize = 100;

// Grid lines on the view for tiles every `distance` image pixels through the origin; none
// when the distance is below 1 or the shown frame is under 100 view pixels either way.
std::vector<ViewLine> tileLines(const ViewPlacement& view, int originX, int originY, int distance);
// Bounding rectangles of the concentric circles around the centre, every `step` image pixels,
// out to one and a half times the shown frame's larger side; none when the step is below 1.
std::vector<ViewRect> circleRects(const ViewPlacement& view, int centreX, int centreY, int step);

// A spacing typed in calibrated units as whole image pixels, and back.
int unitsToPixels(double units, float calFactor);
double pixelsToUnits(int pixels, float calFactor);

}  // namespace lkb
