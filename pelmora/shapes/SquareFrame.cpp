#include "pelmora/shapes/SquareFrame.h"

#include <algorithm>

#include "platform/gdi/DeviceContext.h"

namespace pelmora {

namespace gdi = platform::gdi;

void SquareFrame::SetCorners(const ShapePoint& a, const ShapePoint& b) {
  vertices = {ShapePoint{b.x, a.y}, ShapePoint{b.x, b.y}, ShapePoint{a.x, b.y}, ShapePoint{a.x, a.y}};
}

void SquareFrame::SetCornerPair(const ShapePoint& a, const ShapePoint& b) {
  SetCorners(a, b);
  changed = 1;
}

void SquareFrame::RebuildHandles() {
  const int32_t mx = (rect.left + rect.right) / 2;
  const int32_t my = (rect.top + rect.bottom) / 2;
  nominalHandles = {{rect.left, rect.top},  {rect.right, rect.top}, {rect.right, rect.bottom},
                    {rect.left, rect.bottom}, {mx, rect.top},       {rect.right, my},
                    {mx, rect.bottom},        {rect.left, my}};
}

void SquareFrame::SetGrabHandles(const std::vector<ShapePoint>& nominal) {
  if (nominal.size() != 8) return;
  const int32_t w = nominal[2].x - nominal[0].x;
  const int32_t h = nominal[2].y - nominal[0].y;
  if (w > smallThreshold + 1 && h > smallThreshold + 1) {
    grabHandles = nominal;
    pushedOut = 0;
    return;
  }
  pushedOut = 1;
  const int32_t g = grabSize;
  static const int kOut[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  grabHandles = nominal;
  for (int i = 0; i < 8; ++i) {
    grabHandles[i].x += kOut[i][0] * g;
    grabHandles[i].y += kOut[i][1] * g;
  }
}

int SquareFrame::HitTest(const ShapePoint& p) {
  const bool own = viewHandles.empty() && hoverPoint.IsUnset() && viewRect.left == INT32_MIN &&
                   viewRect.top == INT32_MIN && viewRect.right == INT32_MIN && viewRect.bottom == INT32_MIN;
  const ShapeRect box = own ? rect : viewRect;
  const std::vector<ShapePoint>& handles = own ? grabHandles : viewHandles;
  const ShapePoint at = own ? p : hoverPoint;
  int result = -1;
  const int32_t margin = box.Width() > smallThreshold + 1 && box.Height() > smallThreshold + 1
                             ? bodyMargin
                             : bodyMargin + grabSize;
  const ShapeRect inflated{box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
  if (inflated.Contains(at)) result = 0;
  const int32_t g = grabSize;
  for (size_t i = 0; i < handles.size() && i < 8; ++i) {
    const ShapeRect square{handles[i].x - g, handles[i].y - g, handles[i].x + g, handles[i].y + g};
    if (!square.Contains(at)) continue;
    if (i <= 3) result = static_cast<int>(i) + 1;
    else if ((i == 4 || i == 6) && rect.Width() >= minimumSide) result = static_cast<int>(i) + 1;
    else if ((i == 5 || i == 7) && rect.Height() >= minimumSide) result = static_cast<int>(i) + 1;
  }
  hitPart = result;
  return result;
}

void SquareFrame::Grab() {
  lastPoint = mouse;
  HitTest(mouse);
  const int32_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  switch (hitPart) {
    case 1: case 5: movingCorner = {L, T}; fixedCorner = anchor = {R, B}; break;
    case 2: case 6: movingCorner = {R, T}; fixedCorner = anchor = {L, B}; break;
    case 3: case 7: movingCorner = {R, B}; fixedCorner = anchor = {L, T}; break;
    case 4: case 8: movingCorner = {L, B}; fixedCorner = anchor = {R, T}; break;
    default: movingCorner = {L, T}; fixedCorner = {R, B}; break;
  }
}

int SquareFrame::State3(int event) {
  if (event != kShapeMove) return 3;
  const int part = HitTest(mouse);
  if (part == 0) return 5;
  if (part > 0) return 6;
  return 3;
}

int SquareFrame::State5(int event) {
  switch (event) {
    case kShapeReset: return 3;
    case kShapePress:
      grabPoint = mouse;
      grabOffsetX = mouse.x - rect.left;
      grabOffsetY = mouse.y - rect.top;
      Grab();
      return 7;
    case kShapeMove: {
      const int part = HitTest(mouse);
      if (part == -1) return 3;
      return part > 0 ? 6 : 5;
    }
    default: return 5;
  }
}

int SquareFrame::State6(int event) {
  switch (event) {
    case kShapeReset: return 3;
    case kShapePress:
      Grab();
      return 9;
    case kShapeMove: {
      const int part = HitTest(mouse);
      if (part == -1) {
        leftOrClosed = 1;
        return 3;
      }
      return part == 0 ? 5 : 6;
    }
    default: return 6;
  }
}

int SquareFrame::State7(int event) {
  if (event == kShapeMove) {
    MoveStep(grabPoint);
    lastPoint = mouse;
    grabPoint = mouse;
    return 7;
  }
  if (event == kShapeRelease) {
    followX = followY = 1;
    grabOffsetX = grabOffsetY = 0;
    SetGrabHandles(nominalHandles);
    return 3;
  }
  return 7;
}

int SquareFrame::State8(int event) {
  if (event == kShapeMove) {
    CreationStep(lastPoint);
    return 8;
  }
  if (event == kShapeRelease) {
    ShapeRect r = rect;
    if (r.bottom - r.top < 2) r.bottom = r.top + 2;
    if (r.right - r.left < 2) r.right = r.left + 2;
    rect = r;
    SetCornerPair(ShapePoint{r.left, r.top}, ShapePoint{r.right, r.bottom});
    RebuildHandles();
    SetGrabHandles(nominalHandles);
    return 3;
  }
  return 8;
}

int SquareFrame::State9(int event) {
  if (event == kShapeMove) {
    ResizeStep();
    return 9;
  }
  if (event == kShapeRelease) {
    SetGrabHandles(nominalHandles);
    return 3;
  }
  return 9;
}

void SquareFrame::ResizeStep() {
  const int32_t g = grabSize;
  if (pushedOut) {
    static const int kBack[9][2] = {{0, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    if (hitPart >= 1 && hitPart <= 8) {
      mouse.x += kBack[hitPart][0] * g;
      mouse.y += kBack[hitPart][1] * g;
    }
  }
  lastPoint = mouse;
  const ShapePoint k = fixedCorner;
  const ShapePoint j = movingCorner;
  int32_t x = j.x, y = j.y;
  const bool moveX = hitPart != 5 && hitPart != 7;
  const bool moveY = hitPart != 6 && hitPart != 8;
  if (moveX) {
    x = std::clamp(mouse.x, bounds.left, bounds.right);
    if (x >= k.x - 1 && x <= k.x + 1) x = j.x < k.x ? k.x - 2 : k.x + 2;
  }
  if (moveY) {
    y = std::clamp(mouse.y, bounds.top, bounds.bottom);
    if (y >= k.y - 1 && y <= k.y + 1) y = j.y < k.y ? k.y - 2 : k.y + 2;
  }
  rect = NormalisedBox(ShapePoint{x, y}, k);
  RebuildHandles();
  SetCornerPair(ShapePoint{rect.left, rect.top}, ShapePoint{rect.right, rect.bottom});
  if (hitPart >= 1 && hitPart <= 4) {
    const bool right = mouse.x > k.x;
    const bool below = mouse.y > k.y;
    hitPart = !right && !below ? 1 : right && !below ? 2 : !right && below ? 4 : 3;
  }
}

ShapeRect SquareFrame::GetRect() const {
  if ((state == 7 || state == 8 || state == 9) && !movingCorner.IsUnset() && !fixedCorner.IsUnset()) {
    return NormalisedBox(movingCorner, fixedCorner);
  }
  return rect;
}

void SquareFrame::SetRect(const ShapeRect& r) {
  rect = r;
  vertices = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  movingCorner = {r.left, r.top};
  fixedCorner = {r.right, r.bottom};
  RebuildHandles();
  SetGrabHandles(nominalHandles);
}

int SquareFrame::SetRectIfIdle(const ShapeRect& r) {
  if (state == 7 || state == 8 || state == 9) return state;
  rect = r;
  movingCorner = {r.left, r.top};
  fixedCorner = {r.right, r.bottom};
  RebuildHandles();
  SetGrabHandles(nominalHandles);
  return state;
}

bool SquareFrame::GetHandlePoint(int index, ShapePoint& out) const {
  out = kUnsetPoint;
  if (grabHandles.size() != 8 || index < 1 || index > 8) return false;
  const bool wide = rect.Width() > minimumSide;
  const bool tall = rect.Height() > minimumSide;
  if (index <= 4 || ((index == 5 || index == 7) && wide) || ((index == 6 || index == 8) && tall)) {
    out = grabHandles[index - 1];
    return true;
  }
  return false;
}

void SquareFrame::GetVisibleHandles(std::vector<ShapePoint>& out) const {
  const bool wide = rect.Width() > minimumSide;
  const bool tall = rect.Height() > minimumSide;
  for (size_t i = 0; i < grabHandles.size(); ++i) {
    if ((i == 4 || i == 6) && !wide) continue;
    if ((i == 5 || i == 7) && !tall) continue;
    out.push_back(grabHandles[i]);
  }
}

void SquareFrame::DrawOutline(gdi::DC& dc, int left, int top, int right, int bottom, int penStyle,
                              uint32_t colour) {
  const gdi::Pen pen = gdi::CreatePen(penStyle, 1, colour);
  const gdi::Pen* old = dc.SelectObject(&pen);
  dc.MoveTo(left, bottom);
  dc.LineTo(left, top);
  dc.LineTo(right, top);
  dc.LineTo(right, bottom);
  dc.LineTo(left, bottom);
  dc.SelectObject(old);
}

void SquareFrame::DrawHandles(gdi::DC& dc, std::vector<ShapePoint>& centres, int penStyle,
                              uint32_t fillColour, uint32_t penColour) const {
  const int g = grabSize;
  const gdi::Brush brush = gdi::CreateSolidBrush(fillColour);
  const gdi::Pen pen = gdi::CreatePen(penStyle, 1, penColour);
  for (const ShapePoint& c : centres) {
    if (c.IsUnset()) continue;
    dc.FillRect(gdi::RECT{c.x - g, c.y - g, c.x + g + 1, c.y + g + 1}, brush);
    const gdi::Pen* old = dc.SelectObject(&pen);
    dc.MoveTo(c.x + g, c.y - g);
    dc.LineTo(c.x + g, c.y + g);
    dc.LineTo(c.x - g - 1, c.y + g);
    dc.SelectObject(old);
  }
  centres.clear();
}

}  // namespace pelmora
