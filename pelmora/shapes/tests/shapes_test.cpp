// Overlay shapes driven by scripted mouse sequences: creation, body and handle grabs with their
// tolerances, moves held at the bounds, resizes that flip, ellipse edges and polygon drawing,
// closing and vertex drags.
#include <gtest/gtest.h>

#include "pelmora/shapes/EllipseFrame.h"
#include "pelmora/shapes/PolygonFrame.h"
#include "pelmora/shapes/SquareFrame.h"

namespace pelmora {
namespace {

struct Step {
  int event;
  int x, y;
};

void Drive(ShapeCtrl& shape, std::initializer_list<Step> steps) {
  for (const Step& s : steps) shape.HandleMouse(s.event, ShapePoint{s.x, s.y});
}

std::unique_ptr<ShapeCtrl> ShownRect(ShapeRect r, int kind = 0) {
  auto shape = CreateOverlayShape(kind, 0, 0, 640, 480);
  shape->Dispatch(kShapeBegin);
  shape->SetState(3);
  shape->SetRect(r);
  return shape;
}

TEST(Shapes, CreateKinds) {
  EXPECT_EQ(CreateOverlayShape(4, 0, 0, 10, 10), nullptr);
  auto ellipse = CreateOverlayShape(2, 0, 0, 10, 10);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(ellipse->kind, kShapeEllipse);
  EXPECT_EQ(CreateOverlayShape(3, 0, 0, 10, 10)->IsBoxShape(), 0);
  EXPECT_EQ(CreateOverlayShape(0, 0, 0, 10, 10)->state, 1);
}

TEST(Shapes, RectangleIsDrawnOpenAndKeptInTheBounds) {
  auto shape = CreateOverlayShape(0, 0, 0, 640, 480);
  shape->Dispatch(kShapeBegin);
  Drive(*shape, {{kShapePress, 0, 50}});
  EXPECT_EQ(shape->state, 2) << "creation starts only strictly inside";
  Drive(*shape, {{kShapePress, 10, 10}, {kShapeMove, 10, 10}});
  EXPECT_EQ(shape->state, 8);
  EXPECT_TRUE(shape->IsDragging());
  Drive(*shape, {{kShapeMove, 700, 60}, {kShapeRelease, 700, 60}});
  EXPECT_EQ(shape->state, 3);
  EXPECT_EQ(shape->GetRect(), (ShapeRect{10, 10, 640, 60})) << "clamped at the right bound";
  // A rectangle dragged open from (10, 10) to (11, 10) becomes 2 × 2.
  auto tiny = CreateOverlayShape(0, 0, 0, 640, 480);
  tiny->Dispatch(kShapeBegin);
  Drive(*tiny, {{kShapePress, 10, 10}, {kShapeMove, 10, 10}, {kShapeMove, 11, 10}, {kShapeRelease, 11, 10}});
  EXPECT_EQ(tiny->GetRect(), (ShapeRect{10, 10, 12, 12}));
  EXPECT_EQ(tiny->HandlesPushedOut(), 1);
}

TEST(Shapes, GrabTolerancesAndHandles) {
  auto bigShape = ShownRect({100, 100, 200, 150});
  auto* square = static_cast<SquareFrame*>(bigShape.get());
  // Body up to 4 pixels out; handles win over the body, a later handle over an earlier one.
  struct Case {
    int x, y, part;
  } wide[] = {{96, 110, 0},  {95, 110, -1}, {130, 153, 0}, {130, 154, -1}, {100, 100, 1}, {103, 103, 1},
              {104, 104, 0}, {200, 150, 3}, {150, 100, 5}, {200, 125, 6}, {96, 125, 8},  {150, 146, 7}};
  for (const auto& c : wide) EXPECT_EQ(square->HitTest(ShapePoint{c.x, c.y}), c.part) << c.x << "," << c.y;
  // A 12-pixel-wide rectangle grabs 8 pixels out and pushes its handles out by 4.
  auto narrowShape = ShownRect({100, 100, 112, 150});
  auto* narrow = static_cast<SquareFrame*>(narrowShape.get());
  EXPECT_EQ(narrow->HandlesPushedOut(), 1);
  EXPECT_EQ(narrow->HitTest(ShapePoint{92, 105}), 0);
  EXPECT_EQ(narrow->HitTest(ShapePoint{91, 105}), -1);
  EXPECT_EQ(narrow->HitTest(ShapePoint{92, 125}), 8) << "the pushed-out left handle";
  EXPECT_EQ(narrow->grabHandles[0], (ShapePoint{96, 96}));

  // At 25 pixels the top handle is grabbed but not shown; at 26 it is shown.
  for (int width : {25, 26}) {
    auto edge = ShownRect({100, 100, 100 + width, 200});
    ShapePoint handle;
    EXPECT_EQ(edge->GetHandlePoint(5, handle), width == 26) << width;
    std::vector<ShapePoint> visible;
    edge->GetVisibleHandles(visible);
    EXPECT_EQ(visible.size(), width == 26 ? 8u : 6u) << width;
    const int mx = (100 + 100 + width) / 2;
    Drive(*edge, {{kShapeMove, mx, 100}, {kShapePress, mx, 100}});
    EXPECT_EQ(edge->state, 9) << width;
    EXPECT_EQ(edge->hitPart, 5) << width;
  }
}

TEST(Shapes, MoveStopsAtTheBoundAndCatchesThePointerAgain) {
  auto shape = ShownRect({10, 10, 110, 60});
  Drive(*shape, {{kShapeMove, 40, 30}, {kShapePress, 40, 30}});
  ASSERT_EQ(shape->state, 7);
  Drive(*shape, {{kShapeMove, 20, 30}});
  EXPECT_EQ(shape->rect.left, 0);
  EXPECT_EQ(shape->followX, 0);
  Drive(*shape, {{kShapeMove, 10, 30}, {kShapeMove, 25, 30}});
  EXPECT_EQ(shape->rect.left, 0) << "held at the bound until the pointer comes back";
  Drive(*shape, {{kShapeMove, 35, 30}});
  EXPECT_EQ(shape->rect.left, 5);
  EXPECT_EQ(shape->rect.right, 105);
  EXPECT_EQ(shape->followX, 1);
  Drive(*shape, {{kShapeRelease, 35, 30}});
  EXPECT_EQ(shape->state, 3);
  EXPECT_EQ(shape->grabOffsetX, 0);
}

TEST(Shapes, ResizeFlipsOverTheFixedCornerAndKeepsTwoPixels) {
  auto shape = ShownRect({100, 100, 200, 150});
  Drive(*shape, {{kShapeMove, 100, 100}, {kShapePress, 100, 100}, {kShapeMove, 250, 180}});
  EXPECT_EQ(shape->hitPart, 3);
  Drive(*shape, {{kShapeRelease, 250, 180}});
  EXPECT_EQ(shape->GetRect(), (ShapeRect{200, 150, 250, 180}));
  // Within one pixel of the fixed corner the side stays 2 pixels long.
  auto near = ShownRect({100, 100, 200, 150});
  Drive(*near, {{kShapeMove, 100, 100}, {kShapePress, 100, 100}, {kShapeMove, 199, 120}});
  EXPECT_EQ(near->rect.left, 198);
  EXPECT_EQ(near->rect.right, 200);
}

TEST(Shapes, EllipseEdgesAndCreation) {
  auto shape = CreateOverlayShape(1, 0, 0, 640, 480);
  shape->Dispatch(kShapeBegin);
  Drive(*shape, {{kShapePress, 20, 20}, {kShapeMove, 20, 20}, {kShapeRelease, 20, 20}});
  EXPECT_EQ(shape->GetRect(), (ShapeRect{20, 20, 21, 21})) << "a single point becomes 1 x 1";
  auto ellipse = CreateOverlayShape(1, 0, 0, 640, 480);
  ellipse->Dispatch(kShapeBegin);
  Drive(*ellipse, {{kShapePress, 100, 100}, {kShapeMove, 100, 100}, {kShapeMove, 200, 160}, {kShapeRelease, 200, 160}});
  ASSERT_EQ(ellipse->nominalHandles.size(), 4u);
  EXPECT_EQ(ellipse->nominalHandles[0], (ShapePoint{150, 100}));
  // The top edge dragged below the bottom stops at bottom - 1.
  Drive(*ellipse, {{kShapeMove, 150, 100}, {kShapePress, 150, 100}, {kShapeMove, 150, 300}, {kShapeRelease, 150, 300}});
  EXPECT_EQ(ellipse->GetRect().top, 159);
  EXPECT_EQ(ellipse->GetRect().bottom, 160);
}

// Places a vertex by press, a small drag and a release.
void Place(PolygonFrame& p, int x, int y) { Drive(p, {{kShapePress, x, y}, {kShapeMove, x, y}, {kShapeRelease, x, y}}); }

TEST(Shapes, PolygonIsDrawnAndClosedOnItsFirstVertex) {
  auto made = CreateOverlayShape(3, 0, 0, 640, 480);
  auto& poly = *static_cast<PolygonFrame*>(made.get());
  poly.Dispatch(kShapeBegin);
  // The first press places vertex 0; dragging away and releasing places vertex 1.
  Drive(poly, {{kShapePress, 100, 100}, {kShapeMove, 200, 100}, {kShapeRelease, 200, 100}});
  ASSERT_EQ(poly.vertices.size(), 2u);
  // With two vertices a release on the first one adds nothing.
  Place(poly, 100, 100);
  EXPECT_EQ(poly.vertices.size(), 2u);
  EXPECT_FALSE(poly.IsClosed());
  Place(poly, 150, 200);
  ASSERT_EQ(poly.vertices.size(), 3u);
  // Continuing the last edge in the same direction is refused.
  Place(poly, 125, 250);
  EXPECT_EQ(poly.vertices.size(), 3u);
  std::vector<ShapePoint> shown;
  Drive(poly, {{kShapePress, 101, 101}, {kShapeMove, 101, 101}});
  poly.GetPoints(shown);
  EXPECT_EQ(shown.size(), 4u) << "the open chain and the pending point";
  Drive(poly, {{kShapeRelease, 101, 101}});
  EXPECT_TRUE(poly.IsClosed());
  EXPECT_EQ(poly.state, 3);
  shown.clear();
  poly.GetPoints(shown);
  EXPECT_EQ(shown.back(), poly.vertices.front());
}

TEST(Shapes, PolygonEdgeTests) {
  // Touching at an end point counts as crossing; equal slopes are parallel.
  EXPECT_TRUE(EdgesCross({0, 0}, {10, 10}, {10, 10}, {20, 0}));
  EXPECT_FALSE(EdgesCross({0, 0}, {10, 10}, {11, 0}, {20, 0}));
  EXPECT_TRUE(EdgesCross({5, 0}, {5, 10}, {0, 5}, {10, 5})) << "a vertical edge";
  EXPECT_TRUE(EdgesParallel({0, 0}, {10, 5}, {3, 3}, {23, 13}));
  EXPECT_FALSE(EdgesParallel({0, 0}, {10, 5}, {0, 0}, {5, 10}));
}

TEST(Shapes, PolygonMovesAndVertexDrags) {
  auto made = CreateOverlayShape(3, 0, 0, 640, 480);
  auto& poly = *static_cast<PolygonFrame*>(made.get());
  poly.vertices = {{3, 100}, {100, 100}, {100, 200}, {3, 200}};
  poly.SetState(3);
  poly.GetPointsRef();
  Drive(poly, {{kShapeMove, 50, 130}, {kShapePress, 50, 130}, {kShapeMove, 40, 130}});
  EXPECT_EQ(poly.vertices[0].x, 0) << "moved by 3 and stopped at the bound";
  EXPECT_EQ(poly.vertices[1].x, 97);
  Drive(poly, {{kShapeRelease, 40, 130}});
  // A vertex drag that would cross an edge puts the vertex back where it was pressed.
  Drive(poly, {{kShapeMove, 97, 100}, {kShapePress, 97, 100}, {kShapeMove, 50, 300}});
  EXPECT_EQ(poly.pendingInvalid, 1);
  Drive(poly, {{kShapeRelease, 50, 300}});
  EXPECT_EQ(poly.vertices[1], (ShapePoint{97, 100}));
  // An acceptable drag keeps the new place.
  Drive(poly, {{kShapeMove, 97, 100}, {kShapePress, 97, 100}, {kShapeMove, 120, 90}, {kShapeRelease, 120, 90}});
  EXPECT_EQ(poly.vertices[1], (ShapePoint{120, 90}));
}

}  // namespace
}  // namespace pelmora
