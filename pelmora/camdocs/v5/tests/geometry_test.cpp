// Rectangles turned and mirrored with the displayed image, and overlay segments clipped.
#include <gtest/gtest.h>

#include "pelmora/camdocs/v5/ImageGeometry.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {
namespace {

TEST(ImageGeometry, RotationsOfARectangleOn640x480) {
  const PixelRect r{0, 0, 9, 19};
  struct Row {
    int angle;
    PixelRect expected;
  } rows[] = {{0, {0, 0, 9, 19}},
              {90, {620, 0, 639, 9}},  // (0, 0) goes to (639, 0)
              {180, {630, 460, 639, 479}},
              {270, {0, 470, 19, 479}},
              {45, {0, 0, 0, 0}}};
  for (const Row& row : rows) EXPECT_EQ(RotateRect(row.angle, 640, 480, r), row.expected) << row.angle;
  EXPECT_EQ(RotateRect(90, 640, 480, PixelRect{0, 0, 0, 0}), (PixelRect{639, 0, 639, 0}));
}

TEST(ImageGeometry, MirrorFlipsEachAxisOnItsOwn) {
  const PixelRect r{10, 20, 29, 39};
  EXPECT_EQ(MirrorRect(false, false, 100, 50, r), r);
  EXPECT_EQ(MirrorRect(true, false, 100, 50, r), (PixelRect{70, 20, 89, 39}));
  EXPECT_EQ(MirrorRect(false, true, 100, 50, r), (PixelRect{10, 10, 29, 29}));
  CZeloV5Doc doc;  // the document mirrors as its image is flipped
  doc.flipLeftRight = 1;
  EXPECT_EQ(doc.MirrorRect(100, 50, r), (PixelRect{70, 20, 89, 39}));
}

TEST(ImageGeometry, SegmentsAreCutAtTheRectangle) {
  const PixelRect rect{10, 10, 100, 80};
  struct Row {
    PixelPoint a, b;
    bool result;
    PixelPoint ea, eb;
  } rows[] = {
      {{20, 30}, {50, 30}, true, {20, 30}, {50, 30}},     // inside: untouched
      {{50, 30}, {5, 30}, true, {10, 30}, {50, 30}},      // cut at the left edge, ascending
      {{0, 40}, {200, 40}, true, {10, 40}, {100, 40}},    // crosses: the full width
      {{40, 0}, {40, 500}, true, {40, 10}, {40, 80}},     // crosses: the full height
      {{0, 5}, {200, 5}, false, {0, 5}, {200, 5}},        // above the rectangle
      {{60, 60}, {0, 0}, false, {0, 0}, {60, 60}},        // slanted
  };
  for (Row& r : rows) {
    PixelPoint a = r.a, b = r.b;
    EXPECT_EQ(ClipSegmentToRect(rect, a, b), r.result);
    EXPECT_EQ(a, r.ea);
    EXPECT_EQ(b, r.eb);
  }
}

}  // namespace
}  // namespace pelmora
