#pragma once
// What the video window does to every developed frame before showing it: flip and mirror,
// rotation by the parameter file's angle (turned the other way), cut-out to the top-left
// corner, and scaling by dropping or repeating pixels.

#include <cstdint>
#include <vector>

#include "lkb/core/Fcv.h"

namespace lkb {

// 24 bits per pixel (red, green, blue), rows top-down, no padding.
struct Rgb24Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> data;

  Rgb24Frame() = default;
  Rgb24Frame(int w, int h) : width(w), height(h), data(static_cast<size_t>(w) * h * 3, 0) {}
  uint8_t* pixel(int x, int y) { return &data[(static_cast<size_t>(y) * width + x) * 3]; }
  const uint8_t* pixel(int x, int y) const {
    return &data[(static_cast<size_t>(y) * width + x) * 3];
  }
};

struct PostProcess {
  bool flip = false;    // top-bottom
  bool mirror = false;  // left-right
  int angle = 0;        // degrees from the parameter file
  bool cutOut = false;
  CutRect cutRect;
  double scale = 1.0;

  static PostProcess fromFcv(const TFcv& fcv);
};

void flipTopBottom(Rgb24Frame& frame);
void mirrorLeftRight(Rgb24Frame& frame);
// Counterclockwise (as seen on the screen) by `degrees`; quarter turns are exact, other
// angles grow the frame to hold the whole turned image, with black corners.
Rgb24Frame rotated(const Rgb24Frame& frame, int degrees);
// The rectangle's pixels at the top-left of a frame of its size; pixels outside the source
// are black. An empty rectangle leaves the frame as it is.
Rgb24Frame cutOut(const Rgb24Frame& frame, const CutRect& rect);
// trunc(width · s) × trunc(height · s), by nearest pixels.
Rgb24Frame scaled(const Rgb24Frame& frame, double s);

// The whole sequence, in place.
void postProcess(Rgb24Frame& frame, const PostProcess& p);

}  // namespace lkb
