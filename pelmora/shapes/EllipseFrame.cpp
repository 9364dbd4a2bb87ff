#include "pelmora/shapes/EllipseFrame.h"

namespace pelmora {

void EllipseFrame::RebuildHandles() {
  const int32_t mx = (rect.left + rect.right) / 2;
  const int32_t my = (rect.top + rect.bottom) / 2;
  nominalHandles = {{mx, rect.top}, {rect.right, my}, {mx, rect.bottom}, {rect.left, my}};
}

int EllipseFrame::HitTest(const ShapePoint& p) {
  int result = rect.Contains(p) ? 0 : -1;
  const int32_t g = grabSize;
  for (size_t i = 0; i < nominalHandles.size(); ++i) {
    const ShapeRect square{nominalHandles[i].x - g, nominalHandles[i].y - g, nominalHandles[i].x + g,
                           nominalHandles[i].y + g};
    if (square.Contains(p)) result = 5 + static_cast<int>(i);
  }
  hitPart = result;
  return result;
}

int EllipseFrame::State3(int event) {
  if (event != kShapeMove) return 3;
  const int part = HitTest(mouse);
  if (part == 0) return 5;
  if (part > 0) return 6;
  return 3;
}

int EllipseFrame::State5(int event) {
  switch (event) {
    case kShapeReset:
      leftOrClosed = 1;
      return 3;
    case kShapePress:
      grabPoint = mouse;
      grabOffsetX = mouse.x - rect.left;
      grabOffsetY = mouse.y - rect.top;
      return 7;
    case kShapeMove: {
      const int part = HitTest(mouse);
      if (part == -1) {
        leftOrClosed = 1;
        return 3;
      }
      return part > 0 ? 6 : 5;
    }
    default: return 5;
  }
}

int EllipseFrame::State6(int event) {
  switch (event) {
    case kShapeReset: return 3;
    case kShapePress: {
      lastPoint = mouse;
      HitTest(mouse);
      const int32_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
      switch (hitPart) {
        case 5: movingCorner = {L, T}; fixedCorner = anchor = {R, B}; break;
        case 6: movingCorner = {R, T}; fixedCorner = anchor = {L, B}; break;
        case 7: movingCorner = {R, B}; fixedCorner = anchor = {L, T}; break;
        case 8: movingCorner = {L, B}; fixedCorner = anchor = {R, T}; break;
        default: movingCorner = {L, T}; fixedCorner = {R, B}; break;
      }
      return 9;
    }
    case kShapeMove: {
      const int part = HitTest(mouse);
      if (part == -1) return 3;
      return part == 0 ? 5 : 6;
    }
    default: return 6;
  }
}

int EllipseFrame::State7(int event) {
  if (event == kShapeMove) {
    MoveStep(grabPoint);
    grabPoint = mouse;
    return 7;
  }
  if (event == kShapeRelease) {
    followX = followY = 1;
    return 3;
  }
  return 7;
}

int EllipseFrame::State8(int event) {
  if (event == kShapeMove) {
    CreationStep(lastPoint);
    return 8;
  }
  if (event == kShapeRelease) {
    if (rect.bottom - rect.top < 1) rect.bottom = rect.top + 1;
    if (rect.right - rect.left < 1) rect.right = rect.left + 1;
    SetCornerPair(ShapePoint{rect.left, rect.top}, ShapePoint{rect.right, rect.bottom});
    RebuildHandles();
    return 3;
  }
  return 8;
}

void EllipseFrame::EdgeResizeStep() {
  ShapeRect r = rect;
  const ShapePoint j = movingCorner;
  const ShapePoint l = lastPoint;
  switch (hitPart) {
    case 5:
      r.top = mouse.y < bounds.top ? bounds.top : mouse.y > rect.bottom - 1 ? rect.bottom - 1 : j.y + mouse.y - l.y;
      break;
    case 6:
      r.right = mouse.x > bounds.right ? bounds.right : mouse.x < rect.left + 1 ? rect.left + 1 : j.x + mouse.x - l.x;
      break;
    case 7:
      r.bottom = mouse.y > bounds.bottom ? bounds.bottom : mouse.y < rect.top + 1 ? rect.top + 1 : j.y + mouse.y - l.y;
      break;
    case 8:
      r.left = mouse.x < bounds.left ? bounds.left : mouse.x > rect.right - 1 ? rect.right - 1 : j.x + mouse.x - l.x;
      break;
    default:
      return;
  }
  const bool inside = r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
  if (!inside || r.Width() <= 0 || r.Height() <= 0) return;
  rect = r;
  SetCornerPair(ShapePoint{r.left, r.top}, ShapePoint{r.right, r.bottom});
  RebuildHandles();
}

int EllipseFrame::State9(int event) {
  if (event == kShapeMove) {
    EdgeResizeStep();
    return 9;
  }
  if (event == kShapeRelease) {
    rect = NormalisedBox(ShapePoint{rect.left, rect.top}, ShapePoint{rect.right, rect.bottom});
    SetCornerPair(ShapePoint{rect.left, rect.top}, ShapePoint{rect.right, rect.bottom});
    return 3;
  }
  return 9;
}

}  // namespace pelmora
