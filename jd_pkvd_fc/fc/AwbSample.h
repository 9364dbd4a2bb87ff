#pragma once
// Measures the white balance at a client-chosen position of the processor planes and turns
// the measurement into gains in 1/128 (128 = x1).

#include <cstdint>

namespace jd_pkvd_fc {

class AwbSample {
 public:
  // Gains r, g, b; no position, planes or geometry until Reset.
  AwbSample(int16_t r, int16_t g, int16_t b) : gainR(r), gainG(g), gainB(b) {}
  virtual ~AwbSample() = default;

  // Position (-1, -1), gains 128, the geometry and both plane sets (each red, green and blue
  // planes of width x height values), range 1 x 1. True.
  bool Reset(int16_t width, int16_t height, const int16_t* planes, const int16_t* planes2);
  // 0 <= x < width, 0 <= y < height and both plane sets present.
  bool IsValid(int width, int height) const;
  void GetGains(int16_t& r, int16_t& g, int16_t& b) const {
    r = gainR;
    g = gainG;
    b = gainB;
  }
  void SetGains(int16_t r, int16_t g, int16_t b) {
    gainR = r;
    gainG = g;
    gainB = b;
  }
  void SetRange(int16_t w, int16_t h) {
    rangeW = w;
    rangeH = h;
  }
  void SetPosition(int32_t px, int32_t py) {
    x = px;
    y = py;
  }
  // Averages red (first set, plane 0), green (second set, plane 1) and blue (first set,
  // plane 2) over the range's block at column x0, row y0 (in sensor rows), cut at the plane
  // edges, and sets red and blue gains so that they match green: gain = gainG * green / colour.
  // False (gains unchanged) when no pixel lies in the planes or the red or blue average is 0.
  bool Sample(int x0, int y0);
  bool CalWBParam(int x0, int y0) { return Sample(x0, y0); }

  int32_t x = -1;
  int32_t y = -1;
  const int16_t* planes = nullptr;
  const int16_t* planes2 = nullptr;
  int16_t gainR;
  int16_t gainG;
  int16_t gainB;
  int16_t width = 0;
  int16_t height = 0;
  int16_t rangeW = 1;
  int16_t rangeH = 1;
};

}  // namespace jd_pkvd_fc
