// Post-processing of developed frames: flip, mirror, quarter and other turns, cut-out, scale.
#include <gtest/gtest.h>

#include "lkb/core/FramePostProcess.h"

namespace lkb {
namespace {

// Each pixel's red and green bytes hold its own x and y.
Rgb24Frame numbered(int w, int h) {
  Rgb24Frame f(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      f.pixel(x, y)[0] = static_cast<uint8_t>(x);
      f.pixel(x, y)[1] = static_cast<uint8_t>(y);
      f.pixel(x, y)[2] = 1;
    }
  return f;
}

std::pair<int, int> origin(const Rgb24Frame& f, int x, int y) {
  return {f.pixel(x, y)[0], f.pixel(x, y)[1]};
}

TEST(FramePostProcess, FlipMirrorAndQuarterTurns) {
  Rgb24Frame f = numbered(5, 3);
  flipTopBottom(f);
  EXPECT_EQ(origin(f, 0, 0), std::make_pair(0, 2));
  mirrorLeftRight(f);
  EXPECT_EQ(origin(f, 0, 0), std::make_pair(4, 2));

  const Rgb24Frame src = numbered(5, 3);
  struct Case {
    int degrees, width, height;
    std::pair<int, int> topLeftFrom;
  } cases[] = {{90, 3, 5, {4, 0}}, {-90, 3, 5, {0, 2}}, {270, 3, 5, {0, 2}}, {180, 5, 3, {4, 2}},
               {360, 5, 3, {0, 0}}};
  for (const Case& c : cases) {
    const Rgb24Frame r = rotated(src, c.degrees);
    EXPECT_EQ(r.width, c.width) << c.degrees;
    EXPECT_EQ(r.height, c.height) << c.degrees;
    EXPECT_EQ(origin(r, 0, 0), c.topLeftFrom) << c.degrees;
  }
  const Rgb24Frame tilted = rotated(numbered(100, 50), 30);
  EXPECT_EQ(tilted.width, 112);  // 100 cos 30 + 50 sin 30, rounded up
  EXPECT_EQ(tilted.height, 94);
  EXPECT_EQ(tilted.pixel(0, 0)[2], 0);  // a black corner
}

TEST(FramePostProcess, CutOutAndScaleFromAParameterFile) {
  TFcv fcv;
  fcv.loadText("CUT_SEL=1\nCRECT_X=100\nCRECT_Y=50\nCRECT_W=0\nCRECT_H=0\n", "a.fcv");
  Rgb24Frame frame = numbered(1024, 768);
  postProcess(frame, PostProcess::fromFcv(fcv));
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
  EXPECT_EQ(origin(frame, 0, 0), std::make_pair(100, 50));

  fcv.loadText("CUT_SEL=1\nCRECT_X=100\nCRECT_Y=50\nCRECT_W=0\nCRECT_H=0\nRESIZE_SEL=1\n"
               "CONVERT_ANGLE=90\n", "b.fcv");
  frame = numbered(768, 1024);  // turned 90 the other way: 1024 x 768
  postProcess(frame, PostProcess::fromFcv(fcv));
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 240);

  // A rectangle reaching past the frame: black outside it.
  const Rgb24Frame edge = cutOut(numbered(10, 10), {8, 8, 12, 12});
  EXPECT_EQ(edge.width, 4);
  EXPECT_EQ(origin(edge, 1, 1), std::make_pair(9, 9));
  EXPECT_EQ(edge.pixel(3, 3)[2], 0);
  EXPECT_EQ(cutOut(numbered(10, 10), {}).width, 10);  // empty: the whole frame
  EXPECT_EQ(scaled(numbered(3, 3), 0.5).width, 1);

  // The one-pass path gives what the single steps give, for every flip, mirror and turn.
  for (int angle : {0, 90, 180, 270, -90, 450}) {
    for (int bits = 0; bits < 16; ++bits) {
      PostProcess p;
      p.flip = bits & 1;
      p.mirror = bits & 2;
      p.angle = angle;
      p.cutOut = bits & 4;
      p.cutRect = {1, -1, 5, 3};  // reaches past the top edge
      p.scale = bits & 8 ? 0.5 : 1.0;
      Rgb24Frame fast = numbered(7, 4);
      postProcess(fast, p);
      Rgb24Frame slow = numbered(7, 4);
      if (p.flip) flipTopBottom(slow);
      if (p.mirror) mirrorLeftRight(slow);
      slow = rotated(slow, -angle);
      if (p.cutOut) slow = cutOut(slow, p.cutRect);
      if (p.scale != 1.0) slow = scaled(slow, p.scale);
      EXPECT_EQ(fast.width, slow.width) << angle << " " << bits;
      EXPECT_EQ(fast.data, slow.data) << angle << " " << bits;
    }
  }

  Rgb24Frame empty;
  postProcess(empty, PostProcess::fromFcv(fcv));
  EXPECT_EQ(empty.width, 0);
}

}  // namespace
}  // namespace lkb
