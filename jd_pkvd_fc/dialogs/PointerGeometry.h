#pragma once
// The mouse position and rectangle test the slider, gamma graph and LUT dialogs share.

#include <QMouseEvent>

#include "platform/gdi/DeviceContext.h"

namespace jd_pkvd_fc::pointer {

// The event's position in the widget's own coordinates.
inline platform::gdi::POINT PointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return platform::gdi::POINT{p.x(), p.y()};
}

// True when p lies in r (right and bottom edges outside).
inline bool Contains(const platform::gdi::RECT& r, platform::gdi::POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace jd_pkvd_fc::pointer
