#pragma once
// Geometry that the camera's live information describes (fields 4 to 11 of the comma-separated
// text that comes with every live image: frame width and height, the offset of the displayed
// part, the 16.16 scale and the centre-mark origin) turned into rectangles of the live image.
// The text comes from the camera: a missing or malformed field reads as 0, which fails the
// checks below instead of indexing past the text, and values beyond any real sensor, scale or
// area (2^24) are refused rather than computed with.

#include <cstdint>
#include <string>

#include "common/FramePos.h"
#include "pelmora/camdocs/v5/ImageGeometry.h"

namespace pelmora {

struct LiveFrameGeometry {
  long width = 0;    // field 4
  long height = 0;   // field 5
  long x0 = 0;       // field 6
  long y0 = 0;       // field 7
  long scaleX = 0;   // field 8, 16.16 fixed point
  long scaleY = 0;   // field 9
  long originX = 0;  // field 10, negative when there is no centre mark
  long originY = 0;  // field 11
};
LiveFrameGeometry ReadLiveFrameGeometry(const std::string& liveInfo);

// Block and frame of a recorded frame shown live (fields 1 and 2); false when the text has no
// such fields.
bool ReadLivePosition(const std::string& liveInfo, FramePos& pos);

// How the displayed image is turned: by 0, 90, 180 or 270 degrees, then mirrored.
struct ImageTurn {
  int rotation = 0;
  bool flipLeftRight = false;
  bool flipTopBottom = false;
};

// The recorded frame of frameWidth x frameHeight inside the live image of imageWidth x
// imageHeight; false when a value is missing or the rectangle is empty.
bool SensorFrameRect(const LiveFrameGeometry& live, long frameWidth, long frameHeight,
                     int32_t imageWidth, int32_t imageHeight, const ImageTurn& turn,
                     PixelRect& out);

// The camera's photo area ("x y width height" in camera units, R_PHOTOAREA) in live-image
// pixels; `rounded` rounds the corner instead of truncating it. False when the area has fewer
// than four numbers or a value is missing.
bool PhotoAreaRect(const LiveFrameGeometry& live, const std::string& photoArea,
                   int32_t imageWidth, int32_t imageHeight, const ImageTurn& turn, bool rounded,
                   PixelRect& out);

}  // namespace pelmora
