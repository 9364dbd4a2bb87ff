// Tile and circle placement on the main view and the spacing in calibrated units.
#include <gtest/gtest.h>

#include <vector>

#include "lkb/core/OverlayGeometry.h"

namespace lkb {
namespace {

TEST(Overlay, TilesAtCalibratedSpacing) {
  const int distance = unitsToPixels(10, 2);  // 10 mm at 2 pixels per mm
  EXPECT_EQ(distance, 20);
  EXPECT_DOUBLE_EQ(pixelsToUnits(distance, 2), 10);
  const ViewPlacement view{1, 0, 0, 100, 100};
  const auto lines = tileLines(view, 50, 10, distance);
  std::vector<int> xs, ys;
  for (const ViewLine& l : lines) {
    if (l.x1 == l.x2) {
      xs.push_back(l.x1);
      EXPECT_EQ(l.y2, 99);
    } else {
      ys.push_back(l.y1);
      EXPECT_EQ(l.x2, 99);
    }
  }
  EXPECT_EQ(xs, (std::vector<int>{50, 70, 90, 30, 10}));
  EXPECT_EQ(ys, (std::vector<int>{10, 30, 50, 70, 90}));
}

TEST(Overlay, NoTilesOnSmallViewsOrSpacings) {
  EXPECT_TRUE(tileLines({0.99, 0, 0, 100, 400}, 0, 0, 20).empty());  // 99 pixels wide shown
  EXPECT_TRUE(tileLines({1, 0, 0, 400, 99}, 0, 0, 20).empty());
  EXPECT_TRUE(tileLines({1, 0, 0, 400, 400}, 0, 0, 0).empty());
  EXPECT_TRUE(tileLines({0.001, 0, 0, 200000, 200000}, 0, 0, 1).empty());
  // Zoomed and scrolled: the origin moves with the view.
  const auto lines = tileLines({2, 10, 0, 100, 100}, 0, 0, 50);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), (ViewLine{80, 0, 80, 199}));  // origin at -20 on the view
}

TEST(Overlay, Circles) {
  EXPECT_TRUE(circleRects({1, 0, 0, 200, 100}, 0, 0, 0).empty());
  const auto rects = circleRects({1, 0, 0, 200, 100}, 100, 50, 100);
  // Radius steps of 100 out to 1.5 x 200 view pixels: three circles.
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0], (ViewRect{0, -50, 200, 150}));
  EXPECT_EQ(rects[2], (ViewRect{-200, -250, 400, 350}));
}

}  // namespace
}  // namespace lkb
