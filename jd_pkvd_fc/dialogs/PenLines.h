#pragma once
// Lines of the graph windows: connected segments through points with a pen, the previously
// selected pen put back afterwards.

#include <initializer_list>

#include "platform/gdi/DeviceContext.h"

namespace jd_pkvd_fc {

inline void DrawLines(platform::gdi::DC& dc, const platform::gdi::Pen& pen,
                      std::initializer_list<platform::gdi::POINT> points) {
  const platform::gdi::Pen* old = dc.SelectObject(&pen);
  dc.Polyline(points.begin(), static_cast<int>(points.size()));
  dc.SelectObject(old);
}

// A closed box through the corners of a rectangle.
inline void DrawBox(platform::gdi::DC& dc, const platform::gdi::Pen& pen, const platform::gdi::RECT& r) {
  DrawLines(dc, pen, {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}});
}

}  // namespace jd_pkvd_fc
