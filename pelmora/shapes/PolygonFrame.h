#pragma once
// The polygon shape: drawn vertex by vertex (each placed by a press-drag-release, a release on
// the first vertex closes it), then moved as a whole or reshaped by dragging single vertices,
// always staying a simple polygon inside the bounds.

#include "pelmora/shapes/Shape.h"

namespace pelmora {

class PolygonFrame : public ShapeCtrl {
 public:
  PolygonFrame() { kind = kShapePolygon; }

  void SetFromPoints(const std::vector<ShapePoint>&) override {}
  int IsBoxShape() const override { return 0; }
  void GetPoints(std::vector<ShapePoint>& out) const override;
  std::vector<ShapePoint>& GetPointsRef() override;
  int State2(int event) override;
  int State3(int event) override;
  int State5(int event) override;
  int State6(int event) override;
  int State7(int event) override;
  int State9(int event) override;
  int State10(int event) override;
  int State11(int event) override;
  int State12(int event) override;
  int State13(int event) override;

  // The first vertex the point is on, or -1.
  int FindVertex(const ShapePoint& p) const;
  // Whether a point may become the next vertex (dragged < 0) or the new place of vertex `dragged`.
  bool IsAcceptable(const ShapePoint& p, int dragged) const;
  bool IsClosed() const { return leftOrClosed == 1; }

  ShapePoint pendingPoint{0, 0};
  ShapePoint lastPoint{0, 0};
  ShapePoint pressPoint{0, 0};
  ShapePoint dragPoint{0, 0};
  int32_t draggedVertex = -1;
  ShapePoint vertexOffset{0, 0};

 private:
  bool OnVertex(const ShapePoint& p, int index) const;
  bool HasPending() const { return !(pendingPoint.x == 0 && pendingPoint.y == 0); }
  void RecomputeBox();
  void MovePolygon();
  int AfterPressInDrawing();
};

// Segment tests of the polygon: crossing (inclusive ranges) and equal slope.
bool EdgesCross(const ShapePoint& a1, const ShapePoint& a2, const ShapePoint& b1, const ShapePoint& b2);
bool EdgesParallel(const ShapePoint& a1, const ShapePoint& a2, const ShapePoint& b1, const ShapePoint& b2);

}  // namespace pelmora
