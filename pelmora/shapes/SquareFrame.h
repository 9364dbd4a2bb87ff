#pragma once
// The rectangle shape: created by dragging, moved by its body, resized by four corner and four
// edge handles (the edge handles only on sides long enough); a small rectangle's handles are
// pushed outward so that they stay grabbable.

#include "pelmora/shapes/Shape.h"

namespace platform::gdi {
class DC;
}

namespace pelmora {

class SquareFrame : public BoxFrame {
 public:
  SquareFrame() { kind = kShapeRectangle; }

  void SetCorners(const ShapePoint& topLeft, const ShapePoint& bottomRight) override;
  void SetCornerPair(const ShapePoint& a, const ShapePoint& b) override;
  void SetGrabHandles(const std::vector<ShapePoint>& nominal) override;
  int State3(int event) override;
  int State5(int event) override;
  int State6(int event) override;
  int State7(int event) override;
  int State8(int event) override;
  int State9(int event) override;
  ShapeRect GetRect() const override;
  bool IsOutside(const ShapePoint& p) override { return HitTest(p) == -1; }
  void SetRect(const ShapeRect& r) override;
  int SetRectIfIdle(const ShapeRect& r) override;
  int HandlesPushedOut() const override { return pushedOut; }
  bool GetHandlePoint(int index, ShapePoint& out) const override;
  void GetVisibleHandles(std::vector<ShapePoint>& out) const override;

  // The hit part at a point (also stored as hit part).
  int HitTest(const ShapePoint& p);

  // Stores the rectangle a view last drew the shape as, in that view's client coordinates
  // (left, top, right, bottom as given); no redraw, no test, the shape's own rectangle stays.
  // From then on the hit test works in the view's coordinates.
  void SetDrawnRect(const ShapeRect& drawn) { viewRect = drawn; }

  // Drawing in the host's coordinates.
  static void DrawOutline(platform::gdi::DC& dc, int left, int top, int right, int bottom, int penStyle,
                          uint32_t colour);
  void DrawHandles(platform::gdi::DC& dc, std::vector<ShapePoint>& centres, int penStyle,
                   uint32_t fillColour, uint32_t penColour) const;

  int32_t pushedOut = 0;

 protected:
  void RebuildHandles() override;
  void Grab();
  void ResizeStep();
};

}  // namespace pelmora
