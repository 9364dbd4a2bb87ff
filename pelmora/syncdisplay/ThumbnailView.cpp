#include "pelmora/syncdisplay/ThumbnailView.h"

#include <QMetaObject>
#include <QMouseEvent>

#include "pelmora/docview/DocManager.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"

namespace pelmora {

CThumbnailView::CThumbnailView(QWidget* parent) : CLuvexView(parent) {}

CThumbnailDoc* CThumbnailView::GetThumbnailDoc() const { return dynamic_cast<CThumbnailDoc*>(GetDocument()); }

bool CThumbnailView::OnLButtonDblClk(uint32_t, POINT p) {
  CThumbnailDoc* doc = GetThumbnailDoc();
  if (!doc || doc->IsPlayActive()) return false;
  const POINT image = control.ClientToImage(p, false);
  CLuvexDoc* member = doc->MemberAt(image);
  if (!member) return false;
  doc->memberToRestore = member;
  if (CDocManager* manager = CDocManager::Get()) {
    QMetaObject::invokeMethod(manager, [manager] { manager->RouteCommand(kSyncDisplayCommand); },
                              Qt::QueuedConnection);
  }
  return true;
}

void CThumbnailView::mouseDoubleClickEvent(QMouseEvent* event) {
  CLuvexView::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  OnLButtonDblClk(KeyFlags(event->buttons()), POINT{at.x(), at.y()});
}

}  // namespace pelmora
