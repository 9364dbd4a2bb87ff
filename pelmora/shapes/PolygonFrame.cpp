#include "pelmora/shapes/PolygonFrame.h"

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {

struct Line {
  bool vertical;
  long double slope;
  long double intercept;  // y at x = 0, or x for a vertical line
};

Line LineOf(const ShapePoint& a, const ShapePoint& b) {
  if (a.x == b.x) return Line{true, 0, static_cast<long double>(a.x)};
  const long double m = static_cast<long double>(b.y - a.y) / (b.x - a.x);
  return Line{false, m, a.y - m * a.x};
}

bool Within(long double v, int32_t a, int32_t b) {
  return v >= std::min(a, b) && v <= std::max(a, b);
}

}  // namespace

bool EdgesParallel(const ShapePoint& a1, const ShapePoint& a2, const ShapePoint& b1, const ShapePoint& b2) {
  const Line a = LineOf(a1, a2);
  const Line b = LineOf(b1, b2);
  if (a.vertical || b.vertical) return a.vertical && b.vertical;
  return a.slope == b.slope;
}

bool EdgesCross(const ShapePoint& a1, const ShapePoint& a2, const ShapePoint& b1, const ShapePoint& b2) {
  const Line a = LineOf(a1, a2);
  const Line b = LineOf(b1, b2);
  long double x = 0, y = 0;
  if (a.vertical && b.vertical) return false;
  if (a.vertical) {
    x = a.intercept;
    y = b.slope * x + b.intercept;
  } else if (b.vertical) {
    x = b.intercept;
    y = a.slope * x + a.intercept;
  } else {
    if (a.slope == b.slope) return false;
    x = (b.intercept - a.intercept) / (a.slope - b.slope);
    y = a.slope * x + a.intercept;
  }
  return Within(x, a1.x, a2.x) && Within(x, b1.x, b2.x) && Within(y, a1.y, a2.y) && Within(y, b1.y, b2.y);
}

bool PolygonFrame::OnVertex(const ShapePoint& p, int index) const {
  const ShapePoint& v = vertices[index];
  const int32_t g = grabSize;
  return p.x >= v.x - g && p.x < v.x + g && p.y >= v.y - g && p.y < v.y + g;
}

int PolygonFrame::FindVertex(const ShapePoint& p) const {
  for (size_t i = 0; i < vertices.size(); ++i) {
    if (OnVertex(p, static_cast<int>(i))) return static_cast<int>(i);
  }
  return -1;
}

bool PolygonFrame::IsAcceptable(const ShapePoint& p, int k) const {
  const int n = static_cast<int>(vertices.size());
  if (n == 0) return false;
  if (p.x < bounds.left || p.x > bounds.right || p.y < bounds.top || p.y > bounds.bottom) return false;
  const bool drawing = k < 0;
  bool onFirst = false;
  for (int i = 0; i < n; ++i) {
    if (!OnVertex(p, i)) continue;
    if (drawing && i == 0 && n >= 3) {
      onFirst = true;
      continue;
    }
    if (!drawing && i == k) continue;
    return false;
  }
  if (n < 3) return true;
  auto V = [&](int i) { return vertices[((i % n) + n) % n]; };
  if (drawing) {
    const ShapePoint last = vertices[n - 1];
    for (int i = 0; i + 1 <= n - 2; ++i) {
      // A closing edge meets the first edge at the first vertex by construction.
      if (onFirst && i == 0) continue;
      if (EdgesCross(last, p, vertices[i], vertices[i + 1])) return false;
    }
    return !EdgesParallel(last, p, vertices[n - 2], vertices[n - 1]);
  }
  // Dragging vertex k: the two edges that meet it.
  struct Check {
    int other;      // the edge's other end
    int beyond;     // the vertex past it (the edge that continues it)
    int oldOther;   // the other edge at k as it was
  };
  const Check checks[2] = {{k - 1, k - 2, k + 1}, {k + 1, k + 2, k - 1}};
  for (const Check& c : checks) {
    const ShapePoint other = V(c.other);
    for (int i = 0; i < n; ++i) {
      const int a = i, b = i + 1;
      auto same = [&](int x, int y) { return ((x - y) % n + n) % n == 0; };
      // Skip the edges that touch vertex k or the edge's other end.
      const bool touches = same(a, k) || same(b, k) || same(a, c.other) || same(b, c.other);
      if (touches) continue;
      if (EdgesCross(p, other, V(a), V(b))) return false;
    }
    if (EdgesParallel(p, other, V(c.other), V(c.beyond))) return false;
    if (EdgesParallel(p, other, V(k), V(c.oldOther))) return false;
  }
  return true;
}

void PolygonFrame::GetPoints(std::vector<ShapePoint>& out) const {
  out.insert(out.end(), vertices.begin(), vertices.end());
  if (IsClosed() && !vertices.empty()) out.push_back(vertices.front());
  else if (HasPending()) out.push_back(pendingPoint);
}

