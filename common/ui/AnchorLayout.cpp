#include "common/ui/AnchorLayout.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace pelmora {
namespace {

int Coordinate(const AnchorRect& r, int code) {
  switch (code) {
    case kEdgeLeft: return r.left;
    case kEdgeTop: return r.top;
    case kEdgeRight: return r.right;
    case kEdgeBottom: return r.bottom;
    case kEdgeHCentre: return (r.left + r.right) / 2;
    case kEdgeVCentre: return (r.top + r.bottom) / 2;
    default: return 0;
  }
}

int Extent(const AnchorRect& r, int code) {
  switch (code) {
    case kEdgeLeft:
    case kEdgeRight:
    case kEdgeHCentre: return r.Width();
    case kEdgeTop:
    case kEdgeBottom:
    case kEdgeVCentre: return r.Height();
    default: return 0;
  }
}

}  // namespace

bool AnchorRect::Intersects(const AnchorRect& o) const {
  return left < o.right && o.left < right && top < o.bottom && o.top < bottom && Width() > 0 && Height() > 0 &&
         o.Width() > 0 && o.Height() > 0;
}

void AnchorLayout::Reset() {
  dialog_ = nullptr;
  originalClient_ = {};
  items_.clear();
  results_.clear();
}

void AnchorLayout::Free() {
  items_.clear();
  results_.clear();
}

QWidget* AnchorLayout::ControlOf(int32_t id) const {
  if (!dialog_ || id == 0) return nullptr;
  return dialog_->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

bool AnchorLayout::Init(QWidget* dialog, const AnchorRect* originalClient, const AnchorSpec* table, int count) {
  Free();
  dialog_ = dialog;
  originalClient_ = originalClient ? *originalClient : GetControlRect(0);
  for (int i = 0; table && i < count; ++i) items_.push_back({GetControlRect(table[i].id), &table[i]});
  return true;
}

AnchorRect AnchorLayout::GetControlRect(int32_t id) const {
  if (!dialog_) return {};
  if (id == 0) return {0, 0, dialog_->width(), dialog_->height()};
  QWidget* control = ControlOf(id);
  if (!control) return {};
  const QPoint topLeft = control->parentWidget() == dialog_ ? control->pos()
                                                             : control->mapTo(dialog_, QPoint(0, 0));
  return {topLeft.x(), topLeft.y(), topLeft.x() + control->width(), topLeft.y() + control->height()};
}

int AnchorLayout::FindItem(int32_t id) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].spec->id == id) return static_cast<int>(i);
  return -1;
}

int AnchorLayout::FindResult(int32_t id) const {
  for (size_t i = 0; i < results_.size(); ++i)
    if (results_[i].id == id) return static_cast<int>(i);
  return -1;
}

AnchorRect AnchorLayout::GetOldRect(int32_t id) const {
  if (id == 0) return originalClient_;
  const int index = FindItem(id);
  return index < 0 ? GetControlRect(id) : items_[static_cast<size_t>(index)].original;
}

AnchorRect AnchorLayout::GetNewRect(int32_t id) const {
  if (id == 0) return GetControlRect(0);
  const int index = FindResult(id);
  // A reference that is not computed yet stands where it is now.
  return index < 0 ? GetControlRect(id) : results_[static_cast<size_t>(index)].rect;
}

int AnchorLayout::ComputeEdge(int code, const Item& item, const EdgeRule& rule, const AnchorRect& soFar) const {
  const int b = Coordinate(item.original, code);
  switch (rule.type) {
    case kRuleOffset:
      return Coordinate(GetNewRect(rule.refId), rule.refEdge) + b - Coordinate(GetOldRect(rule.refId), rule.refEdge);
    case kRuleProportional: {
      const AnchorRect oldRef = GetOldRect(rule.refId);
      const AnchorRect newRef = GetNewRect(rule.refId);
      int64_t d = Extent(oldRef, rule.refEdge);
      if (d <= 0) d = 1;
      const int64_t e = Coordinate(oldRef, rule.refEdge);
      const int64_t f = Extent(newRef, rule.refEdge);
      const int64_t g = Coordinate(newRef, rule.refEdge);
      return static_cast<int>(g + f * (b - e) / d);
    }
    case kRuleKeepWidth: return soFar.left + item.original.right - item.original.left;
    case kRuleKeepHeight: return soFar.top + item.original.bottom - item.original.top;
    default: return 0;
  }
}

void AnchorLayout::ComputeItem(size_t index) {
  const Item& item = items_[index];
  results_.resize(index + 1);
  Result& result = results_[index];
  result = {};
  result.id = item.spec->id;
  AnchorRect& r = result.rect;
  r.left = ComputeEdge(kEdgeLeft, item, item.spec->left, r);
  r.top = ComputeEdge(kEdgeTop, item, item.spec->top, r);
  r.right = ComputeEdge(kEdgeRight, item, item.spec->right, r);
  r.bottom = ComputeEdge(kEdgeBottom, item, item.spec->bottom, r);
  QWidget* control = ControlOf(result.id);
  result.candidate = control && !control->isHidden() && !control->property("clipSiblings").toBool();
  result.overlapped = false;
}

void AnchorLayout::Apply() {
  if (!dialog_) return;
  results_.clear();
  results_.reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) ComputeItem(i);
  PlaceControls();
}

void AnchorLayout::PlaceControls() {
  for (size_t i = 0; i < results_.size(); ++i) {
    Result& r = results_[i];
    if (!r.candidate || r.overlapped) continue;
    for (size_t j = 0; j < i; ++j) {
      const Result& earlier = results_[j];
      if (!earlier.candidate || earlier.overlapped) continue;
      if (r.rect.Intersects(earlier.rect)) {
        r.overlapped = true;
        r.rect = {};
        break;
      }
    }
  }
  for (const Result& r : results_) {
    QWidget* control = ControlOf(r.id);
    if (!control) continue;
    QPoint topLeft(r.rect.left, r.rect.top);
    if (control->parentWidget() && control->parentWidget() != dialog_)
      topLeft = control->parentWidget()->mapFrom(dialog_, topLeft);
    control->setGeometry(topLeft.x(), topLeft.y(), std::max(0, r.rect.Width()), std::max(0, r.rect.Height()));
  }
}

}  // namespace pelmora
