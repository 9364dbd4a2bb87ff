#include "pelmora/shapes/Shape.h"

#include <algorithm>

#include "pelmora/shapes/EllipseFrame.h"
#include "pelmora/shapes/PolygonFrame.h"
#include "pelmora/shapes/SquareFrame.h"

namespace pelmora {

ShapeRect NormalisedBox(const ShapePoint& a, const ShapePoint& b) {
  return ShapeRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void Shape::GetPoints(std::vector<ShapePoint>& out) const {
  out.insert(out.end(), vertices.begin(), vertices.end());
}

bool ShapeCtrl::HandleMouse(int event, const ShapePoint& point) {
  changed = 0;
  mouse = point;
  Dispatch(event);
  return changed != 0;
}

void ShapeCtrl::Dispatch(int event) {
  switch (state) {
    case 1: state = State1(event); break;
    case 2: state = State2(event); break;
    case 3: state = State3(event); break;
    case 4: state = State4(event); break;
    case 5: state = State5(event); break;
    case 6: state = State6(event); break;
    case 7: state = State7(event); break;
    case 8: state = State8(event); break;
    case 9: state = State9(event); break;
    case 10: state = State10(event); break;
    case 11: state = State11(event); break;
    case 12: state = State12(event); break;
    case 13: state = State13(event); break;
    default: break;
  }
}

int ShapeCtrl::State1(int event) {
  if (event == kShapeBegin) return 2;
  if (event == kShapeReset) return 3;
  return 1;
}

int ShapeCtrl::State2(int event) {
  if (event == kShapePress && mouse.x > bounds.left && mouse.y > bounds.top) {
    anchor = mouse;
    return 4;
  }
  return 2;
}

int ShapeCtrl::State4(int event) {
  if (event != kShapeMove) return 4;
  rect = NormalisedBox(anchor, mouse);
  SetCornerPair(ShapePoint{rect.left, rect.top}, ShapePoint{rect.right, rect.bottom});
  return 8;
}

ShapeRect ShapeCtrl::GetDragRect() const {
  return state == 7 || state == 8 || state == 9 ? rect : ShapeRect{};
}

void ShapeCtrl::SetBounds(const ShapePoint& topLeft, const ShapePoint& bottomRight) {
  bounds = ShapeRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool ShapeCtrl::GetHandlePoint(int index, ShapePoint& out) const {
  if (index >= 1 && index <= static_cast<int>(nominalHandles.size())) {
    out = nominalHandles[index - 1];
    return true;
  }
  out = kUnsetPoint;
  return false;
}

void ShapeCtrl::GetVisibleHandles(std::vector<ShapePoint>& out) const {
  out.insert(out.end(), nominalHandles.begin(), nominalHandles.end());
}

bool ShapeCtrl::IsDragging() const {
  switch (state) {
    case 1: case 2: case 3: case 5: case 6: case 10: case 11: return false;
    default: return true;
  }
}

int32_t ShapeCtrl::MoveAxis(int32_t mouseValue, int32_t previous, int32_t& lo, int32_t& hi, int32_t boundLo,
                            int32_t boundHi, int32_t& follow, int32_t grabOffset) {
  const bool fullSpan = hi - lo == boundHi - boundLo;
  if (follow == 1) {
    int32_t d = mouseValue - previous;
    if (lo + d <= boundLo) {
      d = boundLo - lo;
      follow = 0;
    }
    if (hi + d >= boundHi) {
      d = boundHi - hi;
      follow = 0;
    }
    if (fullSpan) return 0;
    lo += d;
    hi += d;
    return d;
  }
  // Resting against a bound: caught again where the pointer first grabbed the shape.
  const bool atLow = lo == boundLo;
  const bool atHigh = hi == boundHi;
  if (grabOffset != 0 && ((atLow && mouseValue > lo + grabOffset) || (!atLow && atHigh && mouseValue < lo + grabOffset))) {
    follow = 1;
    if (fullSpan) return 0;
    const int32_t d = mouseValue - grabOffset - lo;
    lo += d;
    hi += d;
    return d;
  }
  return 0;
}

void ShapeCtrl::MoveStep(const ShapePoint& previous) {
  ShapeRect r = rect;
  MoveAxis(mouse.x, previous.x, r.left, r.right, bounds.left, bounds.right, followX, grabOffsetX);
  MoveAxis(mouse.y, previous.y, r.top, r.bottom, bounds.top, bounds.bottom, followY, grabOffsetY);
  rect = r;
  SetCornerPair(ShapePoint{r.left, r.top}, ShapePoint{r.right, r.bottom});
  RebuildHandles();
  changed = 1;
}

void ShapeCtrl::CreationStep(ShapePoint& lastPoint) {
  lastPoint = mouse;
  ShapeRect candidate = NormalisedBox(anchor, lastPoint);
  if (candidate.left < bounds.left || candidate.top < bounds.top || candidate.right > bounds.right ||
      candidate.bottom > bounds.bottom) {
    if (lastPoint.x < anchor.x && lastPoint.x < bounds.left) lastPoint.x = bounds.left;
    else if (lastPoint.x > anchor.x && lastPoint.x > bounds.right) lastPoint.x = bounds.right;
    if (lastPoint.y < anchor.y && lastPoint.y < bounds.top) lastPoint.y = bounds.top;
    else if (lastPoint.y > anchor.y && lastPoint.y > bounds.bottom) lastPoint.y = bounds.bottom;
    candidate = NormalisedBox(anchor, lastPoint);
  }
  rect = candidate;
  SetCornerPair(ShapePoint{rect.left, rect.top}, ShapePoint{rect.right, rect.bottom});
  RebuildHandles();
  changed = 1;
}

void BoxFrame::SetFromPoints(const std::vector<ShapePoint>& points) {
  if (points.size() != 2) return;
  rect = NormalisedBox(points[0], points[1]);
  SetCornerPair(ShapePoint{rect.left, rect.top}, ShapePoint{rect.right, rect.bottom});
}

std::unique_ptr<ShapeCtrl> CreateOverlayShape(int kind, int32_t left, int32_t top, int32_t right,
                                              int32_t bottom) {
  std::unique_ptr<ShapeCtrl> shape;
  switch (kind) {
    case 0: shape = std::make_unique<SquareFrame>(); break;
    case 1:
    case 2: shape = std::make_unique<EllipseFrame>(); break;
    case 3: shape = std::make_unique<PolygonFrame>(); break;
    default: return nullptr;
  }
  shape->SetBounds(ShapePoint{left, top}, ShapePoint{right, bottom});
  return shape;
}

}  // namespace pelmora
