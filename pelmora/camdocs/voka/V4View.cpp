#include "pelmora/camdocs/voka/V4View.h"

#include "pelmora/docview/LuvexDoc.h"

namespace pelmora {

CV4View::CV4View(QWidget* parent) : CDevCtrlView(parent) {}

void CV4View::OnUpdate(CView* sender, std::intptr_t hint) {
  auto* doc = dynamic_cast<CLuvexDoc*>(GetDocument());
  if (doc == nullptr || doc->GetFrameBitmap() == nullptr) return;
  CDevCtrlView::OnUpdate(sender, hint);
}

}  // namespace pelmora
