#pragma once
// The ellipse shape: its bounding box, moved by its body and resized by the four edge
// midpoints; the edge keeps its distance to the pointer while it is dragged.

#include "pelmora/shapes/Shape.h"

namespace pelmora {

class EllipseFrame : public BoxFrame {
 public:
  EllipseFrame() { kind = kShapeEllipse; }

  void SetCorners(const ShapePoint& topLeft, const ShapePoint& bottomRight) override {
    vertices = {topLeft, bottomRight};
  }
  void SetCornerPair(const ShapePoint& a, const ShapePoint& b) override {
    SetCorners(a, b);
    changed = 1;
  }
  int State3(int event) override;
  int State5(int event) override;
  int State6(int event) override;
  int State7(int event) override;
  int State8(int event) override;
  int State9(int event) override;

  int HitTest(const ShapePoint& p);


 protected:
  void RebuildHandles() override;
  void EdgeResizeStep();
};

}  // namespace pelmora
