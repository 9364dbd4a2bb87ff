// Pixel and position mapping, mark rectangles, hit testing and tooltip texts of the slider,
// without a window.

#include <gtest/gtest.h>

#include "common/BlockList.h"
#include "sliveron/SliderMapping.h"

namespace sliveron {
namespace {

// A trackbar 216 pixels wide: channel 8..208, thumb 10 pixels wide (12 long) at `thumbX`.
TrackGeometry Bar(int min, int max, int thumbX = 13) {
  return {min, max, Rect{8, 6, 208, 10}, Rect{thumbX - 5, 2, thumbX + 5, 14}};
}

TEST(SliderMapping, PixelsAndPositionsByTable) {
  struct Case {
    TrackGeometry g;
    int pos;   // PosToPixel(pos) == pixel
    int pixel;
  };
  // 190 free pixels over 100 units: 1.9 pixels per unit; positions truncate toward zero.
  const Case toPixel[] = {
      {Bar(0, 100), 0, 13},  {Bar(0, 100), 1, 14},    {Bar(0, 100), 50, 108},
      {Bar(0, 100), 100, 203}, {Bar(5, 5), 7, 18},  // no span: the channel start plus the minimum
      {Bar(0, 150), 150, 203},
      // 1024 free pixels over 2^20 units.
      {TrackGeometry{0, 1 << 20, Rect{8, 6, 1042, 10}, Rect{0, 2, 10, 14}}, 1 << 19, 525},
  };
  for (const Case& c : toPixel) EXPECT_EQ(PosToPixel(c.g, c.pos), c.pixel) << c.pos;

  struct Back {
    TrackGeometry g;
    int pixel;
    int pos;
  };
  const Back toPos[] = {
      {Bar(0, 100), 13, 0},   {Bar(0, 100), 14, 0},  // less than one unit from the start
      {Bar(0, 100), 15, 1},   {Bar(0, 100), 203, 100},
      {Bar(0, 100), 0, -6},   // left of the channel: toward zero, not clamped
      {Bar(0, 100), 500, 256},  {Bar(5, 5), 100, 5},
      {Bar(20, 120), 13, 20},
      {TrackGeometry{0, 1 << 20, Rect{8, 6, 1042, 10}, Rect{0, 2, 10, 14}}, 525, 1 << 19},
      // A channel without room beside the thumb maps everything to the minimum.
      {TrackGeometry{3, 90, Rect{8, 6, 12, 10}, Rect{0, 2, 10, 14}}, 50, 3},
  };
  for (const Back& c : toPos) EXPECT_EQ(PixelToPos(c.g, c.pixel), c.pos) << c.pixel;
}

TEST(SliderMapping, MarkRectanglesSitBelowTheThumb) {
  const TrackGeometry g = Bar(0, 100);
  EXPECT_EQ(GetMarkRect(g, 32, 50, 8, kAlignLeft), (Rect{100, 15, 108, 30}));
  EXPECT_EQ(GetMarkRect(g, 32, 50, 8, kAlignRight), (Rect{108, 15, 116, 30}));
  EXPECT_EQ(GetMarkRect(g, 32, 50, std::nullopt, kAlignCenter), (Rect{103, 15, 113, 30}));
  EXPECT_EQ(GetMarkRect(g, 32, 50, 2, kAlignCenter), (Rect{107, 15, 109, 30}));
}

TEST(SliderMapping, HitTestOrder) {
  const TrackGeometry g = Bar(0, 100, 108);  // thumb at 50: 103..113
  const SubRangeMarks sub{20, 80, 8, 8};     // begin thumb 43..51, end thumb 165..173
  struct Case {
    int x, y;
    Hit hit;
  };
  const Case cases[] = {
      {45, 20, kHitSubBegin}, {51, 15, kHitSubBegin},  // edges count as inside
      {170, 25, kHitSubEnd},  {165, 30, kHitSubEnd},   {108, 5, kHitThumb},
      {60, 5, kHitBand},      {60, 14, kHitBand},      {60, 20, kHitNone},
      {60, 31, kHitNone},     {200, 1, kHitNone},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTest(g, 32, sub, c.x, c.y), c.hit) << c.x << "," << c.y;

  // Both sub-range thumbs at the range minimum: the begin thumb answers as the end thumb, so the
  // collapsed range can be pulled open to the right.
  const TrackGeometry atMin = Bar(0, 100);
  EXPECT_EQ(HitTest(atMin, 32, SubRangeMarks{0, 0, 8, 8}, 10, 20), kHitSubEnd);
  EXPECT_EQ(HitTest(atMin, 32, SubRangeMarks{0, 10, 8, 8}, 10, 20), kHitSubBegin);
  EXPECT_EQ(HitTest(atMin, 32, SubRangeMarks{5, 5, 8, 8}, 15, 20), kHitSubBegin);
}

TEST(SliderMapping, ToolTipTextsByTable) {
  pelmora::SBILIST blocks;
  pelmora::SBIITEM b0, b1;
  b0.blockNo = 0;
  b0.recStart = -100;
  b0.recEnd = 99;
  b1.blockNo = 1;
  b1.recStart = -50;
  b1.recEnd = 49;
  blocks.Append(b0);
  blocks.Append(b1);

  struct Case {
    int units;
    bool withBlocks;
    TipSettings s;
    const char* text;
  };
  const Case cases[] = {
      // Range (-50, 100): unit 0 is frame -50.
      {0, false, {0, 500, 0, 0, -50}, "-50"},
      {0, false, {0, 500, 0, 1000, -50}, "950"},
      // Time: (10000 / rate) * (frame + offset), seconds then ten-thousandths.
      {100, false, {0, 500, 1, 0, 0}, "+000:2000"},
      {0, false, {0, 500, 2, 0, -50}, "-000:1000"},
      {123456, false, {0, 1, 1, 0, 0}, "+123:4560000"},
      {77, false, {0, 0, 1, 0, 0}, "+000:0000"},  // no frame rate
      // FrameType 1 scales by rate / 10000 first, without overflowing.
      {5000, false, {1, 1000, 0, 7, 0}, "507"},
      {5000, false, {1, 0, 0, 0, 0}, "0"},
      {2000000, false, {1, 2000000, 0, 0, 0}, "400000000"},
      // Blocks: the 1-based block and the frame within it.
      {0, true, {0, 500, 0, 0, 0}, "1: -100"},
      {250, true, {0, 500, 0, 0, 0}, "2: 0"},
      {250, true, {0, 500, 1, 0, 0}, "2: +000:0000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolTipText(c.units, c.withBlocks ? &blocks : nullptr, c.s), c.text) << c.text;
}

}  // namespace
}  // namespace sliveron
