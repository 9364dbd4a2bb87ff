#pragma once
// CThumbnailView: the sync display's view. It shows the composite grid like any frame, has no
// context menu, and a double-click on a member's cell ends the sync display with that member's
// window brought up.

#include "pelmora/docview/LuvexView.h"

namespace pelmora {

class CThumbnailDoc;

class CThumbnailView : public CLuvexView {
  Q_OBJECT
 public:
  // The sync display toggle the double-click asks for.
  static constexpr int kSyncDisplayCommand = 1126;

  explicit CThumbnailView(QWidget* parent = nullptr);

  void OnRButtonDown(uint32_t flags, POINT p) override {}
  // Ends the sync display with the member under the window point brought up; false (nothing
  // done) while playing or over no member.
  bool OnLButtonDblClk(uint32_t flags, POINT p);
  CThumbnailDoc* GetThumbnailDoc() const;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace pelmora