void PolygonFrame::RecomputeBox() {
  if (vertices.empty()) return;
  ShapeRect r{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (const ShapePoint& v : vertices) {
    r.left = std::min(r.left, v.x);
    r.top = std::min(r.top, v.y);
    r.right = std::max(r.right, v.x);
    r.bottom = std::max(r.bottom, v.y);
  }
  rect = r;
}

std::vector<ShapePoint>& PolygonFrame::GetPointsRef() {
  if (state != 10 && state != 11 && !vertices.empty()) RecomputeBox();
  return vertices;
}

// --- drawing ---

int PolygonFrame::State2(int event) {
  if (event != kShapePress || !(mouse.x > bounds.left && mouse.y > bounds.top)) return 2;
  pendingPoint = mouse;
  if (mouse.x <= bounds.right && mouse.y <= bounds.bottom) vertices.push_back(mouse);
  changed = 1;
  if (IsAcceptable(mouse, -1)) {
    pendingInvalid = 0;
    return 13;
  }
  return 12;
}

int PolygonFrame::AfterPressInDrawing() {
  pendingPoint = mouse;
  if (IsAcceptable(mouse, -1)) {
    pendingInvalid = 0;
    return 13;
  }
  pendingInvalid = 1;
  return 12;
}

int PolygonFrame::State10(int event) {
  if (event == kShapePress) return AfterPressInDrawing();
  if (event == kShapeMove) {
    if (IsAcceptable(mouse, -1)) {
      pendingInvalid = 0;
      return 11;
    }
    if (HasPending()) pendingInvalid = 1;
    return 10;
  }
  return 10;
}

int PolygonFrame::State11(int event) {
  if (event == kShapePress) return AfterPressInDrawing();
  if (event == kShapeMove) {
    if (!IsAcceptable(mouse, -1) && !(mouse == pendingPoint)) {
      pendingInvalid = 1;
      return 10;
    }
    pendingInvalid = 0;
    return 11;
  }
  return 11;
}

int PolygonFrame::State12(int event) {
  if (event == kShapeMove) {
    pendingPoint = mouse;
    changed = 1;
    if (IsAcceptable(mouse, -1)) {
      pendingInvalid = 0;
      return 13;
    }
    return 12;
  }
  if (event == kShapeRelease) {
    pendingPoint = ShapePoint{0, 0};
    return 10;
  }
  return 12;
}

int PolygonFrame::State13(int event) {
  if (event == kShapeMove) {
    pendingPoint = mouse;
    changed = 1;
    if (!IsAcceptable(mouse, -1)) {
      pendingInvalid = 1;
      return 12;
    }
    return 13;
  }
  if (event == kShapeRelease) {
    pendingPoint = mouse;
    if (!vertices.empty()) {
      if (vertices.size() >= 3 && OnVertex(mouse, 0)) {
        leftOrClosed = 1;
        pendingPoint = ShapePoint{0, 0};
        RecomputeBox();
        changed = 1;
        return 3;
      }
      if (mouse.x >= bounds.left && mouse.x <= bounds.right && mouse.y >= bounds.top && mouse.y <= bounds.bottom) {
        vertices.push_back(mouse);
        changed = 1;
      }
    }
    return 11;
  }
  return 13;
}

// --- editing ---

int PolygonFrame::State3(int event) {
  if (event != kShapeMove) return 3;
  RecomputeBox();
  if (FindVertex(mouse) >= 0) {
    hitPart = 5;
    return 6;
  }
  if (rect.Contains(mouse)) {
    hitPart = 0;
    return 5;
  }
  return 3;
}

int PolygonFrame::State5(int event) {
  if (event == kShapePress) {
    lastPoint = mouse;
    grabOffsetX = mouse.x - rect.left;
    grabOffsetY = mouse.y - rect.top;
    return 7;
  }
  if (event == kShapeMove) {
    if (FindVertex(mouse) >= 0) {
      hitPart = 5;
      return 6;
    }
    if (rect.Contains(mouse)) return 5;
    hitPart = -1;
    return 3;
  }
  return 5;
}

int PolygonFrame::State6(int event) {
  if (event == kShapePress) {
    pressPoint = dragPoint = mouse;
    draggedVertex = FindVertex(dragPoint);
    if (draggedVertex >= 0) {
      vertexOffset = ShapePoint{mouse.x - vertices[draggedVertex].x, mouse.y - vertices[draggedVertex].y};
    }
    return 9;
  }
  if (event == kShapeMove) {
    if (FindVertex(mouse) >= 0) return 6;
    if (rect.Contains(mouse)) {
      hitPart = 0;
      return 5;
    }
    hitPart = -1;
    return 3;
  }
  return 6;
}

void PolygonFrame::MovePolygon() {
  RecomputeBox();
  ShapeRect r = rect;
  const int32_t dx = MoveAxis(mouse.x, lastPoint.x, r.left, r.right, bounds.left, bounds.right, followX, grabOffsetX);
  const int32_t dy = MoveAxis(mouse.y, lastPoint.y, r.top, r.bottom, bounds.top, bounds.bottom, followY, grabOffsetY);
  for (ShapePoint& v : vertices) {
    v.x += dx;
    v.y += dy;
  }
  RecomputeBox();
  changed = 1;
}

int PolygonFrame::State7(int event) {
  if (event == kShapeMove) {
    MovePolygon();
    lastPoint = mouse;
    return 7;
  }
  if (event == kShapeRelease) {
    grabOffsetX = grabOffsetY = 0;
    followX = followY = 1;
    return 3;
  }
  return 7;
}

int PolygonFrame::State9(int event) {
  const int k = draggedVertex;
  if (k < 0 || k >= static_cast<int>(vertices.size())) {
    if (event == kShapeRelease) return 3;
    return 9;
  }
  if (event == kShapeMove) {
    pendingInvalid = IsAcceptable(mouse, k) ? 0 : 1;
    vertices[k].x = std::clamp(mouse.x - vertexOffset.x, bounds.left, bounds.right);
    vertices[k].y = std::clamp(mouse.y - vertexOffset.y, bounds.top, bounds.bottom);
    changed = 1;
    dragPoint = mouse;
    return 9;
  }
  if (event == kShapeRelease) {
    if (pendingInvalid == 1) {
      vertices[k] = pressPoint;
      pendingInvalid = 0;
      changed = 1;
    }
    hitPart = -1;
    draggedVertex = -1;
    RecomputeBox();
    return 3;
  }
  return 9;
}

}  // namespace pelmora
