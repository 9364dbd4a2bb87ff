#pragma once
// Tests of the superimpose picture: a one-colour picture file to stamp, and where a frame holds
// that colour afterwards.

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"

namespace pelmora::picture_test {

// Where a picture holds one colour: the bounding box (left, top, right, bottom, inclusive) and
// the number of its pixels; all zero (and right, bottom -1) when it holds none.
struct ColourArea {
  int left = 0, top = 0, right = -1, bottom = -1, count = 0;
  bool operator==(const ColourArea&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ColourArea& a) {
  return out << "(" << a.left << "," << a.top << ")-(" << a.right << "," << a.bottom << ") x" << a.count;
}

inline ColourArea AreaOf(const platform::gdi::Dib& picture, platform::gdi::COLORREF colour) {
  ColourArea a{picture.width(), picture.height(), -1, -1, 0};
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == colour)
        a = {std::min(a.left, x), std::min(a.top, y), std::max(a.right, x), std::max(a.bottom, y), a.count + 1};
  return a.count ? a : ColourArea{};
}

// The area a w x h picture stamped at (x, y) covers.
inline ColourArea Stamp(int x, int y, int w, int h) { return {x, y, x + w - 1, y + h - 1, w * h}; }

// Writes a w x h 24-bit BMP file of one colour; true when written.
inline bool WritePlainPicture(const std::string& path, int w, int h, platform::gdi::COLORREF colour) {
  platform::gdi::Dib dib(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib.setPixel(x, y, colour);
  return platform::gdi::writeBmpFile(path, dib) == platform::gdi::BmpStatus::Ok;
}

}  // namespace pelmora::picture_test
