#pragma once
// CV4View: the view of the VOKA Eye document. It shows the document's frame bitmap, the live
// image the document built from the camera's last block, and keeps nothing of its own.

#include "pelmora/devdoc/DevCtrlView.h"

namespace pelmora {

class CV4View : public CDevCtrlView {
 public:
  explicit CV4View(QWidget* parent = nullptr);
  // Made by the document template (dynamic creation).
  static CV4View* CreateObject() { return new CV4View(); }
  // Nothing to show until the document has a frame bitmap.
  void OnUpdate(CView* sender, std::intptr_t hint) override;
};

}  // namespace pelmora
