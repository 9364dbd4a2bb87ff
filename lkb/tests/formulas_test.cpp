// Measurement formulas, point mapping and the Shift constraint.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lkb/core/Formulas.h"
#include "lkb/core/MeasurePoint.h"

namespace lkb {
namespace {

TMeasurePoint pt(float x, float y, int frame = 0, float time = 0) {
  return zoomViewPoint(x, y, frame, time);
}

TEST(Formulas, LengthAndArea) {
  const std::vector<TMeasurePoint> one = {pt(0, 0)};
  const std::vector<TMeasurePoint> bent = {pt(0, 0), pt(3, 4), pt(3, 10)};
  EXPECT_EQ(totalLength(one, 1), 0);
  EXPECT_FLOAT_EQ(totalLength(bent, 1), 11);  // the sum of segments, not first to last
  EXPECT_FLOAT_EQ(totalLength(bent, 2), 5.5f);

  const std::vector<TMeasurePoint> cw = {pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)};
  const std::vector<TMeasurePoint> ccw = {pt(0, 0), pt(0, 10), pt(10, 10), pt(10, 0)};
  EXPECT_FLOAT_EQ(polygonArea(cw, 1), 100);
  EXPECT_FLOAT_EQ(polygonArea(ccw, 1), 100);
  EXPECT_FLOAT_EQ(polygonArea(cw, 2), 25);
  EXPECT_EQ(polygonArea(std::vector<TMeasurePoint>{pt(0, 0), pt(5, 5)}, 1), 0);
}

TEST(Formulas, Angles) {
  struct Case {
    TMeasurePoint p1, p2, p3;
    float degrees;
  } cases[] = {
      {pt(0, 0), pt(10, 0), pt(20, 0), 180},        // collinear, P3 beyond P2
      {pt(5, 5), pt(5, 5), pt(20, 0), 0},           // P1 on P2
      {pt(10, 0), pt(0, 0), pt(0, -10), 90},        // up from right: a quarter turn ccw
      {pt(10, 0), pt(0, 0), pt(0, 10), 270},        // down from right
      {pt(0, 0), pt(0.3f, 0.9f), pt(0.6f, 1.8f), 180},  // cosine rounds below -1
  };
  for (const Case& c : cases) {
    const float theta = angle1(c.p1, c.p2, c.p3);
    EXPECT_FALSE(std::isnan(theta));
    EXPECT_NEAR(toDegrees(theta), c.degrees, 1e-3) << c.p1.SubX << "," << c.p1.SubY;
  }
  // Angle 2: from direction P2->P1 to direction P4->P3; parallel lines give 0 or 180.
  EXPECT_NEAR(toDegrees(angle2(pt(10, 0), pt(0, 0), pt(0, -10), pt(0, 0))), 90, 1e-3);
  EXPECT_NEAR(toDegrees(angle2(pt(10, 0), pt(0, 0), pt(0, 0), pt(10, 0))), 180, 1e-3);
  EXPECT_NEAR(toDegrees(angle2(pt(0, 0), pt(0.3f, 0.9f), pt(0.6f, 1.8f), pt(0.3f, 0.9f))),
              180, 1e-3);
  EXPECT_EQ(angle2(pt(1, 1), pt(1, 1), pt(0, 0), pt(3, 3)), 0);
}

TEST(Formulas, RotationalFrequency) {
  const auto f = rotationalFrequency(90, 250, 1000);
  ASSERT_TRUE(f);
  EXPECT_FLOAT_EQ(f->counterclockwise, 1);
  EXPECT_FLOAT_EQ(f->clockwise, 3);
  EXPECT_FLOAT_EQ(rotationalFrequency(90, -250, 1000)->clockwise, 3);
  EXPECT_FALSE(rotationalFrequency(90, 0, 1000));
  EXPECT_FALSE(rotationalFrequency(90, 250, 0));
}

TEST(Formulas, Velocity) {
  // 10 mm (20 pixels at 2 pixels per mm) in 0.01 s.
  const TMeasurePoint a = pt(0, 0, 0, 0.0f), b = pt(20, 0, 10, 0.01f);
  struct Case {
    int unitIndex;
    float velocity;
  } cases[] = {{0, 1}, {1, 100}, {2, 1000}, {3, 1000000}, {4, 3.6f}, {5, 1}, {-1, 1}};
  for (const Case& c : cases) {
    const auto v = averageVelocity(a, b, 2, "mm", c.unitIndex, false);
    ASSERT_TRUE(v);
    EXPECT_FLOAT_EQ(v->distance, 10);
    EXPECT_NEAR(v->velocity, c.velocity, c.velocity * 1e-5) << c.unitIndex;
  }
  // Pixels: both factors 1, whatever the combo says.
  EXPECT_NEAR(averageVelocity(a, b, 1, "pixel", 2, false)->velocity, 2000, 0.1);
  // An earlier second frame: negative from the main view, positive when refined.
  EXPECT_LT(averageVelocity(b, a, 2, "mm", 0, false)->velocity, 0);
  EXPECT_GT(averageVelocity(b, a, 2, "mm", 0, true)->velocity, 0);
  EXPECT_FALSE(averageVelocity(a, pt(20, 0, 0, 0.0f), 2, "mm", 0, false));
  EXPECT_EQ(metresPerUnit("inches"), 0.0254L);
  EXPECT_EQ(metresPerUnit("pixels"), 1);
}

TEST(PointMapping, ViewsToImage) {
  const PixelPos p = mainViewToPixel(35, 17, 2.0, 10.7, 3.2);
  EXPECT_EQ(p.x, 27);  // trunc(17.5) + trunc(10.7)
  EXPECT_EQ(p.y, 11);
  const PixelPos s = imageToMainView(12.5f, 4.0f, 1.0, 0, 0);
  EXPECT_EQ(s.x, 12);  // halves to even
  const SubPixelPos z = zoomViewToSubPixel(25, 5, 10, 100, 50);
  EXPECT_FLOAT_EQ(z.x, 102.5f);
  EXPECT_FLOAT_EQ(z.y, 50.5f);
  const TMeasurePoint refined = zoomViewPoint(102.5f, 50.5f, 7, 0.25f);
  EXPECT_EQ(refined.X, 102);
  EXPECT_EQ(refined.Y, 50);
  const PixelPos follow = zoomFollowOffset(100, 100, 1.0, 0, 0, 200, 100, 10);
  EXPECT_EQ(follow.x, 90);
  EXPECT_EQ(follow.y, 95);
}

TEST(PointMapping, ShiftConstraint) {
  const SubPixelPos p{100, 100};
  const auto at = [&](double degrees, double r) {
    const double rad = degrees * M_PI / 180;
    // On screen y grows downwards: a counterclockwise angle points up.
    return SubPixelPos{static_cast<float>(p.x + r * std::cos(rad)),
                       static_cast<float>(p.y - r * std::sin(rad))};
  };
  struct Case {
    double degrees;
    bool vertical;
  } cases[] = {{44, false}, {46, true}, {134, true}, {136, false},
               {224, false}, {226, true}, {314, true}, {316, false}, {0, false}, {180, false}};
  for (const Case& c : cases) {
    const SubPixelPos q = at(c.degrees, 50);
    const SubPixelPos s = shiftConstrained(p, q);
    if (c.vertical) {
      EXPECT_EQ(s.x, p.x) << c.degrees;
      EXPECT_EQ(s.y, q.y) << c.degrees;
    } else {
      EXPECT_EQ(s.y, p.y) << c.degrees;
      EXPECT_EQ(s.x, q.x) << c.degrees;
    }
  }
  // Straight below: a vertical segment, not one collapsed onto the earlier point.
  const SubPixelPos below = shiftConstrained(p, {100, 160});
  EXPECT_EQ(below.x, 100);
  EXPECT_EQ(below.y, 160);
}

}  // namespace
}  // namespace lkb
