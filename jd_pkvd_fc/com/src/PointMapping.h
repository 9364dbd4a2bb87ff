#pragma once
// Coordinates between the displayed orientation of a frame and the sensor's: turning a point
// with 12-bit fixed-point factors (cos and sin of angle × 3.1415 / 180, the constant held in
// single precision, so a right angle turns by factors of 4095 and 0), mirroring it for an
// angle, and copying an image turned by a right angle.

#include <cstdint>

#include "jd_pkvd_fc/fc/RotatedCopy.h"

namespace jd_pkvd_fc {

struct Point16 {
  int16_t x = 0;
  int16_t y = 0;
};

// x' = (c x - s y + 2048) >> 12, y' = (c y + s x + 2048) >> 12 with c = trunc(cos θ × 4096) and
// s = trunc(sin θ × 4096); (0, 2048) turned by 90 gives (-2047, 0).
Point16 RotatePoint(int angle, Point16 p);
// 0: y = h - y - 1; 90: y = -y; 180: x += 1 - w, y = -y; 270: x += 1 - w, y = h - y - 1.
Point16 MirrorPoint(int angle, int w, int h, Point16 p);

// A point of the displayed image of a frame of w x h pixels (the frame-size record's width and
// display height) turned by `angle`, in the frame's own orientation: MirrorPoint (angle) over
// the displayed size, RotatePoint (angle), MirrorPoint (0) over the frame's size.
Point16 DisplayToFrame(int angle, int w, int h, Point16 p);
// The exact inverse of DisplayToFrame at the right angles: the displayed point that maps onto
// `p`. Where the turn's factor 4095 gives one value for two neighbours (2048 and 2049, -2048
// and -2047) one of them comes back, which maps onto `p` again. Other angles turn back by
// 360 - angle.
Point16 FrameToDisplay(int angle, int w, int h, Point16 p);

}  // namespace jd_pkvd_fc
