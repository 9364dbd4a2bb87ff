#pragma once
// AnchorLayout re-positions the controls of a resizable dialog after its size changed. The
// dialog describes each managed control by an AnchorSpec: for each edge a rule that ties it to
// an edge of the dialog's client area (reference id 0) or of a control listed earlier, at a
// fixed distance or in proportion, or that keeps the control's width or height. Every new
// rectangle is computed from the rectangles recorded at Init, so repeated resizing never
// accumulates rounding. A visible control that would overlap an earlier visible one collapses
// to an empty rectangle until the dialog is large enough again; a control whose dynamic
// property "clipSiblings" is true is moved but never collapses nor collapses others.
//
// Typical use: Init in the dialog's initialisation with its table, Apply on every resize.

#include <cstddef>
#include <cstdint>
#include <vector>

class QWidget;

namespace pelmora {

enum AnchorEdge : int32_t {
  kEdgeLeft = 1,
  kEdgeTop = 2,
  kEdgeRight = 3,
  kEdgeBottom = 4,
  kEdgeHCentre = 5,
  kEdgeVCentre = 6,
};

enum AnchorRule : int32_t {
  kRuleOffset = 1,        // keeps the distance to the reference edge
  kRuleProportional = 2,  // keeps the position in proportion to the reference's extent
  kRuleKeepWidth = 3,     // right = new left + original width
  kRuleKeepHeight = 4,    // bottom = new top + original height
};

struct EdgeRule {
  int32_t type = 0;
  int32_t refId = 0;  // 0: the dialog's client area
  int32_t refEdge = 0;
};

struct AnchorSpec {
  int32_t id = 0;
  EdgeRule left, top, right, bottom;
};

// A rectangle as edges; right and bottom lie just outside it.
struct AnchorRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Intersects(const AnchorRect& other) const;
  bool operator==(const AnchorRect&) const = default;
};

class AnchorLayout {
 public:
  struct Result {
    int32_t id = 0;
    AnchorRect rect;
    bool candidate = false;   // takes part in the overlap test
    bool overlapped = false;  // collapsed
  };

  void Reset();
  // Records the dialog, its original client rectangle (the present one when null) and the
  // present rectangle of every listed control. The table must outlive the layout.
  bool Init(QWidget* dialog, const AnchorRect* originalClient, const AnchorSpec* table, int count);
  // Computes every control's rectangle in table order and places the controls.
  void Apply();
  void Free();

  // Id 0: the client rectangle; otherwise the control's rectangle in client coordinates
  // (an empty rectangle when there is no such control).
  AnchorRect GetControlRect(int32_t id) const;
  AnchorRect GetOldRect(int32_t id) const;
  // The computed rectangle; a control not computed yet answers its present rectangle.
  AnchorRect GetNewRect(int32_t id) const;
  int FindItem(int32_t id) const;
  int FindResult(int32_t id) const;
  const std::vector<Result>& Results() const { return results_; }

 private:
  struct Item {
    AnchorRect original;
    const AnchorSpec* spec = nullptr;
  };
  int ComputeEdge(int code, const Item& item, const EdgeRule& rule, const AnchorRect& soFar) const;
  void ComputeItem(size_t index);
  void PlaceControls();
  QWidget* ControlOf(int32_t id) const;

  QWidget* dialog_ = nullptr;
  AnchorRect originalClient_;
  std::vector<Item> items_;
  std::vector<Result> results_;
};

}  // namespace pelmora
