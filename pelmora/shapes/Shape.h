#pragma once
// Overlay shapes: editable regions that a window draws over an image and that the user creates,
// moves and resizes with the mouse (the custom auto-exposure area, the conversion's cut-out).
// A shape owns no window and draws nothing by itself: its host feeds it mouse events in the
// shape's coordinates (1 begin, 2 reset, 3 press, 4 move, 5 release), reads its rectangle,
// points and handles and draws them. ShapeCtrl runs the editing state machine (states 1..13);
// SquareFrame, EllipseFrame and PolygonFrame are the three kinds.

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace pelmora {

struct ShapePoint {
  int32_t x = INT32_MIN;
  int32_t y = INT32_MIN;
  bool IsUnset() const { return x == INT32_MIN && y == INT32_MIN; }
  friend bool operator==(const ShapePoint&, const ShapePoint&) = default;
};
inline constexpr ShapePoint kUnsetPoint{INT32_MIN, INT32_MIN};

struct ShapeRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  // Right and bottom exclusive.
  bool Contains(const ShapePoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(const ShapeRect&, const ShapeRect&) = default;
};
ShapeRect NormalisedBox(const ShapePoint& a, const ShapePoint& b);

enum ShapeEvent : int { kShapeBegin = 1, kShapeReset = 2, kShapePress = 3, kShapeMove = 4, kShapeRelease = 5 };
enum ShapeKind : int32_t { kShapeRectangle = 0, kShapeEllipse = 1, kShapePolygon = 3 };

class Shape {
 public:
  virtual ~Shape() = default;
  virtual void SetFromPoints(const std::vector<ShapePoint>& points) = 0;
  virtual void Unused1(int) {}
  virtual void Unused2(int, int) {}
  virtual int IsBoxShape() const = 0;
  virtual void SetCorners(const ShapePoint& topLeft, const ShapePoint& bottomRight) {}
  virtual void SetCornerPair(const ShapePoint& a, const ShapePoint& b) {}
  virtual void GetPoints(std::vector<ShapePoint>& out) const;
  virtual std::vector<ShapePoint>& GetPointsRef() { return vertices; }
  virtual void SetGrabHandles(const std::vector<ShapePoint>& nominal) {}

  std::vector<ShapePoint> vertices;
  std::vector<ShapePoint> nominalHandles;
  std::vector<ShapePoint> grabHandles;
  int32_t kind = kShapeRectangle;
  int32_t followX = 1;
  int32_t followY = 1;
  int32_t grabOffsetX = 0;
  int32_t grabOffsetY = 0;
};

class ShapeCtrl : public Shape {
 public:
  // Returns whether the geometry changed.
  bool HandleMouse(int event, const ShapePoint& point);
  // A press (3), move (4) or release (5) of the mouse, as the hosts pass it on.
  bool OnMouse(int event, const ShapePoint& point) { return HandleMouse(event, point); }
  virtual void Dispatch(int event);
  virtual void SetState(int state) { this->state = state; }
  // The handlers of states 1..13: each answers the next state.
  virtual int State1(int event);
  virtual int State2(int event);
  virtual int State3(int event) { return 3; }
  virtual int State4(int event);
  virtual int State5(int event) { return 5; }
  virtual int State6(int event) { return 6; }
  virtual int State7(int event) { return 7; }
  virtual int State8(int event) { return 8; }
  virtual int State9(int event) { return 9; }
  virtual int State10(int event) { return 10; }
  virtual int State11(int event) { return 11; }
  virtual int State12(int event) { return 12; }
  virtual int State13(int event) { return 13; }
  virtual ShapeRect GetRect() const { return rect; }
  virtual ShapeRect GetDragRect() const;
  virtual bool IsOutside(const ShapePoint& p) { return true; }
  // Whether a point misses the shape and every handle of it.
  bool HitsNothing(const ShapePoint& p) { return IsOutside(p); }
  virtual void SetRect(const ShapeRect& r) {}
  virtual int SetRectIfIdle(const ShapeRect& r) { return state; }
  virtual void SetBounds(const ShapePoint& topLeft, const ShapePoint& bottomRight);
  virtual ShapeRect GetBounds() const { return bounds; }
  virtual void Unused3(int) {}
  virtual int HandlesPushedOut() const { return 0; }
  virtual bool GetHandlePoint(int index, ShapePoint& out) const;
  virtual void GetVisibleHandles(std::vector<ShapePoint>& out) const;
  virtual bool IsDragging() const;

  int32_t hitPart = -1;
  int32_t pendingInvalid = 0;
  int32_t state = 1;
  ShapePoint mouse{0, 0};
  ShapePoint anchor{0, 0};
  ShapeRect rect;
  ShapePoint movingCorner = kUnsetPoint;
  ShapeRect bounds;
  int32_t changed = 0;
  int32_t leftOrClosed = 0;
  int32_t grabSize = 4;
  int32_t minimumSide = 25;
  int32_t smallThreshold = 11;
  int32_t bodyMargin = 4;
  // Written by the host: the pointer, the rectangle and the handles in its own coordinates.
  ShapePoint hoverPoint = kUnsetPoint;
  ShapeRect viewRect{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  std::vector<ShapePoint> viewHandles;

 protected:
  // One axis of a move: moves lo..hi by the motion, holding at the bounds and catching the
  // pointer again where it first grabbed the shape. Answers the shift applied.
  static int32_t MoveAxis(int32_t mouse, int32_t previous, int32_t& lo, int32_t& hi, int32_t boundLo,
                          int32_t boundHi, int32_t& follow, int32_t grabOffset);
  // The move of the box that follows the pointer; the handles are rebuilt after it.
  void MoveStep(const ShapePoint& previous);
  // A creation step: the box from the anchor to the mouse, kept inside the bounds.
  void CreationStep(ShapePoint& lastPoint);
  // The nominal handles of the current rectangle.
  virtual void RebuildHandles() {}
};

// What the rectangle and the ellipse share: a box given by two corners, the pointer positions
// of a move or resize and the corner that stays put during one.
class BoxFrame : public ShapeCtrl {
 public:
  void SetFromPoints(const std::vector<ShapePoint>& points) override;
  int IsBoxShape() const override { return 1; }

  ShapePoint grabPoint{0, 0};
  ShapePoint lastPoint{0, 0};
  ShapePoint fixedCorner = kUnsetPoint;
};

// A shape of the kind (0 rectangle, 1 and 2 ellipse, 3 polygon) inside the bounds; null for a
// kind above 3.
std::unique_ptr<ShapeCtrl> CreateOverlayShape(int kind, int32_t left, int32_t top, int32_t right,
                                              int32_t bottom);

}  // namespace pelmora
